// 足場配置 as a user works it: the grid of spans with its end-pile lists,
// 配置 / 挿入 / 削除 / 更新, the two extensions with their terrain check,
// a pile picked in the view, OK and Cancel.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "dialogs/CommandIds.h"
#include "dialogs/DlgScaffold.h"
#include "dialogs/EditDialog.h"
#include "dialogs/GridCell.h"
#include "model/CaseListServices.h"
#include "tests/dialogs/ScaffoldSection.h"
#include "tests/support/ImageInk.h"
#include "tests/support/TableRow.h"

using Dataset::PileIndex;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Works the dialog over a case with eight piles, P1 to P5 in range 0 and P6 to P8 in range 1. The
// helpers send clicks and keys to the widgets, and many tests compare both the grid and the spans
// in the case, because an edit has to reach both. Rows and columns of the grid count from 1,
// ranges and piles from 0.
class ScaffoldDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        c = services.NewCaseDocument();
        services.SetCurrent(0);
        SetScaffoldSection(*c);
    }
    // Runs while services still exists. The dialog is released and handed to CEditDialog::Destroy,
    // so the unique_ptr does not delete it itself.
    void TearDown() override { CEditDialog::Destroy(dialog.release()); }

    void Open()
    {
        dialog = std::make_unique<DlgScaffold>(c, nullptr);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        // Called once the window is active, so a report on dropped spans comes when the dialog is
        // already up.
        dialog->ResetSpansThatNoLongerFit();
    }
    GridControl& Grid() const { return *dialog->Grid(); }
    static void Pump() { QApplication::processEvents(); }
    void Click(QPushButton* button)
    {
        // A mouse click on a disabled button does nothing, so without this check the failure would
        // show up later, far from its cause.
        ASSERT_TRUE(button->isEnabled()) << button->text().toStdString() << " is disabled";
        QTest::mouseClick(button, Qt::LeftButton);
        Pump();
    }
    void ClickCell(int col, int row)
    {
        // The Qt model counts from 0, hence the - 1. visualRect gives viewport coordinates, so the
        // click has to go to the viewport, not to the grid itself.
        const QRect cell = Grid().visualRect(Grid().model()->index(row - 1, col - 1));
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, cell.center());
        Pump();
    }
    // Opens the end-pile list of a row and clicks the entry with that label.
    void ChooseEnd(int row, const QString& label)
    {
        ClickCell(DlgScaffold::COL_END, row);
        QComboBox* combo = nullptr;
        // Editors closed earlier may still be children of the viewport, as Qt deletes them later;
        // the visible one is the list just opened.
        for (QComboBox* open : Grid().viewport()->findChildren<QComboBox*>())
            if (open->isVisible())
                combo = open;
        ASSERT_NE(combo, nullptr) << "row " << row << " has no list";
        const int k = combo->findText(label);
        ASSERT_GE(k, 0) << label.toStdString() << " is not in the list of row " << row;
        QAbstractItemView* list = combo->view();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(k, 0)).center());
        Pump();
    }
    // F2 on a cell opens its editor, as the user starts typing.
    QLineEdit* OpenEditor(int col, int row)
    {
        ClickCell(col, row);
        QTest::keyClick(Grid().viewport(), Qt::Key_F2);
        for (QLineEdit* open : Grid().viewport()->findChildren<QLineEdit*>())
            if (open->isVisible())
                return open;
        return nullptr;
    }
    void TypeElevation(int row, const QString& text)
    {
        QLineEdit* editor = OpenEditor(DlgScaffold::COL_ELEVATION, row);
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        // Deleting first matters for an empty text, where keyClicks sends nothing and the old
        // number would stay. Tab then closes the editor and commits the cell.
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Tab);
        Pump();
    }
    // The field's text replaced, as an input method commits it, then the focus moves on.
    void TypeExtension(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        // The commit string replaces the selection made above and can carry full-width digits in
        // one piece. Moving the focus to the update button afterwards is what makes the dialog
        // check the field.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(edit, &commit);
        dialog->UpdateButton()->setFocus(Qt::TabFocusReason);
        Pump();
    }
    Rows Shown() const
    {
        Rows rows;
        for (int r = 1; r <= Grid().MaxRows(); ++r) {
            std::vector<std::string> row;
            for (int col = 1; col <= 4; ++col)
                row.push_back(Grid().Text(col, r).toStdString());
            rows.push_back(row);
        }
        return rows;
    }
    QStringList Choices(int row) const { return Grid().ComboItems(DlgScaffold::COL_END, row); }
    std::vector<std::pair<PileIndex, PileIndex>> Spans() const
    {
        std::vector<std::pair<PileIndex, PileIndex>> spans;
        for (const Dataset::CScaffold& s : c->scaffolds.scaffolds)
            spans.emplace_back(s.start, s.end);
        return spans;
    }
    // The default span, then 挿入 and P3 as the first span's end: P1..P3 and P4..P8.
    void TwoSpans()
    {
        Open();
        // The first click places one span over the eight piles and the second splits it. The
        // second span has no elevation yet, which shows as an empty cell.
        Click(dialog->InsertButton());
        Click(dialog->InsertButton());
        ChooseEnd(1, "P3");
    }
    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& m : services.messages)
            texts.push_back(m.text);
        return texts;
    }

    ScopedCaseListServices services;
    Dataset::CCase* c = nullptr;
    std::unique_ptr<DlgScaffold> dialog;
};

