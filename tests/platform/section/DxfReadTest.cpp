/*
 * Checks how CPqrbIn turns DXF drawings into shapes of five kinds, chosen by layer name. WriteDxf
 * passes a JSON description to a Python script, and OpenCadFile reads the resulting file; other
 * tests hand text straight to ReadCadData. Layer names, limits and priority are set on the library
 * before a read, because they take effect while reading. ShapeOf and ExpectShapes then fetch the
 * shapes and compare them with the expected points, order and closed flag. The remaining tests
 * cover the switches, the origin of slip line points, the file chooser, damaged or cut files, the
 * joining of lines into chains, and reading under a memory limit.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/AllocationLimit.h"
#include "tests/support/TableRow.h"

#include "util/TextUtil.h"
#include "platform/section/PqrbIn.h"

using Section::CadSwitches;
using Section::CPqrbIn;
using Section::Point;

namespace {

using Polyline = std::vector<Point>;
using Layers = std::array<std::string, 5>;

// The position of a name is the kind its shapes get: a shape on the first layer is of kind 0, one
// on the fourth of kind 3.
const Layers kLayers = {"計画地形", "地層境界", "水位", "すべり線", "現況地形"};
// The switches the application passes.
const CadSwitches kAppSwitches = CadSwitches::FromInts({1, 1, 0, 1, 1, 1, 1, 1, 1, 1});

// One entity for the independent writer (see data/write_dxf.py).
struct Entity {
    std::string type;
    std::string layer;
    // Two numbers for each point, or three for a polyline3d, whose heights do not come back in the
    // shape.
    std::vector<std::vector<double>> points;
    bool closed = false;
    // The rows use "model", "paper" and "block". Entities put in paper space or a block are not
    // among the expected shapes.
    std::string space = "model";
    // Left out of the description when empty.
    std::vector<double> extrusion = {};
};

struct ExpectedShape {
    int kind;
    // For a closed shape the first point is repeated at the end: three drawn vertices are expected
    // as four points.
    Polyline points;
    bool closed = false;
};

// Writes the file with Debian's python3 and ezdxf; returns its path.
std::string WriteDxf(const std::string& name, const std::string& version, const std::string& encoding,
                     const std::vector<Entity>& entities)
{
    const std::filesystem::path folder = SECTION_TEST_OUTPUT;
    std::filesystem::create_directories(folder);
    nlohmann::json description;
    description["version"] = version;
    // The R2013 row names no encoding; the key is then missing from the description and the choice
    // is left to the script.
    if (!encoding.empty())
        description["encoding"] = encoding;
    description["entities"] = nlohmann::json::array();
    for (const Entity& e : entities) {
        nlohmann::json entity = {{"type", e.type}, {"layer", e.layer}, {"points", e.points},
                                 {"closed", e.closed}, {"space", e.space}};
        if (!e.extrusion.empty())
            entity["extrusion"] = e.extrusion;
        description["entities"].push_back(entity);
    }
    const std::filesystem::path json = folder / (name + ".json");
    const std::filesystem::path dxf = folder / (name + ".dxf");
    // The temporary stream is closed at the end of this statement, so the description is
    // completely on disk before the script starts.
    std::ofstream(json) << description.dump();
    // A file from an earlier run must not stay behind: if the script failed, the test would
    // otherwise read that one.
    std::filesystem::remove(dxf);
    // The single quotes keep paths with spaces in one piece when the shell splits the command.
    const std::string command = std::string(VANTRELLA_DEBIAN_PYTHON) + " '" + VANTRELLA_TEST_DATA +
                                "/write_dxf.py' '" + json.string() + "' '" + dxf.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return dxf.string();
}

std::string ReadBytes(const std::string& path)
{
    // Binary mode keeps the bytes as they are on disk; the marker search and the cuts by size
    // depend on that.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The arrays are sized by the library's own point count, so the shape comes back whole. The closed
// argument may be null where the flag is of no interest.
Polyline ShapeOf(const CPqrbIn& library, int kind, int index, std::int32_t* closed)
{
    const int size = library.GetPointCount(kind, index);
    std::vector<double> x(static_cast<size_t>(size)), y(static_cast<size_t>(size));
    const int c = library.GetCoordinats(kind, index, x.data(), y.data(), size, closed);
    Polyline points;
    for (int i = 0; i < c; ++i)
        points.push_back({x[static_cast<size_t>(i)], y[static_cast<size_t>(i)]});
    return points;
}

// Expected shapes are grouped by kind first, so their order matters only within one kind. A kind
// without expected shapes must be empty, which also catches entities that should have been passed
// over.
void ExpectShapes(const CPqrbIn& library, const std::vector<ExpectedShape>& expected)
{
    for (int kind = 0; kind < 5; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        std::vector<const ExpectedShape*> ofKind;
        for (const ExpectedShape& e : expected)
            if (e.kind == kind)
                ofKind.push_back(&e);
        ASSERT_EQ(library.GetShapeCount(kind), static_cast<int>(ofKind.size()));
        for (size_t i = 0; i < ofKind.size(); ++i) {
            // Starting at -1, a flag that the library never wrote fits neither 0 nor 1.
            std::int32_t closed = -1;
            const Polyline points = ShapeOf(library, kind, static_cast<int>(i), &closed);
            ASSERT_EQ(points.size(), ofKind[i]->points.size()) << "shape " << i;
            for (size_t j = 0; j < points.size(); ++j) {
                EXPECT_DOUBLE_EQ(points[j].x, ofKind[i]->points[j].x) << "shape " << i << " point " << j;
                EXPECT_DOUBLE_EQ(points[j].y, ofKind[i]->points[j].y) << "shape " << i << " point " << j;
            }
            EXPECT_EQ(closed, ofKind[i]->closed ? 1 : 0) << "shape " << i;
        }
    }
}

struct DxfCase : table::Row {
    std::string version;
    std::string encoding;
    Layers layers;
    std::vector<Entity> entities;
    std::vector<ExpectedShape> expected;
    // The lowest y of the shapes that are read. In R12Cp932 it is 1, although an entity on a layer
    // outside the list goes down to -50.
    double bottom;
    // Bytes the file must hold, so that the row reads what its name says.
    std::string marker;
};

class DxfReadTest : public testing::TestWithParam<DxfCase> {};

TEST_P(DxfReadTest, ReadsShapesOnTheNamedLayers)
{
    const DxfCase& c = GetParam();
    // The row's name becomes the file name, which keeps the files of different rows apart.
    const std::string path = WriteDxf(c.name, c.version, c.encoding, c.entities);
    ASSERT_NE(ReadBytes(path).find(c.marker), std::string::npos) << "the writer did not write " << c.marker;
    CPqrbIn library;
    library.SetLayerName(c.layers);
    library.SetLimit(-9999.999, 9999.999, -9999.999, 9999.999);
    // With priority on, the wider shape of a kind comes first. In R2000Cp932 the closed boundary
    // from x = 5 to 15 precedes the lines in the file, yet the chain from 0 to 20 is expected
    // before it.
    library.SetPriorityLayer(1);
    ASSERT_EQ(library.OpenCadFile(path, kAppSwitches), 1);
    ExpectShapes(library, c.expected);
    EXPECT_DOUBLE_EQ(library.GetModelBottom(), c.bottom);
}

// Single lines that meet are joined whatever their order: (10,3)-(20,2) and (0,1)-(10,3) become
// (0,1), (10,3), (20,2). Shapes drawn from the right are stored from the left. The mirrored slip
// line has its x negated first, (20,3), (0,8), and is then turned round to (0,8), (20,3). The
// layer 計画地形2 shows that a name has to match whole, not just at its beginning.
INSTANTIATE_TEST_SUITE_P(Files, DxfReadTest, testing::Values(
    // POLYLINE and LINE (R12 has no LWPOLYLINE). 表 and ソ end in 0x5C, the
    // backslash, in CP932.
    DxfCase{"R12Cp932", "R12", "cp932", {"計画地形", "地層境界", "水位", "すべり線", "現況地表ソ"},
            {{"polyline2d", "計画地形", {{0, 10}, {10, 12}, {20, 11}}},
             {"polyline2d", "地層境界", {{0, 5}, {20, 6}}},
             {"line", "地層境界", {{10, 3}, {20, 2}}},
             {"line", "地層境界", {{0, 1}, {10, 3}}},
             {"polyline2d", "すべり線", {{20, 9}, {0, 4}}},
             {"polyline2d", "現況地表ソ", {{0, 11}, {20, 12}}},
             {"polyline2d", "計画地形", {{100, 100}, {200, 200}}, false, "block"},
             {"polyline2d", "その他", {{0, -50}, {20, -50}}}},
            {{0, {{0, 10}, {10, 12}, {20, 11}}},
             {1, {{0, 5}, {20, 6}}},
             {1, {{0, 1}, {10, 3}, {20, 2}}},
             {3, {{0, 4}, {20, 9}}},
             {4, {{0, 11}, {20, 12}}}},
            1, Utf8ToAnsi("現況地表ソ")},
    DxfCase{"R2000Cp932", "R2000", "cp932", kLayers,
            {{"lwpolyline", "計画地形", {{0, 10}, {20, 10}}},
             {"lwpolyline", "計画地形", {{0, 30}, {20, 30}}, false, "paper"},
             {"lwpolyline", "地層境界", {{5, 5}, {15, 5}, {15, 7}}, true},
             {"line", "地層境界", {{0, 2}, {8, 3}}},
             {"line", "地層境界", {{14, 2}, {8, 3}}},
             {"line", "地層境界", {{20, 1}, {14, 2}}},
             // Mirrored: x of the entity's own system runs the other way.
             {"lwpolyline", "すべり線", {{-20, 3}, {0, 8}}, false, "model", {0, 0, -1}},
             {"polyline2d", "水位", {{0, 9}, {20, 8.5}}},
             {"lwpolyline", "現況地形", {{0, 10.5}, {20, 10.25}}}},
            {{0, {{0, 10}, {20, 10}}},
             // The wider boundary first.
             {1, {{0, 2}, {8, 3}, {14, 2}, {20, 1}}},
             {1, {{5, 5}, {15, 5}, {15, 7}, {5, 5}}, true},
             {2, {{0, 9}, {20, 8.5}}},
             {3, {{0, 8}, {20, 3}}},
             {4, {{0, 10.5}, {20, 10.25}}}},
            1, Utf8ToAnsi("地層境界")},
    // A western code page holds the Japanese names as escapes.
    DxfCase{"R2000UnicodeEscapes", "R2000", "cp1252", kLayers,
            {{"lwpolyline", "計画地形", {{0, 10}, {20, 10}}},
             {"lwpolyline", "地層境界", {{0, 5}, {20, 5}}},
             {"lwpolyline", "すべり線", {{0, 9}, {20, 3}}}},
            {{0, {{0, 10}, {20, 10}}}, {1, {{0, 5}, {20, 5}}}, {3, {{0, 9}, {20, 3}}}},
            3, "\\U+"},
    DxfCase{"R2013Utf8", "R2013", "", kLayers,
            {{"polyline3d", "計画地形", {{0, 10, 5}, {20, 10, 6}}},
             {"lwpolyline", "計画地形2", {{0, 40}, {20, 40}}},
             {"lwpolyline", "地層境界", {{0, 4}, {20, 4}}},
             {"polyline2d", "現況地形", {{0, 11}, {10, 11}, {20, 11}}}},
            {{0, {{0, 10}, {20, 10}}}, {1, {{0, 4}, {20, 4}}}, {4, {{0, 11}, {10, 11}, {20, 11}}}},
            4, "計画地形"}),
    table::RowName());

// Made for the tests below: the narrow terrain stands before the wide one, the boundary lies
// beyond x = 9999.999, and the slip line is two lines drawn from right to left.
const std::vector<Entity> kTwoTerrains = {
    {"lwpolyline", "計画地形", {{5, 10}, {8, 10}}},
    {"lwpolyline", "計画地形", {{0, 10}, {20, 10}}},
    {"lwpolyline", "地層境界", {{12000, 0}, {12010, 0}}},
    {"line", "すべり線", {{20, 3}, {10, 5}}},
    {"line", "すべり線", {{10, 5}, {0, 8}}},
};

TEST(DxfRead, LimitAndPriority)
{
    const std::string path = WriteDxf("LimitAndPriority", "R2000", "cp932", kTwoTerrains);
    CPqrbIn library;
    library.SetLayerName(kLayers);
    // This first read has neither limit nor priority, so the boundary at x = 12000 is kept, and
    // its y = 0 is the model bottom.
    ASSERT_EQ(library.OpenCadFile(path, kAppSwitches), 1);
    EXPECT_EQ(ShapeOf(library, 0, 0, nullptr).front().x, 5) << "file order without priority";
    EXPECT_EQ(library.GetShapeCount(1), 1) << "no limit until one is set";
    EXPECT_EQ(library.GetModelBottom(), 0);

    library.SetLimit(-9999.999, 9999.999, -9999.999, 9999.999);
    library.SetPriorityLayer(1);
    // The second read replaces the shapes of the first: there are two terrains afterwards, not
    // four. With the boundary gone, the lowest y is the slip line's 3.
    ASSERT_EQ(library.OpenCadFile(path, kAppSwitches), 1);
    EXPECT_EQ(ShapeOf(library, 0, 0, nullptr).front().x, 0) << "the widest terrain first";
    EXPECT_EQ(library.GetShapeCount(0), 2);
    EXPECT_EQ(library.GetShapeCount(1), 0) << "a shape beyond the limits is left out";
    EXPECT_EQ(library.GetModelBottom(), 3);
}

struct SwitchCase : table::Row {
    std::array<int, 10> switches;
    std::array<int, 5> counts;  // shapes of kinds 0..4
    // Not looked at in rows that expect no slip line.
    double slipStartX;          // first x of the slip line
};

class DxfSwitchTest : public testing::TestWithParam<SwitchCase> {};

TEST_P(DxfSwitchTest, SwitchesChooseWhatIsRead)
{
    // CTest runs the rows side by side: one file each.
    const std::string path = WriteDxf(std::string("Switches") + GetParam().name, "R2000", "cp932", kTwoTerrains);
    CPqrbIn library;
    library.SetLayerName(kLayers);
    ASSERT_EQ(library.OpenCadFile(path, CadSwitches::FromInts(GetParam().switches)), 1);
    for (int kind = 0; kind < 5; ++kind)
        EXPECT_EQ(library.GetShapeCount(kind), GetParam().counts[static_cast<size_t>(kind)]) << "kind " << kind;
    // The rows without LINE entities or without the slip layer have no shape of kind 3 to ask for.
    if (library.GetShapeCount(3) > 0) {
        const Polyline slip = ShapeOf(library, 3, 0, nullptr);
        ASSERT_EQ(slip.size(), 3u) << "the two lines are one chain";
        EXPECT_EQ(slip.front().x, GetParam().slipStartX);
    }
}

// Compared with the first row, each other row turns off one switch: the first for lightweight
// polylines, the fourth for lines, the fifth and eighth for the terrain and slip layers, and the
// tenth for storing from the left. With the tenth off, the slip line starts at x = 20 as drawn. No
// limit is set here, so the far boundary counts.
INSTANTIATE_TEST_SUITE_P(Switches, DxfSwitchTest, testing::Values(
    SwitchCase{"Application", {1, 1, 0, 1, 1, 1, 1, 1, 1, 1}, {2, 1, 0, 1, 0}, 0},
    SwitchCase{"NoLwpolylines", {0, 1, 0, 1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 1, 0}, 0},
    SwitchCase{"NoLines", {1, 1, 0, 0, 1, 1, 1, 1, 1, 1}, {2, 1, 0, 0, 0}, 0},
    SwitchCase{"TerrainLayerOff", {1, 1, 0, 1, 0, 1, 1, 1, 1, 1}, {0, 1, 0, 1, 0}, 0},
    SwitchCase{"SlipLayerOff", {1, 1, 0, 1, 1, 1, 1, 0, 1, 1}, {2, 1, 0, 0, 0}, 0},
    SwitchCase{"KeepsDrawnDirection", {1, 1, 0, 1, 1, 1, 1, 1, 1, 0}, {2, 1, 0, 1, 0}, 20}),
    table::RowName());

TEST(DxfRead, SlipPointsTellTheirEntity)
{
    const std::string path = WriteDxf("SlipEntities", "R2000", "cp932", kTwoTerrains);
    CPqrbIn library;
    library.SetLayerName(kLayers);
    ASSERT_EQ(library.OpenCadFile(path, kAppSwitches), 1);
    // Drawn from x = 20 to 0 as two lines, stored from the left.
    double x[4] = {-1, -1, -1, -1}, y[4];
    std::int32_t entity[4] = {-1, -1, -1, -1}, vertex[4] = {-1, -1, -1, -1};
    ASSERT_EQ(library.GetSlideCoordinats(3, 0, x, y, 3, entity, vertex), 3);
    EXPECT_EQ(x[0], 0);
    EXPECT_EQ(x[2], 20);
    EXPECT_EQ(std::vector<std::int32_t>(entity, entity + 4), (std::vector<std::int32_t>{1, 0, 0, -1}));
    EXPECT_EQ(std::vector<std::int32_t>(vertex, vertex + 4), (std::vector<std::int32_t>{1, 1, 0, -1}));
    EXPECT_EQ(x[3], -1) << "past the capacity";
}

TEST(DxfRead, EmptyNameAsksTheChooser)
{
    const std::string path = WriteDxf("Chooser", "R2000", "cp932", kTwoTerrains);
    CPqrbIn library;
    library.SetLayerName(kLayers);
    EXPECT_EQ(library.OpenCadFile("", kAppSwitches), 0) << "no chooser";
    int asked = 0;
    // The counter shows that one call with an empty name asks the user once.
    library.SetFileChooser([&] {
        ++asked;
        return path;
    });
    EXPECT_EQ(library.OpenCadFile("", kAppSwitches), 1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(library.GetShapeCount(0), 2);
    // An empty path from the chooser means that the user cancelled; the shapes of the last good
    // read must survive this.
    library.SetFileChooser([] { return std::string(); });
    EXPECT_EQ(library.OpenCadFile("", kAppSwitches), 0) << "cancelled";
    EXPECT_EQ(library.GetShapeCount(0), 2) << "shapes unchanged";
    EXPECT_EQ(library.OpenCadFile(path + ".missing", kAppSwitches), 0);
    EXPECT_EQ(library.OpenCadFile(SECTION_TEST_OUTPUT, kAppSwitches), 0) << "a folder";
}

TEST(DxfRead, TruncatedFileReadsNothing)
{
    const std::string path = WriteDxf("Truncated", "R2000", "cp932", kTwoTerrains);
    const std::string bytes = ReadBytes(path);
    CPqrbIn library;
    library.SetLayerName(kLayers);
    // The whole file has to read well first. That shows the failures below come from the cuts, and
    // it fills the library with shapes that must still be there afterwards.
    ASSERT_EQ(library.ReadCadData(bytes, kAppSwitches), 1);
    // The cuts run from the last four bytes to half of the file, so even a drawing whose entities
    // are all present is refused when its end is missing.
    for (const size_t size : {bytes.size() - 4, bytes.size() * 9 / 10, bytes.size() / 2})
        EXPECT_EQ(library.ReadCadData(std::string_view(bytes).substr(0, size), kAppSwitches), 0) << size;
    EXPECT_EQ(library.GetShapeCount(0), 2) << "a failed read changes nothing";
}

// A result of 1 means the content was read, which includes a drawing without any shapes; 0 means
// it was refused.
struct DamagedCase : table::Row {
    std::string content;
    int result;
};

class DxfDamagedTest : public testing::TestWithParam<DamagedCase> {};

TEST_P(DxfDamagedTest, ReadsOnlySoundFiles)
{
    CPqrbIn library;
    library.SetLayerName(kLayers);
    EXPECT_EQ(library.ReadCadData(GetParam().content, kAppSwitches), GetParam().result);
}

// DXF text is pairs of lines, a group code and its value. This opens a polyline on the terrain
// layer and announces two vertices under code 90; the rows add the coordinates and the end
// themselves, so that each can damage one spot.
const std::string kTerrain = "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n計画地形\n90\n2\n";
// Codes 10 and 20 carry x and y, so these are the points (0, 10) and (20, 10).
const std::string kVertices = "10\n0\n20\n10\n10\n20\n20\n10\n";
const std::string kEnd = "0\nENDSEC\n0\nEOF\n";

// OnlyEof shows that padded codes and CR LF line ends are accepted. CodeNotANumber has the letter
// O in place of the zero in 10. In VertexWithoutY a second x comes before the first vertex has its
// y. NoEof closes its section properly and is still refused.
INSTANTIATE_TEST_SUITE_P(Contents, DxfDamagedTest, testing::Values(
    DamagedCase{"Empty", "", 0},
    DamagedCase{"PlainText", "これは図面ではありません\nhello\n", 0},
    DamagedCase{"BinaryDxf", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "\x00\x00\x02", 0},
    DamagedCase{"OnlyEof", "  0\r\nEOF\r\n", 1},
    DamagedCase{"Sound", kTerrain + kVertices + kEnd, 1},
    DamagedCase{"NoEof", kTerrain + kVertices + "0\nENDSEC\n", 0},
    DamagedCase{"ValueMissingAtEnd", kTerrain + kVertices + "0\n", 0},
    DamagedCase{"CodeNotANumber", kTerrain + "1O\n0\n20\n10\n" + kEnd, 0},
    DamagedCase{"CoordinateNotANumber", kTerrain + "10\nabc\n20\n10\n" + kEnd, 0},
    DamagedCase{"CoordinateNotFinite", kTerrain + "10\nnan\n20\n10\n" + kEnd, 0},
    DamagedCase{"VertexWithoutY", kTerrain + "10\n0\n10\n20\n20\n10\n" + kEnd, 0},
    DamagedCase{"SectionWithoutName", "0\nSECTION\n8\nENTITIES\n0\nEOF\n", 0}),
    table::RowName());

// LINE entities on the boundary layer, in a file that declares UTF-8.
std::string LineFile(const std::vector<std::array<double, 4>>& lines)
{
    std::string dxf = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1021\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    for (const auto& l : lines) {
        dxf += "0\nLINE\n8\n地層境界\n";
        // For i = 0 to 3 the codes are 10, 20, 11 and 21: x and y of the start, then of the end.
        // The numbers need their shortest exact form, since six fixed decimals would turn
        // 4.999999e-7 into 0.000000 and spoil the rows about tiny gaps.
        for (int i = 0; i < 4; ++i)
            dxf += std::to_string(i % 2 == 0 ? 10 + i / 2 : 20 + i / 2) + "\n" + FormatShortest(l[static_cast<size_t>(i)]) + "\n";
    }
    return dxf + kEnd;
}

struct ChainCase : table::Row {
    std::vector<std::array<double, 4>> lines;  // x1, y1, x2, y2
    // Two lines joined into one shape give {3}, two that stay apart give {2, 2}.
    std::vector<size_t> sizes;                  // points of each shape
    bool firstClosed;
};

class DxfChainTest : public testing::TestWithParam<ChainCase> {};

TEST_P(DxfChainTest, LinesMeetWithinAMicrometre)
{
    CPqrbIn library;
    library.SetLayerName(kLayers);
    ASSERT_EQ(library.ReadCadData(LineFile(GetParam().lines), kAppSwitches), 1);
    // The sizes are read by index below, so a wrong number of shapes ends the test here.
    ASSERT_EQ(library.GetShapeCount(1), static_cast<int>(GetParam().sizes.size()));
    for (size_t i = 0; i < GetParam().sizes.size(); ++i)
        EXPECT_EQ(library.GetPointCount(1, static_cast<int>(i)), static_cast<int>(GetParam().sizes[i])) << i;
    std::int32_t closed = -1;
    const Polyline first = ShapeOf(library, 1, 0, &closed);
    EXPECT_EQ(closed, GetParam().firstClosed ? 1 : 0);
    if (GetParam().firstClosed) {
        // Compared exactly: the end of a ring must be the very point it started from, not one
        // close to it.
        EXPECT_EQ(first.front(), first.back());
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, DxfChainTest, testing::Values(
    ChainCase{"EndsAcrossAGridLineMeet", {{0, 0, 1, 4.999999e-7}, {1, 5.000001e-7, 2, 0}}, {3}, false},
    ChainCase{"EndsFartherApartDoNot", {{0, 0, 1, 0}, {1, 2e-6, 2, 0}}, {2, 2}, false},
    ChainCase{"RingWithNoiseClosesExactly",
              {{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 3e-7, -4e-7}}, {5}, true},
    ChainCase{"LineShorterThanTheToleranceIsNone", {{0, 0, 1, 0}, {1, 0, 1 + 5e-7, 0}, {1, 0, 2, 0}}, {3}, false},
    // The ends of a line of slope -31 fall into one bucket of a hash that only adds x * 31 and y.
    ChainCase{"ChainOfSlopeMinus31StaysOneChain",
              {{2, -62, 3, -93}, {0, 0, 1, -31}, {3, -93, 4, -124}, {1, -31, 2, -62}}, {5}, false}),
    table::RowName());

TEST(DxfRead, FileTooLargeForMemoryReadsNothing)
{
    const std::string path = WriteDxf("TooLarge", "R2000", "cp932", kTwoTerrains);
    // The copy is enlarged instead of the file itself, because the small file is read first to
    // give the library shapes that the failed read must leave alone.
    const std::string huge = path + ".huge";
    std::filesystem::copy_file(path, huge, std::filesystem::copy_options::overwrite_existing);
    // 100 MiB, well above the 64 MiB allowed below, so the content cannot be held in memory at
    // once.
    std::filesystem::resize_file(huge, 100 << 20);
    CPqrbIn library;
    library.SetLayerName(kLayers);
    ASSERT_EQ(library.OpenCadFile(path, kAppSwitches), 1);
    {
        // The limit ends with this block, and the checks after it can allocate freely again.
        // Running out of memory has to come back as 0, not as an exception that leaves
        // OpenCadFile.
        const ScopedAllocationLimit limit(64 << 20);
        EXPECT_EQ(library.OpenCadFile(huge, kAppSwitches), 0);
    }
    EXPECT_EQ(library.GetShapeCount(0), 2) << "shapes unchanged";
    // Keeps the 100 MiB file from staying in the output folder.
    std::filesystem::remove(huge);
}

}  // namespace
