#pragma once
// The save-file dialog of the output commands: it opens in a remembered
// folder with a proposed name, asks before replacing a file, and gives a
// name without an extension the one of the chosen filter ("*.csv" gives
// "csv"; a filter of every file gives the command's own default).

#include <QStringList>

#include <string>

class QWidget;

struct SaveFileRequest {
    std::string folder;        // empty: the dialog's own choice
    std::string proposedName;  // without folder
    QStringList filters;       // Qt's form, "CSV (*.csv)"
    int selectedFilter = 0;
    QString defaultSuffix;     // without the dot
};

// The chosen path; empty when the user cancels.
QString ChooseSaveFile(QWidget* parent, const SaveFileRequest& request);

// Tells the user that an output file was not written (the old one, if any,
// stays as it was).
void ReportNotWritten(const std::string& path);
inline constexpr const char* NOT_WRITTEN_MESSAGE = "ファイルを書き込めませんでした。\n";