TEST_F(ScaffoldDialogTest, PlaceMakesOneSpanOverEveryPileThreeMetresUp)
{
    Open();
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(dialog->InsertButton()->text(), "配置");
    EXPECT_FALSE(dialog->DeleteButton()->isEnabled());
    EXPECT_EQ(dialog->LeftExtensionEdit()->text(), "2.25");

    Click(dialog->InsertButton());
    EXPECT_EQ(Shown(), (Rows{{"P1", "～", "P8", "16.0000"}}));
    EXPECT_TRUE(Grid().IsLocked(DlgScaffold::COL_END, 1)) << "the last span's end is no choice";
    // P1 is pile 0 of range 0 and P8 is pile 2 of range 1, so a single span runs across both
    // ranges.
    EXPECT_EQ(Spans(), (std::vector<std::pair<PileIndex, PileIndex>>{{{0, 0}, {1, 2}}}));
    EXPECT_EQ(c->scaffolds.scaffolds[0].y, 16.0);
    EXPECT_EQ(dialog->InsertButton()->text(), "挿入");
    EXPECT_TRUE(dialog->DeleteButton()->isEnabled());
    EXPECT_TRUE(c->modified) << "a new span would be lost at closing";
}

TEST_F(ScaffoldDialogTest, InsertSplitsASpanAndAnEndChosenStartsTheNext)
{
    Open();
    Click(dialog->InsertButton());
    Click(dialog->InsertButton());
    EXPECT_EQ(Shown(), (Rows{{"P1", "～", "", "16.0000"}, {"", "～", "P8", ""}}));
    // P8 is missing because the next span ends there and needs at least one pile. Choosing P3 then
    // moves the start of that next span to P4.
    EXPECT_EQ(Choices(1), QStringList({"P1", "P2", "P3", "P4", "P5", "P6", "P7"}));
    EXPECT_FALSE(dialog->InsertButton()->isEnabled()) << "no end chosen yet";

    ChooseEnd(1, "P3");
    EXPECT_EQ(Shown(), (Rows{{"P1", "～", "P3", "16.0000"}, {"P4", "～", "P8", ""}}));
    EXPECT_EQ(Spans(), (std::vector<std::pair<PileIndex, PileIndex>>{{{0, 0}, {0, 2}}, {{0, 3}, {1, 2}}}));

    // Between P3 and P8 a third span fits, before the active second one.
    ClickCell(DlgScaffold::COL_ELEVATION, 2);
    Click(dialog->InsertButton());
    EXPECT_EQ(Shown(), (Rows{{"P1", "～", "P3", "16.0000"}, {"P4", "～", "", ""}, {"", "～", "P8", ""}}));
    EXPECT_EQ(Choices(2), QStringList({"P4", "P5", "P6", "P7"})) << "up to the pile before the next span's end";
    ChooseEnd(2, "P6");
    EXPECT_EQ(Shown(), (Rows{{"P1", "～", "P3", "16.0000"}, {"P4", "～", "P6", ""}, {"P7", "～", "P8", ""}}));
    // The range's own numbering crosses into range 1: P6 is its first pile.
    EXPECT_EQ(c->scaffolds.scaffolds[1].end, (PileIndex{1, 0}));
}

