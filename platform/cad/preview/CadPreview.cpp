/*
 * Fits a whole drawing into a rectangle of a painter and draws its elements in stored order, so
 * later ones cover earlier ones. The widget repaints whenever its control reports a change of
 * view, and hands the control's drawing to the same function that any other painter can use. The
 * fit is worked out once per call from the drawing's bounds; every point then goes through that
 * mapping, and paper sizes such as pen widths, dashes, hatch pitch and text height through a
 * pixels-per-millimetre factor. Each element's pen is set before its shape is drawn, because
 * hatches, texts and arrows take their colour from it.
 */
#include "platform/cad/preview/CadPreview.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "platform/colour/QtColour.h"

using namespace cad;

CCadPreview::CCadPreview(QWidget* parent) : QWidget(parent)
{
    // Qt no longer clears the background, so each paint must cover the whole widget; the white
    // fill in PaintCadDrawing does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    control_.SetViewListener([this] { update(); });
}

// The listener captures this, and control_ is destroyed only after this body, so the link is cut
// first.
CCadPreview::~CCadPreview() { control_.SetViewListener({}); }

void CCadPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintCadDrawing(painter, control_.Drawing(), QRectF(rect()));
}

namespace {

class Painter {
public:
    Painter(QPainter& p, const CadDrawing& d, const QRectF& area) : p_(p), d_(d)
    {
        CadPoint lo, hi;
        if (!DrawingBounds(d, lo, hi))
            return;
        const double margin = 0.05;
        const double w = std::max(hi.x - lo.x, 1e-9);
        const double h = std::max(hi.y - lo.y, 1e-9);
        scale_ = std::min(area.width() * (1 - 2 * margin) / w, area.height() * (1 - 2 * margin) / h);
        // A lone point has no extent to fit, and the floors above would give it an enormous scale.
        if (hi.x - lo.x <= 0 && hi.y - lo.y <= 0)
            scale_ = 1;
        centre_ = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
        screenCentre_ = area.center();
        pxPerMm_ = scale_ * d.PaperUnit();
        // An area without width or height gives scale 0, and Run then draws nothing.
        valid_ = std::isfinite(scale_) && scale_ > 0;
    }

    void Run()
    {
        if (!valid_)
            return;
        p_.setRenderHint(QPainter::Antialiasing);
        for (const CadElement& e : d_.elements) {
            SetPen(e.pen);
            if (const auto* line = std::get_if<CadPolyline>(&e.shape))
                p_.drawPolyline(Polygon(line->points));
            else if (const auto* hatch = std::get_if<CadHatch>(&e.shape))
                Hatch(*hatch);
            else if (const auto* text = std::get_if<CadText>(&e.shape))
                Text(text->text, text->at, text->height, text->width, text->angle, text->alignment);
            else if (const auto* dim = std::get_if<CadDimension>(&e.shape))
                Dimension(*dim);
        }
    }

private:
    QPointF S(const CadPoint& c) const
    {
        return {screenCentre_.x() + (c.x - centre_.x) * scale_, screenCentre_.y() - (c.y - centre_.y) * scale_};
    }

    QPolygonF Polygon(const std::vector<CadPoint>& points) const
    {
        QPolygonF polygon;
        polygon.reserve(static_cast<int>(points.size()));
        for (const CadPoint& c : points)
            polygon << S(c);
        return polygon;
    }

    // Also sets colour_, which the shapes drawn next rely on. A missing pen gives a black line one
    // pixel wide.
    void SetPen(int index)
    {
        const CadPen* pen = d_.PenAt(index);
        colour_ = pen ? ToQColor(pen->colour) : QColor(Qt::black);
        const double width = pen ? pen->widthMm * pxPerMm_ : 0;
        QPen qpen(colour_, std::max(1.0, width));
        qpen.setCapStyle(Qt::FlatCap);
        if (pen && !pen->dashes.empty()) {
            // Qt counts dashes in pen widths and needs an even number of them.
            QList<qreal> pattern;
            // With 4 pixels per mm, a 0.5 mm pen is 2 pixels wide and a 3 mm dash becomes 3 * 4 /
            // 2 = 6 pen widths.
            for (double mm : pen->dashes)
                pattern << std::max(0.5, mm * pxPerMm_ / qpen.widthF());
            if (pattern.size() % 2 == 1)
                pattern << 0.5;
            qpen.setDashPattern(pattern);
        }
        p_.setPen(qpen);
        p_.setBrush(Qt::NoBrush);
    }

