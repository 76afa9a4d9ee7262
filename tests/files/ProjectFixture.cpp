/*
 * Builds the sample cases and compares a case with its stored copy. OpenFullProject asks the
 * services for two new cases, fills the first through FillFullCase and gives the second little
 * more than names. ExpectSameStoredCase walks an expected and an actual case in parallel and hands
 * points, polygons and ranges to the helpers above it. Numbers are compared exactly, so a value
 * that loses digits on its way through a file fails. Sizes are asserted before elements are
 * indexed, and scoped traces tell which line, range, pile or point differed.
 */
#include "tests/files/ProjectFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Dataset;

namespace {

// Mind the argument order: planY comes before planX, the reverse of x and y.
CVertex Planned(double x, double y, double planY, double planX, const char* label = "")
{
    CVertex v(x, y);
    v.planY = planY;
    v.planX = planX;
    v.label = label;
    return v;
}

// Cuts the pile into drill lengths of at most 4 from the top down. Top 116.6 and bottom 100.1 are
// 16.5 apart and give four pieces of 4 and one of 0.5, numbered 0 to 4.
CPile MakePile(double x, double ground, double top, double bottom, std::vector<double> joints)
{
    CPile pile(x, ground, top, bottom);
    pile.joint = std::move(joints);
    int stratum = 0;
    // The last piece takes what is left, and a pile whose top is not above its bottom would get no
    // pieces at all.
    for (double from = top; from > bottom; from -= 4, ++stratum) {
        // The added 0.04 makes the exact length differ from the rounded one: 4.04 against 4.0, and
        // 0.54 against 0.5. A file that stored one of them in place of the other would therefore
        // fail the comparison.
        const double exact = std::min(4.0, from - bottom) + 0.04;
        pile.sakuko.push_back(CDrillLength{stratum, std::round(exact * 10) / 10, exact});
    }
    return pile;
}

// Needs a case that already has its fixed lines, because they are reached by index and not created
// here.
void FillFullCase(CCase& c)
{
    c.site = "地すべり対策工事";
    c.place = "長野県";
    c.section = "No.3 測線";
    c.title = "抑止杭 縦断図";
    c.caseName = "ケース A";
    // The line break inside the remarks has to survive storing as well.
    c.remarks = "第1案\n再計算済み";
    c.SetDrawRange(CVertex(-5.5, 80), CVertex(120.25, 140));

    CLine& terrain = c.lines[LINE_PLANNED_TERRAIN];
    // The points cover the ways a plan coordinate can occur: on the unlabelled first and last
    // points, on a labelled one, absent, and on an unlabelled middle point with planY unset, where
    // neither value is expected back.
    terrain.points = {Planned(0, 120, 35000.125, -12000.5), Planned(20, 115.5, 35010, -11990, "BP"),
                      CVertex(40, 108.25), Planned(60, 101, UNSET_VALUE, -11950), Planned(100, 95, 35050, -11930)};
    c.lines[LINE_SLIP].points = {CVertex(5, 112), CVertex(50, 98), CVertex(95, 90)};
    c.lines[LINE_EMBEDMENT].points = {CVertex(5, 109), CVertex(95, 87)};
    c.lines[LINE_EXISTING_TERRAIN].points = {Planned(0, 121, 1, 2), CVertex(100, 96)};
    // A labelled end point without plan coordinates: the label must return while both coordinates
    // stay unset.
    c.lines[LINE_EXISTING_TERRAIN].points[1].label = "終点";
    c.lines[4].points = {CVertex(0, 110), CVertex(100, 85)};
    // Appended behind the fixed lines, so the case has one line more than a bare one and the line
    // count itself must be stored.
    c.lines.emplace_back(LINE_WEAK, "弱層線", 0x00FF80);
    c.lines.back().points = {CVertex(10, 105)};

    CPolygon clay(LINE_STRATUM_POLYGON, "粘土", 0x000000);
    clay.fill = 0xFF8000;
    clay.labelPoint = CVertex(50, 100);
    clay.points = {CVertex(0, 120), CVertex(100, 95), CVertex(100, 85), CVertex(0, 110)};
    // Copied after clay is complete, so rock shares its outline, type and outline colour, and
    // differs in name, fill, label point and roundAdjust.
    CPolygon rock = clay;
    rock.name = "岩";
    rock.fill = 0x0000FF;
    rock.roundAdjust = true;
    rock.labelPoint = CVertex(50, 90);
    c.strata = {clay, rock};

    // Paired settings such as base_left and base_right, or len_maximum and len_minimum, get
    // different numbers, so that swapping them in the file would show.
    CPlaceRange first;
    first.name = "範囲 1";
    first.fieldleft = 10;
    first.fieldright = 40.5;
    first.pitch = 2.5;
    first.angle = 12.5;
    first.how = ALLOCATE_FROM_LEFT;
    first.base_x = 50;
    first.base_left = 1.25;
    first.base_right = 0.75;
    first.len_head = 0.5;
    first.len_neire = 5;
    first.len_maximum = 8;
    first.len_minimum = 3;
    first.round_val = 0.5;
    first.round_top = 0.1;
    first.avoid_0 = 1.5;
    first.avoid_1 = 0.8;
    first.avoid_2 = 1.2;
    first.weakdepth = 3.3;
    first.useWeakdepth = 1;
    first.headnumber = 7;
    first.headerstr = "No.";
    first.zai.d = 508;
    first.zai.t = 12.7;
    first.zai.name = "SKK 490材 φ508.0×12.7";
    first.zai.code = 2;
    first.zai.innormal = 1;
    first.zai.macine = 1;
    first.zai.fill = 1;
    // The piles stand one pitch of 2.5 apart, with tops 0.5 below the ground as len_head says.
    // They have two, one and no joints, which includes the empty list.
    first.piles = {MakePile(11.25, 117.1, 116.6, 100.1, {110.6, 104.6}), MakePile(13.75, 116.4, 115.9, 99.4, {109.9}),
                   MakePile(16.25, 115.8, 115.3, 98.8, {})};
    // Takes over the pipe and the numbers of the first range. The lines below change what should
    // differ, among them an empty headerstr and a pile list of its own.
    CPlaceRange second = first;
    second.name = "範囲 2";
    second.numcontinue = 1;
    second.headerstr.clear();
    second.how = ALLOCATE_FROM_BASE;
    second.piles = {MakePile(60, 101, 100.5, 84, {92})};
    c.placement.placements = {first, second};
    // Selects the second range, since an index of 0 could hide a value that was not stored.
    c.placement.placeselect = 1;
    c.placement.place_num_reverseflg = true;

    c.tables.style = TABLE_PILE_BAND;
    c.tables.switches = {{ROW_HANGING, true}, {ROW_SCAFFOLD, true}, {ROW_PLAN_COORDS, false}};

    // The index pairs are range and pile. The placement has to be filled before this point because
    // SetStart and SetEnd are given it. The right scaffold runs from the last pile of range 0 to
    // the first of range 1, so it crosses ranges.
    CScaffold left, right;
    left.y = 121;
    left.SetStart(c.placement, 0, 0);
    left.SetEnd(c.placement, 0, 1);
    right.y = 119.5;
    right.SetStart(c.placement, 0, 2);
    right.SetEnd(c.placement, 1, 0);
    c.scaffolds.scaffolds = {left, right};
    c.scaffolds.scaffold_extension_left = 3.5;
    c.scaffolds.scaffold_extension_right = 2.75;
    CPolygon area(LINE_STRATUM_POLYGON, "", 0x404040);
    area.fill = 0xC0C0C0;
    area.labelPoint = CVertex(12, 119);
    area.points = {CVertex(9, 121), CVertex(15, 121), CVertex(15, 117)};
    // Hatch polygons keep labels on their points, unlike the strata, so one is set here for the
    // comparison to find.
    area.points[1].label = "足場";
    c.scaffolds.scaffold_hatch = {area};
}

// The labels flag is off for shapes whose point labels are not expected back. A failed size
// assertion returns from this helper but not from its caller.
void ExpectSamePoints(const std::vector<CVertex>& expected, const std::vector<CVertex>& actual, bool labels)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("point " + std::to_string(i));
        EXPECT_EQ(expected[i].x, actual[i].x);
        EXPECT_EQ(expected[i].y, actual[i].y);
        if (labels) {
            EXPECT_EQ(expected[i].label, actual[i].label);
        }
    }
}

