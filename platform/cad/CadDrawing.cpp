/*
 * Turns a recorded drawing into facts that can be drawn: alignment enums, sheet size and position,
 * a bounding box, and the finished geometry of a dimension. LayOutDimension takes its sizes in
 * paper millimetres and multiplies them by the paper unit it is given, so its results are in CAD
 * units. When a dimension has no text of its own, the measured length passes through
 * FormatMeasurement. Lookups by index return null for a bad index, so callers must test the
 * pointer.
 */
#include "platform/cad/CadDrawing.h"

#include <algorithm>
#include <cmath>

namespace cad {

HAlign HorizontalAlign(int alignment)
{
    // TA_CENTER (6) includes the bit of TA_RIGHT (2).
    if ((alignment & ALIGN_CENTRE) == ALIGN_CENTRE)
        return HAlign::Centre;
    // Reached only once the full centre pattern has failed, so the order of the two tests matters:
    // 6 & 2 is non-zero and would read as right.
    if (alignment & ALIGN_RIGHT)
        return HAlign::Right;
    return HAlign::Left;
}

VAlign VerticalAlign(int alignment)
{
    // TA_BASELINE (24) includes the bit of TA_BOTTOM (8).
    if ((alignment & ALIGN_BASELINE) == ALIGN_BASELINE)
        return VAlign::Baseline;
    if (alignment & ALIGN_BOTTOM)
        return VAlign::Bottom;
    return VAlign::Top;
}

const CadPen* CadDrawing::PenAt(int index) const
{
    // The sign is tested before the cast, so that -1 does not turn into a huge size_t. The pointer
    // goes stale when the vector grows.
    return index >= 0 && index < static_cast<int>(pens.size()) ? &pens[static_cast<size_t>(index)] : nullptr;
}

const CadLayer* CadDrawing::LayerAt(int index) const
{
    return index >= 0 && index < static_cast<int>(layers.size()) ? &layers[static_cast<size_t>(index)] : nullptr;
}

CadPoint CadDrawing::SheetSize() const
{
    static constexpr double sizes[4][2] = {{841, 594}, {594, 420}, {420, 297}, {297, 210}};
    // A code outside 1 to 4 selects row 0 of the table.
    const int code = paper.size >= 1 && paper.size <= 4 ? paper.size : 1;
    CadPoint size{sizes[code - 1][0], sizes[code - 1][1]};
    // The table holds landscape sizes, so portrait exchanges the sides: code 4 gives 210 x 297. An
    // orientation other than 0 stays landscape.
    if (paper.orientation == 0)
        std::swap(size.x, size.y);
    return size;
}

CadPoint CadDrawing::ToSheet(const CadPoint& p) const
{
    const double k = PaperUnit();
    // At scale 500 the paper unit is 0.5, so a point 10 units right of the origin lands 20 mm
    // right of sheetX.
    return {(p.x - origin.x) / k + origin.sheetX, (p.y - origin.y) / k + origin.sheetY};
}

namespace {

void Grow(const CadPoint& p, CadPoint& lo, CadPoint& hi, bool& any)
{
    // The first point sets both corners, so whatever the caller had in lo and hi never enters the
    // box.
    if (!any) {
        lo = hi = p;
        any = true;
        return;
    }
    lo.x = std::min(lo.x, p.x);
    lo.y = std::min(lo.y, p.y);
    hi.x = std::max(hi.x, p.x);
    hi.y = std::max(hi.y, p.y);
}

}  // namespace

bool DrawingBounds(const CadDrawing& drawing, CadPoint& lo, CadPoint& hi)
{
    bool any = false;
    for (const CadElement& element : drawing.elements) {
        if (const auto* line = std::get_if<CadPolyline>(&element.shape)) {
            for (const CadPoint& p : line->points)
                Grow(p, lo, hi, any);
        } else if (const auto* hatch = std::get_if<CadHatch>(&element.shape)) {
            for (const CadPoint& p : hatch->points)
                Grow(p, lo, hi, any);
        } else if (const auto* text = std::get_if<CadText>(&element.shape)) {
            // Only the anchor of a text counts, not the area its characters cover. Dimensions
            // likewise count by their four defining points, without arrows or text.
            Grow(text->at, lo, hi, any);
        } else if (const auto* dim = std::get_if<CadDimension>(&element.shape)) {
            Grow(dim->lineFrom, lo, hi, any);
            Grow(dim->lineTo, lo, hi, any);
            Grow(dim->first, lo, hi, any);
            Grow(dim->second, lo, hi, any);
        }
    }
    // On false, lo and hi still hold what the caller passed in.
    return any;
}

namespace {

CadPoint Add(const CadPoint& a, const CadPoint& b) { return {a.x + b.x, a.y + b.y}; }
CadPoint Sub(const CadPoint& a, const CadPoint& b) { return {a.x - b.x, a.y - b.y}; }
CadPoint Mul(const CadPoint& a, double k) { return {a.x * k, a.y * k}; }
double Dot(const CadPoint& a, const CadPoint& b) { return a.x * b.x + a.y * b.y; }

}  // namespace

DimensionGeometry LayOutDimension(const CadDimension& d, double paperUnit)
{
    DimensionGeometry g;
    const double beyond = d.sizes[0] * paperUnit;
    const double gap = d.sizes[1] * paperUnit;
    const double arrow = d.sizes[2] * paperUnit;
    const double textGap = d.sizes[3] * paperUnit;
    g.textHeight = d.sizes[4] * paperUnit;

    CadPoint u = Sub(d.lineTo, d.lineFrom);
    const double length = std::hypot(u.x, u.y);
    // A line of no length has no direction, so the x axis stands in and the division by zero is
    // avoided.
    u = length > 0 ? Mul(u, 1 / length) : CadPoint{1, 0};
    g.line = {d.lineFrom, d.lineTo};
    // Projecting on the line's direction measures along the line only: points (0,0) and (3,4) with
    // a horizontal line give 3, not 5. The absolute value makes their order irrelevant.
    g.measurement = std::abs(Dot(Sub(d.second, d.first), u));

    for (const CadPoint& p : {d.first, d.second}) {
        const CadPoint foot = Add(d.lineFrom, Mul(u, Dot(Sub(p, d.lineFrom), u)));
        const CadPoint v = Sub(foot, p);
        const double reach = std::hypot(v.x, v.y);
        // A point on the line gives no direction to normalise, and a gap that reaches the far end
        // leaves nothing to draw. With reach 2, beyond 1 and gap 3 the extension is dropped.
        if (reach <= 0 || gap >= reach + beyond)
            continue;
        const CadPoint nv = Mul(v, 1 / reach);
        g.extensions.push_back({{Add(p, Mul(nv, gap)), Add(foot, Mul(nv, beyond))}, p});
    }

    // Arrow tips on the ends of the line, pointing outwards.
    const CadPoint side{-u.y, u.x};
    // Half the width is a sixth of the length, so an arrow is three times as long as it is wide.
    const double halfWidth = arrow / 6;
    const CadPoint tips[2] = {d.lineFrom, d.lineTo};
    const CadPoint inward[2] = {u, Mul(u, -1)};
    for (int i = 0; i < 2; ++i) {
        const CadPoint base = Add(tips[i], Mul(inward[i], arrow));
        g.arrows[static_cast<size_t>(i)] = {tips[i], Add(base, Mul(side, halfWidth)), Sub(base, Mul(side, halfWidth))};
    }

    // The text stands on the side of the line away from the measured points,
    // its foot towards the line.
    const CadPoint mid = Mul(Add(d.lineFrom, d.lineTo), 0.5);
    const CadPoint measured = Mul(Add(d.first, d.second), 0.5);
    CadPoint up = side;
    const double away = Dot(Sub(mid, measured), side);
    // A negative projection means that the side vector points towards the measured points, so it
    // is flipped. When they lie level with the line, the tie goes to the direction that does not
    // point down.
    if (away < 0 || (away == 0 && side.y < 0))
        up = Mul(side, -1);
    g.textAt = Add(mid, Mul(up, textGap));
    // The text's up direction is a quarter turn ahead of its baseline: up (0,1) gives angle 0.
    g.textAngle = std::atan2(up.y, up.x) - std::acos(-1.0) / 2;
    if (d.label.visible != 0)
        g.text = d.label.mode == 1 ? d.label.text : FormatMeasurement(g.measurement);
    return g;
}

std::string FormatMeasurement(double value)
{
    std::string text = FormatDouble(value, 3);
    // Without a point the zeros are significant, so "100" must stay whole, while "2.500" becomes
    // "2.5" and "3.000" becomes "3".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
}

double TextWidthInCells(const std::string& utf8)
{
    // In CP932 a half-width character is one byte and a full-width one two.
    return static_cast<double>(Utf8ToAnsi(utf8).size()) / 2;
}

}  // namespace cad
