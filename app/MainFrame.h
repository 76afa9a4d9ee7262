#pragma once
// The main window: the case windows as tabs, the menus, the toolbar, the
// status bar and the dock of the work-flow pane. It owns the settings record
// and at most one running command.
//
// Every command keeps its number. SetCommand gives an id its handler and its
// enable and check rules; Dispatch(id) re-evaluates the rule and refuses a
// disabled id, as the menus, shortcuts, the work-flow pane and Finish expect.
// An id without a handler stays on its menu, disabled. The handlers of each
// menu group are registered in their own source file (MainFrameFile.cpp ...).

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>

#include "app/CommandBase.h"
#include "app/FlowView.h"
#include "files/AppSetting.h"

class CChildFrame;
class CVantrellaApp;
class CVantrellaDoc;
class CVantrellaView;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

class CMainFrame : public QMainWindow {
public:
    // Loads "setting.json" (the defaults when it cannot be read).
    explicit CMainFrame(CVantrellaApp& app);
    // Ends the running command and writes "setting.json".
    ~CMainFrame() override;

    // The handler of id, when it is enabled (none: always) and whether its
    // item shows a check mark (none: not checkable).
    void SetCommand(unsigned id, std::function<void()> run, std::function<bool()> enabled = {},
                    std::function<bool()> checked = {});
    // Runs id now; false when it is disabled or has no handler.
    bool Dispatch(unsigned id);
    // Runs id from the event loop, after the caller has returned.
    void PostCommand(unsigned id);
    bool IsEnabled(unsigned id);
    // The action of an id (made on first use), for menus, toolbars and tests.
    QAction* Action(unsigned id);
    // Enable and check states follow the rules again.
    void UpdateCommandUI();
    // Coalesced UpdateCommandUI from the event loop.
    void ScheduleCommandUI();

    // The running command.
    Command::CommandBase* GetCommand() const { return command_.get(); }
    // Ends the running command; starts the command of id unless id is 0 or
    // the id of the command just ended (a second choice is a toggle).
    void SwitchCommand(unsigned id);
    // The closing notice of a dialog (queued): ends the running command.
    void OnDialogClosed(int dialogId, int result);
    // Ends the running command when it belongs to `frame`.
    void EndCommandOf(const CChildFrame* frame);

    // Case windows.
    QMdiArea* MdiArea() const { return mdi_; }
    void AddCaseWindow(CChildFrame* frame);
    CChildFrame* ActiveChildFrame() const;
    // The view of the active case window; none without one. During a print
    // preview it is the previewed view (IsPreviewing says so).
    CVantrellaView* GetActiveCaseView() const;
    CVantrellaDoc* GetActiveCaseDoc() const;
    Dataset::CCase* GetCurrentCase() const;
    bool IsPreviewing() const;
    // An active case view and no print preview.
    bool IsCommandEnabled(unsigned id) const;

    // 1 save, 2 go on without saving, 0 cancel.
    int ConfirmSave();
    void OnUpdateFrameTitle();
    void SetStatusText(const QString& text);
    void LockUI(bool lock);
    void LockFlowPane(bool lock);
    // Locked by LockFlowPane or LockUI, and whenever the active case window
    // shows a print preview (a lock released meanwhile does not free it).
    bool IsFlowPaneLocked() const { return flowLocked_ || IsPreviewing(); }
    CFlowView* FlowDock() const { return flowDock_; }
    // Opens a document file named at start-up; a new project when it cannot.
    void OpenDocumentFile(const QString& path);
    // A dropped file, handled from the event loop.
    void OnDropFiles(const QString& path);

    CAppSetting& Setting() { return setting_; }
    bool projectModified = false;
    // Set once closing has been accepted; case windows then close without asking.
    bool IsClosing() const { return closing_; }

    // The menu bar with or without an open case window.
    void UpdateMenus();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void CreateFlowPane();
    void FillRecentFiles();
    void OnActiveWindowChanged(QMdiSubWindow* window);
    void OnSiteInfo();
    void OnSetScaffold();
    void OnCaseCopy();

    // The handlers, one source file per menu group.
    void RegisterFileCommands();
    void RegisterEditCommands();
    void RegisterViewCommands();
    void RegisterOutputCommands();
    void RegisterSettingsCommands();
    void RegisterCaseCopyCommands();

    struct CommandRule {
        std::function<void()> run;
        std::function<bool()> enabled;
        std::function<bool()> checked;
    };

    CVantrellaApp& app_;
    std::unique_ptr<Command::CommandBase> command_;
    CAppSetting setting_;
    bool closing_ = false;
    bool flowLocked_ = false;
    bool uiLocked_ = false;
    bool uiScheduled_ = false;

    QMdiArea* mdi_ = nullptr;
    class FlowHost;
    std::unique_ptr<FlowHost> flowHost_;
    CFlowView* flowDock_ = nullptr;
    QLabel* coordinates_ = nullptr;
    std::map<unsigned, QAction*> actions_;
    std::map<unsigned, CommandRule> rules_;
    std::vector<QMenu*> caseMenus_;    // while a case window is open
    std::vector<QMenu*> emptyMenus_;   // while none is
    QAction* recentPlaceholder_ = nullptr;
    std::vector<QAction*> recentActions_;
    QPointer<QMdiSubWindow> lastActive_;
    bool caseMenusShown_ = false;
};
