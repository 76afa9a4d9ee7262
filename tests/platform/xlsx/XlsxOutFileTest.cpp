/*
 * Exercises what writing a workbook does to the file system: replacing a target, proving that it
 * could be written, following a link, and failing. WriteWorkbook builds a one-sheet workbook and
 * writes it in the given mode; the tests then compare the folder listing, file contents and
 * permissions with what was there before. One test lowers the process's file size limit and has to
 * put it back, because later tests share the process.
 */
#include <gtest/gtest.h>

#include "tests/support/TableRow.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XlsxCheck.h"
#include "tests/platform/xlsx/XlsxTestReport.h"

#include <csignal>
#include <filesystem>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const char* const kOld = "the user's previous workbook";

// A one-sheet workbook whose A1 says `mark`, written to `path`.
bool WriteWorkbook(const std::string& path, int mode, const std::string& mark)
{
    TestReport r;
    r.NewPage("sheet");
    EXPECT_TRUE(r.Text("A1", mark));
    const bool ok = r.xlsx.out.File(path, mode);
    // Result and error list have to agree: a failed write reports something, a successful one
    // reports nothing.
    EXPECT_EQ(r.errors.empty(), ok);
    return ok;
}

TEST(XlsxOutFileTest, ReplacesTheTargetAndKeepsItsPermissions)
{
    const TempFolder temp;
    const std::string& folder = temp.Path();
    const std::string path = folder + "/out.xlsx";
    TempFolder::Write(path, kOld);
    // The mode is set explicitly so that the check below does not depend on the umask.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(WriteWorkbook(path, kXlsxOutReplace, "new"));
    EXPECT_EQ(xlsxcheck::SheetOf(xlsxcheck::Dump(path), "sheet")["cells"]["A1"]["value"], "new");
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // A listing with one name also shows that no temporary file is left beside the target.
    EXPECT_EQ(temp.Listing(), "out.xlsx;");
}

TEST(XlsxOutFileTest, ProvingLeavesEverythingAsItWas)
{
    const TempFolder temp;
    const std::string& folder = temp.Path();
    const std::string path = folder + "/out.xlsx";
    TempFolder::Write(path, kOld);
    EXPECT_TRUE(WriteWorkbook(path, kXlsxOutProve, "new"));
    EXPECT_EQ(TempFolder::Read(path), kOld);
    // Proving a path that does not exist yet succeeds, but must not leave a file behind.
    EXPECT_TRUE(WriteWorkbook(folder + "/fresh.xlsx", kXlsxOutProve, "new"));
    EXPECT_EQ(temp.Listing(), "out.xlsx;");
    // Proving still fails where a real write would, here for want of the parent folder.
    EXPECT_FALSE(WriteWorkbook(folder + "/missing/out.xlsx", kXlsxOutProve, "new"));
}

TEST(XlsxOutFileTest, WritesThroughALink)
{
    const TempFolder temp;
    const std::string& folder = temp.Path();
    TempFolder::Write(folder + "/real.xlsx", kOld);
    fs::create_symlink(folder + "/real.xlsx", folder + "/link.xlsx");
    ASSERT_TRUE(WriteWorkbook(folder + "/link.xlsx", kXlsxOutReplace, "through"));
    // Replacing the link itself would leave a regular file here and the old content in real.xlsx.
    EXPECT_TRUE(fs::is_symlink(folder + "/link.xlsx"));
    EXPECT_EQ(xlsxcheck::SheetOf(xlsxcheck::Dump(folder + "/real.xlsx"), "sheet")["cells"]["A1"]["value"], "through");
}

TEST(XlsxOutFileTest, AFailedWriteLeavesTheOldFileAndNoDebris)
{
    const TempFolder temp;
    const std::string& folder = temp.Path();
    const std::string path = folder + "/out.xlsx";
    TempFolder::Write(path, kOld);
    // A disk that fills up half way: writes beyond 200 bytes fail.
    rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process when a write passes the limit; ignored, it lets the
    // write fail with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    // Only the soft limit is lowered, so an unprivileged process can raise it again afterwards.
    limit.rlim_cur = 200;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    TestReport r;
    r.NewPage("sheet");
    EXPECT_TRUE(r.Text("A1", "new"));
    // The result is kept and checked later, so that the limit and signal handler are restored
    // before anything else writes a file.
    const bool ok = r.xlsx.out.File(path, kXlsxOutReplace);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_EQ(TempFolder::Read(path), kOld);
    EXPECT_EQ(temp.Listing(), "out.xlsx;");
    // The workbook stays open, so the caller can write it elsewhere.
    EXPECT_TRUE(r.xlsx.out.File(folder + "/elsewhere.xlsx", kXlsxOutReplace));
}

// Targets that cannot be written; each leaves what was there untouched.
struct TargetCase : table::Row {
    std::function<std::string(const std::string& folder)> prepare;  // returns the target path
    bool needsNonRoot;
};

class UnwritableTargetTest : public testing::TestWithParam<TargetCase> {};

TEST_P(UnwritableTargetTest, FailsAndKeepsTheFolder)
{
    // Permission bits do not stop root, so the read-only case would succeed there.
    if (GetParam().needsNonRoot && ::geteuid() == 0)
        GTEST_SKIP() << "root may write any file";
    const TempFolder temp;
    const std::string& folder = temp.Path();
    const std::string path = GetParam().prepare(folder);
    // Taken after prepare, so that the files it creates count as the starting state.
    const std::string before = temp.Listing();
    const std::string old = fs::is_regular_file(path) ? TempFolder::Read(path) : "";
    // Proving has to refuse the same targets as replacing; otherwise a caller would learn of the
    // problem only at the real write.
    for (const int mode : {kXlsxOutProve, kXlsxOutReplace})
        EXPECT_FALSE(WriteWorkbook(path, mode, "new"));
    EXPECT_EQ(temp.Listing(), before);
    if (fs::is_regular_file(path)) {
        EXPECT_EQ(TempFolder::Read(path), old);
    }
    ::chmod(path.c_str(), 0600);  // lets the folder be removed
}

INSTANTIATE_TEST_SUITE_P(Cases, UnwritableTargetTest, testing::Values(
    TargetCase{"MissingFolder", [](const std::string& f) { return f + "/no such folder/out.xlsx"; }, false},
    TargetCase{"TargetIsAFolder", [](const std::string& f) {
        fs::create_directory(f + "/out.xlsx");
        return f + "/out.xlsx";
    }, false},
    TargetCase{"OpenInLibreOffice", [](const std::string& f) {
        TempFolder::Write(f + "/out.xlsx", kOld);
        // LibreOffice marks an open document with a lock file of this name beside it, and the
        // target counts as unwritable while it exists.
        TempFolder::Write(f + "/.~lock.out.xlsx#", "user,host,time");
        return f + "/out.xlsx";
    }, false},
    TargetCase{"EmptyPath", [](const std::string&) { return std::string(); }, false},
    TargetCase{"PathEndsInSlash", [](const std::string& f) { return f + "/"; }, false},
    TargetCase{"ReadOnlyFile", [](const std::string& f) {
        TempFolder::Write(f + "/out.xlsx", kOld);
        ::chmod((f + "/out.xlsx").c_str(), 0444);
        return f + "/out.xlsx";
    }, true}),
    table::RowName());

}  // namespace
