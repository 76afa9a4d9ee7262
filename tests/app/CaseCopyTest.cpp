// ケースコピー in the program: copying onto an open case with its question,
// appending, deleting, cases from another document file, the modified flags
// after each, Cancel bringing back every tab, and the two previews.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <fstream>
#include <functional>
#include <sstream>

#include "app/ChildFrame.h"
#include "app/CommandSetScaffold.h"
#include "app/MainFrame.h"
#include "app/VantrellaView.h"
#include "dialogs/CasePreview.h"
#include "dialogs/CommandIds.h"
#include "dialogs/DlgCaseCopy.h"
#include "dialogs/DlgScaffold.h"
#include "files/DocumentFile.h"
#include "model/CaseListServices.h"
#include "tests/app/AppFixture.h"
#include "tests/dialogs/ScaffoldSection.h"
#include "tests/support/ImageInk.h"
#include "tests/support/TableRow.h"

namespace {

// Compared word for word with the box raised for a file that has no fileversion entry.
const char* const LEGACY_FILE_NOTICE = "他ファイルからのケースコピーを行う場合、設定の確認と再計算を行ってください。";

// A case told apart by its name, its remarks and where its terrain starts.
struct StoredCase {
    std::string name;
    // Becomes the x of the first terrain point. The second lies 40 further on, so 10 gives a line
    // from (10, 20) to (50, 10).
    double terrainStart;
};

// Starts each test from a saved project, so a modified flag of 1 seen later comes from the test's
// own steps. The helpers drive the dialog through its lists and buttons with mouse clicks, and
// Tabs turns the outcome into lines that compare as text.
class CaseCopyTest : public AppFixture {
public:
    // A saved project of cases A (terrain from 10), B (20) and C (30) at the site 本現場.
    void SetUp() override { StartWith(WriteCases("project.vnt", "本現場", {{"A", 10}, {"B", 20}, {"C", 30}})); }

    // Opening a file needs no answer for the site dialog. A fatal failure in here, reached through
    // SetUp, keeps the test body from running.
    void StartWith(const std::string& path)
    {
        Start({QString::fromStdString(path)});
        ASSERT_FALSE(app->IsModified());
    }

    std::string WriteCases(const std::string& name, const std::string& site, const std::vector<StoredCase>& cases)
    {
        const std::string path = folder.File(name);
        {
            // The cases are built in a case list of their own. Some tests call this while the
            // project is open, so the application has to be put back as the services once this
            // block has ended.
            ScopedCaseListServices writer;
            for (const StoredCase& stored : cases) {
                Dataset::CCase* c = writer.NewCaseDocument();
                c->caseName = stored.name;
                c->remarks = "備考 " + stored.name;
                c->site = site;
                c->lines[Dataset::LINE_PLANNED_TERRAIN].points = {{stored.terrainStart, 20}, {stored.terrainStart + 40, 10}};
                c->SetDrawRange({0, 0}, {120, 30});
            }
            EXPECT_TRUE(SaveDataFile(path));
        }
        SetServices(app.get());
        return path;
    }

    // Every tab as a line: title, case name, remarks, site, terrain start, modified flag.
    std::vector<std::string> Tabs() const
    {
        std::vector<std::string> tabs;
        const std::vector<std::string> titles = TabTitles();
        const std::vector<Dataset::CCase*> cases = app->GetCaseList();
        // Pairs title and case by position, which relies on both lists having the same order. The
        // terrain start is cut to a whole number, so case A reads "A | A | 備考 A | 本現場 | 10 | 0"
        // after loading.
        for (size_t i = 0; i < cases.size(); ++i) {
            const Dataset::CCase& c = *cases[i];
            const auto& terrain = c.lines[Dataset::LINE_PLANNED_TERRAIN].points;
            // Fewer tabs than cases shows as "?" and a case without terrain as "-", so a mismatch
            // fails the comparison instead of reading past the end.
            tabs.push_back((i < titles.size() ? titles[i] : "?") + " | " + c.caseName + " | " + c.remarks + " | " +
                           c.site + " | " + (terrain.empty() ? "-" : std::to_string(int(terrain[0].x))) + " | " +
                           std::to_string(c.modified));
        }
        return tabs;
    }

