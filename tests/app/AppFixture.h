#pragma once
// The program as a user meets it, in a fresh program folder and a fresh
// profile: no "setting.json", no recent files. Modal windows are answered
// through `answers`; the end of each test shuts the program down without
// questions.

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/VantrellaApp.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/TempFolder.h"

class CChildFrame;
class CMainFrame;
class CVantrellaView;
class DlgSiteSetting;

class AppFixture : public testing::Test {
protected:
    AppFixture();
    ~AppFixture() override;

    // Starts the program; a new project's site dialog must be answered first.
    void Start(const QStringList& arguments = {});
    // A new project started with its site dialog answered, in a window of
    // 1200 x 800; the view of its first case.
    CVantrellaView* StartWithTheView();
    // The next modal window is the site dialog: `edit` fills it, then OK.
    void AnswerSiteDialog(std::function<void(DlgSiteSetting&)> edit = {});
    // Closes the main window as its close box does; true when it closed.
    bool Close();

    CMainFrame& Frame() const;
    std::vector<std::string> TabTitles() const;
    CChildFrame* Tab(int n) const;
    // A document file of cases named as given, written by the program's own writer.
    std::string WriteProject(const std::string& name, const std::vector<std::string>& caseNames);
    std::string ProgramFile(const std::string& name) const { return programFolder + name; }
    static void Pump();

    TempFolder folder;
    std::string programFolder;
    ModalAnswers answers;
    std::unique_ptr<CVantrellaApp> app;
};
