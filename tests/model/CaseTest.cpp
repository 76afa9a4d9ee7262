/*
 * Checks how a case sets up its default lines, copies itself, names output files, validates
 * placement input and answers plan and scaffold queries, then how the services manage the case
 * list, modified flags and printer values. Tests that create cases through the services, or read
 * reported messages, first put a ScopedCaseListServices on the stack. CheckPlacementInput reaches
 * that object without being handed it, and its messages are read back from there. The last test
 * creates none, to see what Services() answers on its own.
 */
#include <gtest/gtest.h>

#include "model/Case.h"
#include "model/CaseListServices.h"
#include "tests/support/TableRow.h"

using Dataset::CCase;
using Dataset::CVertex;

namespace {

TEST(Case, NewCaseHasDefaultLinesRangeAndName)
{
    ScopedCaseListServices services;
    CCase* c = services.NewCaseDocument();
    ASSERT_EQ(c->lines.size(), 5u);
    const std::pair<const char*, COLORREF> expected[] = {
        {"地形", 0x000000}, {"すべり線", 0x0000B4}, {"根入れ線", 0x007878}, {"現況地形", 0x3C3C3C}, {"地層境界-1", 0x787878}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(c->lines[i].name, expected[i].first);
        EXPECT_EQ(c->lines[i].colour, expected[i].second);
        // The type equals the index, so code may address a default line by position; the placement
        // tests below use 0 for the terrain and 2 for the embedment line.
        EXPECT_EQ(c->lines[i].type, i);
        EXPECT_TRUE(c->lines[i].points.empty());
    }
    EXPECT_EQ(c->rangeMin.x, 0);
    EXPECT_EQ(c->rangeMin.y, 100);
    EXPECT_EQ(c->rangeMax.x, 100);
    EXPECT_EQ(c->rangeMax.y, 150);
    EXPECT_EQ(c->caseName, "ケース 1");
    // The first case is still read through c after this second one is added, so growing the list
    // must not move existing cases.
    EXPECT_EQ(services.NewCaseDocument()->caseName, "ケース 2");
    EXPECT_EQ(c->modified, 0);
    EXPECT_TRUE(c->strata.empty());
    EXPECT_EQ(c->placement.placeselect, -1);
}

// Copy construction takes over the modified flag, while assignment replaces the content and leaves
// the target's own flag as it was.
TEST(Case, CopyKeepsSourceFlagAssignmentKeepsTargetFlag)
{
    CCase source;
    source.modified = 1;
    source.site = "現場A";
    source.tables.switches[2] = true;
    source.placement.placements.resize(2);

    const CCase copy(source);
    EXPECT_EQ(copy.modified, 1);
    EXPECT_EQ(copy.placement.placements.size(), 2u);

    CCase target;
    target = source;
    EXPECT_EQ(target.modified, 0);
    EXPECT_EQ(target.site, "現場A");
    EXPECT_TRUE(target.tables.IsRowVisible(2));

    // Changing the target afterwards shows that the switches were copied, not shared with the
    // source.
    target.tables.switches[2] = false;
    EXPECT_TRUE(source.tables.IsRowVisible(2));
}

TEST(Case, MakeFileName)
{
    CCase c;
    // With no case name the title stands alone, without a trailing underscore.
    EXPECT_EQ(c.MakeFileName("数量表"), "数量表");
    c.caseName = "ケース 2";
    EXPECT_EQ(c.MakeFileName("杭縦断図"), "杭縦断図_ケース 2");
}

struct PlacementInputCase : table::Row {
    int terrainPoints, embedmentPoints;
    const char* message;  // null: placement may start
};

class CheckPlacementInputTest : public testing::TestWithParam<PlacementInputCase> {};

TEST_P(CheckPlacementInputTest, ReportsWhatIsMissing)
{
    ScopedCaseListServices services;
    CCase c;
    c.InitLines();
    for (int i = 0; i < GetParam().terrainPoints; ++i)
        c.lines[0].points.emplace_back(i, 10);
    for (int i = 0; i < GetParam().embedmentPoints; ++i)
        c.lines[2].points.emplace_back(i, 5);
    const bool ok = c.CheckPlacementInput();
    if (!GetParam().message) {
        EXPECT_TRUE(ok);
        EXPECT_TRUE(services.messages.empty());
        return;
    }
    EXPECT_FALSE(ok);
    // Exactly one message is expected even when both lines are short of points, so the check has
    // to stop at the first problem.
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, GetParam().message);
    EXPECT_EQ(services.messages[0].caption, "Vantrella");
    // The mask drops icon and other flags, so only the set of buttons is compared.
    EXPECT_EQ(services.messages[0].type & MB_TYPEMASK, MB_OK);
}

