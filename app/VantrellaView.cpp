/*
 * Shows one case on screen, passes input to the running edit command and prints the case. Painting
 * works in two layers: the case is drawn into a kept image, and the command's overlay goes onto a
 * copy of it, so moving an overlay need not redraw the case. Screen and printer share one drawing
 * context, which is resized to the page for printing and back to the window afterwards. While that
 * lasts, a flag keeps paints from drawing the case and resizes from touching the context.
 */
#include "app/VantrellaView.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QResizeEvent>
#include <QShowEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "app/CommandBase.h"
#include "app/MainFrame.h"
#include "app/PrinterSetting.h"
#include "app/VantrellaApp.h"
#include "app/VantrellaDoc.h"
#include "dialogs/CommandIds.h"
#include "draw/DisplaySwitches.h"
#include "model/Services.h"
#include "util/TextUtil.h"

namespace {

// Fractions are cut off, not rounded: 10.9 becomes 10.
PixelPoint Pixel(const QPointF& p) { return {static_cast<int>(p.x()), static_cast<int>(p.y())}; }

Command::MouseInput Mouse(const QMouseEvent* e)
{
    return {e->position().toPoint(), e->buttons(), e->modifiers()};
}

// A held key can arrive as one event standing for several presses; the count is kept at 1 or more,
// and a first press counts as 1.
Command::KeyInput Key(const QKeyEvent* e)
{
    return {e->key(), e->isAutoRepeat() ? std::max(1, e->count()) : 1, e->modifiers()};
}

// Exact comparison on purpose: even the smallest change of a coordinate makes the kept picture out
// of date.
bool Same(const Dataset::CVertex& a, const Dataset::CVertex& b) { return a.x == b.x && a.y == b.y; }

}  // namespace

CVantrellaView::CVantrellaView(CVantrellaDoc* doc, QWidget* parent) : QWidget(parent), doc_(doc)
{
    // The image covers every pixel: nothing to erase, nothing to flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Key events reach the command only while the view has the focus, which a click or the Tab key
    // gives it.
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves would arrive only with a button held, and the coordinates in the
    // status bar would stand still.
    setMouseTracking(true);
}

CVantrellaView::~CVantrellaView() = default;

// The program has one current command, and it may belong to another case window. Input, cursor and
// overlay all ask here, so a command is served only by the view it works in.
Command::CommandBase* CVantrellaView::OwnCommand() const
{
    Command::CommandBase* command = Services().GetCommand();
    return command && command->GetView() == this ? command : nullptr;
}

// Takes over the range of the case before fitting, since the fit is worked out from it.
void CVantrellaView::OnInitialUpdate()
{
    if (!doc_)
        return;
    const Dataset::CCase* c = doc_->GetCase();
    context.SetWorldRange(c->rangeMin, c->rangeMax);
    context.Fit();
}

void CVantrellaView::SetWorldRange(const Dataset::CVertex& min, const Dataset::CVertex& max)
{
    context.SetWorldRange(min, max);
}

void CVantrellaView::OnResetZoom()
{
    context.Fit();
    InvalidateView();
}

// For changes to the case or the zoom: the next paint draws the case anew. When just the command's
// overlay moved, InvalidateOverlay is the cheaper call.
void CVantrellaView::InvalidateView()
{
    pictureValid_ = false;
    update();
}

void CVantrellaView::InvalidateOverlay(const QRect& area)
{
    // A hidden view paints nothing now; its next paint, on a show, draws it all.
    if (!isVisible())
        return;
    // After an InvalidateView the picture is not valid: the paint redraws it all the same.
    overlayOnly_ = true;
    // An empty rectangle stands for the whole view.
    if (area.isEmpty())
        update();
    else
        update(area);
}