// roundAdjust is left to the caller, which compares it for strata and not for hatches.
void ExpectSamePolygon(const CPolygon& expected, const CPolygon& actual, bool pointLabels)
{
    EXPECT_EQ(expected.name, actual.name);
    EXPECT_EQ(expected.type, actual.type);
    EXPECT_EQ(expected.colour, actual.colour);
    EXPECT_EQ(expected.fill, actual.fill);
    EXPECT_EQ(expected.labelPoint.x, actual.labelPoint.x);
    EXPECT_EQ(expected.labelPoint.y, actual.labelPoint.y);
    ExpectSamePoints(expected.points, actual.points, pointLabels);
}

void ExpectSameRange(const CPlaceRange& e, const CPlaceRange& a)
{
    EXPECT_EQ(e.name, a.name);
    // Pointers to members let one loop compare the plain numbers. A new double in CPlaceRange is
    // not checked until it is added to this list.
    const double CPlaceRange::*numbers[] = {
        &CPlaceRange::fieldleft, &CPlaceRange::fieldright, &CPlaceRange::pitch,    &CPlaceRange::angle,
        &CPlaceRange::base_x,    &CPlaceRange::base_left,  &CPlaceRange::base_right, &CPlaceRange::len_head,
        &CPlaceRange::len_neire, &CPlaceRange::len_maximum, &CPlaceRange::len_minimum, &CPlaceRange::round_val,
        &CPlaceRange::round_top, &CPlaceRange::avoid_0,    &CPlaceRange::avoid_1,  &CPlaceRange::avoid_2,
        &CPlaceRange::weakdepth};
    for (const auto field : numbers)
        EXPECT_EQ(e.*field, a.*field);
    EXPECT_EQ(e.how, a.how);
    EXPECT_EQ(e.useWeakdepth, a.useWeakdepth);
    EXPECT_EQ(e.headnumber, a.headnumber);
    EXPECT_EQ(e.headerstr, a.headerstr);
    EXPECT_EQ(e.numcontinue, a.numcontinue);
    EXPECT_EQ(e.zai.d, a.zai.d);
    EXPECT_EQ(e.zai.t, a.zai.t);
    EXPECT_EQ(e.zai.name, a.zai.name);
    EXPECT_EQ(e.zai.code, a.zai.code);
    EXPECT_EQ(e.zai.innormal, a.zai.innormal);
    EXPECT_EQ(e.zai.macine, a.zai.macine);
    EXPECT_EQ(e.zai.fill, a.zai.fill);
    ASSERT_EQ(e.piles.size(), a.piles.size());
    for (size_t p = 0; p < e.piles.size(); ++p) {
        SCOPED_TRACE("pile " + std::to_string(p));
        const CPile& ep = e.piles[p];
        const CPile& ap = a.piles[p];
        EXPECT_EQ(ep.x, ap.x);
        EXPECT_EQ(ep.ground, ap.ground);
        EXPECT_EQ(ep.top, ap.top);
        EXPECT_EQ(ep.bottom, ap.bottom);
        EXPECT_EQ(ep.joint, ap.joint);
        // A mismatch here leaves the function, so the remaining piles of the range go unchecked.
        ASSERT_EQ(ep.sakuko.size(), ap.sakuko.size());
        for (size_t k = 0; k < ep.sakuko.size(); ++k) {
            EXPECT_EQ(ep.sakuko[k].id, ap.sakuko[k].id);
            EXPECT_EQ(ep.sakuko[k].len, ap.sakuko[k].len);
            EXPECT_EQ(ep.sakuko[k].noroundlen, ap.sakuko[k].noroundlen);
        }
    }
}

}  // namespace

