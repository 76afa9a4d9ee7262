#include "platform/dc/DeviceContext.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainterPath>
#include <QPolygon>
#include <QStaticText>
#include <QString>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace {

constexpr double SCREEN_DPI = 96.0;
constexpr int HATCH_SPACING = 8;  // pixels between hatch lines, as a Windows hatch brush has
constexpr size_t FONT_CACHE = 32;
constexpr size_t TEXT_CACHE = 4096;  // laid-out texts kept a font
// Below this cell height in pixels a text is no longer read but seen as a
// mark: it is drawn as a bar where its glyphs would stand.
constexpr double GREEK_PIXELS = 4;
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

namespace {

// A font as the device draws it, with the texts laid out in it so far: a
// drag redraws the same texts at every mouse move.
struct CachedText {
    QStaticText layout;
    double advance = 0;
};

struct ResolvedFont {
    DcFont key;  // without its escapement, which only turns the text
    int dpi;
    long serial;  // tells fonts apart after the cache has dropped some
    QFont font;
    QFontMetricsF metrics;
    double ascent, descent, halfWidth;  // in the face's own size
    double scaleX, scaleY;  // from the face's own size to the requested cell and width
    std::unordered_map<QString, CachedText> texts;

    ResolvedFont(const DcFont& key_, int dpi_, const QFont& font_, QPaintDevice* device, double scaleX_, double scaleY_)
        : key(key_), dpi(dpi_), serial(NextSerial()), font(font_), metrics(font_, device), ascent(metrics.ascent()),
          descent(metrics.descent()), halfWidth(metrics.averageCharWidth()), scaleX(scaleX_), scaleY(scaleY_)
    {
    }

    static long NextSerial()
    {
        static long last = 0;
        return ++last;
    }

    const CachedText& Text(const QString& text)
    {
        auto it = texts.find(text);
        if (it != texts.end())
            return it->second;
        if (texts.size() >= TEXT_CACHE)
            texts.clear();
        QStaticText layout(text);
        layout.setTextFormat(Qt::PlainText);
        layout.prepare(QTransform(), font);
        return texts.emplace(text, CachedText{layout, metrics.horizontalAdvance(text)}).first->second;
    }
};

// The fonts resolved last, shared by every context of the program (the user
// interface thread's only): most recent last. Emptied while the application
// still exists, before Qt's font engines go.
std::vector<std::unique_ptr<ResolvedFont>>& FontCache()
{
    static std::vector<std::unique_ptr<ResolvedFont>> cache = [] {
        qAddPostRoutine([] { FontCache().clear(); });
        return std::vector<std::unique_ptr<ResolvedFont>>();
    }();
    return cache;
}

ResolvedFont& ResolveFont(DcFont key, const QPaintDevice* device)
{
    std::vector<std::unique_ptr<ResolvedFont>>& cache = FontCache();
    key.escapement = 0;
    const int dpi = device ? device->logicalDpiY() : 96;
    for (size_t i = cache.size(); i-- > 0;) {
        if (cache[i]->key == key && cache[i]->dpi == dpi) {
            std::rotate(cache.begin() + static_cast<std::ptrdiff_t>(i),
                        cache.begin() + static_cast<std::ptrdiff_t>(i) + 1, cache.end());
            return *cache.back();
        }
    }
    QFont font = key.face.empty() ? QFont() : QFont(QString::fromStdString(key.face));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(key.weight, 1, 1000)));
    font.setItalic(key.italic);
    font.setUnderline(key.underline);
    font.setStrikeOut(key.strikeOut);
    font.setHintingPreference(QFont::PreferNoHinting);
    QPaintDevice* paintDevice = const_cast<QPaintDevice*>(device);
    double scaleX = 1, scaleY = 1;
    if (key.height != 0) {
        // The face's cell and half-width advance per pixel of em decide the size;
        // Qt rounds pixel sizes, the painter's scale makes up the rest.
        QFont probe = font;
        probe.setPixelSize(100);
        const QFontMetricsF m(probe, paintDevice);
        const double cellPerEm = (m.ascent() + m.descent()) / 100;
        const double halfPerEm = m.averageCharWidth() / 100;
        const double cell = std::min(std::abs(key.height), MAX_FONT_PIXELS);
        const double em = key.height > 0 ? cell / cellPerEm : cell;
        const int pixels = std::max(1, static_cast<int>(std::lround(em)));
        font.setPixelSize(pixels);
        scaleY = em / pixels;
        scaleX = key.width > 0 && halfPerEm > 0 ? std::min<double>(key.width, MAX_FONT_PIXELS) / (halfPerEm * pixels)
                                                : scaleY;
    }
    if (cache.size() >= FONT_CACHE)
        cache.erase(cache.begin());
    cache.push_back(std::make_unique<ResolvedFont>(key, dpi, font, paintDevice, scaleX, scaleY));
    return *cache.back();
}

// Half-width cells of a text in a fixed-pitch Japanese face: ASCII and
// half-width katakana take one, everything else two.
double HalfWidthCells(const std::string& text)
{
    double cells = 0;
    for (size_t i = 0; i < text.size();) {
        const char32_t c = NextUtf8CodePoint(text, i);
        cells += c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F) ? 1 : 2;
    }
    return cells;
}

}  // namespace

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