bool CVantrellaView::PictureSource::operator==(const PictureSource& other) const
{
    // Everything of the context the screen's picture reads; the CAD target,
    // its layer table and the pan's start do not draw on the screen.
    const CDrawContext& a = context;
    const CDrawContext& b = other.context;
    return scaffolds == other.scaffolds && dimensions == other.dimensions && a.cadOriginX == b.cadOriginX &&
           a.mode == b.mode && Same(a.worldMin, b.worldMin) && Same(a.worldMax, b.worldMax) && Same(a.size, b.size) &&
           Same(a.margin, b.margin) && a.quantityTitleWidth == b.quantityTitleWidth && a.clientSize == b.clientSize &&
           a.zoom == b.zoom && Same(a.centre, b.centre) && a.paper == b.paper && a.scale == b.scale &&
           a.scaleIndex == b.scaleIndex && a.cadTextFactor == b.cadTextFactor && a.layerOn == b.layerOn &&
           a.layerPrefix == b.layerPrefix && Same(a.paperOffset, b.paperOffset) && Same(a.cadOffset, b.cadOffset);
}

CVantrellaView::PictureSource CVantrellaView::CurrentSource() const
{
    // The two display switches live outside the context, so they are recorded beside it; otherwise
    // switching one would go unnoticed by an overlay paint.
    return {context, ShowScaffoldOnScreen(), ShowPlacementDimensions()};
}

void CVantrellaView::DrawCase(DeviceContext& dc, const PixelSize& size)
{
    context.SetDC(&dc);
    // The image is reused from paint to paint, so the white fill also removes the previous
    // picture.
    dc.FillSolidRect(0, 0, size.cx, size.cy, 0xFFFFFF);
    context.DrawSheetOutline();
    doc_->GetCase()->Draw(context);
    // The device lives only while this picture is drawn.
    context.SetDC(nullptr);
}

// Draws case and overlay straight onto one device, without the kept images. Printing uses this
// path.
void CVantrellaView::Draw(DeviceContext& dc, const PixelSize& size)
{
    DrawCase(dc, size);
    if (Command::CommandBase* command = OwnCommand()) {
        context.SetDC(&dc);
        command->Draw(context);
        context.SetDC(nullptr);
    }
}

// The raw byte copy needs two images of equal size and format, which holds because
// AllocatePictures makes them as a pair.
void CVantrellaView::DrawOverlay(Command::CommandBase& command)
{
    // Drawn onto a copy, the case's picture stays as it is for the next overlay.
    std::memcpy(withOverlay_.bits(), casePicture_.constBits(), static_cast<size_t>(casePicture_.sizeInBytes()));
    DeviceContext dc(withOverlay_);
    // The overlay goes on where the case left the device, as if drawn in one go.
    dc.SetState(caseEndState_);
    context.SetDC(&dc);
    command.Draw(context);
    context.SetDC(nullptr);
}

void CVantrellaView::paintEvent(QPaintEvent*)
{
    // Read and cleared in one step, so an overlay request counts for a single paint and the next
    // one starts from a full redraw unless asked otherwise.
    const bool overlayOnly = std::exchange(overlayOnly_, false);
    if (!doc_)
        return;
    // Made here, not on each resize: a window being laid out is resized many
    // times before it paints once. A new screen's pixel ratio needs them again too.
    if (casePicture_.size() != PicturePixels() || casePicture_.devicePixelRatio() != devicePixelRatio())
        AllocatePictures();
    // During printing the context is sized for the page, so drawing with it would spoil the
    // screen; the last finished picture is shown instead.
    if (!printing_) {
        PictureSource source = CurrentSource();
        // The case is skipped only if all three tests agree. A moved rubber band passes them and
        // costs one overlay; a changed zoom differs from drawnSource_ and redraws the case even
        // when only an overlay was requested.
        if (!overlayOnly || !pictureValid_ || !(source == drawnSource_)) {
            DeviceContext dc(casePicture_);
            DrawCase(dc, context.clientSize);
            caseEndState_ = dc.GetState();
            drawnSource_ = std::move(source);
            pictureValid_ = true;
        }
        Command::CommandBase* command = OwnCommand();
        overlay_ = command != nullptr;
        if (command)
            DrawOverlay(*command);
    }
    QPainter screen(this);
    screen.drawImage(0, 0, Picture());
    painted_ = true;
}

void CVantrellaView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QSize size = event->size();
    pictureValid_ = false;
    // The context belongs to the page now; EndPrinting sets it to the window's current size later.
    if (printing_)
        return;
    context.clientSize = {size.width(), size.height()};
    // A user's zoom survives a new window size.
    if (!context.IsZoomed())
        context.Fit();
}

