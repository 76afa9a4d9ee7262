/*
 * Keeps the scaffold spans laid over the piles from left to right and computes the areas between
 * them and the terrain. A span holds its first and last pile together with their x, and the two
 * must be set as one because CalcAreas works from the stored x. Inserting or removing a span can
 * hand a pile end to a neighbour, and Relink then makes each start follow the end before it.
 */
#include "model/Scaffold.h"

#include <algorithm>
#include <cstdlib>

#include "util/Geometry.h"

namespace Dataset {

namespace {

// A pile index past a range's end moves to the next range; a negative one to
// the previous range's last pile.
PileIndex NormalisePair(const CPlacement& placement, int range, int pile)
{
    if (range < 0 && pile < 0)
        return {range, pile};
    if (const CPlaceRange* r = placement.GetRange(range)) {
        // With ranges of 5 and 3 piles, (0, 5) becomes (1, 0), (1, -1) becomes (0, 4), and (1, 3),
        // having no range after it, becomes (1, 2). The overshoot is not carried over: (0, 7)
        // gives (1, 0) as well.
        const int count = static_cast<int>(r->piles.size());
        if (pile < 0) {
            if (range == 0)
                return {0, 0};
            const int previous = static_cast<int>(placement.placements[range - 1].piles.size());
            return {range - 1, previous > 0 ? previous - 1 : -1};
        }
        if (pile > count - 1) {
            if (range + 1 < placement.GetRangeCount())
                return {range + 1, 0};
            return {range, count - 1};
        }
    }
    return {range, pile};
}

double PileX(const CPlacement& placement, const PileIndex& index)
{
    const CPile* pile = placement.GetPile(index.first, index.second);
    return pile ? pile->x : UNSET_VALUE;
}

}  // namespace

void CScaffold::SetStart(const CPlacement& placement, int range, int pile)
{
    start = NormalisePair(placement, range, pile);
    x_start = PileX(placement, start);
}

void CScaffold::SetEnd(const CPlacement& placement, int range, int pile)
{
    end = NormalisePair(placement, range, pile);
    x_end = PileX(placement, end);
}

CScaffoldSet& CScaffoldSet::operator=(const CScaffoldSet& other)
{
    scaffold_extension_left = other.scaffold_extension_left;
    scaffold_extension_right = other.scaffold_extension_right;
    scaffolds = other.scaffolds;
    scaffold_hatch = other.scaffold_hatch;
    return *this;
}

void CScaffoldSet::Clear()
{
    scaffolds.clear();
    scaffold_hatch.clear();
}

void CScaffoldSet::CreateDefault(const CPlacement& placement)
{
    if (placement.placements.empty() || placement.placements[0].piles.empty())
        return;
    scaffolds.clear();
    CScaffold span;
    span.SetStart(placement, 0, 0);
    const int last = placement.GetRangeCount() - 1;
    // An empty last range gives pile -1 here, which SetEnd turns into the last pile of the range
    // before it.
    span.SetEnd(placement, last, static_cast<int>(placement.placements[last].piles.size()) - 1);
    double ground = placement.GetPile(span.start.first, span.start.second)->ground;
    if (const CPile* endPile = placement.GetPile(span.end.first, span.end.second))
        ground = std::max(ground, endPile->ground);
    // The level stands 3 above the higher ground of the two end piles, then rounded up.
    span.y = RoundTo(ground + 3, 1, ROUND_UP);
    scaffolds.push_back(span);
}

void CScaffoldSet::InsertAt(int i, const CPlacement& placement)
{
    const int count = static_cast<int>(scaffolds.size());
    if (count == 0) {
        CreateDefault(placement);
        return;
    }
    if (count == 1) {
        // The single span is divided, whatever i is: the added one takes over its end pile and the
        // first is left without an end. Relink can derive the second start only once that end is
        // set.
        CScaffold& single = scaffolds[0];
        CScaffold added;
        added.SetEnd(placement, single.end.first, single.end.second);
        single.end = NO_PILE;
        single.x_end = UNSET_VALUE;
        scaffolds.push_back(added);
        return;
    }
    if (i < 1 || i > count - 1)
        return;
    const CScaffold& previous = scaffolds[i - 1];
    // Flat numbers make ends in different ranges comparable. If the previous span ends at 4 and
    // span i at 6, the new span can take pile 5 and span i keeps 6; ends at 4 and 5 leave nothing
    // to share, so the insertion is refused.
    const int fP = placement.IndexToFlat(previous.end.first, previous.end.second);
    const int fC = placement.IndexToFlat(scaffolds[i].end.first, scaffolds[i].end.second);
    if (fP < 0 || fC < 0 || std::abs(fC - fP) < 2)
        return;
    CScaffold added;
    added.SetStart(placement, previous.end.first, previous.end.second + 1);
    scaffolds.insert(scaffolds.begin() + i, added);
}

void CScaffoldSet::RemoveAt(int i)
{
    if (i < 0 || i >= static_cast<int>(scaffolds.size()))
        return;
    const CScaffold removed = scaffolds[i];
    scaffolds.erase(scaffolds.begin() + i);
    if (scaffolds.empty())
        return;
    // A neighbour takes over the removed piles so that no gap opens: dropping the middle of flat
    // spans 0-3, 4-6 and 7-9 leaves 0-6 and 7-9.
    if (i == 0) {
        scaffolds[0].start = removed.start;
        scaffolds[0].x_start = removed.x_start;
    } else {
        scaffolds[i - 1].end = removed.end;
        scaffolds[i - 1].x_end = removed.x_end;
    }
}

void CScaffoldSet::Relink(const CPlacement& placement)
{
    if (placement.placements.empty() || scaffolds.empty())
        return;
    // A lone span has no predecessor to follow, so it is laid out anew over all ranges, its level
    // included.
    if (scaffolds.size() == 1) {
        CreateDefault(placement);
        return;
    }
    // The ends stay fixed and the starts move. Where an end is the last pile of its range, the + 1
    // runs past it and SetStart goes on to the next range.
    for (size_t k = 1; k < scaffolds.size(); ++k)
        scaffolds[k].SetStart(placement, scaffolds[k - 1].end.first, scaffolds[k - 1].end.second + 1);
}

bool CScaffoldSet::Validate(const CPlacement& placement) const
{
    if (placement.placements.empty() || scaffolds.empty())
        return true;
    for (const CScaffold& span : scaffolds)
        if (!placement.GetPile(span.start.first, span.start.second) || !placement.GetPile(span.end.first, span.end.second))
            return false;
    return true;
}

void CScaffoldSet::RemoveRange(int removed, const CPlacement& placement, const CLine& terrain)
{
    // The removed range's piles sat between flat piles `after` - 1 and `after`.
    int after = 0;
    // The placement must already be without the removed range, while the spans still hold the old
    // range numbers. Ranges before `removed` have the same index in both, so their piles can be
    // counted here.
    for (int r = 0; r < removed && r < placement.GetRangeCount(); ++r)
        after += static_cast<int>(placement.placements[r].piles.size());
    const auto remap = [&](const PileIndex& index, bool isStart, PileIndex& out) {
        out = index;
        if (index.first < removed)
            return true;
        if (index.first > removed) {
            out.first = index.first - 1;
            return true;
        }
        // An end that lay in the removed range moves inward: with 5 piles ahead of the gap, a
        // start goes to flat pile 5 and an end to flat pile 4. When there is no such pile the span
        // is dropped.
        out = placement.FlatToIndex(isStart ? after : after - 1);
        return out != NO_PILE;
    };
    std::vector<CScaffold> kept;
    for (const CScaffold& span : scaffolds) {
        PileIndex start, end;
        if (!remap(span.start, true, start) || !remap(span.end, false, end))
            continue;
        CScaffold moved = span;
        moved.SetStart(placement, start.first, start.second);
        moved.SetEnd(placement, end.first, end.second);
        // A span that lay wholly inside the removed range now starts behind its own end, flat 5
        // against 4, and is left out.
        const int first = placement.IndexToFlat(moved.start.first, moved.start.second);
        const int last = placement.IndexToFlat(moved.end.first, moved.end.second);
        if (first >= 0 && last >= 0 && first > last)
            continue;
        kept.push_back(moved);
    }
    // Read before the spans are replaced, so that areas are recomputed only where some existed
    // already.
    const bool hadAreas = !scaffold_hatch.empty();
    scaffolds = std::move(kept);
    if (scaffolds.empty())
        Clear();
    else if (hadAreas)
        CalcAreas(terrain);
}

CLine IntersectPolyline(const std::vector<CVertex>& points, const CVertex& a, const CVertex& b)
{
    CLine crossings;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        CVertex out;
        const int code = IntersectSegments(POINT_TOLERANCE, points[i], points[i + 1], a, b, out);
        if ((code == 1 || code == 3) && out.IsValid())
            crossings.points.push_back(out);
    }
    crossings.SortByDistance();
    return crossings;
}

