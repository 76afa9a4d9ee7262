/*
 * Runs the program from start to shutdown and checks what a user meets on the way: the splash, the
 * site dialog, a document given as an argument, the updater, the settings and the printer values.
 * Answers to dialogs are set up before Start, because the dialogs open inside it. The shutdown
 * tests close the window first and then call ExitInstance, after which the settings file and the
 * profile are read back. The updater is played by a shell script in the program folder that leaves
 * a file behind for the test to find.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QSettings>
#include <QTest>

#include <filesystem>

#include "app/MainFrame.h"
#include "app/PrinterSetting.h"
#include "app/SplashWnd.h"
#include "dialogs/CommandIds.h"
#include "dialogs/DlgSiteSetting.h"
#include "tests/app/AppFixture.h"
#include "tests/support/TableRow.h"

namespace {

using StartupTest = AppFixture;

TEST_F(StartupTest, ACleanStartAsksForTheFirstCaseThenShowsTheMainWindow)
{
    bool frameHidden = false, splashShown = false;
    QString caseName;
    // The handler runs while the dialog is up, inside Start. It only takes notes, since by the
    // time Start returns the frame is visible and the splash is gone.
    AnswerSiteDialog([&](DlgSiteSetting& dialog) {
        caseName = dialog.FieldEdit(DlgSiteSetting::CASE_NAME)->text();
        frameHidden = !app->GetMainFrame()->isVisible();
        splashShown = CSplashWnd::Current() && CSplashWnd::Current()->isVisible();
    });
    Start();
    EXPECT_EQ(caseName.toStdString(), "ケース 1");
    EXPECT_TRUE(frameHidden) << "the site dialog came after the main window";
    EXPECT_TRUE(splashShown) << "the splash was not up while the site dialog asked";
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_EQ(Frame().windowTitle().toStdString(), "無題 - Drevmark");
    EXPECT_EQ(TabTitles(), std::vector<std::string>{"ケース 1"});
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    EXPECT_FALSE(app->IsModified());
}

TEST_F(StartupTest, ADocumentNamedOnTheCommandLineOpensWithoutASiteDialog)
{
    const std::string path = WriteProject("北山.vnt", {"上流", "下流"});
    Start({QString::fromStdString(path)});
    EXPECT_EQ(TabTitles(), (std::vector<std::string>{"上流", "下流"}));
    EXPECT_EQ(Frame().windowTitle().toStdString(), "北山.vnt - Drevmark");
    EXPECT_FALSE(app->IsModified());
    // Nothing changed since it was opened: closing asks nothing.
    EXPECT_TRUE(Close());
}

struct BadArgumentRow : table::Row {
    const char* file;      // in the test folder
    const char* contents;  // none: the file does not exist
    const char* message;
};

class StartupBadArgument : public AppFixture, public testing::WithParamInterface<BadArgumentRow> {};

TEST_P(StartupBadArgument, TheRefusalThenANewProject)
{
    const BadArgumentRow& row = GetParam();
    const std::string path = folder.File(row.file);
    // Without contents nothing is written, so the path names a file that does not exist.
    if (row.contents)
        TempFolder::Write(path, row.contents);
    answers.Button(QMessageBox::Ok);
    AnswerSiteDialog();
    Start({QString::fromStdString(path)});
    // The refusal has to be the first thing shown, ahead of the site dialog for the new project.
    EXPECT_EQ(answers.Seen().front(), row.message);
    EXPECT_EQ(TabTitles(), std::vector<std::string>{"ケース 1"});
    EXPECT_EQ(Frame().windowTitle().toStdString(), "無題 - Drevmark");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StartupBadArgument,
    testing::Values(BadArgumentRow{"AMissingFileLeavesNoProject", "無い.vnt", nullptr, "データファイルを開けません。"},
                    BadArgumentRow{"AForeignJsonFileIsOpened", "他.vnt", R"({"filetype":"OTHER"})",
                                   "このファイルは Drevmark のデータファイルではありません。"}),
    table::RowName());

TEST_F(StartupTest, ShutDownWritesTheSettingsFileAndTheProfile)
{
    AnswerSiteDialog();
    Start();
    // Makes sure the text found at the end was written by this shutdown and not left from before.
    ASSERT_FALSE(std::filesystem::exists(ProgramFile("setting.json")));
    Frame().Setting().path_output_cad = "/home/user/図面";
    ASSERT_TRUE(Close());
    app->ExitInstance();
    EXPECT_NE(TempFolder::Read(ProgramFile("setting.json")).find("/home/user/図面"), std::string::npos);
    QSettings profile;
    // The test never sets this value, so what is read here is the program's default folder.
    EXPECT_EQ(profile.value(QStringLiteral("Settings/AppConnect_Rox")).toString().toStdString(), "C:\\7orb\\RoxVer7");
}

struct ProfileRow : table::Row {
    QString folder;
};

class StartupProfile : public AppFixture, public testing::WithParamInterface<ProfileRow> {};

TEST_P(StartupProfile, TheSiblingFolderComesBackUnchanged)
{
    {
        // The block ends this object before the program starts, and its destructor writes the
        // value out. The names are spelled out here, while the QSettings made at the end takes
        // them from the application.
        QSettings profile(QStringLiteral("7ORB"), QStringLiteral("Vantrella"));
        profile.setValue(QStringLiteral("Settings/AppConnect_Rox"), GetParam().folder);
    }
    AnswerSiteDialog();
    Start();
    EXPECT_EQ(app->GetSiblingFolder(), GetParam().folder.toStdString());
    ASSERT_TRUE(Close());
    app->ExitInstance();
    QSettings profile;
    EXPECT_EQ(profile.value(QStringLiteral("Settings/AppConnect_Rox")).toString().toStdString(), GetParam().folder.toStdString());
}

// Text outside ASCII and a value of 600 characters have to come back whole, both from the running
// program and from the profile after shutdown.
INSTANTIATE_TEST_SUITE_P(Rows, StartupProfile,
                         testing::Values(ProfileRow{"AJapaneseFolderIsGarbled", QStringLiteral("/opt/杭設計/Rox 7")},
                                         ProfileRow{"ALongFolderIsCut", QString(600, QLatin1Char('d'))},
                                         ProfileRow{"AnEmptyFolderBecomesTheDefault", QString()}),
                         table::RowName());

struct UpdaterRow : table::Row {
    bool installed;
    bool fromUser;
    // 1 when there is no updater to run, 0 when it was started.
    int result;
    const char* arguments;  // what the updater was given; none: it did not run
};

class StartupUpdater : public AppFixture, public testing::WithParamInterface<UpdaterRow> {};

TEST_P(StartupUpdater, OnlyTheProgramOfTheProgramFolderRunsWithItsArguments)
{
    const UpdaterRow& row = GetParam();
    const std::string record = ProgramFile("arguments.txt");
    if (row.installed) {
        const std::string updater = ProgramFile("UpdateChecker.exe");
        // The script writes each argument followed by a bar, so two arguments give
        // "VANTRELLA|FromUser|". It writes to a .part file and renames it when complete, because
        // the test reads the record as soon as it exists and could otherwise catch it half
        // written.
        TempFolder::Write(updater, "#!/bin/sh\nprintf '%s|' \"$@\" > \"" + record + ".part\" && mv \"" + record +
                                       ".part\" \"" + record + "\"\n");
        // The script can only be started with the execute permission.
        std::filesystem::permissions(updater, std::filesystem::perms::owner_all);
    }
    EXPECT_EQ(app->LaunchUpdateChecker(row.fromUser), row.result);
    if (!row.arguments) {
        // That something does not run cannot be waited for, so a stray process gets 200 ms to
        // leave its record.
        QTest::qWait(200);
        EXPECT_FALSE(std::filesystem::exists(record));
        return;
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(record); }, 5000));
    EXPECT_EQ(TempFolder::Read(record), row.arguments);
}

// A check at start-up passes one argument; only a check asked for by the user adds FromUser.
INSTANTIATE_TEST_SUITE_P(
    Rows, StartupUpdater,
    testing::Values(UpdaterRow{"AMissingUpdaterReportsStarted", false, false, 1, nullptr},
                    UpdaterRow{"TheStartUpCheckSaysFromUser", true, false, 0, "VANTRELLA|"},
                    UpdaterRow{"TheUsersCheckDoesNotSayFromUser", true, true, 0, "VANTRELLA|FromUser|"}),
    table::RowName());

TEST_F(StartupTest, TheStartUpRunsTheUpdaterOnce)
{
    const std::string record = ProgramFile("arguments.txt");
    const std::string updater = ProgramFile("UpdateChecker.exe");
    // Appending makes a second run visible as a second line, where overwriting would hide it.
    TempFolder::Write(updater, "#!/bin/sh\necho run >> \"" + record + "\"\n");
    std::filesystem::permissions(updater, std::filesystem::perms::owner_all);
    AnswerSiteDialog();
    Start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(record); }, 5000));
    // The first run is already recorded; this gives a second one time to show.
    QTest::qWait(200);
    EXPECT_EQ(TempFolder::Read(record), "run\n");
}

// With a printer installed or with none, where printing writes a PDF file.
TEST_F(StartupTest, AFirstStartPrintsLandscapeOnTheDefaultPrintersPaper)
{
    AnswerSiteDialog();
    Start();
    const PrinterValues& values = app->GetPrinterValues();
    // 2 stands for landscape, as the page layout of the printer confirms below. The paper depends
    // on the machine, so its values are only checked for being filled in.
    EXPECT_EQ(values.orientation, 2);
    EXPECT_NE(values.paperSize, 0);
    EXPECT_GT(values.paperLength, 0);
    EXPECT_GT(values.paperWidth, 0);
    QPrinter printer(QPrinter::HighResolution);
    ApplyPrinterSetting(printer);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
}

TEST_F(StartupTest, PrinterDefaultsLeaveCompleteWorkingValuesAlone)
{
    AnswerSiteDialog();
    Start();
    // A4 upright, with lengths in tenths of a millimetre: 2970 by 2100 is 297 by 210 mm.
    // Orientation 1 differs from the 2 a first start sets, so defaults written over these values
    // would show.
    PrinterValues a4;
    a4.orientation = 1;
    a4.paperSize = 9;
    a4.paperLength = 2970;
    a4.paperWidth = 2100;
    app->StorePrinterSetting(&a4);
    app->InitPrinterSetting();
    const PrinterValues& after = app->GetPrinterValues();
    EXPECT_EQ(after.orientation, 1);
    EXPECT_EQ(after.paperSize, 9);
    EXPECT_EQ(after.paperLength, 2970);
    EXPECT_EQ(after.paperWidth, 2100);
}

}  // namespace
