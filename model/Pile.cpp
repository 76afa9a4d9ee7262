/*
 * Derives a pile's table quantities from its elevations, joints and drilling records without
 * changing the pile. The joint accessor returns the toe one past the last joint, so each segment
 * is the gap between two neighbouring elevations. Class lengths and steel weight add lengths
 * already rounded to 0.1 m, while fill volumes use the exact length, so the totals need not agree
 * to the last digit.
 */
#include "model/Pile.h"

#include <cmath>

#include "util/Geometry.h"
#include "model/PipeMaterial.h"
#include "util/Vertex.h"

namespace Dataset {

namespace {

constexpr double PI = 3.14159265359;

}  // namespace

double CPile::GetJointElevation(int i) const
{
    if (i < 0 || i > GetJointCount())
        return UNSET_VALUE;
    return i == GetJointCount() ? bottom : joint[i];
}

double CPile::GetSegmentTop(int i) const
{
    if (i < 0 || i > GetJointCount())
        return UNSET_VALUE;
    return i == 0 ? top : joint[i - 1];
}

double CPile::GetSegmentLength(int i) const
{
    if (i < 0 || i > GetJointCount())
        return UNSET_VALUE;
    return RoundTo(GetSegmentTop(i) - GetJointElevation(i), 0.1, ROUND_NEAREST);
}

double CPile::GetRawSegmentLength(int i, int n) const
{
    const int c = GetJointCount();
    if (i == 0)
        return c == 0 ? GetLength() : top - joint[0];
    // The toe piece always takes the last of the n columns, and unused ones before it show 0. Head
    // 10, joints 7 and 3, toe 0 with n = 4 gives 3, 4, 0, 3, and index 4 gives the whole 10.
    if (i == n - 1)
        return c == 0 ? 0 : joint[c - 1] - bottom;
    if (i == n || i == -1)
        return GetLength();
    if (i > 0 && i < c)
        return joint[i - 1] - joint[i];
    return 0;
}

int CPile::GetLengthClass(double length)
{
    // A length on a limit belongs to the longer class: 2.0 is CLASS_2_TO_3 and 6.0 is
    // CLASS_6_TO_12. The end classes also take lengths below 1 and above 12.
    if (LengthLess(length, 2))
        return CLASS_1_TO_2;
    if (LengthLess(length, 3))
        return CLASS_2_TO_3;
    if (LengthLess(length, 6))
        return CLASS_3_TO_6;
    return CLASS_6_TO_12;
}

double CPile::GetClassLength(int lengthClass) const
{
    double sum = 0;
    if (lengthClass < 0 || lengthClass > 3)
        return sum;
    for (int i = 0; i < GetSegmentCount(); ++i) {
        const double length = GetSegmentLength(i);
        // The class follows the rounded length: a 2.96 m segment counts as 3.0 in CLASS_3_TO_6.
        if (GetLengthClass(length) == lengthClass)
            sum += length;
    }
    return sum;
}

double CPile::GetSteelWeight(int lengthClass) const
{
    const double d = g_CurrentPipeMaterial.d;
    const double t = g_CurrentPipeMaterial.t;
    double sum = 0;
    for (int i = 0; i < GetSegmentCount(); ++i) {
        const double length = GetSegmentLength(i);
        if (GetLengthClass(length) == lengthClass)
            sum += 0.02466 * t * (d - t) * length;
    }
    // The factor gives kg per metre from millimetre sizes, hence the division to tonnes. No
    // segment in the class means unset, not zero.
    return sum == 0 ? UNSET_VALUE : sum / 1000;
}

double CPile::GetFillVolume(int kind) const
{
    const int boreMm = g_CurrentPipeMaterial.GetBoreDiameter();
    const double bore = boreMm / 1000.0;
    const double dd = g_CurrentPipeMaterial.d / 1000;
    const double length = GetLength();
    if (kind == 0) {
        // A pipe without a borehole in the table has no mortar volume to give.
        if (boreMm < 0)
            return UNSET_VALUE;
        // Without inner fill the mortar takes the whole bore; otherwise only the ring around the
        // pipe. Both add 10 percent.
        if (g_CurrentPipeMaterial.fill == 0)
            return PI * bore * bore / 4 * length * 1.1;
        return (bore * bore - dd * dd) * PI / 4 * length * 1.1;
    }
    if (g_CurrentPipeMaterial.fill == 0)
        return UNSET_VALUE;
    return PI * dd * dd / 4 * length * 1.02;
}

double CPile::GetDrillLength(int stratum) const
{
    if (stratum == -1)
        return RoundTo(ground - bottom, 0.1, ROUND_NEAREST);
    if (stratum < -1)
        return 0;
    double sum = 0;
    for (const CDrillLength& record : sakuko)
        if (record.id == stratum)
            sum += record.len;
    // A stratum met more than once has several records; rounding the sum removes the noise of
    // adding decimals.
    return RoundTo(sum, 0.1, ROUND_NEAREST);
}

double CPile::GetValue(int item, int arg) const
{
    switch (item) {
    case 0: return x;
    case 1: return ground;
    case 2: return top;
    case 3: return bottom;
    case 4: return GetSegmentCount();
    case 5: return arg == -1 ? GetLength() : GetSegmentLength(arg);
    case 6: return GetJointCount();
    case 7: return GetJointElevation(arg);
    case 8: return 2;
    case 9: return 2.0 * GetJointCount();
    case 10: return GetDrillLength(arg);
    case 11: return GetClassLength(arg);
    case 12: return GetSteelWeight(arg);
    case 13: return GetFillVolume(arg);
    case 14: return 2 * GetLength();
    case 15: return 2;
    case 16: return GetCount(16);
    default: return UNSET_VALUE;
    }
}

int CPile::GetCount(int item) const
{
    switch (item) {
    case 4: return GetSegmentCount();
    case 6: return GetJointCount();
    case 8:
    case 15: return 2;
    case 9: return 2 * GetJointCount();
    case 16: {
        // The divisor lies just above 5.5, so an exact multiple does not count its last piece: 11
        // m gives 1 and returns 2, while 12 m gives 2 and returns 4. The bound keeps the
        // conversion and doubling within int, and turns a length that is not a number into 0.
        const double pieces = std::trunc(GetLength() / 5.500001);
        return std::abs(pieces) < 1e9 ? 2 * static_cast<int>(pieces) : 0;
    }
    default: return -1;
    }
}

}  // namespace Dataset
