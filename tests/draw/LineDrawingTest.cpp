// How the lines, their flag leaders, the strata and the scaffold areas draw
// themselves: pens and layers by line type, the CAD output switches, and
// records whose points have no place.

#include <gtest/gtest.h>

#include "files/AppSetting.h"
#include "model/CaseListServices.h"
#include "model/Line.h"
#include "model/Scaffold.h"
#include "tests/draw/CadProbe.h"
#include "tests/support/TableRow.h"

namespace {

using Dataset::CLine;
using Dataset::CVertex;

// Three points on one level, y = 12, so that the ink lies in known pixel rows; the middle point is
// the one the flag test labels.
CLine Straight(int type, COLORREF colour = 0x000000)
{
    CLine line(type, "line", colour);
    line.points = {{10, 12}, {50, 12}, {90, 12}};
    return line;
}

// Types with a row of their own need no selection. Weak types have none and go out under whatever
// row is selected, so the selected field matters for them.
struct LayerRow : table::Row {
    int type;
    int offRow;    // switched off before drawing; -1 none
    int selected;  // row selected before drawing; -1 none
    std::vector<std::string> elements;
};

class LineLayers : public testing::TestWithParam<LayerRow> {};

TEST_P(LineLayers, GoToTheRowOfTheirTypeWhileItIsOn)
{
    CadProbe probe;
    if (GetParam().offRow >= 0)
        probe.ctx.layerOn[static_cast<size_t>(GetParam().offRow)] = 0;
    if (GetParam().selected >= 0)
        probe.ctx.SelectLayer(probe.ctx.layerTable.GetElementName(GetParam().selected));
    Straight(GetParam().type).Draw(probe.ctx);
    EXPECT_EQ(probe.Lines(), GetParam().elements);
    EXPECT_EQ(probe.ctx.mode, MODE_PAPER) << "the mode is put back";
}

const std::string kOnGroup0 = " polyline (10,12) (50,12) (90,12)";
// The six typed lines share layer 0 and differ by pen only. A weak line takes both numbers from
// the selected row, gets -1 for both when nothing is selected, and is dropped when the selected
// row is off.
INSTANTIATE_TEST_SUITE_P(
    Types, LineLayers,
    testing::Values(LayerRow{"planned_terrain", Dataset::LINE_PLANNED_TERRAIN, -1, -1, {"L0 P0" + kOnGroup0}},
                    LayerRow{"slip_line", Dataset::LINE_SLIP, -1, -1, {"L0 P2" + kOnGroup0}},
                    LayerRow{"embedment_line", Dataset::LINE_EMBEDMENT, -1, -1, {"L0 P3" + kOnGroup0}},
                    LayerRow{"existing_terrain", Dataset::LINE_EXISTING_TERRAIN, -1, -1, {"L0 P4" + kOnGroup0}},
                    LayerRow{"stratum_boundary", Dataset::LINE_STRATUM_BOUNDARY, -1, -1, {"L0 P1" + kOnGroup0}},
                    LayerRow{"slip_auxiliary", Dataset::LINE_SLIP_AUXILIARY, -1, -1, {"L0 P5" + kOnGroup0}},
                    LayerRow{"slip_line_switched_off", Dataset::LINE_SLIP, LAYER_SLIP, -1, {}},
                    LayerRow{"boundary_switched_off", Dataset::LINE_STRATUM_BOUNDARY, LAYER_STRATUM_BOUNDARY, -1, {}},
                    LayerRow{"weak_line_takes_the_current_layer", Dataset::LINE_WEAK, -1, LAYER_SLIP_AUXILIARY,
                             {"L0 P5" + kOnGroup0}},
                    LayerRow{"weak_line_before_any_layer_goes_out_on_none", Dataset::LINE_WEAK, -1, -1,
                             {"L-1 P-1" + kOnGroup0}},
                    LayerRow{"weak_line_stays_out_of_a_switched_off_layer", Dataset::LINE_WEAK, LAYER_SLIP_AUXILIARY,
                             LAYER_SLIP_AUXILIARY, {}},
                    LayerRow{"weak_auxiliary_line_follows_the_same_rule", Dataset::LINE_WEAK_AUXILIARY,
                             LAYER_SLIP_AUXILIARY, LAYER_SLIP_AUXILIARY, {}}),
    table::RowName());

TEST(LineDrawing, PointsWithoutAPlaceBreakTheLine)
{
    CadProbe probe;
    CLine line = Straight(Dataset::LINE_SLIP);
    // With only y unset the point already counts as having no place. The points now run 10, 50,
    // (70), 90, 95, and the gap must give two polylines instead of one that bridges 50 to 90.
    line.points.insert(line.points.begin() + 2, CVertex(70, UNSET_VALUE));
    line.points.push_back(CVertex(95, 13));
    line.Draw(probe.ctx);
    EXPECT_EQ(probe.Lines(), (std::vector<std::string>{"L0 P2 polyline (10,12) (50,12)",
                                                       "L0 P2 polyline (90,12) (95,13)"}));
}

struct PenRow : table::Row {
    int type;
    int thickness;  // rows of ink across the line
    bool broken;    // dashed or dotted
};

class LinePens : public testing::TestWithParam<PenRow> {};

TEST_P(LinePens, ShowTheLineType)
{
    SectionPicture p({800, 560});
    // 0xFF0000 is blue, as a COLORREF keeps blue in its high byte; that is why the count below
    // looks for Qt::blue.
    Straight(GetParam().type, 0xFF0000).Draw(p.ctx);
    const int y = p.ctx.WorldToScreen(CVertex(50, 12)).y;
    // Measuring from 20 to 80 m stays clear of the line's ends at 10 and 90 m.
    const int x0 = p.ctx.WorldToScreen(CVertex(20, 12)).x, x1 = p.ctx.WorldToScreen(CVertex(80, 12)).x;
    const QRect band(QPoint(x0, y - 3), QPoint(x1, y + 3));
    EXPECT_EQ(ink::Bounds(p.image, band).height(), GetParam().thickness);
    // This row holds x1 - x0 + 1 pixels. A solid line may miss one of them; with x1 - x0 = 300 a
    // broken line must ink more than 100 and fewer than 240, so neither a full nor a nearly empty
    // row passes as broken.
    const int inked = ink::Count(p.image, QRect(QPoint(x0, y), QPoint(x1, y)), ink::Near(Qt::blue));
    if (GetParam().broken) {
        EXPECT_LT(inked, (x1 - x0) * 4 / 5);
        EXPECT_GT(inked, (x1 - x0) / 3);
    } else {
        EXPECT_GE(inked, x1 - x0);
    }
}

INSTANTIATE_TEST_SUITE_P(Types, LinePens,
                         testing::Values(PenRow{"terrain_is_solid", Dataset::LINE_PLANNED_TERRAIN, 1, false},
                                         PenRow{"slip_line_is_two_pixels", Dataset::LINE_SLIP, 2, false},
                                         PenRow{"embedment_line_is_dashed", Dataset::LINE_EMBEDMENT, 1, true},
                                         PenRow{"slip_auxiliary_is_dotted", Dataset::LINE_SLIP_AUXILIARY, 1, true},
                                         PenRow{"weak_line_is_dashed", Dataset::LINE_WEAK, 1, true},
                                         PenRow{"weak_auxiliary_is_dotted", Dataset::LINE_WEAK_AUXILIARY, 1, true}),
                         table::RowName());

TEST(LineDrawing, FlagLeaderRisesTenMillimetresThenAsFarAsTheLabelIsWide)
{
    CadProbe probe;
    probe.ctx.cadTextFactor = 0.8;
    CLine terrain = Straight(Dataset::LINE_PLANNED_TERRAIN);
    terrain.points[1].label = "測点No.2";  // 8 bytes in the code page of the files
    terrain.DrawFlags(probe.ctx);
    const auto& elements = probe.Elements();
    ASSERT_EQ(elements.size(), 2u);
    const auto& leader = std::get<cad::CadPolyline>(elements[0].shape).points;
    ASSERT_EQ(leader.size(), 3u);
    // The elements hold world coordinates, so they are taken back to paper millimetres before any
    // length is checked.
    const CVertex foot = probe.Paper(leader[0]), knee = probe.Paper(leader[1]), end = probe.Paper(leader[2]);
    EXPECT_NEAR(knee.y - foot.y, 10, 1e-9);
    // Eight bytes at 2 mm each give 16, where 2 mm is half the 4 mm text height. The same 16 is
    // added upwards, 10 + 16 = 26, so the last part of the leader runs at 45 degrees, in line with
    // the text that starts at the knee.
    EXPECT_NEAR(end.x - foot.x, 16, 1e-9);
    EXPECT_NEAR(end.y - foot.y, 26, 1e-9);
    EXPECT_EQ(elements[0].pen, LAYER_FLAG);
    const auto& text = std::get<cad::CadText>(elements[1].shape);
    EXPECT_EQ(text.text, "測点No.2");
    EXPECT_EQ(text.at, leader[1]);
    EXPECT_DOUBLE_EQ(text.height, 4.0);
    EXPECT_DOUBLE_EQ(text.width, 4.0);
    EXPECT_NEAR(text.angle, 3.14159265358979 / 4, 1e-12);
    EXPECT_EQ(text.alignment, TA_BOTTOM | TA_LEFT);
    EXPECT_EQ(probe.ctx.mode, MODE_PAPER) << "flags leave paper mode set";

    CadProbe off;
    off.ctx.layerOn[LAYER_FLAG] = 0;
    terrain.DrawFlags(off.ctx);
    EXPECT_TRUE(off.Elements().empty());
}

Dataset::CPolygon Stratum()
{
    Dataset::CPolygon s;
    s.points = {{20, 5}, {60, 5}, {60, 20}, {20, 20}, {20, 5}};
    s.name = "崖錐";
    s.colour = 0x808080;
    // COLORREF order again: the red and green bytes are full, which is yellow.
    s.fill = 0x00FFFF;
    // Computed from the points, so it has to follow them.
    s.labelPoint = s.CalcLabelPoint();
    return s;
}

TEST(LineDrawing, StratumIsFilledOnTheScreen)
{
    SectionPicture p({800, 560});
    Stratum().Draw(p.ctx);
    EXPECT_TRUE(ink::Near(Qt::yellow, 10)(p.image.pixel(p.ctx.WorldToScreen(CVertex(40, 8)).x,
                                                        p.ctx.WorldToScreen(CVertex(40, 8)).y)));
}

// With a CAD control attached the label reaches both targets while the soil layer is on, and
// switching the layer off stops the screen as well. The last part has no CAD control and tests the
// label point alone.
TEST(LineDrawing, SoilLabelFollowsItsLayerInCadButAlwaysShowsOnTheScreen)
{
    CadProbe probe;
    Stratum().DrawSoilLabel(probe.ctx);
    const auto texts = probe.Texts(LAYER_SOIL);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "崖錐");
    EXPECT_EQ(texts[0].alignment, TA_BOTTOM | TA_CENTER);
    EXPECT_GT(ink::Count(probe.image, probe.image.rect()), 0) << "the label goes to the screen too";

