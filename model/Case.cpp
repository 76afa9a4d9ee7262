/*
 * Keeps the lines, placement and scaffolds of a case together and answers questions about them, by
 * section distance or over all piles. Lines are found by fixed index, so InitLines must add them
 * in that order. Section distances become plan coordinates through PlanAlignment, which is built
 * from the planned terrain. Lookups by distance that find nothing return UNSET_VALUE or a default
 * CVertex, which callers have to test for. Removing ranges changes the placement first and the
 * scaffolds after it.
 */
#include "model/Case.h"

#include <algorithm>

#include "util/Geometry.h"
#include "model/Services.h"

namespace Dataset {

// Copies member by member, so a member added to the class keeps its old value on assignment until
// it is listed here.
CCase& CCase::operator=(const CCase& other)
{
    site = other.site;
    place = other.place;
    section = other.section;
    title = other.title;
    caseName = other.caseName;
    remarks = other.remarks;
    rangeMin = other.rangeMin;
    rangeMax = other.rangeMax;
    lines = other.lines;
    strata = other.strata;
    placement = other.placement;
    tables = other.tables;
    scaffolds = other.scaffolds;
    return *this;
}

CLine CCase::MakeDefaultLine(int index)
{
    // The index is also the line's position in `lines`; any index outside 0 to 3 gives a stratum
    // boundary.
    switch (index) {
    case 0: return CLine(LINE_PLANNED_TERRAIN, "地形", 0x000000);
    case 1: return CLine(LINE_SLIP, "すべり線", 0x0000B4);
    case 2: return CLine(LINE_EMBEDMENT, "根入れ線", 0x007878);
    case 3: return CLine(LINE_EXISTING_TERRAIN, "現況地形", 0x3C3C3C);
    default: return CLine(LINE_STRATUM_BOUNDARY, "地層境界-1", 0x787878);
    }
}

void CCase::InitLines()
{
    lines.clear();
    // The <= runs one past the fixed lines, so a new case also starts with one stratum boundary.
    for (int i = 0; i <= FIXED_LINE_COUNT; ++i)
        lines.push_back(MakeDefaultLine(i));
    caseName = "ケース " + std::to_string(Services().GetCaseCount() + 1);
}

void CCase::SetDrawRange(const CVertex& min, const CVertex& max)
{
    rangeMin = min;
    rangeMax = max;
}

bool CCase::CheckPlacementInput() const
{
    const char* message = nullptr;
    // The size is tested before the index, and two points are the least that make a segment.
    // Terrain is checked first, so one message at most is shown.
    if (lines.size() <= LINE_PLANNED_TERRAIN || lines[LINE_PLANNED_TERRAIN].points.size() < 2)
        message = "「地形座標の入力」 画面で、「計画地形」を設定してください";
    else if (lines.size() <= LINE_EMBEDMENT || lines[LINE_EMBEDMENT].points.size() < 2)
        message = "「地形座標の入力」 画面で、「根入れ線」を設定してください";
    if (!message)
        return true;
    Services().AppMessageBox(message, MB_OK);
    return false;
}

namespace {

// The plan polyline of the planned terrain's vertices that carry plan
// coordinates, with each vertex's developed length along it.
struct PlanAlignment {
    std::vector<CVertex> plan;
    // Parallel to `plan`: lengths[i] is the distance along the polyline to plan[i], starting at 0.
    std::vector<double> lengths;
    double x0 = 0;

