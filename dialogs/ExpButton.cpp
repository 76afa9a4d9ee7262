/*
 * Draws a push button either as Qt does or, after SetToggleStyle, as a flat step whose look
 * follows its state. The setters store colours and flags and ask for a repaint where needed;
 * paintEvent then picks the drawing. PaintStep fills the face, draws the rings from the flags and
 * the enabled state, and leaves the caption to DrawText. A double click goes to Qt in toggle mode
 * and otherwise becomes a signal of its own.
 */
#include "dialogs/ExpButton.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "platform/colour/QtColour.h"

namespace {

// Red sits in the lowest byte: Rgb(255, 188, 163) gives 0xa3bcff. Components must lie in 0 to 255,
// or they spill into the next byte.
COLORREF Rgb(int r, int g, int b)
{
    return static_cast<COLORREF>(r) | static_cast<COLORREF>(g) << 8 | static_cast<COLORREF>(b) << 16;
}

// A one-pixel ring `inset` pixels inside the button's rectangle.
void Ring(QPainter& painter, const QRect& r, int inset, COLORREF colour)
{
    // A 20 x 10 button with inset 2 gives a ring 16 wide and 6 high, starting at (2, 2).
    const QRect ring = r.adjusted(inset, inset, -inset, -inset);
    // A button too small for this inset gets no ring.
    if (ring.width() <= 0 || ring.height() <= 0)
        return;
    const QColor c = ToQColor(colour);
    painter.fillRect(ring.left(), ring.top(), ring.width(), 1, c);
    // QRect's bottom() and right() are the last pixels inside, so these strips need no correction
    // by one.
    painter.fillRect(ring.left(), ring.bottom(), ring.width(), 1, c);
    painter.fillRect(ring.left(), ring.top(), 1, ring.height(), c);
    painter.fillRect(ring.right(), ring.top(), 1, ring.height(), c);
}

}  // namespace

CExpButton::CExpButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    const QPalette& pal = palette();
    // Values follow the member order of Colours, here and in SetToggleStyle; a reordered struct
    // would silently swap colours.
    colours_ = {ToColorRef(pal.color(QPalette::WindowText)), ToColorRef(pal.color(QPalette::Button)), 0xffffff,
                ToColorRef(pal.color(QPalette::Button)),     0xffffff,
                ToColorRef(pal.color(QPalette::Light)),      ToColorRef(pal.color(QPalette::Midlight)),
                ToColorRef(pal.color(QPalette::Dark)),       ToColorRef(pal.color(QPalette::Shadow))};
}

void CExpButton::SetToggleStyle()
{
    stepStyle_ = true;
    toggle_ = true;
    colours_ = {0xa00000, 0xffbca3, 0xa00000, 0xefe2ff, 0xefe2b7, 0xd0d0d0, 0xffffff, 0xb4a791, 0x808080};
}

void CExpButton::SetChecked(bool checked)
{
    checked_ = checked;
    update();
}

void CExpButton::SetHighlight(bool highlight)
{
    // Callers may repeat the same state freely without causing a repaint.
    if (highlight == highlight_)
        return;
    highlight_ = highlight;
    update();
}

void CExpButton::SetFaceColorA(COLORREF colour, bool repaint)
{
    colours_.faceColorA = colour;
    if (repaint)
        update();
}

void CExpButton::SetFaceColorC(COLORREF colour, bool repaint)
{
    colours_.faceColorC = colour;
    if (repaint)
        update();
}

void CExpButton::SetFaceColorD(COLORREF colour, bool repaint)
{
    colours_.faceColorD = colour;
    if (repaint)
        update();
}

void CExpButton::SetShadeColors(int r, int g, int b, bool repaint)
{
    // Clamping keeps the halves and quarters below within a byte for Rgb.
    r = std::clamp(r, 0, 255);
    g = std::clamp(g, 0, 255);
    b = std::clamp(b, 0, 255);
    // Integer division rounds the steps. A component of 100 gives 255 - 77 = 178, then 255 - 38 =
    // 217, then 50 and 25.
    colours_.shadeColor1 = Rgb(255 - (255 - r) / 2, 255 - (255 - g) / 2, 255 - (255 - b) / 2);
    colours_.shadeColor2 = Rgb(255 - (255 - r) / 4, 255 - (255 - g) / 4, 255 - (255 - b) / 4);
    colours_.shadeColor3 = Rgb(r / 2, g / 2, b / 2);
    colours_.shadeColor4 = Rgb(r / 4, g / 4, b / 4);
    if (repaint)
        update();
}

void CExpButton::paintEvent(QPaintEvent* event)
{
    if (!stepStyle_) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    PaintStep(painter);
}

void CExpButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (toggle_) {
        QPushButton::mouseDoubleClickEvent(event);  // Qt takes it as a press
        return;
    }
    // Without the call to the base class Qt sees no second press, so the double click adds no
    // further clicked().
    event->accept();
    emit doubleClicked();
}

void CExpButton::PaintStep(QPainter& painter)
{
    const QRect r = rect();
    const bool pressed = isDown();
    // A pressed step shows its plain face; the cursor's next move brings the highlight back.
    if (pressed)
        highlight_ = false;
    COLORREF line;
    if (isEnabled()) {
        painter.fillRect(r, ToQColor(highlight_ ? colours_.faceColorD : colours_.faceColorA));
        line = colours_.faceColorB;
    } else {
        painter.fillRect(r, ToQColor(colours_.shadeColor1));
        line = colours_.shadeColor4;
    }
    if (checked_) {
        // Together with the ring at inset 0 these make the three-pixel frame. On a disabled button
        // the outer ring takes the disabled frame colour, while these two keep faceColorB.
        Ring(painter, r, 1, colours_.faceColorB);
        Ring(painter, r, 2, colours_.faceColorB);
    }
    Ring(painter, r, 0, line);

    // The left and top edges move by 2 while the right and bottom stay, so centred text shifts by
    // about 1 pixel. On a button 100 wide the box runs from 4 to 94, or from 6 to 94 when pressed:
    // the middle goes from 49 to 50.
    const int lead = pressed ? 6 : 4;
    DrawText(painter, QRect(QPoint(r.left() + lead, r.top() + lead), QPoint(r.right() - 5, r.bottom() - 5)));
}

void CExpButton::DrawText(QPainter& painter, QRect box)
{
    int flags = Qt::AlignHCenter;
    if (multiLine_) {
        // Lines are laid from the top; a quarter line down, and half a line
        // more for two, sets one or two lines about the middle of the face.
        const int h = painter.fontMetrics().height();
        const auto lines = text().count(QLatin1Char('\n')) + 1;
        box.setTop(box.top() + h / 4 + (lines == 2 ? h / 2 : 0));
        flags |= Qt::AlignTop;
    } else {
        flags |= Qt::AlignVCenter | Qt::TextSingleLine;
    }
    // The clip and the pen set below are put back at the end, so the caller's painter comes back
    // unchanged.
    painter.save();
    if (isEnabled()) {
        painter.setClipRect(box);
        painter.setPen(ToQColor(colours_.textColor));
        painter.drawText(box, flags, text());
    } else {
        // The light copy goes first, one pixel right and down, and the darker text covers it,
        // leaving a light edge. The clip moves with each copy, so the shifted one is not cut at
        // the old border.
        const QRect raised = box.translated(1, 1);
        painter.setClipRect(raised);
        painter.setPen(ToQColor(colours_.shadeColor2));
        painter.drawText(raised, flags, text());
        painter.setClipRect(box);
        painter.setPen(ToQColor(colours_.shadeColor3));
        painter.drawText(box, flags, text());
    }
    painter.restore();
}
