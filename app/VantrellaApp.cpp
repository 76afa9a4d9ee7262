/*
 * Starts and ends the program, keeps its profile in QSettings, owns the list of case windows and
 * answers the service calls of the other modules. The constructor registers the object as the
 * services, InitInstance creates the main window, and ExitInstance takes it down again. Service
 * calls that concern the window are passed on to frame_ and do nothing, or return null or false,
 * while there is none. A case number n is a position in frames_, which is kept in order of
 * creation.
 */
#include "app/VantrellaApp.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSettings>

#include <algorithm>
#include <ctime>
#include <memory>

#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "app/PrinterSetting.h"
#include "app/SplashWnd.h"
#include "app/VantrellaDoc.h"
#include "app/VantrellaView.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/CommandIds.h"
#include "util/Runtime.h"
#include "util/TextUtil.h"

namespace {

CVantrellaApp* g_app = nullptr;

const char* const ORGANISATION = "7ORB";
const char* const APPLICATION = "Vantrella";
const char* const SIBLING_KEY = "Settings/AppConnect_Rox";
const char* const RECENT_SECTION = "Recent File List";

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

CVantrellaApp* GetApp() { return g_app; }

// Null before the application object exists and while it has no window.
CMainFrame* GetMainFrame() { return g_app ? g_app->GetMainFrame() : nullptr; }

CVantrellaApp::CVantrellaApp()
{
    g_app = this;
    SetServices(this);
}

CVantrellaApp::~CVantrellaApp()
{
    // Runs while the services are still registered, because closing the cases and the window may
    // call them.
    ExitInstance();
    SetServices(nullptr);
    g_app = nullptr;
}

bool CVantrellaApp::InitInstance(const QStringList& arguments)
{
    started_ = true;
    // Both names must be set before the first QSettings is made: a default-constructed one takes
    // its storage place from them.
    QCoreApplication::setOrganizationName(QString::fromLatin1(ORGANISATION));
    QCoreApplication::setApplicationName(QString::fromLatin1(APPLICATION));
    LoadRecentFiles();
    LoadRoxFolder();

    frame_ = new CMainFrame(*this);
    // The window's place first: the first case's site dialog centres on it.
    QSettings profile;
    // False when nothing usable was stored, as on a first start; the window is then centred on the
    // primary screen.
    if (!frame_->restoreGeometry(profile.value(QStringLiteral("Workspace/Geometry")).toByteArray())) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            frame_->move(screen->availableGeometry().center() - frame_->rect().center());
    }
    frame_->restoreState(profile.value(QStringLiteral("Workspace/State")).toByteArray());

    QString file;
    for (const QString& argument : arguments) {
        // The first argument without a leading dash is the file: from "-x a.vnt b.vnt" only a.vnt
        // is opened.
        if (!argument.startsWith(QLatin1Char('-'))) {
            file = argument;
            break;
        }
    }
    CSplashWnd::EnableSplashScreen(true);
    CSplashWnd::ShowSplashScreen(frame_);
    LaunchUpdateChecker(false);
    SeedProgramRandom(static_cast<unsigned>(std::time(nullptr)));

    // A new project is made before the window appears, whereas a named file is opened after the
    // window has been painted.
    if (file.isEmpty())
        frame_->Dispatch(ID_FILE_NEW);

    frame_->show();
    // Shown and painted now, before the printer look-up below takes its time.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!file.isEmpty())
        frame_->OpenDocumentFile(file);
    InitPrinterSetting();
    CSplashWnd::HideSplashScreen();
    return true;
}

int CVantrellaApp::ExitInstance()
{
    // The destructor calls this again after a normal exit; the second call returns here, so
    // nothing is closed or saved twice.
    if (!started_)
        return 0;
    started_ = false;
    if (frame_) {
        // Before the window is deleted, since closing the cases still uses its command, menus and
        // title.
        CloseAllCases();
        // The frame ends the running command and writes "setting.json".
        delete frame_;
        // From here on the forwarding calls find no window and do nothing.
        frame_ = nullptr;
    }
    SaveRoxFolder();
    SaveRecentFiles();
    return 0;
}

// --- profile ----------------------------------------------------------------

void CVantrellaApp::LoadRoxFolder()
{
    QSettings profile;
    // The default folder is used only when the key has never been stored.
    SetSiblingFolder(profile.value(QString::fromLatin1(SIBLING_KEY), QString::fromLatin1(DEFAULT_SIBLING_FOLDER))
                         .toString()
                         .toStdString());
}

void CVantrellaApp::SaveRoxFolder()
{
    QSettings profile;
    profile.setValue(QString::fromLatin1(SIBLING_KEY), Q(GetSiblingFolder()));
}

