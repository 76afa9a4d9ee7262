// A save either writes the whole file or changes nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "util/WholeFile.h"
#include "platform/cad/CT_Lm4Gen7.h"
#include "tests/platform/cad/SampleDrawing.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Counts direct children only. The tests use it to notice a temporary file left beside the target.
size_t Entries(const fs::path& folder)
{
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(SaveFile, ReplacesAnExistingFileWhole)
{
    TempFolder folder;
    const std::string path = folder.File("section.dxf");
    // The temporary stream closes at the end of the statement, so all ten million bytes are on
    // disk before the save. They outnumber the new content: writing over them in place without
    // truncating would leave x's at the end, which the check of the last eight bytes catches.
    std::ofstream(path) << std::string(10'000'000, 'x');
    CT_Lm4Gen7 control;
    RecordSampleDrawing(control, true);
    ASSERT_EQ(control.SaveFile(path), 1);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes.rfind("  0\nSECTION\n", 0), 0u);
    EXPECT_EQ(bytes.substr(bytes.size() - 8), "  0\nEOF\n");
    EXPECT_EQ(Entries(folder.Path()), 1u) << "no temporary file left";
}

// One recorded drawing is saved five times, so a save must leave it usable for the next. Five
// entries mean one file per name and nothing else.
TEST(SaveFile, ExtensionIsReadInAnyCase)
{
    TempFolder folder;
    CT_Lm4Gen7 control;
    RecordSampleDrawing(control, true);
    EXPECT_EQ(control.SaveFile(folder.File("A.DXF")), 1);
    EXPECT_EQ(control.SaveFile(folder.File("B.Sfc")), 1);
    EXPECT_EQ(control.SaveFile(folder.File("C.P21")), 1);
    EXPECT_EQ(control.SaveFile(folder.File("D.LMV")), 1);
    EXPECT_EQ(control.SaveFile(folder.File("E.Dwg")), 1);
    EXPECT_EQ(Entries(folder.Path()), 5u);
}

TEST(SaveFile, FailsWithoutLeavingAnything)
{
    TempFolder folder;
    CT_Lm4Gen7 control;
    RecordSampleDrawing(control, true);
    EXPECT_EQ(control.SaveFile(folder.File("missing/section.dxf")), 0) << "folder does not exist";
    fs::create_directory(folder.File("taken.dxf"));
    EXPECT_EQ(control.SaveFile(folder.File("taken.dxf")), 0) << "a folder of that name";
    EXPECT_TRUE(fs::is_directory(folder.File("taken.dxf")));
    EXPECT_EQ(control.SaveFile(folder.File("section.dwf")), 0) << "a format it cannot write";
    // The one entry is the folder taken.dxf, created by the test itself.
    EXPECT_EQ(Entries(folder.Path()), 1u);
}

TEST(SaveFile, OnlyRegularFilesAreReplaced)
{
    TempFolder folder;
    const std::string pipe = folder.File("pipe.dxf");
    // Opening a pipe for writing blocks until a reader appears, so the refusal has to come before
    // such an open; otherwise the test would hang.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(WriteWholeFile(pipe, "data"));
    EXPECT_TRUE(fs::is_fifo(pipe));

    const std::string real = folder.File("real.dxf");
    const std::string link = folder.File("link.dxf");
    std::ofstream(real) << "old";
    fs::create_symlink(real, link);
    // The new content must arrive in real.dxf through the link. Renaming a temporary file onto the
    // link's own path would replace the link and leave "old" in the target.
    ASSERT_TRUE(WriteWholeFile(link, "new"));
    EXPECT_TRUE(fs::is_symlink(link)) << "the link stays a link";
    std::string bytes;
    ReadWholeFile(real, bytes);
    EXPECT_EQ(bytes, "new");
    EXPECT_EQ(Entries(folder.Path()), 3u);
}

}  // namespace
