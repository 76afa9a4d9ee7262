/*
 * Measures open lines and closed polygons. Crossing a segment with the outline is the shared step:
 * the inside test counts the crossings, the label point lies midway between two of them, and
 * containment tests one polygon's label point against the other. Polygons have to repeat their
 * first point at the end, because edges are read only between stored neighbours. An elevation that
 * does not exist comes back as UNSET_VALUE, which callers must test before calculating with it.
 */
#include "model/Line.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "util/Geometry.h"
#include "util/Runtime.h"

namespace Dataset {

CLine CLine::IntersectSegment(const CVertex& a, const CVertex& b) const
{
    CLine result;
    result.points.push_back(a);
    result.points.push_back(b);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        CVertex crossing;
        if (IntersectSegments(POINT_TOLERANCE, points[i], points[i + 1], a, b, crossing) == 3)
            result.points.push_back(crossing);
    }
    result.SortByDistance();
    return result;
}

void CLine::SortByDistance()
{
    if (points.size() < 2)
        return;
    const CVertex origin = points.front();
    // The first point is the origin and stays in place; the stable sort keeps equally distant
    // points in the order they were added.
    std::stable_sort(points.begin() + 1, points.end(), [&](const CVertex& p, const CVertex& q) {
        return PointDistance(origin, p) < PointDistance(origin, q);
    });
}

void CLine::GetBoundingBox(CVertex& min, CVertex& max) const
{
    min.x = min.y = UNSET_MAX;
    max.x = max.y = UNSET_VALUE;
    for (const CVertex& p : points) {
        min.x = std::min(min.x, p.x);
        min.y = std::min(min.y, p.y);
        max.x = std::max(max.x, p.x);
        max.y = std::max(max.y, p.y);
    }
}

double CLine::GetElevation(double x, bool takeMax)
{
    // This changes the stored order, so an index into points taken earlier may name a different
    // point afterwards.
    if (!points.empty() && points.front().x > points.back().x)
        std::reverse(points.begin(), points.end());
    return GetElevationAt(x, takeMax);
}

double CLine::GetElevationAt(double x, bool takeMax) const
{
    if (points.empty())
        return UNSET_VALUE;
    // A line stored right to left is read from its last point, as if reversed.
    const bool reversed = points.front().x > points.back().x;
    const size_t n = points.size();
    auto at = [&](size_t i) -> const CVertex& { return reversed ? points[n - 1 - i] : points[i]; };
    double lowest = UNSET_MAX;
    double highest = UNSET_VALUE;
    for (size_t i = 0; i + 1 < n; ++i) {
        const CVertex& p = at(i);
        const CVertex& q = at(i + 1);
        if (!(p.x <= x && x <= q.x))
            continue;
        double value;
        // A vertical segment has no slope to divide by, so one of its ends is taken. For (0,10),
        // (5,10), (5,14), (10,14) at x = 5 the segments give 10, 10, 14, or 10, 14, 14 with
        // takeMax, so the answer is 10 or 14.
        if (p.x == q.x)
            value = takeMax ? std::max(p.y, q.y) : std::min(p.y, q.y);
        else
            value = p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    if (lowest == UNSET_MAX)
        return UNSET_VALUE;
    return takeMax ? highest : lowest;
}

double CLine::GetMaxElevation() const
{
    if (points.empty())
        return UNSET_VALUE;
    double highest = UNSET_VALUE;
    for (const CVertex& p : points)
        highest = std::max(highest, p.y);
    return highest;
}

CVertex CLine::GetNearestVertex(const CVertex& p) const
{
    CVertex nearest;
    double best = UNSET_MAX;
    for (const CVertex& v : points) {
        const double d = PointDistance(v, p);
        if (d < best) {
            best = d;
            nearest = v;
        }
    }
    return nearest;
}

double CLine::GetBendAngle(int i) const
{
    if (i <= 0 || i + 1 >= static_cast<int>(points.size()))
        return 0;
    const CVertex d1 = points[i] - points[i - 1];
    const CVertex d2 = points[i + 1] - points[i];
    // Both directions are angles from the y axis, so a left turn is positive: from (1,0) to (0,1)
    // gives 90 - 0 = 90.
    return RadToDeg(std::atan2(d1.x, d1.y) - std::atan2(d2.x, d2.y));
}

double CPolygon::GetArea() const
{
    if (points.size() < 3)
        return 0;
    // Each edge adds twice its signed trapezoid down to the x axis. For (0,0), (2,0), (2,2),
    // (0,2), (0,0) only the top edge counts: (2 + 2) * (2 - 0) = 8, so the area is 4.
    double sum = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i)
        sum += (points[i].y + points[i + 1].y) * (points[i].x - points[i + 1].x);
    return sum / 2;
}

bool CPolygon::IsPointInside(const CVertex& p) const
{
    CVertex min, max;
    GetBoundingBox(min, max);
    if (p.x < min.x || p.x > max.x || p.y < min.y || p.y > max.y)
        return false;
    // From an inside point, a segment ending far outside crosses the outline an odd number of
    // times. The slant keeps it from running along horizontal or vertical edges.
    const CLine crossings = IntersectSegment(p, CVertex(p.x + 3333333, p.y + 5555555));
    return (crossings.points.size() - 2) % 2 == 1;
}

void CPolygon::GetLabelProbe(CVertex& top, CVertex& bottom) const
{
    CVertex min, max;
    GetBoundingBox(min, max);
    const double mx = (min.x + max.x) / 2;
    top = CVertex(mx, max.y + 10);
    bottom = CVertex(mx, min.y - 10);
}

CVertex CPolygon::CalcLabelPoint() const
{
    CVertex top, bottom;
    GetLabelProbe(top, bottom);
    // The probe ends 10 m beyond the box on both sides, so its first and last points are top and
    // bottom, and only crossings lie between them.
    const std::vector<CVertex> probe = IntersectSegment(top, bottom).points;
    return LabelBetweenTopCrossings(top, {probe.begin() + 1, probe.end() - 1});
}

CVertex LabelBetweenTopCrossings(const CVertex& top, std::vector<CVertex> crossings)
{
    CLine sorted;
    sorted.points = std::move(crossings);
    sorted.points.insert(sorted.points.begin(), top);
    sorted.SortByDistance();
    std::vector<CVertex>& p = sorted.points;
    // A probe through a vertex meets both of its edges there: counted twice,
    // that point would put the label on the outline.
    p.erase(std::unique(p.begin() + 1, p.end(), [](const CVertex& a, const CVertex& b) { return IsSamePoint(a, b); }),
            p.end());
    // Index 0 is top itself, so two crossings need three points. With crossings at 20, 12, 8 and 5
    // below top, the label goes to 16, inside the uppermost part.
    if (p.size() < 3)
        return CVertex();
    return CVertex(top.x, (p[1].y + p[2].y) / 2);
}

bool CPolygon::Contains(const CPolygon& other) const
{
    // The areas are signed, so this compares sizes only when both polygons run counter-clockwise.
    if (other.GetArea() > GetArea())
        return false;
    return IsPointInside(other.CalcLabelPoint());
}

void CPolygon::SetRandomColor()
{
    std::mt19937& random = ProgramRandom();
    const COLORREF red = 128 + random() % 128;
    const COLORREF green = 128 + random() % 128;
    const COLORREF blue = 128 + random() % 128;
    // Channels of 128 to 255 give pale fills; red sits in the low byte, as COLORREF expects.
    fill = red + green * 256 + blue * 65536;
}

}  // namespace Dataset