TEST_F(ScaffoldDialogTest, TheListOfASpanEndsBeforeTheNextSpansEndInAnotherRange)
{
    TwoSpans();
    // The spans become P1 to P5, P6 alone, and P7 to P8. P5 is pile 4 of range 0 and P6 is pile 0
    // of range 1, so comparing pile numbers without their ranges would put the limit in the wrong
    // place.
    ChooseEnd(1, "P5");
    ClickCell(DlgScaffold::COL_ELEVATION, 2);
    Click(dialog->InsertButton());
    ChooseEnd(2, "P6");
    // Span 2 ends at P6, pile 0 of range 1: the first span may end at P5 at most.
    EXPECT_EQ(Choices(1), QStringList({"P1", "P2", "P3", "P4", "P5"}));
}

TEST_F(ScaffoldDialogTest, EnterInTheGridTakesTheCellAndMovesOn)
{
    Open();
    Click(dialog->InsertButton());
    QLineEdit* editor = OpenEditor(DlgScaffold::COL_ELEVATION, 1);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "17");
    // Return in a Qt dialog normally presses the default button; here it must commit the cell and
    // move the focus while the dialog stays open.
    QTest::keyClick(editor, Qt::Key_Return);
    Pump();
    EXPECT_EQ(c->scaffolds.scaffolds[0].y, 17.0);
    EXPECT_FALSE(Grid().hasFocus()) << "Enter goes to the next control";
    EXPECT_TRUE(dialog->isVisible());
}

struct DeleteRow : table::Row {
    int activeRow;
    Rows shown;
};

class ScaffoldDelete : public ScaffoldDialogTest, public testing::WithParamInterface<DeleteRow> {};

