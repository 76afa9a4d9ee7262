// The DXF files are checked by an independent reader: Debian's python3 with
// ezdxf audits the file and reads back what the test compares with the
// recorded drawing.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/cad/CT_Lm4Gen7.h"
#include "platform/cad/DxfWriter.h"
#include "tests/platform/cad/SampleDrawing.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TableRow.h"

namespace {

using nlohmann::json;

constexpr const char* READ_BACK = R"PY(
import json, sys
import ezdxf
from ezdxf import recover

doc, auditor = recover.readfile(sys.argv[1])
out = {
    "errors": [str(e.message) for e in auditor.errors],
    "fixes": [str(f.message) for f in auditor.fixes],
    "version": doc.dxfversion,
    "codepage": doc.header.get("$DWGCODEPAGE", ""),
    "encoding": doc.encoding,
    "layers": {}, "linetypes": {}, "entities": [],
}
for layer in doc.layers:
    out["layers"][layer.dxf.name] = {
        "color": layer.dxf.color, "true_color": layer.dxf.get("true_color", -1),
        "linetype": layer.dxf.linetype, "lineweight": layer.dxf.lineweight}
for lt in doc.linetypes:
    out["linetypes"][lt.dxf.name] = [t.value for t in lt.pattern_tags.tags if t.code == 49]
for e in doc.modelspace():
    item = {"type": e.dxftype(), "layer": e.dxf.layer,
            "color": e.dxf.get("color", 256), "true_color": e.dxf.get("true_color", -1),
            "linetype": e.dxf.get("linetype", "BYLAYER"), "lineweight": e.dxf.get("lineweight", -1)}
    if e.dxftype() == "LWPOLYLINE":
        item["points"] = [list(p) for p in e.get_points("xy")]
    elif e.dxftype() == "TEXT":
        align, p1, p2 = e.get_placement()
        item.update(text=e.dxf.text, align=align.name, at=[p1.x, p1.y], height=e.dxf.height,
                    rotation=e.dxf.rotation, width=e.dxf.width, style=e.dxf.style)
    elif e.dxftype() == "HATCH":
        item.update(solid=bool(e.dxf.solid_fill), pattern=e.dxf.pattern_name,
                    paths=[[[v[0], v[1]] for v in p.vertices] for p in e.paths],
                    lines=[[l.angle, list(l.offset)] for l in (e.pattern.lines if e.pattern else [])])
    elif e.dxftype() == "DIMENSION":
        block = e.get_geometry_block()
        item.update(measurement=e.get_measurement(), text=e.dxf.text,
                    block=block.name if block is not None else None,
                    block_types=sorted(set(b.dxftype() for b in block)) if block is not None else [])
    out["entities"].append(item)
json.dump(out, sys.stdout, ensure_ascii=False)
)PY";

// Runs one of the scripts above on a file; its output, or what python said.
json RunScript(const TempFolder& folder, const char* source, const std::string& dxf)
{
    const std::string script = folder.File("check.py");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // script before python opens it.
    std::ofstream(script) << source;
    // The quotes keep the shell from splitting the paths. Python's error stream is joined to its
    // output, so that a traceback is caught in the string below and can be shown by the failing
    // test.
    const std::string command = std::string(VANTRELLA_DEBIAN_PYTHON) + " '" + script + "' '" + dxf + "' 2>&1";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, n);
        pclose(pipe);
    }
    // With exceptions turned off, text that is not JSON gives a discarded value. It is then
    // wrapped as {"python": text}, which lacks the keys of a good result: callers test for such a
    // key first and print the whole object when it is missing. A pipe that could not be opened
    // takes the same path with an empty text.
    json read = json::parse(output, nullptr, false);
    return read.is_discarded() ? json{{"python", output}} : read;
}

