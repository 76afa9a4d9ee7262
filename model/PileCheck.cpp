/*
 * Judges a pile by reducing its joints to the smallest distance from each obstacle, then comparing
 * these and the embedment depth with the range's rules. Distances and clearances share one order,
 * and the results follow it one place later, so a new rule has to fit all three arrays.
 */
#include <algorithm>
#include <cmath>

#include "model/Case.h"
#include "util/Geometry.h"

namespace Dataset {

int CCase::CheckPile(int range, int pile, int out[4])
{
    const CPlaceRange* r = placement.GetRange(range);
    const CPile* p = placement.GetPile(range, pile);
    if (!r || !p || !out)
        return -1;
    const double slip = GetLineElevation(LINE_SLIP, p->x);
    const double weakline = slip + r->weakdepth;
    const double emb = GetLineElevation(LINE_EMBEDMENT, p->x);

    // Nearest distances to the slip line, the neighbour joints and the weak line.
    double nearest[3] = {UNSET_MAX, UNSET_MAX, UNSET_MAX};
    for (const double y : p->joint) {
        nearest[0] = std::min(nearest[0], std::abs(y - slip));
        if (r->useWeakdepth != 0)
            nearest[2] = std::min(nearest[2], std::abs(y - weakline));
        CVertex found[2];
        const int sides = placement.FindNeighbourJoints(CVertex(p->x, y), found);
        // The result is a bit mask: 1 marks found[0], 2 marks found[1] and 3 both.
        for (int k = 0; k < 2; ++k)
            if (sides & (k + 1))
                nearest[1] = std::min(nearest[1], std::abs(y - found[k].y));
    }

    // A length exactly on its rule passes, decimal noise or not.
    out[0] = LengthLess(emb - p->bottom, r->len_neire) ? CHECK_NG : CHECK_OK;
    const JointClearances avoid = r->GetClearances();
    const double clearance[3] = {avoid.avoid_0, avoid.avoid_1, avoid.avoid_2};
    for (int k = 0; k < 3; ++k) {
        // A distance still at its start value was never measured: a pile without joints gets
        // CHECK_NONE here three times.
        if (nearest[k] == UNSET_MAX)
            out[k + 1] = CHECK_NONE;
        else
            out[k + 1] = LengthLess(nearest[k], clearance[k]) ? CHECK_NG : CHECK_OK;
    }
    for (int k = 0; k < 4; ++k)
        if (out[k] == CHECK_NG)
            return k;
    return -1;
}

}  // namespace Dataset
