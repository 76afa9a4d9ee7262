#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "util/WholeFile.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(WholeFile, ReplacesTheTargetKeepingItsPermissions)
{
    TempFolder folder;
    const std::string file = folder.File("a.txt");
    TempFolder::Write(file, std::string(10000, 'x'));
    chmod(file.c_str(), 0640);
    ASSERT_TRUE(WriteWholeFile(file, "short"));
    EXPECT_EQ(TempFolder::Read(file), "short");
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(folder.Listing(), "a.txt;");
}

TEST(WholeFile, WritesThroughALink)
{
    TempFolder folder;
    const std::string real = folder.File("real.vnt");
    const std::string link = folder.File("link.vnt");
    TempFolder::Write(real, "old");
    ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
    ASSERT_TRUE(WriteWholeFile(link, "new"));
    EXPECT_EQ(TempFolder::Read(real), "new");
    struct stat st {};
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST(WholeFile, NameAtTheLengthLimit)
{
    TempFolder folder;
    const std::string file = folder.File(std::string(251, 'n') + ".vnt");
    ASSERT_TRUE(WriteWholeFile(file, "x"));
    EXPECT_TRUE(WriteWholeFile(file, "y")) << "replacing it too";
    EXPECT_EQ(TempFolder::Read(file), "y");
}

TEST(WholeFile, FailuresLeaveNothingBehind)
{
    TempFolder folder;
    EXPECT_FALSE(WriteWholeFile(folder.File("none/a.txt"), "x"));
    EXPECT_FALSE(WriteWholeFile(folder.Path(), "x")) << "a folder";
    EXPECT_FALSE(WriteWholeFile("", "x"));
    EXPECT_EQ(folder.Listing(), "");
}

TEST(WholeFile, ReadsEveryByte)
{
    TempFolder folder;
    const std::string bytes("a\0b\r\n\xff", 6);
    ASSERT_TRUE(WriteWholeFile(folder.File("b.bin"), bytes));
    std::string back;
    ASSERT_TRUE(ReadWholeFile(folder.File("b.bin"), back));
    EXPECT_EQ(back, bytes);
    EXPECT_FALSE(ReadWholeFile(folder.File("none"), back));
    EXPECT_FALSE(ReadWholeFile(folder.Path(), back)) << "a folder";
}

}  // namespace

namespace {

TEST(WholeFile, ProvingTouchesNoFile)
{
    TempFolder folder;
    const std::string file = folder.File("book.xlsx");
    TempFolder::Write(file, "previous workbook");
    std::string error;
    EXPECT_TRUE(ProveWritable(file, "new bytes", &error)) << error;
    EXPECT_EQ(TempFolder::Read(file), "previous workbook");
    EXPECT_TRUE(ProveWritable(folder.File("new.xlsx"), "x"));
    EXPECT_EQ(folder.Listing(), "book.xlsx;");
    EXPECT_FALSE(ProveWritable(folder.File("missing/a.xlsx"), "x", &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    EXPECT_FALSE(ProveWritable(folder.Path(), "x"));
}

}  // namespace