// Records a drawing, saves it as DXF in `folder` and runs a script on it;
// empty when the save fails.
json SaveAndRun(const TempFolder& folder, CT_Lm4Gen7& control, void (*record)(CT_Lm4Gen7&), const char* script)
{
    // The control belongs to the caller, who can go on to compare its drawing with what the script
    // returned.
    record(control);
    const std::string dxf = folder.File("check.dxf");
    // The empty object fails the caller's test for a key, just as python's error text does, so one
    // assertion covers both a failed save and a failed read.
    if (control.SaveFile(dxf) != 1)
        return json::object();
    return RunScript(folder, script, dxf);
}

// Saving and reading back the sample is done once per suite, since it means starting python. The
// results sit in static members that the tests only read. The parameterised suites derived from
// this class run the same set-up again for themselves and share the same members, which works
// because googletest tears one suite down before it sets up the next.
class DxfReadBack : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = new TempFolder;
        CT_Lm4Gen7 control;
        RecordSampleDrawing(control, true);
        // A copy, because the control ends with this function while the tests still compare the
        // recorded elements with the file.
        drawing_ = new cad::CadDrawing(control.Drawing());
        // The Japanese name also checks that a path beyond ASCII reaches both the writer and
        // python intact.
        const std::string dxf = folder_->File("杭縦断図.dxf");
        // Only stored here; the audit test asserts that it is 1.
        saved_ = control.SaveFile(dxf);
        read_ = new json(RunScript(*folder_, READ_BACK, dxf));
    }
    static void TearDownTestSuite()
    {
        delete read_;
        delete drawing_;
        delete folder_;
    }

    static const json& Read() { return *read_; }
    // Copies of the model space entities of one type, in the order of the file, so an index here
    // can be matched with the order of recording. If the script failed there is no "entities" key
    // and the result is empty, so the tests that assert a count stop there.
    static std::vector<json> Entities(const std::string& type)
    {
        std::vector<json> found;
        for (const json& e : Read().value("entities", json::array()))
            if (e["type"] == type)
                found.push_back(e);
        return found;
    }

    static inline TempFolder* folder_ = nullptr;
    static inline cad::CadDrawing* drawing_ = nullptr;
    static inline json* read_ = nullptr;
    static inline short saved_ = 0;
};

TEST_F(DxfReadBack, AuditFindsNothingToRepair)
{
    ASSERT_EQ(saved_, 1);
    // This has to come before the lookups below: the JSON is const, and operator[] on a const
    // object must not be given a key that is absent.
    ASSERT_TRUE(Read().contains("errors")) << "ezdxf did not read the file: " << Read().dump();
    EXPECT_EQ(Read()["errors"], json::array());
    EXPECT_EQ(Read()["fixes"], json::array());
    // AC1015 is the format of AutoCAD 2000. The version, the code page named in the header and the
    // encoding that ezdxf settles on must fit together, or the Japanese texts would be decoded
    // wrongly.
    EXPECT_EQ(Read()["version"], "AC1015");
    EXPECT_EQ(Read()["codepage"], "ANSI_932");
    EXPECT_EQ(Read()["encoding"], "cp932");
}

// The expected values as the DXF holds them: rgb is 0xRRGGBB, or -1 when the layer has no true
// colour, and lineWeight is in hundredths of a millimetre, or -3 for the default width.
struct LayerRow : table::Row {
    const char* layer;
    int colourIndex;
    long rgb;
    const char* lineType;
    int lineWeight;
};

// Takes the sample file from the fixture and adds only the parameter, so all the rows look at one
// and the same read-back.
class DxfLayers : public DxfReadBack, public testing::WithParamInterface<LayerRow> {};

// A layer takes the pen of its first element.
TEST_P(DxfLayers, CarryTheirFirstPen)
{
    const LayerRow& row = GetParam();
    const json& layers = Read()["layers"];
    ASSERT_TRUE(layers.contains(row.layer)) << Read().dump();
    const json& layer = layers[row.layer];
    EXPECT_EQ(layer["color"], row.colourIndex);
    EXPECT_EQ(layer["true_color"], row.rgb);
    EXPECT_EQ(layer["linetype"], row.lineType);
    EXPECT_EQ(layer["lineweight"], row.lineWeight);
}

