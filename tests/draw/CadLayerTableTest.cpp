// The CAD layer table, the prefixed layer names, and what the drawing context
// declares to and selects in the CAD control.

#include <gtest/gtest.h>

#include "draw/DrawContext.h"
#include "platform/cad/CT_Lm4Gen7.h"
#include "tests/support/TableRow.h"

namespace {

struct FormatRow : table::Row {
    const char* text;
    int start;
    int code;
};

class SetFormatFromExt : public testing::TestWithParam<FormatRow> {};

TEST_P(SetFormatFromExt, FindsTheFormatInAnExtensionOrName)
{
    CCadLayerTable table;
    table.formatCode = GetParam().start;
    // Spoils one default name first, so the check after the call can tell a rewritten table from
    // one left alone. The rows whose text matches no format check this too.
    table.rows[3].elementName = "changed";
    table.SetFormatFromExt(GetParam().text);
    EXPECT_EQ(table.formatCode, GetParam().code);
    EXPECT_EQ(table.GetElementName(3), "根入れ線") << "the defaults are written again";
}

// The search ignores case and looks anywhere in the text, so a whole path works as well as a bare
// extension. It does not look for the last extension: plan.dwg.dxf gives DWG. Text without a known
// format keeps the code the table had.
INSTANTIATE_TEST_SUITE_P(
    Texts, SetFormatFromExt,
    testing::Values(FormatRow{"lmv", "lmv", 3, FORMAT_LMV}, FormatRow{"dwg_lower_case", "dwg", 0, FORMAT_DWG},
                    FormatRow{"whole_dxf_file_name", "/home/a/杭縦断図_ケース 1.dxf", 0, FORMAT_DXF},
                    FormatRow{"sfc", "SFC", 0, FORMAT_SFC}, FormatRow{"p21", "P21", 0, FORMAT_P21},
                    FormatRow{"unknown_text_keeps_the_code", "pdf", FORMAT_SFC, FORMAT_SFC},
                    FormatRow{"empty_text_keeps_the_code", "", FORMAT_DXF, FORMAT_DXF},
                    FormatRow{"dwg_is_tested_before_dxf", "plan.dwg.dxf", 0, FORMAT_DWG}),
    table::RowName());

struct LayerNameRow : table::Row {
    int prefix;
    int row;
    const char* layerName;
};

class GetLayerName : public testing::TestWithParam<LayerNameRow> {};

TEST_P(GetLayerName, PrefixesTheLayerCode)
{
    CDrawContext ctx;
    ctx.layerPrefix = GetParam().prefix;
    EXPECT_EQ(ctx.GetLayerName(GetParam().row), GetParam().layerName);
}

// The name is a letter for the prefix, a dash and the row's layer code: prefix 0 with row 7 gives
// S- and BMK. Prefixes outside 0 to 3, such as 7 and -1, fall back to D. Rows out of range differ
// by side: 15 gives an empty name, -1 gives the prefix alone.
INSTANTIATE_TEST_SUITE_P(
    Prefixes, GetLayerName,
    testing::Values(LayerNameRow{"survey", 0, 7, "S-BMK"}, LayerNameRow{"design", 1, 0, "D-BGD"},
                    LayerNameRow{"construction", 2, 8, "C-STR-HTXT"}, LayerNameRow{"maintenance", 3, 14, "M-TTL"},
                    LayerNameRow{"unknown_prefix_is_design", 7, 7, "D-BMK"},
                    LayerNameRow{"negative_prefix_is_design", -1, 9, "D-STR-STRn"},
                    LayerNameRow{"row_15_has_no_name", 0, 15, ""}, LayerNameRow{"negative_row_is_the_prefix_alone", 2, -1, "C-"}),
    table::RowName());

// Valid rows are 0 to 14; outside them names are empty and the group is -1. FindGroup returns the
// first row of a group, or -1 for an unknown one.
TEST(CadLayerTable, RowsAndGroupsLookUp)
{
    const CCadLayerTable table;
    EXPECT_EQ(table.GetCount(), 15);
    EXPECT_EQ(table.GetElementName(5), "すべり 補助線");
    EXPECT_EQ(table.GetElementName(-1), "");
    EXPECT_EQ(table.GetElementName(15), "");
    EXPECT_EQ(table.GetGroup(15), -1);
    EXPECT_EQ(table.GetLayerCode(9), "STR-STRn");
    EXPECT_EQ(table.FindGroup(1), 6);
    EXPECT_EQ(table.FindGroup(0), 0);
    EXPECT_EQ(table.FindGroup(10), -1);
    const std::vector<CCadLayer> groups = table.GetGroupList();
    ASSERT_EQ(groups.size(), 10u);
    EXPECT_EQ(groups[0].elementName, "計画地形");
    // Group 0 takes in several rows, while groups 1 to 9 are named after rows 6 to 14, hence the
    // offset of 5.
    for (size_t i = 1; i < groups.size(); ++i)
        EXPECT_EQ(groups[i].elementName, table.GetElementName(static_cast<int>(i) + 5)) << i;
}

TEST(CadLayerTable, SetupDeclaresFifteenPensAndTenLayers)
{
    CT_Lm4Gen7 control;
    // A pen left from earlier use: if setup only added to the list, there would be 16 pens
    // afterwards.
    control.AddPen("old", 0, 1, 1, 0, 0, 0, nullptr);
    CDrawContext ctx;
    // Set before the layers are declared, because the declared names carry the prefix, here S.
    ctx.layerPrefix = 0;
    ctx.SetCadControl(&control);
    ctx.SetupCadLayers();
    const cad::CadDrawing& d = control.Drawing();
    ASSERT_EQ(d.pens.size(), 15u) << "the old pens must be reset";
    EXPECT_EQ(d.pens[2], (cad::CadPen{"すべり線", 1, 5, 0.5, 0x0000FF, 0x0000FF, {2.0, 0.5}}));
    EXPECT_EQ(d.pens[7], (cad::CadPen{"杭センター線", 3, 1, 0.13, 0x808080, 0x808080, {5.0, 1.0, 1.0, 1.0}}));
    EXPECT_EQ(d.pens[14], (cad::CadPen{"図枠", 0, 8, 1.4, 0x00FFFF, 0x00FFFF, {}}));
    ASSERT_EQ(d.layers.size(), 10u);
    // Pens are declared per row, layers per group. The layer of group 0 is declared under a name
    // of its own, not the one GetGroupList gives that group.
    EXPECT_EQ(d.layers[0], (cad::CadLayer{0, "現況地物", "S-BGD"}));
    EXPECT_EQ(d.layers[3], (cad::CadLayer{3, "旗上げ", "S-STR-HTXT"}));
    EXPECT_EQ(d.layers[9], (cad::CadLayer{9, "図枠", "S-TTL"}));
}

struct SelectRow : table::Row {
    const char* element;
    int layer, pen;  // of the next element; -1 when none was selected
};

class SelectLayer : public testing::TestWithParam<SelectRow> {};

// The selection is read through its effect: a short polyline is drawn and the element's layer and
// pen are checked. EndElement closes it, so that it counts as an element.
TEST_P(SelectLayer, SwitchesTheControlToTheRowsGroupAndPen)
{
    CT_Lm4Gen7 control;
    CDrawContext ctx;
    ctx.SetCadControl(&control);
    ctx.SetupCadLayers();
    ctx.SelectLayer(GetParam().element);
    control.BeginPolyline();
    control.AddPoint(0, 0);
    control.AddPoint(1, 1);
    control.EndElement();
    ASSERT_EQ(control.Drawing().elements.size(), 1u);
    EXPECT_EQ(control.Drawing().elements[0].layer, GetParam().layer);
    EXPECT_EQ(control.Drawing().elements[0].pen, GetParam().pen);
}

// The pen is the table row and the layer is the row's group, so row 14 gives pen 14 on layer 9.
// The last two names each come close to a real one, by a missing ending or a missing space, and
// must select nothing; the -1 values also show that setup alone selects no layer.
INSTANTIATE_TEST_SUITE_P(
    Elements, SelectLayer,
    testing::Values(SelectRow{"slip_line_is_group_0_pen_2", "すべり線", 0, 2},
                    SelectRow{"figure_frame_is_group_9_pen_14", "図枠", 9, 14},
                    SelectRow{"pile_is_group_1_pen_6", "鋼管杭", 1, 6},
                    SelectRow{"unknown_name_leaves_the_control", "すべり", -1, -1},
                    SelectRow{"names_compare_exactly", "すべり補助線", -1, -1}),
    table::RowName());

// The check is that both calls return when no control has been set; there is no drawing to read
// back.
TEST(CadLayerTable, WithoutACadTargetLayersAreNeitherDeclaredNorSelected)
{
    CDrawContext ctx;
    ctx.SetupCadLayers();
    ctx.SelectLayer("すべり線");  // no control: nothing to crash on
    SUCCEED();
}

}  // namespace
