/*
 * Draws a plan view that explains how the pile interval entered, measured parallel to the section,
 * relates to the real interval along a row that turns. The picture is painted in code into an
 * image, which the dialog shows in a label above its close button. All positions derive from a few
 * constants in pixels, with y growing downwards, so a change of pitch or angle moves piles, arcs
 * and dimensions together. The helpers draw with the painter they are given and leave its pen
 * changed, so the drawing code sets pen and font before each group.
 */
#include "dialogs/DlgSetumei1.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <utility>
#include <vector>

namespace {

QString Q(const char* text) { return QString::fromUtf8(text); }

constexpr int WIDTH = 760;
constexpr int HEIGHT = 459;
constexpr double PI = 3.14159265358979;
// The row as drawn: a straight middle across the survey line, turning by
// ANGLE at its two ends; piles stand PITCH apart measured along the middle.
constexpr double ANGLE = 30;
constexpr double PITCH = 70;
constexpr double ROW_Y = 262;
constexpr double SURVEY_X = 380;
// Two and a half pitches either side of 380 put the turns at x = 205 and 555. The straight part
// then holds six piles, and the survey line passes midway between the third and fourth.
constexpr double TURN_LEFT = SURVEY_X - 2.5 * PITCH;
constexpr double TURN_RIGHT = SURVEY_X + 2.5 * PITCH;
constexpr int TURNED_PILES = 2;

const QColor INK(40, 40, 40);
const QColor PILE_RED(214, 30, 30);
const QColor SURVEY_BLUE(30, 80, 170);
const QColor DIMENSION_GREEN(0, 120, 70);

QFont Font(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("IPAPGothic"));
    // A size in pixels keeps the text in proportion to the fixed boxes it is drawn in, whatever
    // the screen's resolution.
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QPointF Turned(double turnX, int side, int k)
{
    // side -1 left, +1 right; the turned part climbs away from the survey line.
    const double dx = side * k * PITCH;
    // The step across stays one pitch, so the distance along the row grows: for k = 1 the pile is
    // 70 across and about 40.4 up, which is 70 / cos 30° = 80.8 along the row.
    return {turnX + dx, ROW_Y - k * PITCH * std::tan(ANGLE * PI / 180)};
}

// Fills a triangle with its point at tip, in the colour of the current pen. The other point gives
// only the direction; the two rear corners lie 8 pixels from the tip, 0.38 radians to either side
// of the line.
void Arrow(QPainter& p, const QPointF& tip, const QPointF& from)
{
    const QLineF back(tip, from);
    const double a = std::atan2(back.dy(), back.dx());
    const double size = 8, spread = 0.38;
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip + QPointF(std::cos(a + spread) * size, std::sin(a + spread) * size));
    head.lineTo(tip + QPointF(std::cos(a - spread) * size, std::sin(a - spread) * size));
    head.closeSubpath();
    p.fillPath(head, p.pen().color());
}

// A dimension from a to b, drawn `offset` pixels to the left of a→b (as the
// screen shows it, y down), with its text upright beside the line.
void Dimension(QPainter& p, QPointF a, QPointF b, double offset, const QString& text)
{
    // With a on the left the text is never turned upside down. Swapping the ends reverses the
    // normal, so the offset changes sign to stay on the side the caller asked for.
    if (b.x() < a.x()) {
        std::swap(a, b);
        offset = -offset;
    }
    const QLineF line(a, b);
    // For a line running right this points up on the screen, so a positive offset lies above it.
    // The two points must differ, as the length divides.
    const QPointF normal = QPointF(line.dy(), -line.dx()) / line.length();
    const QPointF a2 = a + normal * offset, b2 = b + normal * offset;
    // The extension lines start 4 pixels off the measured points and run 5 pixels past the
    // dimension line, on whichever side it lies.
    const QPointF over = normal * (offset > 0 ? 5.0 : -5.0);
    p.setPen(QPen(DIMENSION_GREEN, 1));
    p.drawLine(a + normal * (offset > 0 ? 4.0 : -4.0), a2 + over);
    p.drawLine(b + normal * (offset > 0 ? 4.0 : -4.0), b2 + over);
    p.drawLine(a2, b2);
    Arrow(p, a2, b2);
    Arrow(p, b2, a2);
    // The shift and turn apply to the text alone; restoring also brings back the caller's font.
    p.save();
    const QPointF middle = (a2 + b2) / 2;
    p.translate(middle);
    p.rotate(std::atan2(b2.y() - a2.y(), b2.x() - a2.x()) * 180 / PI);
    p.setFont(Font(15));
    const QRectF box(-110, offset > 0 ? -24 : 4, 220, 20);
    p.drawText(box, Qt::AlignHCenter | (offset > 0 ? Qt::AlignBottom : Qt::AlignTop), text);
    p.restore();
}

void DeflectionArc(QPainter& p, const QPointF& at, int side)
{
    // Between the straight row carried on (dashed) and the turned row.
    const double radius = 48;
    p.setPen(QPen(INK, 1, Qt::DashLine));
    p.drawLine(at, at + QPointF(side * (radius + 30), 0));
    p.setPen(QPen(DIMENSION_GREEN, 1.4));
    const QRectF box(at.x() - radius, at.y() - radius, 2 * radius, 2 * radius);
    // Qt angles: counter-clockwise from 3 o'clock, in 1/16 degree.
    const int start = side > 0 ? 0 : 180 * 16;
    const int span = static_cast<int>(side > 0 ? ANGLE * 16 : -ANGLE * 16);
    p.drawArc(box, start, span);
    const double mid = (side > 0 ? ANGLE / 2 : 180 - ANGLE / 2) * PI / 180;
    // The label sits at half the angle, 15 or 165 degrees, just outside the arc. The sine is
    // negated because the angle counts upwards and y downwards.
    const QPointF label = at + QPointF(std::cos(mid) * (radius + 6), -std::sin(mid) * (radius + 6));
    p.setFont(Font(15, true));
    const QRectF text(side > 0 ? label.x() : label.x() - 60, label.y() - 10, 60, 20);
    p.drawText(text, (side > 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, Q("偏角"));
}

}  // namespace

