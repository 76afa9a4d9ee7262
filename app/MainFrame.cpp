/*
 * Builds the main window and runs its commands through one table of rules. SetCommand stores a
 * handler with its enabled and checked tests under an id; menus, tool bar, shortcuts and the flow
 * pane lead to Dispatch, which tests the rule again before it runs the handler. User input
 * schedules UpdateCommandUI, which brings the actions in line with the rules. Lookups of the
 * current view, document and case start from ActiveChildFrame. A running command belongs to one
 * case and is ended when another case comes to the front or the window closes.
 */
#include "app/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "app/ChildFrame.h"
#include "app/VantrellaApp.h"
#include "app/VantrellaDoc.h"
#include "app/VantrellaView.h"
#include "dialogs/Artwork.h"
#include "dialogs/CommandIds.h"
#include "model/Services.h"
#include "util/TextUtil.h"

namespace {

// Menu items; a few ids stand for what is not one command.
enum : unsigned { SEPARATOR = 0, RECENT_FILES = 1, BAR_LIST = 2 };

// Texts are UTF-8. A null text leaves the action's text alone, as for separators and the About
// item, whose text UpdateMenus sets.
struct MenuItem {
    unsigned id;
    const char* text;
};

struct MenuSpec {
    const char* title;
    std::vector<MenuItem> items;
};

// The help menu, with or without a case window; the About item's text changes.
std::vector<MenuItem> HelpItems()
{
    return {{ID_HELP_MANUAL, "取り扱い説明書 (PDF)"},
            {ID_HELP_SUPPORT, "サポートページ"},
            {ID_HELP_WEB_SERVICE, "土木情報サービス「かるみネット」"},
            {ID_CHECK_UPDATE, "アップデート確認"},
            {SEPARATOR, nullptr},
            {ID_APP_ABOUT, nullptr}};
}

// The menus while a case window is open.
const std::vector<MenuSpec>& CaseMenus()
{
    // Built once and kept for the whole run. The tab in the print item's text only puts the key in
    // the menu's shortcut column; the working shortcut is set in CreateMenus.
    static const std::vector<MenuSpec> menus = {
        {"ファイル(&F)",
         {{ID_FILE_NEW, "新規作成(&N)"},
          {ID_FILE_OPEN, "開く(&O)..."},
          {ID_FILE_SAVE, "上書き保存(&S)..."},
          {ID_FILE_SAVE_AS, "名前を付けて保存(&A)..."},
          {SEPARATOR, nullptr},
          {ID_ADD_CASE, "ケース追加"},
          {ID_CASE_COPY, "ケースコピー..."},
          {SEPARATOR, nullptr},
          {ID_READ_CAD, "CAD ファイル読込..."},
          {ID_SAVE_CAD, "CAD ファイル保存"},
          {ID_OUTPUT_QUANTITY, "数量表を出力(Excel)"},
          {ID_OUTPUT_PILE_CSV, "杭位置の座標出力(csv)"},
          {SEPARATOR, nullptr},
          {ID_PRINT, "印刷(&P)...\tCtrl+P"},
          {ID_PRINT_PREVIEW, "印刷プレビュー(&V)"},
          {ID_FILE_PRINT_SETUP, "プリンターの設定(&R)..."},
          {SEPARATOR, nullptr},
          {RECENT_FILES, nullptr},
          {SEPARATOR, nullptr},
          {ID_APP_EXIT, "アプリケーションの終了(&X)"}}},
        {"編集(&E)",
         {{ID_SITE_INFO, "現場情報"},
          {ID_INPUT_SHAPE, "地形座標の入力"},
          {ID_SET_STRATUM, "地層設定"},
          {ID_SET_PLACEMENT, "杭配置"},
          {ID_ADJUST_JOINT, "継手位置の調整"},
          {ID_SET_SCAFFOLD, "足場配置"},
          {ID_CHECK, "最終チェック"}}},
        {"表示(&V)",
         {{ID_RESET_ZOOM, "拡大を解除"},
          {SEPARATOR, nullptr},
          {ID_DISPLAY_SETTING, "図面の表示設定..."},
          {ID_TABLE_SETTING, "表・帯の表示設定..."},
          {SEPARATOR, nullptr},
          {BAR_LIST, "ツール バーとドッキング ウィンドウ(&T)"},
          {ID_VIEW_STATUS_BAR, "ステータス バー(&S)"}}},
        {"設定(&S)", {{ID_LINK_SETTING, "ソフト連携設定"}}},
        {"ヘルプ(&H)",
         HelpItems()},
    };
    return menus;
}

// The menus while no case window is open.
const std::vector<MenuSpec>& EmptyMenus()
{
    static const std::vector<MenuSpec> menus = {
        {"ファイル(&F)",
         {{ID_FILE_NEW, "新規作成(&N)"},
          {ID_FILE_OPEN, "開く(&O)..."},
          {ID_FILE_CLOSE, "閉じる(&C)"},
          {ID_FILE_PRINT_SETUP, "プリンターの設定(&R)..."},
          {SEPARATOR, nullptr},
          {RECENT_FILES, nullptr},
          {SEPARATOR, nullptr},
          {ID_APP_EXIT, "アプリケーションの終了(&X)"}}},
        {"表示(&V)",
         {{BAR_LIST, "ツール バーとドッキング ウィンドウ(&T)"}, {ID_VIEW_STATUS_BAR, "ステータス バー(&S)"}}},
        {"ヘルプ(&H)",
         HelpItems()},
    };
    return menus;
}

const char* const ABOUT_TEXT_WITH_CASE = "バージョン情報(&A)...";
const char* const ABOUT_TEXT_WITHOUT_CASE = "Vantrellaについて(&A)...";

// Events after which an enabled or checked state may have changed. Mouse moves are in the list, so
// what follows from it must stay cheap; ScheduleCommandUI sees to that.
bool IsInputEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::TabletPress:
    case QEvent::TouchBegin: return true;
    default: return false;
    }
}

}  // namespace

