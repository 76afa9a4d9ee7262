/*
 * Checks the pipe table that ships with the program, first as bytes and text, then as the records
 * LoadPipeTable makes of it. The copy beside the program must equal the one in the source tree,
 * which lets the other tests read either.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "files/PipeTable.h"
#include "tests/support/TempFolder.h"
#include "util/TextUtil.h"

using Dataset::CPipeMaterial;

namespace {

std::string Source() { return TempFolder::Read(std::string(VANTRELLA_SOURCE_DIR) + "/res/" + PIPE_TABLE_FILE); }

TEST(PipeTableFileTest, LiesBesideTheProgramAsShipped)
{
    const std::string source = Source();
    // Without this, two empty files would pass as equal.
    ASSERT_FALSE(source.empty());
    EXPECT_EQ(TempFolder::Read(GetPipeTablePath()), source);
}

TEST(PipeTableFileTest, IsCp932WithCrLfAndEveryRecordIsAPipe)
{
    const std::string source = Source();
    // Every line ends in CR LF, and the text decodes without a replacement.
    EXPECT_EQ(std::count(source.begin(), source.end(), '\n'), std::count(source.begin(), source.end(), '\r'));
    EXPECT_TRUE(source.ends_with("\r\n"));
    const std::string text = AnsiToUtf8(source);
    // A "?" counts as a failed character, so the table may not contain one of its own, even in a
    // "#" line.
    EXPECT_EQ(text.find('?'), std::string::npos);
    size_t records = 0;
    for (const std::string& line : SplitString(text, "\r\n"))
        records += !line.empty() && line[0] != '#';
    std::vector<CPipeMaterial> pipes;
    ASSERT_TRUE(LoadPipeTable(GetPipeTablePath(), pipes));
    EXPECT_EQ(pipes.size(), records);
}

TEST(PipeTableFileTest, CoversTheStandardSizesWithUniqueLabels)
{
    std::vector<CPipeMaterial> pipes;
    ASSERT_TRUE(LoadPipeTable(GetPipeTablePath(), pipes));
    ASSERT_FALSE(pipes.empty());
    std::set<std::string> labels;
    std::map<double, int> standardPerDiameter;
    std::set<int> grades;
    for (const CPipeMaterial& p : pipes) {
        // The range settings dialog finds a chosen pipe by its label.
        EXPECT_TRUE(labels.insert(p.name).second) << p.name;
        // Adds 0 for other pipes, which still enters their diameter in the map; one without a
        // standard pipe then fails the loop below.
        standardPerDiameter[p.d] += p.innormal == 0;
        grades.insert(p.code);
    }
    // The map is sorted by diameter, so its ends are the smallest and largest.
    EXPECT_EQ(standardPerDiameter.begin()->first, 318.5);
    EXPECT_EQ(standardPerDiameter.rbegin()->first, 1016);
    for (const auto& [d, standard] : standardPerDiameter)
        EXPECT_GT(standard, 0) << "no standard pipe of " << d << " mm";
    EXPECT_EQ(grades, (std::set<int>{0, 1, 2, 3}));
    EXPECT_TRUE(labels.count("SKK 490材 d508 t9.5"));
}

}  // namespace
