// The edit commands: the switcher of the running command, the closing notice
// of the command dialogs and the site information.

#include <QMdiArea>

#include "app/ChildFrame.h"
#include "app/CommandTable.h"
#include "app/MainFrame.h"
#include "app/VantrellaApp.h"
#include "app/VantrellaDoc.h"
#include "app/VantrellaView.h"
#include "dialogs/CommandIds.h"
#include "dialogs/DlgSiteSetting.h"
#include "model/Services.h"

// The five ids share one handler, so choosing the item of the running command again ends it. An id
// for which HasCommand is false stays disabled even with a case open.
void CMainFrame::RegisterEditCommands()
{
    for (unsigned id : {ID_INPUT_SHAPE, ID_SET_STRATUM, ID_SET_PLACEMENT, ID_ADJUST_JOINT, ID_CHECK})
        SetCommand(id, [this, id] { SwitchCommand(id); }, [this, id] { return IsCommandEnabled(id) && HasCommand(id); });
    // Scaffold goes through OnSetScaffold, which asks for piles before it reaches SwitchCommand.
    SetCommand(ID_SET_SCAFFOLD, [this] { OnSetScaffold(); },
                                 [this] { return IsCommandEnabled(ID_SET_SCAFFOLD) && HasCommand(ID_SET_SCAFFOLD); });
    SetCommand(ID_SITE_INFO, [this] { OnSiteInfo(); }, [this] { return IsCommandEnabled(ID_SITE_INFO); });
}

void CMainFrame::SwitchCommand(unsigned id)
{
    unsigned previous = 0;
    if (command_) {
        // The pointer is clear while the command ends: nothing reaches it twice.
        std::unique_ptr<Command::CommandBase> ending = std::move(command_);
        // Read before End and the reset: the comparison below still needs the id when the object
        // is gone.
        previous = ending->id;
        ending->End();
        ending.reset();
        ScheduleCommandUI();
    }
    // With ID_CHECK running, choosing ID_CHECK again stops here with nothing running, while
    // ID_SET_STRATUM goes on to start its own command.
    if (id == 0 || id == previous)
        return;
    std::unique_ptr<Command::CommandBase> started = CreateCommand(id);
    if (!started)
        return;
    // The fields are filled and command_ is set before Begin, because a Finish from inside Begin
    // can only end a command that command_ already holds.
    started->id = id;
    started->frame_ = this;
    started->view_ = GetActiveCaseView();
    started->case_ = GetCurrentCase();
    command_ = std::move(started);
    ScheduleCommandUI();
    // Begin may Finish: the command is gone when it returns.
    command_->Begin();
}

void CMainFrame::EndCommandOf(const CChildFrame* frame)
{
    // Matched by case and not by active window, so closing a window in the background leaves
    // another case's command running.
    if (command_ && frame && command_->GetCase() == frame->GetDocument()->GetCase())
        SwitchCommand(0);
}

void CMainFrame::OnDialogClosed(int dialogId, int result)
{
    if (!command_)
        return;
    // Taken now, since SwitchCommand destroys the command that knows its case.
    Dataset::CCase* c = command_->GetCase();
    SwitchCommand(0);
    // Only a placement dialog closed with OK resets the scaffold, and only when its areas no
    // longer validate against the piles.
    if (dialogId == IDD_PLACEMENT && result == IDOK && c && c->scaffolds.HasAreas() &&
        !c->scaffolds.Validate(c->placement)) {
        c->scaffolds.Clear();
        app_.ShowMessage("杭の配置に変更があったため、足場配置をリセットします。", PROGRAM_DISPLAY_NAME,
                         MB_OK | MB_ICONINFORMATION);
    }
    if (CVantrellaView* view = GetActiveCaseView())
        view->InvalidateView();
}

void CMainFrame::OnSetScaffold()
{
    // The enable rule does not look at piles, so a case without them gets a message here. The
    // running command is left alone then.
    const Dataset::CCase* c = GetCurrentCase();
    if (!c || !c->placement.HasPiles()) {
        app_.ShowMessage("杭が配置されていません。", PROGRAM_DISPLAY_NAME, MB_OK | MB_ICONWARNING);
        return;
    }
    SwitchCommand(ID_SET_SCAFFOLD);
}

void CMainFrame::OnSiteInfo()
{
    CChildFrame* frame = ActiveChildFrame();
    if (!frame)
        return;
    // The dialog runs its own event loop, in which the document can go away. The guarded pointer
    // then turns null, and c must not be touched any more.
    QPointer<CVantrellaDoc> doc = frame->GetDocument();
    Dataset::CCase* c = doc->GetCase();
    DlgSiteSetting dialog(c, this);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (!doc)
        return;
    if (accepted) {
        if (CVantrellaView* view = doc->GetFirstView()) {
            // The range goes in before the refit, as after a CAD read.
            view->SetWorldRange(c->rangeMin, c->rangeMax);
            view->OnResetZoom();
        }
        // A project shares its site and place.
        for (Dataset::CCase* other : app_.GetCaseList()) {
            other->site = c->site;
            other->place = c->place;
        }
    }
    // Runs after a cancel too.
    doc->SetTitle(c->caseName);
}