// The pane's steps run as their menu items; the pane asks the frame whether it is locked.
class CMainFrame::FlowHost : public CFlowHost {
public:
    explicit FlowHost(CMainFrame& frame) : frame_(frame) {}
    // The result of Dispatch is dropped: a step whose command is disabled does nothing.
    void SendCommand(unsigned id) override { frame_.Dispatch(id); }
    bool IsFlowLocked() const override { return frame_.IsFlowPaneLocked(); }

private:
    CMainFrame& frame_;
};

CMainFrame::CMainFrame(CVantrellaApp& app) : app_(app)
{
    // Settings that cannot be loaded are replaced by the defaults, so the rest of the constructor
    // has values either way.
    if (!setting_.Load())
        setting_.SetDefaults();
    setObjectName(QStringLiteral("MainFrame"));
    setAcceptDrops(true);

    mdi_ = new QMdiArea(this);
    mdi_->setViewMode(QMdiArea::TabbedView);
    mdi_->setTabsClosable(true);
    mdi_->setTabsMovable(false);
    mdi_->setDocumentMode(true);
    setCentralWidget(mdi_);
    connect(mdi_, &QMdiArea::subWindowActivated, this, &CMainFrame::OnActiveWindowChanged);

    CreateStatusBar();
    // The menus created below list the pane's toggle action, but fetch it only when the submenu
    // opens.
    CreateFlowPane();
    RegisterFileCommands();
    RegisterEditCommands();
    RegisterViewCommands();
    RegisterOutputCommands();
    RegisterSettingsCommands();
    RegisterCaseCopyCommands();
    CreateMenus();
    CreateToolBar();
    // Needs the two menu lists that CreateMenus fills. On this first call the menu bar is still
    // empty, which makes UpdateMenus fill it.
    UpdateMenus();
    OnUpdateFrameTitle();
    resize(1280, 800);
    // Enable states follow the user's input, as the framework's idle update does.
    qApp->installEventFilter(this);
}

