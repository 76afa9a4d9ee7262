/*
 * Paints the splash picture, the About picture and the toolbar icons in code, so no image files
 * are loaded. Picture and Icon each set up a pixmap with an antialiased painter; the slope is
 * drawn in fractions of a rectangle and fits any size, while the icons use fixed coordinates on a
 * 32 x 32 grid. Shapes are painted back to front, so the order of the drawing calls matters.
 * QPixmap needs a running QGuiApplication, so call these only after it exists.
 */
#include "dialogs/Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <functional>

#include "dialogs/CommandIds.h"

namespace {

// The motif: a slope in section, its slip surface and a row of piles through it.
void DrawSlope(QPainter& p, const QRectF& r)
{
    // Maps fractions of r to points, with y growing downwards. In the splash r is (0, 140, 500,
    // 260), so at(0.5, 0.5) is (250, 270).
    const auto at = [&](double fx, double fy) { return QPointF(r.left() + fx * r.width(), r.top() + fy * r.height()); };
    QPainterPath ground;
    ground.moveTo(at(0, 0.22));
    // The two curves meet at (0.62, 0.6) with nearly the same direction on both sides, (0.17,
    // 0.15) and (0.16, 0.14), so no kink shows there.
    ground.cubicTo(at(0.25, 0.2), at(0.45, 0.45), at(0.62, 0.6));
    ground.cubicTo(at(0.78, 0.74), at(0.9, 0.78), at(1, 0.8));
    ground.lineTo(at(1, 1));
    ground.lineTo(at(0, 1));
    ground.closeSubpath();
    QLinearGradient soil(at(0, 0.2), at(0, 1));
    soil.setColorAt(0, QColor(0x8d, 0x6e, 0x4a));
    soil.setColorAt(1, QColor(0x5a, 0x43, 0x2c));
    // Pen widths scale with the picture: 5.2 pixels in the splash, about 1.2 in the About picture.
    p.setPen(QPen(QColor(0x3e, 0x7d, 0x32), r.height() * 0.02));
    p.setBrush(soil);
    p.drawPath(ground);

    QPainterPath slip;
    slip.moveTo(at(0.12, 0.24));
    slip.cubicTo(at(0.3, 0.62), at(0.62, 0.8), at(0.9, 0.79));
    QPen slipPen(QColor(0xe5, 0x39, 0x35), r.height() * 0.012, Qt::DashLine);
    p.setPen(slipPen);
    // Without this the open curve would be filled with the soil brush still set from the ground.
    p.setBrush(Qt::NoBrush);
    p.drawPath(slip);

    p.setPen(QPen(QColor(0x26, 0x32, 0x38), r.width() * 0.012, Qt::SolidLine, Qt::FlatCap));
    const double piles[] = {0.36, 0.44, 0.52, 0.6};
    for (double x : piles) {
        // Two straight lines give the pile heads, one on each side of x = 0.45. The pile at 0.36
        // starts at 0.484 - 0.02 = 0.464, the one at 0.52 at 0.477 - 0.02 = 0.457; all end at
        // 0.96.
        const double top = x < 0.45 ? 0.25 + (x - 0.1) * 0.9 : 0.4 + (x - 0.45) * 1.1;
        p.drawLine(at(x, top - 0.02), at(x, 0.96));
    }
}

QPixmap Picture(int width, int height, bool withTitle)
{
    QPixmap pixmap(width, height);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(0x1e, 0x4f, 0x8a));
    sky.setColorAt(1, QColor(0xb3, 0xd4, 0xf0));
    // A new pixmap has undefined content, so the sky has to cover all of it before anything else
    // is drawn.
    p.fillRect(pixmap.rect(), sky);
    DrawSlope(p, QRectF(0, height * 0.35, width, height * 0.65));
    if (withTitle) {
        QFont title(QStringLiteral("IPAPGothic"));
        // Integer division: a height of 400 gives 50 pixels here and 18 for the line below. A font
        // needs a pixel size above 0, so a titled picture must be at least 22 high.
        title.setPixelSize(height / 8);
        title.setBold(true);
        p.setFont(title);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, height * 0.06, width, height * 0.16), Qt::AlignCenter, QStringLiteral("Drevmark"));
        QFont sub(QStringLiteral("IPAPGothic"));
        sub.setPixelSize(height / 22);
        p.setFont(sub);
        p.drawText(QRectF(0, height * 0.22, width, height * 0.08), Qt::AlignCenter, QStringLiteral("抑止杭 配置計画・杭縦断図"));
    }
    p.setPen(QPen(QColor(0x0d, 0x2a, 0x4a), 2));
    p.setBrush(Qt::NoBrush);
    // The 2 pixel pen is centred on the rectangle's edge, so an inset of 1 puts the frame exactly
    // on the picture's border.
    p.drawRect(QRectF(1, 1, width - 2, height - 2));
    return pixmap;
}

