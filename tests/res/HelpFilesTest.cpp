// The manual and the read-me as the help menu finds them beside the program,
// read back with poppler's tools, not with the Qt that wrote them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/HelpLinks.h"
#include "tests/support/ShellRun.h"
#include "tests/support/TableRow.h"
#include "tests/support/TempFolder.h"
#include "util/TextUtil.h"

namespace {

// What one of poppler's tools prints about the manual.
std::string Poppler(const std::string& tool, const std::string& arguments)
{
    // pdftotext writes to a file unless told "-".
    const std::string to = tool == "pdftotext" ? " -" : "";
    std::string output;
    if (!shellrun::Run(tool + " " + arguments + " " + shellrun::Quote(GetManualPath()) + to + " 2>&1", output))
        ADD_FAILURE() << tool << " (poppler-utils) could not read the manual: " << output;
    return output;
}

// pdftotext breaks lines and spaces where the layout did; the manual's own
// spaces matter as little.
std::string WithoutSpace(std::string text)
{
    std::erase_if(text, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    return text;
}

const std::string& ManualText()
{
    static const std::string text = WithoutSpace(Poppler("pdftotext", "-enc UTF-8"));
    return text;
}

TEST(HelpFilesTest, ReadmeLiesBesideTheProgramAsWritten)
{
    const std::string source = TempFolder::Read(std::string(VANTRELLA_SOURCE_DIR) + "/res/" + README_FILE);
    ASSERT_FALSE(source.empty());
    EXPECT_EQ(TempFolder::Read(GetReadmePath()), source);
}

TEST(HelpFilesTest, ReadmeIsUtf8AndTellsWhereTheManualIs)
{
    const std::string readme = TempFolder::Read(GetReadmePath());
    EXPECT_FALSE(readme.starts_with("\xEF\xBB\xBF")) << "no byte-order mark";
    for (size_t i = 0; i < readme.size();)
        ASSERT_NE(NextUtf8CodePoint(readme, i), U'\uFFFD') << "not UTF-8 at byte " << i;
    EXPECT_NE(readme.find(MANUAL_FILE), std::string::npos);
    EXPECT_NE(readme.find("./vantrella"), std::string::npos) << "how to start";
    EXPECT_NE(readme.find("取り扱い説明書 (PDF)"), std::string::npos) << "the help menu's item";
}

TEST(HelpFilesTest, ManualIsAFewA4PortraitPages)
{
    const std::string info = Poppler("pdfinfo", "");
    std::smatch pages;
    ASSERT_TRUE(std::regex_search(info, pages, std::regex(R"(Pages:\s+(\d+))"))) << info;
    EXPECT_GE(std::stoi(pages[1]), 3);
    EXPECT_LE(std::stoi(pages[1]), 12);
    EXPECT_NE(info.find("595 x 842 pts (A4)"), std::string::npos) << info;
}

TEST(HelpFilesTest, EveryFontIsIpaGothicAndEmbedded)
{
    // Below the heading and its rule, one font a line: name, type, encoding,
    // then the columns emb, sub, uni, object and generation.
    const std::string listing = Poppler("pdffonts", "");
    const size_t rule = listing.find("\n---");
    ASSERT_NE(rule, std::string::npos) << listing;
    int fonts = 0;
    for (const std::string& line : SplitString(listing.substr(listing.find('\n', rule + 1) + 1), "\n")) {
        std::istringstream in(line);
        const std::vector<std::string> column{std::istream_iterator<std::string>(in), {}};
        if (column.size() < 6)
            continue;
        ++fonts;
        const std::string& name = column[0];
        const size_t n = column.size();
        // A fallback face means a glyph that IPAGothic lacks, or boxes on another machine.
        EXPECT_TRUE(name == "IPAGothic" || name.ends_with("+IPAGothic")) << name;
        EXPECT_EQ(column[n - 5], "yes") << name << " is not embedded";
        EXPECT_EQ(column[n - 3], "yes") << name << " has no Unicode map: its text cannot be searched";
    }
    EXPECT_GT(fonts, 0) << listing;
}

TEST(HelpFilesTest, ContentsNameThePagesTheChaptersStartOn)
{
    const std::string contents = Poppler("pdftotext", "-enc UTF-8 -layout -f 1 -l 1");
    const std::regex entry(R"((\d\.\s+\S+)\s{2,}(\d+)\s*\n)");
    int entries = 0;
    for (std::sregex_iterator i(contents.begin(), contents.end(), entry), end; i != end; ++i, ++entries) {
        const std::string chapter = WithoutSpace((*i)[1]);
        const std::string page = (*i)[2];
        const std::string text = WithoutSpace(Poppler("pdftotext", "-enc UTF-8 -f " + page + " -l " + page));
        EXPECT_NE(text.find(chapter), std::string::npos) << chapter << " is not on page " << page;
    }
    EXPECT_GE(entries, 5) << contents;
}

struct Mention : table::Row {
    const char* text;
};

class ManualMentions : public testing::TestWithParam<Mention> {};

TEST_P(ManualMentions, Text)
{
    EXPECT_NE(ManualText().find(WithoutSpace(GetParam().text)), std::string::npos) << GetParam().text;
}

// Each step of the work-flow pane and each output by the texts of its menu or button.
INSTANTIATE_TEST_SUITE_P(HelpFilesTest, ManualMentions, testing::Values(
    Mention{"SiteInformation", "現場情報設定"},
    Mention{"TerrainInput", "地形座標の入力"},
    Mention{"Strata", "地層設定"},
    Mention{"StrataRecognition", "地層認識"},
    Mention{"Placement", "杭配置設定"},
    Mention{"RangeSettings", "配置範囲の基本設定"},
    Mention{"Joints", "継手位置の調整"},
    Mention{"Scaffolds", "足場配置"},
    Mention{"FinalCheck", "配置の最終チェック"},
    Mention{"CadFileFromThePane", "CADファイル保存"},
    Mention{"CadFileFromTheMenu", "CAD ファイル保存"},
    Mention{"CadExportDialog", "CAD出力"},
    Mention{"QuantityWorkbookFromThePane", "数量表出力(Excel)"},
    Mention{"QuantityWorkbookFromTheMenu", "数量表を出力(Excel)"},
    Mention{"FinalCheckWorkbook", "Excel 出力"},
    Mention{"PileCsv", "杭位置の座標出力(csv)"},
    Mention{"PileCsvHeader", "名前,X,Y,Z,直径,深度,地上高,壁厚"},
    Mention{"Print", "印刷プレビュー"},
    Mention{"HelpManual", "取り扱い説明書 (PDF)"},
    Mention{"HelpSupport", "サポートページ"},
    Mention{"HelpWebService", "土木情報サービス「かるみネット」"}),
    table::RowName());

}  // namespace