// Members are destroyed before the child widgets that the QMainWindow base deletes, so the flow
// pane has to be deleted here by hand, while flowHost_ still exists.
CMainFrame::~CMainFrame()
{
    // Off first, so that events sent during the teardown below start no update of the actions.
    qApp->removeEventFilter(this);
    // The pane asks its host until it is gone.
    delete flowDock_;
    flowDock_ = nullptr;
    if (command_)
        SwitchCommand(0);
    // Last, so that changes made while the command ends are stored too.
    setting_.Save();
}

// --- commands ---------------------------------------------------------------

void CMainFrame::SetCommand(unsigned id, std::function<void()> run, std::function<bool()> enabled,
                            std::function<bool()> checked)
{
    // The action is checkable exactly when a checked test is given. Registering an id again
    // replaces its whole rule.
    Action(id)->setCheckable(static_cast<bool>(checked));
    rules_[id] = CommandRule{std::move(run), std::move(enabled), std::move(checked)};
    ScheduleCommandUI();
}

// Creates the action on first request, so rules, menus and tool bar may ask for an id in any
// order. They all share the one action, and its text and state change everywhere at once. It
// starts disabled until an update finds a rule that allows it.
QAction* CMainFrame::Action(unsigned id)
{
    if (const auto it = actions_.find(id); it != actions_.end())
        return it->second;
    auto* action = new QAction(this);
    action->setData(id);
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, [this, id] { Dispatch(id); });
    actions_[id] = action;
    return action;
}

// An id without a rule or without a handler is disabled; a rule with a handler but no enabled test
// is always enabled.
bool CMainFrame::IsEnabled(unsigned id)
{
    const auto it = rules_.find(id);
    if (it == rules_.end() || !it->second.run)
        return false;
    return !it->second.enabled || it->second.enabled();
}

// Tests the rule afresh, since the action may show the state of the last update. Returns whether
// the handler ran.
bool CMainFrame::Dispatch(unsigned id)
{
    const bool enabled = IsEnabled(id);
    // Looked up with count, so that running an id without an action does not create one.
    if (QAction* action = actions_.count(id) ? actions_[id] : nullptr)
        action->setEnabled(enabled);
    if (!enabled)
        return false;
    // The rule may go away while its handler runs (a recent entry, say).
    const std::function<void()> run = rules_[id].run;
    run();
    // The handler may have changed what other commands depend on.
    ScheduleCommandUI();
    return true;
}

// Runs the command from the event loop, after the caller has returned, even on the same thread.
// With the frame as context, a call still waiting is dropped when the frame is destroyed.
void CMainFrame::PostCommand(unsigned id)
{
    QMetaObject::invokeMethod(this, [this, id] { Dispatch(id); }, Qt::QueuedConnection);
}

void CMainFrame::UpdateCommandUI()
{
    // Cleared before the tests run, so a request made by one of them schedules another round
    // instead of being lost.
    uiScheduled_ = false;
    for (auto& [id, action] : actions_) {
        action->setEnabled(IsEnabled(id));
        const auto it = rules_.find(id);
        // setChecked does not emit triggered, so showing a state never runs the command.
        if (it != rules_.end() && it->second.checked)
            action->setChecked(it->second.checked());
    }
}

// Merges requests: ten in one handler lead to a single update, made when the event loop gets
// control again.
void CMainFrame::ScheduleCommandUI()
{
    if (uiScheduled_)
        return;
    uiScheduled_ = true;
    QTimer::singleShot(0, this, &CMainFrame::UpdateCommandUI);
}

// Installed on the application, so it sees the events of every object, and one key press may pass
// several times on its way up the parents. It only watches and swallows nothing itself.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::ShortcutOverride)
        UpdateCommandUI();  // a shortcut of a stale disabled action would be lost
    else if (IsInputEvent(type) && !uiScheduled_)
        ScheduleCommandUI();
    return QMainWindow::eventFilter(watched, event);
}

// --- menus, bars ------------------------------------------------------------