void CVantrellaApp::LoadRecentFiles()
{
    QSettings profile;
    profile.beginGroup(QString::fromLatin1(RECENT_SECTION));
    recentFiles_.clear();
    for (int n = 1; n <= RECENT_FILE_COUNT; ++n) {
        const QString path = profile.value(QStringLiteral("File%1").arg(n)).toString();
        // Gaps are closed up: with File1 and File3 stored, the third path becomes entry 1 of the
        // zero-based list.
        if (!path.isEmpty())
            recentFiles_.append(path);
    }
}

void CVantrellaApp::SaveRecentFiles() const
{
    QSettings profile;
    profile.beginGroup(QString::fromLatin1(RECENT_SECTION));
    // An empty key removes the whole group, so a list that shrank from four paths to three leaves
    // no old File4 behind.
    profile.remove(QString());
    for (int n = 0; n < recentFiles_.size(); ++n)
        profile.setValue(QStringLiteral("File%1").arg(n + 1), recentFiles_[n]);
}

void CVantrellaApp::AddRecentFile(const std::string& path)
{
    const QString file = Q(path);
    // Removing first moves a known path to the front: adding b to a, b, c gives b, a, c. Paths are
    // compared as plain text, so two spellings of one file make two entries.
    recentFiles_.removeAll(file);
    recentFiles_.prepend(file);
    while (recentFiles_.size() > RECENT_FILE_COUNT)
        recentFiles_.removeLast();
    // Written at once and not only at exit, so the list survives a program that ends abnormally.
    SaveRecentFiles();
}

void CVantrellaApp::RemoveRecentFile(int n)
{
    // n counts from 0, while the stored keys count from 1.
    if (n < 0 || n >= recentFiles_.size())
        return;
    recentFiles_.removeAt(n);
    SaveRecentFiles();
}

int CVantrellaApp::LaunchUpdateChecker(bool fromUser)
{
    // Only the program of our own folder, started without a shell or a search path.
    const QString program = Q(GetProgramFolder() + "UpdateChecker.exe");
    // Returns 0 when the checker was started, and 1 when it is missing or does not start. It runs
    // detached, so it can outlive this program.
    if (!QFileInfo(program).isFile())
        return 1;
    QStringList arguments{QStringLiteral("VANTRELLA")};
    if (fromUser)
        arguments << QStringLiteral("FromUser");
    return QProcess::startDetached(program, arguments) ? 0 : 1;
}

void CVantrellaApp::InitPrinterSetting()
{
    const PrinterValues& working = GetPrinterValues();
    // Values that are already complete are kept. One zero among the three is enough to take the
    // paper from the default printer.
    if (working.paperSize != 0 && working.paperLength != 0 && working.paperWidth != 0)
        return;
    // Without a printer installed, printing writes a PDF file: that is the
    // default printer, and it too prints landscape.
    const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
    const auto printer = printerInfo.isNull() ? std::make_unique<QPrinter>(QPrinter::HighResolution)
                                              : std::make_unique<QPrinter>(printerInfo, QPrinter::HighResolution);
    PrinterValues values = PrinterValuesOf(*printer);
    // Replaces the orientation the printer reports; paper code and dimensions stay as read.
    values.orientation = 2;
    // The member function, which takes a record. The free function of the same name takes a
    // QPrinter and is called with a leading :: below.
    StorePrinterSetting(&values);
}

void CVantrellaApp::OnPrinterSetup()
{
    QPrinter printer(QPrinter::HighResolution);
    PrinterValues values = PrinterValuesOf(printer);
    // Only the orientation is taken over here, together with the printer's own paper; the call
    // after it brings in the working paper.
    values.orientation = GetPrinterValues().orientation;
    SetPrinterValues(printer, values);
    ::ApplyPrinterSetting(printer);
    QPageSetupDialog dialog(&printer, frame_);
    // The result is not looked at: whatever the printer holds afterwards becomes the working
    // values.
    dialog.exec();
    ::StorePrinterSetting(printer);
    CChildFrame* active = frame_ ? frame_->ActiveChildFrame() : nullptr;
    // A view that is printing or previewed was laid out for the earlier paper, so the preview is
    // built again and the view repainted.
    if (active && active->GetView()->IsPrinting()) {
        if (active->IsPreviewing())
            active->PreviewWidget()->updatePreview();
        active->GetView()->InvalidateView();
    }
}

void CVantrellaApp::OnAppAbout()
{
    CAboutDlg dialog(frame_);
    dialog.exec();
}

// --- case windows -----------------------------------------------------------

bool CVantrellaApp::HasFrame(const CChildFrame* frame) const
{
    return std::find(frames_.begin(), frames_.end(), frame) != frames_.end();
}

