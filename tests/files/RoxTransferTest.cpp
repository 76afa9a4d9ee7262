/*
 * Exercises the exchange of files with the pile design program in both directions, on real files
 * in temporary folders. Sending writes temp/recievepile.txt for one pile picked by a flat index,
 * and the result is compared with a fixture or searched for single lines. Receiving goes through a
 * CRoxTransferPoll, which looks for temp/sendpile.txt, reads it into a CPlaceRange and removes it,
 * whether it was accepted or refused. The parser is also run directly on text that must be
 * accepted. Messages are compared in full, so a change of wording breaks these tests.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "files/RoxTransfer.h"
#include "model/Case.h"
#include "model/CaseListServices.h"
#include "model/RoxRecord.h"
#include "tests/support/RoxSendFile.h"
#include "tests/support/TableRow.h"
#include "tests/support/TempFolder.h"
#include "util/TextUtil.h"

using namespace Dataset;

namespace {

// The three messages share their first line. The second line, where there is one, separates a bad
// folder setting from a file that could not be opened.
constexpr const char* kSendFailed = "データの転送に失敗しました。";
constexpr const char* kCheckFolder = "データの転送に失敗しました。\n抑止杭のインストールフォルダの指定を確認してください";
constexpr const char* kCannotOpen = "データの転送に失敗しました。\nファイルを開けませんでした";

// Range 0: the pile of 508 mm that the design program's example uses, and a
// pile past the end of the slip line. Range 1: one pile of an inch size.
CCase MakeCase()
{
    CCase c;
    c.InitLines();
    // A level slip line at 95.05 that ends at x = 20. The pile at x = 5 has ground 102.3, top
    // 101.8 and bottom 89.3, so it is 12.5 long, with 7.25 from the ground and 6.75 from the top
    // down to the slip line.
    c.lines[LINE_SLIP].points = {{0, 95.05}, {20, 95.05}};
    CPlaceRange first;
    first.zai.d = 508.0;
    first.zai.t = 9.0;
    first.zai.innormal = 0;
    first.zai.code = 1;
    first.pitch = 2.0;
    // The second pile has the same heights but stands at x = 30, beyond the slip line, so no depth
    // to that line can be found for it.
    first.piles = {CPile(5, 102.3, 101.8, 89.3), CPile(30, 102.3, 101.8, 89.3)};
    // Copied to take over the remaining fields. Pipe size, method, grade, pitch and piles are then
    // replaced.
    CPlaceRange second = first;
    second.zai.d = 318.5;
    second.zai.t = 6.9;
    second.zai.innormal = 1;
    second.zai.code = 0;
    second.pitch = 1.5;
    second.piles = {CPile(10, 100, 99.5, 88)};
    c.placement.placements = {first, second};
    return c;
}

// A fixed moment keeps the sent bytes repeatable. It is built from local time fields, so it reads
// as the same clock time in whatever time zone the test runs.
std::time_t FixedTime()
{
    std::tm local{};
    local.tm_year = 2024 - 1900;
    // tm_mon counts from 0, so 4 is May.
    local.tm_mon = 4;
    local.tm_mday = 6;
    local.tm_hour = 7;
    local.tm_min = 8;
    local.tm_sec = 9;
    // A negative value lets mktime work out whether daylight saving time applies.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

std::string ReadFixture(const std::string& name) { return TempFolder::Read(std::string(VANTRELLA_TEST_DATA) + "/" + name); }

// Each test gets a folder and a case of its own, so it may change the case freely. No temp
// subfolder is made here, which leaves that to the send.
class SendPileTest : public testing::Test {
protected:
    TempFolder rox;
    CCase c = MakeCase();
    std::string message;
    std::string Written() const { return TempFolder::Read(rox.File("temp/recievepile.txt")); }
};

TEST_F(SendPileTest, WritesTheTransferFileByteForByte)
{
    ASSERT_TRUE(SendPileToRox(c, 0, rox.Path(), message, FixedTime())) << message;
    EXPECT_EQ(Written(), ReadFixture("recievepile.txt"));
    // The temporary file was renamed, not left beside it.
    std::string names;
    // Collects the names in the folder, so that a leftover of any name would show up in the
    // comparison.
    for (const auto& entry : std::filesystem::directory_iterator(rox.File("temp")))
        names += entry.path().filename().string() + ";";
    EXPECT_EQ(names, "recievepile.txt;");
}

TEST_F(SendPileTest, AnInchSizeIsFlaggedAndTheFileIsReplaced)
{
    // The slash at the end of the folder must make no difference. This first send also puts a file
    // in place for the second one to replace.
    ASSERT_TRUE(SendPileToRox(c, 0, rox.Path() + "/", message, FixedTime())) << message;
    // The flat index counts through the ranges: range 0 holds piles 0 and 1, so 2 is the first
    // pile of range 1.
    ASSERT_TRUE(SendPileToRox(c, 2, rox.Path(), message, FixedTime())) << message;
    const std::string text = AnsiToUtf8(Written());
    // The last field is the inch flag, 1 for a diameter of 318.5. The fields before it are
    // diameter, wall, method and grade.
    EXPECT_NE(text.find("\r\n318.5,6.9,1,0,1\r\n"), std::string::npos) << text;
    // The pile's length: top 99.5 less bottom 88 is 11.5.
    EXPECT_NE(text.find("\r\n11.5,"), std::string::npos) << text;
}

TEST_F(SendPileTest, AnyWholeMillimetreIsNoInchSize)
{
    // So close to a whole number that it is written as 318 and gets inch flag 0. The flag must not
    // hang on an exact comparison.
    c.placement.placements[1].zai.d = 318.00005;
    ASSERT_TRUE(SendPileToRox(c, 2, rox.Path(), message, FixedTime())) << message;
    EXPECT_NE(AnsiToUtf8(Written()).find("\r\n318,6.9,1,0,0\r\n"), std::string::npos);
}

TEST_F(SendPileTest, ALinkOfThatNameIsReplacedNotFollowed)
{
    TempFolder outside;
    TempFolder::Write(outside.File("precious.txt"), "keep");
    // Made by hand here because the link has to be in place before the send runs.
    ASSERT_EQ(::mkdir(rox.File("temp").c_str(), 0777), 0);
    ASSERT_EQ(::symlink(outside.File("precious.txt").c_str(), rox.File("temp/recievepile.txt").c_str()), 0);
    ASSERT_TRUE(SendPileToRox(c, 0, rox.Path(), message, FixedTime())) << message;
    EXPECT_EQ(TempFolder::Read(outside.File("precious.txt")), "keep");
    EXPECT_EQ(Written(), ReadFixture("recievepile.txt"));
    // lstat looks at the name itself where stat would follow a link, so a regular file here proves
    // that the link is gone.
    struct stat info {};
    ASSERT_EQ(::lstat(rox.File("temp/recievepile.txt").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
}

// One refused send: the pile index, a function that prepares the folder setting, and the exact
// message expected.
struct SendCase : table::Row {
    int flat;
    // The folder as the settings hold it, made inside the test's folder.
    std::string (*folder)(const TempFolder& root);
    std::string message;
};

class SendRefusalTest : public testing::TestWithParam<SendCase> {};

TEST_P(SendRefusalTest, RefusesAndWritesNothing)
{
    TempFolder root;
    CCase c = MakeCase();
    // Called inside the test because some rows create files or folders, which must lie in this
    // test's own temporary folder.
    const std::string folder = GetParam().folder(root);
    std::string message;
    EXPECT_FALSE(SendPileToRox(c, GetParam().flat, folder, message, FixedTime()));
    EXPECT_EQ(message, GetParam().message);
    // Asks for a regular file and not for mere existence, since one row deliberately puts a folder
    // under that name.
    EXPECT_FALSE(std::filesystem::is_regular_file(root.File("temp/recievepile.txt")));
}

// A plain function serves the rows that need no preparation. It fits the same function pointer as
// the lambdas, which capture nothing.
std::string Root(const TempFolder& root) { return root.Path(); }

// The case has three piles, so index 3 is one past the end, and index 1 is the pile at x = 30
// beyond the slip line. The Windows path is refused because it is not absolute on this platform.
INSTANTIATE_TEST_SUITE_P(Folders, SendRefusalTest, testing::Values(
    SendCase{"NoPileOfThatIndex", 3, Root, kSendFailed},
    SendCase{"NegativeIndex", -1, Root, kSendFailed},
    SendCase{"PileOutsideTheSlipLine", 1, Root,
             "データの転送に失敗しました。\n杭の位置にすべり線がないため、移動層の厚さと杭の有効長を求められません"},
    SendCase{"FolderNotSet", 0, [](const TempFolder&) { return std::string(); }, kCheckFolder},
    SendCase{"WindowsDefaultFolder", 0, [](const TempFolder&) { return std::string("C:\\7orb\\RoxVer7"); }, kCheckFolder},
    SendCase{"RelativeFolder", 0, [](const TempFolder&) { return std::string("RoxVer7"); }, kCheckFolder},
    SendCase{"MissingFolder", 0, [](const TempFolder& r) { return r.File("RoxVer7"); }, kCheckFolder},
    SendCase{"FolderIsAFile", 0, [](const TempFolder& r) { TempFolder::Write(r.File("rox"), "x"); return r.File("rox"); }, kCheckFolder},
    SendCase{"TempIsAFile", 0, [](const TempFolder& r) { TempFolder::Write(r.File("temp"), "x"); return r.Path(); }, kCannotOpen},
    SendCase{"TargetIsAFolder", 0, [](const TempFolder& r) {
        // A folder under the target name cannot be replaced by renaming a file onto it, so the
        // send has to report a failure.
        std::filesystem::create_directories(r.File("temp/recievepile.txt"));
        return r.Path(); }, kCannotOpen}
), table::RowName());

TEST(RoxFolderTest, OnlyAnExistingAbsoluteFolderIsConfigured)
{
    TempFolder root;
    EXPECT_TRUE(IsRoxFolderConfigured(root.Path()));
    EXPECT_TRUE(IsRoxFolderConfigured(root.Path() + "/"));
    EXPECT_FALSE(IsRoxFolderConfigured(""));
    EXPECT_FALSE(IsRoxFolderConfigured("C:\\7orb\\RoxVer7"));
    EXPECT_FALSE(IsRoxFolderConfigured("."));
    EXPECT_FALSE(IsRoxFolderConfigured(root.File("none")));
    // All slashes at the end are dropped before /temp is added, and the root folder "/" still
    // gives a path with a single leading slash.
    EXPECT_EQ(GetRoxTransferPath(root.Path() + "//", "sendpile.txt"), root.Path() + "/temp/sendpile.txt");
    EXPECT_EQ(GetRoxTransferPath("/", "sendpile.txt"), "/temp/sendpile.txt");
}

// "sendpile.txt" as the design program writes it; rows replace its pipe and
// pile lines or the whole text.
std::string SendFile(const std::string& pipe = "508,9,0,1", const std::string& pile = "12.5,7.25,6.75,2,2.8,3.1")
{
    // The pipe line holds diameter, wall, method and grade. The pile line holds length, moving
    // layer, effective length, pitch, and the depths of the largest moment and shear. The defaults
    // match the first pile of MakeCase.
    return RoxSendFile(pipe, pile);
}

// One poll object serves the whole test because it remembers between calls that a stuck file has
// been reported. A new object for each call would report it again.
class RoxPollTest : public testing::Test {
protected:
    // Send and the tests that place a pipe, a link or a folder there need the temp folder to exist
    // already.
    void SetUp() override { ASSERT_EQ(::mkdir(rox.File("temp").c_str(), 0777), 0); }
    std::string Incoming() const { return rox.File("temp/sendpile.txt"); }
    // Written as the design program writes: CP932.
    void Send(const std::string& utf8) const { TempFolder::Write(Incoming(), Utf8ToAnsi(utf8)); }
    CRoxTransferPoll::Result Poll() { return poll.Poll(rox.Path()); }
    // Run after a refusal to show that the same poll object still works and that the bad file is
    // no longer in the way.
    void ExpectGoodFileTaken()
    {
        Send(SendFile());
        const CRoxTransferPoll::Result result = Poll();
        EXPECT_EQ(result.outcome, CRoxTransferPoll::RECEIVED) << result.message;
        EXPECT_EQ(result.record.zai.d, 508);
        EXPECT_FALSE(std::filesystem::exists(Incoming()));
    }

    TempFolder rox;
    CRoxTransferPoll poll;
};

TEST_F(RoxPollTest, TakesAGoodFileAndDeletesIt)
{
    // A missing file is the normal state between transfers and gives NOTHING, not an error.
    EXPECT_EQ(Poll().outcome, CRoxTransferPoll::NOTHING);
    Send(SendFile());
    const CRoxTransferPoll::Result result = Poll();
    ASSERT_EQ(result.outcome, CRoxTransferPoll::RECEIVED) << result.message;
    const CPlaceRange& r = result.record;
    EXPECT_EQ(r.zai.d, 508);
    EXPECT_EQ(r.zai.t, 9);
    EXPECT_EQ(r.zai.innormal, 0);
    EXPECT_EQ(r.zai.code, 1);
    // The file carries no label. It is built from grade code 1, the diameter and the wall, the
    // latter with one decimal.
    EXPECT_EQ(r.zai.name, "SKK 490材 d508 t9.0");
    EXPECT_EQ(r.zai.macine, 0);
    EXPECT_EQ(r.zai.fill, 0);
    EXPECT_EQ(r.pitch, 2);
    // The part below the slip line is the length less the effective length: 12.5 - 6.75 = 5.75.
    EXPECT_EQ(r.len_neire, 5.75);
    // The depth of the head below the ground is the moving layer less the effective length: 7.25 -
    // 6.75 = 0.5.
    EXPECT_EQ(r.len_head, 0.5);
    // Since the file gives a moment position, that one is chosen and copied to weakdepth. Both
    // positions are kept as alternatives, and useWeakdepth stays 0.
    EXPECT_EQ(r.weakChoice, WEAK_MAX_MOMENT);
    EXPECT_EQ(r.weakdepth, 2.8);
    EXPECT_EQ(r.weakAlt0, 2.8);
    EXPECT_EQ(r.weakAlt1, 3.1);
    EXPECT_EQ(r.useWeakdepth, 0);
    EXPECT_FALSE(std::filesystem::exists(Incoming()));
    // A second poll finds nothing because the first one deleted the file, so a transfer is
    // delivered once.
    EXPECT_EQ(Poll().outcome, CRoxTransferPoll::NOTHING);
}

// A good file is waiting in the folder, so NOTHING comes from the folder setting alone, and the
// file must be left where it is.
TEST_F(RoxPollTest, AFolderNotConfiguredIsNeverRead)
{
    Send(SendFile());
    EXPECT_EQ(poll.Poll("").outcome, CRoxTransferPoll::NOTHING);
    EXPECT_EQ(poll.Poll("C:\\7orb\\RoxVer7").outcome, CRoxTransferPoll::NOTHING);
    EXPECT_TRUE(std::filesystem::exists(Incoming()));
}

TEST_F(RoxPollTest, APipeOfThatNameIsRefusedWithoutWaiting)
{
    // Opening a named pipe for reading normally blocks until a writer appears, which would hang
    // the poll, so it has to be recognised without such an open.
    ASSERT_EQ(::mkfifo(Incoming().c_str(), 0666), 0);
    const CRoxTransferPoll::Result result = Poll();
    EXPECT_EQ(result.outcome, CRoxTransferPoll::REJECTED);
    EXPECT_EQ(result.message, "抑止杭ソフトからの転送ファイルを受け付けませんでした。\n通常のファイルではありません");
    EXPECT_FALSE(std::filesystem::exists(Incoming()));
    ExpectGoodFileTaken();
}

TEST_F(RoxPollTest, ALinkIsRemovedNotFollowed)
{
    TempFolder outside;
    // The target holds a valid transfer, so a poll that followed the link would return RECEIVED
    // and the test would notice.
    TempFolder::Write(outside.File("good.txt"), Utf8ToAnsi(SendFile()));
    ASSERT_EQ(::symlink(outside.File("good.txt").c_str(), Incoming().c_str()), 0);
    const CRoxTransferPoll::Result result = Poll();
    EXPECT_EQ(result.outcome, CRoxTransferPoll::REJECTED);
    EXPECT_EQ(result.message, "抑止杭ソフトからの転送ファイルを受け付けませんでした。\nファイルではなくリンクです");
    // is_symlink examines the name itself, whereas exists() would follow a link to its target.
    EXPECT_FALSE(std::filesystem::is_symlink(Incoming()));
    EXPECT_TRUE(std::filesystem::exists(outside.File("good.txt")));
}

TEST_F(RoxPollTest, ALargeFileIsRefused)
{
    // The text starts with a complete record, and what follows the pile line is otherwise ignored,
    // so the size alone causes the refusal.
    Send(SendFile() + std::string(ROX_MAX_FILE_BYTES, '#'));
    const CRoxTransferPoll::Result result = Poll();
    EXPECT_EQ(result.outcome, CRoxTransferPoll::REJECTED);
    EXPECT_EQ(result.message, "抑止杭ソフトからの転送ファイルを受け付けませんでした。\nファイルが大きすぎます（65536 バイトまで）");
    ExpectGoodFileTaken();
}

TEST_F(RoxPollTest, AFileThatCannotBeDeletedIsReportedOnceThenLeft)
{
    // The folder inside keeps this one from being empty, so neither unlinking nor removing an
    // empty folder can clear the name.
    ASSERT_TRUE(std::filesystem::create_directories(Incoming() + "/inside"));
    const CRoxTransferPoll::Result result = Poll();
    EXPECT_EQ(result.outcome, CRoxTransferPoll::STUCK);
    EXPECT_EQ(result.message, "抑止杭ソフトからの転送ファイル「" + Incoming() +
                                  "」を削除できないため、このファイルは読み込みません。\nファイルを削除するか、削除できるようにしてください。");
    // The message appears on the first poll. Later polls stay silent while the obstacle remains,
    // so the user is not told again each time.
    EXPECT_EQ(Poll().outcome, CRoxTransferPoll::NOTHING);
    EXPECT_EQ(Poll().outcome, CRoxTransferPoll::NOTHING);
    // Once the name is free the poll must recover by itself, without a new object.
    std::filesystem::remove_all(Incoming());
    ExpectGoodFileTaken();
}

struct ReadCase : table::Row {
    std::string text;  // UTF-8, written as CP932
    std::string reason;
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would add a second Test base.
class RoxRefusedFileTest : public RoxPollTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(RoxRefusedFileTest, RefusesSayingWhyThenTakesAGoodFile)
{
    Send(GetParam().text);
    const CRoxTransferPoll::Result result = Poll();
    EXPECT_EQ(result.outcome, CRoxTransferPoll::REJECTED);
    EXPECT_EQ(result.message, "抑止杭ソフトからの転送ファイルを受け付けませんでした。\n" + GetParam().reason);
    EXPECT_FALSE(std::filesystem::exists(Incoming()));
    ExpectGoodFileTaken();
}

const std::string kNoMarker = "1行目に「杭配置ソフト転送ファイル」がありません";
const std::string kNoPipeLine = "杭材の行がありません（ファイルが途中で終わっています）";
const std::string kNoPileLine = "杭の行がありません（ファイルが途中で終わっています）";

INSTANTIATE_TEST_SUITE_P(Files, RoxRefusedFileTest, testing::Values(
    ReadCase{"EmptyFile", "", kNoMarker},
    ReadCase{"MarkerMissing", "# 転送ファイル\r\n" + SendFile().substr(SendFile().find("\r\n") + 2), kNoMarker},
    ReadCase{"MarkerOnTheSecondLine", "\r\n" + SendFile(), kNoMarker},
    ReadCase{"OnlyTheHeader", SendFile().substr(0, SendFile().find("# 外径")), kNoPipeLine},
    ReadCase{"EndsAfterThePipeComment", SendFile().substr(0, SendFile().find("508")), kNoPipeLine},
    ReadCase{"EndsRightAfterThePipeLine", SendFile().substr(0, SendFile().find("# 杭長")), kNoPileLine},
    ReadCase{"OnlyBlankLinesAfterThePipeLine", SendFile().substr(0, SendFile().find("# 杭長")) + std::string(30000, '\n'), kNoPileLine},
    ReadCase{"EndsAfterThePileComment", SendFile().substr(0, SendFile().find("12.5")), kNoPileLine},
    ReadCase{"PipeLineShort", SendFile("508,9,0"), "杭材の行の項目が4つ未満です"},
    ReadCase{"PipeLineEmpty", SendFile(""), "杭材の行の項目が4つ未満です"},
    ReadCase{"PileLineShort", SendFile("508,9,0,1", "12.5,7.25,6.75,2,2.8"), "杭の行の項目が6つ未満です"},
    ReadCase{"DiameterText", SendFile("abc,9,0,1"), "「外径 d (mm)」が数値ではありません"},
    ReadCase{"DiameterNaN", SendFile("nan,9,0,1"), "「外径 d (mm)」が数値ではありません"},
    ReadCase{"DiameterInfinite", SendFile("inf,9,0,1"), "「外径 d (mm)」が数値ではありません"},
    ReadCase{"DiameterOverflows", SendFile("1e999,9,0,1"), "「外径 d (mm)」が数値ではありません"},
    ReadCase{"DiameterZero", SendFile("0,9,0,1"), "「外径 d (mm)」の値 0 は範囲外です（10 以上 5000 以下）"},
    ReadCase{"WallNegative", SendFile("508,-9,0,1"), "「肉厚 t (mm)」の値 -9 は範囲外です（0 より大きく外径の1/2未満）"},
    ReadCase{"MethodText", SendFile("508,9,x,1"), "「製法」が数値ではありません"},
    ReadCase{"MethodTwo", SendFile("508,9,2,1"), "「製法」の値 2 は範囲外です（0 から 1）"},
    ReadCase{"GradeFour", SendFile("508,9,0,4"), "「材質」の値 4 は範囲外です（0 から 3）"},
    ReadCase{"GradeOverflows", SendFile("508,9,0,99999999999"), "「材質」が数値ではありません"},
    ReadCase{"LengthZero", SendFile("508,9,0,1", "0,7.25,6.75,2,2.8,3.1"), "「杭長 L (m)」の値 0 は範囲外です（0 より大きく 500 以下）"},
    ReadCase{"LengthHuge", SendFile("508,9,0,1", "1e300,7.25,6.75,2,2.8,3.1"), "「杭長 L (m)」の値 1e+300 は範囲外です（0 より大きく 500 以下）"},
    ReadCase{"MovingLayerUnsetOutsideTheSlipLine", SendFile("508,9,0,1", "12.5,9e+32,9e+32,2,2.8,3.1"),
             "「移動層の厚さ lt (m)」の値 9e+32 は範囲外です（0 以上 500 以下）"},
    ReadCase{"EffectiveLengthUnset", SendFile("508,9,0,1", "12.5,7.25,9e+32,2,2.8,3.1"),
             "「杭の有効長 le (m)」の値 9e+32 は範囲外です（0 より大きく 500 以下）"},
    ReadCase{"EffectiveLengthBeyondThePile", SendFile("508,9,0,1", "12.5,7.25,13,2,2.8,3.1"),
             "「杭の有効長 le (m)」が「杭長 L (m)」以上です（すべり線の下に杭がありません）"},
    ReadCase{"PitchText", SendFile("508,9,0,1", "12.5,7.25,6.75,-,2.8,3.1"), "「杭間隔 (m)」が数値ではありません"},
    ReadCase{"PitchZero", SendFile("508,9,0,1", "12.5,7.25,6.75,0,2.8,3.1"), "「杭間隔 (m)」の値 0 は範囲外です（0 より大きく 100 以下）"},
    ReadCase{"PitchNegative", SendFile("508,9,0,1", "12.5,7.25,6.75,-2,2.8,3.1"), "「杭間隔 (m)」の値 -2 は範囲外です（0 より大きく 100 以下）"},
    ReadCase{"PitchTiny", SendFile("508,9,0,1", "12.5,7.25,6.75,1e-300,2.8,3.1"), "杭間隔を杭径以下にできません"},
    ReadCase{"PitchAtTheDiameter", SendFile("508,9,0,1", "12.5,7.25,6.75,0.508,2.8,3.1"), "杭間隔を杭径以下にできません"},
    ReadCase{"PitchHuge", SendFile("508,9,0,1", "12.5,7.25,6.75,1e9,2.8,3.1"), "「杭間隔 (m)」の値 1e+09 は範囲外です（0 より大きく 100 以下）"},
    ReadCase{"MomentPositionUnsetAsANumber", SendFile("508,9,0,1", "12.5,7.25,6.75,2,-9e+32,3.1"),
             "「最大曲げモーメント位置 (m)」の値 -9e+32 は範囲外です（-500 以上 500 以下）"},
    ReadCase{"ShearPositionDash", SendFile("508,9,0,1", "12.5,7.25,6.75,2,2.8,-"), "「最大せん断力位置 (m)」が数値ではありません"},
    ReadCase{"BothPositionsDash", SendFile("508,9,0,1", "12.5,7.25,6.75,2,-,-"), "「最大せん断力位置 (m)」が数値ではありません"},
    ReadCase{"BinaryJunk", std::string("\x00\x01\xff\xfe,,,\r\n\x80", 11), kNoMarker}
), table::RowName());

// A text that must be read, with the values expected in the record. weakdepth is the chosen
// position and weakAlt0 the moment position, which is UNSET_VALUE if the file has a dash there.
struct AcceptCase : table::Row {
    std::string text;
    double d, len_neire, len_head, pitch, weakdepth, weakAlt0;
    int weakChoice;
    std::string label;
};

class RoxAcceptedFileTest : public testing::TestWithParam<AcceptCase> {};

// Calls the parser directly, with neither a file nor a poll, so the rows depend on the text alone.
TEST_P(RoxAcceptedFileTest, ReadsTheRecord)
{
    const AcceptCase& row = GetParam();
    CPlaceRange r;
    std::string reason;
    ASSERT_TRUE(ParseRoxTransferText(Utf8ToAnsi(row.text), r, reason)) << reason;
    EXPECT_EQ(r.zai.d, row.d);
    EXPECT_EQ(r.len_neire, row.len_neire);
    EXPECT_EQ(r.len_head, row.len_head);
    EXPECT_EQ(r.pitch, row.pitch);
    EXPECT_EQ(r.weakdepth, row.weakdepth);
    EXPECT_EQ(r.weakAlt0, row.weakAlt0);
    EXPECT_EQ(r.weakChoice, row.weakChoice);
    EXPECT_EQ(r.zai.name, row.label);
    EXPECT_EQ(r.useWeakdepth, 0);
}

// Drops the carriage returns so that lines end in a bare line feed.
std::string Lf(std::string text)
{
    std::erase(text, '\r');
    return text;
}

std::string BlankLinesBeforeComments()
{
    std::string text = SendFile();
    // Each position is searched for right before its insertion, because the first insertion moves
    // everything behind it.
    text.insert(text.find("# 外径"), "\r\n\r\n");
    text.insert(text.find("# 杭長"), "\r\n");
    return text;
}

INSTANTIATE_TEST_SUITE_P(Files, RoxAcceptedFileTest, testing::Values(
    AcceptCase{"MomentPosition", SendFile(), 508, 5.75, 0.5, 2, 2.8, 2.8, WEAK_MAX_MOMENT, "SKK 490材 d508 t9.0"},
    AcceptCase{"NoMomentPositionChoosesShear", SendFile("508,9,0,1", "12.5,7.25,6.75,2,-,3.1"), 508, 5.75, 0.5, 2, 3.1, UNSET_VALUE,
               WEAK_MAX_SHEAR, "SKK 490材 d508 t9.0"},
    AcceptCase{"DashWithBlanks", SendFile("508,9,0,1", "12.5,7.25,6.75,2, - ,3.1"), 508, 5.75, 0.5, 2, 3.1, UNSET_VALUE,
               WEAK_MAX_SHEAR, "SKK 490材 d508 t9.0"},
    AcceptCase{"LineFeedsOnly", Lf(SendFile()), 508, 5.75, 0.5, 2, 2.8, 2.8, WEAK_MAX_MOMENT, "SKK 490材 d508 t9.0"},
    AcceptCase{"BlankLinesBeforeComments", BlankLinesBeforeComments(), 508, 5.75, 0.5, 2, 2.8, 2.8, WEAK_MAX_MOMENT, "SKK 490材 d508 t9.0"},
    AcceptCase{"LeadingNumbersOfFields", SendFile(" 508mm,9,0,1,extra", "12.5m, 7.25,6.75,+2,2.8,3.1,extra"), 508, 5.75, 0.5, 2, 2.8, 2.8,
               WEAK_MAX_MOMENT, "SKK 490材 d508 t9.0"},
    AcceptCase{"LinesAfterThePileLineAreNotRead", SendFile() + "garbage,,,\r\n\x01", 508, 5.75, 0.5, 2, 2.8, 2.8, WEAK_MAX_MOMENT,
               "SKK 490材 d508 t9.0"},
    AcceptCase{"NoLineEndAfterThePileLine", SendFile().substr(0, SendFile().size() - 2), 508, 5.75, 0.5, 2, 2.8, 2.8, WEAK_MAX_MOMENT,
               "SKK 490材 d508 t9.0"},
    AcceptCase{"InchSizeGrade400", SendFile("318.5,6.9,1,0"), 318.5, 5.75, 0.5, 2, 2.8, 2.8, WEAK_MAX_MOMENT, "SKK 400材 d318.5 t6.9"},
    AcceptCase{"HeadAboveTheGround", SendFile("508,9,0,1", "12.5,6.5,6.75,2,2.8,3.1"), 508, 5.75, -0.25, 2, 2.8, 2.8, WEAK_MAX_MOMENT,
               "SKK 490材 d508 t9.0"}
), table::RowName());

// Reading directly gives a reason for a missing file, while the poll treats the same situation as
// nothing to do.
TEST(RoxReadFileTest, AMissingFileCannotBeOpened)
{
    TempFolder folder;
    CPlaceRange r;
    std::string reason;
    EXPECT_FALSE(ReadRoxTransferFile(folder.File("sendpile.txt"), r, reason));
    EXPECT_EQ(reason, "ファイルを開けません");
}

}  // namespace