    explicit PlanAlignment(const CLine& terrain)
    {
        // The section distance is measured from the first vertex that is on the plan
        // alignment: a leading vertex without plan coordinates must not shift it.
        for (const CVertex& v : terrain.points) {
            if (!v.HasPlan())
                continue;
            const CVertex p(v.planX, v.planY);
            if (!plan.empty() && IsSamePoint(plan.back(), p))
                continue;  // adds no length and would divide by zero
            if (plan.empty()) {
                x0 = v.x;
                lengths.push_back(0);
            } else {
                lengths.push_back(lengths.back() + PointDistance(plan.back(), p));
            }
            plan.push_back(p);
        }
    }
    CVertex At(double x) const
    {
        // A single vertex gives no direction to measure along.
        if (plan.size() < 2)
            return CVertex();
        // The search below starts at the second length, so k is at least 1 and plan[k - 1] exists.
        // A distance before x0 therefore extends the first segment backwards.
        const double along = x - x0;
        // The first vertex whose length lies beyond the distance (the lengths ascend).
        const auto k = static_cast<size_t>(std::upper_bound(lengths.begin() + 1, lengths.end(), along) - lengths.begin());
        if (k >= plan.size())
            return CVertex();
        // With lengths 0, 10, 30 and a distance of 15, k is 2 and the point lies (15 - 10) / (30 -
        // 10) = 0.25 of the way from plan[1] to plan[2].
        return plan[k - 1] + (plan[k] - plan[k - 1]) * ((along - lengths[k - 1]) / (lengths[k] - lengths[k - 1]));
    }
};

}  // namespace

CVertex CCase::GetPlanPoint(double x) const
{
    if (lines.empty() || lines[LINE_PLANNED_TERRAIN].points.size() < 2)
        return CVertex();
    return PlanAlignment(lines[LINE_PLANNED_TERRAIN]).At(x);
}

std::vector<CVertex> CCase::GetPlanPoints(const std::vector<double>& xs) const
{
    std::vector<CVertex> points(xs.size());
    if (lines.empty() || lines[LINE_PLANNED_TERRAIN].points.size() < 2)
        return points;
    // Built once for all distances, where a GetPlanPoint call for each would rebuild it. The
    // result keeps the order and size of `xs`.
    const PlanAlignment alignment(lines[LINE_PLANNED_TERRAIN]);
    for (size_t i = 0; i < xs.size(); ++i)
        points[i] = alignment.At(xs[i]);
    return points;
}

std::string CCase::GetPileName(int range, int pile)
{
    return placement.GetPileLabel(range, pile);
}

std::string CCase::GetPileName(int range, int pile) const
{
    return placement.GetPileLabel(range, pile);
}

std::string CCase::MakeFileName(const std::string& base) const
{
    return caseName.empty() ? base : base + "_" + caseName;
}

double CCase::GetLineElevation(int line, double x)
{
    // A missing line gives the same marker that GetRoxPileValues tests for.
    if (line < 0 || line >= static_cast<int>(lines.size()))
        return UNSET_VALUE;
    return lines[line].GetElevation(x);
}

int CCase::GetMaxJointCount() const
{
    int most = 0;
    for (const CPlaceRange& r : placement.placements)
        for (const CPile& p : r.piles)
            most = std::max(most, p.GetJointCount());
    return most;
}

double CCase::SumQuantity(int lengthClass) const
{
    double sum = 0;
    for (const CPlaceRange& r : placement.placements)
        for (const CPile& p : r.piles)
            sum += p.GetValue(11, lengthClass);
    return sum;
}

double CCase::GetScaffoldTop(double x) const
{
    // Areas without an elevation at x are passed over. Where two overlap at 12 and 14.5 the result
    // is 14.5; where none applies the marker itself is returned.
    double top = UNSET_VALUE;
    for (const CPolygon& area : scaffolds.scaffold_hatch) {
        const double y = area.GetElevationAt(x, true);
        if (y != UNSET_VALUE)
            top = std::max(top, y);
    }
    return top;
}

void CCase::ClearRanges()
{
    // The selection index stays: it names no range until one is added.
    placement.placements.clear();
    scaffolds.Clear();
}

void CCase::RemoveSelectedRange()
{
    // Saved before the removal, which may move the selection; the scaffolds need the index that
    // the range had.
    const int removed = placement.placeselect;
    if (!placement.GetRange(removed))
        return;
    placement.RemoveSelectedRange();
    // Passed when the case has no lines, so that an empty vector is not indexed.
    static const CLine noTerrain;
    scaffolds.RemoveRange(removed, placement, lines.empty() ? noTerrain : lines[LINE_PLANNED_TERRAIN]);
}

}  // namespace Dataset
