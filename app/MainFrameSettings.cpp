// The settings commands: the sibling application's folder, the display
// settings and the table settings.

#include "app/MainFrame.h"
#include "app/VantrellaView.h"
#include "dialogs/CommandIds.h"
#include "dialogs/DlgAppPathSetting.h"
#include "dialogs/DlgDisplaySetting.h"
#include "dialogs/DlgTableSetting.h"

void CMainFrame::RegisterSettingsCommands()
{
    SetCommand(ID_LINK_SETTING, [this] {
        DlgAppPathSetting dialog(this);
        dialog.exec();
    });
    // The dialog repaints the view itself, while it is open and when it closes.
    SetCommand(ID_DISPLAY_SETTING, [this] {
        DlgDisplaySetting dialog(this);
        dialog.exec();
    }, [this] { return IsCommandEnabled(ID_DISPLAY_SETTING); });
    SetCommand(ID_TABLE_SETTING, [this] {
        DlgTableSetting dialog(GetCurrentCase(), this);
        if (dialog.exec() == QDialog::Accepted)
            if (CVantrellaView* view = GetActiveCaseView())
                view->InvalidateView();
    }, [this] { return IsCommandEnabled(ID_TABLE_SETTING); });
}