// Pens are recorded as COLORREF, with red in the lowest byte: red is 0x0000FF there and must come
// out as 0xFF0000 with colour index 1. Colours with an index of their own still carry the exact
// true colour, except the black one, which is left to index 7 so that a viewer can draw it light
// on a dark background.
INSTANTIATE_TEST_SUITE_P(
    Sample, DxfLayers,
    testing::Values(LayerRow{"black_terrain_is_the_foreground_colour_without_true_colour", "D-BGD", 7, -1, "Continuous", 25},
                    LayerRow{"red_pipe_swaps_colorref_to_rgb", "D-STR", 1, 0xFF0000, "Continuous", 50},
                    LayerRow{"centre_line_is_dash_dot", "D-BMK", 8, 0x808080, "DASHDOT", 13},
                    LayerRow{"yellow_frame_is_thick", "D-TTL", 2, 0xFFFF00, "Continuous", 140},
                    LayerRow{"grey_scaffold", "D-STR-STRn", 8, 0x808080, "Continuous", 25},
                    LayerRow{"green_soil_finds_its_index", "D-BGD-HTXT", 96, 0x008000, "Continuous", 13},
                    LayerRow{"unused_layer_keeps_defaults", "D-TTL-BAND", 7, -1, "Continuous", -3}),
    table::RowName());

TEST_F(DxfReadBack, DashesAreScaledToTheDrawing)
{
    // 1:250: a paper millimetre is 0.25 m.
    const json& types = Read()["linetypes"];
    ASSERT_TRUE(types.contains("DASHDOT"));
    // In a DXF pattern a positive length is a dash and a negative one a gap. Divided by 0.25 this
    // is a 5 mm dash, a 1 mm gap, a 1 mm dash and a 1 mm gap on paper.
    EXPECT_EQ(types["DASHDOT"], json::parse("[1.25, -0.25, 0.25, -0.25]"));
    ASSERT_TRUE(types.contains("DASHED"));
    // A 2 mm dash and a 0.5 mm gap on paper: 2 x 0.25 = 0.5 and 0.5 x 0.25 = 0.125.
    EXPECT_EQ(types["DASHED"], json::parse("[0.5, -0.125]"));
}

TEST_F(DxfReadBack, PolylinesKeepTheirVerticesAndPens)
{
    // Pointers into the fixture's copy of the drawing, in recording order. The loop pairs them by
    // index with the polylines read, so the writer must keep both their number and their order.
    std::vector<const cad::CadElement*> recorded;
    for (const cad::CadElement& e : drawing_->elements)
        if (std::holds_alternative<cad::CadPolyline>(e.shape))
            recorded.push_back(&e);
    const std::vector<json> read = Entities("LWPOLYLINE");
    ASSERT_EQ(read.size(), recorded.size());
    for (size_t i = 0; i < read.size(); ++i) {
        const auto& points = std::get<cad::CadPolyline>(recorded[i]->shape).points;
        ASSERT_EQ(read[i]["points"].size(), points.size()) << i;
        for (size_t k = 0; k < points.size(); ++k) {
            // EXPECT_DOUBLE_EQ allows only a few units in the last place, so the file must hold
            // coordinates at nearly full double precision; rounding to a few decimals would fail
            // here.
            EXPECT_DOUBLE_EQ(read[i]["points"][k][0].get<double>(), points[k].x);
            EXPECT_DOUBLE_EQ(read[i]["points"][k][1].get<double>(), points[k].y);
        }
    }
    // The slip line shares the terrain's layer with a pen of its own.
    EXPECT_EQ(read[1]["layer"], "D-BGD");
    EXPECT_EQ(read[1]["linetype"], "DASHED");
    EXPECT_EQ(read[1]["color"], 1);
    EXPECT_EQ(read[1]["true_color"], 0xFF0000);
    EXPECT_EQ(read[1]["lineweight"], 50);
    // The first polyline has the pen its layer took over, so it writes none of its own: these are
    // the values the script puts in for missing attributes.
    EXPECT_EQ(read[0]["linetype"], "BYLAYER");
    EXPECT_EQ(read[0]["color"], 256);
}

