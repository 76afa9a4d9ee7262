// The placement drawing: each pile's centre line, outline, joints,
// dimensions and number, the material leaders and the chain of pitch
// dimensions, with the layer switches and the display switch.

#include <gtest/gtest.h>

#include "files/AppSetting.h"
#include "model/Case.h"
#include "model/CaseListServices.h"
#include "tests/draw/CadProbe.h"
#include "tests/support/TableRow.h"

namespace {

using Dataset::CPile;
using Dataset::CVertex;

// A pile at 50 m from its head at 20 m (the ground) to 8 m, joints at 14 and
// 11 m, drilled 3.04 m through one stratum and 8.96 m through another.
CPile JointedPile()
{
    CPile p(50, 20, 20, 8);
    p.joint = {14, 11};
    // 3.04 + 8.96 = 12, so the drilled lengths fill the pile from head to toe and the two drilling
    // dimensions meet at 20 - 3.04 = 16.96.
    p.sakuko = {{0, 3.0, 3.04}, {1, 9.0, 8.96}};
    return p;
}

Dataset::CPlaceRange OnePileRange()
{
    Dataset::CPlaceRange r;
    // In millimetres, while piles are placed in metres: half of 500 mm puts the outline 0.25 m to
    // either side of x 50.
    r.zai.d = 500;
    r.zai.t = 10;
    r.piles = {JointedPile()};
    return r;
}

std::vector<std::string> DrawnRange(CadProbe& probe, bool showDimensions)
{
    // The lines come back in the order drawn, so comparing the whole vector fixes the order of the
    // parts as well as their values.
    OnePileRange().Draw(probe.ctx, {7}, "No.", showDimensions);
    return probe.Lines();
}

// At 1:500 the offsets k are in CAD metres: k = s x 0.5 with s = 1 here.
TEST(PlacementDrawing, PileSendsItsPartsToTheirLayers)
{
    CadProbe probe;
    probe.ctx.scale = 500;
    // With k = 0.5 the length dimension stands 3k = 1.5 m left of the outline (49.75 - 1.5 =
    // 48.25) and the drilling dimensions 2k = 1 m left of the centre line (50 - 1 = 49), which
    // keeps the two columns apart.
    EXPECT_EQ(DrawnRange(probe, true),
              (std::vector<std::string>{
                  "L2 P7 polyline (50,20) (50,8)",
                  "L1 P6 polyline (49.75,20) (50.25,20) (50.25,8) (49.75,8) (49.75,20)",
                  "L1 P6 polyline (49.75,14) (50.25,14)",
                  "L1 P6 polyline (49.75,11) (50.25,11)",
                  "L3 P8 dimension (48.25,8)-(48.25,20) (49.75,8) (49.75,20) 2 1 66 0.2 0.2 1 0 1.8 \"12.0\" 1 0 1 0 0",
                  "L3 P8 dimension (49,16.96)-(49,20) (50,16.96) (50,20) 2 1 66 0.2 0.2 1 0 1.35 \"3.0\" 1 0 1 0 0",
                  "L3 P8 dimension (49,8)-(49,16.96) (50,8) (50,16.96) 2 1 66 0.2 0.2 1 0 1.35 \"9.0\" 1 0 1 0 0",
                  "L3 P8 text \"No.7\" (50,20) 5 5 0 0 14",
              }));
}

TEST(PlacementDrawing, WithoutDimensionsTheLengthStandsCloser)
{
    CadProbe probe;
    probe.ctx.scale = 500;
    const std::vector<std::string> lines = DrawnRange(probe, false);
    // Eight parts less the two drilling dimensions. The assertion ends the test on another count,
    // because the next check reads index 4.
    ASSERT_EQ(lines.size(), 6u) << "no drilling dimensions";
    // Index 4 follows the centre line, the outline and two joints. The length dimension moves from
    // x 48.25 to 49, the place the drilling dimensions leave free; the prefix stops inside the
    // next point, so the rest of the line is left open.
    EXPECT_EQ(lines[4].substr(0, 33), "L3 P8 dimension (49,8)-(49,20) (4");
}

struct SwitchRow : table::Row {
    int offRow;
    // Pens tell the parts apart: 7 is the centre line, 6 the outline and joints, 8 the dimensions
    // and the number.
    std::vector<int> pens;  // of the elements that remain, in order
};

class PileLayers : public testing::TestWithParam<SwitchRow> {};

TEST_P(PileLayers, LeaveOutWhatIsSwitchedOff)
{
    CadProbe probe;
    probe.ctx.layerOn[static_cast<size_t>(GetParam().offRow)] = 0;
    std::vector<int> pens;
    OnePileRange().Draw(probe.ctx, {1}, "", true);
    for (const auto& e : probe.Elements())
        pens.push_back(e.pen);
    EXPECT_EQ(pens, GetParam().pens);
}

// With every layer on the pens would be 7 6 6 6 8 8 8 8. Pile off takes the three 6 and one 8,
// since the number goes with its pile. Flags off takes the three dimensions, and the number stays
// but changes to pen 6, the last in its row.
INSTANTIATE_TEST_SUITE_P(
    Rows, PileLayers,
    testing::Values(SwitchRow{"centre_line_off", LAYER_PILE_CENTRE, {6, 6, 6, 8, 8, 8, 8}},
                    SwitchRow{"pile_off_drops_the_outline_joints_and_number", LAYER_PILE, {7, 8, 8, 8}},
                    SwitchRow{"flags_off_put_the_number_on_the_pile_layer", LAYER_FLAG, {7, 6, 6, 6, 6}}),
    table::RowName());

TEST(PlacementDrawing, PileWithoutAPlaceOrJointsDrawsWhatItCan)
{
    CadProbe probe;
    Dataset::CPlaceRange r = OnePileRange();
    r.piles[0].joint = {UNSET_VALUE};
    r.piles[0].sakuko.clear();
    // Head and toe are known but the ground is unset, which is enough to leave the whole pile out,
    // its number included.
    CPile broken(60, UNSET_VALUE, 10, 5);
    r.piles.push_back(broken);
    r.Draw(probe.ctx, {1}, "", true);  // fewer numbers than piles
    EXPECT_EQ(probe.Count(LAYER_PILE, "polyline"), 1) << "the outline only; the unset joint is skipped";
    EXPECT_EQ(probe.Count(LAYER_PILE_CENTRE, "polyline"), 1) << "the pile without ground is skipped";
    EXPECT_EQ(probe.TextStrings(), std::vector<std::string>{"1"});
}

TEST(PlacementDrawing, PipeWithoutADiameterDrawsItsPilesWithoutWidth)
{
    CadProbe probe;
    Dataset::CPlaceRange r = OnePileRange();
    r.zai.d = UNSET_VALUE;
    r.Draw(probe.ctx, {1}, "", true);
    ASSERT_EQ(probe.Count(LAYER_PILE, "polyline"), 3) << "outline and two joints";
    for (const cad::CadElement& e : probe.Elements()) {
        if (const auto* line = std::get_if<cad::CadPolyline>(&e.shape)) {
            // A width of zero folds the outline onto the centre line, so every point of every
            // polyline, joints included, must lie at x 50.
            for (const cad::CadPoint& p : line->points)
                EXPECT_DOUBLE_EQ(p.x, 50) << cadrecord::Element(e);
        }
    }
}

// Ranges of a case on a flat section at 30 m, with their piles at the given distances.
struct RangeSpec {
    // Given apart from the distances, so that the gap between two ranges can differ from the pitch
    // inside them.
    double pitch;
    std::vector<double> xs;
};

Dataset::CCase& FlatCase(CCaseListServices& services, const std::vector<RangeSpec>& ranges)
{
    Dataset::CCase& c = *services.NewCaseDocument();
    c.lines[Dataset::LINE_PLANNED_TERRAIN].points = {{0, 30}, {100, 30}};
    for (const RangeSpec& spec : ranges) {
        // The index from AddRange is looked up anew in each pass, since adding a range may move
        // the earlier ones. The material keeps its defaults, which the leaders print as d500 t10.
        Dataset::CPlaceRange& r = c.placement.placements[static_cast<size_t>(c.placement.AddRange())];
        r.pitch = spec.pitch;
        for (double x : spec.xs)
            r.piles.emplace_back(x, 30, 30, 20);
    }
    return c;
}

struct ChainRow : table::Row {
    std::vector<RangeSpec> ranges;
    std::vector<std::string> texts;  // of the leaders, then the pitch dimensions
};

class Leaders : public testing::TestWithParam<ChainRow> {};

TEST_P(Leaders, NameTheMaterialAndChainThePitches)
{
    ScopedCaseListServices services;
    Dataset::CCase& c = FlatCase(services, GetParam().ranges);
    CadProbe probe;
    c.placement.DrawLeaders(probe.ctx, c);
    std::vector<std::string> texts;
    for (const auto& e : probe.Elements())
        texts.push_back(std::get<cad::CadDimension>(e.shape).label.text);
    EXPECT_EQ(texts, GetParam().texts);
}

// Distances in metres are printed in millimetres. In the first row 14 to 16 is again 2 m, so 10 to
// 22 is one chain of 6 gaps; in the second 14 to 17 is 3 m, which gives 2 gaps, 1 gap and 3 gaps.
// An empty range between two others does not break the chain.
INSTANTIATE_TEST_SUITE_P(
    Chains, Leaders,
    testing::Values(
        ChainRow{"boundary_gap_equal_to_the_pitch_makes_one_chain",
                 {{2, {10, 12, 14}}, {2, {16, 18, 20, 22}}},
                 {" d500 t10 3本", " d500 t10 4本", "6@2000=12000mm"}},
        ChainRow{"other_gap_splits_the_chain_in_three",
                 {{2, {10, 12, 14}}, {2, {17, 19, 21, 23}}},
                 {" d500 t10 3本", " d500 t10 4本", "2@2000=4000mm", "1@3000=3000mm", "3@2000=6000mm"}},
        ChainRow{"range_without_piles_is_skipped_by_the_chain",
                 {{2, {10, 12, 14}}, {2, {}}, {2, {16, 18}}},
                 {" d500 t10 3本", " d500 t10 2本", "4@2000=8000mm"}},
        ChainRow{"empty_last_range_keeps_the_chain_of_the_others", {{2, {10, 12, 14}}, {2, {}}},
                 {" d500 t10 3本", "2@2000=4000mm"}},
        ChainRow{"range_of_one_pile_has_no_pitch", {{2, {10}}}, {" d500 t10 1本"}},
        ChainRow{"no_piles_no_leaders", {{2, {}}}, {}}),
    table::RowName());

TEST(PlacementDrawing, LeaderNamesTheMaterial)
{
    ScopedCaseListServices services;
    Dataset::CCase& c = FlatCase(services, {{2, {10, 12}}});
    Dataset::CPipeMaterial& m = c.placement.placements[0].zai;
    // Each call draws into a fresh probe, so element 0 is the leader for the material as it stands
    // at that moment.
    auto leader = [&] {
        CadProbe probe;
        c.placement.DrawLeaders(probe.ctx, c);
        return std::get<cad::CadDimension>(probe.Elements().at(0).shape).label.text;
    };
    m.d = 508.5;
    EXPECT_EQ(leader(), " d508.5 t10 2本");
    // A name replaces the sizes altogether: its 508 and 9.0 are printed although d is 508.5 and t
    // is 10. The pile count is still added.
    m.name = "SKK 490材 d508 t9.0";
    EXPECT_EQ(leader(), "SKK 490材 d508 t9.0 2本");
}

TEST(PlacementDrawing, LeadersStandAboveTheTerrainOfTheCaseDrawnNotTheCurrentOne)
{
    ScopedCaseListServices services;
    Dataset::CCase& drawn = FlatCase(services, {{2, {10, 12}}});
    Dataset::CCase& current = FlatCase(services, {{2, {10, 12}}});
    current.lines[Dataset::LINE_PLANNED_TERRAIN].points = {{0, 5}, {100, 5}};
    // A precondition: the case made last must be the current one, or the two terrains could not be
    // told apart below.
    ASSERT_EQ(services.GetCurrentCase(), &current);
    CadProbe probe;
    drawn.placement.DrawLeaders(probe.ctx, drawn);
    const double w = probe.ctx.GetWorldPerPaper();
    const auto& material = std::get<cad::CadDimension>(probe.Elements().at(0).shape);
    // 25 paper millimetres above the ground at 30 m; taking the terrain of the current case would
    // give 5 + 25w instead.
    EXPECT_NEAR(material.lineFrom.y, 30 + 25 * w, 1e-9);
}

TEST(PlacementDrawing, DisplaySwitchDecidesTheDrillingDimensions)
{
    ScopedCaseListServices services;
    CAppSetting setting;
    services.SetAppSetting(&setting);
    Dataset::CCase& c = FlatCase(services, {});
    c.placement.placements.push_back(OnePileRange());
    for (const bool shown : {true, false}) {
        // Changed after the setting was handed over, so the drawing has to look at the switch at
        // the time it draws.
        setting.show_sakukou_dim = shown;
        CadProbe probe;
        c.placement.Draw(probe.ctx, c);
        // Length, two drilling dimensions and the leader make 4; without drilling 2 remain. A
        // single pile adds no pitch dimension.
        EXPECT_EQ(probe.Count(LAYER_FLAG, "dimension"), shown ? 4 : 2) << "length, drilling and leader";
    }
}

}  // namespace
