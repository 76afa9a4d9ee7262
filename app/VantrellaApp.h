#pragma once
// The application object: one from start to end. It starts the program in a
// fixed order and ends it, keeps the profile (QSettings under "7ORB"), the
// project's document path, the recent files and the open case windows, and
// answers the services through which the model, the drawing and the dialogs
// reach the windows. The project is the set of open case windows, in the
// order they were opened.

#include <QStringList>

#include <memory>
#include <string>
#include <vector>

#include "model/Services.h"

class CChildFrame;
class CMainFrame;
class CVantrellaDoc;
class QPrinter;

class CVantrellaApp : public CServices {
public:
    // Installs itself as the program's services.
    CVantrellaApp();
    ~CVantrellaApp() override;
    CVantrellaApp(const CVantrellaApp&) = delete;
    CVantrellaApp& operator=(const CVantrellaApp&) = delete;

    // The start-up sequence; `arguments` without the program name. False ends the program.
    bool InitInstance(const QStringList& arguments);
    // Deletes the main frame when it is still there and writes the profile.
    int ExitInstance();

    CMainFrame* GetMainFrame() const { return frame_; }

    // Profile.
    void LoadRoxFolder();
    void SaveRoxFolder();
    // 0 when the updater was started, 1 when not.
    int LaunchUpdateChecker(bool fromUser);
    void InitPrinterSetting();
    void OnAppAbout();
    void OnPrinterSetup();

    // The save question before the project closes: false when the caller
    // stops (Cancel, or a save that did not happen).
    bool SaveBeforeClosing();
    // File commands. The two saves tell whether the project was written.
    void CloseAllCases();
    void OnAddCase();
    void OnFileNew();
    void OnFileOpen();
    bool OnFileSave();
    bool OnFileSaveAs();
    void OnRecentFile(int n);
    const QStringList& RecentFiles() const { return recentFiles_; }
    void RemoveRecentFile(int n);
    std::string GetDocumentFileName() const { return documentFileName_; }

    // Case windows, in document order.
    const std::vector<CChildFrame*>& Frames() const { return frames_; }
    bool HasFrame(const CChildFrame* frame) const;
    // A case window that closes by itself leaves the project at once.
    void ForgetFrame(CChildFrame* frame);
    CVantrellaDoc* NewDocument();
    void ClosePreviews();
    bool IsAnyPrinting() const;

    // The services.
    std::vector<Dataset::CCase*> GetCaseList() override;
    size_t GetCaseCount() override { return frames_.size(); }
    std::vector<std::pair<Dataset::CCase*, CDrawContext*>> GetCaseViewList() override;
    Dataset::CCase* NewCaseDocument() override;
    void RemoveCase(int n) override;
    void SetCaseTitle(int n, const std::string& title) override;
    Dataset::CCase* GetCurrentCase() override;
    void SetProjectModified(bool modified) override;
    bool IsProjectModified() const override;
    Command::CommandBase* GetCommand() override;
    void SetStatusText(const std::string& text) override;
    void LockUI(bool lock) override;
    void LockFlowPane(bool lock) override;
    CAppSetting* GetAppSetting() override;
    std::string GetCurrentPath() const override { return currentPath_; }
    void SetCurrentPath(const std::string& path) override;
    void SetDocumentFileName(const std::string& name) override { documentFileName_ = name; }
    void UpdateFrameTitle() override;
    void AddRecentFile(const std::string& path) override;
    void ResetActiveView() override;
    void SetCaseWorldRange(int n, const Dataset::CVertex& min, const Dataset::CVertex& max) override;
    void PostDialogClosed(int dialogId, int result) override;
    void PostCommand(unsigned id) override;
    bool SendCommand(unsigned id) override;
    void InvalidateActiveView() override;
    bool IsPreviewing() override;
    CDrawContext* GetActiveDrawContext() override;
    int ShowMessage(const std::string& text, const std::string& caption, unsigned type) override;

private:
    void LoadRecentFiles();
    void SaveRecentFiles() const;

    bool started_ = false;
    CMainFrame* frame_ = nullptr;
    std::vector<CChildFrame*> frames_;
    std::string currentPath_;
    std::string documentFileName_;
    QStringList recentFiles_;
};

// The one application object; none before it exists.
CVantrellaApp* GetApp();
CMainFrame* GetMainFrame();
