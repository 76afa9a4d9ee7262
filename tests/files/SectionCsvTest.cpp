/*
 * Checks both CSV paths of a case: ImportSectionCsv, which turns a table of distances and
 * elevations into section lines, and WritePileCsv, which lists the piles. The import tests start
 * from a case that is already filled, so they can show what an import replaces, what it keeps, and
 * that a failed one changes nothing checked here. A table of small inputs drives the parsing
 * rules, some of it under an allocation limit. The pile tests compare the written text, with and
 * without plan coordinates on the terrain line. Files hold CP932 while the literals here are
 * UTF-8, so text is converted on the way in and out.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "model/Case.h"
#include "model/CaseListServices.h"
#include "tests/support/AllocationLimit.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TableRow.h"

using namespace Dataset;

namespace {

// A case with something in every part that an import keeps or clears.
CCase MakeCase()
{
    CCase c;
    // InitLines has to come before lines[0] is given its point further down, since it sets up the
    // fixed lines.
    c.InitLines();
    c.caseName = "ケース 7";
    c.site = "現場";
    c.title = "題";
    c.tables.style = TABLE_PILE_BAND;
    c.tables.switches[ROW_SCAFFOLD] = true;
    c.strata.emplace_back(LINE_STRATUM_POLYGON, "粘土", 0);
    c.placement.placements.resize(1);
    c.placement.placements[0].piles.emplace_back(5, 10, 9, 1);
    c.placement.placeselect = 0;
    c.placement.place_num_reverseflg = true;
    // The span is set from c.placement, so the range and its pile must already be there. Both ends
    // name index 0, 0, the only pile.
    CScaffold span;
    span.SetStart(c.placement, 0, 0);
    span.SetEnd(c.placement, 0, 0);
    c.scaffolds.scaffolds = {span};
    c.scaffolds.scaffold_hatch.resize(1);
    c.scaffolds.scaffold_extension_left = 4;
    c.lines[0].points = {CVertex(-1, -1)};
    // The 4 given here as the upper y is what the failed imports look for afterwards to see that
    // the range was left alone.
    c.SetDrawRange(CVertex(1, 2), CVertex(3, 4));
    return c;
}

class SectionCsvTest : public testing::Test {
protected:
    // Members are built in the order they are declared: folder must precede file, whose path it
    // supplies.
    ScopedCaseListServices services;
    TempFolder folder;
    std::string file = folder.File("section.csv");
    CCase c = MakeCase();

    // The text is written as the product writes it: CP932.
    bool Import(const std::string& utf8)
    {
        TempFolder::Write(file, Utf8ToAnsi(utf8));
        return c.ImportSectionCsv(file);
    }
};

// Reduces a line to its coordinates so that whole lines compare with ==, leaving out labels and
// plan positions. The comparison is exact: a field of 0.1 is read in single precision, so the
// expected value has to be 0.1f widened to double, not 0.1.
std::vector<std::pair<double, double>> Points(const CLine& line)
{
    std::vector<std::pair<double, double>> points;
    for (const CVertex& p : line.points)
        points.emplace_back(p.x, p.y);
    return points;
}

TEST_F(SectionCsvTest, ReadsTheProductsColumns)
{
    ASSERT_TRUE(Import("距離,地形標高,すべり面標高,水位標高,粘土層,岩層,平面x座標,平面y座標\r\n"
                       "0,100,95,-,90,80,1000,2000\r\n"
                       "10,102,96,-,91,-,1000,2010\r\n"));
    // Four fixed lines, then one boundary for each of the two columns with 層 in the name. The 水位標高
    // column adds no line.
    ASSERT_EQ(c.lines.size(), 6u);
    const std::pair<const char*, COLORREF> expected[] = {{"地形", 0x000000}, {"すべり線", 0x0000B4}, {"根入れ線", 0x007878},
                                                          {"現況地形", 0x3C3C3C}, {"粘土層", 0x787878}, {"岩層", 0x787878}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(c.lines[i].name, expected[i].first);
        EXPECT_EQ(c.lines[i].colour, expected[i].second);
        // The fixed lines have types 0 to 3 by position, and the boundaries after them share type
        // 4.
        EXPECT_EQ(c.lines[i].type, std::min(i, 4));
    }
    using P = std::vector<std::pair<double, double>>;
    EXPECT_EQ(Points(c.lines[0]), (P{{0, 100}, {10, 102}}));
    EXPECT_EQ(Points(c.lines[1]), (P{{0, 95}, {10, 96}}));
    EXPECT_TRUE(c.lines[2].points.empty());
    EXPECT_TRUE(c.lines[3].points.empty());
    EXPECT_EQ(Points(c.lines[4]), (P{{0, 90}, {10, 91}}));
    EXPECT_EQ(Points(c.lines[5]), (P{{0, 80}}));
    const CVertex& start = c.lines[0].points[0];
    const CVertex& end = c.lines[0].points[1];
    EXPECT_EQ(start.planX, 1000);
    EXPECT_EQ(start.planY, 2000);
    EXPECT_EQ(end.planY, 2010);
    EXPECT_EQ(start.label, "始点");
    EXPECT_EQ(end.label, "終点");
    // In x the range is exactly that of the distances, 0 to 10. In y it is wider than the
    // elevations, which run from 80 to 102.
    EXPECT_EQ(c.rangeMin.x, 0);
    EXPECT_EQ(c.rangeMin.y, 70);
    EXPECT_EQ(c.rangeMax.x, 10);
    EXPECT_EQ(c.rangeMax.y, 120);
}

TEST_F(SectionCsvTest, KeepsTextsAndTablesClearsStrataRangesAndScaffolds)
{
    ASSERT_TRUE(Import("距離,地形標高\n0,100\n"));
    EXPECT_EQ(c.caseName, "ケース 7");
    EXPECT_EQ(c.site, "現場");
    EXPECT_EQ(c.title, "題");
    EXPECT_EQ(c.tables.style, TABLE_PILE_BAND);
    EXPECT_TRUE(c.tables.IsRowVisible(ROW_SCAFFOLD));
    EXPECT_TRUE(c.strata.empty());
    // The ranges go, but settings stored beside them stay: the reverse flag here, and the left
    // extension next to the scaffold lists.
    EXPECT_TRUE(c.placement.placements.empty());
    EXPECT_TRUE(c.placement.place_num_reverseflg);
    // Spans over ranges that no longer exist would make the saved file unreadable.
    EXPECT_TRUE(c.scaffolds.scaffolds.empty());
    EXPECT_TRUE(c.scaffolds.scaffold_hatch.empty());
    EXPECT_EQ(c.scaffolds.scaffold_extension_left, 4);
}

TEST_F(SectionCsvTest, HeaderBytesAreCp932)
{
    // 距離 and 地形標高 as the product's bytes, not through our converter.
    TempFolder::Write(file, "\x8b\x97\x97\xa3,\x92\x6e\x8c\x60\x95\x57\x8d\x82\r\n5,7\r\n");
    ASSERT_TRUE(c.ImportSectionCsv(file));
    EXPECT_EQ(Points(c.lines[0]), (std::vector<std::pair<double, double>>{{5, 7}}));
}

// Rows are filled as aggregates, the base first, so each begins with its name and then follows the
// field order here. A new field belongs at the end with a default, or the existing rows shift.
struct ImportCase : table::Row {
    std::string text;  // UTF-8; written as CP932 (or made by `large` when the row runs)
    bool ok;
    std::vector<std::vector<std::pair<double, double>>> lines;  // points of lines 0, 1, 4 ...
    std::vector<const char*> labels = {};  // labels of the terrain points
    bool told = false;   // the user is told why the file is refused
    size_t memory = 0;   // the largest allocation that succeeds; 0: any
    std::function<std::string()> large = {};
};

// TEST_P needs a fixture with a parameter, and one suite cannot mix fixture classes, so the table
// has its own class. It still inherits the filled case, fresh for each row.
class SectionCsvImportTest : public SectionCsvTest, public testing::WithParamInterface<ImportCase> {};

TEST_P(SectionCsvImportTest, Imports)
{
    const CCase before = c;
    TempFolder::Write(file, Utf8ToAnsi(GetParam().large ? GetParam().large() : GetParam().text));
    // The input is built and written before the limit starts, and the limit is lifted before any
    // check, so it bears on the import alone and not on the test's own strings or failure
    // messages.
    std::optional<ScopedAllocationLimit> limit;
    if (GetParam().memory)
        limit.emplace(GetParam().memory);
    const bool imported = c.ImportSectionCsv(file);
    limit.reset();
    ASSERT_EQ(imported, GetParam().ok);
    // A refusal is normally silent; only the row with 1001 stratum columns expects a message.
    EXPECT_EQ(services.messages.size(), GetParam().told ? 1u : 0u);
    if (!GetParam().ok) {
        EXPECT_EQ(c.lines.size(), before.lines.size()) << "a failed import leaves the case";
        EXPECT_EQ(c.lines[0].points.size(), 1u);
        EXPECT_EQ(c.placement.placements.size(), 1u);
        EXPECT_EQ(c.scaffolds.scaffolds.size(), 1u);
        EXPECT_EQ(c.rangeMax.y, 4);
        return;
    }
    const auto& lines = GetParam().lines;
    if (lines.empty())
        return;  // the row counts only what it says
    ASSERT_EQ(c.lines.size(), lines.size() + 2);
    EXPECT_EQ(Points(c.lines[0]), lines[0]);
    EXPECT_EQ(Points(c.lines[1]), lines[1]);
    for (size_t i = 2; i < lines.size(); ++i)
        EXPECT_EQ(Points(c.lines[i + 2]), lines[i]) << "boundary " << i - 2;
    // Start and end labels go to the first and last terrain points only if those have plan
    // positions. Planned points between are numbered among themselves: with points 1 to 3 of four
    // planned, the labels are "", 中点1, 中点2, 終点.
    for (size_t i = 0; i < GetParam().labels.size(); ++i)
        EXPECT_EQ(c.lines[0].points.at(i).label, GetParam().labels[i]) << i;
}

using L = std::vector<std::pair<double, double>>;

// A header of `count` stratum columns after the distance, and one row.
std::string StrataHeader(int count)
{
    // The data row has just two fields however many columns there are, so it also relies on short
    // rows being accepted.
    std::string text = "距離";
    for (int i = 0; i < count; ++i)
        text += ",層" + std::to_string(i);
    return text + "\n0,1\n";
}

// Each n times.
std::string Repeat(const std::string& piece, size_t n)
{
    std::string text;
    text.reserve(piece.size() * n);
    // Doubles the text until the size is reached, so millions of copies take few passes. For ",x"
    // three times the length goes 2, 4, 6, the last pass copying only what still fits. Lengths
    // stay multiples of the piece, so no copy is cut. An empty piece or n of 0 gives an empty
    // string.
    while (text.size() < piece.size() * n)
        text += text.empty() ? piece : text.substr(0, std::min(text.size(), piece.size() * n - text.size()));
    return text;
}

// The limits sit just above the size of the text. 4 << 20 copies of ",x" make 8 MiB, which fits in
// 16 MiB, but an array with over 4 bytes per field would not, so extra fields cannot be collected.
// In the last row 16 MiB of text fits in 20 MiB, but a list of 4 << 20 points at over 5 bytes each
// does not, and the import must return false rather than throw.
INSTANTIATE_TEST_SUITE_P(Files, SectionCsvImportTest, testing::Values(
    ImportCase{"NoStratumColumnGivesOneEmptyBoundary", "距離,地形標高\n0,1\n", true, {L{{0, 1}}, L{}, L{}}},
    ImportCase{"OtherColumnsAreIgnored", "距離,番号,地形標高,層厚\n0,7,1,2\n", true, {L{{0, 1}}, L{}, L{{0, 2}}}},
    ImportCase{"TextInAnIgnoredColumnFails", "距離,備考,地形標高\n0,abc,1\n", false, {}},
    ImportCase{"NamesAreComparedWhole", "距離,地形標高 ,地形\n0,1,2\n", true, {L{}, L{}, L{}}},
    ImportCase{"DashAddsNoPoint", "距離,地形標高,すべり面標高\n0,-,5\n1,2,-\n", true, {L{{1, 2}}, L{{0, 5}}, L{}}},
    ImportCase{"PlanOfADashRowGoesToThePreviousPoint",
               "距離,地形標高,平面x座標,平面y座標\n0,10,1,2\n5,11,-,-\n10,-,3,4\n20,12,-,-\n", true,
               {L{{0, 10}, {5, 11}, {20, 12}}, L{}, L{}}, {"始点", "中点1", ""}},
    ImportCase{"OnlyPlannedPointsAreLabelled",
               "距離,地形標高,平面x座標,平面y座標\n0,10,-,-\n5,11,1,2\n6,12,3,4\n7,13,5,6\n", true,
               {L{{0, 10}, {5, 11}, {6, 12}, {7, 13}}, L{}, L{}}, {"", "中点1", "中点2", "終点"}},
    ImportCase{"SinglePrecisionAndTrailingText", "距離,地形標高\n 0.1,12.5m\n", true,
               {L{{static_cast<double>(0.1f), 12.5}}, L{}, L{}}},
    ImportCase{"LeadingPlus", "距離,地形標高\n+1,+2\n", true, {L{{1, 2}}, L{}, L{}}},
    ImportCase{"AnyLeadingWhiteSpace", "距離,地形標高\n\v1,\f 2\n", true, {L{{1, 2}}, L{}, L{}}},
    ImportCase{"TwoSignsFail", "距離,地形標高\n0,+-2\n", false, {}},
    ImportCase{"ShortRowsAndExtraFields", "距離,地形標高,すべり面標高\n0\n1,2\n3,4,5,junk,more\n", true,
               {L{{1, 2}, {3, 4}}, L{{3, 5}}, L{}}},
    ImportCase{"BlankLinesAndNoFinalLineEnd", "距離,地形標高\r\n\r\n0,1\r\n\r\n2,3", true, {L{{0, 1}, {2, 3}}, L{}, L{}}},
    ImportCase{"ElevationBeforeAnyDistanceAddsNoPoint", "地形標高,距離\n1,0\n2,5\n", true, {L{}, L{}, L{}}},
    ImportCase{"HeaderOnlyKeepsTheRange", "距離,地形標高,粘土層\n", true, {L{}, L{}, L{}}},
    ImportCase{"EmptyFile", "", true, {L{}, L{}, L{}}},
    ImportCase{"EmptyFieldFails", "距離,地形標高,すべり面標高\n0,,5\n", false, {}},
    ImportCase{"TextFieldFails", "距離,地形標高\n0,abc\n", false, {}},
    ImportCase{"QuotedFieldFails", "距離,地形標高\n0,\"1\"\n", false, {}},
    ImportCase{"BeyondSinglePrecisionFails", "距離,地形標高\n0,1e39\n", false, {}},
    ImportCase{"InfinityFails", "距離,地形標高\n0,inf\n", false, {}},
    ImportCase{"NanFails", "距離,地形標高\n0,nan\n", false, {}},
    ImportCase{"LinesEndingInCrAloneAreRows", "距離,地形標高\r0,1\r2,3\r", true, {L{{0, 1}, {2, 3}}, L{}, L{}}},
    ImportCase{"AnyMixOfLineEnds", "距離,地形標高\r\n0,1\n\r2,3\r4,5", true, {L{{0, 1}, {2, 3}, {4, 5}}, L{}, L{}}},
    ImportCase{"AsManyStratumColumnsAsASectionHolds", StrataHeader(1000), true, {}},
    ImportCase{"MoreStratumColumnsThanASectionHoldsIsRefused", StrataHeader(1001), false, {}, {}, true},
    ImportCase{"RowFarLongerThanTheHeaderIsReadOnlyAsFarAsTheHeader", "", true, {L{{0, 1}}, L{}, L{}}, {}, false,
               16 << 20, [] { return "距離,地形標高\n0,1" + Repeat(",x", 4 << 20) + "\n"; }},
    ImportCase{"HeaderOfMillionsOfIgnoredColumns", "", true, {L{{0, 1}}, L{}, L{}}, {}, false, 16 << 20,
               [] { return "距離,地形標高" + Repeat(",x", 4 << 20) + "\n0,1\n"; }},
    ImportCase{"FileTooLargeForMemoryIsRefused", "", false, {}, {}, false, 20 << 20,
               [] { return "距離,地形標高\n" + Repeat("0,1\n", 4 << 20); }}),
    table::RowName());

TEST_F(SectionCsvTest, BytesThatAreNotCp932DoNotMatchAHeader)
{
    TempFolder::Write(file, "\x8b\x97\x97\xa3,\xff\xfe\r\n1,2\r\n");
    // The unmatched column is ignored like any other unknown one, so the import succeeds and the
    // terrain point from MakeCase is gone.
    ASSERT_TRUE(c.ImportSectionCsv(file));
    EXPECT_TRUE(c.lines[0].points.empty());
}

TEST_F(SectionCsvTest, MissingFileFails)
{
    EXPECT_FALSE(c.ImportSectionCsv(folder.File("none.csv")));
    EXPECT_FALSE(c.ImportSectionCsv(folder.Path())) << "a folder";
    EXPECT_EQ(c.placement.placements.size(), 1u);
}

// ---- pile coordinates

class PileCsvTest : public testing::Test {
protected:
    ScopedCaseListServices services;
    TempFolder folder;
    std::string file = folder.File("杭位置座標.csv");
    CCase c;

    void SetUp() override
    {
        // Creates the terrain line that the alignment test later fills; the other tests leave it
        // without plan positions.
        c.InitLines();
        CPlaceRange range;
        range.headerstr = "杭";
        range.headnumber = 1;
        range.zai.d = 500;
        range.zai.t = 10;
        range.piles = {CPile(10, 100.25, 99.75, 90.5), CPile(12.5, 101, 100.5, 91.5)};
        CPlaceRange next = range;
        next.headerstr = "B";
        next.headnumber = 5;
        next.zai.d = 216.3;
        next.zai.t = 6.9;
        next.piles = {CPile(60, 90, 90, 80)};
        c.placement.placements = {range, next};
    }
};

TEST_F(PileCsvTest, WithoutPlanCoordinates)
{
    ASSERT_TRUE(c.WritePileCsv(file));
    // The number in a name is headnumber plus the pile's place in its range. With CPile(10,
    // 100.25, 99.75, 90.5), Z is the third value, depth is 99.75 - 90.5 = 9.250 and height above
    // ground is 99.75 - 100.25 = -0.500. Diameter is divided by 1000, so 216.3 prints as 0.216,
    // while wall thickness keeps its unit. X and Y stay blank without plan positions.
    EXPECT_EQ(TempFolder::Read(file), Utf8ToAnsi("名前,X,Y,Z,直径,深度,地上高,壁厚\r\n"
                                                 "杭1,,,99.750,0.500,9.250,-0.500,10.000\r\n"
                                                 "杭2,,,100.500,0.500,9.000,-0.500,10.000\r\n"
                                                 "B5,,,90.000,0.216,10.000,0.000,6.900\r\n"));
}

TEST_F(PileCsvTest, PlanPositionsAlongTheAlignment)
{
    // Plan alignment (easting 0, northing 0) to (30, 40): 50 m along the section.
    CVertex a(0, 100), b(50, 90);
    a.planX = 0;
    a.planY = 0;
    b.planX = 30;
    b.planY = 40;
    c.lines[0].points = {a, b};
    ASSERT_TRUE(c.WritePileCsv(file));
    const std::string text = AnsiToUtf8(TempFolder::Read(file));
    // Positions are interpolated by distance: 10 of 50 is a fifth of (30, 40), giving 6 and 8, and
    // 12.5 is a quarter, giving 7.5 and 10.
    EXPECT_NE(text.find("\r\n杭1,6.000,8.000,99.750,"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n杭2,7.500,10.000,"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nB5,,,90.000,"), std::string::npos) << "60 m is past the alignment: " << text;
}

TEST_F(PileCsvTest, UnwritableTargetFails)
{
    // The parent folder "none" does not exist, and the writer is expected to report that rather
    // than create it.
    EXPECT_FALSE(c.WritePileCsv(folder.File("none/pile.csv")));
}

}  // namespace
