/*
 * Turns a range's rules into piles, in stages that build on each other. PlacePositions works out
 * the x values, AddPileAt stands a pile at each where the terrain and embedment lines give
 * elevations, and GeneratePiles sorts them, drops end piles that crowd another range and lays out
 * the joints. The sort has to come before the neighbour search, because the ends and the
 * neighbours are found by index. The joints come last, since they are checked against the piles
 * beside them.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "model/Case.h"
#include "util/Geometry.h"
#include "model/PlaceRange.h"
#include "model/Services.h"

namespace Dataset {

namespace {

bool IsPositiveNumber(double value) { return IsFiniteNumber(value) && value > 0; }

// A position within binary noise of a limit stands on it: 0.3 + 2 x 3 must
// not miss a limit at 6.3, nor leave the line that ends there.
double SnapToLimits(double p, double left, double right)
{
    if (std::abs(p - left) < LENGTH_EPSILON)
        return left;
    if (std::abs(p - right) < LENGTH_EPSILON)
        return right;
    return p;
}

// Pile positions by the allocation mode, or false when the rules cannot place
// piles. Positions are computed from their count, not by repeated addition.
bool PlacePositions(const CPlaceRange& range, std::vector<double>& positions)
{
    // The step must be a positive number, or the loops below would never leave the limits.
    const double step = range.GetEffectivePitch();
    const double left = range.fieldleft;
    const double right = range.fieldright;
    if (!IsPositiveNumber(step) || !IsJointLayoutUsable(range.len_maximum, range.round_val) ||
        !std::isfinite(left) || !std::isfinite(right))
        return false;
    double s = 0;
    switch (range.how) {
    case ALLOCATE_CENTRED: {
        // Centred: an odd count has a pile in the middle, an even one does not.
        const double n = std::trunc((right - left) / step + 1e-6);
        s = std::fmod(n, 2) != 0 ? (left + right) / 2 : (left + right + step) / 2;
        break;
    }
    case ALLOCATE_FROM_BASE: s = range.base_x; break;
    // One step before the first pile, because only the rightward loop runs and it begins at k = 1.
    case ALLOCATE_FROM_LEFT: s = left + range.base_left - step; break;
    case ALLOCATE_FROM_RIGHT: s = right - range.base_right; break;
    default: return false;
    }
    if (!std::isfinite(s))
        return false;
    if (range.how != ALLOCATE_FROM_LEFT) {
        for (double k = 0;; ++k) {
            const double p = s - k * step;
            if (!LengthLessEqual(left, p))
                break;
            if (positions.size() == MAX_RANGE_PILES)
                return false;
            positions.push_back(SnapToLimits(p, left, right));
        }
    }
    if (range.how != ALLOCATE_FROM_RIGHT) {
        // Begins at 1 because the leftward loop has already placed the start itself.
        for (double k = 1;; ++k) {
            const double p = s + k * step;
            if (!LengthLessEqual(p, right))
                break;
            if (positions.size() == MAX_RANGE_PILES)
                return false;
            positions.push_back(SnapToLimits(p, left, right));
        }
    }
    return true;
}

}  // namespace

void CPlaceRange::AddPileAt(double x)
{
    CCase* c = Services().GetCurrentCase();
    if (!c)
        return;
    const double g = c->GetLineElevation(LINE_PLANNED_TERRAIN, x);
    const double e = c->GetLineElevation(LINE_EMBEDMENT, x);
    if (g == UNSET_VALUE || e == UNSET_VALUE)
        return;
    double top = g - len_head;
    if (round_top > 0)
        top = RoundTo(top, round_top, ROUND_DOWN);
    const double length = RoundTo(top - (e - len_neire), round_val, ROUND_UP);
    const double bottom = top - length;
    if (!std::isfinite(top) || !std::isfinite(bottom))
        return;
    CPile pile(x, g, top, bottom);
    pile.SplitJointsEvenly(len_maximum);
    pile.CalcDrillLengths(c->strata);
    piles.push_back(std::move(pile));
}

int CPlaceRange::GeneratePiles()
{
    piles.clear();
    if (how < ALLOCATE_CENTRED || how > ALLOCATE_FROM_RIGHT)
        return -1;
    std::vector<double> positions;
    if (!PlacePositions(*this, positions))
        return 0;
    for (const double p : positions)
        AddPileAt(p);
    // Past this check a current case exists, as AddPileAt adds nothing without one.
    if (piles.empty())
        return 0;
    std::stable_sort(piles.begin(), piles.end(), [](const CPile& a, const CPile& b) { return a.x < b.x; });

    // The nearest piles of the other ranges to this range's ends: an end pile
    // within one diameter of one goes, and they stay the outer neighbours.
    CCase& c = *Services().GetCurrentCase();
    const CPile* outerLeft = nullptr;
    const CPile* outerRight = nullptr;
    double dLeft = UNSET_MAX;
    double dRight = UNSET_MAX;
    const double firstX = piles.front().x;
    const double lastX = piles.back().x;
    for (const CPlaceRange& other : c.placement.placements) {
        // Told apart by address, so this must be the case's own element and not a copy.
        if (&other == this)
            continue;
        for (const CPile& pile : other.piles) {
            if (std::abs(pile.x - firstX) < dLeft) {
                dLeft = std::abs(pile.x - firstX);
                outerLeft = &pile;
            }
            if (std::abs(pile.x - lastX) < dRight) {
                dRight = std::abs(pile.x - lastX);
                outerRight = &pile;
            }
        }
    }
    // The pipe diameter is in mm, the positions in m.
    const double diameter = zai.d / 1000;
    if (outerLeft && LengthLess(dLeft, diameter))
        piles.erase(piles.begin());
    // A lone pile may already have gone as the left end.
    if (outerRight && LengthLess(dRight, diameter) && !piles.empty())
        piles.pop_back();

    const int n = static_cast<int>(piles.size());
    std::vector<double> slip(n);
    for (int i = 0; i < n; ++i)
        slip[i] = c.GetLineElevation(LINE_SLIP, piles[i].x);
    const JointClearances avoid = GetClearances();
    // UNSET_VALUE switches off the weak-line check.
    const double weak = useWeakdepth != 0 ? weakdepth : UNSET_VALUE;
    // Left to right, so that the previous pile already has its new joints.
    for (int i = 0; i < n; ++i) {
        const CPile* previous = i > 0 ? &piles[i - 1] : outerLeft;
        piles[i].LayoutJoints(previous, len_maximum, len_minimum, round_val, slip[i], avoid, weak);
    }
    // A second pass, because the right neighbour's joints are laid out only now.
    for (int i = 0; i < n; ++i) {
        const CPile* left = i > 0 ? &piles[i - 1] : outerLeft;
        const CPile* right = i + 1 < n ? &piles[i + 1] : outerRight;
        piles[i].AdjustJointsToNeighbours(left, right, round_val, slip[i], avoid, weak);
    }
    return n;
}

}  // namespace Dataset