// Runs draw at once on a cleared 32 x 32 pixmap. The transparent fill lets the toolbar show
// through wherever nothing is painted.
QIcon Icon(const std::function<void(QPainter&)>& draw)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return QIcon(pixmap);
}

// A page with its top right corner cut from (20, 3) to (26, 9); the polyline adds the fold. It
// leaves its own pen and a white brush set on the painter, so callers choose theirs afterwards.
void Sheet(QPainter& p)
{
    QPainterPath page;
    page.moveTo(7, 3);
    page.lineTo(20, 3);
    page.lineTo(26, 9);
    page.lineTo(26, 29);
    page.lineTo(7, 29);
    page.closeSubpath();
    p.setPen(QPen(QColor(0x45, 0x5a, 0x64), 1.5));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.drawPolyline(QPolygonF({QPointF(20, 3), QPointF(20, 9), QPointF(26, 9)}));
}

}  // namespace

QPixmap SplashPicture() { return Picture(500, 400, true); }

// 120 x 96 has the 5:4 shape of the splash, so the slope keeps its proportions. The title is left
// out; its second line would be only 4 pixels high.
QPixmap AboutPicture() { return Picture(120, 96, false); }

// Paints a new icon on each call; a command without a picture gets a null icon.
QIcon ToolbarIcon(unsigned commandId)
{
    switch (commandId) {
    case ID_FILE_NEW:
        return Icon([](QPainter& p) {
            Sheet(p);
            p.setPen(QPen(QColor(0x43, 0xa0, 0x47), 3));
            // Both strokes of the plus are 11 long and cross at (16.5, 18.5), midway between the
            // page's sides.
            p.drawLine(QPointF(16.5, 13), QPointF(16.5, 24));
            p.drawLine(QPointF(11, 18.5), QPointF(22, 18.5));
        });
    case ID_FILE_OPEN:
        return Icon([](QPainter& p) {
            p.setPen(QPen(QColor(0x8d, 0x6e, 0x1a), 1.5));
            p.setBrush(QColor(0xff, 0xca, 0x28));
            p.drawPolygon(QPolygonF({QPointF(3, 8), QPointF(12, 8), QPointF(15, 11), QPointF(28, 11), QPointF(28, 27),
                                     QPointF(3, 27)}));
            p.setBrush(QColor(0xff, 0xe0, 0x82));
            // The front flap comes after the back and covers its lower part; both share the corner
            // (3, 27).
            p.drawPolygon(QPolygonF({QPointF(6, 15), QPointF(31, 15), QPointF(27, 27), QPointF(3, 27)}));
        });
    case ID_FILE_SAVE:
        return Icon([](QPainter& p) {
            p.setPen(QPen(QColor(0x1a, 0x23, 0x7e), 1.5));
            p.setBrush(QColor(0x39, 0x49, 0xab));
            p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(9, 4, 14, 9));
            p.setBrush(QColor(0xc5, 0xca, 0xe9));
            p.drawRect(QRectF(8, 18, 16, 10));
        });
    case ID_PRINT:
        return Icon([](QPainter& p) {
            p.setPen(QPen(QColor(0x37, 0x47, 0x4f), 1.5));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(9, 3, 14, 10));
            p.setBrush(QColor(0x90, 0xa4, 0xae));
            // The body hides the lower edge of the paper above it, and the printed sheet drawn
            // next lies over the body.
            p.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(9, 19, 14, 10));
            p.setPen(QPen(QColor(0x90, 0xa4, 0xae), 1));
            p.drawLine(QPointF(11, 23), QPointF(21, 23));
            p.drawLine(QPointF(11, 26), QPointF(21, 26));
        });
    case ID_APP_ABOUT:
        return Icon([](QPainter& p) {
            p.setPen(QPen(QColor(0x01, 0x57, 0x9b), 1.5));
            p.setBrush(QColor(0x03, 0x9b, 0xe5));
            p.drawEllipse(QRectF(3, 3, 26, 26));
            QFont font(QStringLiteral("IPAPGothic"));
            font.setPixelSize(20);
            font.setBold(true);
            p.setFont(font);
            p.setPen(Qt::white);
            p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, QStringLiteral("?"));
        });
    default: return {};
    }
}
