#include "platform/dc/DeviceContext.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainterPath>
#include <QPolygon>
#include <QString>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double SCREEN_DPI = 96.0;
constexpr int HATCH_SPACING = 8;  // pixels between hatch lines, as a Windows hatch brush has
constexpr size_t FONT_CACHE = 8;
constexpr int MAX_FONT_PIXELS = 4096;  // beyond this a glyph is no text but a blot

QVector<qreal> DashPattern(int style)
{
    switch (style) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

QRect NormalisedRect(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

}  // namespace

QColor ToQColor(COLORREF colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

struct DeviceContext::ResolvedFont {
    DcFont key;
    QFont font;
    QFontMetricsF metrics;
    double scaleX = 1;  // from the face's own size to the requested cell and width
    double scaleY = 1;
};

DeviceContext::DeviceContext(QPaintDevice& device) : own_(std::make_unique<QPainter>()), painter_(own_.get())
{
    SetPixelScale(device.logicalDpiX() / SCREEN_DPI);
    if (device.width() > 0 && device.height() > 0 && own_->begin(&device)) {
        own_->setRenderHint(QPainter::Antialiasing, false);
        own_->setRenderHint(QPainter::TextAntialiasing, true);
    }
}

DeviceContext::DeviceContext(QPainter& painter) : painter_(&painter)
{
    if (QPaintDevice* device = painter.device())
        SetPixelScale(device->logicalDpiX() / SCREEN_DPI);
}

DeviceContext::~DeviceContext() = default;

PixelSize DeviceContext::GetSize() const
{
    const QPaintDevice* device = painter_->device();
    return device ? PixelSize{device->width(), device->height()} : PixelSize{};
}

void DeviceContext::SetPixelScale(double scale)
{
    pixelScale_ = std::isfinite(scale) && scale > 0 ? scale : 1.0;
    penApplied_ = false;
}

DcPen DeviceContext::SelectPen(const DcPen& pen)
{
    DcPen old = pen_;
    if (!(pen == pen_)) {
        pen_ = pen;
        penApplied_ = false;
    }
    return old;
}

DcBrush DeviceContext::SelectBrush(const DcBrush& brush)
{
    DcBrush old = brush_;
    brush_ = brush;
    return old;
}

DcFont DeviceContext::SelectFont(const DcFont& font)
{
    DcFont old = font_;
    font_ = font;
    return old;
}

COLORREF DeviceContext::SetTextColor(COLORREF colour)
{
    return std::exchange(textColour_, colour & 0xFFFFFF);
}

COLORREF DeviceContext::SetBkColor(COLORREF colour)
{
    penApplied_ = false;
    return std::exchange(bkColour_, colour & 0xFFFFFF);
}

int DeviceContext::SetBkMode(int mode)
{
    penApplied_ = false;
    return std::exchange(bkMode_, mode == TRANSPARENT ? TRANSPARENT : OPAQUE);
}

unsigned DeviceContext::SetTextAlign(unsigned align) { return std::exchange(textAlign_, align); }

void DeviceContext::ApplyPen()
{
    if (penApplied_)
        return;
    penApplied_ = true;
    if (pen_.style == PS_NULL) {
        painter_->setPen(Qt::NoPen);
        return;
    }
    const double width = std::max(1, pen_.width) * pixelScale_;
    QPen pen(ToQColor(pen_.colour), width);
    const QVector<qreal> dashes = pen_.width <= 1 ? DashPattern(pen_.style) : QVector<qreal>();
    if (!dashes.isEmpty()) {
        // Qt measures dashes in pen widths; these are pixels.
        QVector<qreal> pattern;
        for (qreal d : dashes)
            pattern.push_back(d * pixelScale_ / width);
        pen.setDashPattern(pattern);
        pen.setCapStyle(Qt::FlatCap);
    } else if (width > 1.5) {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    } else {
        pen.setCapStyle(Qt::SquareCap);
    }
    painter_->setPen(pen);
    painter_->setBackgroundMode(bkMode_ == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
    painter_->setBackground(ToQColor(bkColour_));
}

void DeviceContext::ApplyNoPen()
{
    painter_->setPen(Qt::NoPen);
    penApplied_ = false;
}

void DeviceContext::MoveTo(int x, int y) { current_ = {x, y}; }

void DeviceContext::LineTo(int x, int y)
{
    if (!painter_->isActive())
        return;
    ApplyPen();
    painter_->drawLine(current_.x, current_.y, x, y);
    current_ = {x, y};
}

void DeviceContext::Polyline(std::span<const PixelPoint> points)
{
    if (points.size() < 2 || !painter_->isActive())
        return;
    ApplyPen();
    scratch_.clear();
    for (const PixelPoint& p : points)
        scratch_.emplace_back(p.x, p.y);
    painter_->drawPolyline(scratch_.data(), static_cast<int>(scratch_.size()));
}

void DeviceContext::FillArea(const QPainterPath& area)
{
    if (brush_.style == BS_NULL)
        return;
    if (brush_.style == BS_SOLID) {
        painter_->fillPath(area, ToQColor(brush_.colour));
        return;
    }
    if (bkMode_ == OPAQUE)
        painter_->fillPath(area, ToQColor(bkColour_));
    // Only the visible part is hatched: an area far beyond the surface would
    // otherwise take millions of lines.
    QRectF box = area.boundingRect();
    if (const QPaintDevice* device = painter_->device()) {
        bool invertible = false;
        const QTransform toUser = painter_->transform().inverted(&invertible);
        if (invertible)
            box &= toUser.mapRect(QRectF(0, 0, device->width(), device->height()));
    }
    if (box.isEmpty())
        return;
    painter_->save();
    painter_->setClipPath(area, Qt::IntersectClip);
    QPen pen(ToQColor(brush_.colour), std::max(1.0, pixelScale_));
    pen.setCapStyle(Qt::FlatCap);
    painter_->setPen(pen);
    // Lines stand on a grid fixed to the device, so neighbouring areas hatch alike.
    const double s = HATCH_SPACING * pixelScale_;
    const double left = std::floor(box.left() / s) * s, right = box.right() + s;
    const double top = std::floor(box.top() / s) * s, bottom = box.bottom() + s;
    const int h = brush_.hatch;
    if (h == HS_HORIZONTAL || h == HS_CROSS)
        for (double y = top; y <= bottom; y += s)
            painter_->drawLine(QPointF(left, y), QPointF(right, y));
    if (h == HS_VERTICAL || h == HS_CROSS)
        for (double x = left; x <= right; x += s)
            painter_->drawLine(QPointF(x, top), QPointF(x, bottom));
    if (h == HS_FDIAGONAL || h == HS_DIAGCROSS)  // falling to the right: the lines x - y = c
        for (double c = std::floor((left - bottom) / s) * s; c <= right - top; c += s)
            painter_->drawLine(QPointF(c + top, top), QPointF(c + bottom, bottom));
    if (h == HS_BDIAGONAL || h == HS_DIAGCROSS)  // rising to the right: the lines x + y = c
        for (double c = std::floor((left + top) / s) * s; c <= right + bottom; c += s)
            painter_->drawLine(QPointF(c - top, top), QPointF(c - bottom, bottom));
    painter_->restore();
    penApplied_ = false;
}

void DeviceContext::Polygon(std::span<const PixelPoint> points)
{
    if (points.empty() || !painter_->isActive())
        return;
    QPolygon polygon;
    polygon.reserve(static_cast<int>(points.size()));
    for (const PixelPoint& p : points)
        polygon.append(QPoint(p.x, p.y));
    QPainterPath area;
    area.setFillRule(Qt::OddEvenFill);
    area.addPolygon(polygon);
    area.closeSubpath();
    FillArea(area);
    ApplyPen();
    painter_->setBrush(Qt::NoBrush);
    painter_->drawPolygon(polygon, Qt::OddEvenFill);
}

void DeviceContext::Box(int left, int top, int right, int bottom, bool ellipse)
{
    if (!painter_->isActive())
        return;
    const QRect r = NormalisedRect(left, top, right, bottom);
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const QRectF area(r.left(), r.top(), r.width(), r.height());
    QPainterPath path;
    if (ellipse)
        path.addEllipse(area);
    else
        path.addRect(area);
    FillArea(path);
    ApplyPen();
    painter_->setBrush(Qt::NoBrush);
    // The outline keeps inside: its last column and row are right - 1 and bottom - 1.
    if (ellipse) {
        painter_->drawEllipse(area.adjusted(0.5, 0.5, -0.5, -0.5));
    } else {
        const QPoint corners[] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft(), r.topLeft()};
        painter_->drawPolyline(corners, 5);
    }
}

void DeviceContext::Rectangle(int left, int top, int right, int bottom) { Box(left, top, right, bottom, false); }

void DeviceContext::Ellipse(int left, int top, int right, int bottom) { Box(left, top, right, bottom, true); }

void DeviceContext::FillSolidRect(int left, int top, int right, int bottom, COLORREF colour)
{
    if (!painter_->isActive())
        return;
    const QRect r = NormalisedRect(left, top, right, bottom);
    if (r.width() > 0 && r.height() > 0)
        painter_->fillRect(r, ToQColor(colour));
}

const DeviceContext::ResolvedFont& DeviceContext::Resolve()
{
    for (size_t i = fonts_.size(); i-- > 0;) {
        if (fonts_[i]->key == font_) {
            if (i + 1 != fonts_.size())
                std::rotate(fonts_.begin() + static_cast<std::ptrdiff_t>(i),
                            fonts_.begin() + static_cast<std::ptrdiff_t>(i) + 1, fonts_.end());
            return *fonts_.back();
        }
    }
    QFont font = font_.face.empty() ? QFont() : QFont(QString::fromStdString(font_.face));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(font_.weight, 1, 1000)));
    font.setItalic(font_.italic);
    font.setUnderline(font_.underline);
    font.setStrikeOut(font_.strikeOut);
    font.setHintingPreference(QFont::PreferNoHinting);
    QPaintDevice* device = painter_->device();
    double scaleX = 1, scaleY = 1;
    if (font_.height != 0) {
        // The face's cell and half-width advance per pixel of em decide the size;
        // Qt rounds pixel sizes, the painter's scale makes up the rest.
        QFont probe = font;
        probe.setPixelSize(100);
        const QFontMetricsF m(probe, device);
        const double cellPerEm = (m.ascent() + m.descent()) / 100;
        const double halfPerEm = m.averageCharWidth() / 100;
        const double cell = std::min(std::abs(font_.height), MAX_FONT_PIXELS);
        const double em = font_.height > 0 ? cell / cellPerEm : cell;
        const int pixels = std::max(1, static_cast<int>(std::lround(em)));
        font.setPixelSize(pixels);
        scaleY = em / pixels;
        scaleX = font_.width > 0 && halfPerEm > 0
                     ? std::min<double>(font_.width, MAX_FONT_PIXELS) / (halfPerEm * pixels)
                     : scaleY;
    }
    auto resolved = std::make_unique<ResolvedFont>(ResolvedFont{font_, font, QFontMetricsF(font, device), scaleX, scaleY});
    if (fonts_.size() >= FONT_CACHE)
        fonts_.erase(fonts_.begin());
    fonts_.push_back(std::move(resolved));
    return *fonts_.back();
}

