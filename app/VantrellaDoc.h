#pragma once
// The document of one case window: it owns the case by value and carries the
// two section imports of the view's context menu. The document file reads
// and writes all cases of a project at once; a document has no file of its own.

#include <QObject>

#include <string>

#include "model/Case.h"

class CVantrellaView;

class CVantrellaDoc : public QObject {
    Q_OBJECT
public:
    // The case with its default lines, named after the cases already open.
    CVantrellaDoc();

    // The title is the case name when the document is created; the tab shows it.
    bool OnNewDocument();
    const std::string& GetTitle() const { return title_; }
    void SetTitle(const std::string& title);

    Dataset::CCase* GetCase() { return &case_; }
    CVantrellaView* GetFirstView() const { return view_; }
    void SetView(CVantrellaView* view) { view_ = view; }

    // The section CSV of the slope-stability product, chosen in a file dialog.
    void OnImportCsv();
    // The section from a CAD file, read into the main frame's current case.
    void OnImportCad();

signals:
    void titleChanged(const QString& title);

private:
    Dataset::CCase case_;
    std::string title_;
    CVantrellaView* view_ = nullptr;
};
