/*
 * Turns the labelled points and the two ends of a terrain line into rows with a running plan
 * distance and a deflection. GetPlanRows first copies the rows' plan coordinates into a line of
 * their own, so distances and bends run from row to row and pass over the points that gave no row.
 */
#include "model/PlanAlignment.h"

#include <cmath>

namespace Dataset {

std::vector<PlanRow> GetPlanRows(const CLine& terrain)
{
    const int n = static_cast<int>(terrain.points.size());
    std::vector<PlanRow> rows;
    for (int i = 0; i < n; ++i) {
        const CVertex& p = terrain.points[i];
        std::string text = p.label;
        if (text.empty())
            text = i == 0 ? "始点" : i == n - 1 ? "終点" : "";
        if (!text.empty())
            rows.push_back({i, text});
    }
    if (rows.empty())
        return rows;

    CLine plan;
    for (const PlanRow& row : rows) {
        const CVertex& p = terrain.points[row.point];
        plan.points.emplace_back(p.planX, p.planY);
    }
    const auto chained = [&](size_t r) { return terrain.points[rows[r].point].HasPlan(); };
    rows[0].distance = 0;
    double distance = 0;
    // The first gap ends the chain for good: a later row that has coordinates still gets no
    // distance, since the length across the gap is unknown.
    for (size_t r = 1; r < rows.size() && chained(r) && chained(r - 1); ++r) {
        distance += std::hypot(plan.points[r].x - plan.points[r - 1].x, plan.points[r].y - plan.points[r - 1].y);
        rows[r].distance = distance;
        if (r + 1 < rows.size() && chained(r + 1))
            rows[r].angle = GetPlanDeflection(plan, static_cast<int>(r));
    }
    return rows;
}

double NormalizeDeflection(double degrees)
{
    if (!std::isfinite(degrees))
        return degrees;
    // The angles come through a rounded pi: a half turn may miss -180 by a hair.
    constexpr double EDGE = 1e-9;
    degrees = std::fmod(degrees, 360.0);
    // 340 becomes -20, and -179.9999999999 becomes about 180, so a half turn is shown with one
    // sign.
    if (degrees > 180 + EDGE)
        degrees -= 360;
    else if (degrees <= -180 + EDGE)
        degrees += 360;
    return degrees;
}

double GetPlanDeflection(const CLine& plan, int i) { return NormalizeDeflection(plan.GetBendAngle(i)); }

}  // namespace Dataset