PixelSize DeviceContext::GetTextExtent(const std::string& text)
{
    const ResolvedFont& f = Resolve();
    const double w = f.metrics.horizontalAdvance(QString::fromStdString(text)) * f.scaleX;
    const double h = (f.metrics.ascent() + f.metrics.descent()) * f.scaleY;
    return {static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
}

void DeviceContext::TextOut(int x, int y, const std::string& text)
{
    if (text.empty() || !painter_->isActive())
        return;
    const ResolvedFont& f = Resolve();
    const QString s = QString::fromStdString(text);
    const double ascent = f.metrics.ascent(), descent = f.metrics.descent();
    const bool leftAligned = (textAlign_ & TA_RIGHT) == 0;
    const double advance = leftAligned && bkMode_ != OPAQUE ? 0 : f.metrics.horizontalAdvance(s);
    double dx = 0;
    if ((textAlign_ & TA_CENTER) == TA_CENTER)
        dx = -advance / 2;
    else if ((textAlign_ & TA_RIGHT) == TA_RIGHT)
        dx = -advance;
    double dy = ascent;  // the text's top stands at y
    if ((textAlign_ & TA_BASELINE) == TA_BASELINE)
        dy = 0;
    else if ((textAlign_ & TA_BOTTOM) == TA_BOTTOM)
        dy = -descent;

    painter_->save();
    painter_->translate(x, y);
    if (font_.escapement % 3600 != 0)
        painter_->rotate(-font_.escapement / 10.0);
    if (f.scaleX != 1 || f.scaleY != 1)
        painter_->scale(f.scaleX, f.scaleY);
    if (bkMode_ == OPAQUE)
        painter_->fillRect(QRectF(dx, dy - ascent, advance, ascent + descent), ToQColor(bkColour_));
    painter_->setFont(f.font);
    painter_->setPen(ToQColor(textColour_));
    painter_->drawText(QPointF(dx, dy), s);
    painter_->restore();
    penApplied_ = false;
}
