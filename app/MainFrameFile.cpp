// The file commands of the menus and the toolbar, dropped files and the file
// named at start-up. The commands themselves are the application's.

#include "app/MainFrame.h"
#include "app/VantrellaApp.h"
#include "app/VantrellaView.h"
#include "dialogs/CommandIds.h"
#include "files/DocumentFile.h"
#include "util/TextUtil.h"

void CMainFrame::RegisterFileCommands()
{
    SetCommand(ID_FILE_NEW, [this] { app_.OnFileNew(); });
    SetCommand(ID_FILE_OPEN, [this] { app_.OnFileOpen(); });
    SetCommand(ID_FILE_SAVE, [this] { app_.OnFileSave(); });
    SetCommand(ID_FILE_SAVE_AS, [this] { app_.OnFileSaveAs(); });
    SetCommand(ID_ADD_CASE, [this] { app_.OnAddCase(); });
    SetCommand(ID_FILE_PRINT_SETUP, [this] { app_.OnPrinterSetup(); });
    SetCommand(ID_APP_ABOUT, [this] { app_.OnAppAbout(); });
    SetCommand(ID_APP_EXIT, [this] { close(); });
    for (int n = 0; n < RECENT_FILE_COUNT; ++n)
        SetCommand(ID_FILE_MRU_FIRST + n, [this, n] { app_.OnRecentFile(n); }, [this, n] { return n < app_.RecentFiles().size(); });
}

namespace {

// The steps after the save question that a drop and the start-up share.
bool OpenChecked(CVantrellaApp& app, const std::string& path)
{
    if (!CheckDataFile(path))
        return false;
    app.CloseAllCases();
    return OpenDataFile(path);
}

}  // namespace

void CMainFrame::OnDropFiles(const QString& path)
{
    if (!app_.SaveBeforeClosing())
        return;
    if (path.isEmpty())
        return;
    const std::string file = path.toStdString();
    if ("." + GetPathExtension(file) != ".vnt") {
        app_.AppMessageBox(std::string("このファイルは ") + PROGRAM_DISPLAY_NAME + " のデータファイルではありません。");
        return;
    }
    if (OpenChecked(app_, file)) {
        if (CVantrellaView* view = GetActiveCaseView())
            view->OnResetZoom();
        return;
    }
    Dispatch(ID_FILE_NEW);
}

void CMainFrame::OpenDocumentFile(const QString& path)
{
    if (OpenChecked(app_, path.toStdString())) {
        if (CVantrellaView* view = GetActiveCaseView())
            view->OnResetZoom();
        return;
    }
    Dispatch(ID_FILE_NEW);
}
