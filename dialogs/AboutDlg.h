#pragma once
// The About box: the program's picture, name and version, and a button that
// opens "Readme.txt" of the program folder.

#include <QDialog>

#include <string>

// The version number times 100.
inline constexpr int VERSION_NUMBER = 101;
// Mode -1 empty, 0 "1", 1 "1.0", any other "1.01".
std::string GetVersionText(int mode);

class CAboutDlg : public QDialog {
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    // Opens the read-me file with the desktop's program; a failure shows nothing.
    static void OpenReadme();
};
