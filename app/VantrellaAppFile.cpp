// The file commands: new project, open, save, save as, add case and the
// recent files. A save that the user asked for and that did not happen stops
// the command that asked, so no work is lost.

#include <QFileDialog>
#include <QFileInfo>

#include "app/MainFrame.h"
#include "app/VantrellaApp.h"
#include "app/VantrellaView.h"
#include "dialogs/CommandIds.h"
#include "files/AppSetting.h"
#include "files/DocumentFile.h"
#include "util/TextUtil.h"

namespace {

const char* const DOCUMENT_FILTER = "Drevmark Ver1 ファイル(*.vnt)";
const char* const ALL_FILES_FILTER = "All Files (*)";

// Runs the file dialog for one path and returns it; an empty string means the user cancelled, and
// callers take it as the order to stop.
QString ChooseFile(QWidget* parent, QFileDialog::AcceptMode mode, const std::string& folder, const QStringList& filters)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    dialog.setWindowTitle(mode == QFileDialog::AcceptSave ? QStringLiteral("名前を付けて保存") : QStringLiteral("開く"));
    dialog.setNameFilters(filters);
    // A name typed without an extension gets one when saving: "plan" becomes "plan.vnt".
    if (mode == QFileDialog::AcceptSave) {
        dialog.setDefaultSuffix(QStringLiteral("vnt"));
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (!folder.empty())
        dialog.setDirectory(QString::fromStdString(folder));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

}  // namespace

bool CVantrellaApp::SaveBeforeClosing()
{
    // 0 stops the caller and 1 saves first, passing on the save's own result, so a failed save or
    // a cancelled file dialog stops the caller too. Other answers go on without saving.
    switch (frame_->ConfirmSave()) {
    case 0: return false;
    case 1: return OnFileSave();
    default: return true;
    }
}

void CVantrellaApp::OnAddCase()
{
    // Tested before the new case is created, so the first case of an empty project does not set
    // the flag here.
    if (!frames_.empty())
        SetProjectModified(true);
    NewCaseDocument();
    if (frame_)
        frame_->Dispatch(ID_SITE_INFO);
}

void CVantrellaApp::OnFileNew()
{
    if (!SaveBeforeClosing())
        return;
    CloseAllCases();
    OnAddCase();
}

bool CVantrellaApp::OnFileSave()
{
    // A project without a path has to be given one first.
    if (currentPath_.empty())
        return OnFileSaveAs();
    if (SaveDataFile(currentPath_))
        return true;
    ShowMessage(SAVE_FAILED_MESSAGE, PROGRAM_DISPLAY_NAME, MB_OK | MB_ICONERROR);
    return false;
}

bool CVantrellaApp::OnFileSaveAs()
{
    const QString path = ChooseFile(frame_, QFileDialog::AcceptSave, GetPathFolderOrEmpty(currentPath_),
                                    {QString::fromUtf8(DOCUMENT_FILTER)});
    if (path.isEmpty())
        return false;
    if (SaveDataFile(path.toStdString()))
        return true;
    ShowMessage(SAVE_FAILED_MESSAGE, PROGRAM_DISPLAY_NAME, MB_OK | MB_ICONERROR);
    return false;
}

void CVantrellaApp::OnFileOpen()
{
    if (!SaveBeforeClosing())
        return;
    CAppSetting& setting = frame_->Setting();
    const QString chosen = ChooseFile(frame_, QFileDialog::AcceptOpen, GetPathFolderOrEmpty(setting.path_prjfile),
                                      {QString::fromUtf8(DOCUMENT_FILTER), QString::fromUtf8(ALL_FILES_FILTER)});
    if (chosen.isEmpty())
        return;
    const std::string path = chosen.toStdString();
    // The file is checked while the old cases are still open, so a refused file leaves the project
    // as it was.
    if (CheckDataFile(path)) {
        CloseAllCases();
        if (OpenDataFile(path)) {
            if (CVantrellaView* view = frame_->GetActiveCaseView())
                view->OnResetZoom();
        }
    }
    // Kept even when the file was refused, so the next open dialog starts in the same folder.
    setting.path_prjfile = path;
}

void CVantrellaApp::OnRecentFile(int n)
{
    if (!SaveBeforeClosing())
        return;
    if (n < 0 || n >= recentFiles_.size())
        return;
    const QString file = recentFiles_[n];
    const std::string path = file.toStdString();
    // Looks the entry up by its name at the time of removal instead of relying on n, as positions
    // in the list may have moved by then.
    const auto forget = [this, &file] { RemoveRecentFile(static_cast<int>(recentFiles_.indexOf(file))); };
    if (!QFileInfo(file).isFile()) {
        AppMessageBox("'" + path + "'を開くことができません。\nこのファイルが存在するか、パスは正しいかを確認してください。");
        forget();
        return;
    }
    if (!CheckDataFile(path)) {
        forget();
        return;
    }
    // Both checks come before this line, so a missing or refused file costs the user no open case.
    CloseAllCases();
    if (!OpenDataFile(path))
        forget();
}
