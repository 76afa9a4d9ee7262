// The SXF files read back by the tests' own readers (SxfTestReader.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "util/TextUtil.h"
#include "util/WholeFile.h"
#include "platform/cad/CT_Lm4Gen7.h"
#include "platform/cad/SxfWriter.h"
#include "tests/platform/cad/SampleDrawing.h"
#include "tests/platform/cad/SxfTestReader.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TableRow.h"

namespace {

using namespace sxf_test;

// Layers in the order the sample first uses them.
const std::vector<std::string> LAYERS = {"D-BGD",     "D-STR",      "D-BMK",      "D-STR-STRn",
                                         "D-TTL-TXT", "D-STR-HTXT", "D-BGD-HTXT", "D-TTL"};

// Saves the sample once per suite and shares the parsed result, which the tests only read.
// SfcTexts derives from this class, so the setup runs again for that suite and file_ belongs to
// whichever suite is running.
class SfcReadBack : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        TempFolder folder;
        CT_Lm4Gen7 control;
        RecordSampleDrawing(control, false);
        const std::string path = folder.File("杭縦断図.sfc");
        // The result is only stored here; IsAFeatureCommentFile asserts it. If the save fails,
        // ReadSfc gets no usable bytes and the error text shows up there too.
        saved_ = control.SaveFile(path);
        std::string bytes;
        ReadWholeFile(path, bytes);
        file_ = new SfcFile(ReadSfc(bytes));
    }
    static void TearDownTestSuite() { delete file_; }

    static const SfcFile& File() { return *file_; }
    // The first argument of a drawn feature is a layer code counted from 1, so code 4 means
    // LAYERS[3], "D-STR-STRn". It does not fit the hatch outline, whose code is 0; at() would
    // throw for it.
    static std::string LayerName(const SfcFeature& f) { return LAYERS.at(static_cast<size_t>(SfcNumber(f.args[0]) - 1)); }

    static inline SfcFile* file_ = nullptr;
    static inline short saved_ = 0;
};

TEST_F(SfcReadBack, IsAFeatureCommentFile)
{
    ASSERT_EQ(saved_, 1);
    ASSERT_EQ(File().error, "");
    const auto& h = File().headerLines;
    ASSERT_GE(h.size(), 5u);
    EXPECT_EQ(h[0], "ISO-10303-21;");
    EXPECT_EQ(h[2], "FILE_DESCRIPTION(('SCADEC level2 feature_mode'),'2;1');");
    // The header names the file in UTF-16 hex, four digits for each of the four kanji, unlike the
    // CP932 strings of the features.
    EXPECT_EQ(h[3].rfind("FILE_NAME('\\X2\\676D7E2665AD56F3\\X0\\.sfc','", 0), 0u) << h[3];
    EXPECT_NE(h[3].find("$$3.1"), std::string::npos);
    EXPECT_EQ(h[4], "FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));");
    int last = 0;
    for (const SfcFeature& f : File().features) {
        EXPECT_GT(f.id, last);
        last = f.id;
    }
    ASSERT_FALSE(File().features.empty());
    // The sheet has to come last, because it takes the elements read before it that no group has
    // claimed. Its name is the file name without the extension.
    const SfcFeature& sheet = File().features.back();
    EXPECT_EQ(sheet.name, "drawing_sheet_feature");
    EXPECT_EQ(sheet.args, (std::vector<std::string>{"杭縦断図", "1", "1", "841", "594"}));
}

TEST_F(SfcReadBack, UsedLayersOnlyWithUniqueNames)
{
    std::vector<std::string> names;
    for (const SfcFeature* f : File().All("layer_feature")) {
        names.push_back(f->args[0]);
        EXPECT_EQ(f->args[1], "1");
    }
    // The sample defines ten layers but draws on eight. "D-TTL-BAND" and "D-TTL-LINE" hold no
    // element and must not appear.
    EXPECT_EQ(names, LAYERS);
}

