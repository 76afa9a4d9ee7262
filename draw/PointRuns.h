#pragma once
// Points of a damaged record may be unset or no number at all: they have no
// place on the sheet. A polyline is drawn as its runs of placed points, an
// area through its placed points only.

#include <cmath>
#include <span>
#include <vector>

#include "util/Vertex.h"

inline bool HasPlace(double v) { return v != UNSET_VALUE && std::isfinite(v); }
inline bool HasPlace(const Dataset::CVertex& p) { return HasPlace(p.x) && HasPlace(p.y); }

template <class Draw>
void ForEachPlacedRun(std::span<const Dataset::CVertex> points, Draw draw)
{
    size_t start = 0;
    for (size_t i = 0; i <= points.size(); ++i) {
        if (i < points.size() && HasPlace(points[i]))
            continue;
        if (i > start)
            draw(points.subspan(start, i - start));
        start = i + 1;
    }
}

inline std::vector<Dataset::CVertex> PlacedPoints(std::span<const Dataset::CVertex> points)
{
    std::vector<Dataset::CVertex> placed;
    placed.reserve(points.size());
    for (const Dataset::CVertex& p : points)
        if (HasPlace(p))
            placed.push_back(p);
    return placed;
}