QSize CVantrellaView::PicturePixels() const
{
    // Device pixels, not logical ones: a view of 800 by 600 at ratio 1.5 needs 1200 by 900. The
    // lower bound of 1 keeps a collapsed view from asking for an empty image.
    return (QSizeF(std::max(width(), 1), std::max(height(), 1)) * devicePixelRatio()).toSize();
}

void CVantrellaView::AllocatePictures()
{
    const qreal ratio = devicePixelRatio();
    const QSize pixels = PicturePixels();
    casePicture_ = QImage(pixels, QImage::Format_RGB32);
    // With the ratio set, an image 1200 pixels wide covers 800 logical units, so drawing code and
    // paintEvent go on using window coordinates.
    casePicture_.setDevicePixelRatio(ratio);
    // A new image holds undefined pixels, and a paint during printing would show them.
    casePicture_.fill(Qt::white);
    withOverlay_ = QImage(pixels, QImage::Format_RGB32);
    withOverlay_.setDevicePixelRatio(ratio);
    overlay_ = false;
    pictureValid_ = false;
}

void CVantrellaView::showEvent(QShowEvent* event)
{
    // What changed while the view was hidden (another tab, the print preview)
    // told no one: a shown view draws the case again.
    pictureValid_ = false;
    QWidget::showEvent(event);
}

void CVantrellaView::hideEvent(QHideEvent* event)
{
    overlayOnly_ = false;
    QWidget::hideEvent(event);
}

// Moves the context to a surface of another size and keeps the user's magnification. The first
// fit, still at the old size, gives the reference z1. With z0 = 3 and z1 = 1.5 the view is at
// twice the fit; if the new surface fits at 12, the zoom becomes 12 / (1.5 / 3) = 24. Zoom, centre
// and the zoomed state are read first because fitting replaces them.
void CVantrellaView::Resurface(const PixelSize& size)
{
    const double z0 = context.zoom;
    const Dataset::CVertex c0 = context.centre;
    const bool zoomed = context.IsZoomed();
    context.Fit();
    const double z1 = context.zoom;
    context.clientSize = size;
    context.Fit();
    if (zoomed) {
        // The same magnification over the fitted picture, about the same point.
        context.zoom = context.zoom / (z1 / z0);
        context.centre = c0;
        context.zoomed = true;
    }
}

// --- input ------------------------------------------------------------------

void CVantrellaView::mousePressEvent(QMouseEvent* event)
{
    // The middle button pans in the view itself, so panning works while a command has the left
    // button.
    if (event->button() == Qt::MiddleButton) {
        context.BeginPan(Pixel(event->position()));
    } else if (event->button() == Qt::LeftButton) {
        if (Command::CommandBase* command = OwnCommand())
            command->OnLButtonDown(Mouse(event));
    }
    QWidget::mousePressEvent(event);
}

void CVantrellaView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton) {
        context.EndPan(Pixel(event->position()));
    } else if (event->button() == Qt::LeftButton) {
        if (Command::CommandBase* command = OwnCommand())
            command->OnLButtonUp(Mouse(event));
    }
    QWidget::mouseReleaseEvent(event);
}

void CVantrellaView::mouseMoveEvent(QMouseEvent* event)
{
    // A pan takes the move for itself: the command does not see it and the status text stays.
    if (context.IsPanning()) {
        context.Pan(Pixel(event->position()));
        InvalidateView();
        return;
    }
    const Dataset::CVertex w = context.ScreenToWorld(Pixel(event->position()));
    Services().SetStatusText("(X,Y) = " + FormatDouble(w.x, 3) + " , " + FormatDouble(w.y, 3));
    if (Command::CommandBase* command = OwnCommand())
        command->OnMouseMove(Mouse(event));
    // Comes after the command has handled the move, so the cursor can follow the command's new
    // state.
    UpdateCursor();
    QWidget::mouseMoveEvent(event);
}

void CVantrellaView::wheelEvent(QWheelEvent* event)
{
    // ZoomAt takes a short. Unclamped, a delta of 40000 would wrap to -25536 and zoom the other
    // way; clamped, it becomes 32767.
    const int delta = std::clamp(event->angleDelta().y(), -32768, 32767);
    if (delta != 0) {
        context.ZoomAt(static_cast<short>(delta), Pixel(event->position()));
        InvalidateView();
    }
    event->accept();
}