    // Opens ケースコピー and works it with `steps` while it shows; the
    // answers of the boxes it raises are queued after it, in order.
    void RunCaseCopy(std::function<void(DlgCaseCopy&)> steps)
    {
        // Queued before the command is sent, since the dialog opens inside Dispatch. This makes
        // the dialog entry 0 of answers.Seen(), and the first box raised by the steps entry 1.
        answers.Add([steps](QWidget* w) {
            auto* dialog = qobject_cast<DlgCaseCopy*>(w);
            if (!dialog) {
                ADD_FAILURE() << "expected the case copy dialog, got " << ModalAnswers::Describe(w);
                if (auto* other = qobject_cast<QDialog*>(w))
                    other->done(QDialog::Rejected);
                return;
            }
            steps(*dialog);
            // A dialog left open would keep Dispatch from returning and hang the test, so it is
            // reported and then closed.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the steps left the dialog open";
                dialog->done(QDialog::Rejected);
            }
        });
        ASSERT_TRUE(Frame().Dispatch(ID_CASE_COPY));
        Pump();
    }

    // The row must exist. Item rectangles are in viewport coordinates, so the click goes to the
    // viewport and not to the list itself.
    static void Choose(QListWidget* list, int row)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        QApplication::processEvents();
    }
    static void Click(QPushButton* button)
    {
        // A disabled button swallows a click silently; without this check the test would go on as
        // if the step had been done.
        ASSERT_TRUE(button->isEnabled()) << button->text().toStdString() << " is disabled";
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    // The entries as displayed, with the number padded to two places: the first case A reads " 1:
    // A".
    static QStringList Entries(const QListWidget* list)
    {
        QStringList entries;
        for (int i = 0; i < list->count(); ++i)
            entries << list->item(i)->text();
        return entries;
    }
    // Source row to destination row, with the question answered.
    void Copy(DlgCaseCopy& d, int source, int dest, QMessageBox::StandardButton answer = QMessageBox::Ok)
    {
        Choose(d.SourceList(), source);
        Choose(d.DestList(), dest);
        // The question opens inside the click, so its answer has to be waiting by then.
        answers.Button(answer);
        Click(d.CopyButton());
    }
    // Appending raises no question when a source case is chosen, so nothing is queued here. An
    // answer left unused would fail the fixture's check at the end of the test.
    void Append(DlgCaseCopy& d, int source)
    {
        Choose(d.SourceList(), source);
        Click(d.AddButton());
    }
    // Always confirms the deletion question.
    void Delete(DlgCaseCopy& d, int dest)
    {
        Choose(d.DestList(), dest);
        answers.Button(QMessageBox::Ok);
        Click(d.DeleteButton());
    }
    void ReadFile(DlgCaseCopy& d, const std::string& path)
    {
        // The file window takes its path from the queue. A file that brings up a notice needs a
        // further answer queued behind this one.
        answers.File(QString::fromStdString(path));
        Click(d.ReadFileButton());
    }

    using Lines = std::vector<std::string>;
};

// Source row 0 goes onto destination row 2, so the third tab takes A's title, remarks and terrain.
// Only that copy is flagged; the A it came from keeps 0.
TEST_F(CaseCopyTest, CopyOntoAnotherCaseAsksAndThenOverwrites)
{
    RunCaseCopy([this](DlgCaseCopy& d) {
        EXPECT_EQ(Entries(d.SourceList()), QStringList({" 1: A", " 2: B", " 3: C"}));
        EXPECT_EQ(Entries(d.DestList()), QStringList({" 1: A", " 2: B", " 3: C"}));
        Copy(d, 0, 2);
        EXPECT_EQ(Entries(d.DestList()), QStringList({" 1: A", " 2: B", " 3: A"}));
        Click(d.OkButton());
    });
    // Entry 0 is the dialog, entry 1 the question raised by the copy.
    EXPECT_EQ(answers.Seen().at(1), OVERWRITE_CASE_QUESTION);
    EXPECT_EQ(Tabs(), (Lines{"A | A | 備考 A | 本現場 | 10 | 0", "B | B | 備考 B | 本現場 | 20 | 0",
                             "A | A | 備考 A | 本現場 | 10 | 1"}));
    EXPECT_TRUE(app->IsModified()) << "the copy would be lost at closing";
}

// The dialog is still closed with OK, so the unchanged project is due to the refused question and
// not to a cancelled dialog.
TEST_F(CaseCopyTest, ACopyRefusedAtTheQuestionChangesNothing)
{
    RunCaseCopy([this](DlgCaseCopy& d) {
        Copy(d, 0, 2, QMessageBox::Cancel);
        Click(d.OkButton());
    });
    EXPECT_EQ(Tabs()[2], "C | C | 備考 C | 本現場 | 30 | 0");
    EXPECT_FALSE(app->IsModified());
}