    CadProbe off;
    off.ctx.layerOn[LAYER_SOIL] = 0;
    Stratum().DrawSoilLabel(off.ctx);
    EXPECT_TRUE(off.Elements().empty());
    EXPECT_EQ(ink::Count(off.image, off.image.rect()), 0) << "with the layer off nothing is drawn at all";

    SectionPicture screen({800, 560});
    Dataset::CPolygon unlabelled = Stratum();
    unlabelled.labelPoint = CVertex();
    unlabelled.DrawSoilLabel(screen.ctx);
    EXPECT_EQ(ink::Count(screen.image, screen.image.rect()), 0) << "an unset label point has no place";
}

// One span from 10 to 20 m at 15 m over flat terrain at 10 m: 72.5 m².
Dataset::CScaffoldSet FlatScaffold()
{
    Dataset::CScaffoldSet set;
    Dataset::CScaffold span;
    span.x_start = 10;
    span.x_end = 20;
    span.y = 15;
    span.start = {0, 0};
    span.end = {0, 1};
    set.scaffolds = {span};
    CLine terrain(Dataset::LINE_PLANNED_TERRAIN, "地形", 0);
    terrain.points = {{0, 10}, {100, 10}};
    // Needs the spans in place first. The terrain reaches past both ends of the span, so there is
    // ground under its whole width.
    set.CalcAreas(terrain);
    return set;
}

