/*
 * Tests the key, cancel and closing rules of the edit dialog base class through a small dialog
 * with two fields, a grid and two buttons. Edits go into the case at once, so Cancel has to put
 * back a copy, while OK and a plain end keep what was typed. The fixture's services take the place
 * of the message box and of the closing notice: they give the answers queued by a test and record
 * what was asked and posted. Tests queue an answer before the action that asks for it, then check
 * the dialog, the case and the records.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "dialogs/EditDialog.h"
#include "model/CaseListServices.h"
#include "tests/support/TableRow.h"

namespace {

constexpr int DIALOG_ID = 320;

// A command dialog as small as the rules allow: two fields, a grid and the
// buttons. Leaving the first field applies its text to the case's title.
class SampleDialog : public CEditDialog {
public:
    // The base class learns of the two buttons only through SetButtons, so that call has to follow
    // their creation.
    SampleDialog(Dataset::CCase* c, const Rules& rules) : CEditDialog(c, rules, nullptr)
    {
        first = new QLineEdit(this);
        second = new QLineEdit(this);
        grid = new QTableView(this);
        model.setRowCount(2);
        model.setColumnCount(2);
        grid->setModel(&model);
        ok = new QPushButton(QStringLiteral("OK"), this);
        cancel = new QPushButton(QStringLiteral("キャンセル"), this);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(grid);
        layout->addLayout(buttons);
        SetButtons(ok, cancel);
        // With framework keys, Enter works through the default button. The other rules handle
        // Enter themselves and get no default here.
        if (rules.frameworkKeys)
            ok->setDefault(true);
        // The signal also comes on Enter and when the focus leaves, with or without a change.
        // Comparing the text first keeps a mere pass through the field from marking the case as
        // modified.
        connect(first, &QLineEdit::editingFinished, this, [this] {
            if (EditedCase() && EditedCase()->title != first->text().toStdString()) {
                EditedCase()->title = first->text().toStdString();
                SetModified();
            }
        });
    }

    // An edit as the dialog applies it: to the case at once.
    void EditTitle(const QString& text)
    {
        first->setText(text);
        // Setting text from code does not emit this signal, so it is sent by hand to run the same
        // path as a user's edit.
        emit first->editingFinished();
    }

    QLineEdit* first;
    QLineEdit* second;
    QTableView* grid;
    QStandardItemModel model;
    QPushButton* ok;
    QPushButton* cancel;
};

// As a command's End deletes its dialog.
struct EndDialog {
    void operator()(SampleDialog* dialog) const { CEditDialog::Destroy(dialog); }
};
using DialogPtr = std::unique_ptr<SampleDialog, EndDialog>;

class EditDialogTest : public testing::Test {
protected:
    // The title is set before any dialog opens, so the copy that Cancel restores holds this text.
    EditDialogTest() { edited.title = "元のタイトル"; }

    // Keys go to the widget with the focus, so the window must be active before a test presses
    // any. The dialog works on the fixture's case itself, and the returned pointer ends it before
    // that case goes away.
    DialogPtr Open(const CEditDialog::Rules& rules)
    {
        DialogPtr dialog(new SampleDialog(&edited, rules));
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }

    static void Press(int key)
    {
        // The key goes to the focused widget and not to the dialog, so it takes the same way
        // through the dialog's rules as a typed one.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, static_cast<Qt::Key>(key));
        QApplication::processEvents();
    }

    ScopedCaseListServices services;
    Dataset::CCase edited;
};

enum FocusAt { AT_FIRST, AT_OK, AT_CANCEL, AT_GRID, AT_GRID_EDITING };
enum Outcome { STAYS_OPEN, CONFIRMED, CANCELLED };
// Where the focus is when the dialog stays open.
enum After { ANYWHERE, ON_FIRST, ON_SECOND, IN_GRID, OUT_OF_GRID };

// One key press: the rules, where the focus starts, the key, how the dialog ends and, if it stays
// open, where the focus must be.
struct KeyRow : table::Row {
    CEditDialog::Rules rules;
    FocusAt focus;
    int key;
    Outcome outcome;
    After after;
};

// Climbs the parents because an open cell editor has the focus itself and is only a descendant of
// the grid. A null widget counts as outside.
bool InGrid(const QWidget* w, const QTableView* grid)
{
    for (; w; w = w->parentWidget())
        if (w == grid)
            return true;
    return false;
}

class EditDialogKeys : public EditDialogTest, public testing::WithParamInterface<KeyRow> {};

// By default Enter on Cancel does not press it and Enter in the grid stays with the grid; each
// argument turns one of these round.
CEditDialog::Rules Edit(bool enterOnCancel = false, bool enterInGrid = true)
{
    CEditDialog::Rules r;
    r.dialogId = DIALOG_ID;
    r.enterOnCancel = enterOnCancel;
    r.enterInGrid = enterInGrid;
    return r;
}

CEditDialog::Rules Framework()
{
    CEditDialog::Rules r;
    r.dialogId = DIALOG_ID;
    r.frameworkKeys = true;
    return r;
}

TEST_P(EditDialogKeys, KeyDoesWhatTheRulesSay)
{
    const KeyRow& row = GetParam();
    auto dialog = Open(row.rules);
    switch (row.focus) {
    case AT_FIRST: dialog->first->setFocus(); break;
    case AT_OK: dialog->ok->setFocus(); break;
    case AT_CANCEL: dialog->cancel->setFocus(); break;
    case AT_GRID: dialog->grid->setFocus(); break;
    case AT_GRID_EDITING:
        dialog->grid->setFocus();
        dialog->grid->setCurrentIndex(dialog->model.index(0, 0));
        dialog->grid->edit(dialog->model.index(0, 0));
        QApplication::processEvents();
        // Makes sure that a cell editor took the focus. Otherwise the typed text would go to the
        // grid and the row would test something else.
        ASSERT_NE(QApplication::focusWidget(), dialog->grid);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12.5"));
        break;
    }
    QApplication::processEvents();
    Press(row.key);

    switch (row.outcome) {
    case STAYS_OPEN:
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(services.closingNotices.empty());
        break;
    case CONFIRMED:
        EXPECT_FALSE(dialog->isVisible());
        // Exactly one notice with the dialog's id and the result is expected, so a second one for
        // the same closing fails too.
        EXPECT_EQ(services.closingNotices, (std::vector<std::pair<int, int>>{{DIALOG_ID, IDOK}}));
        break;
    case CANCELLED:
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(services.closingNotices, (std::vector<std::pair<int, int>>{{DIALOG_ID, IDCANCEL}}));
        break;
    }
    // Once the dialog is closed its widgets no longer have the focus, so the place is checked only
    // while it is open.
    if (row.outcome == STAYS_OPEN) {
        const QWidget* focus = QApplication::focusWidget();
        switch (row.after) {
        case ANYWHERE: break;
        case ON_FIRST: EXPECT_EQ(focus, dialog->first); break;
        case ON_SECOND: EXPECT_EQ(focus, dialog->second); break;
        case IN_GRID: EXPECT_TRUE(InGrid(focus, dialog->grid)); break;
        case OUT_OF_GRID: EXPECT_FALSE(InGrid(focus, dialog->grid)); break;
        }
    }
    if (row.focus == AT_GRID_EDITING) {
        // Enter reached the grid: the edit went into the cell.
        EXPECT_EQ(dialog->model.index(0, 0).data().toString(), QStringLiteral("12.5"));
    }
}

// The names state the fault a row would reveal, so they read as the opposite of the expected
// result: EscClosesAnEditDialog expects STAYS_OPEN, and EnterInAFieldDoesNotMoveOn expects the
// second field.
INSTANTIATE_TEST_SUITE_P(
    Rows, EditDialogKeys,
    testing::Values(KeyRow{"EscClosesAnEditDialog", Edit(), AT_FIRST, Qt::Key_Escape, STAYS_OPEN, ON_FIRST},
                    KeyRow{"EnterInAFieldDoesNotMoveOn", Edit(), AT_FIRST, Qt::Key_Return, STAYS_OPEN, ON_SECOND},
                    KeyRow{"KeypadEnterInAFieldDoesNotMoveOn", Edit(), AT_FIRST, Qt::Key_Enter, STAYS_OPEN, ON_SECOND},
                    KeyRow{"EnterOnOkDoesNotConfirm", Edit(), AT_OK, Qt::Key_Return, CONFIRMED, ANYWHERE},
                    KeyRow{"EnterOnCancelPressesItWhereTheRulesKeepItMoving", Edit(), AT_CANCEL, Qt::Key_Return,
                           STAYS_OPEN, ANYWHERE},
                    KeyRow{"EnterOnCancelDoesNotPressItWhereTheRulesSaySo", Edit(true), AT_CANCEL, Qt::Key_Return,
                           CANCELLED, ANYWHERE},
                    KeyRow{"EnterInAnEditingGridDoesNotReachTheGrid", Edit(), AT_GRID_EDITING, Qt::Key_Return,
                           STAYS_OPEN, IN_GRID},
                    KeyRow{"EnterInAFocusedGridLeavesTheGrid", Edit(), AT_GRID, Qt::Key_Return, STAYS_OPEN, IN_GRID},
                    KeyRow{"EnterInAGridStaysWhereTheRulesMoveOn", Edit(false, false), AT_GRID, Qt::Key_Return,
                           STAYS_OPEN, OUT_OF_GRID},
                    KeyRow{"EscDoesNotCancelTheFinalCheckDialog", Framework(), AT_FIRST, Qt::Key_Escape, CANCELLED,
                           ANYWHERE},
                    KeyRow{"EnterDoesNotPressTheFinalCheckDefault", Framework(), AT_FIRST, Qt::Key_Return, CONFIRMED,
                           ANYWHERE}),
    table::RowName());

// One Cancel: whether an edit came first, the answer waiting, and what must be left of the dialog
// and the case.
struct CancelRow : table::Row {
    bool edited;
    int answer;              // to the discard question, when it comes
    bool asked;
    bool staysOpen;
    const char* titleAfter;
    int modifiedAfter;
};

class EditDialogCancel : public EditDialogTest, public testing::WithParamInterface<CancelRow> {};

TEST_P(EditDialogCancel, CancelRestoresTheCopyOrKeepsTheEdits)
{
    const CancelRow& row = GetParam();
    auto dialog = Open(Edit());
    if (row.edited)
        dialog->EditTitle(QStringLiteral("新しいタイトル"));
    // Queued before the click, because the question comes while the click is handled. In the row
    // without an edit nothing is asked and the answer stays unused.
    services.answers.push_back(row.answer);
    dialog->cancel->click();
    QApplication::processEvents();

    EXPECT_EQ(services.messages.size(), row.asked ? 1u : 0u);
    if (row.asked) {
        EXPECT_EQ(services.messages[0].text, DISCARD_EDITS_QUESTION);
        EXPECT_EQ(services.messages[0].caption, "Vantrella");
        // The mask leaves only the button set, so an icon or default button flag does not matter.
        EXPECT_EQ(services.messages[0].type & MB_TYPEMASK, MB_OKCANCEL);
    }
    EXPECT_EQ(dialog->isVisible(), row.staysOpen);
    // The notice list must be empty exactly when the dialog stays open, so this one line covers
    // both outcomes.
    EXPECT_EQ(services.closingNotices.empty(), row.staysOpen);
    if (!row.staysOpen) {
        EXPECT_EQ(services.closingNotices.front(), std::make_pair(DIALOG_ID, static_cast<int>(IDCANCEL)));
    }
    EXPECT_EQ(edited.title, row.titleAfter);
    EXPECT_EQ(edited.modified, row.modifiedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, EditDialogCancel,
    testing::Values(CancelRow{"AnUnchangedDialogAsksBeforeClosing", false, IDOK, false, false, "元のタイトル", 0},
                    CancelRow{"ConfirmedDiscardKeepsTheEditsOrTheModifiedMark", true, IDOK, true, false, "元のタイトル", 0},
                    CancelRow{"RefusedDiscardClosesOrLosesTheEdits", true, IDCANCEL, true, true, "新しいタイトル", 1}),
    table::RowName());

// Closing the window asks the same question as the Cancel button, and a refusal keeps both the
// window and the edit.
TEST_F(EditDialogTest, TheCloseBoxIsCancel)
{
    auto dialog = Open(Edit());
    dialog->EditTitle(QStringLiteral("新しいタイトル"));
    services.answers.push_back(IDCANCEL);
    dialog->close();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(edited.title, "新しいタイトル");
}

TEST_F(EditDialogTest, OkKeepsTheEditsMarksTheCaseAndPostsTheNotice)
{
    auto dialog = Open(Edit());
    dialog->EditTitle(QStringLiteral("新しいタイトル"));
    dialog->ok->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(edited.title, "新しいタイトル");
    EXPECT_EQ(edited.modified, 1);
    EXPECT_EQ(services.closingNotices, (std::vector<std::pair<int, int>>{{DIALOG_ID, IDOK}}));
}

TEST_F(EditDialogTest, ADialogEndedWithoutOkOrCancelLeavesItsEditsMarked)
{
    // Another command, a tab switch or the end of the program deletes the dialog.
    auto dialog = Open(Edit());
    dialog->EditTitle(QStringLiteral("新しいタイトル"));
    // Runs Destroy through the pointer's deleter. Neither the copy is put back nor a notice
    // posted, so the edit and its mark stay in the case.
    dialog.reset();
    EXPECT_EQ(edited.title, "新しいタイトル");
    EXPECT_EQ(edited.modified, 1);
    EXPECT_TRUE(services.closingNotices.empty());
}

TEST_F(EditDialogTest, CancelPutsBackTheModifiedMarkOfASavedCase)
{
    edited.modified = 1;  // edited before the dialog opened, not yet saved
    auto dialog = Open(Edit());
    dialog->EditTitle(QStringLiteral("新しいタイトル"));
    services.answers.push_back(IDOK);
    dialog->cancel->click();
    EXPECT_EQ(edited.title, "元のタイトル");
    // The mark returns to its value at opening and is not simply cleared, so changes made before
    // the dialog still count as unsaved after the discard.
    EXPECT_EQ(edited.modified, 1);
}

}  // namespace
