/*
 * Runs the check command on a case with five piles and looks at what the user would get: the
 * result grid, the totals, the outlines in the view, the workbook and the file for the design
 * program. SetUp builds the case and starts the command, so a test body begins with the dialog
 * open and the case marked as unmodified. A test then clicks a cell or a button, lets Pump deliver
 * the queued events, and reads the outcome from the grid, the picture, the disk or the running
 * command. The replies to modal dialogs must be put into `answers` before the click that opens
 * them.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDesktopServices>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

#include <filesystem>

#include "app/CommandCheck.h"
#include "dialogs/CommandIds.h"
#include "dialogs/DlgCheckCommand.h"
#include "dialogs/GridCell.h"
#include "files/RoxTransfer.h"
#include "tests/app/PileViewFixture.h"
#include "tests/support/ImageInk.h"
#include "tests/support/TableRow.h"
#include "tests/support/XlsxCheck.h"
#include "util/TextUtil.h"

namespace {

using K = DlgCheckCommand;

// Takes the files the program hands to the desktop's program.
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    // Qt finds the slot by the name in this string when a URL is opened. Renaming Open alone would
    // still compile, but no path would arrive any more.
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    // The registration holds for the whole process, so it is taken back here and does not reach
    // into later tests.
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    std::vector<std::string> paths;

public slots:
    void Open(const QUrl& url) { paths.push_back(url.toLocalFile().toStdString()); }
};

// The three piles of the fixture and a second range of two at 20 and 22 m.
// Every pile keeps its clearances (1 m from the slip line, 0.4 m from the
// neighbours' joints), no range uses a weak line, and the middle pile of the
// first range is 1 m short of its embedment.
class CheckCommandTest : public PileViewFixture {
protected:
    void SetUp() override
    {
        // The fixture has to come first, because it makes the case and the three piles that are
        // changed below.
        PileViewFixture::SetUp();
        Dataset::CPlaceRange& first = c->placement.placements[0];
        first.len_neire = 1.5;
        first.avoid_1 = 0.4;
        c->placement.AddRange();
        c->placement.placements[1].piles = {MakePile(20), MakePile(22)};
        // Elevations grow upwards, so raising the bottom by 1 cuts this pile from 12 m to 11 m.
        // That gives the "11.0000" and the NG of grid row 2.
        Pile(1).bottom += 1;
        Pile(1).CalcDrillLengths(c->strata);
        // The edits above are set-up, not the user's work. With the mark back at 0, a later
        // `modified == 0` shows that the check itself left the case alone.
        c->SetModified(0);
        Run(ID_CHECK);
        // A fatal failure in SetUp makes the test body be skipped, which is why the helpers below
        // may use Dialog() without a null check.
        ASSERT_NE(Dialog(), nullptr);
        // Tests count the dialogs in Seen(), so nothing from the set-up may be left in it.
        answers.ClearSeen();
    }
    // Asks the frame anew at each call and gives null when no check is running. A test that wants
    // to see the dialog die must keep its own QPointer.
    DlgCheckCommand* Dialog() const
    {
        auto* command = dynamic_cast<Command::CommandCheck*>(Frame().GetCommand());
        return command ? command->GetDialog() : nullptr;
    }
    GridControl& Grid() const { return *Dialog()->CheckGrid(); }
    QPushButton* Button(int id) const { return qobject_cast<QPushButton*>(Dialog()->GetControl(id)); }
    void ClickCell(int col, int row, Qt::KeyboardModifiers modifiers = {})
    {
        // The grid counts cells from 1 and the model from 0, so grid row 4 is model row 3.
        // visualRect answers in viewport coordinates, hence the click on the viewport.
        const QRect cell = Grid().visualRect(Grid().model()->index(row - 1, col - 1));
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, modifiers, cell.center());
        Pump();
    }
    // The rows come back as the dialog reports them, counted from 0: grid rows 4 to 5 are {3, 4}.
    std::pair<int, int> Selected() const
    {
        int first = 0, last = 0;
        Dialog()->GetSelectedRows(first, last);
        return {first, last};
    }
    // Black outline ink just outside the left edge of a pile, at mid-height.
    bool Outlined(const QImage& picture, int range, int pile)
    {
        const Dataset::CPile& p = Pile(pile, range);
        const QPoint edge = ScreenOf({p.x - 0.25, (p.top + p.bottom) / 2});
        // The window of 4 by 5 pixels allows for rounding in the projection, and the tolerance of
        // 50 for softened line edges. One dark pixel is enough.
        return ink::Count(picture, QRect(edge.x() - 2, edge.y() - 2, 4, 5), ink::Near(Qt::black, 50)) > 0;
    }

    void SaveAnd(const std::string& name, std::function<void()> meanwhile);

    // As a member it is built before SetUp and destroyed after TearDown, so the handler is in
    // place for the whole test.
    OpenedFiles opened;
};

// `row` is the grid row, counted from 1, and `results` are the four check columns in order from
// COL_FIRST_RESULT.
struct ResultRow : table::Row {
    int row;
    const char* length;
    const char* results[4];
};

class CheckRows : public CheckCommandTest, public testing::WithParamInterface<ResultRow> {};

TEST_P(CheckRows, EveryPileHasItsRowWithTheResultsInTheirColours)
{
    const ResultRow& row = GetParam();
    // The grid lists the ranges one after another. Row 4 is flat index 3, which is pile 0 of range
    // 1, since range 0 takes the first three.
    const auto [r, p] = c->placement.FlatToIndex(row.row - 1);
    EXPECT_EQ(GridGetText(Grid(), K::COL_LABEL, row.row), c->placement.GetPileLabel(r, p));
    EXPECT_EQ(GridGetText(Grid(), K::COL_LENGTH, row.row), row.length);
    for (int k = 0; k < 4; ++k) {
        const std::string text = row.results[k];
        EXPECT_EQ(GridGetText(Grid(), K::COL_FIRST_RESULT + k, row.row), text) << "check " << k;
        // A COLORREF holds blue in its high byte and red in its low one: OK is dark blue, NG red
        // and a dash grey.
        const COLORREF colour = text == "OK" ? 0x800000 : text == "NG" ? 0x0000FF : 0x808080;
        EXPECT_EQ(Grid().ForeColor(K::COL_FIRST_RESULT + k, row.row), colour) << "check " << k;
    }
    EXPECT_EQ(GridGetText(Grid(), K::COL_SEND, row.row), "・・・");
    EXPECT_EQ(Grid().CellType(K::COL_SEND, row.row), GridCellType::Button);
}

INSTANTIATE_TEST_SUITE_P(Piles, CheckRows, testing::Values(
    ResultRow{"FirstPile", 1, "12.0000", {"OK", "OK", "OK", "-"}},
    ResultRow{"ShortPileFailsItsEmbedment", 2, "11.0000", {"NG", "OK", "OK", "-"}},
    ResultRow{"ThirdPile", 3, "12.0000", {"OK", "OK", "OK", "-"}},
    ResultRow{"SecondRangeFollows", 4, "12.0000", {"OK", "OK", "OK", "-"}},
    ResultRow{"LastPile", 5, "12.0000", {"OK", "OK", "OK", "-"}}
), table::RowName());

TEST_F(CheckCommandTest, OneNgMakesItsTotalNgAndChecksOfNoPileStayDashes)
{
    EXPECT_EQ(Dialog()->windowTitle(), QStringLiteral("配置の最終チェック"));
    EXPECT_EQ(Grid().MaxRows(), 5);
    EXPECT_EQ(GridGetText(Grid(), K::COL_LABEL, 4), c->placement.GetPileLabel(1, 0));
    GridControl& totals = *Dialog()->TotalGrid();
    EXPECT_EQ(GridGetText(totals, 0, 1), "総合");
    const char* texts[] = {"NG", "OK", "OK", "-"};
    const COLORREF colours[] = {0x0000FF, 0x800000, 0x800000, 0x808080};
    // Column 0 of the totals holds the heading, so check k stands in column k + 1.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(GridGetText(totals, k + 1, 1), texts[k]) << k;
        EXPECT_EQ(totals.ForeColor(k + 1, 1), colours[k]) << k;
    }
    EXPECT_EQ(totals.ActiveRow(), 0) << "no total shows as current";
    ink::SaveForLooking(Dialog()->grab().toImage(), "check-dialog.png");
}

TEST_F(CheckCommandTest, ACaseWithoutPilesListsNothingAndTotalsDashes)
{
    // Choosing the running command again ends it. This first Run closes the check of SetUp, and
    // the second one starts a new check on the emptied case.
    Run(ID_CHECK);
    c->placement.placements.clear();
    Run(ID_CHECK);
    EXPECT_EQ(Grid().MaxRows(), 0);
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(GridGetText(*Dialog()->TotalGrid(), k, 1), "-");
}

// How the user picks rows, and the piles the view then outlines.
enum Pick { ROWS_4_TO_5, ROW_2, ROW_2_THEN_DOWN, COLUMN_HEADER };

// `selected` holds the rows counted from 0, and `outlined` holds {range, pile} pairs.
struct PickRow : table::Row {
    Pick pick;
    std::pair<int, int> selected;
    std::vector<Dataset::PileIndex> outlined;
};

class CheckSelection : public CheckCommandTest, public testing::WithParamInterface<PickRow> {};

TEST_P(CheckSelection, TheSelectedRowsAreOutlinedInTheView)
{
    switch (GetParam().pick) {
    case ROWS_4_TO_5:
        ClickCell(K::COL_LABEL, 4);
        // The plain click before sets the anchor, and the click with Shift extends the selection
        // from there to row 5.
        ClickCell(K::COL_LABEL, 5, Qt::ShiftModifier);
        break;
    case ROW_2: ClickCell(K::COL_LENGTH, 2); break;
    case ROW_2_THEN_DOWN:
        ClickCell(K::COL_LENGTH, 2);
        QTest::keyClick(Grid().viewport(), Qt::Key_Down);
        Pump();
        break;
    case COLUMN_HEADER:
        // A row is selected first, so that the header click has an outline to take away.
        ClickCell(K::COL_LABEL, 4);
        QTest::mouseClick(Grid().horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(Grid().horizontalHeader()->sectionViewportPosition(0) + 10, 5));
        Pump();
        break;
    }
    EXPECT_EQ(Selected(), GetParam().selected);
    const QImage picture = Picture();
    ink::SaveForLooking(picture, std::string("check-outline-") + GetParam().name + ".png");
    // All five piles are looked at, so an outline on a pile that was not picked fails as well as a
    // missing one.
    for (int r = 0; r < 2; ++r) {
        for (int p = 0; p < static_cast<int>(c->placement.placements[r].piles.size()); ++p) {
            const auto& wanted = GetParam().outlined;
            const bool expected = std::find(wanted.begin(), wanted.end(), Dataset::PileIndex{r, p}) != wanted.end();
            EXPECT_EQ(Outlined(picture, r, p), expected) << "range " << r << " pile " << p;
        }
    }
}

// Going down from grid row 2 ends on row 3, which is index 2 and pile {0, 2}. A click on a column
// header is reported as -2 for both ends.
INSTANTIATE_TEST_SUITE_P(Picks, CheckSelection, testing::Values(
    PickRow{"RowsFourToFiveAreTheSecondRange", ROWS_4_TO_5, {3, 4}, {{1, 0}, {1, 1}}},
    PickRow{"OneRow", ROW_2, {1, 1}, {{0, 1}}},
    PickRow{"TheKeyboardMovesTheOutline", ROW_2_THEN_DOWN, {2, 2}, {{0, 2}}},
    PickRow{"AColumnHeaderOutlinesNothing", COLUMN_HEADER, {-2, -2}, {}}
), table::RowName());

struct NameRow : table::Row {
    const char* caseName;
    const char* proposed;
};

class CheckWorkbook : public CheckCommandTest, public testing::WithParamInterface<NameRow> {};

TEST_P(CheckWorkbook, IsWrittenWhereTheUserSaysAndOpenedAfterwards)
{
    c->caseName = GetParam().caseName;
    const std::string path = folder.File("check.xlsx");
    std::string proposed;
    // This runs inside the click below, while the save dialog is open. The locals taken by
    // reference are therefore still alive.
    answers.Add([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        ASSERT_NE(name, nullptr) << ModalAnswers::Describe(w);
        proposed = name->text().toStdString();
        EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("xlsx"));
        EXPECT_EQ(dialog->nameFilters(), (QStringList{QStringLiteral("Excel ブック(*.xlsx)"), QStringLiteral("すべて (*)")}));
        // The name is typed without an extension, yet check.xlsx is expected on disk, so the
        // default suffix has to be added on the way.
        name->setText(QString::fromStdString(folder.File("check")));
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    Button(K::IDC_EXCEL)->click();
    Pump();
    EXPECT_EQ(proposed, GetParam().proposed);
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(opened.paths, std::vector<std::string>{path});
    EXPECT_EQ(answers.Seen().size(), 1u) << "the save dialog and nothing else";
    EXPECT_EQ(Running(), ID_CHECK);
    EXPECT_TRUE(Button(K::IDC_EXCEL)->isEnabled());
    EXPECT_EQ(c->modified, 0) << "the check changes nothing";
}

// The case name follows the base after an underscore. Without a name the underscore goes too.
INSTANTIATE_TEST_SUITE_P(Names, CheckWorkbook, testing::Values(
    NameRow{"NamedAfterTheCase", "斜面A", "最終チェック_斜面A"},
    NameRow{"ACaseWithoutANameGivesTheBaseAlone", "", "最終チェック"}
), table::RowName());

TEST_F(CheckCommandTest, TheWorkbookHoldsTheRowsAndTheTotals)
{
    answers.File(QString::fromStdString(folder.File("check.xlsx")));
    Button(K::IDC_EXCEL)->click();
    Pump();
    const nlohmann::json dump = xlsxcheck::Dump(folder.File("check.xlsx"));
    ASSERT_FALSE(dump.is_null());
    // The copy is not const on purpose of the lookups below: a missing cell then reads as null and
    // fails its comparison, while a const lookup of a missing key is undefined.
    nlohmann::json cells = xlsxcheck::SheetOf(dump, "配置の最終チェック")["cells"];
    // A sheet row is the grid row plus one, so pile {0, 1} of grid row 2 is in row 3. The totals
    // follow the five piles in row 7, and columns C to F are the four checks.
    EXPECT_EQ(cells["A3"]["value"], c->placement.GetPileLabel(0, 1));
    EXPECT_EQ(cells["C3"]["value"], "NG");
    EXPECT_EQ(cells["C4"]["value"], "OK");
    EXPECT_EQ(cells["A7"]["value"], "総合");
    EXPECT_EQ(cells["C7"]["value"], "NG");
    EXPECT_EQ(cells["F7"]["value"], "-");
}

TEST_F(CheckCommandTest, CancellingTheSaveDialogWritesAndShowsNothing)
{
    answers.Cancel();
    Button(K::IDC_EXCEL)->click();
    Pump();
    // No name was chosen, so the whole folder is searched rather than one path.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path()))
        EXPECT_NE(entry.path().extension(), ".xlsx") << entry.path();
    EXPECT_EQ(answers.Seen().size(), 1u) << "only the save dialog";
    EXPECT_TRUE(opened.paths.empty());
    EXPECT_EQ(Running(), ID_CHECK);
}

// Saves as `name`, and then, while the writer lets events through, does `meanwhile`.
void CheckCommandTest::SaveAnd(const std::string& name, std::function<void()> meanwhile)
{
    // Everything is captured by value because the timer's callback runs after this handler has
    // returned.
    answers.Add([this, name, meanwhile](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr) << ModalAnswers::Describe(w);
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QString::fromStdString(folder.File(name)));
        static_cast<QDialog*>(dialog)->accept();
        QTimer::singleShot(0, [this, meanwhile] {
            // Makes sure that `meanwhile` really happens during the writing. If the writer were
            // already done, the tests built on this would prove nothing.
            EXPECT_TRUE(Dialog() && Dialog()->IsWriting());
            meanwhile();
        });
    });
    Button(K::IDC_EXCEL)->click();
    Pump();
}

TEST_F(CheckCommandTest, EscAndTheCloseBoxWaitWhileTheWorkbookIsWritten)
{
    SaveAnd("busy", [this] {
        // Both ways of closing are tried in the middle of the writing. Afterwards the same command
        // must still run, with its dialog visible and the file complete.
        QTest::keyClick(Dialog(), Qt::Key_Escape);
        Dialog()->close();
    });
    EXPECT_EQ(Running(), ID_CHECK);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Dialog()->isVisible());
    EXPECT_FALSE(Dialog()->IsWriting());
    EXPECT_TRUE(Button(K::IDC_EXCEL)->isEnabled());
    EXPECT_TRUE(std::filesystem::exists(folder.File("busy.xlsx")));
    EXPECT_EQ(opened.paths.size(), 1u);
}

TEST_F(CheckCommandTest, ACommandEndedWhileTheWorkbookIsWrittenLetsItFinish)
{
    // A QPointer turns null when its object is deleted, so the end of the dialog can be seen
    // without touching freed memory.
    QPointer<DlgCheckCommand> check = Dialog();
    // Command 0 means none: the check ends with no successor while its workbook is still being
    // written.
    SaveAnd("ended", [this] { Frame().SwitchCommand(0); });
    EXPECT_EQ(Running(), 0u);
    EXPECT_TRUE(std::filesystem::exists(folder.File("ended.xlsx")));
    EXPECT_TRUE(check.isNull()) << "the dialog went once the writer was done";
}

TEST_F(CheckCommandTest, TheJointButtonHandsOverToTheJointCommand)
{
    QPointer<DlgCheckCommand> check = Dialog();
    Button(K::IDC_ADJUST_JOINT)->click();
    Pump();
    EXPECT_EQ(Running(), ID_ADJUST_JOINT);
    EXPECT_TRUE(check.isNull()) << "the check's dialog went with its command";
}

struct KeyRow : table::Row {
    int key;
};

class CheckKeys : public CheckCommandTest, public testing::WithParamInterface<KeyRow> {};

TEST_P(CheckKeys, EscAndEnterCloseTheDialogAndEndTheCommand)
{
    Dialog()->activateWindow();
    // Without an active window there may be no focus widget, and the key below is sent to exactly
    // that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Dialog()));
    // The focus is put on a button other than Close. If Enter pressed the focused button, the
    // joint command would be running at the end instead of none.
    Button(K::IDC_ADJUST_JOINT)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(GetParam().key));
    Pump();
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(c->modified, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, CheckKeys, testing::Values(
    KeyRow{"EscCancels", Qt::Key_Escape},
    KeyRow{"EnterPressesClose", Qt::Key_Return}
), table::RowName());

// The ・・・ cell: the pile of that row goes to the design program.
class CheckSend : public CheckCommandTest {
protected:
    void SetUp() override
    {
        CheckCommandTest::SetUp();
        // The transfer file is expected in this subfolder, so it has to exist before a cell is
        // clicked.
        ASSERT_EQ(::mkdir(rox.File("temp").c_str(), 0777), 0);
        app->SetSiblingFolder(rox.Path());
    }
    // Gives an empty string when nothing was written, which the refusal tests rely on.
    std::string Written() const { return TempFolder::Read(rox.File("temp/recievepile.txt")); }
    TempFolder rox;
};

TEST_F(CheckSend, TheRowsPileIsWrittenForTheDesignProgram)
{
    // The design program's own example: d508 t9.0, 12.5 m, slip line 7.25 m under the ground.
    Dataset::CPlaceRange& second = c->placement.placements[1];
    second.zai.d = 508;
    second.zai.t = 9;
    second.zai.innormal = 0;
    second.zai.code = 1;
    second.pitch = 2;
    Dataset::CPile& pile = second.piles[1];
    // Everything is set relative to the slip line: the ground is 7.25 above it, the top 6.75 and
    // the bottom 12.5 below the top. The last line of the file repeats this as length, ground
    // height, top height and pitch: "12.5,7.25,6.75,2".
    pile.ground = c->GetLineElevation(Dataset::LINE_SLIP, pile.x) + 7.25;
    pile.top = pile.ground - 0.5;
    pile.bottom = pile.top - 12.5;
    ClickCell(K::COL_SEND, 5);
    // The file is in the ANSI code page, while the literals here are UTF-8, so the text is
    // converted before it is compared.
    const std::string text = AnsiToUtf8(Written());
    const std::vector<std::string> lines = SplitString(text, "\r\n");
    ASSERT_EQ(lines.size(), 7u) << text;
    EXPECT_EQ(lines[0], "# 杭配置ソフト → 抑止杭転送ファイル");
    // Only the first 20 characters are fixed here. What follows the second comma is left open.
    EXPECT_EQ(lines[2].substr(0, 20), "Rox14 RecieveData,1,");
    // The four `zai` values set above in the order d, t, innormal, code, and then the inch flag,
    // which is 0 for 508.
    EXPECT_EQ(lines[4], "508,9,0,1,0");
    EXPECT_EQ(lines[6], "12.5,7.25,6.75,2");
    EXPECT_TRUE(answers.Seen().empty()) << "no message on success";
}

TEST_F(CheckSend, AnInchSizeIsFlagged)
{
    c->placement.placements[0].zai.d = 318.5;
    ClickCell(K::COL_SEND, 1);
    const std::vector<std::string> lines = SplitString(AnsiToUtf8(Written()), "\r\n");
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[4].substr(0, 6), "318.5,");
    EXPECT_EQ(lines[4].back(), '1');
}

struct FolderRow : table::Row {
    const char* folder;  // empty: the test's own folder, made unusable as `spoil` says
    std::string message;
};

class CheckSendRefused : public CheckSend, public testing::WithParamInterface<FolderRow> {};

TEST_P(CheckSendRefused, SaysWhyAndWritesNothing)
{
    // Each row has a single cause of refusal: either the folder is replaced, or it stays as SetUp
    // made it and the slip line loses its points.
    if (*GetParam().folder)
        app->SetSiblingFolder(GetParam().folder);
    else
        c->lines[Dataset::LINE_SLIP].points.clear();
    answers.Button(QMessageBox::Ok);
    ClickCell(K::COL_SEND, 2);
    EXPECT_EQ(answers.LastSeen(), GetParam().message);
    EXPECT_TRUE(Written().empty());
}

INSTANTIATE_TEST_SUITE_P(Folders, CheckSendRefused, testing::Values(
    FolderRow{"TheWindowsDefaultIsNotConfigured", "C:\\7orb\\RoxVer7",
              "データの転送に失敗しました。\n抑止杭のインストールフォルダの指定を確認してください"},
    FolderRow{"ARelativeFolderIsNotConfigured", "RoxVer7",
              "データの転送に失敗しました。\n抑止杭のインストールフォルダの指定を確認してください"},
    FolderRow{"NoSlipLineAtThePile", "",
              "データの転送に失敗しました。\n杭の位置にすべり線がないため、移動層の厚さと杭の有効長を求められません"}
), table::RowName());

}  // namespace

#include "CheckCommandTest.moc"
