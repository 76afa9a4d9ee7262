#pragma once
// The scaffold of a case: a chain of spans between piles, each at one
// elevation, the extensions beyond its ends, and the area polygons computed
// from them against the planned terrain.

#include <vector>

#include "model/Line.h"
#include "model/Placement.h"

namespace Dataset {

class CScaffold {
public:
    double y = UNSET_VALUE;     // scaffold elevation, m
    PileIndex start = NO_PILE;  // first pile of the span
    PileIndex end = NO_PILE;    // last pile of the span
    double x_start = UNSET_VALUE;  // x of the start pile; unset unless it exists
    double x_end = UNSET_VALUE;

    // Store the pair normalised to a pile that exists where it can, with its x.
    void SetStart(const CPlacement& placement, int range, int pile);
    void SetEnd(const CPlacement& placement, int range, int pile);
};

class CScaffoldSet {
public:
    double minExtension = 2.25;  // smallest extension the dialog accepts
    double scaffold_extension_left = 2.25;
    double scaffold_extension_right = 2.25;
    std::vector<CScaffold> scaffolds;
    std::vector<CPolygon> scaffold_hatch;

    CScaffoldSet() = default;
    CScaffoldSet(const CScaffoldSet&) = default;
    // Assignment keeps the target's minExtension.
    CScaffoldSet& operator=(const CScaffoldSet& other);

    void Clear();
    void CreateDefault(const CPlacement& placement);
    void InsertAt(int i, const CPlacement& placement);
    void RemoveAt(int i);
    void Relink(const CPlacement& placement);
    bool Validate(const CPlacement& placement) const;
    // After range `removed` has left `placement`: later ranges are renumbered,
    // a span's end in the removed range moves back to the last pile before it
    // and its start on to the first pile after it, and a span left with no
    // pile of its own goes. Areas that were computed are computed again on
    // `terrain`; without spans the set is cleared.
    void RemoveRange(int removed, const CPlacement& placement, const CLine& terrain);
    bool HasAreas() const { return !scaffolds.empty() && !scaffold_hatch.empty(); }
    void CalcAreas(const CLine& terrain);
    // The areas hatched, each with its area written inside.
    void Draw(CDrawContext& ctx) const;
};

// Crossings of the infinite line through a and b with the polyline's segments,
// the first one found first.
CLine IntersectPolyline(const std::vector<CVertex>& points, const CVertex& a, const CVertex& b);
double GetMidX(const std::vector<CVertex>& points);

}  // namespace Dataset
