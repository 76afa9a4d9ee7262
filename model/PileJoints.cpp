#include "model/Pile.h"

#include <algorithm>
#include <cmath>

#include "model/Case.h"
#include "util/Geometry.h"
#include "model/Services.h"
#include "util/Vertex.h"

namespace Dataset {

namespace {

// The neighbour adjustment aims for a whole 6 m piece and leaves at least 3 m
// beside it, whatever the range's own pipe lengths.
constexpr double WHOLE_PIECE = 6.0;
constexpr double SHORTEST_BESIDE_WHOLE = 3.0;
constexpr double SHORTEST_STEP = 1.0;

bool IsPositiveNumber(double value) { return IsFiniteNumber(value) && value > 0; }

}  // namespace

bool IsJointLayoutUsable(double len_maximum, double round_val)
{
    return IsPositiveNumber(len_maximum) && IsPositiveNumber(round_val) &&
           (len_maximum - SHORTEST_STEP) / round_val < MAX_JOINT_STEPS;
}

void CPile::SplitJointsEvenly(double maxLen)
{
    joint.clear();
    const double length = top - bottom;
    if (!IsPositiveNumber(maxLen) || !std::isfinite(length) || length <= 0)
        return;
    const double n = std::trunc((length - 1e-6) / maxLen);
    const double s = RoundTo(length / (n + 1), 0.5, ROUND_NEAREST);
    double r = length - (n + 1) * s;
    if (s == maxLen)
        r = 0;
    // The top segment takes the remainder.
    double cur = s + r;
    while (top - cur - 1e-6 > bottom && GetJointCount() < MAX_PILE_JOINTS) {
        joint.push_back(top - cur);
        if (LengthLess(length, cur + maxLen))
            break;
        cur += s;
    }
}

void CPile::LayoutJoints(const CPile* previous, double len_maximum, double len_minimum, double round_val,
                         double slip, const JointClearances& avoid, double weak)
{
    if (!IsJointLayoutUsable(len_maximum, round_val) || !std::isfinite(top) || !std::isfinite(bottom))
        return;
    // Bottom-up: each pass keeps the longest step whose joint keeps its
    // clearances, or the step that reaches the head. A pass that accepts
    // nothing repeats the last accepted step.
    std::vector<double> laid;
    double base = bottom;
    double chosen = 0;
    while (static_cast<int>(laid.size()) < MAX_PILE_JOINTS) {
        for (int k = 0;; ++k) {
            // From k, not by repeated addition: 1.0 + 0.2 + 0.2 ... never meets 6.0.
            const double step = SHORTEST_STEP + k * round_val;
            if (!LengthLessEqual(step, len_maximum))
                break;
            if (!IsJointAcceptable(base + step, avoid, slip, previous, weak))
                continue;
            chosen = step;
            if (std::abs(base + step - top) < 1e-4)
                break;
        }
        if (chosen == 0)
            chosen = len_maximum;
        base += chosen;
        if (std::abs(top - base) < 1e-4 || base > top)
            break;
        laid.push_back(base);
    }
    joint.assign(laid.rbegin(), laid.rend());
    if (joint.empty())
        return;

    // A top segment too short, or a top joint too close to a line, moves down
    // whole steps, but not past the next joint plus the shortest top segment.
    const double h = GetJointElevation(1);
    const double start = joint[0];
    for (int k = 1; k <= MAX_JOINT_STEPS; ++k) {
        if (!LengthLess(GetSegmentLength(0), len_minimum) && IsJointAcceptable(joint[0], avoid, slip, previous, weak))
            break;
        if (LengthLessEqual(joint[0], h + len_minimum))
            break;
        joint[0] = start - k * round_val;
    }
    // Two top segments that fit into one pipe become one.
    if (len_maximum - (GetSegmentLength(0) + GetSegmentLength(1)) > -1e-6)
        joint.erase(joint.begin());
}

void CPile::AdjustJointsToNeighbours(const CPile* left, const CPile* right, double round_val, double slip,
                                     const JointClearances& avoid, double weak)
{
    if (!IsPositiveNumber(round_val))
        return;
    const int c = GetSegmentCount();
    for (int i = 0; i < c; ++i) {
        const double s = GetSegmentLength(i);
        double f = 0;
        for (int k = 1; k <= 6 && f == 0; ++k)
            if (std::abs(s - (WHOLE_PIECE - k * round_val)) < 1e-5)
                f = k * round_val;
        if (f == 0)
            continue;
        // The segment grows by f to a whole piece; the one beside it gives f.
        const int beside = i < c - 1 ? i + 1 : i - 1;
        if (beside < 0)
            continue;
        const double t = GetSegmentLength(beside);
        if (LengthLessEqual(t, SHORTEST_BESIDE_WHOLE + f - round_val) || std::abs(t - WHOLE_PIECE) < 1e-5)
            continue;
        const int moved = i < c - 1 ? i : i - 1;
        const double g = i < c - 1 ? joint[moved] - f : joint[moved] + f;
        if (IsJointAcceptable(g, avoid, slip, left, weak) && IsJointAcceptable(g, avoid, slip, right, weak)) {
            joint[moved] = g;
            return;
        }
    }
}

bool CPile::IsJointAcceptable(double y, const JointClearances& avoid, double slip, const CPile* other,
                              double weak) const
{
    if (LengthLess(std::abs(slip - y), avoid.avoid_0))
        return false;
    if (weak != UNSET_VALUE && LengthLess(std::abs(slip + weak - y), avoid.avoid_2))
        return false;
    if (other && !other->IsClearOfJoints(y, avoid.avoid_1))
        return false;
    return true;
}

int CPile::FindNearestJoint(double y) const
{
    const int count = GetJointCount();
    if (count == 0)
        return 0;
    int nearest = 0;
    double best = std::abs(joint[0] - y);
    for (int i = 1; i < count; ++i) {
        const double d = std::abs(joint[i] - y);
        if (LengthLess(d, best)) {
            best = d;
            nearest = i;
        }
    }
    return LengthLess(std::abs(bottom - y), best) ? count : nearest;
}

double CPile::GetDistanceToNearestJoint(double y) const
{
    if (joint.empty())
        return std::abs(bottom - y);
    const int k = std::min(FindNearestJoint(y), GetJointCount() - 1);
    return std::abs(joint[k] - y);
}

bool CPile::IsClearOfJoints(double y, double clearance) const
{
    return !LengthLess(GetDistanceToNearestJoint(y), clearance);
}

double CPile::ClampJointMove(int i, double y, double maxLen, double step) const
{
    const int n = GetJointCount();
    if (i < 0 || i > n)
        return UNSET_VALUE;
    const double cur = GetJointElevation(i);
    const double above = GetSegmentTop(i);
    const bool hasBelow = i < n;  // the toe has nothing below it
    const double below = GetJointElevation(i + 1);
    const double moved = cur + RoundTo(y - cur, step, ROUND_NEAREST);

    const double segA = above - moved;
    if (LengthLess(maxLen, segA))
        return hasBelow ? std::max(above - maxLen, below + step) : above - maxLen;
    if (LengthLessEqual(segA, 0))
        return hasBelow ? std::min(above - step, below + maxLen) : above - step;
    if (hasBelow) {
        const double segB = moved - below;
        if (LengthLess(maxLen, segB))
            return std::min(above - step, below + maxLen);
        if (LengthLessEqual(segB, 0))
            return std::max(above - maxLen, below + step);
    }
    return moved;
}

void CPile::SetJointElevation(int i, double value)
{
    const int n = GetJointCount();
    if (i < 0 || i > n)
        return;
    if (i == n)
        bottom = value;
    else
        joint[i] = value;
    // Typed decimals and computed joints differ by binary noise; within it they
    // are the same elevation, and an empty segment would remain.
    for (int k = 0; k < n; ++k) {
        if (std::abs(joint[k] - GetJointElevation(k + 1)) < LENGTH_EPSILON) {
            joint.erase(joint.begin() + k);
            return;
        }
    }
}

void CPile::RemoveJoint(int i, double maxLen)
{
    if (i < 0 || i >= GetJointCount())
        return;
    joint.erase(joint.begin() + i);
    std::vector<double> caps;
    bool exceeded = false;
    for (int k = 0; k < GetSegmentCount(); ++k) {
        const double length = GetSegmentLength(k);
        exceeded = exceeded || LengthLess(maxLen, length);
        caps.push_back(std::min(length, maxLen));
    }
    if (!exceeded)
        return;
    // Rebuilt from the head on the rounded lengths: the pile gets shorter.
    double running = top;
    for (size_t k = 0; k < caps.size(); ++k) {
        running -= caps[k];
        if (k + 1 < caps.size())
            joint[k] = running;
        else
            bottom = running;
    }
    const CCase* c = Services().GetCurrentCase();
    CalcDrillLengths(c ? c->strata : std::vector<CPolygon>());
}

}  // namespace Dataset