// x and y are the alignment point in drawing units, which for a centred or right-aligned text is
// not its left end. width is the factor that stretches the characters, 1 being their normal width.
struct TextRow : table::Row {
    const char* text;
    const char* align;
    double x, y;
    double height;
    double rotation;
    double width;
};

class DxfTexts : public DxfReadBack, public testing::WithParamInterface<TextRow> {};

// Heights: paper mm x 0.25 (1:250) x 0.83 (text ratio).
TEST_P(DxfTexts, ReadBackWithTheirAlignmentPoint)
{
    const TextRow& row = GetParam();
    const std::vector<json> texts = Entities("TEXT");
    // The text itself is the search key, so this lookup also tests the encoding: a string with one
    // wrong character matches nothing and the test stops at the null check. The pointer refers to
    // an element of the local vector above.
    const json* found = nullptr;
    for (const json& t : texts)
        if (t["text"] == row.text)
            found = &t;
    ASSERT_NE(found, nullptr) << row.text << " in " << Read().dump();
    EXPECT_EQ((*found)["align"], row.align);
    EXPECT_DOUBLE_EQ((*found)["at"][0].get<double>(), row.x);
    EXPECT_DOUBLE_EQ((*found)["at"][1].get<double>(), row.y);
    EXPECT_NEAR((*found)["height"].get<double>(), row.height, 1e-12);
    EXPECT_NEAR((*found)["rotation"].get<double>(), row.rotation, 1e-9);
    EXPECT_NEAR((*found)["width"].get<double>(), row.width, 1e-12);
    EXPECT_EQ((*found)["style"], "MS_GOTHIC");
}

// The title's height, for example, is 10 mm x 0.25 x 0.83 = 2.075 drawing units. The second byte
// of ソ in CP932 is 0x5C, the backslash, which a DXF reader could take for the start of an escape.
// The characters é and € do not exist in CP932 and must still come back as they were recorded.
INSTANTIATE_TEST_SUITE_P(
    Sample, DxfTexts,
    testing::Values(TextRow{"title_bottom_centre", "杭縦断図_ケース1", "BOTTOM_CENTER", 15, 20, 10 * 0.25 * 0.83, 0, 1},
                    TextRow{"label_bottom_left", "(A1)S=1:250", "BOTTOM_LEFT", 22, 20, 5 * 0.25 * 0.83, 0, 1},
                    TextRow{"backslash_byte_kanji_rotated", "No.1 表ソ", "BOTTOM_LEFT", 12, 5, 4 * 0.25 * 0.83, 45, 1},
                    TextRow{"characters_cp932_lacks_baseline_right", "café €", "RIGHT", 28, 6, 3.5 * 0.25 * 0.83, 0,
                            0.5},
                    TextRow{"top_left", "上端", "TOP_LEFT", 3, 8, 2.5 * 0.25 * 0.83, 0, 1}),
    table::RowName());

TEST_F(DxfReadBack, HatchIsCrossedLinesInsideItsOutline)
{
    const std::vector<json> hatches = Entities("HATCH");
    ASSERT_EQ(hatches.size(), 1u);
    const json& h = hatches[0];
    EXPECT_FALSE(h["solid"].get<bool>());
    EXPECT_EQ(h["layer"], "D-STR-STRn");
    EXPECT_EQ(h["paths"], json::parse("[[[5,0],[25,0],[25,4],[5,4]]]"));
    // pitch 0.5 mm x (level 2 + 1) = 1.5 mm = 0.375 m, horizontal and vertical.
    ASSERT_EQ(h["lines"].size(), 2u);
    // Each line is stored as [angle, [dx, dy]], where the offset leads to the next parallel line.
    // Horizontal lines are shifted along y, so dy is 0.375. Turning that offset by 90 degrees
    // gives (-0.375, 0), which is why the vertical lines are checked on dx and with a negative
    // sign.
    EXPECT_DOUBLE_EQ(h["lines"][0][0].get<double>(), 0);
    EXPECT_NEAR(h["lines"][0][1][1].get<double>(), 0.375, 1e-12);
    EXPECT_DOUBLE_EQ(h["lines"][1][0].get<double>(), 90);
    EXPECT_NEAR(h["lines"][1][1][0].get<double>(), -0.375, 1e-12);
}