TEST_F(SfcReadBack, PensBecomePreDefinedOrUserDefinedStyles)
{
    std::vector<std::string> colours, fonts, widths, userFonts;
    for (const SfcFeature* f : File().All("pre_defined_colour_feature"))
        colours.push_back(f->args[0]);
    for (const SfcFeature* f : File().All("pre_defined_font_feature"))
        fonts.push_back(f->args[0]);
    for (const SfcFeature* f : File().All("width_feature"))
        widths.push_back(f->args[0]);
    for (const SfcFeature* f : File().All("user_defined_font_feature"))
        userFonts.push_back(f->args[0] + " " + f->args[1] + " " + f->args[2]);
    // The expected order is not that of first use: the sample draws in grey before yellow, yet
    // darkgray comes last. The other colour, 0x008000, has no pre-defined entry and goes out as
    // the user-defined 0, 128, 0.
    EXPECT_EQ(colours, (std::vector<std::string>{"black", "red", "yellow", "darkgray"}));
    ASSERT_EQ(File().All("user_defined_colour_feature").size(), 1u);
    EXPECT_EQ(File().All("user_defined_colour_feature")[0]->args, (std::vector<std::string>{"0", "128", "0"}));
    EXPECT_EQ(fonts, (std::vector<std::string>{"continuous"}));
    // Only dashed pens that drew something count, and the type carries the name of the pen. The
    // second argument is the length of the pattern.
    EXPECT_EQ(userFonts, (std::vector<std::string>{"すべり線 2 (2,0.5)", "杭センター線 4 (5,1,1,1)"}));
    EXPECT_EQ(widths, (std::vector<std::string>{"0.13", "0.25", "0.5", "1.4"}));
    ASSERT_EQ(File().All("text_font_feature").size(), 1u);
    EXPECT_EQ(File().All("text_font_feature")[0]->args[0], "ＭＳ ゴシック");
}

TEST_F(SfcReadBack, PolylinesOnTheSheet)
{
    std::vector<const SfcFeature*> lines;
    for (const SfcFeature* f : File().All("polyline_feature"))
        if (f->args[0] != "0")  // not a hatch outline
            lines.push_back(f);
    ASSERT_GE(lines.size(), 2u);
    // Terrain: sheet = (cad - origin) x 4 mm + sheet centre; pen 0 black, continuous, 0.25 mm.
    const SfcFeature& terrain = *lines[0];
    EXPECT_EQ(LayerName(terrain), "D-BGD");
    // Arguments 1 to 4 are the codes for colour, line type and width, then the number of points.
    EXPECT_EQ(std::vector<std::string>(terrain.args.begin() + 1, terrain.args.begin() + 5),
              (std::vector<std::string>{"1", "1", "3", "4"}));
    EXPECT_EQ(SfcList(terrain.args[5]), (std::vector<double>{360.5, 400.5, 440.5, 480.5}));
    // The third point has y = 1.5, so (1.5 - 5) x 4 + 297 = 283.
    EXPECT_EQ(SfcList(terrain.args[6]), (std::vector<double>{277, 285, 283, 289}));
    // The slip line: red, its own dashed type (code 17), 0.5 mm.
    EXPECT_EQ(std::vector<std::string>(lines[1]->args.begin() + 1, lines[1]->args.begin() + 4),
              (std::vector<std::string>{"2", "17", "5"}));
}

// A receiving CAD collects the elements it reads; a group feature takes
// those collected since the previous one as its members, the sheet the rest.
TEST_F(SfcReadBack, GroupsTakeOnlyTheirOwnMembers)
{
    // The position in this list is the rank that the loop compares, so the order of the names
    // matters. Tables may repeat a kind but not go back to an earlier one.
    const std::vector<std::string> tables = {"pre_defined_colour_feature", "user_defined_colour_feature",
                                             "pre_defined_font_feature",   "user_defined_font_feature",
                                             "width_feature",              "text_font_feature",
                                             "layer_feature"};
    std::vector<std::vector<const SfcFeature*>> composites;
    std::vector<const SfcFeature*> collected;
    size_t table = 0;
    bool elements = false;
    for (const SfcFeature& f : File().features) {
        const auto kind = std::find(tables.begin(), tables.end(), f.name);
        if (kind != tables.end()) {
            EXPECT_FALSE(elements) << f.name << " among the elements";
            EXPECT_GE(static_cast<size_t>(kind - tables.begin()), table) << f.name << " out of order";
            table = static_cast<size_t>(kind - tables.begin());
        } else if (f.name == "composite_curve_org_feature") {
            // Plays the receiving CAD: the group takes what has been collected, and collecting
            // starts anew.
            composites.push_back(collected);
            collected.clear();
        } else if (f.name != "drawing_sheet_feature") {
            elements = true;
            collected.push_back(&f);
        }
    }
    ASSERT_EQ(composites.size(), 1u);
    // A single member means that no other element stands before the group. A terrain line written
    // ahead of the outline would be swallowed by it and vanish from the sheet's own elements.
    ASSERT_EQ(composites[0].size(), 1u) << "only the hatch outline";
    EXPECT_EQ(composites[0][0]->name, "polyline_feature");
    EXPECT_EQ(composites[0][0]->args[0], "0");
    // Six polylines, one hatch, six texts and two dimensions. The hatch outline is not among them,
    // since its group took it.
    EXPECT_EQ(collected.size(), 15u) << "every element is the sheet's";
}