DeviceContext::~DeviceContext()
{
    // A painter the caller lent goes back with the clip it came with.
    while (clipDepth_ > 0)
        PopClip();
}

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
    DcPen old = state_.pen;
    if (!(pen == state_.pen)) {
        state_.pen = pen;
        penApplied_ = false;
    }
    return old;
}

DcBrush DeviceContext::SelectBrush(const DcBrush& brush)
{
    DcBrush old = state_.brush;
    state_.brush = brush;
    return old;
}

DcFont DeviceContext::SelectFont(const DcFont& font)
{
    DcFont old = state_.font;
    state_.font = font;
    return old;
}

COLORREF DeviceContext::SetTextColor(COLORREF colour)
{
    textPen_ = textPen_ && (colour & 0xFFFFFF) == state_.textColour;
    return std::exchange(state_.textColour, colour & 0xFFFFFF);
}

COLORREF DeviceContext::SetBkColor(COLORREF colour)
{
    penApplied_ = false;
    return std::exchange(state_.bkColour, colour & 0xFFFFFF);
}

int DeviceContext::SetBkMode(int mode)
{
    penApplied_ = false;
    return std::exchange(state_.bkMode, mode == TRANSPARENT ? TRANSPARENT : OPAQUE);
}

unsigned DeviceContext::SetTextAlign(unsigned align) { return std::exchange(state_.textAlign, align); }


void DeviceContext::SetState(const DcState& state)
{
    SelectPen(state.pen);
    SelectBrush(state.brush);
    SetFont(state.font);
    SetTextColor(state.textColour);
    SetBkColor(state.bkColour);
    SetBkMode(state.bkMode);
    SetTextAlign(state.textAlign);
    state_.current = state.current;
}