TEST_P(ScaffoldDelete, TheNeighbourTakesTheDeletedSpansPiles)
{
    TwoSpans();
    // Gives the spans different levels, so the elevation left in the grid tells which one
    // survived: deleting row 1 leaves 14, deleting row 2 leaves 16.
    TypeElevation(2, "14");
    ClickCell(DlgScaffold::COL_ELEVATION, GetParam().activeRow);
    Click(dialog->DeleteButton());
    EXPECT_EQ(Shown(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Rows, ScaffoldDelete, testing::Values(
    DeleteRow{"FirstGoneTheSecondStartsAtP1", 1, {{"P1", "～", "P8", "14.0000"}}},
    DeleteRow{"SecondGoneTheFirstEndsAtP8", 2, {{"P1", "～", "P8", "16.0000"}}}),
    table::RowName());

TEST_F(ScaffoldDialogTest, DeletingTheOnlySpanLeavesPlace)
{
    Open();
    Click(dialog->InsertButton());
    ClickCell(DlgScaffold::COL_ELEVATION, 1);
    // With its only span gone the dialog is back in its opening state, with 配置 on the button and
    // nothing to delete.
    Click(dialog->DeleteButton());
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(dialog->InsertButton()->text(), "配置");
    EXPECT_FALSE(dialog->DeleteButton()->isEnabled());
}

TEST_F(ScaffoldDialogTest, ATypedElevationGoesIntoTheSpan)
{
    Open();
    Click(dialog->InsertButton());
    TypeElevation(1, "15.5");
    EXPECT_EQ(c->scaffolds.scaffolds[0].y, 15.5);
    EXPECT_EQ(Shown(), (Rows{{"P1", "～", "P8", "15.5000"}}));
    // An emptied cell is stored as UNSET_VALUE, not as 0, which would read as a real level.
    TypeElevation(1, "");
    EXPECT_EQ(c->scaffolds.scaffolds[0].y, UNSET_VALUE) << "an emptied cell leaves the span without a level";
}

// Extensions: the first pile stands at 4 and the last at 24 on a terrain from 0 to 40.
struct ExtensionRow : table::Row {
    bool left;
    const char* typed;
    const char* shown;  // in the field afterwards
    double stored;      // the case's extension
    const char* message;  // "" for none
};

class ScaffoldExtension : public ScaffoldDialogTest, public testing::WithParamInterface<ExtensionRow> {};

TEST_P(ScaffoldExtension, TheFieldIsCheckedWhenLeft)
{
    const ExtensionRow& row = GetParam();
    // Both sides start at 3.0, so a refused entry shows 3 again and a change to the wrong side is
    // noticed.
    c->scaffolds.scaffold_extension_left = c->scaffolds.scaffold_extension_right = 3.0;
    Open();
    TypeExtension(row.left ? dialog->LeftExtensionEdit() : dialog->RightExtensionEdit(), QString::fromUtf8(row.typed));
    EXPECT_EQ((row.left ? dialog->LeftExtensionEdit() : dialog->RightExtensionEdit())->text().toStdString(), row.shown);
    EXPECT_EQ(row.left ? c->scaffolds.scaffold_extension_left : c->scaffolds.scaffold_extension_right, row.stored);
    EXPECT_EQ(row.left ? c->scaffolds.scaffold_extension_right : c->scaffolds.scaffold_extension_left, 3.0);
    EXPECT_EQ(MessageTexts(), *row.message ? std::vector<std::string>{row.message} : std::vector<std::string>{});
}

// On the left, 4 - 4 = 0 just reaches the terrain's start and is taken, while 4 - 4.5 = -0.5 lies
// outside. On the right, 24 + 16 = 40 is the terrain's end and 24 + 16.5 = 40.5 is past it. The
// minimum works differently: 1.0 is raised to 2.25 without a message, where the other bad entries
// bring back the old 3.
INSTANTIATE_TEST_SUITE_P(Rows, ScaffoldExtension, testing::Values(
    ExtensionRow{"LeftWithinTheTerrainIsTaken", true, "3.5", "3.5", 3.5, ""},
    ExtensionRow{"LeftToTheTerrainsEndIsTaken", true, "4", "4", 4.0, ""},
    ExtensionRow{"LeftPastTheTerrainIsRefused", true, "4.5", "3", 3.0, EXTENSION_PAST_TERRAIN_MESSAGE},
    ExtensionRow{"RightPastTheTerrainIsRefused", false, "16.5", "3", 3.0, EXTENSION_PAST_TERRAIN_MESSAGE},
    ExtensionRow{"RightWithinTheTerrainIsTaken", false, "16", "16", 16.0, ""},
    ExtensionRow{"TooShortIsRaisedWithoutAWord", true, "1.0", "2.25", 2.25, ""},
    ExtensionRow{"FullWidthDigitsReadAsNumbers", false, "５．５", "5.5", 5.5, ""},
    ExtensionRow{"NoNumberIsSaidAndTheOldComesBack", true, "abc", "3", 3.0, "数値を入力してください。"}),
    table::RowName());

TEST_F(ScaffoldDialogTest, APilePickedInTheViewEndsTheActiveSpan)
{
    TwoSpans();
    ClickCell(DlgScaffold::COL_ELEVATION, 1);
    // Here (0, 1) is P2, and (1, 1) below is P7. The pick sets the end of the active span and the
    // next span starts one pile later, first at P3 and then at P8, so a pick can also carry a span
    // into the other range.
    dialog->SelectPile(0, 1);
    EXPECT_EQ(Shown(), (Rows{{"P1", "～", "P2", "16.0000"}, {"P3", "～", "P8", ""}}));
    dialog->SelectPile(1, 1);
    EXPECT_EQ(Shown(), (Rows{{"P1", "～", "P7", "16.0000"}, {"P8", "～", "P8", ""}}));
}

struct PickRow : table::Row {
    int activeRow;
    int range, pile;
};

class ScaffoldPickIgnored : public ScaffoldDialogTest, public testing::WithParamInterface<PickRow> {};

TEST_P(ScaffoldPickIgnored, TheGridStaysAsItWas)
{
    TwoSpans();
    ClickCell(DlgScaffold::COL_ELEVATION, GetParam().activeRow);
    const Rows before = Shown();
    const auto spans = Spans();
    dialog->SelectPile(GetParam().range, GetParam().pile);
    EXPECT_EQ(Shown(), before);
    EXPECT_EQ(Spans(), spans);
}

// Span 1 may not end at P8, pile 2 of range 1, because the next span would have no pile left. In
// row 2 the end is fixed, so a pick of P2 changes nothing there. The pair -1, -1 stands for no
// pile.
INSTANTIATE_TEST_SUITE_P(Rows, ScaffoldPickIgnored, testing::Values(
    PickRow{"ThePileOfTheNextSpansEnd", 1, 1, 2},
    PickRow{"InTheLastRowWhoseEndIsFixed", 2, 0, 1},
    PickRow{"NoPile", 1, -1, -1}),
    table::RowName());

TEST_F(ScaffoldDialogTest, CancelAsksAfterChangesAndItsCancelKeepsThem)
{
    TwoSpans();
    // This answer refuses to discard: the dialog and both spans stay, and no closing notice is
    // sent. The IDOK further down goes back to the state at opening, with no spans and the
    // modified flag at 0.
    services.answers = {IDCANCEL};
    Click(dialog->CancelButton());
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{DISCARD_EDITS_QUESTION}));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(c->scaffolds.scaffolds.size(), 2u);
    EXPECT_TRUE(services.closingNotices.empty());

    services.answers = {IDOK};
    Click(dialog->CancelButton());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(c->scaffolds.scaffolds.empty()) << "the case had no spans when the dialog opened";
    EXPECT_EQ(c->modified, 0);
    EXPECT_EQ(services.closingNotices, (std::vector<std::pair<int, int>>{{IDD_SCAFFOLD, IDCANCEL}}));
}