// Takes the window off the list without deleting it. One that RemoveCase or CloseAllCases has
// already taken off is not found, and nothing happens.
void CVantrellaApp::ForgetFrame(CChildFrame* frame)
{
    const auto it = std::find(frames_.begin(), frames_.end(), frame);
    if (it == frames_.end())
        return;
    frames_.erase(it);
    if (frame_) {
        frame_->UpdateMenus();
        frame_->ScheduleCommandUI();
    }
}

CVantrellaDoc* CVantrellaApp::NewDocument()
{
    if (!frame_)
        return nullptr;
    auto doc = std::make_unique<CVantrellaDoc>();
    // When this fails, the document is freed by its unique_ptr before any window exists, and the
    // caller gets null.
    if (!doc->OnNewDocument())
        return nullptr;
    // Kept as a plain pointer because the next line moves the ownership into the case window.
    CVantrellaDoc* created = doc.get();
    auto* frame = new CChildFrame(std::move(doc), frame_);
    // Listed before it is added to the main window, so that whatever the adding sets off already
    // finds the case in GetCaseList.
    frames_.push_back(frame);
    frame_->AddCaseWindow(frame);
    frame->GetView()->OnInitialUpdate();
    // For the first case of a project both arguments are the same case.
    ShareSiteWithFirstCase(*created->GetCase(), frames_.front()->GetDocument()->GetCase());
    return created;
}

void CVantrellaApp::ClosePreviews()
{
    for (CChildFrame* frame : frames_)
        frame->ClosePreview();
}

// Looks at every case window, not only the active one.
bool CVantrellaApp::IsAnyPrinting() const
{
    for (const CChildFrame* frame : frames_)
        if (frame->GetView()->IsPrinting())
            return true;
    return false;
}

// The order matters: previews first, then the running command, which points into a case, then the
// windows, and last the path and the modified mark of the project that is gone.
void CVantrellaApp::CloseAllCases()
{
    ClosePreviews();
    if (frame_)
        frame_->SwitchCommand(0);
    std::vector<CChildFrame*> closing;
    // The list is emptied before the first window is deleted. A ForgetFrame call during a deletion
    // then finds nothing and cannot disturb the loop, and GetCaseList offers no case that is being
    // destroyed.
    closing.swap(frames_);
    // The newest window goes first.
    for (auto it = closing.rbegin(); it != closing.rend(); ++it)
        delete *it;
    SetCurrentPath({});
    SetProjectModified(false);
    if (frame_) {
        frame_->UpdateMenus();
        frame_->OnUpdateFrameTitle();
        frame_->ScheduleCommandUI();
    }
}

// --- services ---------------------------------------------------------------

std::vector<Dataset::CCase*> CVantrellaApp::GetCaseList()
{
    std::vector<Dataset::CCase*> cases;
    for (CChildFrame* frame : frames_)
        cases.push_back(frame->GetDocument()->GetCase());
    return cases;
}

std::vector<std::pair<Dataset::CCase*, CDrawContext*>> CVantrellaApp::GetCaseViewList()
{
    std::vector<std::pair<Dataset::CCase*, CDrawContext*>> list;
    // The pointers are borrowed from the windows and end with them, so the list must not be kept
    // across the closing of a case.
    for (CChildFrame* frame : frames_)
        list.emplace_back(frame->GetDocument()->GetCase(), &frame->GetView()->context);
    return list;
}

Dataset::CCase* CVantrellaApp::NewCaseDocument()
{
    CVantrellaDoc* doc = NewDocument();
    return doc ? doc->GetCase() : nullptr;
}

void CVantrellaApp::RemoveCase(int n)
{
    if (n < 0 || n >= static_cast<int>(frames_.size()))
        return;
    CChildFrame* frame = frames_[n];
    // The command is ended while its case still exists, and the window leaves the list before it
    // is deleted. Later cases move down by one: removing case 1 of A, B, C makes C case 1.
    if (frame_)
        frame_->EndCommandOf(frame);
    frames_.erase(frames_.begin() + n);
    delete frame;
    if (frame_) {
        frame_->UpdateMenus();
        frame_->ScheduleCommandUI();
    }
}

void CVantrellaApp::SetCaseTitle(int n, const std::string& title)
{
    if (n >= 0 && n < static_cast<int>(frames_.size()))
        frames_[n]->GetDocument()->SetTitle(title);
}

Dataset::CCase* CVantrellaApp::GetCurrentCase() { return frame_ ? frame_->GetCurrentCase() : nullptr; }

void CVantrellaApp::SetProjectModified(bool modified)
{
    // The mark lives in the main window; without one it is dropped, and IsProjectModified answers
    // false.
    if (frame_)
        frame_->projectModified = modified;
}

bool CVantrellaApp::IsProjectModified() const { return frame_ && frame_->projectModified; }

Command::CommandBase* CVantrellaApp::GetCommand() { return frame_ ? frame_->GetCommand() : nullptr; }

