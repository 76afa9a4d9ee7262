#pragma once
// The closed areas of a section's ground: the region under the terrain line,
// above y = bottom and between the verticals at the terrain's ends, cut into
// pieces by the boundary lines.

#include <vector>

#include "platform/section/Shape.h"

namespace Section {

// Boundaries are trimmed to the ground; a boundary that closes no area (a
// dangling end, a line that stops short) leaves the areas it touches whole.
// The lines' points are rounded to a 1e-6 m grid, and a point within that of
// another line meets it there; so the rings' points lie on the grid, but for
// the exact crossings of two lines. The work grows with the number of points
// and areas, not with their square.
//
// Each area comes back as its outer ring: closed (last point = first),
// counter-clockwise, starting at its leftmost, then topmost, point. An area
// that encloses others (a stratum around a lens) is returned with its outer
// ring only and comes before the areas inside it, so that a lookup that lets
// the later polygon win finds the inner one. Otherwise areas run from left to
// right by their leftmost point, then from top to bottom.
//
// No areas when the terrain has fewer than two points, when the bottom lies
// above all of it, or when a coordinate of the terrain or the bottom is not a
// finite number within +-1e9 m (a boundary with such a point is left out).
std::vector<std::vector<Point>> BuildAreas(const std::vector<Point>& terrain,
                                           const std::vector<std::vector<Point>>& boundaries, double bottom);

}  // namespace Section
