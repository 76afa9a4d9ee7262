// The output, display and help commands: print and print preview of the
// menus, the CAD file commands, the quantity workbook and the pile CSV, the
// two display toggles, the manual, the web pages and the update check.

#include <QAction>
#include <QDesktopServices>
#include <QUrl>

#include "app/CadSectionReader.h"
#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "app/VantrellaApp.h"
#include "app/VantrellaView.h"
#include "dialogs/CommandIds.h"
#include "dialogs/DlgCad7Export.h"
#include "dialogs/FileChooser.h"
#include "dialogs/HelpLinks.h"
#include "model/Case.h"
#include "model/Services.h"
#include "output/QuantityReport.h"
#include "util/TextUtil.h"

namespace {

const char* const STRATA_CLEARED_MESSAGE = "地層認識をクリアしました。";
const char* const WORKBOOK_WRITTEN_QUESTION = "Excel出力が完了しました。Excelを開きますか?";

// The desktop's program for a file, the browser for a page; what they do is theirs.
void OpenLocalFile(const std::string& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path))); }
void OpenWebPage(const char* address) { QDesktopServices::openUrl(QUrl(QString::fromLatin1(address))); }

// The save dialog of an output command: its file kind or any file, in the
// command's remembered folder.
QString ChooseOutputFile(CMainFrame& frame, const std::string& folder, const std::string& proposedName,
                         const QString& filter, const char* suffix)
{
    // Callers treat an empty result as the user backing out and write nothing.
    SaveFileRequest request;
    request.folder = folder;
    request.proposedName = proposedName;
    request.filters = {filter, QStringLiteral("すべてのファイル (*)")};
    request.defaultSuffix = QString::fromLatin1(suffix);
    return ChooseSaveFile(&frame, request);
}

// The enable rule allows this during a preview, which is why the preview is closed before the view
// prints.
void OnPrint(CMainFrame& frame)
{
    // The preview's own 印刷 does the same: the preview closes, then the print dialog.
    frame.ActiveChildFrame()->ClosePreview();
    frame.GetActiveCaseView()->OnFilePrint();
}

void OnPrintPreview(CMainFrame& frame)
{
    // The item stays enabled during a preview, so a second choice ends here.
    if (frame.IsPreviewing())
        return;
    // This function does not release the lock; while the preview shows, IsFlowPaneLocked reports
    // true in any case.
    frame.LockFlowPane(true);
    frame.ActiveChildFrame()->ShowPreview();
}

void OnReadCadFile(CMainFrame& frame)
{
    // The enable rule asks for a view and no preview but not for an idle command, so that check is
    // made here. A running command keeps a pointer to the case that is about to be changed.
    if (frame.GetCommand())
        return;
    Dataset::CCase* c = frame.GetCurrentCase();
    const CadSectionRead read = ReadSectionFromCad(*c);
    // Without a successful read the case, its modified mark and the view all stay as they were.
    if (!read.read)
        return;
    // New lines: closing must ask before they are lost.
    if (read.changed)
        c->SetModified(1);
    CVantrellaView* view = frame.GetActiveCaseView();
    // The view takes the case's new extent before the zoom is reset, so the refit does not work
    // from the old range.
    view->SetWorldRange(c->rangeMin, c->rangeMax);
    view->OnResetZoom();
    if (read.strataCleared)
        Services().AppMessageBox(STRATA_CLEARED_MESSAGE);
    view->InvalidateView();
}

void OnSaveCadFile(CMainFrame& frame)
{
    DlgCad7Export dialog(&frame);
    dialog.exec();
    // Looked up after the dialog has closed, and repainted whatever its result was.
    if (CVantrellaView* view = frame.GetActiveCaseView())
        view->InvalidateView();
}

void OnOutputQuantityExcel(CMainFrame& frame)
{
    const Dataset::CCase* c = frame.GetCurrentCase();
    CAppSetting& setting = frame.Setting();
    const QString chosen = ChooseOutputFile(frame, setting.path_output_excel, c->MakeFileName("数量表"),
                                            QStringLiteral("Excelブック (*.xlsx)"), "xlsx");
    if (chosen.isEmpty())
        return;
    // Locked only once a file is chosen, so backing out of the save dialog needs no unlock. No
    // branch below returns early: each one must reach LockUI(false), or the window would stay
    // locked.
    frame.LockUI(true);
    const std::string path = chosen.toStdString();
    const std::string folder = GetPathFolderOrEmpty(path);
    {
        // The inner block destroys the report before the window is unlocked.
        CQuantityReport report(&frame);
        report.SetFolder(folder);
        report.SetFileName(GetPathFileName(path));
        if (!report.Run()) {
            // A run that fails without an error text ends silently.
            if (!report.GetErrorText().empty())
                Services().AppMessageBox(report.GetErrorText());
        } else {
            if (Services().ShowMessage(WORKBOOK_WRITTEN_QUESTION, PROGRAM_DISPLAY_NAME, MB_YESNO | MB_ICONINFORMATION) ==
                IDYES) {
                // The name is read back from the report and not from the chosen path, then given
                // its suffix, so that the file opened is the one written.
                std::string written = report.GetFileName();
                AppendSuffixNoCase(written, ".xlsx");
                OpenLocalFile(folder + "/" + written);
            }
            // Remembered after a successful run whatever the answer to the question; a failed run
            // keeps the earlier folder.
            setting.path_output_excel = folder;
        }
    }
    frame.LockUI(false);
}