TEST_F(DxfReadBack, DimensionsMeasureAndShowTheirText)
{
    const std::vector<json> dims = Entities("DIMENSION");
    ASSERT_EQ(dims.size(), 2u);
    // The measurement is what ezdxf computes from the definition points, and the text is what the
    // writer stored. The second dimension shows that the two are independent: it measures 20 but
    // displays a description of the piles.
    EXPECT_NEAR(dims[0]["measurement"].get<double>(), 8.0, 1e-12);
    EXPECT_EQ(dims[0]["text"], "8.0");
    EXPECT_NEAR(dims[1]["measurement"].get<double>(), 20.0, 1e-12);
    EXPECT_EQ(dims[1]["text"], "鋼管杭 d500 t10 12本");
    for (const json& d : dims) {
        EXPECT_EQ(d["layer"], "D-STR-HTXT");
        // The script returns the types sorted and without repeats, so this demands exactly these
        // four kinds of entity in the block, whatever their number.
        EXPECT_EQ(d["block_types"], json::parse(R"(["LINE","POINT","SOLID","TEXT"])")) << d.dump();
    }
    // Each dimension needs an anonymous block of its own, numbered in the order of recording.
    EXPECT_EQ(dims[0]["block"], "*D1");
    EXPECT_EQ(dims[1]["block"], "*D2");
}

// Every dimension drawn again by ezdxf from its style, as a CAD program does
// on opening or editing it: what the new block shows.
constexpr const char* REGENERATE = R"PY(
import json, sys
import ezdxf

doc = ezdxf.readfile(sys.argv[1])
out = {"styles": sorted(s.dxf.name for s in doc.dimstyles), "dimensions": []}
for dim in doc.modelspace().query("DIMENSION"):
    dim.override().render()
    block = dim.get_geometry_block()
    texts = [e for e in block if e.dxftype() == "MTEXT"]
    arrows = [e.dxf.xscale for e in block if e.dxftype() == "INSERT"]
    out["dimensions"].append({
        "style": dim.dxf.dimstyle,
        "text": texts[0].plain_text() if texts else None,
        "text_style": texts[0].dxf.style if texts else None,
        "height": texts[0].dxf.char_height if texts else None,
        "arrows": arrows,
    })
json.dump(out, sys.stdout, ensure_ascii=False)
)PY";

// Pile lengths measured by the dimension itself, in the sizes of the
// sample's pile length, saved at twice the size: the value shown stays the
// CAD value, with a decimal point.
void RecordMeasuredDimensions(CT_Lm4Gen7& c)
{
    // The two dimensions of the sample come first, so the file holds four.
    RecordSampleDrawing(c, true);
    // Spans 12.5 CAD units, which is 25 in the file at the save factor of 2; the text must still
    // read 12.5.
    c.AddDimension(0, -10, 12.5, -10, 0, -9, 12.5, -9, 2, 1, 66, 0.2, 0.2, 1.0, 0.0, 2.4 * 0.75);
    c.SetDimensionText(0, 0, "", 1, 0.0, 0);
    c.EndElement();
    c.AddDimension(0, -12, 8, -12, 0, -11, 8, -11, 2, 1, 66, 0.2, 0.2, 1.0, 0.0, 2.4 * 0.75);
    c.SetDimensionText(0, 0, "", 1, 0.0, 0);
    c.EndElement();
    c.SetSaveFactor(2.0);
}

