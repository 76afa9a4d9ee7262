/*
 * Turns points of the current mode into device-context calls and CAD elements. The device half of
 * a primitive maps its points through ToScreen; the CAD half maps them to world metres and sends
 * an element that is opened, filled and closed with EndElement. DrawNumber ends in DrawText, and
 * the two dimensions are built from DrawLine and DrawText unless a CAD target is set, when the
 * control gets one dimension element instead. The polyline, polygon and hatch share the pixels_
 * buffer for their screen points.
 */
#include <algorithm>
#include <cmath>

#include "draw/DrawContext.h"
#include "platform/cad/CT_Lm4Gen7.h"
#include "util/Geometry.h"

using Dataset::CVertex;

namespace {

constexpr const char* TEXT_FACE = "ＭＳ ゴシック";
constexpr double MAX_TEXT_PIXELS = 1 << 16;

// At least one pixel, so that a text too small to read still marks its place.
int TextPixels(double v)
{
    // Written as a negation so that NaN also gives 1; converting NaN to int would be undefined.
    if (!(v >= 1))
        return 1;
    // The cap comes before the cast, because a strong zoom-in can push the quotient beyond the
    // range of int.
    return static_cast<int>(std::min(v, MAX_TEXT_PIXELS));
}

}  // namespace

PixelPoint CDrawContext::ToScreen(const CVertex& p) const
{
    return mode == MODE_WORLD ? WorldToScreen(p) : PaperToScreen(p);
}

// The result is a view of pixels_, so it holds only until the next call of this overload. Clearing
// the vector keeps its capacity, which spares an allocation for each shape drawn.
std::span<const PixelPoint> CDrawContext::ToScreen(std::span<const CVertex> points)
{
    pixels_.clear();
    for (const CVertex& p : points)
        pixels_.push_back(ToScreen(p));
    return pixels_;
}

CVertex CDrawContext::ToCad(const CVertex& p) const
{
    // paperOffset is in paper millimetres, so a world point goes through paper first to have it
    // added in the right unit.
    return PaperToCad((mode == MODE_WORLD ? WorldToPaper(p) : p) + paperOffset);
}

CVertex CDrawContext::ToCadNoOffset(const CVertex& p) const
{
    return mode == MODE_WORLD ? WorldToCad(p) : PaperToCad(p);
}

void CDrawContext::SendPolyline(std::span<const CVertex> cadPoints)
{
    cadControl->BeginPolyline();
    for (const CVertex& p : cadPoints)
        cadControl->AddPoint(p.x, p.y);
    cadControl->EndElement();
}

void CDrawContext::DrawLine(const CVertex& a, const CVertex& b)
{
    if (dc) {
        const PixelPoint p = ToScreen(a), q = ToScreen(b);
        dc->MoveTo(p.x, p.y);
        dc->LineTo(q.x, q.y);
    }
    if (cadControl) {
        const CVertex ends[] = {ToCad(a), ToCad(b)};
        SendPolyline(ends);
    }
}

void CDrawContext::DrawDot(const CVertex& c, int radius, COLORREF colour)
{
    if (!dc)
        return;
    const PixelPoint s = ToScreen(c);
    const DcBrush old = dc->SelectBrush(DcBrush::Solid(colour));
    // The radius is in pixels, so a dot keeps its size on the surface at every zoom.
    dc->Ellipse(s.x - radius, s.y - radius, s.x + radius, s.y + radius);
    dc->SelectBrush(old);
}

void CDrawContext::DrawRect(const CVertex& a, const CVertex& b)
{
    if (dc) {
        const PixelPoint p = ToScreen(a), q = ToScreen(b);
        // GDI leaves out the right and bottom edges of a rectangle; the added pixel puts them on
        // q. This counts on b lying right of and below a on the screen.
        dc->Rectangle(p.x, p.y, q.x + 1, q.y + 1);
    }
    if (cadControl) {
        // The control receives an open polyline, so the first corner is repeated as a fifth point
        // to close the outline.
        const CVertex corners[] = {ToCad(a), ToCad(CVertex(b.x, a.y)), ToCad(b), ToCad(CVertex(a.x, b.y)), ToCad(a)};
        SendPolyline(corners);
    }
}

void CDrawContext::DrawPolyline(std::span<const CVertex> points, bool toCad)
{
    if (dc)
        dc->Polyline(ToScreen(points));
    if (cadControl && toCad && points.size() >= 2) {
        std::vector<CVertex> cad;
        cad.reserve(points.size());
        for (const CVertex& p : points)
            cad.push_back(ToCadNoOffset(p) + paperOffset);
        SendPolyline(cad);
    }
}

void CDrawContext::DrawPolygon(std::span<const CVertex> points)
{
    if (dc)
        dc->Polygon(ToScreen(points));
    if (cadControl && points.size() >= 2) {
        std::vector<CVertex> cad;
        cad.reserve(points.size());
        for (const CVertex& p : points)
            cad.push_back(ToCadNoOffset(p));
        SendPolyline(cad);
    }
}

void CDrawContext::DrawHatch(std::span<const CVertex> points)
{
    if (dc)
        dc->Polygon(ToScreen(points));
    if (!cadControl || points.size() < 2)
        return;
    // The size check above guarantees that lo and hi point at real elements.
    const auto [lo, hi] =
        std::minmax_element(points.begin(), points.end(), [](const CVertex& a, const CVertex& b) { return a.x < b.x; });
    // The width is taken from the points as passed, in the unit of the current mode: a width of 50
    // gives level 2, and one below 20 gives 0.
    const double level = std::trunc(std::abs(hi->x - lo->x) / 20);
    std::vector<CVertex> cad;
    cad.reserve(points.size());
    for (const CVertex& p : points)
        cad.push_back(ToCadNoOffset(p));
    cadControl->BeginHatch(2, level, 0.5, 0);
    for (const CVertex& p : cad)
        cadControl->AddPoint(p.x, p.y);
    cadControl->EndElement();
    // The outline is a second element of its own, sent after the hatch has been closed.
    SendPolyline(cad);
}

