/*
 * Checks the saving, pre-checking and opening of project files on a real temporary folder: exact
 * bytes, round trips, refusals, repairs of older files and what the application is told.
 * SaveDataFile writes the cases held by the services object, OpenDataFile adds documents to it,
 * and ReadDataFile in READ_LIST mode fills a vector of the caller instead. These functions reach
 * the services without being passed them, so an instance must exist before a call, and a test that
 * saves and reopens clears it in between. The parameterised suites share the fixture and build
 * their input by splicing JSON text with FileWith, CaseWith and Range.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "files/AppSetting.h"
#include "files/DocumentFile.h"
#include "tests/files/ProjectFixture.h"
#include "tests/support/AllocationLimit.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TableRow.h"

using namespace Dataset;

namespace {

class DocumentFileTest : public testing::Test {
protected:
    ScopedCaseListServices services;
    TempFolder folder;
    // Must stay declared after folder: members are initialised in declaration order, and this
    // initialiser calls folder.File.
    std::string file = folder.File("project.vnt");

    // Saves the current cases and returns the file's raw bytes. It uses EXPECT because the ASSERT
    // macros need a function returning void, so after a failed save the caller still goes on with
    // whatever the file holds.
    std::string SaveBytes()
    {
        EXPECT_TRUE(SaveDataFile(file));
        return TempFolder::Read(file);
    }
    // Reads in list mode, which hands back copies and opens no documents. The message is
    // overwritten even when the reader gives none, so a test can reuse one string and see an
    // earlier warning disappear.
    std::vector<CCase> List(const std::string& path, std::string* message = nullptr)
    {
        std::vector<CCase> cases;
        std::string text;
        EXPECT_TRUE(ReadDataFile(path, READ_LIST, text, cases)) << path;
        if (message)
            *message = text;
        return cases;
    }
};

TEST_F(DocumentFileTest, EmptyProjectIsTypeAndVersionOnly)
{
    // Without a case there is no casearray, and no site or place either, since those texts come
    // from the first case. The open below shows that the reader accepts a file lacking them.
    EXPECT_EQ(SaveBytes(), "{\"filetype\":\"TORVA_SOFTWARE_VANTRELLA_DOC\",\"fileversion\":0}\r\n");
    EXPECT_TRUE(CheckDataFile(file));
    EXPECT_TRUE(OpenDataFile(file));
    EXPECT_TRUE(services.GetCaseList().empty());
}

// One case with a line, a stratum, a range with one pile, a span and an area,
// written out by hand: keys sorted, compact, doubles keep ".0", CR LF at the end.
TEST_F(DocumentFileTest, OutputIsByteExact)
{
    CCase& c = *services.NewCaseDocument();
    c.site = "S";
    c.place = "P";
    // The plan coordinates follow the label in the order planY, planX. This unlabelled first point
    // therefore becomes [0.0,10.0,"_TAG_SP_",100.0,200.0], the marker filling the label's
    // position.
    CVertex first(0, 10);
    first.planY = 100;
    first.planX = 200;
    c.lines[0].points = {first, CVertex(10, 12.5)};
    CPolygon clay(LINE_STRATUM_POLYGON, "粘土", 0);
    clay.fill = 0x0080FF;  // orange, written blue byte first
    clay.labelPoint = CVertex(5, 8);
    clay.roundAdjust = true;
    clay.points = {CVertex(0, 10), CVertex(10, 10), CVertex(5, 5)};
    c.strata.push_back(clay);
    CPlaceRange range;
    range.name = "範囲 1";
    range.fieldright = 10;
    CPile pile(5, 11.25, 11.25, 3);
    pile.joint = {6};
    // The values are the id, the rounded length and the exact one, written as "id", "len" and
    // "noroundlen". The exact length 8.25 matches the pile's top 11.25 minus its bottom 3.
    pile.sakuko = {CDrillLength{0, 8.3, 8.25}};
    range.piles = {pile};
    c.placement.placements = {range};
    c.placement.placeselect = 0;
    CScaffold span;
    span.y = 15;
    // Range 0, pile 0 at both ends. The x of each end comes from that pile, which is why the
    // expected text has 5.0 for x_start and x_end, and why the placement has to be filled in
    // before this call.
    span.SetStart(c.placement, 0, 0);
    span.SetEnd(c.placement, 0, 0);
    c.scaffolds.scaffolds = {span};
    CPolygon area(LINE_STRATUM_POLYGON, "", 0);
    area.fill = 0xC0C0C0;
    area.labelPoint = CVertex(5, 13);
    area.points = {CVertex(4, 15), CVertex(6, 15)};
    area.points[0].label = "a";
    c.scaffolds.scaffold_hatch = {area};
    // An unset extension is not left out of the file: it is written as the number -9e+32.
    c.scaffolds.scaffold_extension_left = UNSET_VALUE;

    // Values not set above appear with their defaults, such as "pitch":2.0 or
    // "scaffold_extension_right":2.25, so changing a default of a new case or range changes this
    // text too. Lines without points get no "vertex" key, and table switches that were never set
    // are written as false.
    const std::string expected =
        R"({"casearray":[{"bikou":"","casename":"ケース 1","guage":{"bd_coord":false,"bd_scaffold":false,"style":0,)"
        R"("tb_fill":false,"tb_hung":false,"tb_pipe":false},"inputlines":[{"linecolor":"000000","name":"地形","type":0,)"
        R"("vertex":[[0.0,10.0,"_TAG_SP_",100.0,200.0],[10.0,12.5,"_TAG_EP_"]]},{"linecolor":"0000b4","name":"すべり線",)"
        R"("type":1},{"linecolor":"007878","name":"根入れ線","type":2},{"linecolor":"3c3c3c","name":"現況地形","type":3},)"
        R"({"linecolor":"787878","name":"地層境界-1","type":4}],"place_num_reverseflg":false,"placements":[{"angle":0.0,)"
        R"("avoid_0":1.0,"avoid_1":1.0,"avoid_2":1.0,"base_left":0.0,"base_right":0.0,"base_x":0.0,"fieldleft":0.0,)"
        R"("fieldright":10.0,"headerstr":"","headnumber":0,"how":0,"len_head":0.0,"len_maximum":6.0,"len_minimum":0.0,)"
        R"("len_neire":4.0,"name":"範囲 1","numcontinue":0,"piles":[{"bottom":3.0,"ground":11.25,"joint":[6.0],)"
        R"("sakuko":[{"id":0,"len":8.3,"noroundlen":8.25}],"top":11.25,"x":5.0}],"pitch":2.0,"round_top":0.0,)"
        R"("round_val":0.5,"useWeakdepth":0,"weakdepth":0.0,"zai":{"code":1,"d":500.0,"fill":0,"innormal":0,)"
        R"("macine":0,"name":"","t":10.0}}],"placeselect":0,"scaffold_extension_left":-9e+32,)"
        R"("scaffold_extension_right":2.25,"scaffold_hatch":[{"fillcolor":"c0c0c0","innerpoint":[5.0,13.0],)"
        R"("linecolor":"000000","name":"","type":5,"vertex":[[4.0,15.0,"a"],[6.0,15.0]]}],"scaffolds":[)"
        R"({"pile_end_pileid":0,"pile_end_placeid":0,"pile_start_pileid":0,"pile_start_placeid":0,"x_end":5.0,)"
        R"("x_start":5.0,"y":15.0}],"section":"","sitearea":[0.0,100.0,100.0,150.0],"stratum":[{"fillcolor":"0080ff",)"
        R"("innerpoint":[5.0,8.0],"isroundadjust":true,"linecolor":"000000","name":"粘土","type":5,)"
        R"("vertex":[[0.0,10.0],[10.0,10.0],[5.0,5.0]]}],"title":""}],"filetype":"TORVA_SOFTWARE_VANTRELLA_DOC",)"
        R"("fileversion":0,"place":"P","site":"S"})"
        "\r\n";
    EXPECT_EQ(SaveBytes(), expected);
}

TEST_F(DocumentFileTest, FullProjectRoundTripsAndSavesToTheSameBytes)
{
    OpenFullProject(services);
    // Copies the cases by value, because the list is cleared below and the comparison needs their
    // state from before the save.
    const std::vector<CCase> saved = [&] {
        std::vector<CCase> copy;
        for (const CCase* c : services.GetCaseList())
            copy.push_back(*c);
        return copy;
    }();
    const std::string bytes = SaveBytes();
    EXPECT_EQ(SaveBytes(), bytes) << "the same project saved twice";

    services.Clear();
    ASSERT_TRUE(CheckDataFile(file));
    ASSERT_TRUE(OpenDataFile(file));
    const std::vector<CCase*> opened = services.GetCaseList();
    ASSERT_EQ(opened.size(), saved.size());
    for (size_t i = 0; i < saved.size(); ++i) {
        ExpectSameStoredCase(saved[i], *opened[i]);
        // The file holds one site for the project: the first case's.
        EXPECT_EQ(opened[i]->site, saved[0].site);
        EXPECT_EQ(opened[i]->place, saved[0].place);
        EXPECT_EQ(services.GetCaseTitle(static_cast<int>(i)), saved[i].caseName);
    }
    // The reopened cases now share the first case's site and place. The bytes still match because
    // the file stores just that one pair.
    EXPECT_EQ(SaveBytes(), bytes) << "an opened project saved again";

    const std::vector<CCase> listed = List(file);
    ASSERT_EQ(listed.size(), saved.size());
    ExpectSameStoredCase(saved[0], listed[0]);
}

// Written without the library's tree, the file is still what the library
// writes for it: sorted keys, its numbers, its escapes.
TEST_F(DocumentFileTest, FileIsTheLibrarysDumpOfItsOwnValue)
{
    OpenFullProject(services);
    CCase& c = *services.GetCaseList()[0];
    // Covers the escapes where a hand-made writer easily differs from the library: quotes,
    // backslash, CR LF, tab, a control character, 0x7F and a character outside the basic plane.
    // Negative zero, 1e-7 and the "/" label below do the same for number forms and for a character
    // that needs no escape.
    c.remarks = "引用 \"a\\b\" 改行\r\n タブ\t 制御\x01\x7f 😀";
    c.lines[0].points.emplace_back(-0.0, 1e-7);
    c.lines[0].points.back().label = "/";
    // The library dumps NaN as null. A writer that printed "nan" would make the parse below throw.
    c.scaffolds.scaffold_extension_left = std::nan("");
    const std::string bytes = SaveBytes();
    ASSERT_GT(bytes.size(), 2u);
    // Parsing skips the closing CR LF as whitespace and dump() does not produce it, so it is added
    // back before comparing.
    EXPECT_EQ(nlohmann::json::parse(bytes).dump() + "\r\n", bytes);
}

// ---- point arrays of a line

struct PointCase : table::Row {
    std::vector<CVertex> points;
    const char* vertex;  // the "vertex" value written
};

// Builds a vertex in one expression for the tables. The plan arguments come as planY, then planX,
// the order in which they are stored; leaving one at UNSET_VALUE gives a point with half a plan
// position.
CVertex Point(double x, double y, const char* label = "", double planY = UNSET_VALUE, double planX = UNSET_VALUE)
{
    CVertex v(x, y);
    v.label = label;
    v.planY = planY;
    v.planX = planX;
    return v;
}

class PointArrayTest : public DocumentFileTest, public testing::WithParamInterface<PointCase> {};

TEST_P(PointArrayTest, WrittenAndReadBack)
{
    CCase& c = *services.NewCaseDocument();
    c.lines[0].points = GetParam().points;
    const std::string bytes = SaveBytes();
    // Finds the first line's points by text. This relies on sorted keys: "name", "type" and
    // "vertex" stand next to each other with nothing in between.
    const std::string key = "\"地形\",\"type\":0,\"vertex\":";
    const auto at = bytes.find(key);
    ASSERT_NE(at, std::string::npos);
    // Compares just as many characters as the expected value has. The expected texts run to the
    // closing "]]", so an additional point or element would still show up as a difference.
    EXPECT_EQ(bytes.substr(at + key.size(), std::string(GetParam().vertex).size()), GetParam().vertex);

    const std::vector<CCase> read = List(file);
    ASSERT_EQ(read.size(), 1u);
    const std::vector<CVertex>& back = read[0].lines[0].points;
    ASSERT_EQ(back.size(), GetParam().points.size());
    // Markers have to vanish on reading: an unlabelled first point is written with "_TAG_SP_" but
    // must come back with an empty label, the same as it had before the save.
    for (size_t i = 0; i < back.size(); ++i)
        EXPECT_EQ(back[i].label, GetParam().points[i].label) << i;
}

// The first point takes the start marker and the last the end marker, unless it has a label of its
// own; a single point counts as the start. Plan coordinates occupy the places after the label, so
// a middle point without a label loses them, and a point with just one of the two values is
// written without either.
INSTANTIATE_TEST_SUITE_P(Lines, PointArrayTest, testing::Values(
    PointCase{"OnePointIsMarkedStart", {Point(1, 2)}, R"([[1.0,2.0,"_TAG_SP_"]])"},
    PointCase{"TwoPointsAreMarkedStartAndEnd", {Point(1, 2), Point(3, 4)}, R"([[1.0,2.0,"_TAG_SP_"],[3.0,4.0,"_TAG_EP_"]])"},
    PointCase{"UnlabelledMiddleIsAPair", {Point(1, 2), Point(3, 4), Point(5, 6)},
              R"([[1.0,2.0,"_TAG_SP_"],[3.0,4.0],[5.0,6.0,"_TAG_EP_"]])"},
    PointCase{"LabelledMiddleCarriesPlan", {Point(1, 2), Point(3, 4, "BP", 7, 8), Point(5, 6)},
              R"([[1.0,2.0,"_TAG_SP_"],[3.0,4.0,"BP",7.0,8.0],[5.0,6.0,"_TAG_EP_"]])"},
    PointCase{"UnlabelledMiddleDropsPlan", {Point(1, 2), Point(3, 4, "", 7, 8), Point(5, 6)},
              R"([[1.0,2.0,"_TAG_SP_"],[3.0,4.0],[5.0,6.0,"_TAG_EP_"]])"},
    PointCase{"OnePlanCoordinateIsNotWritten", {Point(1, 2, "", 7), Point(3, 4, "", UNSET_VALUE, 8)},
              R"([[1.0,2.0,"_TAG_SP_"],[3.0,4.0,"_TAG_EP_"]])"},
    PointCase{"LabelReplacesTheMarker", {Point(1, 2, "始点", 7, 8), Point(3, 4, "終点")},
              R"([[1.0,2.0,"始点",7.0,8.0],[3.0,4.0,"終点"]])"},
    PointCase{"UnsetValueIsWrittenAsIs", {Point(UNSET_VALUE, 2)}, R"([[-9e+32,2.0,"_TAG_SP_"]])"}),
    table::RowName());

// ---- reading stored texts

const char* const DAMAGED = "データファイルが壊れているため開けません。";

// A file around one stored case; `version` "" leaves the version out.
std::string FileWith(const std::string& caseObject, const std::string& version = "0")
{
    // The case text is pasted between the array's brackets as it is. A caller can therefore pass
    // several objects joined by commas, or something that is no object at all.
    std::string text = R"({"filetype":"TORVA_SOFTWARE_VANTRELLA_DOC")";
    if (!version.empty())
        text += ",\"fileversion\":" + version;
    return text + R"(,"site":"現場","place":"場所","casearray":[)" + caseObject + "]}";
}

// The smallest case object the reader accepts, with more keys spliced in.
std::string CaseWith(const std::string& keys = "")
{
    // The fourth number of "sitearea" is the upper y of the drawing range, so a case built here
    // has a rangeMax.y of 3.
    return R"({"casename":"c","sitearea":[0,1,2,3])" + (keys.empty() ? "" : "," + keys) + "}";
}

// Three line objects without the enclosing brackets, so that a test can append a fourth one after
// a comma.
const std::string TERRAIN = R"({"name":"地形","type":0,"linecolor":"000000"},{"name":"すべり線","type":1,"linecolor":"0000b4"},)"
                            R"({"name":"根入れ線","type":2,"linecolor":"007878"})";
// Enough keys for a range to be read. The angle, the avoid values, round_top, the weak depth pair,
// the material and the piles are absent, which makes them the optional ones.
const std::string RANGE_KEYS = R"("base_left":0,"base_right":0,"base_x":0,"fieldleft":0,"fieldright":10,"headerstr":"",)"
                               R"("headnumber":1,"how":0,"len_head":0,"len_maximum":6,"len_minimum":0,"len_neire":4,)"
                               R"("name":"r","numcontinue":0,"pitch":2,"round_val":0.5)";
// The added text may repeat a key from RANGE_KEYS, and the later value wins: "how":2.9 placed
// after "how":0 is read as 2. Several integer rows below depend on this.
std::string Range(const std::string& more = "") { return "{" + RANGE_KEYS + (more.empty() ? "" : "," + more) + "}"; }
const std::string PILE = R"({"x":5,"ground":10,"top":9.5,"bottom":1})";

struct ReadCase : table::Row {
    std::string text;
    bool ok;
    // Runs for accepted rows only. An empty function means that the row needs no more than the
    // checks common to accepted reads.
    std::function<void(const CCase&)> check = {};
};

class ReadTest : public DocumentFileTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(ReadTest, ListMode)
{
    TempFolder::Write(file, GetParam().text);
    std::vector<CCase> cases;
    std::string message;
    ASSERT_EQ(ReadDataFile(file, READ_LIST, message, cases), GetParam().ok);
    if (!GetParam().ok) {
        EXPECT_TRUE(cases.empty()) << "a failed read keeps no records";
        EXPECT_EQ(message, DAMAGED) << "the case-copy dialog shows why";
        return;
    }
    ASSERT_EQ(cases.size(), 1u);
    // A case with fewer stored lines is filled up to the four fixed ones, so this holds even for a
    // row that stores a single line.
    EXPECT_GE(cases[0].lines.size(), 4u);
    if (GetParam().check)
        GetParam().check(cases[0]);
}

// A missing key and a null are not treated alike for all fields. A null avoid_0 keeps the
// defaults, but a null round_top or guage fails the read. Some keys form groups: avoid_0 with a
// value requires the other avoid values, and a material object must be complete, so "zai" with
// just a diameter is refused.
INSTANTIATE_TEST_SUITE_P(Keys, ReadTest, testing::Values(
    ReadCase{"MinimalCaseGetsTheFixedLinesAndRootTexts", FileWith(CaseWith()), true, [](const CCase& c) {
        ASSERT_EQ(c.lines.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(c.lines[i].name, CCase::MakeDefaultLine(i).name);
            EXPECT_EQ(c.lines[i].colour, CCase::MakeDefaultLine(i).colour);
        }
        EXPECT_EQ(c.site, "現場");
        EXPECT_EQ(c.place, "場所");
        EXPECT_EQ(c.rangeMax.y, 3);
        // -1 stands for no selection; it is what a case without a "placements" key ends up with.
        EXPECT_EQ(c.placement.placeselect, -1);
        EXPECT_EQ(c.scaffolds.scaffold_extension_left, 2.25);
    }},
    ReadCase{"ThreeStoredLinesGetTheExistingTerrain", FileWith(CaseWith(R"("inputlines":[)" + TERRAIN + "]")), true,
             [](const CCase& c) {
                 // This file has version 0, so the added fourth line comes from the ordinary
                 // filling up to four lines and not from the repair of files without a version.
                 ASSERT_EQ(c.lines.size(), 4u);
                 EXPECT_EQ(c.lines[2].name, "根入れ線");
                 EXPECT_EQ(c.lines[3].name, "現況地形");
                 EXPECT_EQ(c.lines[3].type, LINE_EXISTING_TERRAIN);
             }},
    ReadCase{"MarkerLabelsReadAsNoLabel",
             FileWith(CaseWith(R"("inputlines":[{"name":"地形","type":0,"linecolor":"000000","vertex":)"
                               R"([[0,1,"_TAG_SP_"],[2,3,"_TAG_EP_",5,6],[4,5,"x"]]}])")),
             true,
             [](const CCase& c) {
                 const auto& p = c.lines[0].points;
                 // Markers are recognised by their text and not by position: "_TAG_EP_" sits on
                 // the second of three points here, is still dropped, and the plan values behind
                 // it are kept.
                 ASSERT_EQ(p.size(), 3u);
                 EXPECT_EQ(p[0].label, "");
                 EXPECT_FALSE(p[0].HasPlan());
                 EXPECT_EQ(p[1].label, "");
                 EXPECT_EQ(p[1].planY, 5);
                 EXPECT_EQ(p[1].planX, 6);
                 EXPECT_EQ(p[2].label, "x");
             }},
    ReadCase{"PlanNeedsBothElements",
             FileWith(CaseWith(R"("inputlines":[{"name":"a","type":0,"linecolor":"0","vertex":[[0,1,"a",5]]}])")), false},
    ReadCase{"LabelMustBeText",
             FileWith(CaseWith(R"("inputlines":[{"name":"a","type":0,"linecolor":"0","vertex":[[0,1,2]]}])")), false},
    ReadCase{"PointNeedsTwoNumbers",
             FileWith(CaseWith(R"("inputlines":[{"name":"a","type":0,"linecolor":"0","vertex":[[0]]}])")), false},
    ReadCase{"LineNeedsItsName", FileWith(CaseWith(R"("inputlines":[{"type":0,"linecolor":"0"}])")), false},
    ReadCase{"StratumPointTakesItsLabel",
             FileWith(CaseWith(R"("stratum":[{"name":"粘土","type":5,"linecolor":"000000","fillcolor":"ff8000",)"
                               R"("innerpoint":[1,2],"vertex":[[0,0,"p"],[1,0],[1,1]]}])")),
             true,
             [](const CCase& c) {
                 ASSERT_EQ(c.strata.size(), 1u);
                 EXPECT_EQ(c.strata[0].fill, 0xFF8000u);
                 EXPECT_FALSE(c.strata[0].roundAdjust);
                 EXPECT_EQ(c.strata[0].points[0].label, "p");
                 EXPECT_EQ(c.strata[0].labelPoint.y, 2);
             }},
    ReadCase{"DrillingWithoutExactLengthTakesTheRounded",
             FileWith(CaseWith(R"("placements":[)" +
                               Range(R"("piles":[{"x":5,"ground":10,"top":9.5,"bottom":1,"joint":null,)"
                                     R"("sakuko":[{"id":0,"len":3.5},{"id":1,"len":5,"noroundlen":null}]}])") +
                               R"(],"placeselect":0)")),
             true,
             [](const CCase& c) {
                 // The first drilling lacks "noroundlen" and the second has it as null; both fall
                 // back to their "len", 3.5 and 5. A null joint list reads as an empty one.
                 const CPile& pile = c.placement.placements.at(0).piles.at(0);
                 EXPECT_TRUE(pile.joint.empty());
                 ASSERT_EQ(pile.sakuko.size(), 2u);
                 EXPECT_EQ(pile.sakuko[0].noroundlen, 3.5);
                 EXPECT_EQ(pile.sakuko[1].noroundlen, 5);
             }},
    ReadCase{"StratumIdPastTheStrataIsKept",
             FileWith(CaseWith(R"("placements":[)" + Range(R"("piles":[{"x":5,"ground":10,"top":9.5,"bottom":1,)"
                                                           R"("sakuko":[{"id":99,"len":3.5}]}])") +
                               R"(],"placeselect":0)")),
             true, [](const CCase& c) { EXPECT_EQ(c.placement.placements.at(0).piles.at(0).sakuko.at(0).id, 99); }},
    ReadCase{"RangeKeepsNewValuesOfMissingOptionalKeys",
             FileWith(CaseWith(R"("placements":[)" + Range() + R"(],"placeselect":7,"place_num_reverseflg":true)")), true,
             [](const CCase& c) {
                 const CPlaceRange& r = c.placement.placements.at(0);
                 EXPECT_EQ(r.zai.d, 500);
                 EXPECT_EQ(r.zai.code, 1);
                 EXPECT_EQ(r.avoid_0, 1);
                 EXPECT_EQ(r.round_top, 0);
                 // The selection is taken as stored: 7 is kept although there is one range, so
                 // code using placeselect has to check it against the number of ranges.
                 EXPECT_EQ(c.placement.placeselect, 7);
                 EXPECT_TRUE(c.placement.place_num_reverseflg);
             }},
    ReadCase{"RangeNeedsItsRequiredKeys",
             FileWith(CaseWith(R"("placements":[{"name":"r"}],"placeselect":0)")), false},
    ReadCase{"AvoidGroupIsReadWhole", FileWith(CaseWith(R"("placements":[)" + Range(R"("avoid_0":2)") +
                                                        R"(],"placeselect":0)")), false},
    ReadCase{"AvoidNullKeepsTheDefaults", FileWith(CaseWith(R"("placements":[)" + Range(R"("avoid_0":null)") +
                                                            R"(],"placeselect":0)")), true},
    ReadCase{"MaterialIsReadWhole", FileWith(CaseWith(R"("placements":[)" + Range(R"("zai":{"d":600})") +
                                                      R"(],"placeselect":0)")), false},
    ReadCase{"RoundTopNullFails", FileWith(CaseWith(R"("placements":[)" + Range(R"("round_top":null)") +
                                                    R"(],"placeselect":0)")), false},
    ReadCase{"PlacementsNullIsNoRangesButNeedsTheSelection", FileWith(CaseWith(R"("placements":null)")), false},
    ReadCase{"PlacementsNullReadsAsEmpty", FileWith(CaseWith(R"("placements":null,"placeselect":3)")), true,
             [](const CCase& c) {
                 // Null counts as a present but empty list. The selection is therefore still read,
                 // and the row before this one shows that leaving it out makes the read fail.
                 EXPECT_TRUE(c.placement.placements.empty());
                 EXPECT_EQ(c.placement.placeselect, 3);
             }},
    ReadCase{"WithoutRangesTheSelectionIsNotRead",
             FileWith(CaseWith(R"("placeselect":2,"place_num_reverseflg":true)")), true, [](const CCase& c) {
                 // Here the "placements" key itself is missing, so the stored selection 2 and the
                 // reverse flag are ignored and the defaults stay.
                 EXPECT_EQ(c.placement.placeselect, -1);
                 EXPECT_FALSE(c.placement.place_num_reverseflg);
             }},
    ReadCase{"IntegerFieldTakesFloatAndBoolean",
             FileWith(CaseWith(R"("placements":[)" + Range(R"("how":2.9,"numcontinue":true)") +
                               R"(],"placeselect":-0.5)")),
             true,
             [](const CCase& c) {
                 // Fractions are cut towards zero, 2.9 to 2 and -0.5 to 0, and true counts as 1.
                 // Values outside int are refused by the next rows instead of being wrapped:
                 // 4294967296 would otherwise narrow to 0.
                 EXPECT_EQ(c.placement.placements.at(0).how, 2);
                 EXPECT_EQ(c.placement.placements.at(0).numcontinue, 1);
                 EXPECT_EQ(c.placement.placeselect, 0);
             }},
    ReadCase{"IntegerBeyondIntFails", FileWith(CaseWith(R"("placements":[)" + Range(R"("headnumber":4294967296)") +
                                                        R"(],"placeselect":0)")), false},
    ReadCase{"HugeFloatIntegerFails", FileWith(CaseWith(R"("placements":[)" + Range(R"("how":1e300)") +
                                                        R"(],"placeselect":0)")), false},
    ReadCase{"NumberFieldRefusesBooleans", FileWith(CaseWith(R"("placements":[)" + Range(R"("angle":true)") +
                                                            R"(],"placeselect":0)")), false},
    ReadCase{"BooleanFieldRefusesNumbers",
             FileWith(CaseWith(R"("placements":[)" + Range() + R"(],"placeselect":0,"place_num_reverseflg":1)")), false},
    ReadCase{"GuageWithoutSwitchesKeepsThemOff", FileWith(CaseWith(R"("guage":{"style":1,"tb_hung":null})")), true,
             [](const CCase& c) {
                 // "tb_hung" decides whether the switches are read. Null counts as missing, so the
                 // map stays empty, which differs from five switches stored as false.
                 EXPECT_EQ(c.tables.style, 1);
                 EXPECT_TRUE(c.tables.switches.empty());
             }},
    ReadCase{"GuageSwitchesAreReadTogether",
             FileWith(CaseWith(R"("guage":{"style":0,"tb_hung":true,"tb_pipe":false,"tb_fill":true,)"
                               R"("bd_scaffold":false,"bd_coord":true})")),
             true,
             [](const CCase& c) {
                 // The map keys 0 to 4 stand for tb_hung, tb_pipe, tb_fill, bd_scaffold and
                 // bd_coord in that order. Once "tb_hung" has a value the others are required, as
                 // the next row shows.
                 EXPECT_EQ(c.tables.switches, (std::map<int, bool>{{0, true}, {1, false}, {2, true}, {3, false}, {4, true}}));
             }},
    ReadCase{"GuageSwitchMissingFails", FileWith(CaseWith(R"("guage":{"style":0,"tb_hung":true})")), false},
    ReadCase{"GuageNullFails", FileWith(CaseWith(R"("guage":null)")), false},
    ReadCase{"SpansFollowTheRangesRead",
             FileWith(CaseWith(R"("placements":[)" + Range(R"("piles":[)" + PILE + "," + PILE + "]") +
                               R"(],"placeselect":0,"scaffolds":[{"y":12,"x_start":99,"x_end":99,)"
                               R"("pile_start_placeid":-1,"pile_start_pileid":-1,"pile_end_placeid":0,"pile_end_pileid":7}],)"
                               R"("scaffold_extension_left":4,"scaffold_extension_right":null)")),
             true,
             [](const CCase& c) {
                 // The stored x values of 99 are not used: an end's x is worked out again from the
                 // pile it names. An end with the ids -1, -1 is attached to no pile and gets an
                 // unset x.
                 const CScaffold& span = c.scaffolds.scaffolds.at(0);
                 EXPECT_EQ(span.y, 12);
                 EXPECT_EQ(span.start, NO_PILE);
                 EXPECT_EQ(span.x_start, UNSET_VALUE);
                 // A pile id past the end is pulled back to the last pile, so 7 becomes 1 in a
                 // range of two piles. That needs a range to look in: a span naming range 0 in a
                 // case without ranges fails the read.
                 EXPECT_EQ(span.end, PileIndex(0, 1));
                 EXPECT_EQ(span.x_end, 5);
                 // The extensions count only if the "scaffolds" key is present. The next row
                 // stores 4 without that key and keeps 2.25, while a null "scaffolds" still lets
                 // the 4 through.
                 EXPECT_EQ(c.scaffolds.scaffold_extension_left, 4);
                 EXPECT_EQ(c.scaffolds.scaffold_extension_right, 2.25);
             }},
    ReadCase{"ExtensionsWithoutSpansAreNotRead",
             FileWith(CaseWith(R"("scaffold_extension_left":4,"scaffold_extension_right":5)")), true,
             [](const CCase& c) { EXPECT_EQ(c.scaffolds.scaffold_extension_left, 2.25); }},
    ReadCase{"ScaffoldsNullReadsTheExtensions",
             FileWith(CaseWith(R"("scaffolds":null,"scaffold_extension_left":4)")), true,
             [](const CCase& c) { EXPECT_EQ(c.scaffolds.scaffold_extension_left, 4); }},
    ReadCase{"SpanNamingNoRangeFails",
             FileWith(CaseWith(R"("scaffolds":[{"y":12,"x_start":0,"x_end":0,"pile_start_placeid":0,)"
                               R"("pile_start_pileid":0,"pile_end_placeid":0,"pile_end_pileid":0}])")),
             false},
    ReadCase{"SpanNeedsEveryKey",
             FileWith(CaseWith(R"("scaffolds":[{"y":12,"pile_start_placeid":-1,"pile_start_pileid":-1,)"
                               R"("pile_end_placeid":-1,"pile_end_pileid":-1}])")),
             false},
    ReadCase{"AreasAreRead",
             FileWith(CaseWith(R"("scaffold_hatch":[{"name":"","type":5,"linecolor":"000000","fillcolor":"c0c0c0",)"
                               R"("innerpoint":[1,2],"vertex":[[0,0,"a"],[1,0]]}])")),
             true,
             [](const CCase& c) {
                 ASSERT_EQ(c.scaffolds.scaffold_hatch.size(), 1u);
                 EXPECT_EQ(c.scaffolds.scaffold_hatch[0].points.at(0).label, "a");
             }},
    ReadCase{"SiteAreaNeedsFourNumbers", FileWith(R"({"casename":"c","sitearea":[0,1,2]})"), false},
    ReadCase{"CaseNameIsRequired", FileWith(R"({"sitearea":[0,1,2,3]})"), false},
    ReadCase{"CaseMustBeAnObject", FileWith("[1,2]"), false},
    ReadCase{"WrongTypeOfTextFails", FileWith(CaseWith(R"("title":5)")), false},
    ReadCase{"NullTextKeepsTheDefault", FileWith(CaseWith(R"("title":null,"bikou":"備考")")), true,
             [](const CCase& c) {
                 // A null text leaves the default in place, here the empty title, while a number
                 // in the same field makes the row above fail.
                 EXPECT_EQ(c.title, "");
                 EXPECT_EQ(c.remarks, "備考");
             }}),
    table::RowName());

// ---- old files without a version

struct LegacyCase : table::Row {
    std::string fourthLine;  // the stored line after the three first ones
    std::string version;
    std::vector<std::pair<const char*, int>> lines;  // name and type of lines 3 onwards
};

class LegacyTest : public DocumentFileTest, public testing::WithParamInterface<LegacyCase> {};

TEST_P(LegacyTest, LinesAreRepaired)
{
    // The fourth line is appended to the three fixed ones. An empty version text leaves
    // "fileversion" out of the file, and "null" writes the key without a value.
    TempFolder::Write(file, FileWith(CaseWith(R"("inputlines":[)" + TERRAIN + "," + GetParam().fourthLine + "]"),
                                     GetParam().version));
    const std::vector<CCase> cases = List(file);
    ASSERT_EQ(cases.size(), 1u);
    const std::vector<CLine>& lines = cases[0].lines;
    ASSERT_EQ(lines.size(), 3 + GetParam().lines.size());
    for (size_t i = 0; i < GetParam().lines.size(); ++i) {
        EXPECT_EQ(lines[3 + i].name, GetParam().lines[i].first) << i;
        EXPECT_EQ(lines[3 + i].type, GetParam().lines[i].second) << i;
    }
    // An inserted line has no stored colour to take over, so it must bring the default 0x3C3C3C
    // with it.
    if (lines[3].name == "現況地形") {
        EXPECT_EQ(lines[3].colour, 0x3C3C3Cu);
    }
}

// Two repairs apply to files without a version. If the fourth line is not of type 3, an existing
// terrain line is inserted before it; and a line with a boundary name but type 5 is turned into
// type 4. The last row stores such a line under version 0: its type stays 5 and nothing is
// inserted, because that version switches both repairs off.
INSTANTIATE_TEST_SUITE_P(Files, LegacyTest, testing::Values(
    LegacyCase{"BoundaryInFourthPlaceGetsExistingTerrain", R"({"name":"地層境界-1","type":4,"linecolor":"787878"})", "",
               {{"現況地形", 3}, {"地層境界-1", 4}}},
    LegacyCase{"ExistingTerrainInPlaceGetsNoInsertion", R"({"name":"現況地形","type":3,"linecolor":"3c3c3c"})", "",
               {{"現況地形", 3}}},
    LegacyCase{"LaterTypeGetsExistingTerrain", R"({"name":"弱層","type":7,"linecolor":"0"})", "", {{"現況地形", 3}, {"弱層", 7}}},
    LegacyCase{"BoundaryNameWithPolygonTypeBecomesBoundary", R"({"name":"地層境界-2","type":5,"linecolor":"0"})", "",
               {{"現況地形", 3}, {"地層境界-2", 4}}},
    LegacyCase{"NullVersionIsLegacy", R"({"name":"地層境界-1","type":4,"linecolor":"787878"})", "null",
               {{"現況地形", 3}, {"地層境界-1", 4}}},
    LegacyCase{"VersionZeroGetsNoRepairs", R"({"name":"地層境界-1","type":5,"linecolor":"787878"})", "0",
               {{"地層境界-1", 5}}}),
    table::RowName());

// A warning accompanies a successful list read. A negative version such as -3 gets one just like a
// missing version, while 0 leaves the message empty.
TEST_F(DocumentFileTest, ListModeWarnsAboutLegacyFiles)
{
    TempFolder::Write(file, FileWith(CaseWith(), ""));
    std::string message;
    EXPECT_EQ(List(file, &message).size(), 1u);
    EXPECT_EQ(message, "他ファイルからのケースコピーを行う場合、設定の確認と再計算を行ってください。");
    TempFolder::Write(file, FileWith(CaseWith(), "-3"));
    EXPECT_EQ(List(file, &message).size(), 1u);
    EXPECT_NE(message, "");
    TempFolder::Write(file, FileWith(CaseWith(), "0"));
    List(file, &message);
    EXPECT_EQ(message, "");
}

// ---- the pre-check and the reader's refusals

struct RefusalCase : table::Row {
    std::string text;  // the file; "<none>": no file at all
    bool checked;      // CheckDataFile passes
    const char* checkMessage;
    // An empty text means that the refused open shows nothing. The rows using it have already
    // failed the pre-check, which reports the problem itself.
    const char* readMessage;  // message of a refused read
    size_t memory = 0;        // the largest allocation that succeeds; 0: any
    std::function<std::string()> large = {};  // makes the file when the row runs
};

class RefusalTest : public DocumentFileTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, PreCheckAndReader)
{
    const RefusalCase& c = GetParam();
    if (c.text != "<none>")
        TempFolder::Write(file, c.large ? c.large() : c.text);
    // Set after the file is written, so that building a large text is not itself refused.
    std::optional<ScopedAllocationLimit> limit;
    if (c.memory)
        limit.emplace(c.memory);
    EXPECT_EQ(CheckDataFile(file), c.checked);
    if (c.checked) {
        EXPECT_TRUE(services.messages.empty());
    } else {
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].text, c.checkMessage);
        EXPECT_EQ(services.messages[0].caption, APP_TITLE);
    }
    // Drops the pre-check's message, so that what is counted below comes from the open alone.
    services.messages.clear();

    EXPECT_FALSE(OpenDataFile(file));
    // Lifted before the remaining checks, so that the test's own allocations are no longer
    // limited.
    limit.reset();
    if (*c.readMessage) {
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].text, c.readMessage);
        EXPECT_EQ(services.messages[0].caption, PROGRAM_DISPLAY_NAME);
        EXPECT_EQ(services.messages[0].type, MB_OK | MB_ICONWARNING);
    } else {
        EXPECT_TRUE(services.messages.empty());
    }
    EXPECT_TRUE(services.GetCaseList().empty());
    EXPECT_EQ(services.currentPath, "");
    EXPECT_TRUE(services.recentFiles.empty());
}

const char* const NOT_OPENED = "データファイルを開けません。";
const char* const NOT_OURS = "このファイルは Drevmark のデータファイルではありません。";

// The pre-check parses the text and looks at "filetype", nothing further. A later version, a
// damaged case or a casearray of the wrong type passes it and is refused by the reader. Text that
// does not parse gives a different message from valid JSON with a foreign type. The NUL rows make
// sure that such a byte counts as bad text and not as the end of the file.
INSTANTIATE_TEST_SUITE_P(Files, RefusalTest, testing::Values(
    RefusalCase{"NoFile", "<none>", false, NOT_OPENED, ""},
    RefusalCase{"NotJson", "not json", false, NOT_OPENED, ""},
    RefusalCase{"TruncatedJson", R"({"filetype":"TORVA_SOFTWARE_VANTRELLA_DOC","casearray":[{)", false, NOT_OPENED, ""},
    RefusalCase{"Null", "null", false, NOT_OPENED, ""},
    RefusalCase{"NoFileType", R"({"fileversion":0})", false, NOT_OURS, ""},
    RefusalCase{"NullFileType", R"({"filetype":null})", false, NOT_OURS, ""},
    RefusalCase{"NumericFileType", R"({"filetype":5})", false, NOT_OURS, ""},
    RefusalCase{"NotAnObject", R"(["TORVA_SOFTWARE_VANTRELLA_DOC"])", false, NOT_OURS, ""},
    RefusalCase{"OtherFileType", R"({"filetype":"OTHER"})", false, NOT_OURS, "このファイルは「Drevmark」のものではありません。"},
    RefusalCase{"LaterVersion", FileWith(CaseWith(), "1"), true, "", "このファイルでは対応できません。"},
    RefusalCase{"MuchLaterVersion", FileWith(CaseWith(), "1e300"), true, "", "このファイルでは対応できません。"},
    RefusalCase{"VersionNotANumber", FileWith(CaseWith(), "\"0\""), true, "", DAMAGED},
    RefusalCase{"CaseArrayNotAnArray", R"({"filetype":"TORVA_SOFTWARE_VANTRELLA_DOC","casearray":{}})", true, "", DAMAGED},
    RefusalCase{"SiteNotText", R"({"filetype":"TORVA_SOFTWARE_VANTRELLA_DOC","site":1,"casearray":[]})", true, "", DAMAGED},
    RefusalCase{"DamagedSecondCase", FileWith(CaseWith() + R"(,{"casename":"d"})"), true, "", DAMAGED},
    RefusalCase{"IntegerBeyondIntIsShownAsDamaged",
                FileWith(CaseWith(R"("placements":[)" + Range(R"("headnumber":2147483648)") + R"(],"placeselect":0)")),
                true, "", DAMAGED},
    RefusalCase{"NulByteBeforeMoreText", FileWith(CaseWith()) + std::string(1, '\0') + R"(,"casearray":[])", false,
                NOT_OPENED, ""},
    RefusalCase{"NulByteAtTheEnd", FileWith(CaseWith()) + std::string(1, '\0'), false, NOT_OPENED, ""},
    RefusalCase{"TextTooLongForMemory", "", false, NOT_OPENED, "", 30 << 20, [] {
        // The file is a little over 20 MiB and the limit is 30 MiB per allocation. One copy of the
        // text would fit, so the refusal comes from a larger block requested while reading.
        return R"({"filetype":"TORVA_SOFTWARE_VANTRELLA_DOC","site":")" + std::string(20 << 20, 'a') + "\"}";
    }}),
    table::RowName());

// ---- failures leave nothing half-done

TEST_F(DocumentFileTest, FailedOpenRemovesTheCasesItMadeAndTheCurrentPath)
{
    // The two complete cases come first, so their documents already exist when the third fails for
    // lack of a "sitearea". They have to be closed again.
    TempFolder::Write(file, FileWith(CaseWith() + "," + CaseWith() + R"(,{"casename":"broken"})"));
    services.SetProjectModified(false);
    EXPECT_FALSE(OpenDataFile(file));
    EXPECT_TRUE(services.GetCaseList().empty());
    EXPECT_EQ(services.currentPath, "");
    EXPECT_FALSE(services.IsProjectModified());
    EXPECT_EQ(services.documentFileName, "");
}

TEST_F(DocumentFileTest, FailedListReadKeepsTheListAsItWas)
{
    TempFolder::Write(file, FileWith(CaseWith() + R"(,{"casename":"broken"})"));
    // One entry is there beforehand. The good first case of the file must not be added to it or
    // replace it, so the reader may hand over its results only after the last case has been read.
    std::vector<CCase> cases(1);
    cases[0].caseName = "mine";
    std::string message;
    EXPECT_FALSE(ReadDataFile(file, READ_LIST, message, cases));
    ASSERT_EQ(cases.size(), 1u);
    EXPECT_EQ(cases[0].caseName, "mine");
}

// A document that cannot be created fails the read.
class NoDocumentServices : public ScopedCaseListServices {
public:
    int made = 0;
    // The first call succeeds and later ones return null. The test file therefore needs two cases:
    // the null comes with the second, when there is already a document to remove.
    CCase* NewCaseDocument() override { return made++ < 1 ? ScopedCaseListServices::NewCaseDocument() : nullptr; }
};

TEST(DocumentFileOpen, DocumentThatCannotBeCreatedFails)
{
    NoDocumentServices services;
    TempFolder folder;
    const std::string file = folder.File("two.vnt");
    TempFolder::Write(file, FileWith(CaseWith() + "," + CaseWith()));
    EXPECT_FALSE(OpenDataFile(file));
    EXPECT_TRUE(services.GetCaseList().empty());
}

// ---- what a save and an open tell the application

TEST_F(DocumentFileTest, SaveMarksEverythingSaved)
{
    OpenFullProject(services);
    // Marks the cases and the project as changed first, since the checks below would otherwise
    // pass without the save resetting anything.
    for (CCase* c : services.GetCaseList())
        c->SetModified(1);
    services.SetProjectModified(true);
    ASSERT_TRUE(SaveDataFile(file));
    for (const CCase* c : services.GetCaseList()) {
        EXPECT_EQ(c->modified, 0);
        EXPECT_EQ(c->tables.switches.size(), 5u) << "every switch written is now set";
    }
    EXPECT_FALSE(services.IsProjectModified());
    EXPECT_EQ(services.currentPath, file);
    EXPECT_EQ(services.documentFileName, "project.vnt");
    EXPECT_EQ(services.recentFiles, std::vector<std::string>{file});
    EXPECT_EQ(services.titleUpdates, 1);
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(DocumentFileTest, EmptyPathSavesNothing)
{
    services.NewCaseDocument()->SetModified(1);
    // Refused without a file being written, so the case has to stay marked as changed.
    EXPECT_FALSE(SaveDataFile(""));
    EXPECT_EQ(services.GetCaseList()[0]->modified, 1);
}

struct SaveFailure : table::Row {
    std::function<std::string(TempFolder&)> target;  // prepares the folder, gives the path
    bool byPermission = false;                       // root may write anyway
};

class SaveFailureTest : public DocumentFileTest, public testing::WithParamInterface<SaveFailure> {};

TEST_P(SaveFailureTest, LeavesFileFlagsAndPathAlone)
{
    if (GetParam().byPermission && geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    CCase& c = *services.NewCaseDocument();
    c.SetModified(1);
    services.SetProjectModified(true);
    // An earlier path makes a wrong update visible: the failed save must neither replace it nor
    // clear it.
    services.currentPath = "/earlier.vnt";
    const std::string target = GetParam().target(folder);
    const std::string before = TempFolder::Read(target);

    EXPECT_FALSE(SaveDataFile(target));
    EXPECT_EQ(TempFolder::Read(target), before);
    EXPECT_EQ(c.modified, 1);
    EXPECT_TRUE(services.IsProjectModified());
    EXPECT_EQ(services.currentPath, "/earlier.vnt");
    EXPECT_TRUE(services.recentFiles.empty());
    // A successful save fills in the switches it wrote. A failed one must not, because that would
    // alter the case although nothing was stored.
    EXPECT_TRUE(c.tables.switches.empty());
    // Gives back the write permission that the ReadOnlyFolder row took away, without which the
    // entries in the folder could not be deleted.
    chmod(folder.Path().c_str(), 0700);
    EXPECT_EQ(folder.Listing().find(".tmp"), std::string::npos) << "no temporary file left: " << folder.Listing();
}

INSTANTIATE_TEST_SUITE_P(Targets, SaveFailureTest, testing::Values(
    SaveFailure{"MissingFolder", [](TempFolder& f) { return f.File("none/project.vnt"); }},
    SaveFailure{"TargetIsAFolder", [](TempFolder& f) {
        mkdir(f.File("project.vnt").c_str(), 0700);
        return f.File("project.vnt");
    }},
    SaveFailure{"ReadOnlyFile", [](TempFolder& f) {
        TempFolder::Write(f.File("project.vnt"), "old project");
        // The folder stays writable, so renaming a finished temporary file over this one would
        // succeed on POSIX systems. The save must therefore respect the permission of the target
        // itself.
        chmod(f.File("project.vnt").c_str(), 0400);
        return f.File("project.vnt");
    }, true},
    SaveFailure{"ReadOnlyFolder", [](TempFolder& f) {
        TempFolder::Write(f.File("project.vnt"), "old project");
        // Comes after the write, because a folder with mode 0500 accepts no new entries.
        chmod(f.Path().c_str(), 0500);
        return f.File("project.vnt");
    }, true}),
    table::RowName());

// Text from outside that is not UTF-8 fails the save instead of escaping as an exception.
TEST_F(DocumentFileTest, TextThatIsNotUtf8FailsTheSave)
{
    CCase& c = *services.NewCaseDocument();
    c.SetModified(1);
    // The byte 0xFF cannot occur in UTF-8, so no valid JSON text can be made from these remarks.
    c.remarks = "\xff";
    EXPECT_FALSE(SaveDataFile(file));
    EXPECT_EQ(c.modified, 1);
    EXPECT_EQ(services.currentPath, "");
    EXPECT_EQ(folder.Listing(), "") << "nothing written";
}

TEST_F(DocumentFileTest, OpenTellsTheApplication)
{
    OpenFullProject(services);
    ASSERT_TRUE(SaveDataFile(file));
    // Removes what the save left in the services, so that the path, the recent files and the file
    // name checked below come from the open.
    services.Clear();
    CAppSetting setting;
    services.SetAppSetting(&setting);

    ASSERT_TRUE(OpenDataFile(file));
    EXPECT_EQ(services.GetCaseList().size(), 2u);
    EXPECT_EQ(services.currentPath, file);
    EXPECT_EQ(services.documentFileName, "project.vnt");
    EXPECT_EQ(services.recentFiles, std::vector<std::string>{file});
    // Once for the whole open and not once per case, as two cases were opened.
    EXPECT_EQ(services.viewResets, 1);
    EXPECT_EQ(setting.path_prjfile, file);
    EXPECT_TRUE(services.messages.empty());
    for (const CCase* c : services.GetCaseList())
        EXPECT_EQ(c->modified, 0);
}

// Each case's view takes the stored drawing range.
class RangeServices : public ScopedCaseListServices {
public:
    std::vector<std::pair<int, double>> ranges;  // case index, max y
    // Records the calls in order and does not pass them on to the base class.
    void SetCaseWorldRange(int n, const CVertex&, const CVertex& max) override { ranges.emplace_back(n, max.y); }
};

TEST(DocumentFileOpen, ViewsTakeTheStoredRange)
{
    RangeServices services;
    TempFolder folder;
    const std::string file = folder.File("ranges.vnt");
    // The cases differ in their fourth number, 3 and 30, so a range sent to the wrong view would
    // be noticed.
    TempFolder::Write(file, FileWith(CaseWith() + R"(,{"casename":"d","sitearea":[0,1,2,30]})"));
    ASSERT_TRUE(OpenDataFile(file));
    EXPECT_EQ(services.ranges, (std::vector<std::pair<int, double>>{{0, 3}, {1, 30}}));
}

// A read beside open cases addresses only the documents it made.
TEST(DocumentFileOpen, CasesAlreadyOpenKeepTheirWindows)
{
    RangeServices services;
    // Takes index 0 before the read. The documents made from the file therefore get 1 and 2, and a
    // reader that counted from 0 would change this case's range and title.
    services.NewCaseDocument()->caseName = "mine";
    services.SetCaseTitle(0, "mine");
    TempFolder folder;
    const std::string file = folder.File("more.vnt");
    TempFolder::Write(file, FileWith(CaseWith() + R"(,{"casename":"d","sitearea":[0,1,2,30]})"));
    std::string message;
    std::vector<CCase> none;
    ASSERT_TRUE(ReadDataFile(file, READ_OPEN, message, none));
    EXPECT_EQ(services.ranges, (std::vector<std::pair<int, double>>{{1, 3}, {2, 30}}));
    EXPECT_EQ(services.GetCaseTitle(0), "mine");
    EXPECT_EQ(services.GetCaseTitle(2), "d");

    TempFolder::Write(file, FileWith(CaseWith() + R"(,{"casename":"broken"})"));
    EXPECT_FALSE(ReadDataFile(file, READ_OPEN, message, none));
    // The three are "mine" and the two from the successful read. The failed read made one document
    // for its first case and has to remove exactly that one.
    ASSERT_EQ(services.GetCaseList().size(), 3u) << "only the cases of the failed read are closed";
    EXPECT_EQ(services.GetCaseTitle(0), "mine");
}

// ---- a project the program saved opens again

TEST_F(DocumentFileTest, ImportedSectionSavesAndReopens)
{
    OpenFullProject(services);
    CCase& c = *services.GetCaseList()[0];
    const std::string csv = folder.File("section.csv");
    // The import expects the ANSI code page, so the Japanese headings are converted first. The two
    // data rows become the two points of the terrain line counted at the end.
    TempFolder::Write(csv, Utf8ToAnsi("距離,地形標高,すべり面標高\r\n0,100,95\r\n10,102,96\r\n"));
    ASSERT_TRUE(c.ImportSectionCsv(csv));
    // The import drops spans and areas. A span naming a range that is not there would make the
    // saved file unreadable, so this matters for the reopening below.
    EXPECT_TRUE(c.scaffolds.scaffolds.empty());
    EXPECT_TRUE(c.scaffolds.scaffold_hatch.empty());
    EXPECT_TRUE(c.scaffolds.Validate(c.placement));

    ASSERT_TRUE(SaveDataFile(file));
    services.Clear();
    ASSERT_TRUE(OpenDataFile(file));
    ASSERT_EQ(services.GetCaseList().size(), 2u);
    EXPECT_EQ(services.GetCaseList()[0]->lines[0].points.size(), 2u);
}

TEST_F(DocumentFileTest, CaseWithoutRangesReopensWithNoSelection)
{
    CCase& c = *services.NewCaseDocument();
    // Sets a selection and a flag that refer to no range. Without ranges the reader ignores both,
    // so they come back as -1 and false whatever was set here.
    c.placement.placeselect = 4;
    c.placement.place_num_reverseflg = true;
    ASSERT_TRUE(SaveDataFile(file));
    const std::vector<CCase> cases = List(file);
    ASSERT_EQ(cases.size(), 1u);
    EXPECT_EQ(cases[0].placement.placeselect, -1);
    EXPECT_FALSE(cases[0].placement.place_num_reverseflg);
}

TEST_F(DocumentFileTest, RemovedSpansLoseTheExtensions)
{
    CCase& c = *services.NewCaseDocument();
    c.scaffolds.scaffold_extension_left = 5;
    c.scaffolds.scaffold_extension_right = 6;
    const std::string bytes = SaveBytes();
    EXPECT_NE(bytes.find("\"scaffold_extension_left\":5.0"), std::string::npos);
    // The closing quote belongs to the search text, which keeps it from matching longer keys. The
    // extensions are written but the "scaffolds" key is not, and without it the reader skips them,
    // so 5 and 6 come back as the default 2.25.
    EXPECT_EQ(bytes.find("\"scaffolds\""), std::string::npos);
    const std::vector<CCase> cases = List(file);
    EXPECT_EQ(cases.at(0).scaffolds.scaffold_extension_left, 2.25);
    EXPECT_EQ(cases.at(0).scaffolds.scaffold_extension_right, 2.25);
}

TEST_F(DocumentFileTest, ReadsAnyJsonWhitespace)
{
    // Puts line feeds, CR LF, a tab and blanks before, between and after the tokens. The program's
    // own files are compact, so the other round trips do not cover this.
    TempFolder::Write(file, "\n  {\r\n \"filetype\" : \"TORVA_SOFTWARE_VANTRELLA_DOC\" ,\t\"casearray\" : [ ] }\n\n");
    EXPECT_TRUE(CheckDataFile(file));
    EXPECT_TRUE(OpenDataFile(file));
}

}  // namespace