double GetMidX(const std::vector<CVertex>& points)
{
    if (points.empty())
        return UNSET_VALUE;
    const auto [lo, hi] = std::minmax_element(points.begin(), points.end(),
                                              [](const CVertex& p, const CVertex& q) { return p.x < q.x; });
    // The middle of the extent, not the mean of the points: x values 0, 1 and 8 give 4.
    return (lo->x + hi->x) / 2;
}

void CScaffoldSet::CalcAreas(const CLine& terrain)
{
    scaffold_hatch.clear();

    // Runs of the scaffold level, left to right, with vertical steps where the
    // extended spans overlap at different levels.
    std::vector<std::vector<CVertex>> runs;
    std::vector<CVertex> run;
    const CScaffold* previous = nullptr;
    for (const CScaffold& span : scaffolds) {
        // A span without a level, or whose ends name no pile, has nothing to hatch.
        if (span.y == UNSET_VALUE || span.x_start == UNSET_VALUE || span.x_end == UNSET_VALUE)
            continue;
        const double a = span.x_start - scaffold_extension_left;
        const double b = span.x_end + scaffold_extension_right;
        const double y = span.y;
        if (!previous) {
            run = {CVertex(a, y), CVertex(b, y)};
        } else {
            const double reach = previous->x_end + scaffold_extension_right;
            const double yp = previous->y;
            // On an overlap the higher level keeps its full width. Going down, the step falls at
            // `reach`; going up, it rises at `a`, so the last point is pulled back: with levels 10
            // and 12, reach 6 and a = 5, (6, 10) becomes (5, 10) and (5, 12) follows. Equal levels
            // simply run on.
            if (reach > a) {
                if (yp > y) {
                    run.emplace_back(reach, y);
                } else if (y > yp) {
                    run.back() = CVertex(a, yp);
                    run.emplace_back(a, y);
                }
                run.emplace_back(b, y);
            } else {
                runs.push_back(run);
                run = {CVertex(a, y), CVertex(b, y)};
            }
        }
        // A skipped span never gets here, so the next one is compared with the last span that was
        // used.
        previous = &span;
    }
    if (!run.empty())
        runs.push_back(run);
    if (runs.empty())
        return;

    const double bottom = terrain.GetMaxElevation() - 10;
    for (const std::vector<CVertex>& r : runs) {
        // A vertical is dropped from each end of the run to find where the outline meets the
        // ground; a run with an end that meets no terrain gets no area.
        const CLine left = IntersectPolyline(terrain.points, r.front(), CVertex(r.front().x, bottom));
        const CLine right = IntersectPolyline(terrain.points, r.back(), CVertex(r.back().x, bottom));
        if (left.points.empty() || right.points.empty())
            continue;
        const CVertex c0 = left.points.front();
        const CVertex c1 = right.points.front();
        CPolygon area;
        area.points.push_back(c0);
        area.points.insert(area.points.end(), r.begin(), r.end());
        area.points.push_back(c1);
        bool started = false;
        // The outline goes from c0 along the run to c1 and returns over the ground, so the
        // terrain, stored left to right, is walked backwards. With c0 at x = 2 and c1 at 8, points
        // at 9, 6, 4 and 1 contribute 6 and 4, and c0 is repeated to close the polygon.
        for (auto it = terrain.points.rbegin(); it != terrain.points.rend(); ++it) {
            if (!started && it->x < c1.x)
                started = true;
            if (!started)
                continue;
            if (it->x < c0.x)
                break;
            area.points.push_back(*it);
        }
        area.points.push_back(c0);
        scaffold_hatch.push_back(area);
    }
}

}  // namespace Dataset
