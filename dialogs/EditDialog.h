#pragma once
// The common base of the modeless command dialogs. The dialog edits its case
// at once (the view shows every edit) and keeps a copy of the case from the
// moment it opened, which Cancel puts back. It never closes itself for good:
// OK and Cancel hide it and post the closing notice, and the main window ends
// the command, which deletes the dialog.
//
// Keys: Esc never closes an edit dialog; Enter moves to the next control,
// except on OK (and where the rules say so on Cancel or in a grid), where it
// does what Qt does. A dialog with framework keys (the final check) keeps
// Qt's own Esc and Enter and keeps no copy.

#include <QDialog>

#include "model/Case.h"

class QPushButton;

class CEditDialog : public QDialog {
    Q_OBJECT
public:
    struct Rules {
        int dialogId = 0;
        bool enterOnCancel = false;    // Enter on Cancel presses it
        bool enterInGrid = true;       // Enter reaches a focused or editing grid
        bool swallowCtrl = false;      // Ctrl key-downs never reach the dialog
        bool frameworkKeys = false;    // Qt's Esc and Enter, and no copy
    };

    // `edited` is the case of the command that owns the dialog (not owned).
    CEditDialog(Dataset::CCase* edited, const Rules& rules, QWidget* parent);
    ~CEditDialog() override;

    // How a command's End deletes its dialog: hidden first, so that a field
    // that loses the focus on the way applies its text while the whole
    // dialog still exists, then deleted. Plain delete would run that edit in
    // a half-destroyed dialog.
    static void Destroy(CEditDialog* dialog);

    int DialogId() const { return rules_.dialogId; }
    Dataset::CCase* EditedCase() const { return case_; }

    // The dialog applied an edit to its case. The case counts as modified
    // from now on, however the dialog ends, unless Cancel puts the copy back.
    void SetModified();
    bool IsModified() const { return modified_; }
    // Cancel asks before it drops the dialog's work, though the case does not
    // count as modified (yet): a dialog that decides that at OK.
    void SetAskBeforeCancel() { modified_ = true; }

    // What the buttons and the close box do.
    void OnOK();
    void OnCancel();

    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

protected:
    // The buttons that Enter presses; the dialog creates them.
    void SetButtons(QPushButton* ok, QPushButton* cancel);
    // The dialog's own check before OK; false keeps it open (after a message).
    virtual bool Validate() { return true; }
    // Puts the copy back into the case; a dialog that copies less overrides it.
    virtual void RestoreCopy();
    const Dataset::CCase& Copy() const { return copy_; }
    // The case's modified mark as it was when the dialog opened.
    void RestoreModifiedMark();

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool HandleKey(QKeyEvent* key);
    bool GridWantsEnter() const;

    Dataset::CCase* case_;
    Rules rules_;
    Dataset::CCase copy_;
    int copyModifiedFlag_ = 0;
    bool modified_ = false;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// The question before Cancel throws away a changed dialog's edits.
inline constexpr const char* DISCARD_EDITS_QUESTION = "編集内容を破棄して閉じます\nよろしいですか？";