TEST_F(ScaffoldDialogTest, CancelWithoutChangesClosesAtOnce)
{
    Open();
    // Clicking in the grid is no change, so Cancel asks no question.
    ClickCell(DlgScaffold::COL_ELEVATION, 1);
    Click(dialog->CancelButton());
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(services.closingNotices, (std::vector<std::pair<int, int>>{{IDD_SCAFFOLD, IDCANCEL}}));
}

TEST_F(ScaffoldDialogTest, OkComputesTheAreasAndKeepsThem)
{
    Open();
    Click(dialog->InsertButton());
    // Placing the span has already set the flag. Cleared here, a 1 at the end can come only from
    // the click on OK.
    c->SetModified(0);
    Click(dialog->OkButton());
    ASSERT_EQ(c->scaffolds.scaffold_hatch.size(), 1u);
    // From P1 - 2.25 = 1.75 to P8 + 2.25 = 26.25 at 16 m over the terrain.
    const std::vector<Dataset::CVertex>& outline = c->scaffolds.scaffold_hatch[0].points;
    ASSERT_GE(outline.size(), 3u);
    EXPECT_EQ(std::make_pair(outline[1].x, outline[1].y), std::make_pair(1.75, 16.0));
    EXPECT_EQ(std::make_pair(outline[2].x, outline[2].y), std::make_pair(26.25, 16.0));
    EXPECT_EQ(c->modified, 1) << "the areas are new";
    EXPECT_EQ(services.closingNotices, (std::vector<std::pair<int, int>>{{IDD_SCAFFOLD, IDOK}}));
}

