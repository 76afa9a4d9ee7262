#pragma once
// The view of one case window. It paints the case into a memory image and
// copies the image to the screen, then lets the running command draw its
// overlay; it zooms at the wheel, pans with the middle button, shows the
// cursor's world coordinates in the status bar and hands mouse and keys to
// the running command of its own case. Printing draws the same picture,
// scaled to the page at the printer's resolution.

#include <QImage>
#include <QWidget>

#include "model/Case.h"

class CVantrellaDoc;
class QPrinter;

class CVantrellaView : public QWidget {
public:
    CVantrellaView(CVantrellaDoc* doc, QWidget* parent);
    ~CVantrellaView() override;

    CVantrellaDoc* GetDocument() const { return doc_; }

    // The case's drawing range, and the whole sheet fitted to the window.
    void OnInitialUpdate();
    void SetWorldRange(const Dataset::CVertex& min, const Dataset::CVertex& max);
    // Refit and repaint: the picture redone from scratch.
    void OnResetZoom();
    void InvalidateView() { update(); }

    // True from the start of a print or preview until it ends.
    bool IsPrinting() const { return printing_; }
    // The print dialog, then the print.
    void OnFilePrint();
    // Prints with the working printer values, without a dialog.
    void OnFilePrintDirect();
    // One page on `printer`: the working printer values go in before and
    // come back after. False when the printer cannot be drawn on.
    bool PrintTo(QPrinter& printer);
    // The steps of PrintTo, which the preview runs apart.
    void PreparePrinter(QPrinter& printer);
    void BeginPrinting();
    bool PrintPage(QPrinter& printer);
    void EndPrinting(const QPrinter& printer);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CVantrellaDoc* doc_;
    QImage buffer_;
    bool printing_ = false;
};