void CMainFrame::CreateMenus()
{
    // Used for both menu sets. The menus belong to the frame, and items with the same id share one
    // action.
    const auto build = [this](const std::vector<MenuSpec>& specs, std::vector<QMenu*>& menus) {
        for (const MenuSpec& spec : specs) {
            auto* menu = new QMenu(QString::fromUtf8(spec.title), this);
            // The update runs at once here, because the menu is about to be painted with these
            // states.
            connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
            for (const MenuItem& item : spec.items) {
                switch (item.id) {
                case SEPARATOR: menu->addSeparator(); break;
                case RECENT_FILES:
                    // The placeholder and the recent entries are all put in now; FillRecentFiles
                    // later shows either the placeholder or the used entries.
                    menu->addAction(recentPlaceholder_);
                    for (QAction* recent : recentActions_)
                        menu->addAction(recent);
                    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::FillRecentFiles);
                    break;
                case BAR_LIST: {
                    QMenu* bars = menu->addMenu(QString::fromUtf8(item.text));
                    connect(bars, &QMenu::aboutToShow, this, [this, bars] {
                        // Refilled each time it opens, so it lists the bars that exist then. The
                        // toggle actions belong to their bars, so clear removes them without
                        // deleting them.
                        bars->clear();
                        for (QToolBar* bar : findChildren<QToolBar*>())
                            bars->addAction(bar->toggleViewAction());
                        bars->addAction(flowDock_->toggleViewAction());
                    });
                    break;
                }
                default: {
                    QAction* action = Action(item.id);
                    // The first text given for an id stays; the second menu set does not overwrite
                    // it.
                    if (action->text().isEmpty() && item.text)
                        action->setText(QString::fromUtf8(item.text));
                    menu->addAction(action);
                }
                }
            }
            menus.push_back(menu);
        }
    };
    recentPlaceholder_ = new QAction(QStringLiteral("最近使ったファイル"), this);
    recentPlaceholder_->setEnabled(false);
    // Must come before the menus are built, which insert these actions. They stay hidden until
    // there are files to show.
    for (int n = 0; n < RECENT_FILE_COUNT; ++n) {
        QAction* action = Action(ID_FILE_MRU_FIRST + n);
        action->setVisible(false);
        recentActions_.push_back(action);
    }
    build(CaseMenus(), caseMenus_);
    build(EmptyMenus(), emptyMenus_);

    // Shortcuts sit on the shared actions, so each goes through Dispatch like the menu item.
    Action(ID_FILE_NEW)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    Action(ID_FILE_OPEN)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    Action(ID_FILE_SAVE)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    Action(ID_FILE_PRINT)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // Shortcuts work whichever menu bar shows.
    for (unsigned id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_PRINT})
        addAction(Action(id));
    // This command is in neither menu table, so its text is set here.
    Action(ID_IMPORT_CSV)->setText(QStringLiteral("CSV ファイル読込..."));
    Action(ID_IMPORT_CSV)->setStatusTip(QStringLiteral("QRB_3Dで書き出したCSVファイルから地形断面を作成"));
}

void CMainFrame::UpdateMenus()
{
    const bool withCase = !app_.Frames().empty();
    // Nothing to do if the right set already shows. The test for an empty bar lets the first call
    // through, even when the flag already matches.
    if (withCase == caseMenusShown_ && !menuBar()->actions().isEmpty())
        return;
    caseMenusShown_ = withCase;
    // Only takes the menus off the bar; they still belong to the frame and can be added again.
    menuBar()->clear();
    for (QMenu* menu : withCase ? caseMenus_ : emptyMenus_)
        menuBar()->addMenu(menu);
    Action(ID_APP_ABOUT)->setText(QString::fromUtf8(withCase ? ABOUT_TEXT_WITH_CASE : ABOUT_TEXT_WITHOUT_CASE));
}

void CMainFrame::FillRecentFiles()
{
    const QStringList& files = app_.RecentFiles();
    recentPlaceholder_->setVisible(files.isEmpty());
    for (int n = 0; n < RECENT_FILE_COUNT; ++n) {
        QAction* action = recentActions_[n];
        const bool used = n < files.size();
        action->setVisible(used);
        // The mnemonic is the digit: the first file gets "&1", the tenth "1&0". Doubling an
        // ampersand in a path shows it as a character, so "R&D" stays "R&D". Both parts go in with
        // one arg call, so a "%1" inside a path is not replaced.
        if (used)
            action->setText(QStringLiteral("&%1 %2").arg(n + 1 < 10 ? QString::number(n + 1) : QStringLiteral("1&0"),
                                                          QString(files[n]).replace(QLatin1Char('&'), QStringLiteral("&&"))));
    }
}