// The script sorts the names of the styles, so the expected list has to be in sorted order too.
struct RedrawRow : table::Row {
    void (*record)(CT_Lm4Gen7&);
    std::vector<std::string> styles;  // the dimension styles of the file
};

class DxfDimensionRedraw : public testing::TestWithParam<RedrawRow> {};

// Heights and arrows in file units: paper mm x 0.25 (1:250) x the save factor;
// the text's height also x 0.83 (the text ratio).
TEST_P(DxfDimensionRedraw, ShowsWhatItsBlockShows)
{
    TempFolder folder;
    CT_Lm4Gen7 control;
    const json read = SaveAndRun(folder, control, GetParam().record, REGENERATE);
    // Missing both when the save failed and when python did; the dump tells which.
    ASSERT_TRUE(read.contains("dimensions")) << read.dump();
    EXPECT_EQ(read["styles"], json(GetParam().styles));

    const cad::CadDrawing& drawing = control.Drawing();
    // One paper millimetre in file units. At 1:250 with a save factor of 2 this is 0.25 x 2 = 0.5.
    const double unit = drawing.PaperUnit() * drawing.saveFactor;
    std::vector<const cad::CadDimension*> recorded;
    for (const cad::CadElement& e : drawing.elements)
        if (const auto* dim = std::get_if<cad::CadDimension>(&e.shape))
            recorded.push_back(dim);
    ASSERT_EQ(read["dimensions"].size(), recorded.size());
    for (size_t i = 0; i < recorded.size(); ++i) {
        SCOPED_TRACE("dimension " + std::to_string(i));
        const cad::CadDimension& dim = *recorded[i];
        const json& redrawn = read["dimensions"][i];
        // The layout is given the paper unit without the save factor: its text is compared in CAD
        // values, while the heights and arrows below are compared in file units.
        const cad::DimensionGeometry g = cad::LayOutDimension(dim, drawing.PaperUnit());
        EXPECT_EQ(redrawn["text_style"], "MS_GOTHIC") << "the kanji would be boxes";
        EXPECT_EQ(redrawn["text"], g.text);
        EXPECT_NEAR(redrawn["height"].get<double>(), dim.sizes[4] * unit * drawing.textRatio, 1e-12);
        // One arrow for each end of the dimension line; the block inserts are counted, so arrows
        // drawn as plain lines would not pass.
        ASSERT_EQ(redrawn["arrows"].size(), 2u);
        for (const json& arrow : redrawn["arrows"])
            EXPECT_NEAR(arrow.get<double>(), dim.sizes[2] * unit, 1e-12);
    }
}

// The second row adds two dimensions and still expects the same styles, because their sizes equal
// those of a dimension in the sample: a style is made per set of sizes, not per dimension.
INSTANTIATE_TEST_SUITE_P(
    Drawings, DxfDimensionRedraw,
    testing::Values(RedrawRow{"sample_sizes_each_in_a_style_of_their_own",
                              [](CT_Lm4Gen7& c) { RecordSampleDrawing(c, true); }, {"DIM1", "DIM2", "Standard"}},
                    RedrawRow{"measured_values_at_twice_the_save_factor_share_a_style", RecordMeasuredDimensions,
                              {"DIM1", "DIM2", "Standard"}}),
    table::RowName());

// The audit, and what it does not look at: symbol names and handles as the
// raw tags hold them.
constexpr const char* AUDIT = R"PY(
import json, sys
from ezdxf import recover
from ezdxf.lldxf.tagger import ascii_tags_loader

doc, auditor = recover.readfile(sys.argv[1])
with open(sys.argv[1], encoding="cp932", errors="replace") as f:
    tags = list(ascii_tags_loader(f))
