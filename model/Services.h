#pragma once
// The services of the program around the model: the open cases, the current
// case, the main window's shared state and its message boxes. The application
// installs its implementation at start-up; the model never sees a window type.
// Without an installed implementation a plain list of cases answers.

#include <string>
#include <utility>
#include <vector>

class CDrawContext;
class CAppSetting;
namespace Command {
class CommandBase;
}
namespace Dataset {
class CCase;
class CVertex;
}

// Message box types and answers, as the Windows framework numbers them.
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_TYPEMASK = 0xF,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_ICONMASK = 0xF0,
    MB_DEFBUTTON2 = 0x100,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// Caption of the framework's boxes (validation, confirmations).
inline constexpr const char* APP_TITLE = "Vantrella";
// Caption of the program's own boxes.
inline constexpr const char* PROGRAM_DISPLAY_NAME = "Drevmark";

// The profile's default for the sibling application's folder: a Windows
// folder, which on this system means "not configured".
inline constexpr const char* DEFAULT_SIBLING_FOLDER = "C:\\7orb\\RoxVer7";

// The four printer fields the program keeps while it runs (orientation 2 is landscape).
struct PrinterValues {
    short orientation = 2;
    short paperSize = 0;
    short paperLength = 0;
    short paperWidth = 0;
};

class CServices {
public:
    virtual ~CServices() = default;

    // Open cases in document order; the pointers stay valid while the case is open.
    virtual std::vector<Dataset::CCase*> GetCaseList() = 0;
    // How many cases are open, without building the list: asked once per case
    // a file opens, so an implementation should answer it at once.
    virtual size_t GetCaseCount() { return GetCaseList().size(); }
    // Every open case with the drawing context of its first view (none without views).
    virtual std::vector<std::pair<Dataset::CCase*, CDrawContext*>> GetCaseViewList();
    // Opens a new case document and returns its case, or none when it cannot.
    virtual Dataset::CCase* NewCaseDocument() = 0;
    virtual void RemoveCase(int n) = 0;
    virtual void SetCaseTitle(int n, const std::string& title) = 0;

    // The case of the active case window; none when no case window exists.
    virtual Dataset::CCase* GetCurrentCase() = 0;
    virtual void SetCaseModified();
    // The main window's own flag: cases added to or closed in an open project.
    virtual void SetProjectModified(bool modified) = 0;
    virtual bool IsProjectModified() const = 0;
    bool IsModified();
    virtual Command::CommandBase* GetCommand() { return nullptr; }
    virtual void SetStatusText(const std::string&) {}
    virtual void LockUI(bool) {}
    virtual void LockFlowPane(bool) {}
    // The main window's settings record; none before the main window exists.
    virtual CAppSetting* GetAppSetting() { return nullptr; }

    // The project's document file: its full path (empty while untitled) and the
    // file name that the main window's title shows.
    virtual std::string GetCurrentPath() const { return {}; }
    virtual void SetCurrentPath(const std::string&) {}
    virtual void SetDocumentFileName(const std::string&) {}
    virtual void UpdateFrameTitle() {}
    virtual void AddRecentFile(const std::string&) {}
    // Refits and repaints the active case view, when there is one.
    virtual void ResetActiveView() {}
    // The world range of the first view of case n.
    virtual void SetCaseWorldRange(int, const Dataset::CVertex&, const Dataset::CVertex&) {}

    // What the command dialogs ask of the main window. The queued calls run
    // after the caller's handler has returned, so a dialog is never deleted
    // inside its own slot.
    // The closing notice of a command dialog: its id, IDOK or IDCANCEL.
    virtual void PostDialogClosed(int /*dialogId*/, int /*result*/) {}
    // Runs a command id later (a dialog that hands over to another command).
    virtual void PostCommand(unsigned /*id*/) {}
    // Runs a command id now; false when it is disabled or unknown.
    virtual bool SendCommand(unsigned /*id*/) { return false; }
    // Repaints the active case view, when there is one.
    virtual void InvalidateActiveView() {}
    // True while the active case window shows its print preview.
    virtual bool IsPreviewing() { return false; }
    // The drawing context of the active case view; none without one.
    virtual CDrawContext* GetActiveDrawContext() { return nullptr; }
    // The folder of the sibling design application (the profile keeps it).
    virtual std::string GetSiblingFolder() const { return siblingFolder_; }
    virtual void SetSiblingFolder(const std::string& folder) { siblingFolder_ = folder; }

    // A modal message box; returns the button chosen (IDOK, IDYES ...).
    virtual int ShowMessage(const std::string& text, const std::string& caption, unsigned type) = 0;
    // The framework's box, captioned with the application title.
    int AppMessageBox(const std::string& text, unsigned type = MB_OK) { return ShowMessage(text, APP_TITLE, type); }

    // Working printer values: written into a printer set-up only when complete.
    void ApplyPrinterSetting(PrinterValues* dm) const;
    void StorePrinterSetting(const PrinterValues* dm);
    const PrinterValues& GetPrinterValues() const { return printer_; }

private:
    PrinterValues printer_;
    std::string siblingFolder_ = DEFAULT_SIBLING_FOLDER;
};

CServices& Services();
// Installs the program's services (not owned); none restores the plain list.
void SetServices(CServices* services);

// A project shares its site and place: a new case without both takes the first case's.
void ShareSiteWithFirstCase(Dataset::CCase& newCase, const std::vector<Dataset::CCase*>& cases);
void ShareSiteWithFirstCase(Dataset::CCase& newCase, const Dataset::CCase* first);
