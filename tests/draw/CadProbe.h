#pragma once
// The 100 m by 30 m section drawing into the CAD control, its layers
// declared: what a drawing routine sent, read back in paper millimetres.

#include <string>
#include <vector>

#include "platform/cad/CT_Lm4Gen7.h"
#include "tests/draw/SectionPicture.h"
#include "tests/support/CadRecord.h"

struct CadProbe : SectionPicture {
    CT_Lm4Gen7 control;

    explicit CadProbe(Dataset::CVertex lowerLeft = {0, 0}, Dataset::CVertex upperRight = {100, 30})
        : SectionPicture({800, 560}, lowerLeft, upperRight)
    {
        ctx.SetCadControl(&control);
        ctx.Layout();
        ctx.SetupCadLayers();
    }
    const std::vector<cad::CadElement>& Elements()
    {
        control.EndElement();
        return control.Drawing().elements;
    }
    std::vector<std::string> Lines()
    {
        control.EndElement();
        return cadrecord::Elements(control.Drawing());
    }
    // The texts on a layer-table row (-1: every text), in order.
    std::vector<cad::CadText> Texts(int row = -1)
    {
        std::vector<cad::CadText> texts;
        for (const cad::CadElement& e : Elements())
            if (const auto* t = std::get_if<cad::CadText>(&e.shape); t && (row < 0 || e.pen == row))
                texts.push_back(*t);
        return texts;
    }
    std::vector<std::string> TextStrings(int row = -1)
    {
        std::vector<std::string> strings;
        for (const cad::CadText& t : Texts(row))
            strings.push_back(t.text);
        return strings;
    }
    int Count(int row, const char* kind)
    {
        int n = 0;
        for (const cad::CadElement& e : Elements())
            n += e.pen == row && std::string(cadrecord::KindOf(e.shape)) == kind;
        return n;
    }
    // A CAD point back on the paper of the sheet.
    Dataset::CVertex Paper(const cad::CadPoint& p) const { return ctx.WorldToPaper(Dataset::CVertex(p.x, p.y)); }
};
