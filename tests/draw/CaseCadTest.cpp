// The three drawing cases rendered into the CAD control as the export does
// it: the elements each layer gets, that a switched-off layer gets none and
// loses nothing else, and a DXF of them that ezdxf reads clean (drawn to PNG
// beside the test's build files, to be looked at beside the screen pictures).

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "files/AppSetting.h"
#include "model/Case.h"
#include "tests/draw/SectionPicture.h"
#include "tests/support/CadRecord.h"
#include "tests/support/DrawingCases.h"
#include "tests/support/DxfCheck.h"
#include "tests/support/TableRow.h"
#include "tests/support/TempFolder.h"

namespace {

using Counts = std::map<std::string, int>;

struct Totals {
    int piles = 0, joints = 0, drilling = 0;
};

Totals TotalsOf(const Dataset::CCase& c)
{
    Totals t;
    for (const auto& r : c.placement.placements) {
        for (const auto& p : r.piles) {
            ++t.piles;
            t.joints += p.GetJointCount();
            t.drilling += static_cast<int>(p.sakuko.size());
        }
    }
    return t;
}

// What the drawing sends for a case, by layer-table row and kind, apart from
// the tables (their counts follow their rows and piles, tested on their own).
Counts ExpectedCounts(const Dataset::CCase& c, int pitchDimensions)
{
    const Totals t = TotalsOf(c);
    const int ranges = static_cast<int>(c.placement.placements.size());
    const bool weak = c.placement.GetSelectedRange()->useWeakdepth != 0;
    const int strata = static_cast<int>(c.strata.size());
    const int areas = static_cast<int>(c.scaffolds.scaffold_hatch.size());
    Counts counts{
        {"0/polyline", 1},
        {"2/polyline", 1},
        {"3/polyline", 1},
        {"4/polyline", 1},
        {"5/polyline", weak ? 5 : 2},  // the slip clearances, and the weak line with its own
        {"6/polyline", t.piles + t.joints},
        {"7/polyline", t.piles},
        {"8/dimension", t.piles + t.drilling + ranges + pitchDimensions},
        {"8/polyline", 3},           // the flag leaders of the three labelled points
        {"8/text", t.piles + 3},     // the pile numbers and the flags
        {"11/text", 2},              // title and label
        {"11/polyline", 1},          // the title's underline
        {"13/polyline", 1},
        {"14/polyline", 1},
    };
    if (strata > 0) {
        counts["1/polyline"] = 2;  // the two boundaries
        counts["12/text"] = strata;
    }
    if (areas > 0) {
        counts["9/hatch"] = areas;
        counts["9/polyline"] = areas;
        counts["9/text"] = areas;
    }
    return counts;
}

Counts WithoutTables(Counts counts)
{
    for (auto i = counts.begin(); i != counts.end();)
        i = i->first.rfind("10/", 0) == 0 ? counts.erase(i) : std::next(i);
    return counts;
}

using Builder = std::function<Dataset::CCase&(CCaseListServices&)>;

struct CadCaseRow : table::Row {
    Builder build;
    int pitchDimensions;
};

class CaseCad : public testing::TestWithParam<CadCaseRow> {
protected:
    void SetUp() override
    {
        services.SetAppSetting(&setting);
        c = &GetParam().build(services);
    }
    const cad::CadDrawing& Render(int offRow = -1)
    {
        picture = std::make_unique<SectionPicture>(PixelSize{1200, 800}, c->rangeMin, c->rangeMax);
        if (offRow >= 0)
            picture->ctx.layerOn[static_cast<size_t>(offRow)] = 0;
        drawingcases::RenderToCad(picture->ctx, *c, control, PAPER_A1, 2, "dxf");
        return control.Drawing();
    }
    ScopedCaseListServices services;
    CAppSetting setting;
    Dataset::CCase* c = nullptr;
    std::unique_ptr<SectionPicture> picture;
    CT_Lm4Gen7 control;
};

TEST_P(CaseCad, EachLayerGetsTheElementsOfItsKind)
{
    setting.show_scaffold = false;  // the CAD output has the scaffolds all the same
    const cad::CadDrawing& d = Render();
    const Counts counts = cadrecord::CountsByRow(d);
    EXPECT_EQ(WithoutTables(counts), ExpectedCounts(*c, GetParam().pitchDimensions));
    EXPECT_GT(counts.at("10/polyline"), 20);
    EXPECT_GT(counts.at("10/text"), 20);
    for (const cad::CadElement& e : d.elements) {
        ASSERT_GE(e.pen, 0) << "an element on no layer: " << cadrecord::Element(e);
        EXPECT_EQ(d.layers.at(static_cast<size_t>(e.layer)).group, picture->ctx.layerTable.GetGroup(e.pen))
            << "element on another row's layer: " << cadrecord::Element(e);
    }
}

TEST_P(CaseCad, SwitchedOffLayerGetsNothingAndTheOthersLoseNothing)
{
    const Counts all = cadrecord::CountsByRow(Render());
    const int piles = TotalsOf(*c).piles;
    for (int row = 0; row < CAD_LAYER_COUNT; ++row) {
        Counts expected;
        for (const auto& [key, n] : all)
            if (key.rfind(std::to_string(row) + "/", 0) != 0)
                expected[key] = n;
        if (row == LAYER_FLAG)
            expected["6/text"] = piles;  // the numbers stay, on the pile layer
        if (row == LAYER_PILE)
            expected["8/text"] -= piles;  // the numbers go with the piles
        EXPECT_EQ(cadrecord::CountsByRow(Render(row)), expected) << "layer row " << row << " switched off";
    }
}

TEST_P(CaseCad, DxfIsCleanAndHoldsWhatWasDrawn)
{
    const cad::CadDrawing& d = Render();
    std::map<std::string, int> byLayer;
    for (const cad::CadElement& e : d.elements)
        ++byLayer[d.layers.at(static_cast<size_t>(e.layer)).name];
    TempFolder folder;
    const std::string dxf = folder.File("case.dxf");
    ASSERT_NE(control.SaveFile(dxf), 0);
    const nlohmann::json audit = dxfcheck::Audit(dxf);
    ASSERT_FALSE(audit.is_null());
    EXPECT_TRUE(audit["errors"].empty()) << audit["errors"].dump();
    std::map<std::string, int> read;
    for (const auto& [layer, kinds] : audit["counts"].items())
        for (const auto& [kind, n] : kinds.items())
            read[layer] += n.get<int>();
    EXPECT_EQ(read, byLayer);
    const std::string png = std::string(VANTRELLA_TEST_OUTPUT) + "/case_" + GetParam().name + "_dxf.png";
    EXPECT_TRUE(dxfcheck::Render(dxf, png));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CaseCad,
                         testing::Values(CadCaseRow{"one_range", drawingcases::OneRange, 1},
                                         CadCaseRow{"two_ranges_with_strata", drawingcases::TwoRangesWithStrata, 3},
                                         CadCaseRow{"pile_band_with_plan", drawingcases::PileBandWithPlan, 1}),
                         table::RowName());

}  // namespace
