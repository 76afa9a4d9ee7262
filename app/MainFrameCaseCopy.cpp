// ケースコピー: the case copy dialog over the open cases.

#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "app/VantrellaApp.h"
#include "app/VantrellaView.h"
#include "dialogs/CommandIds.h"
#include "dialogs/DlgCaseCopy.h"
#include "model/Services.h"

void CMainFrame::RegisterCaseCopyCommands()
{
    SetCommand(ID_CASE_COPY, [this] { OnCaseCopy(); }, [this] { return !app_.Frames().empty() && !IsPreviewing(); });
}

void CMainFrame::OnCaseCopy()
{
    if (app_.IsAnyPrinting()) {
        app_.ShowMessage("印刷プレビュー中のケースがあります。\n印刷プレビューを終了してからケースコピーを開いてください。",
                         PROGRAM_DISPLAY_NAME, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The dialog may overwrite or close the command's own case: it ends first,
    // as it does before its case window closes.
    SwitchCommand(0);
    DlgCaseCopy dialog(this);
    dialog.exec();
    for (CChildFrame* frame : app_.Frames())
        frame->GetView()->InvalidateView();
}