TEST_F(CaseCopyTest, CopyOntoItselfAsksNothingAndDoesNothing)
{
    RunCaseCopy([](DlgCaseCopy& d) {
        // Clicks the lists directly instead of using Copy, which would queue an answer that no
        // question takes.
        Choose(d.SourceList(), 1);
        Choose(d.DestList(), 1);
        Click(d.CopyButton());
        Click(d.OkButton());
    });
    EXPECT_EQ(answers.Seen().size(), 1u) << "this dialog, no question";
    EXPECT_FALSE(app->IsModified());
}

// Changes made in the dialog, and the tabs they leave after OK.
struct ChangeRow : table::Row {
    // Runs while the dialog is open and leaves it open; the test then presses OK or Cancel, so one
    // row serves both outcomes.
    std::function<void(CaseCopyTest&, DlgCaseCopy&)> change;
    // Read by the OK test alone; the Cancel test compares with the tabs it found at the start.
    std::vector<std::string> afterOk;
};

class CaseCopyChange : public CaseCopyTest, public testing::WithParamInterface<ChangeRow> {};

TEST_P(CaseCopyChange, OkKeepsItAndMarksTheProject)
{
    RunCaseCopy([this](DlgCaseCopy& d) {
        GetParam().change(*this, d);
        Click(d.OkButton());
    });
    EXPECT_EQ(Tabs(), GetParam().afterOk);
    EXPECT_TRUE(app->IsModified());
}

// The lines compared include the modified flags, so a case restored with the right content but
// still flagged would fail here.
TEST_P(CaseCopyChange, CancelBringsBackEveryTabAndItsFlags)
{
    const Lines before = Tabs();
    RunCaseCopy([this](DlgCaseCopy& d) {
        GetParam().change(*this, d);
        Click(d.CancelButton());
    });
    EXPECT_EQ(Tabs(), before);
    EXPECT_FALSE(app->IsModified()) << "nothing is left to save";
}

// In DeleteA both remaining cases have flag 0, yet the project must count as modified: a deletion
// cannot be seen from the flags of the cases that are left.
INSTANTIATE_TEST_SUITE_P(Rows, CaseCopyChange, testing::Values(
    ChangeRow{"CopyAOverB", [](CaseCopyTest& t, DlgCaseCopy& d) { t.Copy(d, 0, 1); },
              {"A | A | 備考 A | 本現場 | 10 | 0", "A | A | 備考 A | 本現場 | 10 | 1", "C | C | 備考 C | 本現場 | 30 | 0"}},
    ChangeRow{"AppendC", [](CaseCopyTest& t, DlgCaseCopy& d) { t.Append(d, 2); },
              {"A | A | 備考 A | 本現場 | 10 | 0", "B | B | 備考 B | 本現場 | 20 | 0", "C | C | 備考 C | 本現場 | 30 | 0",
               "C | C | 備考 C | 本現場 | 30 | 1"}},
    ChangeRow{"DeleteA", [](CaseCopyTest& t, DlgCaseCopy& d) { t.Delete(d, 0); },
              {"B | B | 備考 B | 本現場 | 20 | 0", "C | C | 備考 C | 本現場 | 30 | 0"}},
    ChangeRow{"AppendThenDeleteTheFirst",
              [](CaseCopyTest& t, DlgCaseCopy& d) {
                  // A, B, C becomes A, B, C, C, then B, C, C after the deletion. Source row 0 is
                  // now B, because the source list follows this project's changes, so the copy
                  // gives B, B, C. A stale source list would copy A instead.
                  t.Append(d, 2);
                  t.Delete(d, 0);
                  t.Copy(d, 0, 1);
              },
              {"B | B | 備考 B | 本現場 | 20 | 0", "B | B | 備考 B | 本現場 | 20 | 1", "C | C | 備考 C | 本現場 | 30 | 1"}}),
    table::RowName());

TEST_F(CaseCopyTest, DeleteAsksWithTheEntryAndTheDestinationStaysWhereItWas)
{
    RunCaseCopy([this](DlgCaseCopy& d) {
        Delete(d, 2);
        EXPECT_EQ(Entries(d.DestList()), QStringList({" 1: A", " 2: B"}));
        // Row 2 was the last one, so no entry has moved up into its place and no row is current.
        EXPECT_EQ(d.DestList()->currentRow(), -1) << "the third entry is gone";
        Click(d.OkButton());
    });
    // The question quotes the list entry as shown, padding included.
    EXPECT_EQ(answers.Seen().at(1), "「 3: C」を削除します\nよろしいですか？");
    EXPECT_EQ(TabTitles(), (Lines{"A", "B"}));
}