// A line needs two points to count as set: 1 and 0 points report the terrain alone, 2 and 1 the
// embedment line, 2 and 2 nothing.
INSTANTIATE_TEST_SUITE_P(Cases, CheckPlacementInputTest, testing::Values(
    PlacementInputCase{"TerrainMissingReportedFirst", 1, 0, "「地形座標の入力」 画面で、「計画地形」を設定してください"},
    PlacementInputCase{"EmbedmentMissing", 2, 1, "「地形座標の入力」 画面で、「根入れ線」を設定してください"},
    PlacementInputCase{"BothPresent", 2, 2, nullptr}),
    table::RowName());

struct PlanCase : table::Row {
    double x;
    bool valid;
    double easting, northing;
};

class PlanPointTest : public testing::TestWithParam<PlanCase> {
protected:
    // Line 0 starts at x = 100; plan (0, 0) at the first vertex, (30, 40) at
    // the third; the second vertex carries only one plan coordinate.
    static CCase MakeCase(bool firstVertexOnPlan)
    {
        // The vertex at 95 has no plan coordinates and the one at 120 only planX, so both must be
        // skipped and the alignment runs from 100 to 150 either way.
        CCase c;
        c.lines.push_back(CCase::MakeDefaultLine(0));
        std::vector<CVertex>& points = c.lines[0].points;
        if (!firstVertexOnPlan)
            points.emplace_back(95, 12);
        CVertex a(100, 10), b(120, 11), d(150, 12);
        a.planX = 0;
        a.planY = 0;
        b.planX = 7;
        d.planX = 30;
        d.planY = 40;
        points.push_back(a);
        points.push_back(b);
        points.push_back(d);
        return c;
    }
};

TEST_P(PlanPointTest, InterpolatesAlongPlanAlignment)
{
    for (bool firstOnPlan : {true, false}) {
        const CVertex p = MakeCase(firstOnPlan).GetPlanPoint(GetParam().x);
        EXPECT_EQ(p.IsValid(), GetParam().valid) << "first vertex on plan: " << firstOnPlan;
        if (!GetParam().valid)
            continue;
        EXPECT_NEAR(p.x, GetParam().easting, 1e-12);
        EXPECT_NEAR(p.y, GetParam().northing, 1e-12);
        // The answer carries easting and northing in x and y; its own plan fields stay unset.
        EXPECT_EQ(p.planX, UNSET_VALUE);
        EXPECT_FALSE(p.HasLabel());
    }
    const CCase c = MakeCase(true);
    // The same distance is asked twice, so a search that moves forward between distances must also
    // cope with a repeat; the results must equal the single query exactly.
    const std::vector<CVertex> many = c.GetPlanPoints({GetParam().x, GetParam().x});
    ASSERT_EQ(many.size(), 2u);
    const CVertex one = c.GetPlanPoint(GetParam().x);
    for (const CVertex& p : many) {
        EXPECT_EQ(p.x, one.x) << "many distances at once answer otherwise";
        EXPECT_EQ(p.y, one.y);
    }
}

// At 125 the fraction is 25 / 50 = 0.5, giving (15, 20); at 90 it is -10 / 50 = -0.2, giving (-6,
// -8). The start belongs to the alignment but the end does not, so 150 gives no point.
INSTANTIATE_TEST_SUITE_P(Cases, PlanPointTest, testing::Values(
    PlanCase{"Interpolated", 125, true, 15, 20},
    PlanCase{"AtAlignmentStart", 100, true, 0, 0},
    PlanCase{"EndOfAlignmentGivesNone", 150, false, 0, 0},
    PlanCase{"BeyondEndGivesNone", 160, false, 0, 0},
    PlanCase{"BeforeStartExtrapolates", 90, true, -6, -8}),
    table::RowName());

TEST(Case, PlanPointNeedsTwoPlanVertices)
{
    CCase c;
    c.lines.push_back(CCase::MakeDefaultLine(0));
    c.lines[0].points = {CVertex(0, 1), CVertex(10, 1)};
    EXPECT_FALSE(c.GetPlanPoint(5).IsValid());
    c.lines[0].points[0].planX = 1;
    c.lines[0].points[0].planY = 1;
    EXPECT_FALSE(c.GetPlanPoint(5).IsValid());
    EXPECT_FALSE(CCase().GetPlanPoint(5).IsValid());
}