void CVantrellaView::keyPressEvent(QKeyEvent* event)
{
    if (Command::CommandBase* command = OwnCommand())
        command->OnKeyDown(Key(event));
    // A command may show another cursor while Ctrl or Shift is down, and pressing a key sends no
    // mouse move to refresh it.
    if (event->key() == Qt::Key_Control || event->key() == Qt::Key_Shift)
        UpdateCursor();
    QWidget::keyPressEvent(event);
}

void CVantrellaView::keyReleaseEvent(QKeyEvent* event)
{
    if (Command::CommandBase* command = OwnCommand())
        command->OnKeyUp(Key(event));
    if (event->key() == Qt::Key_Control || event->key() == Qt::Key_Shift)
        UpdateCursor();
    QWidget::keyReleaseEvent(event);
}

void CVantrellaView::enterEvent(QEnterEvent* event)
{
    UpdateCursor();
    QWidget::enterEvent(event);
}

void CVantrellaView::UpdateCursor()
{
    // When no command runs here, or the command declines to set a cursor, the view falls back to
    // the one inherited from its parent.
    Command::CommandBase* command = OwnCommand();
    if (!command || !command->OnSetCursor(this))
        unsetCursor();
}

void CVantrellaView::contextMenuEvent(QContextMenuEvent* event)
{
    // An edit command owns the mouse: no menu while one runs.
    if (Services().GetCommand() || !GetMainFrame())
        return;
    CMainFrame* frame = GetMainFrame();
    // The menu shows the main frame's own actions, so their state is brought up to date before it
    // opens.
    frame->UpdateCommandUI();
    QMenu menu(this);
    menu.addAction(frame->Action(ID_READ_CAD));
    menu.addAction(frame->Action(ID_IMPORT_CSV));
    menu.exec(event->globalPos());
}

// --- printing ---------------------------------------------------------------

void CVantrellaView::OnFilePrint()
{
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer);
    QPrintDialog dialog(&printer, window());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    // Cancelling stores no printer setting, as that happens in EndPrinting.
    if (dialog.exec() == QDialog::Accepted)
        PrintTo(printer);
}

void CVantrellaView::OnFilePrintDirect()
{
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer);
    PrintTo(printer);
}

void CVantrellaView::PreparePrinter(QPrinter& printer)
{
    ApplyPrinterSetting(printer);
    // The case always fills a single page.
    printer.setFromTo(1, 1);
}

// EndPrinting runs whether or not the page was printed, so a printer that fails to start still
// gives the context back to the window.
bool CVantrellaView::PrintTo(QPrinter& printer)
{
    BeginPrinting();
    const bool printed = PrintPage(printer);
    EndPrinting(printer);
    return printed;
}

void CVantrellaView::BeginPrinting() { printing_ = true; }

bool CVantrellaView::PrintPage(QPrinter& printer)
{
    if (!doc_)
        return false;
    // The window's picture, scaled to the page with its proportions kept.
    const double pageWidth = printer.width(), pageHeight = printer.height();
    // A view without a size takes the page's own, which makes the scale 1 in that direction.
    const double winWidth = width() > 0 ? width() : pageWidth, winHeight = height() > 0 ? height() : pageHeight;
    // The smaller ratio lets both sides fit. A window of 1200 by 800 on a page of 4800 by 6800
    // gives min(4, 8.5) = 4, so the picture is 4800 by 3200.
    const double s = std::min(pageWidth / winWidth, pageHeight / winHeight);
    const PixelSize size{static_cast<int>(winWidth * s), static_cast<int>(winHeight * s)};
    Resurface(size);

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Drawn straight at the printer's resolution: a page-sized image would
    // take a gigabyte at 1200 dpi and print blurred lines.
    painter.setClipRect(0, 0, size.cx, size.cy);
    DeviceContext dc(painter);
    Draw(dc, size);
    return painter.end();
}

void CVantrellaView::EndPrinting(const QPrinter& printer)
{
    // Without a print under way there is nothing to restore, so a repeated call does nothing.
    if (!printing_)
        return;
    StorePrinterSetting(printer);
    // The window's size is read now, as it may have changed during printing. The context is
    // restored before the flag falls, so no paint draws the case at page size.
    Resurface({width(), height()});
    printing_ = false;
    Services().LockFlowPane(false);
    InvalidateView();
}
