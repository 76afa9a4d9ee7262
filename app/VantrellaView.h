#pragma once
// The view of one case window. It paints the case into a memory image and
// copies the image to the screen in one block, then lets the running command
// of its own case draw its overlay; it zooms at the wheel, pans with the
// middle button, shows the cursor's world coordinates in the status bar and
// hands mouse and keys to that command. Printing draws the same picture,
// scaled to the page at the printer's resolution, with the user's zoom kept.

#include <QImage>
#include <QWidget>

#include "draw/DrawContext.h"
#include "model/Case.h"

class CVantrellaDoc;
class QPrinter;

namespace Command {
class CommandBase;
}

class CVantrellaView : public QWidget {
public:
    CVantrellaView(CVantrellaDoc* doc, QWidget* parent);
    ~CVantrellaView() override;

    // Read by the case copy and the CAD export; its target is set only while
    // a picture is drawn.
    CDrawContext context;

    CVantrellaDoc* GetDocument() const { return doc_; }

    // The case's drawing range, and the whole sheet fitted to the window.
    void OnInitialUpdate();
    void SetWorldRange(const Dataset::CVertex& min, const Dataset::CVertex& max);
    // Refit and repaint: the picture redone from scratch.
    void OnResetZoom();
    void InvalidateView() { update(); }
    // True once the view has painted since it was made.
    bool HasPainted() const { return painted_; }
    // The picture as the screen shows it, of the window's size.
    const QImage& Picture() const { return buffer_; }

    // True from the start of a print or preview until it ends.
    bool IsPrinting() const { return printing_; }
    // The print dialog, then the print.
    void OnFilePrint();
    // Prints with the working printer values, without a dialog.
    void OnFilePrintDirect();
    // One page on `printer`; the working printer values go into it before and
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
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The running command, when it belongs to this view.
    Command::CommandBase* OwnCommand() const;
    // Draws the whole picture onto a device of `size` pixels.
    void Draw(DeviceContext& dc, const PixelSize& size);
    // Moves the drawing to a surface of another size, keeping a user's zoom.
    void Resurface(const PixelSize& size);
    void UpdateCursor();

    CVantrellaDoc* doc_;
    QImage buffer_;
    bool printing_ = false;
    bool painted_ = false;
};
