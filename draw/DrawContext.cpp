/*
 * Maps points between the world (the section), the paper, the screen and the CAD drawing, and
 * holds the zoom and pan of the view. SetWorldRange stores the section's range and has Layout
 * derive the paper size and margins, on which the conversions rest; Fit then needs that size and
 * the client size to set zoom and centre. World and screen meet by way of paper, so zooming and
 * panning change only the last step. The drawing setters at the end work with or without a device
 * context.
 */
#include "draw/DrawContext.h"

#include <algorithm>
#include <cmath>

#include "util/Geometry.h"

using Dataset::CVertex;

namespace {

// Beyond any surface, and still safe to hand to the painter.
constexpr double PIXEL_LIMIT = 1 << 30;

// Converting a double outside the range of int is undefined, so far points are held at the limit.
// At 2^30 there is still room in an int to add half the client size.
int TruncPixel(double v)
{
    if (!(v > -PIXEL_LIMIT))  // NaN too
        return -static_cast<int>(PIXEL_LIMIT);
    if (v > PIXEL_LIMIT)
        return static_cast<int>(PIXEL_LIMIT);
    return static_cast<int>(v);
}

constexpr double kScaleSteps[] = {10, 20, 25, 50, 100, 200, 250, 500, 1000, 2500};
constexpr double kPaperWidths[] = {841, 594, 420, 297};
constexpr const char* kPaperLabels[] = {"(A1)", "(A2)", "(A3)", "(A4)"};
constexpr int kIndexedScales[] = {1000, 500, 250, 200, 100, 50, 25, 20, 10};
constexpr double kLabelledScales[] = {5000, 2500, 2000, 1000, 500, 250, 200, 100, 50, 25, 20, 10};
// A wheel factor at or below zero would turn the picture inside out.
constexpr double MIN_WHEEL_FACTOR = 0.1;

}  // namespace

CDrawContext::CDrawContext() { scale = ChooseScale(PAPER_A1); }

// The drawing targets, the world mode, a running pan and scaleIndex are not copied; they stay this
// context's own.
void CDrawContext::CopySettings(const CDrawContext& s)
{
    zoomed = s.zoomed;
    worldMin = s.worldMin;
    worldMax = s.worldMax;
    size = s.size;
    margin = s.margin;
    quantityTitleWidth = s.quantityTitleWidth;
    clientSize = s.clientSize;
    zoom = s.zoom;
    centre = s.centre;
    panStartCentre = s.panStartCentre;
    panStartPoint = s.panStartPoint;
    paper = s.paper;
    scale = s.scale;
    cadTextFactor = s.cadTextFactor;
    layerOn = s.layerOn;
    layerPrefix = s.layerPrefix;
    paperOffset = s.paperOffset;
    cadOffset = s.cadOffset;
}

// Returns the mode before, so that a caller can put it back.
int CDrawContext::SetWorldMode(int newMode) { return std::exchange(mode, newMode); }

void CDrawContext::SetWorldRange(const CVertex& lowerLeft, const CVertex& upperRight)
{
    worldMin = lowerLeft;
    worldMax = upperRight;
    Layout();
}

bool CDrawContext::IsLayerOn(int row) const
{
    return row >= 0 && row < CAD_LAYER_COUNT && layerOn[static_cast<size_t>(row)] != 0;
}

double CDrawContext::ChooseScale(int paperIndex) const
{
    const double width = paperIndex >= 0 && paperIndex < 4 ? kPaperWidths[paperIndex] : kPaperWidths[0];
    // World metres to millimetres over the paper's width: 50 m on A1 gives 59.5, and the next
    // larger step is 100. A value equal to a step moves on to the following one, and past 2500 the
    // value itself is the scale.
    const double v = (worldMax.x - worldMin.x) * 1000 / width;
    for (double step : kScaleSteps)
        if (step > v)
            return step;
    return v;
}

void CDrawContext::Layout()
{
    // The layout is reckoned for A1 whatever paper is set.
    const double s = ChooseScale(PAPER_A1);
    const CVertex e = worldMax - worldMin;
    size.x = e.x / s * 1000 + margin.x;
    const double h = e.y / s * 1000 + 20;
    size.y = RoundTo(size.x * 0.7, 1, ROUND_NEAREST);
    // With 50 by 20 m at 1:100 and margin.x at 60, size.x is 560, size.y 392 and h 220, so
    // margin.y takes the remaining 172. At 30 m height only 72 would remain, and the minimum of
    // 140 applies.
    margin.y = std::max(size.y - h, 140.0);
    // Centres the drawing on an A1 sheet; for a CAD control the offset is dropped again below.
    paperOffset = CVertex((841 - size.x) / 2, (594 - size.y) / 2);
    if (cadControl) {
        paperOffset = CVertex(0, 0);
        cadOffset = CVertex(cadOriginX, 10);
    }
}

void CDrawContext::Fit()
{
    // zoom is paper units per pixel, and the larger ratio is the tighter side. A size of 560 by
    // 392 in a window of 800 by 400 gives 0.7 and 0.98, hence a zoom of 1.078 with the border.
    const double f = std::max(size.x / clientSize.cx, size.y / clientSize.cy);
    zoom = 1.1 * f;
    centre = CVertex(size.x * 0.5, size.y * 0.5);
    zoomed = false;
}

// Layout makes the divisor the section's width at the chosen scale, so this comes to scale / 1000:
// 0.1 at 1:100. Both axes use it.
double CDrawContext::GetWorldPerPaper() const { return (worldMax.x - worldMin.x) / (size.x - margin.x); }

