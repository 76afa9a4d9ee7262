/*
 * Checks the reading of the pipe table at two levels. LoadPipeTable is run on a fixture file and
 * on a missing one, while ParsePipeTable gets single lines in memory, one parameter row each. Each
 * line case is converted from UTF-8 to the ANSI code page first, because that is the encoding the
 * parser is given. A record is either taken whole or dropped without an error.
 */
#include <gtest/gtest.h>

#include "files/PipeTable.h"
#include "tests/support/TableRow.h"
#include "tests/support/TempFolder.h"
#include "util/TextUtil.h"

using Dataset::CPipeMaterial;

namespace {

// Reduces the pipes to their names, so one comparison checks count, order and label text together.
std::vector<std::string> Labels(const std::vector<CPipeMaterial>& pipes)
{
    std::vector<std::string> labels;
    for (const CPipeMaterial& p : pipes)
        labels.push_back(p.name);
    return labels;
}

TEST(PipeTableTest, ReadsTheFixtureSkippingMalformedLines)
{
    std::vector<CPipeMaterial> pipes;
    ASSERT_TRUE(LoadPipeTable(std::string(VANTRELLA_TEST_DATA) + "/pipes.tbl", pipes));
    EXPECT_EQ(Labels(pipes), (std::vector<std::string>{"SKK 400材 d318.5 t6.9", "SKK 490材 d508 t9.0", "SKK 520材 d508 t16.0",
                                                       "SKK 570材 d1016 t25.0"}));
    // Stops the test before the indexing below could run past the end.
    ASSERT_EQ(pipes.size(), 4u);
    EXPECT_EQ(pipes[2].innormal, 1);
    EXPECT_EQ(pipes[2].code, 2);
    EXPECT_EQ(pipes[3].d, 1016);
    EXPECT_EQ(pipes[3].t, 25);
}

TEST(PipeTableTest, AMissingTableGivesNoPipes)
{
    TempFolder folder;
    // Starts with three entries to show that a failed load empties the list instead of leaving old
    // pipes in it.
    std::vector<CPipeMaterial> pipes(3);
    EXPECT_FALSE(LoadPipeTable(folder.File(PIPE_TABLE_FILE), pipes));
    EXPECT_TRUE(pipes.empty());
}

struct LineCase : table::Row {
    std::string line;
    bool taken;
    // Expected values, compared just for taken lines, so rows for refused lines leave them at 0.
    double d = 0, t = 0;
    int innormal = 0, code = 0;
};

class PipeTableLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(PipeTableLineTest, TakesOnlyWholePipeRecords)
{
    const LineCase& row = GetParam();
    // The comment line in front shows that a skipped line does not disturb the record after it,
    // and both lines end in CR LF.
    const std::vector<CPipeMaterial> pipes = ParsePipeTable(Utf8ToAnsi("# 先頭\r\n" + row.line + "\r\n"));
    ASSERT_EQ(pipes.size(), row.taken ? 1u : 0u);
    if (!row.taken)
        return;
    EXPECT_EQ(pipes[0].d, row.d);
    EXPECT_EQ(pipes[0].t, row.t);
    EXPECT_EQ(pipes[0].innormal, row.innormal);
    EXPECT_EQ(pipes[0].code, row.code);
    EXPECT_EQ(pipes[0].macine, 0);
    EXPECT_EQ(pipes[0].fill, 0);
}

// An empty piece after the last comma is no field: "2,500,10,0,1,,," counts as seven and is taken,
// with one comma less it is six and refused. The wall must stay below half the diameter, so 250
// fails for 500.
INSTANTIATE_TEST_SUITE_P(Lines, PipeTableLineTest, testing::Values(
    LineCase{"SevenFields", "2,500,10,0,1,,,", true, 500, 10, 0, 1},
    LineCase{"SixFields", "2,500,10,0,1,,", false},
    LineCase{"MarkerOne", "1,500,10,0,1,a,b", false},
    LineCase{"MarkerZero", "0,500,10,0,1,a,b", false},
    LineCase{"MarkerNine", "9,500,10,0,1,a,b", true, 500, 10, 0, 1},
    LineCase{"OnlyTheMarkersFirstCharacterCounts", "2x,500,10,0,1,a,b", true, 500, 10, 0, 1},
    LineCase{"NoMarker", ",500,10,0,1,a,b", false},
    LineCase{"Comment", "# 2,500,10,0,1,a,b", false},
    LineCase{"BlanksAroundNumbers", "2, 508.5 ,\t12 , 1 ,3,a,b", true, 508.5, 12, 1, 3},
    LineCase{"AnyMethodFlagIsKept", "2,500,10,7,1,a,b", true, 500, 10, 7, 1},
    LineCase{"GradeFour", "2,500,10,0,4,a,b", false},
    LineCase{"GradeNegative", "2,500,10,0,-1,a,b", false},
    LineCase{"GradeWithAFraction", "2,500,10,0,1.5,a,b", false},
    LineCase{"GradeText", "2,500,10,0,x,a,b", false},
    LineCase{"MethodWithAFraction", "2,500,10,0.5,1,a,b", false},
    LineCase{"DiameterText", "2,abc,10,0,1,a,b", false},
    LineCase{"DiameterWithAUnit", "2,500mm,10,0,1,a,b", false},
    LineCase{"DiameterEmpty", "2,,10,0,1,a,b", false},
    LineCase{"DiameterNaN", "2,nan,10,0,1,a,b", false},
    LineCase{"DiameterInfinite", "2,inf,10,0,1,a,b", false},
    LineCase{"DiameterZero", "2,0,10,0,1,a,b", false},
    LineCase{"WallNegative", "2,500,-10,0,1,a,b", false},
    LineCase{"WallHalfTheDiameter", "2,500,250,0,1,a,b", false},
    LineCase{"GradeOverflows", "2,500,10,0,99999999999,a,b", false}
), table::RowName());

}  // namespace
