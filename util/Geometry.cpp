/*
 * Compares points, intersects segments and rounds lengths, with tolerances that absorb the noise
 * of decimal values held in doubles. IntersectSegments first looks for a shared end, then rules
 * out parallel lines, computes where the two infinite lines meet and lets LiesOnSegment judge that
 * point against each segment. RoundTo snaps to a near whole or half step before it rounds. The
 * functions keep no state.
 */
#include "util/Geometry.h"

#include <algorithm>
#include <cmath>

using Dataset::CVertex;

namespace {

// hypot(dx, dy) < limit, without the hypot where either difference alone
// already reaches the limit (the common case on a long line).
bool CloserThan(const CVertex& a, const CVertex& b, double limit)
{
    const double dx = std::abs(a.x - b.x);
    const double dy = std::abs(a.y - b.y);
    // Written as negations so that a NaN difference also returns false.
    if (!(dx < limit) || !(dy < limit))
        return false;
    return std::hypot(dx, dy) < limit;
}

}  // namespace

bool IsSamePoint(const CVertex& a, const CVertex& b)
{
    return CloserThan(a, b, POINT_TOLERANCE);
}

double PointDistance(const CVertex& a, const CVertex& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

namespace {

// Expects q to be on the line through p1 and p2 already, so a range test on one axis is enough.
// The axis with the larger extent is used, since on a steep segment x hardly changes. The range
// excludes the ends; they count only through the tolerance t.
bool LiesOnSegment(double t, const CVertex& p1, const CVertex& p2, const CVertex& q)
{
    if (CloserThan(p1, q, t) || CloserThan(p2, q, t))
        return true;
    if (std::abs(p1.x - p2.x) > std::abs(p1.y - p2.y))
        return std::min(p1.x, p2.x) < q.x && q.x < std::max(p1.x, p2.x);
    return std::min(p1.y, p2.y) < q.y && q.y < std::max(p1.y, p2.y);
}

}  // namespace

// Returns -1 for parallel lines, otherwise 1 if the point lies on A plus 2 if it lies on B. On -1
// the output is not written.
int IntersectSegments(double t, const CVertex& a1, const CVertex& a2, const CVertex& b1,
                      const CVertex& b2, CVertex& out)
{
    for (const CVertex* a : {&a1, &a2}) {
        // Comes before the parallel tests, so two collinear segments that touch at an end still
        // give that point.
        if (IsSamePoint(*a, b1) || IsSamePoint(*a, b2)) {
            out = *a;
            return t == 0 ? 0 : 3;
        }
    }
    if (a1.x == a2.x && b1.x == b2.x)
        return -1;
    // Two horizontal lines have the slope product 0, which the later parallel test lets through;
    // they must stop here or the division becomes x / 0.
    if (a1.y == a2.y && b1.y == b2.y)
        return -1;
    const double dA = std::abs(a1.x - a2.x);
    const double dB = std::abs(b1.x - b2.x);
    if (dA < POINT_TOLERANCE && dB < POINT_TOLERANCE)
        return -1;
    // A vertical A has no usable slope, so its x is put into the line of B; the next branch does
    // the reverse.
    if (dA < POINT_TOLERANCE) {
        const double sB = (b2.y - b1.y) / (b2.x - b1.x);
        const double cB = b1.y - sB * b1.x;
        out.x = a1.x;
        out.y = sB * out.x + cB;
    } else if (dB < POINT_TOLERANCE) {
        const double sA = (a2.y - a1.y) / (a2.x - a1.x);
        const double cA = a1.y - sA * a1.x;
        out.x = b1.x;
        out.y = sA * out.x + cA;
    } else {
        const double sA = (a2.y - a1.y) / (a2.x - a1.x);
        const double cA = a1.y - sA * a1.x;
        const double sB = (b2.y - b1.y) / (b2.x - b1.x);
        const double cB = b1.y - sB * b1.x;
        // Equal size is not enough, as slopes 1 and -1 do cross; the product must be positive too.
        if (std::abs(std::abs(sA) - std::abs(sB)) < POINT_TOLERANCE && sA * sB > 0)
            return -1;
        // From sA * x + cA = sB * x + cB.
        out.x = (cB - cA) / (sA - sB);
        out.y = sA * out.x + cA;
    }
    return (LiesOnSegment(t, a1, a2, out) ? 1 : 0) + (LiesOnSegment(t, b1, b2, out) ? 2 : 0);
}

double RoundTo(double value, double unit, int mode)
{
    if (mode != ROUND_NEAREST && mode != ROUND_UP && mode != ROUND_DOWN)
        return value;
    double q = value / unit;
    const double whole = std::nearbyint(q);
    // 7.500000000000001 / 0.5 is a hair above 15; without the snap, rounding up would give 16
    // steps, or 8.0.
    if (std::abs(q - whole) < LENGTH_EPSILON) {
        q = whole;
    } else if (mode == ROUND_NEAREST) {
        // Doubling turns halves into whole numbers: 1.4999999999999998 becomes 3, then 1.5, which
        // std::round takes to 2.
        const double half = std::nearbyint(q * 2) / 2;
        if (std::abs(q - half) < LENGTH_EPSILON)
            q = half;
    }
    switch (mode) {
    case ROUND_NEAREST: return std::round(q) * unit;
    case ROUND_UP: return std::ceil(q) * unit;
    default: return std::floor(q) * unit;
    }
}

double DegToRad(double degrees) { return degrees / 180 * 3.14159265359; }
double RadToDeg(double radians) { return radians / 3.14159265359 * 180; }

bool IsNearlyEqual(double a, double b) { return std::abs(a - b) < NUMBER_TOLERANCE; }

bool IsFiniteNumber(double value)
{
    // isnormal is false for zero, hence the separate test; it also rejects NaN, infinities and
    // subnormal values.
    return value == 0 || std::isnormal(value);
}
