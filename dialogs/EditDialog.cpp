/*
 * Runs the life of a modeless edit dialog: it saves the case at opening, routes OK and Cancel, and
 * decides what Enter and Esc do. Without framework keys, the constructor copies the case and
 * installs an event filter on the whole application, which hands this dialog's key presses to
 * HandleKey. OnOK keeps the edits already made in the case, while OnCancel puts the copy back.
 * Both end by hiding the dialog and posting a notice with its id, and neither deletes it. A
 * derived dialog passes its two buttons to SetButtons to connect them and make Enter know them.
 */
#include "dialogs/EditDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

#include "model/Services.h"

namespace {

// The grid's edit state is protected; the member pointer of a derived class reaches it.
struct ItemViewState : QAbstractItemView {
    using QAbstractItemView::state;
    static constexpr State EDITING = EditingState;
};

// The using-declaration leaves the pointer's type a member of QAbstractItemView, so it applies to
// any view without a cast.
bool IsEditing(const QAbstractItemView* view) { return (view->*(&ItemViewState::state))() == ItemViewState::EDITING; }

}  // namespace

CEditDialog::CEditDialog(Dataset::CCase* edited, const Rules& rules, QWidget* parent)
    : QDialog(parent), case_(edited), rules_(rules)
{
    setModal(false);
    if (!rules_.frameworkKeys) {
        if (case_) {
            copy_ = *case_;
            // The mark is kept apart from the copy because RestoreModifiedMark sets it through
            // SetModified.
            copyModifiedFlag_ = case_->modified;
        }
        // Keys are looked at before the focused control sees them.
        qApp->installEventFilter(this);
    }
}

CEditDialog::~CEditDialog() = default;

void CEditDialog::Destroy(CEditDialog* dialog)
{
    if (!dialog)
        return;
    dialog->hide();
    delete dialog;
}

void CEditDialog::SetModified()
{
    modified_ = true;
    if (case_)
        case_->SetModified(1);
}

void CEditDialog::SetButtons(QPushButton* ok, QPushButton* cancel)
{
    ok_ = ok;
    cancel_ = cancel;
    if (ok_)
        connect(ok_, &QPushButton::clicked, this, &CEditDialog::OnOK);
    if (cancel_)
        connect(cancel_, &QPushButton::clicked, this, &CEditDialog::OnCancel);
}

void CEditDialog::OnOK()
{
    if (!Validate())
        return;
    Services().PostDialogClosed(rules_.dialogId, IDOK);
    // Calls done() rather than accept(), which this class overrides to call OnOK again and would
    // recurse without end.
    QDialog::done(Accepted);
}

void CEditDialog::OnCancel()
{
    // Any answer but OK leaves the dialog open with its edits still in the case.
    if (!rules_.frameworkKeys && modified_ && Services().AppMessageBox(DISCARD_EDITS_QUESTION, MB_OKCANCEL) != IDOK)
        return;
    // Hidden first: a field that loses the focus on the way applies its text, and the copy overwrites it.
    QDialog::done(Rejected);
    if (!rules_.frameworkKeys) {
        RestoreCopy();
        modified_ = false;
    }
    Services().PostDialogClosed(rules_.dialogId, IDCANCEL);
}

void CEditDialog::RestoreCopy()
{
    if (!case_)
        return;
    *case_ = copy_;
    // A case that was already modified before the dialog opened stays modified after Cancel; one
    // that was not loses the mark.
    RestoreModifiedMark();
}

void CEditDialog::RestoreModifiedMark()
{
    if (case_)
        case_->SetModified(copyModifiedFlag_);
}

void CEditDialog::showEvent(QShowEvent* event)
{
    if (!rules_.frameworkKeys) {
        // Otherwise QDialog presses a button on Enter before the key rule runs.
        for (QPushButton* button : findChildren<QPushButton*>()) {
            // Done at showing, because a derived dialog creates its buttons after the base
            // constructor has run.
            button->setAutoDefault(false);
            button->setDefault(false);
        }
    }
    QDialog::showEvent(event);
}

bool CEditDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !isVisible())
        return false;
    // A key travels up from the focused control; look at it once, where it starts.
    auto* widget = qobject_cast<QWidget*>(watched);
    // The filter sees events of every window. A popup such as a combo box's list is a window of
    // its own, so its keys pass untouched.
    if (!widget || widget->window() != this || widget != QApplication::focusWidget())
        return false;
    return HandleKey(static_cast<QKeyEvent*>(event));
}

bool CEditDialog::HandleKey(QKeyEvent* key)
{
    switch (key->key()) {
    // True means the key stops here, so Esc does not reach QDialog, which would reject.
    case Qt::Key_Escape: return true;
    case Qt::Key_Control: return rules_.swallowCtrl;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        QWidget* focus = QApplication::focusWidget();
        if (ok_ && focus == ok_) {
            ok_->click();
            return true;
        }
        if (rules_.enterOnCancel && cancel_ && focus == cancel_) {
            cancel_->click();
            return true;
        }
        if (rules_.enterInGrid && GridWantsEnter())
            return false;
        focusNextChild();
        return true;
    }
    default: return false;
    }
}

bool CEditDialog::GridWantsEnter() const
{
    // A cell's editor is a descendant of its grid, so the walk up from the focus finds the grid
    // while a cell is being typed in.
    for (QWidget* w = QApplication::focusWidget(); w && w != this; w = w->parentWidget())
        if (qobject_cast<QAbstractItemView*>(w))
            return true;
    // Also catches a grid left in its editing state while the focus is outside it.
    for (const QAbstractItemView* view : findChildren<QAbstractItemView*>())
        if (IsEditing(view))
            return true;
    return false;
}