TEST_F(SfcReadBack, HatchFillsAnInvisibleCompositeCurve)
{
    const auto& f = File().features;
    auto hatch = std::find_if(f.begin(), f.end(), [](const SfcFeature& x) { return x.name == "fill_area_style_hatching_feature"; });
    ASSERT_NE(hatch, f.end());
    auto composite = std::find_if(f.begin(), f.end(), [](const SfcFeature& x) { return x.name == "composite_curve_org_feature"; });
    ASSERT_NE(composite, f.end());
    // Keeps composite - 1 inside the vector. The outline has to be the feature directly before its
    // group.
    ASSERT_GE(composite - f.begin(), 1);
    const SfcFeature& member = *(composite - 1);
    EXPECT_EQ(member.name, "polyline_feature");
    EXPECT_EQ(member.args[0], "0");
    EXPECT_EQ(member.args[4], "5") << "closed outline";
    // Corners x = 5 and x = 25 become (5 - 15) x 4 + 420.5 = 380.5 and (25 - 15) x 4 + 420.5 =
    // 460.5. The sample recorded four points, so the writer has repeated the first to close the
    // outline.
    EXPECT_EQ(SfcList(member.args[5]), (std::vector<double>{380.5, 460.5, 460.5, 380.5, 380.5}));
    EXPECT_EQ(composite->args[3], "0") << "the outline is drawn by its own polyline";
    EXPECT_EQ(LayerName(*hatch), "D-STR-STRn");
    ASSERT_EQ(hatch->args.size(), 7u);
    // Two sets of hatch lines, which cross: the lists that follow differ only in their angle, 0
    // and 90 degrees. The base point (380.5, 277) is the first corner of the outline.
    EXPECT_EQ(hatch->args[1], "2");
    // colour, type, width, base point, spacing 0.5 x 3 mm, angle.
    EXPECT_EQ(SfcList(hatch->args[2]), (std::vector<double>{16, 1, 3, 380.5, 277, 1.5, 0}));
    EXPECT_EQ(SfcList(hatch->args[3]), (std::vector<double>{16, 1, 3, 380.5, 277, 1.5, 90}));
    EXPECT_EQ(hatch->args[4], "1") << "the first composite curve";
    EXPECT_EQ(hatch->args[5], "0");
}

// Expected values are in sheet millimetres and degrees, while the sample records CAD units and
// radians. The text also serves as the search key, so it has to be unique within the sample.
struct SfcTextRow : table::Row {
    const char* text;
    double x, y, height, width, angle;
    int basePoint;
};

class SfcTexts : public SfcReadBack, public testing::WithParamInterface<SfcTextRow> {};

TEST_P(SfcTexts, ReadBackInCp932)
{
    const SfcTextRow& row = GetParam();
    const SfcFeature* found = nullptr;
    // Looks the feature up by its decoded text, so a text spoilt by the encoding is reported as
    // not found.
    for (const SfcFeature* f : File().All("text_string_feature"))
        if (f->args[3] == row.text)
            found = f;
    ASSERT_NE(found, nullptr) << row.text;
    ASSERT_EQ(found->args.size(), 13u);
    EXPECT_DOUBLE_EQ(SfcNumber(found->args[4]), row.x);
    EXPECT_DOUBLE_EQ(SfcNumber(found->args[5]), row.y);
    EXPECT_DOUBLE_EQ(SfcNumber(found->args[6]), row.height);
    EXPECT_DOUBLE_EQ(SfcNumber(found->args[7]), row.width);
    EXPECT_DOUBLE_EQ(SfcNumber(found->args[9]), row.angle);
    EXPECT_EQ(SfcNumber(found->args[11]), row.basePoint);
    EXPECT_EQ(found->args[12], "1");
}