names = {}
handles = []
for i, tag in enumerate(tags):
    if tag.code in (5, 105) and tags[i - 1] != (9, "$HANDSEED"):
        handles.append(int(tag.value, 16))
    if tag.code == 0 and tag.value in ("LAYER", "LTYPE", "STYLE", "BLOCK_RECORD"):
        for t in tags[i + 1:]:
            if t.code == 2:
                names.setdefault(tag.value, []).append(t.value.upper())
                break
            if t.code == 0:
                break
json.dump({
    "errors": [str(e.message) for e in auditor.errors],
    "fixes": [str(f.message) for f in auditor.fixes],
    "duplicate_names": sorted(t + " " + n for t, ns in names.items() for n in set(ns) if ns.count(n) > 1),
    "duplicate_handles": len(handles) - len(set(handles)),
    "handles_below_seed": max(handles) < int(doc.header["$HANDSEED"], 16),
    "not_numbers": sum(1 for t in tags if str(t.value).lower().lstrip("-") in ("inf", "nan")),
    "entities": len(doc.modelspace()),
}, sys.stdout, ensure_ascii=False)
)PY";

// entities is the number expected in the model space, which catches elements that were dropped or
// written twice.
struct ValidityRow : table::Row {
    void (*record)(CT_Lm4Gen7&);
    int entities;
};

class DxfValidity : public testing::TestWithParam<ValidityRow> {};

TEST_P(DxfValidity, OpensWithoutRepair)
{
    TempFolder folder;
    CT_Lm4Gen7 control;
    const json read = SaveAndRun(folder, control, GetParam().record, AUDIT);
    ASSERT_TRUE(read.contains("errors")) << read.dump();
    EXPECT_EQ(read["errors"], json::array());
    EXPECT_EQ(read["fixes"], json::array());
    // The script compares the names in upper case, since symbol names in a DXF do not differ by
    // case alone.
    EXPECT_EQ(read["duplicate_names"], json::array());
    EXPECT_EQ(read["duplicate_handles"], 0);
    // The seed is the next free handle. A program that adds an entity takes it from there, so a
    // handle at or above the seed would sooner or later be used twice.
    EXPECT_EQ(read["handles_below_seed"], true);
    // Counts tags whose whole value is inf or nan, the words C++ streams print for numbers that a
    // DXF cannot express.
    EXPECT_EQ(read["not_numbers"], 0);
    EXPECT_EQ(read["entities"], GetParam().entities);
}

INSTANTIATE_TEST_SUITE_P(
    Drawings, DxfValidity,
    testing::Values(ValidityRow{"empty_drawing", [](CT_Lm4Gen7&) {}, 0},
                    ValidityRow{"sample", [](CT_Lm4Gen7& c) { RecordSampleDrawing(c, true); }, 15},
                    ValidityRow{"demanding_drawing", [](CT_Lm4Gen7& c) { RecordDemandingDrawing(c); }, 200},
                    ValidityRow{"overflowing_numbers", RecordOverflowingDrawing, 3}),
    table::RowName());

// weight is in hundredths of a millimetre, as DXF stores it.
struct WeightRow : table::Row {
    double mm;
    int weight;
};
class DxfLineWeights : public testing::TestWithParam<WeightRow> {};
// DXF allows only a fixed set of widths. For 0.27 mm the neighbours are 25 and 30, and 25 is
// nearer; 5 mm lies beyond the largest, 211, and is held there.
TEST_P(DxfLineWeights, SnapToTheStandardSet) { EXPECT_EQ(cad::DxfLineWeight(GetParam().mm), GetParam().weight); }
INSTANTIATE_TEST_SUITE_P(Widths, DxfLineWeights,
                         testing::Values(WeightRow{"zero_is_default", 0, -3}, WeightRow{"thin", 0.13, 13},
                                         WeightRow{"between_snaps_to_nearest", 0.27, 25},
                                         WeightRow{"thick", 1.4, 140}, WeightRow{"beyond_the_set", 5, 211}),
                         table::RowName());

}  // namespace