    void Hatch(const CadHatch& hatch)
    {
        const QPolygonF outline = Polygon(hatch.points);
        const double spacing = hatch.pitch * (hatch.level + 1) * pxPerMm_;
        p_.save();
        p_.setPen(Qt::NoPen);
        // Written as a negation so that NaN also lands here; a zero spacing would keep the line
        // loop below from ending.
        if (hatch.pattern == 0 || !(spacing >= 3)) {
            // Lines closer than a few pixels read as a tint.
            QColor fill = colour_;
            if (hatch.pattern != 0)
                fill.setAlphaF(0.3);
            p_.setBrush(fill);
            p_.drawPolygon(outline);
            p_.restore();
            return;
        }
        QPainterPath clip;
        clip.addPolygon(outline);
        p_.setClipPath(clip, Qt::IntersectClip);
        p_.setPen(QPen(colour_, 1));
        const QRectF box = outline.boundingRect();
        // The diagonal covers the box at any angle: a 30 x 40 outline gives 50, so offsets run
        // from -25 to 25.
        const double reach = std::hypot(box.width(), box.height());
        const QPointF c = box.center();
        for (int family = 0; family < (hatch.pattern == 2 ? 2 : 1); ++family) {
            const double a = (hatch.angle + 90.0 * family) * std::acos(-1.0) / 180;
            // The sine is negated because screen y points down, which keeps angles
            // counter-clockwise.
            const QPointF along(std::cos(a), -std::sin(a));
            const QPointF across(std::sin(a), std::cos(a));
            for (double t = -reach / 2; t <= reach / 2; t += spacing) {
                const QPointF m = c + across * t;
                p_.drawLine(m - along * reach, m + along * reach);
            }
        }
        p_.restore();
    }

    void Text(const std::string& text, const CadPoint& at, double height, double width, double angle,
              int alignment)
    {
        const double pixels = height * pxPerMm_;
        if (!(pixels >= 1))
            return;
        QFont font(QStringLiteral("ＭＳ ゴシック"));
        font.setPixelSize(std::max(1, int(std::lround(pixels))));
        // Stretch is a percentage: width 3 at height 4 gives 75.
        if (height > 0 && width > 0)
            font.setStretch(std::clamp(int(std::lround(width / height * 100)), 1, 4000));
        const QString s = QString::fromStdString(text);
        const QFontMetricsF metrics(font);
        const double w = metrics.horizontalAdvance(s);
        double dx = 0;
        switch (HorizontalAlign(alignment)) {
        case HAlign::Left: break;
        case HAlign::Centre: dx = -w / 2; break;
        case HAlign::Right: dx = -w; break;
        }
        // drawText places the baseline, so top alignment moves it down by the ascent and bottom
        // alignment up by the descent, both in the turned frame.
        double dy = 0;
        switch (VerticalAlign(alignment)) {
        case VAlign::Top: dy = metrics.ascent(); break;
        case VAlign::Bottom: dy = -metrics.descent(); break;
        case VAlign::Baseline: break;
        }
        p_.save();
        p_.translate(S(at));
        // Text angles are in radians, unlike the hatch angle in degrees.
        p_.rotate(-angle * 180 / std::acos(-1.0));
        p_.setFont(font);
        p_.setPen(colour_);
        p_.drawText(QPointF(dx, dy), s);
        p_.restore();
    }

    void Dimension(const CadDimension& dim)
    {
        const DimensionGeometry g = LayOutDimension(dim, d_.PaperUnit());
        for (const auto& e : g.extensions)
            p_.drawLine(S(e.a), S(e.b));
        p_.drawLine(S(g.line.a), S(g.line.b));
        p_.save();
        p_.setBrush(colour_);
        for (const auto& arrow : g.arrows)
            p_.drawPolygon(QPolygonF({S(arrow[0]), S(arrow[1]), S(arrow[2])}));
        p_.restore();
        if (!g.text.empty() && d_.PaperUnit() > 0)
            Text(g.text, g.textAt, dim.sizes[4], dim.sizes[4], g.textAngle, ALIGN_BOTTOM + ALIGN_CENTRE);
    }

    QPainter& p_;
    const CadDrawing& d_;
    bool valid_ = false;
    double scale_ = 1;
    double pxPerMm_ = 1;
    CadPoint centre_;
    QPointF screenCentre_;
    QColor colour_;
};

}  // namespace

void PaintCadDrawing(QPainter& painter, const CadDrawing& drawing, const QRectF& area)
{
    painter.fillRect(area, Qt::white);
    Painter(painter, drawing, area).Run();
}