// The file is saved with the site 他現場, but both the overwritten and the appended case must end up
// with 本現場. Equal row numbers do not count as the same case here, unlike a copy within the
// project.
TEST_F(CaseCopyTest, CasesOfAnotherFileJoinThisProjectsSite)
{
    const std::string other = WriteCases("other.vnt", "他現場", {{"X", 50}, {"Y", 60}});
    RunCaseCopy([&](DlgCaseCopy& d) {
        ReadFile(d, other);
        EXPECT_EQ(d.PathEdit()->text().toStdString(), other);
        EXPECT_EQ(Entries(d.SourceList()), QStringList({" 1: X", " 2: Y"}));
        EXPECT_EQ(Entries(d.DestList()), QStringList({" 1: A", " 2: B", " 3: C"}));
        Copy(d, 0, 0);  // the same row, but another file's case: asked and copied
        Append(d, 1);
        Click(d.OkButton());
    });
    EXPECT_EQ(Tabs(), (Lines{"X | X | 備考 X | 本現場 | 50 | 1", "B | B | 備考 B | 本現場 | 20 | 0",
                             "C | C | 備考 C | 本現場 | 30 | 0", "Y | Y | 備考 Y | 本現場 | 60 | 1"}));
}

TEST_F(CaseCopyTest, AnOldFileIsReadWithItsNotice)
{
    const std::string path = WriteCases("old.vnt", "他現場", {{"X", 50}});
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    std::string json = text.str();
    // The leading comma belongs to the text removed, so what remains is still well-formed JSON.
    const std::string version = ",\"fileversion\":0";
    // Stops the test if the entry is written differently; erasing at npos would throw.
    ASSERT_NE(json.find(version), std::string::npos);
    json.erase(json.find(version), version.size());
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // dialog reads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << json;

    RunCaseCopy([&](DlgCaseCopy& d) {
        answers.File(QString::fromStdString(path));
        // Order matters: the file window takes the first answer, the notice the second.
        answers.Button(QMessageBox::Ok);
        Click(d.ReadFileButton());
        EXPECT_EQ(Entries(d.SourceList()), QStringList({" 1: X"}));
        Append(d, 0);
        Click(d.OkButton());
    });
    // The dialog is entry 0 and the file window entry 1, which puts the notice at 2.
    EXPECT_EQ(answers.Seen().at(2), LEGACY_FILE_NOTICE);
    EXPECT_EQ(Tabs().back(), "X | X | 備考 X | 本現場 | 50 | 1");
}

// A file with an empty case list still loads, and the source side must then offer neither copying
// nor appending.
TEST_F(CaseCopyTest, AFileWithoutCasesLeavesNothingToCopy)
{
    const std::string empty = WriteCases("empty.vnt", "", {});
    RunCaseCopy([&](DlgCaseCopy& d) {
        ReadFile(d, empty);
        EXPECT_EQ(d.SourceList()->count(), 0);
        EXPECT_FALSE(d.CopyButton()->isEnabled());
        EXPECT_FALSE(d.AddButton()->isEnabled());
        // An empty white sheet outline: ink only on the outline's dots and the grey frame.
        const QImage picture = d.SourcePreview()->Render();
        EXPECT_GT(ink::Count(picture, picture.rect()), 0);
        EXPECT_EQ(picture.pixel(picture.width() / 2, picture.height() / 3), qRgb(255, 255, 255));
        Click(d.CancelButton());
    });
}

// Row 1 is chosen in a file of two cases, then a file of one case replaces it, so the index points
// past the end. The list shows no current row, and appending must ask for a choice instead of
// taking a case that is not there.
TEST_F(CaseCopyTest, ASecondFileWithFewerCasesKeepsTheSourceIndex)
{
    const std::string two = WriteCases("two.vnt", "", {{"X", 50}, {"Y", 60}});
    const std::string one = WriteCases("one.vnt", "", {{"Z", 70}});
    RunCaseCopy([&](DlgCaseCopy& d) {
        ReadFile(d, two);
        Choose(d.SourceList(), 1);
        ReadFile(d, one);
        EXPECT_EQ(d.SourceList()->currentRow(), -1);
        // Append would first choose a row; here the button is pressed with none current, and the
        // resulting message needs its own answer.
        answers.Button(QMessageBox::Ok);
        Click(d.AddButton());
        Click(d.CancelButton());
    });
    EXPECT_EQ(answers.LastSeen(), CHOOSE_CASE_MESSAGE);
    EXPECT_EQ(TabTitles().size(), 3u);
}