// The full case is created and filled before the second is requested, which makes it the first in
// the list, and no reference to it is held across the second call.
void OpenFullProject(CCaseListServices& services)
{
    FillFullCase(*services.NewCaseDocument());
    CCase& bare = *services.NewCaseDocument();
    bare.site = "別の現場";
    bare.caseName = "ケース B";
    // Leaves exactly FIXED_LINE_COUNT lines, so the bare case has none beyond the fixed ones.
    bare.lines.resize(FIXED_LINE_COUNT);
}

// The expected case comes first: it supplies the trace name and decides which plan coordinates
// should have been kept.
void ExpectSameStoredCase(const CCase& expected, const CCase& actual)
{
    SCOPED_TRACE(expected.caseName);
    EXPECT_EQ(expected.caseName, actual.caseName);
    EXPECT_EQ(expected.section, actual.section);
    EXPECT_EQ(expected.title, actual.title);
    EXPECT_EQ(expected.remarks, actual.remarks);
    EXPECT_EQ(expected.rangeMin.x, actual.rangeMin.x);
    EXPECT_EQ(expected.rangeMin.y, actual.rangeMin.y);
    EXPECT_EQ(expected.rangeMax.x, actual.rangeMax.x);
    EXPECT_EQ(expected.rangeMax.y, actual.rangeMax.y);

    ASSERT_EQ(expected.lines.size(), actual.lines.size());
    for (size_t i = 0; i < expected.lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        const CLine& e = expected.lines[i];
        const CLine& a = actual.lines[i];
        EXPECT_EQ(e.name, a.name);
        EXPECT_EQ(e.type, a.type);
        EXPECT_EQ(e.colour, a.colour);
        // If the sizes differ, the helper returns and this function goes on, which is why the loop
        // below is bounded by both point lists.
        ExpectSamePoints(e.points, a.points, true);
        // Plan coordinates are stored only on points that carry a label or end the line.
        for (size_t k = 0; k < e.points.size() && k < a.points.size(); ++k) {
            const bool slot = e.points[k].HasLabel() || k == 0 || k + 1 == e.points.size();
            const bool stored = slot && e.points[k].HasPlan();
            // On the full case's planned terrain, points 0, 1 and 4 keep their coordinates. Point
            // 3 is unlabelled and in the middle, so UNSET_VALUE is expected although the original
            // has a planX.
            EXPECT_EQ(stored ? e.points[k].planX : UNSET_VALUE, a.points[k].planX) << "point " << k;
            EXPECT_EQ(stored ? e.points[k].planY : UNSET_VALUE, a.points[k].planY) << "point " << k;
        }
    }
    ASSERT_EQ(expected.strata.size(), actual.strata.size());
    for (size_t i = 0; i < expected.strata.size(); ++i) {
        ExpectSamePolygon(expected.strata[i], actual.strata[i], false);
        EXPECT_EQ(expected.strata[i].roundAdjust, actual.strata[i].roundAdjust);
    }

    EXPECT_EQ(expected.placement.placeselect, actual.placement.placeselect);
    EXPECT_EQ(expected.placement.place_num_reverseflg, actual.placement.place_num_reverseflg);
    ASSERT_EQ(expected.placement.placements.size(), actual.placement.placements.size());
    for (size_t r = 0; r < expected.placement.placements.size(); ++r) {
        SCOPED_TRACE("range " + std::to_string(r));
        ExpectSameRange(expected.placement.placements[r], actual.placement.placements[r]);
    }

    EXPECT_EQ(expected.tables.style, actual.tables.style);
    // Asks for the visibility of each row from ROW_HANGING to ROW_PLAN_COORDS instead of comparing
    // the switch lists, so the two lists may differ in form as long as they show the same rows.
    for (int row = ROW_HANGING; row <= ROW_PLAN_COORDS; ++row)
        EXPECT_EQ(expected.tables.IsRowVisible(row), actual.tables.IsRowVisible(row)) << "row " << row;

    const CScaffoldSet& es = expected.scaffolds;
    const CScaffoldSet& as = actual.scaffolds;
    EXPECT_EQ(es.scaffold_extension_left, as.scaffold_extension_left);
    EXPECT_EQ(es.scaffold_extension_right, as.scaffold_extension_right);
    ASSERT_EQ(es.scaffolds.size(), as.scaffolds.size());
    for (size_t i = 0; i < es.scaffolds.size(); ++i) {
        EXPECT_EQ(es.scaffolds[i].y, as.scaffolds[i].y);
        EXPECT_EQ(es.scaffolds[i].start, as.scaffolds[i].start);
        EXPECT_EQ(es.scaffolds[i].end, as.scaffolds[i].end);
        // The x positions are compared besides the start and end references, so a reader that
        // restores just the references fails.
        EXPECT_EQ(es.scaffolds[i].x_start, as.scaffolds[i].x_start);
        EXPECT_EQ(es.scaffolds[i].x_end, as.scaffolds[i].x_end);
    }
    ASSERT_EQ(es.scaffold_hatch.size(), as.scaffold_hatch.size());
    for (size_t i = 0; i < es.scaffold_hatch.size(); ++i)
        ExpectSamePolygon(es.scaffold_hatch[i], as.scaffold_hatch[i], true);
}
