/*
 * Sets up Qt's save dialog from the request, runs it and hands back one path, or an empty string
 * when nothing was chosen. Filters, suffix, folder and proposed name have to be in place before
 * exec; while it runs, a callback keeps the default suffix in step with the chosen filter.
 */
#include "dialogs/FileChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>

#include "model/Services.h"

namespace {

// "DXF ﾌｧｲﾙ (*.dxf)" → "dxf"; empty for a filter of every file.
QString FilterSuffix(const QString& filter)
{
    // Takes the first extension only: "*.jpg *.png" gives "jpg". "*.*" has no letter or digit
    // after the dot, so it does not match.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

}  // namespace

QString ChooseSaveFile(QWidget* parent, const SaveFileRequest& request)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setWindowTitle(QStringLiteral("名前を付けて保存"));
    dialog.setNameFilters(request.filters);
    if (request.selectedFilter >= 0 && request.selectedFilter < request.filters.size())
        dialog.selectNameFilter(request.filters[request.selectedFilter]);
    const auto follow = [&dialog, &request](const QString& filter) {
        const QString suffix = FilterSuffix(filter);
        dialog.setDefaultSuffix(suffix.isEmpty() ? request.defaultSuffix : suffix);
    };
    // The signal below reports later changes; the filter the dialog opens with needs this direct
    // call.
    follow(dialog.selectedNameFilter());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, follow);
    // A remembered folder that has since gone is skipped, leaving the dialog's own choice.
    if (!request.folder.empty() && QDir(QString::fromStdString(request.folder)).exists())
        dialog.setDirectory(QString::fromStdString(request.folder));
    dialog.selectFile(QString::fromStdString(request.proposedName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

void ReportNotWritten(const std::string& path)
{
    Services().ShowMessage(NOT_WRITTEN_MESSAGE + path, PROGRAM_DISPLAY_NAME, MB_OK | MB_ICONWARNING);
}