void CVantrellaApp::SetStatusText(const std::string& text)
{
    if (frame_)
        frame_->SetStatusText(Q(text));
}

void CVantrellaApp::LockUI(bool lock)
{
    if (frame_)
        frame_->LockUI(lock);
}

void CVantrellaApp::LockFlowPane(bool lock)
{
    if (frame_)
        frame_->LockFlowPane(lock);
}

CAppSetting* CVantrellaApp::GetAppSetting() { return frame_ ? &frame_->Setting() : nullptr; }

void CVantrellaApp::SetCurrentPath(const std::string& path)
{
    currentPath_ = path;
    // An empty path stands for a project without a file and clears the name as well.
    documentFileName_ = path.empty() ? std::string() : GetPathFileName(path);
    // The title always names the file the project belongs to.
    if (frame_)
        frame_->OnUpdateFrameTitle();
}

void CVantrellaApp::UpdateFrameTitle()
{
    if (frame_)
        frame_->OnUpdateFrameTitle();
}

void CVantrellaApp::ResetActiveView()
{
    if (CVantrellaView* view = frame_ ? frame_->GetActiveCaseView() : nullptr)
        view->OnResetZoom();
}

void CVantrellaApp::SetCaseWorldRange(int n, const Dataset::CVertex& min, const Dataset::CVertex& max)
{
    if (n >= 0 && n < static_cast<int>(frames_.size()))
        frames_[n]->GetView()->SetWorldRange(min, max);
}

void CVantrellaApp::PostDialogClosed(int dialogId, int result)
{
    // Queued, so the dialog's own closing code has returned before the command that opened it is
    // ended. With the window as context object, Qt drops the call if the window is destroyed
    // first.
    if (CMainFrame* frame = frame_)
        QMetaObject::invokeMethod(frame, [frame, dialogId, result] { frame->OnDialogClosed(dialogId, result); },
                                  Qt::QueuedConnection);
}

void CVantrellaApp::PostCommand(unsigned id)
{
    // Runs later from the event loop and reports nothing, unlike SendCommand, which runs the id
    // now and returns false when it is refused.
    if (frame_)
        frame_->PostCommand(id);
}

bool CVantrellaApp::SendCommand(unsigned id) { return frame_ && frame_->Dispatch(id); }

void CVantrellaApp::InvalidateActiveView()
{
    if (CVantrellaView* view = frame_ ? frame_->GetActiveCaseView() : nullptr)
        view->InvalidateView();
}

bool CVantrellaApp::IsPreviewing() { return frame_ && frame_->IsPreviewing(); }

CDrawContext* CVantrellaApp::GetActiveDrawContext()
{
    CVantrellaView* view = frame_ ? frame_->GetActiveCaseView() : nullptr;
    return view ? &view->context : nullptr;
}

// Turns the Windows style flags into a QMessageBox and its answer back into an ID code. Button
// set, icon and default button are separate parts of type, each picked out by its own mask or bit:
// MB_YESNO | MB_ICONINFORMATION gives Yes and No with the information icon.
int CVantrellaApp::ShowMessage(const std::string& text, const std::string& caption, unsigned type)
{
    QMessageBox::StandardButtons buttons;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MB_YESNO: buttons = QMessageBox::Yes | QMessageBox::No; break;
    case MB_YESNOCANCEL: buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    default: buttons = QMessageBox::Ok; break;
    }
    QMessageBox::Icon icon;
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR: icon = QMessageBox::Critical; break;
    case MB_ICONQUESTION: icon = QMessageBox::Question; break;
    case MB_ICONWARNING: icon = QMessageBox::Warning; break;
    case MB_ICONINFORMATION: icon = QMessageBox::Information; break;
    default:
        // As the framework's box does: a question for yes and no, else an exclamation.
        icon = (type & MB_TYPEMASK) == MB_YESNO || (type & MB_TYPEMASK) == MB_YESNOCANCEL ? QMessageBox::Question
                                                                                            : QMessageBox::Warning;
    }
    // An open modal dialog comes first as parent, so the box appears above it. The main window is
    // used only when visible; during early start-up the box has no parent.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent && frame_ && frame_->isVisible())
        parent = frame_;
    QMessageBox box(icon, Q(caption), Q(text), buttons, parent);
    // The second button is Cancel for OK and Cancel, and No for both sets that start with Yes.
    if (type & MB_DEFBUTTON2)
        box.setDefaultButton((type & MB_TYPEMASK) == MB_OKCANCEL ? QMessageBox::Cancel : QMessageBox::No);
    box.exec();
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    default:
        // Closed without a button: what Esc would have chosen.
        return (type & MB_TYPEMASK) == MB_YESNO ? IDNO : (type & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
    }
}