// The width counts half-width columns at half the character width. The title has 16 columns, seven
// kanji or kana at two each plus two single characters, and 16 x 10 / 2 = 80. The last but one row
// has 6 columns of 1.75, so 5.25. The base points 2, 1, 3 and 7 come from the alignments 14, 8, 26
// and 0 in the sample.
INSTANTIATE_TEST_SUITE_P(
    Sample, SfcTexts,
    testing::Values(SfcTextRow{"title_bottom_centre", "杭縦断図_ケース1", 420.5, 357, 10, 80, 0, 2},
                    SfcTextRow{"label_bottom_left", "(A1)S=1:250", 448.5, 357, 5, 27.5, 0, 1},
                    SfcTextRow{"backslash_byte_kanji_rotated", "No.1 表ソ", 408.5, 297, 4, 18, 45, 1},
                    SfcTextRow{"characters_cp932_lacks_are_lost", "caf? ?", 472.5, 301, 3.5, 5.25, 0, 3},
                    SfcTextRow{"top_left", "上端", 372.5, 309, 2.5, 5, 0, 7}),
    table::RowName());

TEST_F(SfcReadBack, DimensionsWithTheirText)
{
    const auto dims = File().All("linear_dim_feature");
    ASSERT_EQ(dims.size(), 2u);
    for (const SfcFeature* d : dims) {
        ASSERT_EQ(d->args.size(), 44u);
        EXPECT_EQ(LayerName(*d), "D-STR-HTXT");
        EXPECT_EQ(d->args[8], "1");
        EXPECT_EQ(d->args[15], "1");
        EXPECT_EQ(d->args[32], "1");
        EXPECT_EQ(d->args[42], "2") << "bottom centre";
    }
    // Pile length: the line 0.75 m left of the pile, from toe to head.
    EXPECT_EQ((std::vector<double>{SfcNumber(dims[0]->args[4]), SfcNumber(dims[0]->args[5]), SfcNumber(dims[0]->args[6]),
                                   SfcNumber(dims[0]->args[7])}),
              (std::vector<double>{397.5, 245, 397.5, 277}));
    // The text is the string given to SetDimensionText, not a length measured by the writer. The
    // angle of 90 follows from a dimension line that runs straight up.
    EXPECT_EQ(dims[0]->args[34], "8.0");
    EXPECT_DOUBLE_EQ(SfcNumber(dims[0]->args[40]), 90);
    // Extension lines: from the measured point, starting a gap of 0.2 mm off it.
    EXPECT_EQ((std::vector<double>{SfcNumber(dims[0]->args[9]), SfcNumber(dims[0]->args[10]),
                                   SfcNumber(dims[0]->args[11]), SfcNumber(dims[0]->args[13])}),
              (std::vector<double>{399.5, 245, 399.3, 397.3}));
    // The second extension line of the leader starts from the measured point (25, 1.5), which is
    // (460.5, 283) on the sheet. The gap of 5.5 mm given to AddDimension puts its visible start at
    // 283 + 5.5 = 288.5.
    EXPECT_EQ((std::vector<double>{SfcNumber(dims[1]->args[16]), SfcNumber(dims[1]->args[17]),
                                   SfcNumber(dims[1]->args[19])}),
              (std::vector<double>{460.5, 283, 288.5}));
    EXPECT_EQ(dims[1]->args[34], "鋼管杭 d500 t10 12本");
    EXPECT_DOUBLE_EQ(SfcNumber(dims[1]->args[37]), 3.5);
    EXPECT_DOUBLE_EQ(SfcNumber(dims[1]->args[26]), 2.0) << "arrow size";
}