TEST(Case, ScaffoldTopIsTheHighestAreaAtTheDistance)
{
    CCase c;
    EXPECT_EQ(c.GetScaffoldTop(5), UNSET_VALUE) << "no area";
    Dataset::CPolygon low, high;
    // The outlines are closed by repeating the first point. The low one spans 0 to 20 and the high
    // one 10 to 30, so 5 meets one area, 15 both and 40 neither.
    low.points = {{0, 10}, {0, 13}, {20, 13}, {20, 10}, {0, 10}};
    high.points = {{10, 10}, {10, 15}, {30, 15}, {30, 10}, {10, 10}};
    c.scaffolds.scaffold_hatch = {low, high};
    EXPECT_EQ(c.GetScaffoldTop(5), 13);
    EXPECT_EQ(c.GetScaffoldTop(15), 15) << "overlapping areas: the higher outline";
    EXPECT_EQ(c.GetScaffoldTop(40), UNSET_VALUE) << "no area spans the distance";
}

TEST(Services, NewCaseSharesSiteAndPlaceOfFirstCase)
{
    ScopedCaseListServices services;
    CCase* first = services.NewCaseDocument();
    EXPECT_TRUE(first->site.empty());
    first->site = "A";
    first->place = "B";
    // Site and place are taken over when the case is created, and the new case becomes the current
    // one.
    CCase* second = services.NewCaseDocument();
    EXPECT_EQ(second->site, "A");
    EXPECT_EQ(second->place, "B");
    EXPECT_EQ(services.GetCurrentCase(), second);
}

TEST(Services, RemoveCaseShiftsAndIgnoresPastEnd)
{
    ScopedCaseListServices services;
    services.NewCaseDocument();
    CCase* second = services.NewCaseDocument();
    // With two cases, 2 is the first index past the end; it and -1 must change nothing.
    services.RemoveCase(2);
    services.RemoveCase(-1);
    EXPECT_EQ(services.GetCaseList().size(), 2u);
    services.RemoveCase(0);
    ASSERT_EQ(services.GetCaseList().size(), 1u);
    EXPECT_EQ(services.GetCaseList()[0], second);
    services.RemoveCase(0);
    EXPECT_TRUE(services.GetCaseList().empty());
    EXPECT_EQ(services.GetCurrentCase(), nullptr);
}

TEST(Services, IsModifiedSeesAnyCaseFlag)
{
    ScopedCaseListServices services;
    services.NewCaseDocument();
    services.NewCaseDocument();
    EXPECT_FALSE(services.IsModified());
    services.GetCaseList()[0]->SetModified(1);
    EXPECT_TRUE(services.IsModified());
    services.GetCaseList()[0]->SetModified(0);
    // The case flag is back at 0, so the project flag alone must make the answer true.
    services.SetProjectModified(true);
    EXPECT_TRUE(services.IsModified());
    services.SetProjectModified(false);
    services.SetCaseModified();  // the current case is the second
    EXPECT_EQ(services.GetCaseList()[1]->modified, 1);
}

TEST(Services, PrinterValuesApplyOnlyWhenComplete)
{
    ScopedCaseListServices services;
    // The zero paper length makes this set incomplete, so applying it must leave the target's
    // sevens alone.
    PrinterValues incomplete{1, 9, 0, 2100};
    services.StorePrinterSetting(&incomplete);
    PrinterValues target{7, 7, 7, 7};
    services.ApplyPrinterSetting(&target);
    EXPECT_EQ(target.orientation, 7);
    EXPECT_EQ(target.paperSize, 7);

    PrinterValues complete{1, 9, 2970, 2100};
    services.StorePrinterSetting(&complete);
    services.ApplyPrinterSetting(&target);
    EXPECT_EQ(target.orientation, 1);
    EXPECT_EQ(target.paperLength, 2970);
    // Null is ignored in both directions, and the stored values survive it.
    services.ApplyPrinterSetting(nullptr);
    services.StorePrinterSetting(nullptr);
    EXPECT_EQ(services.GetPrinterValues().paperWidth, 2100);
}

TEST(Services, FallbackIsEmptyWithoutInstalledServices)
{
    EXPECT_TRUE(Services().GetCaseList().empty());
    EXPECT_EQ(Services().GetCurrentCase(), nullptr);
}

}  // namespace
