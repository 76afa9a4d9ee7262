/*
 * Holds the default layer rows and pens of the CAD output and answers lookups by row, group or
 * element name. The two constant arrays are matched by index: the pens take their names from the
 * rows. A CCadLayerTable works on its own copy of the rows, which SetDefaults restores, while the
 * pens are shared by the whole program. Row is the bounds check behind the getters and the Find
 * loops.
 */
#include "draw/CadLayerTable.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

struct DefaultRow {
    int group;
    const char* groupName;
    const char* layerCode;
    const char* elementName;
};

// The position is the row number: the order has to agree with CadLayerRow and with kPens, and a
// row added or moved in one has to follow in the others.
const std::array<DefaultRow, CAD_LAYER_COUNT> kRows{{
    {0, "現況地物", "BGD", "計画地形"},
    {0, "現況地物", "BGD", "地層境界線"},
    {0, "現況地物", "BGD", "すべり線"},
    {0, "現況地物", "BGD", "根入れ線"},
    {0, "現況地物", "BGD", "現況地形"},
    {0, "現況地物", "BGD", "すべり 補助線"},
    {1, "鋼管杭", "STR", "鋼管杭"},
    {2, "杭センター線", "BMK", "杭センター線"},
    {3, "旗上げ", "STR-HTXT", "旗上げ"},
    {4, "足場工", "STR-STRn", "足場工"},
    {5, "帯・表", "TTL-BAND", "帯・表"},
    {6, "タイトル", "TTL-TXT", "タイトル"},
    {7, "土質", "BGD-HTXT", "土質"},
    {8, "用紙枠", "TTL-LINE", "用紙枠"},
    {9, "図枠", "TTL", "図枠"},
}};

struct DefaultPen {
    int lineKind, penNumber;
    double widthMm;
    COLORREF colour, colour2;
    std::vector<double> dashes;
};

// One pen for each entry of kRows, in the same order. Colours are COLORREF, red in the lowest
// byte, so 0x0000FF is red. Black pens have white as their second colour; the others repeat the
// first. Pens of line kind 0 have no dashes.
const std::array<DefaultPen, CAD_LAYER_COUNT> kPens{{
    {0, 3, 0.25, 0x000000, 0xFFFFFF, {}},
    {0, 1, 0.13, 0x808080, 0x808080, {}},
    {1, 5, 0.5, 0x0000FF, 0x0000FF, {2.0, 0.5}},
    {1, 1, 0.25, 0x000000, 0xFFFFFF, {2.0, 0.5}},
    {0, 1, 0.25, 0x3C3C3C, 0x3C3C3C, {}},
    {1, 1, 0.5, 0x0000FF, 0x0000FF, {2.0, 0.5}},
    {0, 5, 0.5, 0x0000FF, 0x0000FF, {}},
    {3, 1, 0.13, 0x808080, 0x808080, {5.0, 1.0, 1.0, 1.0}},
    {0, 1, 0.13, 0x000000, 0xFFFFFF, {}},
    {0, 1, 0.25, 0x808080, 0x808080, {}},
    {0, 1, 0.13, 0x000000, 0xFFFFFF, {}},
    {0, 1, 0.13, 0x000000, 0xFFFFFF, {}},
    {0, 1, 0.13, 0x008000, 0x008000, {}},
    {0, 3, 0.25, 0x000000, 0xFFFFFF, {}},
    {0, 8, 1.4, 0x00FFFF, 0x00FFFF, {}},
}};
}  // namespace

const cad::CadPen& GetCadLayerPen(int row)
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<cad::CadPen> pens = [] {
        std::vector<cad::CadPen> list;
        for (size_t i = 0; i < kPens.size(); ++i) {
            const DefaultPen& p = kPens[i];
            list.push_back({kRows[i].elementName, p.lineKind, p.penNumber, p.widthMm, p.colour, p.colour2, p.dashes});
        }
        return list;
    }();
    static const cad::CadPen none{"", 0, 1, 0.13, 0, 0, {}};
    return row >= 0 && row < CAD_LAYER_COUNT ? pens[static_cast<size_t>(row)] : none;
}

CCadLayerTable::CCadLayerTable() : rows(CAD_LAYER_COUNT) { SetDefaults(); }

void CCadLayerTable::SetDefaults()
{
    // The rows are public and may have been resized, so the count is restored before the
    // assignments.
    rows.resize(CAD_LAYER_COUNT);
    for (size_t i = 0; i < kRows.size(); ++i)
        rows[i] = {kRows[i].group, kRows[i].groupName, kRows[i].layerCode, kRows[i].elementName};
}

void CCadLayerTable::SetFormatFromExt(const std::string& text)
{
    std::string upper = text;
    // toupper is undefined for negative values, which a plain char of a non-ASCII name can have;
    // the lambda's unsigned char avoids them.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    // The index is the CadFormat value, so the order is fixed. The first code found wins:
    // "dwg_plan.dxf" gives 1, FORMAT_DWG.
    static const char* const codes[] = {"LMV", "DWG", "DXF", "SFC", "P21"};
    for (int i = 0; i < 5; ++i) {
        if (upper.find(codes[i]) != std::string::npos) {
            formatCode = i;
            break;
        }
    }
    SetDefaults();
}

const CCadLayer* CCadLayerTable::Row(int row) const
{
    return row >= 0 && static_cast<size_t>(row) < rows.size() ? &rows[static_cast<size_t>(row)] : nullptr;
}

std::string CCadLayerTable::GetElementName(int row) const
{
    const CCadLayer* r = Row(row);
    return r ? r->elementName : "";
}

int CCadLayerTable::GetGroup(int row) const
{
    const CCadLayer* r = Row(row);
    return r ? r->group : -1;
}

std::string CCadLayerTable::GetLayerCode(int row) const
{
    const CCadLayer* r = Row(row);
    return r ? r->layerCode : "";
}

int CCadLayerTable::FindGroup(int group) const
{
    // Row gives null past the last row, which ends the loop. In the default table group 0 gives
    // row 0 and group 1 gives row 6.
    for (int i = 0; const CCadLayer* r = Row(i); ++i)
        if (r->group == group)
            return i;
    return -1;
}

std::vector<CCadLayer> CCadLayerTable::GetGroupList() const
{
    // Remembers the groups already listed, so only the first row of each is copied; the 15 default
    // rows give 10 entries.
    std::vector<int> seen;
    std::vector<CCadLayer> list;
    for (const CCadLayer& row : rows) {
        if (std::find(seen.begin(), seen.end(), row.group) == seen.end()) {
            seen.push_back(row.group);
            list.push_back(row);
        }
    }
    return list;
}

int CCadLayerTable::FindElement(const std::string& elementName) const
{
    for (int i = 0; const CCadLayer* r = Row(i); ++i)
        if (r->elementName == elementName)
            return i;
    return -1;
}
