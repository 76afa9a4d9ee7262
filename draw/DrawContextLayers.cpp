/*
 * Declares the CAD pens and layers to the control and switches between them by element name.
 * SetupCadLayers adds a pen for each table row and then a layer for each group, and SelectLayer
 * later picks both by number, so setup has to come first. selectedRow_ remembers the last switch
 * for code that asks which layer is current.
 */
#include "draw/DrawContext.h"

#include "platform/cad/CT_Lm4Gen7.h"

namespace {

const char* const kPrefixes[] = {"S-", "D-", "C-", "M-"};

}  // namespace

std::string CDrawContext::GetLayerName(int row) const
{
    if (row >= CAD_LAYER_COUNT)
        return "";
    // A layerPrefix outside 0..3 falls back to "D-".
    const std::string prefix = layerPrefix >= 0 && layerPrefix < 4 ? kPrefixes[layerPrefix] : "D-";
    return prefix + layerTable.GetLayerCode(row);
}

void CDrawContext::SetupCadLayers()
{
    if (!cadControl)
        return;
    cadControl->ResetLayers();
    selectedRow_ = -1;
    // SelectLayer passes the bare row number as the pen, so pens are added in row order without
    // gaps.
    for (int row = 0; row < CAD_LAYER_COUNT; ++row) {
        const cad::CadPen& pen = GetCadLayerPen(row);
        cadControl->AddPen(layerTable.GetElementName(row), static_cast<short>(pen.lineKind),
                           static_cast<short>(pen.penNumber), pen.widthMm, pen.colour, pen.colour2,
                           static_cast<short>(pen.dashes.size()), pen.dashes.empty() ? nullptr : pen.dashes.data());
    }
    const std::vector<CCadLayer> groups = layerTable.GetGroupList();
    for (size_t i = 0; i < groups.size(); ++i)
        cadControl->AddLayer(static_cast<short>(groups[i].group), groups[i].groupName,
                             GetLayerName(layerTable.FindGroup(static_cast<int>(i))));
}

void CDrawContext::SelectLayer(const std::string& elementName)
{
    if (!cadControl)
        return;
    const int row = layerTable.FindElement(elementName);
    if (row < 0)
        return;
    cadControl->SelectLayer(static_cast<short>(layerTable.GetGroup(row)));
    cadControl->SelectPen(static_cast<short>(row));
    selectedRow_ = row;
}
