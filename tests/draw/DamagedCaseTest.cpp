// A case as a damaged document may leave it draws what it can: unset values,
// a stratum index that no longer exists, a pile without joints and a range
// without piles are skipped, nothing is read past its end or drawn at -9e32.

#include <gtest/gtest.h>

#include <cmath>

#include "files/AppSetting.h"
#include "model/Case.h"
#include "model/CaseListServices.h"
#include "tests/draw/SectionPicture.h"
#include "tests/support/CadRecord.h"
#include "tests/support/DrawingCases.h"
#include "tests/support/TableRow.h"

namespace {

using Dataset::CVertex;

// Stands for a missing coordinate, depth or joint alike in the damage done below.
constexpr double U = UNSET_VALUE;

// Spreads the damage over different items, with piles 0 to 4 each getting their own kind, so that
// one skipped item does not hide another fault. The fixture must keep at least five piles in its
// first range, two strata, two ranges and a scaffold with a hatch. The case stays with services;
// only a reference is returned.
Dataset::CCase& Damaged(CCaseListServices& services)
{
    Dataset::CCase& c = drawingcases::TwoRangesWithStrata(services);
    auto& terrain = c.lines[Dataset::LINE_PLANNED_TERRAIN].points;
    // Here x is good and only y is unset, in the middle of the line; the slip line below gets the
    // opposite, an unset x at its end. A check of one coordinate alone would miss one of them.
    terrain.insert(terrain.begin() + 3, CVertex(50, U));
    terrain[3].label = "無効点";
    c.lines[Dataset::LINE_SLIP].points.push_back(CVertex(U, 20));
    c.strata[0].points.insert(c.strata[0].points.begin() + 2, CVertex(U, U));
    // A default vertex is unset, so this stratum has a label with no place to go.
    c.strata[1].labelPoint = CVertex();
    c.strata.push_back(Dataset::CPolygon());  // no points at all
    auto& piles = c.placement.placements[0].piles;
    piles[0].joint.push_back(U);
    piles[1].sakuko.push_back({99, 3.0, 3.0});  // a stratum that no longer exists
    // The stratum exists this time but its values are bad. NaN is unequal to everything, itself
    // included, so comparing with UNSET_VALUE alone would not catch it.
    piles[2].sakuko.push_back({1, U, std::nan("")});
    piles[3].top = U;
    // Catches code that takes the first or last joint without asking whether there is one.
    piles[4].joint.clear();
    piles[4].sakuko.clear();
    c.placement.placements[1].piles[0].x = U;
    c.placement.AddRange();  // a range without piles
    c.placement.placeselect = 7;
    c.scaffolds.scaffold_hatch[0].points[1].y = U;
    c.scaffolds.scaffolds[0].y = U;
    // Switches on each key from 0 up to and including ROW_PLAN_COORDS, so that the table rows have
    // to cope with the damaged values too.
    for (int key = 0; key <= Dataset::ROW_PLAN_COORDS; ++key)
        c.tables.switches[key] = true;
    return c;
}

// Every point and size the CAD output got is a number of the drawing's scale.
void ExpectOnTheSheet(const cad::CadDrawing& d)
{
    // The limit leaves ample room for sheet coordinates and is still far below the size of an
    // unset value; NaN and infinity fail as well.
    auto sane = [](double v) { return std::isfinite(v) && std::abs(v) < 1e6; };
    for (const cad::CadElement& e : d.elements) {
        const std::string line = cadrecord::Element(e);
        // get_if gives null for any other shape, so at most one of these four blocks runs for an
        // element, and a shape not named here passes unchecked.
        if (const auto* p = std::get_if<cad::CadPolyline>(&e.shape)) {
            for (const auto& q : p->points)
                EXPECT_TRUE(sane(q.x) && sane(q.y)) << line;
        }
        if (const auto* h = std::get_if<cad::CadHatch>(&e.shape)) {
            for (const auto& q : h->points)
                EXPECT_TRUE(sane(q.x) && sane(q.y)) << line;
        }
        if (const auto* t = std::get_if<cad::CadText>(&e.shape)) {
            EXPECT_TRUE(sane(t->at.x) && sane(t->at.y)) << line;
            // An unset value written out in full has 33 digits before its point, so an overlong
            // text betrays one that was formatted as a number.
            EXPECT_LT(t->text.size(), 40u) << "a number from an unset value: " << line;
        }
        if (const auto* m = std::get_if<cad::CadDimension>(&e.shape)) {
            EXPECT_TRUE(sane(m->first.x) && sane(m->first.y) && sane(m->second.x) && sane(m->second.y)) << line;
            EXPECT_LT(m->label.text.size(), 40u) << line;
        }
    }
}

struct StyleRow : table::Row {
    int style;
};

class DamagedCase : public testing::TestWithParam<StyleRow> {};

// Runs the same damage once for each table style, since the style decides which table code meets
// it.
TEST_P(DamagedCase, DrawsWhatItCanOnBothTargets)
{
    ScopedCaseListServices services;
    CAppSetting setting;
    services.SetAppSetting(&setting);
    Dataset::CCase& c = Damaged(services);
    c.tables.SetMode(GetParam().style);

    SectionPicture screen({1200, 840}, c.rangeMin, c.rangeMax);
    c.Draw(screen.ctx);
    EXPECT_GT(ink::Count(screen.image, screen.image.rect()), 10000) << "the rest of the case is drawn";

    CT_Lm4Gen7 control;
    drawingcases::RenderToCad(screen.ctx, c, control, PAPER_A1, 2, "dxf");
    ExpectOnTheSheet(control.Drawing());
    // ExpectOnTheSheet passes on an empty drawing, so this count shows that the undamaged parts
    // really were drawn.
    EXPECT_GT(control.Drawing().elements.size(), 500u);
}

INSTANTIATE_TEST_SUITE_P(Tables, DamagedCase,
                         testing::Values(StyleRow{"quantity_table", Dataset::TABLE_QUANTITY},
                                         StyleRow{"pile_band", Dataset::TABLE_PILE_BAND}),
                         table::RowName());

TEST(DamagedCase, RangeOfNoWidthStillDrawsTheSheetsPaperParts)
{
    ScopedCaseListServices services;
    Dataset::CCase& c = drawingcases::OneRange(services);
    // Equal corners leave a range of zero width, so world points have no usable place and only
    // content placed in paper millimetres can appear.
    c.SetDrawRange(CVertex(), CVertex());  // both corners unset
    SectionPicture screen({1200, 840}, c.rangeMin, c.rangeMax);
    screen.ctx.DrawSheetOutline();
    c.Draw(screen.ctx);
    // The sheet outline counts as ink here too, so this asks only that something was drawn.
    EXPECT_GT(ink::Count(screen.image, screen.image.rect()), 0);
    CT_Lm4Gen7 control;
    drawingcases::RenderToCad(screen.ctx, c, control, PAPER_A1, 2, "dxf");
    ExpectOnTheSheet(control.Drawing());
}

TEST(DamagedCase, CaseWithFewerLinesThanItShouldHave)
{
    ScopedCaseListServices services;
    Dataset::CCase& c = drawingcases::OneRange(services);
    // Leaves index 0 only, so each higher line index is past the end; the clear below takes away
    // the first line as well.
    c.lines.resize(1);
    SectionPicture screen({1200, 840}, c.rangeMin, c.rangeMax);
    c.Draw(screen.ctx);
    c.lines.clear();
    c.Draw(screen.ctx);
    // No pixels are compared: getting here after both drawings is the result of the test.
    SUCCEED() << "no line read past the end";
}

}  // namespace
