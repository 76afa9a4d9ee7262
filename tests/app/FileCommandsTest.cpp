/*
 * Drives the file commands of a running main frame (save, open, recent files, drop, new project,
 * adding and closing cases, section import) and checks the titles, tabs, modified state and
 * messages that follow. Answers to modal windows are queued on `answers` before the command that
 * raises them and in the order the windows appear, so moving a queue line past its command breaks
 * a test. StartNewProject gives most tests one unmodified, untitled case, and Run and Drop then
 * act on the frame. Project files live in the fixture's `folder`, where tests write, damage or
 * read them directly.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QDropEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

#include <filesystem>

#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "app/VantrellaDoc.h"
#include "dialogs/CommandIds.h"
#include "dialogs/DlgSiteSetting.h"
#include "tests/app/AppFixture.h"
#include "tests/support/TableRow.h"
#include "util/TextUtil.h"

namespace {

// The closing question of a project that has no file yet. A project with a file gets a text that
// names the file, which the closing test builds itself.
const char* const UNTITLED_QUESTION = "データの内容が更新されています。保存しますか？";
const char* const SAVE_FAILED = "データファイルを保存できませんでした。";
const char* const NOT_OUR_FILE = "このファイルは Drevmark のデータファイルではありません。";

class FileCommandsTest : public AppFixture {
protected:
    // The site dialog comes up during Start, so its answer has to be queued first. Afterwards
    // there is one case, ケース 1, and nothing is modified.
    void StartNewProject()
    {
        AnswerSiteDialog();
        Start();
    }

    std::string Title() const { return Frame().windowTitle().toStdString(); }

    // A disabled command is recorded as a failure but does not stop the test, so the checks after
    // it still run and may fail too.
    void Run(unsigned id)
    {
        EXPECT_TRUE(Frame().Dispatch(id)) << "command " << id << " is disabled";
        Pump();
    }

    // Plays a drag from a file manager by sending the two events straight to the frame. sendEvent
    // returns only after delivery, so the local mime data outlives both.
    void Drop(const std::string& path)
    {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Frame(), &enter);
        // The frame has to accept the drag for a .txt file as well: the refusal of a wrong suffix
        // comes as a message after the drop, not here.
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Frame(), &drop);
        Pump();
    }

    // A project saved as `name` whose later saves fail: its file has become a folder.
    std::string SavedProjectThatCannotBeSaved(const char* name)
    {
        const std::string path = folder.File(name);
        answers.File(QString::fromStdString(path));
        // Save As gives the project a path, so a later save goes to that path without a file
        // dialog.
        Run(ID_FILE_SAVE_AS);
        std::filesystem::remove(path);
        std::filesystem::create_directory(path);
        // Set after Save As, which leaves the project unmodified; set earlier it would be lost and
        // no command would ask about saving.
        app->GetCaseList().front()->SetModified(1);
        return path;
    }
};

// Runs the program twice over the same folder. The first run saves two cases, the second finds the
// file through the recent list and has to restore the cases, the title and the site.
TEST_F(FileCommandsTest, AProjectSavedClosedAndReopenedFromTheRecentListComesBackWhole)
{
    AnswerSiteDialog([](DlgSiteSetting& d) {
        d.FieldEdit(DlgSiteSetting::SITE)->setText(QStringLiteral("地すべり対策"));
        d.FieldEdit(DlgSiteSetting::PLACE)->setText(QStringLiteral("北山"));
    });
    Start();
    QString sharedSite;
    // The site is read before anything is typed, so it holds what the dialog was filled with for
    // the second case. The lambda runs inside the ID_ADD_CASE command, which is why `sharedSite`
    // can be checked right after it.
    AnswerSiteDialog([&](DlgSiteSetting& d) {
        sharedSite = d.FieldEdit(DlgSiteSetting::SITE)->text();
        d.FieldEdit(DlgSiteSetting::CASE_NAME)->setText(QStringLiteral("下流側"));
    });
    Run(ID_ADD_CASE);
    EXPECT_EQ(sharedSite.toStdString(), "地すべり対策") << "the new case did not take the project's site";
    EXPECT_EQ(TabTitles(), (std::vector<std::string>{"ケース 1", "下流側"}));
    EXPECT_TRUE(app->IsModified());

    const std::string path = folder.File("北山.vnt");
    answers.File(QString::fromStdString(folder.File("北山")));  // the suffix comes by itself
    Run(ID_FILE_SAVE_AS);
    EXPECT_EQ(Title(), "北山.vnt - Drevmark");
    EXPECT_FALSE(app->IsModified());
    // No answer is queued here, so a question on closing would have nobody to answer it.
    ASSERT_TRUE(Close()) << "a saved project asked before closing";
    // Destroys the first program before the second is built. Assigning make_unique alone would
    // construct the new one while the old one still lives.
    app.reset();

    app = std::make_unique<CVantrellaApp>();
    StartNewProject();
    EXPECT_EQ(app->RecentFiles().value(0).toStdString(), path);
    // ID_FILE_MRU_FIRST opens entry 0 of the recent list, and the ids after it open the following
    // entries.
    Run(ID_FILE_MRU_FIRST);
    EXPECT_EQ(TabTitles(), (std::vector<std::string>{"ケース 1", "下流側"}));
    EXPECT_EQ(Title(), "北山.vnt - Drevmark");
    EXPECT_EQ(app->GetCaseList()[1]->site, "地すべり対策");
    EXPECT_FALSE(app->IsModified());
}

// `titled` saves the project to a.vnt before it is modified, `answer` is the button pressed on the
// question, and `closes` is the result expected from Close().
struct QuestionRow : table::Row {
    bool titled;
    QMessageBox::StandardButton answer;
    bool closes;
};

class FileCommandsClose : public FileCommandsTest, public testing::WithParamInterface<QuestionRow> {};

TEST_P(FileCommandsClose, AModifiedProjectAsksBeforeClosing)
{
    const QuestionRow& row = GetParam();
    StartNewProject();
    if (row.titled) {
        answers.File(QString::fromStdString(folder.File("a.vnt")));
        Run(ID_FILE_SAVE_AS);
    }
    app->GetCaseList().front()->SetModified(1);
    QStringList buttons;
    // Collects the button texts before clicking, because the click ends the box.
    answers.Add([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* b : box->buttons())
            buttons << b->text();
        box->button(row.answer)->click();
    });
    // Yes on an untitled project leads on to Save As, so a second answer must wait behind the one
    // for the question.
    if (row.answer == QMessageBox::Yes && !row.titled)
        answers.Cancel();  // the Save As dialog
    // A titled row has already shown its own Save As dialog. Without this, Seen().front() would be
    // that dialog and not the closing question.
    answers.ClearSeen();
    EXPECT_EQ(Close(), row.closes);
    EXPECT_EQ(answers.Seen().front(), row.titled ? "ファイル a.vnt は、内容が更新されています。保存しますか？" : UNTITLED_QUESTION);
    // Qt speaks Japanese.
    buttons.sort();
    // Sorting makes the check independent of the box's button order. It goes by character code,
    // which puts い before は and both before the katakana キ.
    EXPECT_EQ(buttons.join(',').toStdString(), "いいえ(&N),はい(&Y),キャンセル");
    EXPECT_EQ(Frame().isVisible(), !row.closes);
    if (!row.closes) {
        EXPECT_TRUE(app->IsModified());
    }
}

// Cancel keeps the window open and No closes it with the changes unsaved. Yes on an untitled
// project stays open because Save As is cancelled, while Yes on a project with a file closes.
INSTANTIATE_TEST_SUITE_P(
    Rows, FileCommandsClose,
    testing::Values(QuestionRow{"CancelEndsTheProgram", false, QMessageBox::Cancel, false},
                    QuestionRow{"NoKeepsTheProgramRunning", false, QMessageBox::No, true},
                    QuestionRow{"YesWithoutAFileEndsWhenSaveAsIsCancelled", false, QMessageBox::Yes, false},
                    QuestionRow{"YesOnAFileDoesNotSaveOrClose", true, QMessageBox::Yes, true}),
    table::RowName());

TEST_F(FileCommandsTest, YesOnAFileSavesBeforeClosing)
{
    StartNewProject();
    const std::string path = folder.File("a.vnt");
    answers.File(QString::fromStdString(path));
    Run(ID_FILE_SAVE_AS);
    // The new name is given after the first save, so finding it in the file proves that the
    // closing save wrote it.
    app->GetCaseList().front()->caseName = "変更後";
    app->GetCaseList().front()->SetModified(1);
    answers.Button(QMessageBox::Yes);
    EXPECT_TRUE(Close());
    EXPECT_NE(TempFolder::Read(path).find("変更後"), std::string::npos);
}

TEST_F(FileCommandsTest, AFailingSaveSaysSoAndKeepsTheProjectModified)
{
    StartNewProject();
    SavedProjectThatCannotBeSaved("a.vnt");
    answers.Button(QMessageBox::Ok);
    Run(ID_FILE_SAVE);
    EXPECT_EQ(answers.LastSeen(), SAVE_FAILED);
    EXPECT_TRUE(app->IsModified());
    EXPECT_EQ(Title(), "a.vnt - Drevmark");
}

// What a command that asks "save first?" does when Yes ends in a failed save.
enum AskingCommand { CLOSE_PROGRAM, NEW_PROJECT, OPEN_FILE, RECENT_FILE, DROP_FILE };

// `command` picks the action in the test's switch; everything before and after the switch is the
// same for each row.
struct FailedSaveRow : table::Row {
    AskingCommand command;
};

class FileCommandsFailedSave : public FileCommandsTest, public testing::WithParamInterface<FailedSaveRow> {};

// Once the save has failed, the command must go no further: the window stays, the project stays
// modified and the case keeps its unsaved name.
TEST_P(FileCommandsFailedSave, TheCommandGoesOnAsIfTheAnswerWereNo)
{
    StartNewProject();
    const std::string other = WriteProject("other.vnt", {"他のケース"});
    // Added before a.vnt is saved. The later save puts a.vnt at the head of the list and moves
    // this file to entry 1, which is why RECENT_FILE runs ID_FILE_MRU_FIRST + 1.
    app->AddRecentFile(other);
    SavedProjectThatCannotBeSaved("a.vnt");
    // This name exists only in memory, so it disappears if any other project is loaded.
    app->GetCaseList().front()->caseName = "未保存の名前";
    answers.Button(QMessageBox::Yes);
    answers.Button(QMessageBox::Ok);  // the failed save
    switch (GetParam().command) {
    case CLOSE_PROGRAM: Close(); break;
    case NEW_PROJECT: Run(ID_FILE_NEW); break;
    // No file name is queued: the command has to stop before its open dialog. In the same way
    // NEW_PROJECT has no answer for a site dialog.
    case OPEN_FILE: Run(ID_FILE_OPEN); break;
    case RECENT_FILE: Run(ID_FILE_MRU_FIRST + 1); break;
    case DROP_FILE: Drop(other); break;
    }
    EXPECT_EQ(answers.LastSeen(), SAVE_FAILED);
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_TRUE(app->IsModified());
    EXPECT_EQ(app->GetCaseList().size(), 1u);
    // other.vnt holds one case too, so the count above cannot tell the two projects apart; the
    // name can.
    EXPECT_EQ(app->GetCaseList().front()->caseName, "未保存の名前");
}

INSTANTIATE_TEST_SUITE_P(Rows, FileCommandsFailedSave,
                         testing::Values(FailedSaveRow{"ClosingLosesTheWork", CLOSE_PROGRAM},
                                         FailedSaveRow{"NewProjectLosesTheWork", NEW_PROJECT},
                                         FailedSaveRow{"OpenLosesTheWork", OPEN_FILE},
                                         FailedSaveRow{"ARecentFileLosesTheWork", RECENT_FILE},
                                         FailedSaveRow{"ADropLosesTheWork", DROP_FILE}),
                         table::RowName());

TEST_F(FileCommandsTest, AForeignFileIsRefusedAndTheOpenProjectStays)
{
    StartNewProject();
    app->GetCaseList().front()->caseName = "作業中";
    const std::string foreign = folder.File("foreign.vnt");
    // Well-formed JSON with a foreign filetype, so the refusal comes from the type and not from a
    // parse error.
    TempFolder::Write(foreign, R"({"filetype":"SOMEONE_ELSES_DOC","casearray":[]})");
    answers.File(QString::fromStdString(foreign));
    answers.Button(QMessageBox::Ok);
    Run(ID_FILE_OPEN);
    EXPECT_EQ(answers.LastSeen(), NOT_OUR_FILE);
    EXPECT_EQ(app->GetCaseList().size(), 1u);
    EXPECT_EQ(app->GetCaseList().front()->caseName, "作業中");
    EXPECT_EQ(Title(), "無題 - Drevmark");
    // The open dialog starts there next time.
    EXPECT_EQ(Frame().Setting().path_prjfile, foreign);
}

TEST_F(FileCommandsTest, OpenReplacesTheProjectAndRemembersTheFile)
{
    StartNewProject();
    const std::string path = WriteProject("開く.vnt", {"A", "B", "C"});
    // The fresh project is unmodified, so the file name is the only answer needed.
    answers.File(QString::fromStdString(path));
    Run(ID_FILE_OPEN);
    EXPECT_EQ(TabTitles(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Title(), "開く.vnt - Drevmark");
    EXPECT_EQ(Frame().Setting().path_prjfile, path);
    EXPECT_EQ(app->RecentFiles().value(0).toStdString(), path);
}

struct DropRow : table::Row {
    const char* file;
    bool opens;
};

class FileCommandsDrop : public FileCommandsTest, public testing::WithParamInterface<DropRow> {};

TEST_P(FileCommandsDrop, ADroppedFileOpensWhenItIsADocument)
{
    const DropRow& row = GetParam();
    StartNewProject();
    // Each row writes the same valid project, so the file name alone decides whether it opens.
    const std::string path = WriteProject(row.file, {"落とした"});
    if (!row.opens)
        answers.Button(QMessageBox::Ok);
    Drop(path);
    if (row.opens) {
        EXPECT_EQ(TabTitles(), std::vector<std::string>{"落とした"});
        EXPECT_EQ(Title(), std::string(row.file) + " - Drevmark");
    } else {
        EXPECT_EQ(answers.LastSeen(), NOT_OUR_FILE);
        EXPECT_EQ(TabTitles(), std::vector<std::string>{"ケース 1"});
    }
}

// The case of the suffix does not matter: DROPPED.VNT opens as dropped.vnt does. dropped.txt is
// refused although its content is a good project.
INSTANTIATE_TEST_SUITE_P(Rows, FileCommandsDrop,
                         testing::Values(DropRow{"ADocumentDoesNotOpen", "dropped.vnt", true},
                                         DropRow{"AnUpperCaseSuffixIsRefused", "DROPPED.VNT", true},
                                         DropRow{"AnotherSuffixOpens", "dropped.txt", false}),
                         table::RowName());

// Unlike a foreign file chosen in the open dialog, a dropped .vnt that cannot be parsed does not
// leave the old project in place. The error message comes first, then the site dialog for the
// first case of a new project.
TEST_F(FileCommandsTest, ADroppedDocumentThatCannotBeReadStartsANewProject)
{
    StartNewProject();
    app->GetCaseList().front()->caseName = "前のケース";
    const std::string broken = folder.File("broken.vnt");
    TempFolder::Write(broken, "{ not json");
    answers.Button(QMessageBox::Ok);
    AnswerSiteDialog();
    // Forgets the site dialog of StartNewProject, so the list below holds just the two windows of
    // the drop, in order.
    answers.ClearSeen();
    Drop(broken);
    EXPECT_EQ(answers.Seen(), (std::vector<std::string>{"データファイルを開けません。", "現場情報設定"}));
    EXPECT_EQ(TabTitles(), std::vector<std::string>{"ケース 1"});
    EXPECT_EQ(app->GetCaseList().front()->caseName, "ケース 1");
}

TEST_F(FileCommandsTest, ARecentFileThatWasDeletedIsReportedAndForgotten)
{
    StartNewProject();
    const std::string path = WriteProject("消える.vnt", {"X"});
    app->AddRecentFile(path);
    // Removed only after it entered the list, so the entry points at nothing when it is chosen.
    std::filesystem::remove(path);
    answers.Button(QMessageBox::Ok);
    Run(ID_FILE_MRU_FIRST);
    EXPECT_EQ(answers.LastSeen(),
              "'" + path + "'を開くことができません。\nこのファイルが存在するか、パスは正しいかを確認してください。");
    EXPECT_TRUE(app->RecentFiles().isEmpty());
    // The deleted file was the only entry, so with the list empty the first recent command has
    // nothing to open and must be disabled.
    EXPECT_FALSE(Frame().IsEnabled(ID_FILE_MRU_FIRST));
    EXPECT_EQ(TabTitles(), std::vector<std::string>{"ケース 1"});
}

TEST_F(FileCommandsTest, SaveOfAnUntitledProjectAsksForANameAndCancelSavesNothing)
{
    StartNewProject();
    answers.Cancel();
    Run(ID_FILE_SAVE);
    EXPECT_EQ(answers.LastSeen(), "名前を付けて保存");
    EXPECT_EQ(Title(), "無題 - Drevmark");
    // Lists the whole folder: only the two entries of the fixture remain, so the cancelled save
    // left no file behind.
    EXPECT_EQ(folder.Listing(), "config;program;");
}

TEST_F(FileCommandsTest, NewProjectWithNothingModifiedAsksOnlyForTheFirstCase)
{
    StartNewProject();
    AnswerSiteDialog();
    Run(ID_ADD_CASE);
    answers.File(QString::fromStdString(folder.File("a.vnt")));
    Run(ID_FILE_SAVE_AS);
    QString caseName;
    // Reads the name offered for the first case. The old project had two cases, so ケース 1 shows
    // that the count starts again.
    AnswerSiteDialog([&](DlgSiteSetting& d) { caseName = d.FieldEdit(DlgSiteSetting::CASE_NAME)->text(); });
    Run(ID_FILE_NEW);
    EXPECT_EQ(caseName.toStdString(), "ケース 1");
    EXPECT_EQ(TabTitles(), std::vector<std::string>{"ケース 1"});
    EXPECT_EQ(Title(), "無題 - Drevmark");
    EXPECT_FALSE(app->IsModified());
}

TEST_F(FileCommandsTest, AddingACaseMarksTheProjectAndNamesTheCaseByCount)
{
    StartNewProject();
    EXPECT_FALSE(app->IsModified());
    AnswerSiteDialog();
    Run(ID_ADD_CASE);
    AnswerSiteDialog();
    Run(ID_ADD_CASE);
    EXPECT_EQ(TabTitles(), (std::vector<std::string>{"ケース 1", "ケース 2", "ケース 3"}));
    // Checks the project's own flag, which adding or removing a case sets; IsModified also answers
    // for changes inside a case.
    EXPECT_TRUE(app->IsProjectModified());
}

TEST_F(FileCommandsTest, ClosingACaseTabAsksAndYesRemovesTheCase)
{
    StartNewProject();
    AnswerSiteDialog();
    Run(ID_ADD_CASE);
    // Adding the case has marked the project. The mark is cleared so that the checks below see
    // only what closing a tab does.
    app->SetProjectModified(false);

    answers.Button(QMessageBox::No);
    // Tabs count from 0, so this closes the second case.
    Tab(1)->close();
    Pump();
    EXPECT_EQ(answers.LastSeen(), "ケースを削除します。\nよろしいですか？");
    EXPECT_EQ(TabTitles().size(), 2u);
    EXPECT_FALSE(app->IsProjectModified());

    answers.Button(QMessageBox::Yes);
    Tab(1)->close();
    Pump();
    EXPECT_EQ(TabTitles(), std::vector<std::string>{"ケース 1"});
    // The next close of the program asks, though no case changed.
    EXPECT_TRUE(app->IsModified());
}

TEST_F(FileCommandsTest, TheLastCaseClosedLeavesTheMenuOfNoCase)
{
    StartNewProject();
    answers.Button(QMessageBox::Yes);
    Tab(0)->close();
    Pump();
    // The program keeps running with an empty case list, so nothing after this point may call
    // front() on it.
    EXPECT_TRUE(app->GetCaseList().empty());
    QStringList menus;
    for (QAction* a : Frame().menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus.join(',').toStdString(), "ファイル(&F),表示(&V),ヘルプ(&H)");
    EXPECT_FALSE(Frame().IsEnabled(ID_SITE_INFO));
}

TEST_F(FileCommandsTest, TheSectionImportMarksTheCaseModified)
{
    StartNewProject();
    const std::string csv = folder.File("section.csv");
    // The heading row gives no point: two data rows make two points, and the larger distance, 40,
    // becomes rangeMax.x. The text is converted from UTF-8 because the import takes the file in
    // the ANSI code page.
    TempFolder::Write(csv, Utf8ToAnsi("距離,地形標高,すべり面標高\r\n0,100,95\r\n40,80,76\r\n"));
    answers.File(QString::fromStdString(csv));
    Run(ID_IMPORT_CSV);
    const Dataset::CCase& c = *app->GetCaseList().front();
    EXPECT_EQ(c.lines[0].points.size(), 2u);
    EXPECT_EQ(c.rangeMax.x, 40);
    EXPECT_TRUE(app->IsModified()) << "closing would lose the imported section without a question";
}

TEST_F(FileCommandsTest, ACancelledSectionImportChangesNothing)
{
    StartNewProject();
    answers.Cancel();
    Run(ID_IMPORT_CSV);
    // A new case has no points in its first line, so an empty list means the cancelled import
    // added none.
    EXPECT_TRUE(app->GetCaseList().front()->lines[0].points.empty());
    EXPECT_FALSE(app->IsModified());
}

}  // namespace