// The same sample saved as .p21 and parsed once for the suite. The drawing matches that of
// SfcReadBack, so both formats are held to the same layers, counts and sheet coordinates.
class P21ReadBack : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        TempFolder folder;
        CT_Lm4Gen7 control;
        RecordSampleDrawing(control, false);
        const std::string path = folder.File("section.p21");
        saved_ = control.SaveFile(path);
        std::string bytes;
        ReadWholeFile(path, bytes);
        file_ = new StepFile(ReadP21(bytes));
    }
    static void TearDownTestSuite() { delete file_; }
    static const StepFile& File() { return *file_; }

    static inline StepFile* file_ = nullptr;
    static inline short saved_ = 0;
};

TEST_F(P21ReadBack, IsAnAp202FileWithoutDanglingReferences)
{
    ASSERT_EQ(saved_, 1);
    // Must be empty before the other checks mean anything: after a parse error the reader returns
    // only the instances up to that point, and references to later ones would look dangling.
    ASSERT_EQ(File().error, "");
    EXPECT_NE(File().header.find("FILE_DESCRIPTION(('SCADEC level2 AP202_mode'),'2;1');"), std::string::npos);
    EXPECT_NE(File().header.find("FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));"), std::string::npos);
    EXPECT_EQ(File().DanglingReferences(), std::vector<int>());
}

TEST_F(P21ReadBack, SheetHoldsEveryItemAndTheBox)
{
    const auto sheets = File().All("DRAWING_SHEET_REVISION");
    ASSERT_EQ(sheets.size(), 1u);
    const StepPart& sheet = *sheets[0]->Part("DRAWING_SHEET_REVISION");
    EXPECT_EQ(sheet.args[0].text, "A1_horizontal");
    const auto& items = sheet.args[1].items;
    ASSERT_FALSE(items.empty());
    // The box is the last item of the sheet, behind the 15 drawn ones. at() throws if the
    // reference points nowhere.
    const StepPart* box = File().instances.at(items.back().ref).Part("PLANAR_BOX");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->args[1].number, 841);
    EXPECT_EQ(box->args[2].number, 594);
    // Polylines 6, hatch 1, texts 6, dimensions 2: one sheet item each.
    EXPECT_EQ(items.size(), 15u + 1u);
    EXPECT_EQ(File().All("LINEAR_DIMENSION").size(), 2u);
    EXPECT_EQ(File().All("ANNOTATION_FILL_AREA_OCCURRENCE").size(), 1u);
}

TEST_F(P21ReadBack, LayersAssignTheirItems)
{
    std::vector<std::string> names;
    size_t assigned = 0;
    for (const StepInstance* layer : File().All("PRESENTATION_LAYER_ASSIGNMENT")) {
        const StepPart& p = *layer->Part("PRESENTATION_LAYER_ASSIGNMENT");
        names.push_back(p.args[0].text);
        // The sum over the layers equals the number of drawn items, so an item that is missing
        // from its layer or assigned twice changes it.
        assigned += p.args[2].items.size();
        EXPECT_FALSE(p.args[2].items.empty());
    }
    EXPECT_EQ(names, LAYERS);
    EXPECT_EQ(assigned, 15u);
    EXPECT_EQ(File().All("PRESENTATION_LAYER_USAGE").size(), LAYERS.size());
}

TEST_F(P21ReadBack, TextsKeepEveryCharacter)
{
    std::vector<std::string> texts;
    for (const StepInstance* t : File().All("TEXT_LITERAL_WITH_EXTENT"))
        texts.push_back(t->Part("TEXT_LITERAL_WITH_EXTENT")->args[1].text);
    EXPECT_EQ(texts, (std::vector<std::string>{"杭縦断図_ケース1", "(A1)S=1:250", "No.1 表ソ", "café €", "上端", "粘性土",
                                               "8.0", "鋼管杭 d500 t10 12本"}));
    const auto fonts = File().All("EXTERNALLY_DEFINED_TEXT_FONT");
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0]->Part("EXTERNALLY_DEFINED_TEXT_FONT")->args[0].items[0].text, "ＭＳ ゴシック");
}

TEST_F(P21ReadBack, TerrainPointsOnTheSheet)
{
    const auto polylines = File().All("POLYLINE");
    ASSERT_FALSE(polylines.empty());
    std::vector<std::pair<double, double>> points;
    // A polyline lists references to its points, and a point keeps its coordinates as a nested
    // list. This takes two steps where the .sfc has plain lists of x and y.
    for (const StepValue& ref : polylines[0]->Part("POLYLINE")->args[1].items) {
        const StepPart& p = *File().instances.at(ref.ref).Part("CARTESIAN_POINT");
        points.emplace_back(p.args[1].items[0].number, p.args[1].items[1].number);
    }
    EXPECT_EQ(points, (std::vector<std::pair<double, double>>{{360.5, 277}, {400.5, 285}, {440.5, 283}, {480.5, 289}}));
}