void OnOutputPileCsv(CMainFrame& frame)
{
    // Not null here: the enable rule of ID_OUTPUT_PILE_CSV is that a current case exists, and
    // Dispatch checks it first.
    Dataset::CCase* c = frame.GetCurrentCase();
    CAppSetting& setting = frame.Setting();
    const QString chosen = ChooseOutputFile(frame, setting.path_output_pilepos, c->MakeFileName("杭位置座標"),
                                            QStringLiteral("CSV (*.csv)"), "csv");
    if (chosen.isEmpty())
        return;
    const std::string path = chosen.toStdString();
    if (!c->WritePileCsv(path))
        ReportNotWritten(path);
    // The next save dialog of this command starts in this folder.
    setting.path_output_pilepos = GetPathFolderOrEmpty(path);
}

}  // namespace

void CMainFrame::RegisterOutputCommands()
{
    // Two kinds of rule are used below. hasView is still true during a print preview, so print,
    // preview and the workbook stay available there; rule(id) goes through IsCommandEnabled, which
    // a preview turns off.
    const auto hasView = [this] { return GetActiveCaseView() != nullptr; };
    // The inner lambda copies id, because it is kept in the rule table long after this function
    // has returned.
    const auto rule = [this](unsigned id) { return [this, id] { return IsCommandEnabled(id); }; };
    SetCommand(ID_PRINT, [this] { OnPrint(*this); }, hasView);
    SetCommand(ID_PRINT_PREVIEW, [this] { OnPrintPreview(*this); }, hasView);
    SetCommand(ID_READ_CAD, [this] { OnReadCadFile(*this); }, rule(ID_READ_CAD));
    SetCommand(ID_SAVE_CAD, [this] { OnSaveCadFile(*this); }, rule(ID_SAVE_CAD));
    SetCommand(ID_OUTPUT_QUANTITY, [this] { OnOutputQuantityExcel(*this); }, hasView);
    SetCommand(ID_OUTPUT_PILE_CSV, [this] { OnOutputPileCsv(*this); }, [this] { return GetCurrentCase() != nullptr; });

    // Builds one handler for either flag from a pointer to member. The flag pointer is copied into
    // the handler, which outlives this call. The view needs no null check, since the rule given
    // with each toggle requires an active one.
    const auto toggle = [this](bool CAppSetting::*flag) {
        return [this, flag] {
            setting_.*flag = !(setting_.*flag);
            GetActiveCaseView()->InvalidateView();
        };
    };
    // The check mark is read from the setting each time the rules are evaluated, so it follows a
    // change of the flag made elsewhere as well.
    SetCommand(ID_SHOW_SAKUKOU_DIM, toggle(&CAppSetting::show_sakukou_dim), rule(ID_SHOW_SAKUKOU_DIM),
               [this] { return setting_.show_sakukou_dim; });
    SetCommand(ID_SHOW_SCAFFOLD, toggle(&CAppSetting::show_scaffold), rule(ID_SHOW_SCAFFOLD),
               [this] { return setting_.show_scaffold; });
    Action(ID_SHOW_SAKUKOU_DIM)->setToolTip(QStringLiteral("寸法表示切替"));
    Action(ID_SHOW_SCAFFOLD)->setToolTip(QStringLiteral("足場工表示切替"));

    // These have no enable rule and so work without a case window.
    SetCommand(ID_HELP_MANUAL, [] { OpenLocalFile(GetManualPath()); });
    SetCommand(ID_HELP_SUPPORT, [] { OpenWebPage(SUPPORT_URL); });
    SetCommand(ID_HELP_WEB_SERVICE, [] { OpenWebPage(WEB_SERVICE_URL); });
    // True adds the FromUser argument, which the check at start-up leaves out.
    SetCommand(ID_CHECK_UPDATE, [this] { app_.LaunchUpdateChecker(true); });
}