QImage DlgSetumei1::Picture()
{
    QImage image(WIDTH, HEIGHT, QImage::Format_RGB32);
    // A new image holds undefined pixels until it is filled.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    p.setPen(QPen(INK, 1));
    p.drawRect(QRectF(0.5, 0.5, WIDTH - 1, HEIGHT - 1));
    p.setFont(Font(22, true));
    p.drawText(QRectF(18, 12, 200, 32), Qt::AlignLeft | Qt::AlignVCenter, Q("平面図"));
    p.drawLine(QPointF(18, 44), QPointF(92, 44));

    // The survey line runs down the slope, across the pile row.
    p.setPen(QPen(SURVEY_BLUE, 1.6, Qt::DashDotLine));
    p.drawLine(QPointF(SURVEY_X, 58), QPointF(SURVEY_X, HEIGHT - 24));
    p.setPen(QPen(SURVEY_BLUE, 1.6));
    Arrow(p, QPointF(SURVEY_X, HEIGHT - 24), QPointF(SURVEY_X, 58));
    p.setFont(Font(16, true));
    p.drawText(QRectF(SURVEY_X + 8, 58, 100, 24), Qt::AlignLeft | Qt::AlignVCenter, Q("主測線"));

    // The pile row.
    std::vector<QPointF> piles;
    // Counts down so that the outermost pile comes first. The list must run from left to right,
    // because the row is drawn by joining neighbours.
    for (int k = TURNED_PILES; k >= 1; --k)
        piles.push_back(Turned(TURN_LEFT, -1, k));
    // The half pixel keeps rounding in the sum from losing the pile at the right turn.
    for (double x = TURN_LEFT; x <= TURN_RIGHT + 0.5; x += PITCH)
        piles.emplace_back(x, ROW_Y);
    for (int k = 1; k <= TURNED_PILES; ++k)
        piles.push_back(Turned(TURN_RIGHT, 1, k));
    p.setPen(QPen(INK, 1.2));
    for (size_t i = 0; i + 1 < piles.size(); ++i)
        p.drawLine(piles[i], piles[i + 1]);
    DeflectionArc(p, QPointF(TURN_LEFT, ROW_Y), -1);
    DeflectionArc(p, QPointF(TURN_RIGHT, ROW_Y), 1);
    p.setPen(QPen(PILE_RED, 2));
    p.setBrush(QColor(255, 225, 225));
    // Drawn after the row and the arcs, so the filled circles cover the line ends at their
    // centres.
    for (const QPointF& pile : piles)
        p.drawEllipse(pile, 8, 8);
    p.setBrush(Qt::NoBrush);

    // The pitch, parallel to the section, under the middle of the row and
    // over a turned end; the real interval along the turned row.
    Dimension(p, QPointF(SURVEY_X + 0.5 * PITCH, ROW_Y), QPointF(SURVEY_X + 1.5 * PITCH, ROW_Y), -34,
              Q("杭間隔（平行距離）"));
    const QPointF turn(TURN_RIGHT, ROW_Y), next = Turned(TURN_RIGHT, 1, 1);
    // Forty pixels above the highest pile on the right, about y = 141. The dotted lines carry the
    // two pile positions up to there, starting 12 pixels off the centre to clear the circles of
    // radius 8.
    const double top = Turned(TURN_RIGHT, 1, TURNED_PILES).y() - 40;
    p.setPen(QPen(DIMENSION_GREEN, 1, Qt::DotLine));
    p.drawLine(turn - QPointF(0, 12), QPointF(turn.x(), top - 6));
    p.drawLine(next - QPointF(0, 12), QPointF(next.x(), top - 6));
    // The points already lie at the wanted height. The tiny offset only has to be positive, so
    // that the text goes above the line; zero would put it below.
    Dimension(p, QPointF(turn.x(), top), QPointF(next.x(), top), 0.001, Q("杭間隔（平行距離）"));
    const QPointF leftTurn(TURN_LEFT, ROW_Y), leftNext = Turned(TURN_LEFT, -1, 1);
    // Runs from right to left, so Dimension swaps the ends and the -26 becomes +26, which places
    // it above the sloping row.
    Dimension(p, leftTurn, leftNext, -26, Q("実間隔"));

    p.setPen(INK);
    p.setFont(Font(14));
    p.drawText(QRectF(18, HEIGHT - 58, WIDTH - 36, 40), Qt::AlignLeft | Qt::AlignVCenter,
               Q("実間隔 ＝ 杭間隔（平行距離） ÷ cos（偏角）"));
    return image;
}

DlgSetumei1::DlgSetumei1(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Q("説明"));
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("c1095"));
    picture->setPixmap(QPixmap::fromImage(Picture()));
    picture->setAlignment(Qt::AlignCenter);
    picture->setFrameShape(QFrame::Panel);
    picture->setFrameShadow(QFrame::Sunken);
    auto* close = new QPushButton(Q("閉じる"), this);
    close->setObjectName(QStringLiteral("close"));
    close->setDefault(true);
    // Nothing is entered here, so closing counts as a rejection, the same as pressing Esc.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Q("この図は、入力値の概念図です"), this));
    layout->addWidget(picture);
    layout->addLayout(buttons);
}