TEST(SxfWriter, MoreThan256LayersCannotBeWritten)
{
    TempFolder folder;
    CT_Lm4Gen7 control;
    // Only layers with elements enter the table, so each of the 257 needs its own text to exceed
    // the limit.
    for (short i = 0; i < 257; ++i) {
        control.AddLayer(i, "g", "L" + std::to_string(i));
        control.SelectLayer(i);
        control.AddText("t", 0, 0, 1, 1, 0, 0, 0);
        control.EndElement();
    }
    const std::string target = folder.File("many.sfc");
    EXPECT_EQ(control.SaveFile(target), 0);
    EXPECT_EQ(control.SaveFile(folder.File("many.p21")), 0);
    // The refusal must come before a file is created, for both formats.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << "nothing left behind";
    std::string out;
    EXPECT_TRUE(cad::WriteSfc(cad::CadDrawing(), "empty.sfc", out)) << "an empty sheet is fine";
}

enum class Table { Layers, Colours, LineTypes, Widths };

// Each pair of rows brackets a limit: the last count that fits, with the code it receives, and one
// more, which must make the writer fail.
struct TableLimitRow : table::Row {
    Table table;
    int entries;      // distinct ones the drawing needs
    int lastCode;     // the code of the last, 0 when the sheet cannot hold them
};

class SxfTableLimits : public testing::TestWithParam<TableLimitRow> {};

// One line per entry, each needing a new entry of the table under test and
// none of the pre-defined ones.
TEST_P(SxfTableLimits, CodesStayWithinTheTable)
{
    const TableLimitRow& row = GetParam();
    CT_Lm4Gen7 control;
    for (int i = 0; i < row.entries; ++i) {
        const double dashes[2] = {row.table == Table::LineTypes ? 1 + 0.1 * i : 3.0, 1.0};
        // Only the property under test varies, so the other tables cannot fill up first. The
        // colours run from 1 to at most 241, which avoids black at 0 and pure red at 255.
        control.AddPen("p", 1, 1, row.table == Table::Widths ? 3 + 0.1 * i : 3.0,
                       row.table == Table::Colours ? static_cast<COLORREF>(i + 1) : 0x010101, 0, 2, dashes);
        control.AddLayer(static_cast<short>(i), "g", row.table == Table::Layers ? "L" + std::to_string(i) : "L");
        control.SelectLayer(static_cast<short>(i));
        control.SelectPen(static_cast<short>(i));
        // The line goes from x = 0 to x = 1, so it has length even for i = 0 and is not dropped as
        // an empty element.
        RecordPolyline(control, {{0, 0}, {1, i}});
    }
    std::string bytes;
    ASSERT_EQ(cad::WriteSfc(control.Drawing(), "x.sfc", bytes), row.lastCode != 0);
    if (row.lastCode == 0)
        return;
    const SfcFile file = ReadSfc(bytes);
    ASSERT_EQ(file.error, "");
    const auto lines = file.All("polyline_feature");
    ASSERT_EQ(lines.size(), static_cast<size_t>(row.entries));
    // Position of the code under test among the arguments of a polyline: layer, colour, line type,
    // width.
    const size_t arg = row.table == Table::Layers ? 0 : row.table == Table::Colours ? 1 : row.table == Table::LineTypes ? 2 : 3;
    EXPECT_EQ(lines.back()->args[arg], std::to_string(row.lastCode));
}

