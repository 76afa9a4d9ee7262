/*
 * Paints the joint cursors into a transparent 32 by 32 pixmap and wraps the result in a QCursor.
 * The three drawing helpers share one painter and fixed pixel coordinates, and each sets its own
 * pen and brush, so none depends on what the one before left behind.
 */
#include "dialogs/JointCursors.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int SIZE = 32;
// Has to match the first point of the arrow in DrawArrow, or clicks land beside the visible tip.
constexpr QPoint HOT_SPOT(1, 1);

void DrawArrow(QPainter& p)
{
    QPainterPath arrow;
    arrow.moveTo(1, 1);
    arrow.lineTo(1, 17);
    arrow.lineTo(5, 13);
    arrow.lineTo(8, 20);
    arrow.lineTo(11, 19);
    arrow.lineTo(8, 12);
    arrow.lineTo(13, 12);
    arrow.closeSubpath();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(arrow);
}

// A short length of pile with its joint, below right of the tip.
void DrawJoint(QPainter& p)
{
    const QRectF pile(17, 6, 7, 22);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    p.setBrush(QColor(0xd0, 0xd0, 0xd0));
    p.drawRect(pile);
    p.setPen(QPen(QColor(0x00, 0x00, 0x80), 2));
    p.drawLine(QPointF(14, 17), QPointF(27, 17));
}

void DrawBadge(QPainter& p, JointCursorKind kind)
{
    // Ends at 31, so the outline, half a pixel wider, still fits the picture of 32.
    const QRectF badge(20, 20, 11, 11);
    const QColor fill = kind == JointCursorKind::Insert ? QColor(0x1b, 0x8e, 0x2d) : QColor(0xd3, 0x20, 0x20);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(fill);
    p.drawEllipse(badge);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::FlatCap));
    const QPointF c = badge.center();
    if (kind == JointCursorKind::Insert) {
        p.drawLine(QPointF(c.x() - 3, c.y()), QPointF(c.x() + 3, c.y()));
        p.drawLine(QPointF(c.x(), c.y() - 3), QPointF(c.x(), c.y() + 3));
    } else {
        p.drawLine(QPointF(c.x() - 2.5, c.y() - 2.5), QPointF(c.x() + 2.5, c.y() + 2.5));
        p.drawLine(QPointF(c.x() - 2.5, c.y() + 2.5), QPointF(c.x() + 2.5, c.y() - 2.5));
    }
}

}  // namespace

QPixmap JointCursorPicture(JointCursorKind kind)
{
    QPixmap pixmap(SIZE, SIZE);
    // A new pixmap has undefined content until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Later shapes cover earlier ones: the badge hides the lower end of the pile, and the arrow
    // stays on top.
    DrawJoint(p);
    DrawBadge(p, kind);
    DrawArrow(p);
    return pixmap;
}

QCursor JointCursor(JointCursorKind kind) { return QCursor(JointCursorPicture(kind), HOT_SPOT.x(), HOT_SPOT.y()); }
