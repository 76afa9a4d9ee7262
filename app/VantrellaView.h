#pragma once
// The view of one case window. It paints the case into a memory image, lets
// the running command of its own case draw its overlay on a copy, and copies
// that to the screen in one block; it zooms at the wheel, pans with the
// middle button, shows the cursor's world coordinates in the status bar and
// hands mouse and keys to that command. Printing draws the same picture,
// scaled to the page at the printer's resolution, with the user's zoom kept.
//
// The picture of the case is kept, at the screen's device pixel ratio: a
// repaint that only InvalidateOverlay asked for copies it and draws the
// overlay again, so a drag costs the overlay alone. Every other repaint
// (InvalidateView, an expose, repaint()) draws the case again, and so does
// any repaint after a new size or pixel ratio, a zoom or pan, another
// display switch, a show of the view or a print. Whoever changes the case
// calls InvalidateView (dialogs through Services().InvalidateActiveView()).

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
    // Whatever the case draws may have changed: a repaint of the whole picture.
    void InvalidateView();
    // Only the running command's overlay changed since the last paint, inside
    // `area` (the whole view when empty): the kept picture of the case is reused.
    void InvalidateOverlay(const QRect& area = {});
    // True once the view has painted since it was made.
    bool HasPainted() const { return painted_; }
    // The picture as the screen shows it, of the window's size.
    const QImage& Picture() const { return overlay_ ? withOverlay_ : casePicture_; }
    // The kept picture of the case alone, under the overlay.
    const QImage& CasePicture() const { return casePicture_; }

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
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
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
    // The case alone, onto the kept picture; the overlay onto its copy.
    void DrawCase(DeviceContext& dc, const PixelSize& size);
    void DrawOverlay(Command::CommandBase& command);
    // The pictures' size for the window as it is now, in device pixels.
    QSize PicturePixels() const;
    // Both pictures anew, of the view's size at its pixel ratio, not yet drawn.
    void AllocatePictures();
    // What the picture of the case is drawn from, besides the case itself.
    struct PictureSource {
        CDrawContext context;  // its mapping, sheet and layer switches
        bool scaffolds = false;  // the main window's display switches
        bool dimensions = false;
        bool operator==(const PictureSource& other) const;
    };
    PictureSource CurrentSource() const;
    // Moves the drawing to a surface of another size, keeping a user's zoom.
    void Resurface(const PixelSize& size);
    void UpdateCursor();

    CVantrellaDoc* doc_;
    QImage casePicture_;
    QImage withOverlay_;  // the case's picture with the overlay drawn on it
    bool overlay_ = false;  // the screen shows withOverlay_
    DcState caseEndState_;  // the device's state after the case, where the overlay starts
    PictureSource drawnSource_;  // what casePicture_ shows, while pictureValid_
    bool pictureValid_ = false;
    bool overlayOnly_ = false;  // since the last paint, only InvalidateOverlay asked for one
    bool printing_ = false;
    bool painted_ = false;
};