TEST_F(ScaffoldDialogTest, UpdateWithNothingNewLeavesTheCaseUnmarked)
{
    c->scaffolds.CreateDefault(c->placement);
    // The areas are computed beforehand from the same spans and terrain, so the update brings
    // nothing new and must not set the flag. A set flag or a question at Cancel would mean that
    // equal areas were taken for a change.
    c->scaffolds.CalcAreas(c->lines[Dataset::LINE_PLANNED_TERRAIN]);
    Open();
    Click(dialog->UpdateButton());
    EXPECT_EQ(c->modified, 0);
    Click(dialog->CancelButton());
    EXPECT_TRUE(services.messages.empty()) << "nothing to throw away";
}

TEST_F(ScaffoldDialogTest, SpansOfPilesThatAreGoneAreListedAndComeBackOnCancel)
{
    c->scaffolds.CreateDefault(c->placement);
    // Makes two spans, P1 to P3 and P4 to P8. The second has no elevation, which the message
    // reports as 未設定.
    c->scaffolds.InsertAt(0, c->placement);
    c->scaffolds.scaffolds[0].SetEnd(c->placement, 0, 2);
    c->scaffolds.Relink(c->placement);
    c->scaffolds.CalcAreas(c->lines[Dataset::LINE_PLANNED_TERRAIN]);
    // The placement lost its second range.
    c->placement.placements.pop_back();
    // Copied after the range is gone but before Open() resets the spans. Both spans are dropped,
    // though the first one's piles still exist, and the message can still give x = 24 for P8,
    // which the shortened placement no longer holds.
    const Dataset::CScaffoldSet before = c->scaffolds;

    Open();
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].caption, PROGRAM_DISPLAY_NAME);
    EXPECT_EQ(services.messages[0].text,
              "杭の配置に変更があったため、足場配置をリセットしました。\n"
              "次の足場は「キャンセル」で元に戻せます。\n\n"
              "足場 1：x = 4.000 m ～ x = 8.000 m、標高 16.0000 m\n"
              "足場 2：x = 10.000 m ～ x = 24.000 m、標高 未設定");
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(dialog->InsertButton()->text(), "配置");
    EXPECT_TRUE(c->scaffolds.scaffolds.empty());

    services.answers = {IDOK};
    Click(dialog->CancelButton());
    // Cancel brings back both spans and their areas, although the second span still ends at a pile
    // that is gone.
    ASSERT_EQ(c->scaffolds.scaffolds.size(), 2u);
    EXPECT_EQ(c->scaffolds.scaffolds[1].end, before.scaffolds[1].end);
    EXPECT_EQ(c->scaffolds.scaffold_hatch.size(), before.scaffold_hatch.size());
    EXPECT_EQ(c->modified, 0);
}

TEST_F(ScaffoldDialogTest, LooksRightWithThreeSpans)
{
    TwoSpans();
    // The new span goes in before the active one, so row 2 has to be active for P4 to P6 to land
    // between the other two.
    ClickCell(DlgScaffold::COL_ELEVATION, 2);
    Click(dialog->InsertButton());
    ChooseEnd(2, "P6");
    TypeElevation(2, "14.5");
    ClickCell(DlgScaffold::COL_ELEVATION, 2);
    const QImage picture = dialog->grab().toImage();
    EXPECT_TRUE(ink::SaveForLooking(picture, "scaffold-dialog.png"));
    // Japanese text is drawn, not boxes: the column headers hold ink.
    EXPECT_GT(ink::Count(Grid().grab().toImage(), QRect(0, 0, Grid().width(), 20)), 50);
}

}  // namespace