// Layers use all 256 codes. User entries share their range with the pre-defined ones: 240 colours
// end at 256, so they start at 17. Likewise 16 line types fill 17 to 32 and 7 widths fill 10 to
// 16.
INSTANTIATE_TEST_SUITE_P(
    Tables, SxfTableLimits,
    testing::Values(TableLimitRow{"layers_fill_256_codes", Table::Layers, 256, 256},
                    TableLimitRow{"layer_257_does_not_fit", Table::Layers, 257, 0},
                    TableLimitRow{"user_colours_end_at_code_256", Table::Colours, 240, 256},
                    TableLimitRow{"user_colour_241_does_not_fit", Table::Colours, 241, 0},
                    TableLimitRow{"user_line_types_end_at_code_32", Table::LineTypes, 16, 32},
                    TableLimitRow{"user_line_type_17_does_not_fit", Table::LineTypes, 17, 0},
                    TableLimitRow{"user_widths_end_at_code_16", Table::Widths, 7, 16},
                    TableLimitRow{"user_width_8_does_not_fit", Table::Widths, 8, 0}),
    table::RowName());

TEST(SxfWriter, PensWithOneOddDashPatternShareItsLineType)
{
    CT_Lm4Gen7 control;
    const double dashes[3] = {3, 1, 1};
    for (short pen = 0; pen < 2; ++pen) {
        control.AddPen("odd", 1, 1, 0.25, 0, 0, 3, dashes);
        control.SelectPen(pen);
        RecordPolyline(control, {{0, pen}, {1, pen}});
    }
    std::string bytes;
    ASSERT_TRUE(cad::WriteSfc(control.Drawing(), "x.sfc", bytes));
    const SfcFile file = ReadSfc(bytes);
    ASSERT_EQ(file.All("user_defined_font_feature").size(), 1u);
    // Dashes and gaps alternate, so a pattern needs an even count: 3, 1, 1 gets a gap of 0 and is
    // written with 4 entries. Both pens then match the same type, code 17, instead of taking one
    // each.
    EXPECT_EQ(file.All("user_defined_font_feature")[0]->args,
              (std::vector<std::string>{"odd", "4", "(3,1,1,0)"}));
    for (const SfcFeature* line : file.All("polyline_feature"))
        EXPECT_EQ(line->args[2], "17");
}

// At 1:1 a CAD unit is a thousand sheet millimetres: a point near the
// largest double has no place on the sheet, and its element is left out
// rather than written as "inf". Angles of any size turn into 0..360 degrees.
TEST(SxfWriter, ElementsBeyondTheSheetsNumbersAreLeftOut)
{
    CT_Lm4Gen7 control;
    control.SetScale(1);
    const auto text = [&](const char* t, double y, double angle) {
        control.AddText(t, 0, y, 1, 1, 0, angle, 0);
        control.EndElement();
    };
    // 1e307 is a valid double, but times 1000 it gives 1e310, beyond the largest one. The text and
    // the dimension after it reach the same limit, each along its own path through the writer.
    RecordPolyline(control, {{0, 0}, {1e307, 0}});
    text("far", 1e307, 0);
    control.AddDimension(0, 0, 1e307, 0, 0, -1, 1e307, -1, 2, 1, 66, 2.5, 5.5, 2.0, 0.0, 3.5);
    control.EndElement();
    RecordPolyline(control, {{0, 0}, {1, 1}});
    // In degrees this angle would be about 5.7e309, so converting it before it is reduced to one
    // turn would overflow. Its position is ordinary, which is why the text stays.
    text("kept", 0, 1e308);
    for (const char* name : {"x.sfc", "x.p21"}) {
        std::string bytes;
        ASSERT_TRUE(std::string(name) == "x.sfc" ? cad::WriteSfc(control.Drawing(), name, bytes)
                                                 : cad::WriteP21(control.Drawing(), name, bytes));
        EXPECT_EQ(bytes.find("inf"), std::string::npos) << name;
        EXPECT_EQ(bytes.find("nan"), std::string::npos) << name;
    }
    std::string bytes;
    ASSERT_TRUE(cad::WriteSfc(control.Drawing(), "x.sfc", bytes));
    const SfcFile file = ReadSfc(bytes);
    ASSERT_EQ(file.error, "");
    ASSERT_EQ(file.All("polyline_feature").size(), 1u);
    // Only the second line is left, and its x runs from 0 to 1 x 1000 mm.
    EXPECT_EQ(SfcList(file.All("polyline_feature")[0]->args[5]), (std::vector<double>{0, 1000}));
    EXPECT_TRUE(file.All("linear_dim_feature").empty());
    ASSERT_EQ(file.All("text_string_feature").size(), 1u);
    const double angle = SfcNumber(file.All("text_string_feature")[0]->args[9]);
    // Just the range is checked, since an angle this large has no meaningful direction to compare
    // with.
    EXPECT_GE(angle, 0);
    EXPECT_LT(angle, 360);
}

