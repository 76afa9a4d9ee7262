#pragma once
// The device context that every picture is drawn on: a small wrapper over
// QPainter that keeps what a Windows device context keeps and QPainter does
// not, so that drawing code reads as it would on Windows.
//
// - Coordinates are whole device pixels, y down. A rectangle or ellipse
//   covers [left, right) x [top, bottom), its corners taken in any order.
// - The text colour, the text alignment and the background mode and colour
//   are state of their own, apart from the pen. The background starts
//   transparent (Windows starts opaque): texts and broken lines do not blank
//   what lies under them, as they do not in the CAD output.
// - Pens are in device pixels at 96 dpi, with fixed dash patterns in pixels
//   (a dashed pen is only dashed up to width 1, as on Windows). On a device
//   of higher resolution, widths, dashes and hatch spacing grow by its
//   pixel scale, so that a print looks like the screen.
// - Hatch brushes are lines clipped to the area, not pattern tiles.
// - A font's height is its cell height (ascent plus descent) and its width
//   the width of a half-width character, both in pixels; the escapement
//   turns the text counter-clockwise in tenths of a degree. A text under 4
//   pixels high is drawn as a grey bar where its glyphs would stand (no one
//   reads it; laying it out would cost as much as a readable one).
//
// The context draws onto any QPaintDevice through its own painter, or
// through a painter the caller has begun; it never owns the device. On a
// device that cannot be painted (an image of no size) it draws nothing.

#include <QColor>
#include <QFont>
#include <QPainter>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/colour/QtColour.h"
#include "util/TextUtil.h"

class QPaintDevice;

// Values as a Windows device context numbers them.
enum : int { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5 };
enum : int { BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2 };
enum : int { HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4, HS_DIAGCROSS = 5 };
enum : int { TRANSPARENT = 1, OPAQUE = 2 };
// Text alignment flags, combined by addition: horizontal left, right or
// centre; vertical top, bottom or baseline.
enum : unsigned { TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24 };

struct PixelPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PixelPoint&) const = default;
};

struct PixelSize {
    int cx = 0;
    int cy = 0;
    bool operator==(const PixelSize&) const = default;
};

struct DcPen {
    int style = PS_SOLID;
    int width = 1;  // 0 draws one pixel wide, as 1 does
    COLORREF colour = 0;
    bool operator==(const DcPen&) const = default;
    static DcPen Solid(int width, COLORREF colour) { return {PS_SOLID, width, colour}; }
};

struct DcBrush {
    int style = BS_SOLID;
    COLORREF colour = 0xFFFFFF;
    int hatch = HS_HORIZONTAL;  // with BS_HATCHED
    bool operator==(const DcBrush&) const = default;
    static DcBrush Solid(COLORREF colour) { return {BS_SOLID, colour, HS_HORIZONTAL}; }
    static DcBrush Null() { return {BS_NULL, 0, HS_HORIZONTAL}; }
    static DcBrush Hatched(int hatch, COLORREF colour) { return {BS_HATCHED, colour, hatch}; }
};

struct DcFont {
    std::string face;    // empty: the application's font
    int height = 0;      // cell height in pixels; 0 the face's default size
    int width = 0;       // half-width character width in pixels; 0 keeps the face's proportion
    int escapement = 0;  // tenths of a degree, counter-clockwise
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool operator==(const DcFont&) const = default;
};

// What a context has drawn, for measuring: line segments and their length
// in pixels, filled areas and the pixels of their boxes, texts and their
// characters.
struct DcCounts {
    long segments = 0;
    double segmentPixels = 0;
    long areas = 0;
    double areaPixels = 0;
    long texts = 0;
    long characters = 0;
};

// What a context keeps between drawing calls, apart from its painter: a
// picture drawn in two parts on two contexts draws as it would on one.
struct DcState {
    DcPen pen;
    DcBrush brush;
    DcFont font;
    COLORREF textColour = 0;
    COLORREF bkColour = 0xFFFFFF;
    int bkMode = TRANSPARENT;
    unsigned textAlign = TA_LEFT | TA_TOP;
    PixelPoint current;
};

class DeviceContext {
public:
    explicit DeviceContext(QPaintDevice& device);
    explicit DeviceContext(QPainter& painter);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    QPainter& Painter() { return *painter_; }
    // Pixel size of the device.
    PixelSize GetSize() const;
    // Device pixels per pixel of a 96 dpi screen; from the device's resolution.
    double GetPixelScale() const { return pixelScale_; }
    void SetPixelScale(double scale);

    // Each Select or Set returns what it replaces, for putting it back.
    DcPen SelectPen(const DcPen& pen);
    DcBrush SelectBrush(const DcBrush& brush);
    DcFont SelectFont(const DcFont& font);
    // SelectFont without the copy of the old font, for drawing many texts.
    void SetFont(const DcFont& font) { state_.font = font; }
    const DcPen& GetPen() const { return state_.pen; }
    const DcBrush& GetBrush() const { return state_.brush; }
    const DcFont& GetFont() const { return state_.font; }
    COLORREF SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const { return state_.textColour; }
    COLORREF SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const { return state_.bkColour; }
    int SetBkMode(int mode);
    int GetBkMode() const { return state_.bkMode; }
    unsigned SetTextAlign(unsigned align);
    unsigned GetTextAlign() const { return state_.textAlign; }
    const DcState& GetState() const { return state_; }
    void SetState(const DcState& state);

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Polyline(std::span<const PixelPoint> points);
    // Filled with the brush (alternate rule), outlined with the pen, closed.
    void Polygon(std::span<const PixelPoint> points);
    void Rectangle(int left, int top, int right, int bottom);
    void Ellipse(int left, int top, int right, int bottom);
    void FillSolidRect(int left, int top, int right, int bottom, COLORREF colour);
    void TextOut(int x, int y, const std::string& text);
    // Until the matching PopClip nothing is drawn outside the rectangle
    // (corners in any order, right and bottom excluded); clips nest, each
    // inside the one before.
    void PushClipRect(int left, int top, int right, int bottom);
    void PopClip();
    // Advance and cell height of a text in the current font, unrotated.
    PixelSize GetTextExtent(const std::string& text);
    const DcCounts& GetCounts() const { return counts_; }

private:
    void ApplyPen();
    void FillArea(const QPainterPath& area);
    void CountSegment(const PixelPoint& a, const PixelPoint& b);
    void Box(int left, int top, int right, int bottom, bool ellipse);

    std::unique_ptr<QPainter> own_;
    QPainter* painter_ = nullptr;
    double pixelScale_ = 1.0;
    DcState state_;
    int clipDepth_ = 0;
    bool penApplied_ = false;
    // What TextOut set on the painter last: its font (by the resolved font's
    // serial number) and the text colour as pen, while nothing else changed them.
    long textFont_ = -1;
    bool textPen_ = false;
    std::vector<QPoint> scratch_;
    DcCounts counts_;
};