TEST(ScaffoldDrawing, HatchesTheAreaAndWritesItOnTheScaffoldEdge)
{
    CadProbe probe;
    FlatScaffold().Draw(probe.ctx);
    const std::vector<std::string> lines = probe.Lines();
    ASSERT_EQ(lines.size(), 3u);
    // Only the start is compared, as the corners that follow depend on the computed area. The text
    // stands at (15, 15), the middle of the span from 10 to 20 at its own height, with 14 for
    // bottom and centre.
    EXPECT_EQ(lines[0].substr(0, 18), "L4 P9 hatch 2 0 0.");
    EXPECT_EQ(lines[1].substr(0, 14), "L4 P9 polyline");
    EXPECT_EQ(lines[2], "L4 P9 text \"A=72.5m2\" (15,15) 3.5 3.5 0 0 14");
}

TEST(ScaffoldDrawing, ScreenFollowsTheDisplaySwitchAndCadItsLayer)
{
    ScopedCaseListServices services;
    CAppSetting setting;
    services.SetAppSetting(&setting);
    for (const bool shown : {true, false}) {
        // The setting is changed after its address was registered, so the drawing has to read the
        // switch each time it draws and not keep an earlier value.
        setting.show_scaffold = shown;
        SectionPicture screen({800, 560});
        FlatScaffold().Draw(screen.ctx);
        EXPECT_EQ(ink::Count(screen.image, screen.image.rect()) > 0, shown);

        CadProbe probe;
        FlatScaffold().Draw(probe.ctx);
        EXPECT_EQ(probe.Elements().size(), 3u) << "the CAD output ignores the display switch";
    }
    // The loop ends with the display switch off, but it has just shown that this does not hold
    // back the CAD output, so the empty result here is due to the layer alone.
    CadProbe off;
    off.ctx.layerOn[LAYER_SCAFFOLD] = 0;
    FlatScaffold().Draw(off.ctx);
    EXPECT_TRUE(off.Elements().empty());
}

TEST(ScaffoldDrawing, WithoutAMainWindowTheScreenShowsNoScaffold)
{
    // No services are registered in this test, so there is no setting to ask; the drawing must
    // take that as not shown and carry on.
    SectionPicture screen({800, 560});
    FlatScaffold().Draw(screen.ctx);
    EXPECT_EQ(ink::Count(screen.image, screen.image.rect()), 0);
}

}  // namespace
