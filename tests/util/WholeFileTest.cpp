/*
 * Tests saving, reading and write-checking of whole files against a real file system, each in its
 * own temporary folder. Saves are judged by three things: the bytes in the target, the target's
 * mode or link, and what else is left in the folder. Symbolic links get a table in which each row
 * lays out its own links. One test forces a write to fail through the process's file size limit
 * and inspects the temporary file from a signal handler, so the order in which it sets and
 * restores process state matters.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <functional>

#include "util/WholeFile.h"
#include "tests/support/AllocationLimit.h"
#include "tests/support/TableRow.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(WholeFile, ReplacesTheTargetKeepingItsPermissions)
{
    TempFolder folder;
    const std::string file = folder.File("a.txt");
    // Much longer than the new text, so old bytes left at the end would show in the comparison.
    TempFolder::Write(file, std::string(10000, 'x'));
    // Set explicitly, as the mode of a freshly created file depends on the umask.
    chmod(file.c_str(), 0640);
    ASSERT_TRUE(WriteWholeFile(file, "short"));
    EXPECT_EQ(TempFolder::Read(file), "short");
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // The listing must hold the target alone, so a leftover temporary file fails the test.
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
    // lstat looks at the link itself; stat would follow it and never report a link.
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// ---- links at the target

struct LinkCase : table::Row {
    // Lays out the folder; gives the path the save goes to.
    std::function<std::string(const TempFolder&)> prepare;
    // When false, the row's file name is not used.
    bool written;
    const char* file;  // where the bytes must be afterwards, relative to the folder
};

class WholeFileLinks : public testing::TestWithParam<LinkCase> {};

// The link must still be a link after a failed save as well, so the checks below the condition run
// for each row.
TEST_P(WholeFileLinks, LinkStaysAndTheFileItNamesIsWritten)
{
    TempFolder folder;
    const std::string target = GetParam().prepare(folder);
    EXPECT_EQ(WriteWholeFile(target, "new"), GetParam().written);
    if (GetParam().written) {
        EXPECT_EQ(TempFolder::Read(folder.File(GetParam().file)), "new");
    }
    struct stat st {};
    ASSERT_EQ(lstat(target.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced";
    EXPECT_EQ(folder.Listing().find(".tmp"), std::string::npos) << folder.Listing();
}

INSTANTIATE_TEST_SUITE_P(Targets, WholeFileLinks, testing::Values(
    LinkCase{"DanglingLinkMakesTheFileItNames", [](const TempFolder& f) {
        // The link's target does not exist yet; the save has to create it under that name.
        symlink(f.File("made.vnt").c_str(), f.File("link.vnt").c_str());
        return f.File("link.vnt");
    }, true, "made.vnt"},
    LinkCase{"RelativeLinkIsReadFromItsOwnFolder", [](const TempFolder& f) {
        mkdir(f.File("sub").c_str(), 0700);
        mkdir(f.File("data").c_str(), 0700);
        // The link text counts from `sub`, the folder holding the link, so it leads to
        // `data/made.vnt`; resolved from the working directory of the process it would miss.
        symlink("../data/made.vnt", f.File("sub/link.vnt").c_str());
        return f.File("sub/link.vnt");
    }, true, "data/made.vnt"},
    LinkCase{"ChainOfLinksEndingNowhere", [](const TempFolder& f) {
        // Two steps lead to the missing file: first to second, second to made. Resolving one link
        // alone would replace second.vnt.
        symlink("second.vnt", f.File("first.vnt").c_str());
        symlink("made.vnt", f.File("second.vnt").c_str());
        return f.File("first.vnt");
    }, true, "made.vnt"},
    LinkCase{"LoopOfLinksFails", [](const TempFolder& f) {
        // The two links name each other, so following them needs a limit and has to end in
        // failure.
        symlink("b.vnt", f.File("a.vnt").c_str());
        symlink("a.vnt", f.File("b.vnt").c_str());
        return f.File("a.vnt");
    }, false, ""},
    LinkCase{"LinkToItselfFails", [](const TempFolder& f) {
        symlink("self.vnt", f.File("self.vnt").c_str());
        return f.File("self.vnt");
    }, false, ""},
    LinkCase{"DanglingLinkIntoAMissingFolderFails", [](const TempFolder& f) {
        // Saving creates a missing file but not a missing folder.
        symlink(f.File("none/made.vnt").c_str(), f.File("link.vnt").c_str());
        return f.File("link.vnt");
    }, false, ""}),
    table::RowName());

// ---- the mode of the bytes while they are written

// What the temporary files of the folder allow at the moment a write is
// refused for the file size limit: the write has begun, nothing is renamed.
mode_t g_seenMode = 0;
// Opened before the limit is set, so that the signal handler, which takes no argument for it, can
// reach the folder.
int g_watchedFolder = -1;

void NoteTemporaryModes(int)
{
    // Opening `.` anew gives a separate descriptor with its own read position; closedir closes
    // that one and leaves the watched one to the test.
    const int fd = openat(g_watchedFolder, ".", O_RDONLY | O_DIRECTORY);
    DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
    if (!dir)
        return;
    while (const dirent* entry = readdir(dir)) {
        struct stat st {};
        // Modes are combined bit by bit, so one temporary file open to others is enough to show in
        // the result.
        if (std::strstr(entry->d_name, ".tmp") && fstatat(g_watchedFolder, entry->d_name, &st, 0) == 0)
            g_seenMode |= st.st_mode & 0777;
    }
    closedir(dir);
}

// The old file is 0600 while the umask 022 would let a plainly created file be 0644. A file that
// is tightened only after its bytes are written would be caught here, because the handler looks
// while the write is under way.
TEST(WholeFile, PrivateFileIsNeverWrittenReadableByOthers)
{
    TempFolder folder;
    const std::string file = folder.File("private.vnt");
    TempFolder::Write(file, "secret");
    chmod(file.c_str(), 0600);
    const mode_t mask = umask(022);
    g_watchedFolder = open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY);
    g_seenMode = 0;
    struct rlimit previous {};
    getrlimit(RLIMIT_FSIZE, &previous);
    struct rlimit none = previous;
    // Only the soft limit drops to 0; the hard limit stays, so the process may raise the soft one
    // again.
    none.rlim_cur = 0;
    // By default SIGXFSZ ends the process. With a handler the write fails with an error instead,
    // and the save can return false.
    const auto handler = std::signal(SIGXFSZ, NoteTemporaryModes);
    setrlimit(RLIMIT_FSIZE, &none);
    const bool written = WriteWholeFile(file, "new secret");
    // The limit goes first and the handler second, so no write can meet the limit with the default
    // action in place. The checks wait until after this, since output sent to a file would hit the
    // limit too.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, handler);
    close(g_watchedFolder);
    umask(mask);

    EXPECT_FALSE(written) << "the size limit stops the write";
    // This also proves that the handler saw a temporary file: otherwise the value would still be
    // 0.
    EXPECT_EQ(g_seenMode, 0600u) << "the new bytes were open to others";
    EXPECT_EQ(TempFolder::Read(file), "secret");
}

// The file is 100 MiB long but sparse, as truncate extends it without writing data. With
// allocations held to 64 MiB the read has to report failure and leave the caller's text unchanged.
TEST(WholeFile, FileTooLargeForMemoryIsNotRead)
{
    TempFolder folder;
    const std::string file = folder.File("huge.csv");
    TempFolder::Write(file, "");
    ASSERT_EQ(truncate(file.c_str(), 100 << 20), 0);
    std::string bytes = "before";
    {
        const ScopedAllocationLimit limit(64 << 20);
        EXPECT_FALSE(ReadWholeFile(file, bytes));
    }
    EXPECT_EQ(bytes, "before");
}

TEST(WholeFile, NameAtTheLengthLimit)
{
    TempFolder folder;
    // 251 + 4 = 255 bytes, the longest name common Linux file systems take. A temporary name made
    // by adding to the target's name would be too long.
    const std::string file = folder.File(std::string(251, 'n') + ".vnt");
    ASSERT_TRUE(WriteWholeFile(file, "x"));
    EXPECT_TRUE(WriteWholeFile(file, "y")) << "replacing it too";
    EXPECT_EQ(TempFolder::Read(file), "y");
}

// Three targets that cannot be written: a file in a missing folder, a folder itself and an empty
// path.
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
    // The length is given because the text holds a zero byte, which would otherwise end it after
    // one character. CR LF and 0xFF show that nothing is translated.
    const std::string bytes("a\0b\r\n\xff", 6);
    ASSERT_TRUE(WriteWholeFile(folder.File("b.bin"), bytes));
    std::string back;
    ASSERT_TRUE(ReadWholeFile(folder.File("b.bin"), back));
    EXPECT_EQ(back, bytes);
    EXPECT_FALSE(ReadWholeFile(folder.File("none"), back));
    // On Linux a folder can be opened for reading and fails only at the read, so a successful open
    // is not enough.
    EXPECT_FALSE(ReadWholeFile(folder.Path(), back)) << "a folder";
}

}  // namespace

namespace {

// Proving must leave an existing file's bytes as they are and must not create a new name, even
// when it succeeds. The error text is optional, and on failure it has to mention the path
// concerned.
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