void CMainFrame::CreateToolBar()
{
    QToolBar* bar = addToolBar(QStringLiteral("標準"));
    // saveState stores the bar's place under this name.
    bar->setObjectName(QStringLiteral("StandardToolBar"));
    bar->setIconSize(QSize(24, 24));
    // The 0 in the list stands for a separator.
    for (unsigned id : {unsigned(ID_FILE_NEW), unsigned(ID_FILE_OPEN), unsigned(ID_FILE_SAVE), 0u, unsigned(ID_PRINT), unsigned(ID_APP_ABOUT)}) {
        if (id == 0) {
            bar->addSeparator();
            continue;
        }
        QAction* action = Action(id);
        action->setIcon(ToolbarIcon(id));
        bar->addAction(action);
    }
}

void CMainFrame::CreateStatusBar()
{
    coordinates_ = new QLabel(this);
    coordinates_->setObjectName(QStringLiteral("coordinates"));
    coordinates_->setMinimumWidth(260);
    // A permanent widget is not covered by temporary messages such as the status tips of menu
    // items.
    statusBar()->addPermanentWidget(coordinates_);
}

void CMainFrame::CreateFlowPane()
{
    // The host comes first: the pane keeps a reference to it.
    flowHost_ = std::make_unique<FlowHost>(*this);
    flowDock_ = new CFlowView(*flowHost_, this);
    addDockWidget(Qt::LeftDockWidgetArea, flowDock_);
}

// --- case windows -----------------------------------------------------------

void CMainFrame::AddCaseWindow(CChildFrame* frame)
{
    mdi_->addSubWindow(frame);
    // IsCommandEnabled depends on the preview state, so the actions are updated as soon as it
    // changes.
    connect(frame, &CChildFrame::previewStateChanged, this, [this](bool) { UpdateCommandUI(); });
    frame->showMaximized();
    mdi_->setActiveSubWindow(frame);
    // Set here as well, because OnActiveWindowChanged ignores a frame that the application does
    // not list.
    lastActive_ = frame;
    UpdateMenus();
    ScheduleCommandUI();
}

// Prefers the current sub-window and falls back to the last active one. Both must still be known
// to the application, so a window that is being closed is not returned. Null means there is no
// case window to work on.
CChildFrame* CMainFrame::ActiveChildFrame() const
{
    auto* current = qobject_cast<CChildFrame*>(mdi_->currentSubWindow());
    if (current && app_.HasFrame(current))
        return current;
    auto* last = qobject_cast<CChildFrame*>(lastActive_.data());
    if (last && app_.HasFrame(last))
        return last;
    return nullptr;
}

void CMainFrame::OnActiveWindowChanged(QMdiSubWindow* window)
{
    auto* frame = qobject_cast<CChildFrame*>(window);
    if (!frame || !app_.HasFrame(frame))
        return;  // the main window lost the focus, or a closing window
    // When the same window is activated again, say after a switch to another program, the running
    // command is left alone.
    if (window != lastActive_) {
        // A command belongs to its case: it ends when another case comes to the front.
        if (command_ && command_->GetCase() != frame->GetDocument()->GetCase())
            SwitchCommand(0);
        lastActive_ = window;
    }
    UpdateCommandUI();
}

// This and the two lookups below give null when there is no active case window; callers have to
// check.
CVantrellaView* CMainFrame::GetActiveCaseView() const
{
    CChildFrame* frame = ActiveChildFrame();
    return frame ? frame->GetView() : nullptr;
}

CVantrellaDoc* CMainFrame::GetActiveCaseDoc() const
{
    CChildFrame* frame = ActiveChildFrame();
    return frame ? frame->GetDocument() : nullptr;
}

