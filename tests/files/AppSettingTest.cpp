/*
 * Checks how CAppSetting reads and writes setting.json, down to the exact bytes. The fixture
 * points the program folder at a temporary folder before each test, so Load and Save, which take
 * no path, work on a file the test can write, read back and list. The plain tests cover saving, a
 * round trip and saves that fail; the parameterised one writes a given text and compares the
 * loaded fields, where a failed load must leave the defaults.
 */
#include <gtest/gtest.h>

#include "files/AppSetting.h"
#include "util/Runtime.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TableRow.h"

namespace {

class AppSettingTest : public testing::Test {
protected:
    // Declared before file, whose initialiser calls it; members are built in this order.
    TempFolder folder;
    std::string file = folder.File("setting.json");

    void SetUp() override { SetProgramFolderOverride(folder.Path()); }
    void TearDown() override { SetProgramFolderOverride(""); }
};

void ExpectDefaults(const CAppSetting& s)
{
    EXPECT_EQ(s.path_prjfile, "");
    EXPECT_EQ(s.path_output_excel, "");
    EXPECT_EQ(s.path_output_pilepos, "");
    EXPECT_EQ(s.path_output_cad, "");
    EXPECT_TRUE(s.show_sakukou_dim);
    EXPECT_TRUE(s.show_scaffold);
}

TEST_F(AppSettingTest, NoFileGivesDefaultsThenSaveWritesThem)
{
    CAppSetting setting;
    EXPECT_FALSE(setting.Load());
    ExpectDefaults(setting);
    EXPECT_EQ(setting.fileversion, 1);
    ASSERT_TRUE(setting.Save());
    // The whole text is compared: keys in alphabetical order, no spaces, and one CR LF at the end,
    // which stands in an ordinary literal because a raw one would keep the backslashes.
    EXPECT_EQ(TempFolder::Read(file),
              R"({"fileversion":1,"path":{"path_output_cad":"","path_output_excel":"","path_output_pilepos":"",)"
              R"("path_prjfile":""},"showflg":{"show_sakukou_dim":true,"show_scaffold":true}})"
              "\r\n");
    EXPECT_EQ(folder.Listing(), "setting.json;") << "no temporary file left";
}

TEST_F(AppSettingTest, SaveAndLoadGiveBackEveryField)
{
    CAppSetting saved;
    saved.path_prjfile = "/home/利用者/案件/地すべり.vnt";
    saved.path_output_excel = "/home/利用者/数量";
    saved.path_output_pilepos = "/tmp/杭";
    saved.path_output_cad = "/mnt/ＣＡＤ";
    saved.show_sakukou_dim = false;
    saved.show_scaffold = false;
    ASSERT_TRUE(saved.Save());
    EXPECT_NE(TempFolder::Read(file).find("\"path_output_cad\":\"/mnt/ＣＡＤ\""), std::string::npos) << "UTF-8 in the file";

    CAppSetting loaded;
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.path_prjfile, saved.path_prjfile);
    EXPECT_EQ(loaded.path_output_excel, saved.path_output_excel);
    EXPECT_EQ(loaded.path_output_pilepos, saved.path_output_pilepos);
    EXPECT_EQ(loaded.path_output_cad, saved.path_output_cad);
    EXPECT_FALSE(loaded.show_sakukou_dim);
    EXPECT_FALSE(loaded.show_scaffold);
}

TEST_F(AppSettingTest, SaveReplacesTheOldFile)
{
    // The old file is 4002 bytes, longer than the new text; if Save wrote over it without cutting
    // it, the last byte would be '}' and not a line feed.
    TempFolder::Write(file, std::string(4000, ' ') + "{}");
    CAppSetting setting;
    ASSERT_TRUE(setting.Save());
    EXPECT_EQ(TempFolder::Read(file).substr(0, 15), "{\"fileversion\":");
    EXPECT_EQ(TempFolder::Read(file).back(), '\n');
}

TEST_F(AppSettingTest, UnwritableFolderFailsQuietly)
{
    SetProgramFolderOverride(folder.File("missing"));
    EXPECT_FALSE(CAppSetting().Save());
}

TEST_F(AppSettingTest, TextThatIsNotUtf8FailsTheSave)
{
    CAppSetting setting;
    // The byte 0xFF never occurs in UTF-8.
    setting.path_output_cad = "\xff";
    EXPECT_FALSE(setting.Save());
    EXPECT_EQ(folder.Listing(), "") << "nothing written";
}

struct LoadCase : table::Row {
    // A std::string and not a pointer, since one row holds a NUL byte that would cut a C string
    // short.
    std::string text;
    bool ok;
    const char* prjfile;  // path_prjfile afterwards
    bool dim, scaffold;
};

class AppSettingLoadTest : public AppSettingTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(AppSettingLoadTest, Reads)
{
    TempFolder::Write(file, GetParam().text);
    CAppSetting setting;
    // No row gives a valid value for these two fields, so both must come back as defaults whether
    // the load succeeds or not.
    setting.path_output_cad = "left over";
    setting.show_sakukou_dim = false;
    EXPECT_EQ(setting.Load(), GetParam().ok);
    EXPECT_EQ(setting.path_prjfile, GetParam().prjfile);
    EXPECT_EQ(setting.path_output_cad, "") << "every load starts from the defaults";
    EXPECT_EQ(setting.show_sakukou_dim, GetParam().dim);
    EXPECT_EQ(setting.show_scaffold, GetParam().scaffold);
    EXPECT_EQ(setting.fileversion, 1);
}

// A wrong type in a known field fails the load and drops the valid values beside it: in
// NumberInAPathResetsEverything the good "/a.vnt" and the false switch give way to "" and true.
// Null counts as missing inside the object but fails as the root.
INSTANTIATE_TEST_SUITE_P(Files, AppSettingLoadTest, testing::Values(
    LoadCase{"OnlyOneSwitch", R"({"showflg":{"show_scaffold":false}})", true, "", true, false},
    LoadCase{"AnyVersion", R"({"fileversion":7,"path":{"path_prjfile":"/a.vnt"}})", true, "/a.vnt", true, true},
    LoadCase{"NullsCountAsMissing", R"({"fileversion":null,"path":{"path_prjfile":null},"showflg":null})", true, "", true, true},
    LoadCase{"EmptyObject", "{}", true, "", true, true},
    LoadCase{"NumberInAPathResetsEverything",
             R"({"path":{"path_prjfile":"/a.vnt","path_output_cad":5},"showflg":{"show_scaffold":false}})", false, "", true, true},
    LoadCase{"SwitchNotBoolean", R"({"path":{"path_prjfile":"/a.vnt"},"showflg":{"show_scaffold":0}})", false, "", true, true},
    LoadCase{"PathNotAnObject", R"({"path":"/a.vnt"})", false, "", true, true},
    LoadCase{"VersionNotANumber", R"({"fileversion":"1","path":{"path_prjfile":"/a.vnt"}})", false, "", true, true},
    LoadCase{"RootNotAnObject", "[1]", false, "", true, true},
    LoadCase{"NotJson", "{\"path\":", false, "", true, true},
    LoadCase{"Null", "null", false, "", true, true},
    LoadCase{"Empty", "", false, "", true, true},
    LoadCase{"BytesAfterANulAreRefused", std::string(R"({"path":{"path_prjfile":"/a.vnt"}})") + '\0' + "x", false, "",
             true, true}),
    table::RowName());

}  // namespace
