/*
 * Fills a new case with its default lines, titles it and runs the section imports. The CSV import
 * reads into this document's own case and refits its view, while the CAD import goes out as a
 * program command.
 */
#include "app/VantrellaDoc.h"

#include <QFileDialog>

#include "app/VantrellaView.h"
#include "dialogs/CommandIds.h"
#include "model/Services.h"

CVantrellaDoc::CVantrellaDoc() { case_.InitLines(); }

bool CVantrellaDoc::OnNewDocument()
{
    SetTitle(case_.caseName);
    return true;
}

void CVantrellaDoc::SetTitle(const std::string& title)
{
    title_ = title;
    emit titleChanged(QString::fromStdString(title_));
}

void CVantrellaDoc::OnImportCsv()
{
    const QString path = QFileDialog::getOpenFileName(view_ ? view_->window() : nullptr, QStringLiteral("開く"), QString(),
                                                      QStringLiteral("CSV (*.csv);;すべてのファイル (*)"));
    if (path.isEmpty() || !case_.ImportSectionCsv(path.toStdString()))
        return;
    // The import replaces the lines: the case must not close without the save question.
    case_.SetModified(1);
    if (view_) {
        // The view's context holds its own range, so it needs the new one before the zoom is
        // fitted.
        view_->SetWorldRange(case_.rangeMin, case_.rangeMax);
        view_->OnResetZoom();
    }
}

void CVantrellaDoc::OnImportCad() { Services().SendCommand(ID_READ_CAD); }