double CDrawContext::GetAnnotationScale() const { return std::min(1.0, 0.2 * size.x / (worldMax.x - worldMin.x)); }

std::string CDrawContext::GetPaperScaleLabel() const
{
    std::string label = paper >= 0 && paper < 4 ? kPaperLabels[paper] : "";
    // A valid scaleIndex goes before scale, which counts only when it equals a listed value
    // exactly; otherwise the label is the paper alone.
    if (scaleIndex >= 0 && scaleIndex < 9)
        return label + "S=1:" + std::to_string(kIndexedScales[scaleIndex]);
    for (double s : kLabelledScales)
        if (scale == s)
            return label + "S=1:" + std::to_string(static_cast<int>(s));
    return label;
}

double CDrawContext::GetTextScale() const
{
    // Relative to 1:100, so 1:500 gives 5 and an unlisted scale 1.
    if (scaleIndex >= 0 && scaleIndex < 9)
        return kIndexedScales[scaleIndex] / 100.0;
    for (double s : kLabelledScales)
        if (scale == s)
            return s / 100;
    return 1.0;
}

PixelPoint CDrawContext::PaperToScreen(const CVertex& p) const
{
    // Paper y runs up and screen y down, hence the minus. The pixels are truncated, so
    // ScreenToPaper does not give back the exact point.
    return {clientSize.cx / 2 + TruncPixel((p.x - centre.x) / zoom),
            clientSize.cy / 2 - TruncPixel((p.y - centre.y) / zoom)};
}

CVertex CDrawContext::ScreenToPaper(const PixelPoint& s) const
{
    return CVertex((s.x - clientSize.cx / 2.0) * zoom + centre.x, (clientSize.cy / 2.0 - s.y) * zoom + centre.y);
}

CVertex CDrawContext::PaperToWorld(const CVertex& p) const
{
    const double r = GetWorldPerPaper();
    return CVertex((p.x - margin.x) * r + worldMin.x, (p.y - margin.y) * r + worldMin.y);
}

CVertex CDrawContext::WorldToPaper(const CVertex& w) const
{
    const double r = GetWorldPerPaper();
    return CVertex((w.x - worldMin.x) / r + margin.x, (w.y - worldMin.y) / r + margin.y);
}

CVertex CDrawContext::PaperToCad(const CVertex& p) const { return WorldToCad(PaperToWorld(p)); }

CVertex CDrawContext::ScreenToWorld(const PixelPoint& s) const { return PaperToWorld(ScreenToPaper(s)); }

PixelPoint CDrawContext::WorldToScreen(const CVertex& w) const { return PaperToScreen(WorldToPaper(w)); }

void CDrawContext::ZoomAt(short delta, const PixelPoint& cursor)
{
    // Taken before zoom changes: q is the paper point under the cursor, and shrinking its distance
    // to the centre by the same factor keeps it there.
    const CVertex q = ScreenToPaper(cursor);
    const CVertex d = centre - q;
    // One wheel notch of 120 gives 1.128, one of -120 gives 0.888; a delta of -1200 would give
    // -0.192 and is held at 0.1.
    const double f = std::max(delta * 0.001 + 1.008, MIN_WHEEL_FACTOR);
    zoom = zoom / f;
    centre = q + d / f;
    zoomed = true;
}

void CDrawContext::BeginPan(const PixelPoint& cursor)
{
    // A fitted view does not pan; ZoomAt has to come first, and Fit switches panning off again.
    if (!zoomed)
        return;
    panStartPoint = cursor;
    panStartCentre = centre;
    panning = true;
}

void CDrawContext::EndPan(const PixelPoint&) { panning = false; }

void CDrawContext::Pan(const PixelPoint& cursor)
{
    if (!panning)
        return;
    // Reckoned from the start of the drag, not from the last move, so rounding does not add up. At
    // zoom 0.5 a drag of 10 pixels to the right moves the centre 5 to the left, and the picture
    // follows the cursor.
    centre = panStartCentre + CVertex((panStartPoint.x - cursor.x) * zoom, -(panStartPoint.y - cursor.y) * zoom);
}

ScopedSectionClip::ScopedSectionClip(CDrawContext& ctx) : dc_(ctx.dc)
{
    if (!dc_)
        return;
    // The margin is the paper point of worldMin, so the clip keeps what lies right of and above
    // the section's lower left corner.
    const PixelPoint corner = ctx.PaperToScreen(ctx.margin);
    // The band's top line lies on the corner's row: it stays out.
    dc_->PushClipRect(corner.x, -static_cast<int>(PIXEL_LIMIT), static_cast<int>(PIXEL_LIMIT), corner.y);
}

ScopedSectionClip::~ScopedSectionClip()
{
    // dc_ was stored at construction, so the pop goes to the context that got the push.
    if (dc_)
        dc_->PopClip();
}

// Without a device context this and the setters below return their argument, so drawing code can
// set and restore without a test of its own.
DcPen CDrawContext::SelectPen(const DcPen& pen) { return dc ? dc->SelectPen(pen) : pen; }

DcBrush CDrawContext::SelectBrush(const DcBrush& brush) { return dc ? dc->SelectBrush(brush) : brush; }

COLORREF CDrawContext::SetTextColor(COLORREF colour) { return dc ? dc->SetTextColor(colour) : colour; }

unsigned CDrawContext::SetTextAlign(unsigned alignment) { return dc ? dc->SetTextAlign(alignment) : alignment; }

int CDrawContext::SetBkMode(int bkMode) { return dc ? dc->SetBkMode(bkMode) : bkMode; }
