// The commands of the case view and of the window's bars: refit, the view's
// own print and preview, the section CSV import of its context menu, the
// status bar.

#include <QStatusBar>

#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "app/VantrellaDoc.h"
#include "app/VantrellaView.h"
#include "dialogs/CommandIds.h"

void CMainFrame::RegisterViewCommands()
{
    const auto viewEnabled = [this] { return GetActiveCaseView() && !IsPreviewing(); };
    SetCommand(ID_RESET_ZOOM, [this] { GetActiveCaseView()->OnResetZoom(); }, viewEnabled);
    SetCommand(ID_FILE_PRINT, [this] { GetActiveCaseView()->OnFilePrint(); }, viewEnabled);
    SetCommand(ID_FILE_PRINT_DIRECT, [this] { GetActiveCaseView()->OnFilePrintDirect(); }, viewEnabled);
    SetCommand(ID_FILE_PRINT_PREVIEW, [this] { ActiveChildFrame()->ShowPreview(); }, viewEnabled);
    SetCommand(ID_PREVIEW_CLOSE, [this] { ActiveChildFrame()->ClosePreview(); }, [this] { return IsPreviewing(); });
    SetCommand(ID_IMPORT_CSV, [this] { GetActiveCaseDoc()->OnImportCsv(); }, viewEnabled);
    SetCommand(ID_VIEW_STATUS_BAR, [this] { statusBar()->setVisible(statusBar()->isHidden()); }, {},
                                    [this] { return !statusBar()->isHidden(); });
}