void CDrawContext::DrawText(const CVertex& p, const std::string& text, const CVertex& textSize, int angle,
                            unsigned alignment, bool toCad)
{
    if (dc) {
        dc->SetTextAlign(alignment);
        // Kept between calls: a text is drawn without copying a face name.
        textFont_.face = TEXT_FACE;
        // zoom is paper millimetres per pixel, so dividing gives pixels: at zoom 0.5 a size of (5,
        // 2.5) becomes 10 pixels high and 5 wide.
        textFont_.height = TextPixels(textSize.x / zoom);
        textFont_.width = TextPixels(textSize.y / zoom);
        textFont_.escapement = angle;
        // The caller's font is put back after the output, whereas the text alignment set above
        // stays in force after the call.
        savedFont_ = dc->GetFont();
        dc->SetFont(textFont_);
        const PixelPoint s = ToScreen(p);
        dc->TextOut(s.x, s.y, text);
        dc->SetFont(savedFont_);
    }
    if (cadControl && toCad) {
        const bool paperMode = mode != MODE_WORLD;
        const CVertex at = paperMode ? PaperToCad(p) : WorldToCad(p);
        // cadTextFactor applies to paper-mode texts only; world-mode texts keep the size passed.
        const double factor = paperMode ? cadTextFactor : 1.0;
        // The half-width is doubled for the control, and the angle goes from tenths of a degree to
        // radians: 900 becomes 90 degrees, or about 1.571.
        cadControl->AddText(text, at.x, at.y, textSize.x * factor, textSize.y * 2 * factor, 0,
                            DegToRad(angle / 10.0), static_cast<short>(alignment));
        cadControl->EndElement();
    }
}

void CDrawContext::DrawNumber(const CVertex& p, double value, int decimals, const CVertex& textSize, int angle,
                              unsigned alignment)
{
    // An unset value draws nothing at all, so callers can pass it without a check.
    if (value == UNSET_VALUE)
        return;
    const CVertex rounded(RoundTo(textSize.x, 0.01, ROUND_NEAREST), RoundTo(textSize.y, 0.01, ROUND_NEAREST));
    DrawText(p, FormatDouble(value, decimals), rounded, angle, alignment, true);
}

void CDrawContext::DrawDimension(const CVertex& a, const CVertex& b, double offset, const std::string& text,
                                 const CVertex& textSize)
{
    // The sign of offset chooses the side. With -3 the extension lines run from a.x - 0.5 to a.x -
    // 3.5, the dimension line stands at a.x - 3, and the text is turned by 900, to read upwards.
    const double s = offset < 0 ? -1 : 1;
    if (!cadControl) {
        DrawLine(CVertex(a.x + 0.5 * s, a.y), CVertex(a.x + offset + 0.5 * s, a.y));
        DrawLine(CVertex(a.x + 0.5 * s, b.y), CVertex(a.x + offset + 0.5 * s, b.y));
        DrawLine(CVertex(a.x + offset, a.y), CVertex(a.x + offset, b.y));
        DrawText(CVertex(a.x + offset, (a.y + b.y) / 2), text, textSize, offset < 0 ? 900 : -900, TA_BOTTOM | TA_CENTER,
                 true);
        return;
    }
    // Here offset is added after the conversion and so counts in CAD metres, while the branch
    // above adds it in the unit of the current mode. The caller has to scale it for the target, as
    // CPlaceRange::Draw does with its factor k.
    const CVertex p = ToCad(a), q = ToCad(b);
    cadControl->AddDimension(p.x + offset, p.y, p.x + offset, q.y, p.x, p.y, q.x, q.y, 2, 1, 66, 0.2, 0.2, 1.0, 0.0,
                             textSize.x * 0.75);
    cadControl->SetDimensionText(1, 0, text, 1, 0.0, 0);
    cadControl->EndElement();
}

void CDrawContext::DrawDimensionW(const CVertex& a, const CVertex& b, double y, const std::string& text,
                                  const CVertex& textSize)
{
    if (!cadControl) {
        const double u = 1.0;
        DrawLine(CVertex(a.x, a.y + 1.5 * u), CVertex(a.x, y + 0.5 * u));
        DrawLine(CVertex(b.x, b.y + 1.5 * u), CVertex(b.x, y + 0.5 * u));
        DrawLine(CVertex(a.x, y), CVertex(b.x, y));
        DrawText(CVertex((a.x + b.x) / 2, y), text, textSize, 0, TA_BOTTOM | TA_CENTER, true);
        return;
    }
    CVertex p = a, q = b;
    double height = y;
    // Points and height are brought to paper millimetres first, so that paperOffset can be added
    // before the step to CAD. Only the y of the height point is used; its x of 0 is a filler.
    if (mode == MODE_WORLD) {
        p = WorldToPaper(p);
        q = WorldToPaper(q);
        height = WorldToPaper(CVertex(0, height)).y;
    }
    p = PaperToCad(p + paperOffset);
    q = PaperToCad(q + paperOffset);
    height = PaperToCad(CVertex(0, height + paperOffset.y)).y;
    cadControl->AddDimension(p.x, height, q.x, height, p.x, p.y, q.x, q.y, 2, 1, 66, 2.5, 5.5, 2.0, 0.0, textSize.y);
    cadControl->SetDimensionText(1, 0, text, 1, 0.0, 0);
    cadControl->EndElement();
}
