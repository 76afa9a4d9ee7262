#include "model/Pile.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "util/Geometry.h"
#include "model/Line.h"

namespace Dataset {

namespace {

// The cut starts this far above the ground so that it begins above every stratum.
constexpr double CUT_ABOVE_GROUND = 100;
constexpr double SAME_CUT = 1e-5;

}  // namespace

void CPile::CalcDrillLengths(const std::vector<CPolygon>& strata)
{
    sakuko.clear();
    const CVertex upper(x, ground + CUT_ABOVE_GROUND);
    const CVertex lower(x, bottom);
    std::vector<double> cuts;
    for (const CPolygon& stratum : strata) {
        const std::vector<CVertex> points = stratum.IntersectSegment(upper, lower).points;
        for (size_t k = 1; k + 1 < points.size(); ++k)
            cuts.push_back(points[k].y);
        // An odd count: the toe lies inside this stratum.
        if (points.size() % 2 == 1)
            cuts.push_back(points.back().y);
    }
    cuts.push_back(bottom);
    std::stable_sort(cuts.begin(), cuts.end(), std::greater<double>());

    // Of a run of nearly equal cuts the lowest stays, so edges that meet give no empty piece.
    std::vector<double> merged;
    for (size_t k = 0; k < cuts.size(); ++k)
        if (k + 1 == cuts.size() || std::abs(cuts[k] - cuts[k + 1]) >= SAME_CUT)
            merged.push_back(cuts[k]);

    for (size_t k = 0; k + 1 < merged.size(); ++k) {
        const double upperY = merged[k];
        const double lowerY = merged[k + 1];
        const CVertex mid(x, (upperY + lowerY) / 2);
        // Where strata overlap, the later one owns the piece.
        for (int s = static_cast<int>(strata.size()) - 1; s >= 0; --s) {
            if (strata[s].IsPointInside(mid)) {
                sakuko.push_back({s, RoundTo(upperY - lowerY, 0.1, ROUND_NEAREST), upperY - lowerY});
                break;
            }
        }
    }
    if (sakuko.size() < 2)
        return;

    // The rounded records add up to the rounded drilling from the ground.
    const auto flagged = std::find_if(strata.begin(), strata.end(), [](const CPolygon& p) { return p.IsRoundAdjust(); });
    const int adjusting = flagged == strata.end() ? 0 : static_cast<int>(flagged - strata.begin());
    auto record = std::find_if(sakuko.begin(), sakuko.end(), [&](const CDrillLength& r) { return r.id == adjusting; });
    if (record == sakuko.end())
        record = sakuko.begin();
    double sum = 0;
    for (const CDrillLength& r : sakuko)
        sum += r.len;
    record->len += RoundTo(ground - bottom, 0.1, ROUND_NEAREST) - sum;
}

}  // namespace Dataset