// A line of no length, or a hatch whose outline closes on no area, has no
// place on the sheet: its layer and pen do not enter the tables either.
TEST(SxfWriter, TablesHoldOnlyWhatWrittenElementsUse)
{
    CT_Lm4Gen7 control;
    control.AddPen("red", 0, 1, 0.5, 0x0000FF, 0, 0, nullptr);
    control.AddPen("black", 0, 1, 0.25, 0x000000, 0, 0, nullptr);
    control.AddLayer(0, "g", "collapsed");
    control.AddLayer(1, "g", "kept");
    control.SelectLayer(0);
    control.SelectPen(0);
    // The dropped elements come first and use a layer and pen of their own. If they entered the
    // tables, "collapsed" and "red" would be found next to the expected names.
    RecordPolyline(control, {{1, 1}, {1, 1}});
    control.BeginHatch(0, 0, 0.5, 0);
    for (int i = 0; i < 3; ++i)
        control.AddPoint(2, 2);
    control.EndElement();
    control.SelectLayer(1);
    control.SelectPen(1);
    RecordPolyline(control, {{0, 0}, {1, 1}});
    std::string bytes;
    ASSERT_TRUE(cad::WriteSfc(control.Drawing(), "x.sfc", bytes));
    const SfcFile file = ReadSfc(bytes);
    ASSERT_EQ(file.All("layer_feature").size(), 1u);
    EXPECT_EQ(file.All("layer_feature")[0]->args[0], "kept");
    ASSERT_EQ(file.All("pre_defined_colour_feature").size(), 1u);
    EXPECT_EQ(file.All("pre_defined_colour_feature")[0]->args[0], "black");
    ASSERT_EQ(file.All("width_feature").size(), 1u);
    EXPECT_EQ(file.All("width_feature")[0]->args[0], "0.25");
    ASSERT_EQ(file.All("polyline_feature").size(), 1u);
    // The kept layer gets code 1 although it was added second, because codes are given to the
    // layers that are written.
    EXPECT_EQ(file.All("polyline_feature")[0]->args[0], "1");
}

// std::string(n, c) repeats a single char, but ’ takes several bytes in UTF-8.
std::string Repeat(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

struct SfcStringRow : table::Row {
    std::string text;
    std::string written;
};

class SfcStrings : public testing::TestWithParam<SfcStringRow> {};

TEST_P(SfcStrings, StayInsideTheirQuotesAndTheLimit)
{
    CT_Lm4Gen7 control;
    control.AddText(GetParam().text, 0, 0, 1, 1, 0, 0, 0);
    control.EndElement();
    std::string bytes;
    ASSERT_TRUE(cad::WriteSfc(control.Drawing(), "x.sfc", bytes));
    const SfcFile file = ReadSfc(bytes);
    ASSERT_EQ(file.error, "");
    ASSERT_EQ(file.All("text_string_feature").size(), 1u);
    const std::string& written = file.All("text_string_feature")[0]->args[3];
    // In the long row, 200 letters leave 56 of 256 bytes. Each widened quote takes two, so 28 of
    // the 100 fit.
    EXPECT_EQ(written, GetParam().written);
    // The reader has decoded the text to UTF-8, where ’ is longer, so it is turned back into CP932
    // to count the bytes as they stand in the file.
    EXPECT_LE(Utf8ToAnsi(written).size(), 256u);
    EXPECT_EQ(file.All("layer_feature")[0]->args[0], "0") << "elements without a layer";
}

// A quote, a backslash and the pair */ would end the string or the comment;
// their full-width forms take two bytes, so the limit applies after them.
INSTANTIATE_TEST_SUITE_P(
    Texts, SfcStrings,
    testing::Values(SfcStringRow{"quote_backslash_and_comment_end", "a'b\\c*/d", "a’b＼c＊/d"},
                    SfcStringRow{"long_text_cut_after_quotes_widen", std::string(200, 'a') + std::string(100, '\''),
                                 std::string(200, 'a') + Repeat("’", 28)}),
    table::RowName());

}  // namespace