Dataset::CCase* CMainFrame::GetCurrentCase() const
{
    CVantrellaDoc* doc = GetActiveCaseDoc();
    return doc ? doc->GetCase() : nullptr;
}

bool CMainFrame::IsPreviewing() const
{
    CChildFrame* frame = ActiveChildFrame();
    return frame && frame->IsPreviewing();
}

// The common condition for commands on a case: a case view is there and no preview is showing. Two
// display commands also need something to show, piles for one and scaffold areas for the other.
bool CMainFrame::IsCommandEnabled(unsigned id) const
{
    if (!GetActiveCaseView())
        return false;
    bool enabled = !IsPreviewing();
    const Dataset::CCase* c = GetCurrentCase();
    if (id == ID_SHOW_SAKUKOU_DIM)
        enabled = enabled && c && c->placement.HasPiles();
    if (id == ID_SHOW_SCAFFOLD)
        enabled = enabled && c && c->scaffolds.HasAreas();
    return enabled;
}

// --- frame state ------------------------------------------------------------

int CMainFrame::ConfirmSave()
{
    // The result is 1 to save first, 2 to go on without saving and 0 to stop. Unmodified data
    // gives 2 without a question, and every answer other than yes or no counts as stop.
    if (!app_.IsModified())
        return 2;
    const std::string name = app_.GetDocumentFileName();
    std::string text = name.empty() ? std::string("データの") : "ファイル " + name + " は、";
    text += "内容が更新されています。保存しますか？";
    switch (app_.ShowMessage(text, PROGRAM_DISPLAY_NAME, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES: return 1;
    case IDNO: return 2;
    default: return 0;
    }
}

void CMainFrame::OnUpdateFrameTitle()
{
    const std::string path = app_.GetCurrentPath();
    // Data without a path yet is titled "無題", followed by the program name.
    const std::string name = path.empty() ? std::string("無題") : GetPathFileName(path);
    setWindowTitle(QString::fromStdString(name + " - " + PROGRAM_DISPLAY_NAME));
}

// Goes to the permanent label, so the text stays until the next call replaces it.
void CMainFrame::SetStatusText(const QString& text) { coordinates_->setText(text); }

// Locks or unlocks the frame's controls and the active case view. uiLocked_ also makes closeEvent
// refuse to close the window meanwhile.
void CMainFrame::LockUI(bool lock)
{
    menuBar()->setEnabled(!lock);
    statusBar()->setEnabled(!lock);
    for (QToolBar* bar : findChildren<QToolBar*>())
        bar->setEnabled(!lock);
    // The pane is locked by a flag that its event filter asks for through the host; it is not
    // disabled like the bars.
    LockFlowPane(lock);
    if (CVantrellaView* view = GetActiveCaseView())
        view->setEnabled(!lock);
    uiLocked_ = lock;
}

void CMainFrame::LockFlowPane(bool lock) { flowLocked_ = lock; }

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (uiLocked_) {
        event->ignore();
        return;
    }
    // Previews go first, since the save below is only asked for when none is showing.
    app_.ClosePreviews();
    // A save that did not happen keeps the program running: the work is not lost.
    if (!IsPreviewing() && !app_.SaveBeforeClosing()) {
        event->ignore();
        return;
    }
    closing_ = true;
    // The command works on a case, so it has to end before CloseAllCases removes the cases.
    SwitchCommand(0);
    QSettings profile;
    // Stored before the cases close, while the window and its bars are still laid out as the user
    // left them.
    profile.setValue(QStringLiteral("Workspace/Geometry"), saveGeometry());
    profile.setValue(QStringLiteral("Workspace/State"), saveState());
    app_.CloseAllCases();
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag without URLs, plain text for example, is not accepted.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty())
        return;
    event->acceptProposedAction();
    // A question inside the drop would break the drag: answer it from the event loop.
    const QString path = urls.front().toLocalFile();
    // Only the first of several dropped files is passed on. The lambda holds its own copy of the
    // path, because the drop's data is not kept after the event.
    QTimer::singleShot(0, this, [this, path] { OnDropFiles(path); });
}