void DeviceContext::ApplyPen()
{
    if (penApplied_)
        return;
    penApplied_ = true;
    textPen_ = false;
    if (state_.pen.style == PS_NULL) {
        painter_->setPen(Qt::NoPen);
        return;
    }
    const double width = std::max(1, state_.pen.width) * pixelScale_;
    QPen pen(ToQColor(state_.pen.colour), width);
    const QVector<qreal> dashes = state_.pen.width <= 1 ? DashPattern(state_.pen.style) : QVector<qreal>();
    if (!dashes.isEmpty()) {
        // Qt measures dashes in pen widths; these are pixels.
        QVector<qreal> pattern;
        for (qreal d : dashes)
            pattern.push_back(d * pixelScale_ / width);
        pen.setDashPattern(pattern);
        pen.setCapStyle(Qt::FlatCap);
    } else {
        // Round ends, as Windows draws wide lines, cost four times as much for
        // what a pixel or two cannot show.
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
    }
    painter_->setPen(pen);
    painter_->setBackgroundMode(state_.bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
    painter_->setBackground(ToQColor(state_.bkColour));
}

void DeviceContext::MoveTo(int x, int y) { state_.current = {x, y}; }

void DeviceContext::LineTo(int x, int y)
{
    if (!painter_->isActive())
        return;
    ApplyPen();
    painter_->drawLine(state_.current.x, state_.current.y, x, y);
    CountSegment(state_.current, {x, y});
    state_.current = {x, y};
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
    for (size_t i = 1; i < points.size(); ++i)
        CountSegment(points[i - 1], points[i]);
}

void DeviceContext::CountSegment(const PixelPoint& a, const PixelPoint& b)
{
    ++counts_.segments;
    counts_.segmentPixels += std::hypot(double(b.x) - a.x, double(b.y) - a.y);
}

void DeviceContext::FillArea(const QPainterPath& area)
{
    if (state_.brush.style == BS_NULL)
        return;
    // Only the visible part is hatched: an area far beyond the surface would
    // otherwise take millions of lines.
    QRectF box = area.boundingRect();
    if (const QPaintDevice* device = painter_->device()) {
        bool invertible = false;
        const QTransform toUser = painter_->transform().inverted(&invertible);
        if (invertible)
            box &= toUser.mapRect(QRectF(0, 0, device->width(), device->height()));
    }
    ++counts_.areas;
    counts_.areaPixels += box.width() * box.height();
    if (state_.brush.style == BS_SOLID) {
        painter_->fillPath(area, ToQColor(state_.brush.colour));
        return;
    }
    if (state_.bkMode == OPAQUE)
        painter_->fillPath(area, ToQColor(state_.bkColour));
    if (box.isEmpty())
        return;
    painter_->save();
    painter_->setClipPath(area, Qt::IntersectClip);
    QPen pen(ToQColor(state_.brush.colour), std::max(1.0, pixelScale_));
    pen.setCapStyle(Qt::FlatCap);
    painter_->setPen(pen);
    // Lines stand on a grid fixed to the device, so neighbouring areas hatch alike.
    const double s = HATCH_SPACING * pixelScale_;
    const double left = std::floor(box.left() / s) * s, right = box.right() + s;
    const double top = std::floor(box.top() / s) * s, bottom = box.bottom() + s;
    const int h = state_.brush.hatch;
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
    textPen_ = false;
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
    for (size_t i = 0; i < points.size(); ++i)
        CountSegment(points[i], points[(i + 1) % points.size()]);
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
        for (int i = 0; i < 4; ++i)
            CountSegment({corners[i].x(), corners[i].y()}, {corners[i + 1].x(), corners[i + 1].y()});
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

void DeviceContext::PushClipRect(int left, int top, int right, int bottom)
{
    if (!painter_->isActive())
        return;
    // Far enough beyond any surface, and no overflow in the rectangle's size.
    static constexpr int LIMIT = 1 << 28;
    auto clamp = [](int v) { return std::clamp(v, -LIMIT, LIMIT); };
    painter_->save();
    ++clipDepth_;
    const QRect r = NormalisedRect(clamp(left), clamp(top), clamp(right), clamp(bottom));
    painter_->setClipRect(r.isValid() ? r : QRect(), Qt::IntersectClip);
}

void DeviceContext::PopClip()
{
    if (clipDepth_ == 0 || !painter_->isActive())
        return;
    --clipDepth_;
    painter_->restore();
    // The restore puts back the painter's pen, font and transform of the push.
    penApplied_ = false;
    textPen_ = false;
    textFont_ = -1;
}

PixelSize DeviceContext::GetTextExtent(const std::string& text)
{
    ResolvedFont& f = ResolveFont(state_.font, painter_->device());
    const double w = f.Text(QString::fromStdString(text)).advance * f.scaleX;
    const double h = (f.ascent + f.descent) * f.scaleY;
    return {static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
}

void DeviceContext::TextOut(int x, int y, const std::string& text)
{
    if (text.empty() || !painter_->isActive())
        return;
    ++counts_.texts;
    counts_.characters += static_cast<long>(text.size());
    ResolvedFont& f = ResolveFont(state_.font, painter_->device());
    const double cell = (f.ascent + f.descent) * f.scaleY;
    const double estimate = HalfWidthCells(text) * f.halfWidth * f.scaleX;
    // A text that cannot reach the surface is not laid out at all.
    if (painter_->transform().isIdentity()) {
        const PixelSize size = GetSize();
        const double reach = estimate + cell;
        if (x + reach < 0 || x - reach > size.cx || y + reach < 0 || y - reach > size.cy)
            return;
    }
    const double angle = state_.font.escapement / 10.0;
    const bool greek = cell < GREEK_PIXELS;
    const QString s = greek ? QString() : QString::fromStdString(text);
    const CachedText* laid = greek ? nullptr : &f.Text(s);
    // In the text's own frame, the face's size: x along the text, y down.
    const double advance = greek ? estimate / f.scaleX : laid->advance;
    double dx = 0;
    if ((state_.textAlign & TA_CENTER) == TA_CENTER)
        dx = -advance / 2;
    else if ((state_.textAlign & TA_RIGHT) == TA_RIGHT)
        dx = -advance;
    double top = 0;  // of the cell
    if ((state_.textAlign & TA_BASELINE) == TA_BASELINE)
        top = -f.ascent;
    else if ((state_.textAlign & TA_BOTTOM) == TA_BOTTOM)
        top = -(f.ascent + f.descent);

    const QTransform base = painter_->transform();
    QTransform frame = base;
    frame.translate(x, y);
    if (std::fmod(angle, 360) != 0)
        frame.rotate(-angle);
    if (f.scaleX != 1 || f.scaleY != 1)
        frame.scale(f.scaleX, f.scaleY);
    const QColor colour = ToQColor(state_.textColour);
    if (greek) {
        QColor mark = colour;
        mark.setAlpha(128);
        const double cellHeight = f.ascent + f.descent;
        const QRectF bar(dx, top + cellHeight * 0.2, advance, cellHeight * 0.6);
        // Turned by quarters, the bar is a box of the device: filled fast.
        if (std::fmod(angle, 90) == 0 && !base.isRotating()) {
            painter_->setTransform(QTransform());
            painter_->fillRect(frame.mapRect(bar), mark);
        } else {
            painter_->setTransform(frame);
            painter_->fillRect(bar, mark);
        }
    } else {
        painter_->setTransform(frame);
        if (state_.bkMode == OPAQUE)
            painter_->fillRect(QRectF(dx, top, advance, f.ascent + f.descent), ToQColor(state_.bkColour));
        if (textFont_ != f.serial) {
            painter_->setFont(f.font);
            textFont_ = f.serial;
        }
        if (!textPen_) {
            painter_->setPen(colour);
            textPen_ = true;
            penApplied_ = false;
        }
        // The cell's background is ours: Qt's own opaque mode sends a static
        // text down another path that loses the transform.
        const Qt::BGMode mode = painter_->backgroundMode();
        if (mode != Qt::TransparentMode)
            painter_->setBackgroundMode(Qt::TransparentMode);
        painter_->drawStaticText(QPointF(dx, top), laid->layout);
        if (mode != Qt::TransparentMode)
            painter_->setBackgroundMode(mode);
    }
    painter_->setTransform(base);
}
