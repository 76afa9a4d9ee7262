#pragma once
// The services over a plain list of cases, without windows: what tests, tools
// and the program without a main window use. Message boxes are recorded and
// answered from a queue (IDOK, or the first button, when it is empty).

#include <deque>
#include <map>
#include <memory>

#include "model/Case.h"
#include "model/Services.h"

class CCaseListServices : public CServices {
public:
    struct Message {
        std::string text, caption;
        unsigned type;
    };

    std::vector<Dataset::CCase*> GetCaseList() override;
    size_t GetCaseCount() override { return cases_.size(); }
    Dataset::CCase* NewCaseDocument() override;
    void RemoveCase(int n) override;
    void SetCaseTitle(int n, const std::string& title) override;
    Dataset::CCase* GetCurrentCase() override;
    void SetProjectModified(bool modified) override { projectModified_ = modified; }
    bool IsProjectModified() const override { return projectModified_; }
    int ShowMessage(const std::string& text, const std::string& caption, unsigned type) override;
    CAppSetting* GetAppSetting() override { return appSetting_; }
    std::string GetCurrentPath() const override { return currentPath; }
    void SetCurrentPath(const std::string& path) override { currentPath = path; }
    void SetDocumentFileName(const std::string& name) override { documentFileName = name; }
    void UpdateFrameTitle() override { ++titleUpdates; }
    void AddRecentFile(const std::string& path) override { recentFiles.push_back(path); }
    void ResetActiveView() override { ++viewResets; }
    void PostDialogClosed(int dialogId, int result) override { closingNotices.emplace_back(dialogId, result); }
    void PostCommand(unsigned id) override { postedCommands.push_back(id); }

    // The window title of case n: what SetCaseTitle gave it, else its name.
    std::string GetCaseTitle(int n) const;
    void SetCurrent(int n) { current_ = n; }
    void SetAppSetting(CAppSetting* setting) { appSetting_ = setting; }
    void Clear();

    std::vector<Message> messages;
    std::deque<int> answers;
    // What the application side would show: the document file and its effects.
    std::string currentPath;
    std::string documentFileName;
    std::vector<std::string> recentFiles;
    int titleUpdates = 0;
    int viewResets = 0;
    // What the dialogs would have queued for the main window.
    std::vector<std::pair<int, int>> closingNotices;
    std::vector<unsigned> postedCommands;

private:
    std::vector<std::unique_ptr<Dataset::CCase>> cases_;
    std::map<const Dataset::CCase*, std::string> titles_;
    int current_ = -1;
    bool projectModified_ = false;
    CAppSetting* appSetting_ = nullptr;
};

// Installs a fresh list for the life of a scope (tests).
class ScopedCaseListServices : public CCaseListServices {
public:
    ScopedCaseListServices() { SetServices(this); }
    ~ScopedCaseListServices() override { SetServices(nullptr); }
    ScopedCaseListServices(const ScopedCaseListServices&) = delete;
    ScopedCaseListServices& operator=(const ScopedCaseListServices&) = delete;
};