// Two cases alike in everything a glance at the tabs shows: the same name,
// no strata, no ranges; only their terrain differs.
class CaseCopySameNames : public CaseCopyTest {
protected:
    void SetUp() override { StartWith(WriteCases("twins.vnt", "本現場", {{"A", 10}, {"A", 20}})); }
};

TEST_F(CaseCopySameNames, ACopyThatChangesOnlyTheTerrainMarksTheProject)
{
    RunCaseCopy([this](DlgCaseCopy& d) {
        Copy(d, 0, 1);
        Click(d.OkButton());
    });
    // The terrain start going from 20 to 10 is the one visible sign of the copy, as name and
    // remarks were equal beforehand.
    EXPECT_EQ(Tabs()[1], "A | A | 備考 A | 本現場 | 10 | 1");
    EXPECT_TRUE(app->IsModified()) << "the copy would be lost at closing without a question";
}

// B is zoomed while A and C are not. Deleting A moves the cases along under the views, so putting
// back the cases alone would leave zooms with the wrong ones.
TEST_F(CaseCopyTest, CancelAfterADeletionPutsBackEachViewsZoom)
{
    Frame().resize(1200, 800);
    Frame().MdiArea()->setActiveSubWindow(Tab(1));
    Pump();
    CVantrellaView* view = Tab(1)->GetView();
    const QPoint at(view->width() / 2, view->height() / 2);
    // An angle delta of 240 is two notches of an ordinary wheel at 120 each, turned with the
    // pointer at the middle of the view.
    QWheelEvent wheel(QPointF(at), QPointF(view->mapToGlobal(at)), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    ASSERT_TRUE(view->context.IsZoomed());
    // Copied out now, because the view's context changes while the dialog is at work.
    const double zoom = view->context.zoom;
    const Dataset::CVertex centre = view->context.centre;

    RunCaseCopy([this](DlgCaseCopy& d) {
        Delete(d, 0);  // B's view now shows C, C's is gone
        Click(d.CancelButton());
    });
    ASSERT_EQ(TabTitles(), (Lines{"A", "B", "C"}));
    // Fetched again through the tab, so the check does not depend on the earlier view having
    // outlived the deletion and its undoing.
    const CDrawContext& b = Tab(1)->GetView()->context;
    EXPECT_TRUE(b.IsZoomed());
    EXPECT_EQ(b.zoom, zoom);
    EXPECT_EQ(b.centre.x, centre.x);
    EXPECT_EQ(b.centre.y, centre.y);
    EXPECT_FALSE(Tab(0)->GetView()->context.IsZoomed()) << "A's view took another case's zoom";
    EXPECT_FALSE(Tab(2)->GetView()->context.IsZoomed());
}

class CaseCopyOneCase : public CaseCopyTest {
protected:
    void SetUp() override { StartWith(WriteCases("single.vnt", "", {{"A", 10}})); }
};

// With a single case the button stays off, so the dialog cannot be used to leave the project
// without cases.
TEST_F(CaseCopyOneCase, DeleteIsDisabled)
{
    RunCaseCopy([](DlgCaseCopy& d) {
        EXPECT_FALSE(d.DeleteButton()->isEnabled());
        Click(d.CancelButton());
    });
}

// Escape leaves the dialog open, and Enter in a list moves the focus on. Enter closes it once the
// OK button has the focus, which also meets RunCaseCopy's demand that the steps end with a closed
// dialog.
TEST_F(CaseCopyTest, EscStaysAndEnterOnOkCloses)
{
    RunCaseCopy([](DlgCaseCopy& d) {
        d.DestList()->setFocus();
        QTest::keyClick(d.DestList(), Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible());
        QTest::keyClick(d.DestList(), Qt::Key_Return);
        EXPECT_TRUE(d.isVisible()) << "Enter moves on";
        EXPECT_NE(QApplication::focusWidget(), d.DestList());
        d.OkButton()->setFocus();
        QTest::keyClick(d.OkButton(), Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
}

// A running command works on a case that the dialog may overwrite or delete, so it must be gone by
// the time the first step runs.
TEST_F(CaseCopyTest, TheRunningCommandEndsBeforeTheDialogOpens)
{
    Dataset::CCase* a = app->GetCaseList()[0];
    // Gives the case the scaffold data the command is started with.
    SetScaffoldSection(*a);
    Frame().MdiArea()->setActiveSubWindow(Tab(0));
    ASSERT_TRUE(Frame().Dispatch(ID_SET_SCAFFOLD));
    Pump();
    ASSERT_NE(Frame().GetCommand(), nullptr);
    RunCaseCopy([this](DlgCaseCopy& d) {
        EXPECT_EQ(Frame().GetCommand(), nullptr);
        Copy(d, 1, 0);  // over the case the command had
        Click(d.OkButton());
    });
    EXPECT_EQ(Tabs()[0], "B | B | 備考 B | 本現場 | 20 | 1");
}

// Two refusals are told apart. With the previewed tab active, Dispatch itself returns false; with
// another tab active the command is accepted, but a message box comes up in place of the dialog.
TEST_F(CaseCopyTest, PreviewingRefusesTheDialog)
{
    Frame().MdiArea()->setActiveSubWindow(Tab(1));
    ASSERT_TRUE(Frame().Dispatch(ID_FILE_PRINT_PREVIEW));
    Pump();
    EXPECT_FALSE(Frame().Dispatch(ID_CASE_COPY)) << "the previewed case is the active one";
    Frame().MdiArea()->setActiveSubWindow(Tab(0));
    Pump();
    // Just the message box is answered. Had the dialog opened as well, it would have found no
    // answer queued.
    answers.Button(QMessageBox::Ok);
    ASSERT_TRUE(Frame().Dispatch(ID_CASE_COPY));
    Pump();
    EXPECT_EQ(answers.LastSeen(),
              "印刷プレビュー中のケースがあります。\n印刷プレビューを終了してからケースコピーを開いてください。");
}

TEST_F(CaseCopyTest, APreviewDrawsOnlyTheCaseItShows)
{
    // A picked pile: the scaffold command's overlay is in the view.
    Dataset::CCase* a = app->GetCaseList()[0];
    SetScaffoldSection(*a);
    CVantrellaView* view = Tab(0)->GetView();
    // Fits the view to the section, so the pile clicked below lies on the screen.
    view->SetWorldRange(a->rangeMin, a->rangeMax);
    view->OnResetZoom();
    Frame().MdiArea()->setActiveSubWindow(Tab(0));
    ASSERT_TRUE(Frame().Dispatch(ID_SET_SCAFFOLD));
    Pump();
    auto* command = dynamic_cast<Command::CommandSetScaffold*>(Frame().GetCommand());
    ASSERT_NE(command, nullptr);
    const Dataset::CPile& pile = a->placement.placements[0].piles[2];
    // Half way between the pile's top and bottom, converted to pixels with the view's current
    // zoom.
    const PixelPoint at = view->context.WorldToScreen({pile.x, (pile.top + pile.bottom) / 2});
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(at.x, at.y));
    view->repaint();
    const auto navy = ink::Near(QColor(0, 0, 128), 60);
    // Proves that the overlay is there to be found; otherwise the zero counts for the previews
    // below would mean nothing.
    ASSERT_GT(ink::Count(view->Picture(), view->Picture().rect(), navy), 0) << "the overlay's lengths";

    // Built directly and shown without blocking, because opening it through the menu command would
    // end the scaffold command and take away the overlay this test needs.
    DlgCaseCopy dialog(&Frame());
    dialog.show();
    QApplication::processEvents();
    Choose(dialog.SourceList(), 1);
    // The source preview now shows B and the destination is left as it opened; neither may contain
    // the navy of the main view's overlay.
    for (CCasePreview* preview : {dialog.SourcePreview(), dialog.DestPreview()}) {
        const QImage picture = preview->Render();
        EXPECT_EQ(ink::Count(picture, picture.rect(), navy), 0);
    }
    EXPECT_TRUE(ink::SaveForLooking(dialog.grab().toImage(), "case-copy-dialog.png"));
    EXPECT_TRUE(ink::SaveForLooking(dialog.SourcePreview()->Render(), "case-copy-source-preview.png"));
    EXPECT_TRUE(ink::SaveForLooking(dialog.DestPreview()->Render(), "case-copy-dest-preview.png"));
    dialog.done(QDialog::Rejected);
}

}  // namespace
