#pragma once
// The plan alignment of a section: the start point, end point and flag points
// of the planned terrain with the plan coordinates given to them, their
// running plan distance and the deflection of the alignment at each.

#include <string>
#include <vector>

#include "model/Line.h"

namespace Dataset {

struct PlanRow {
    int point = 0;                  // index into the planned terrain
    std::string text;               // the point's label, else "始点" or "終点"
    double distance = UNSET_VALUE;  // running plan distance; unset past the chain
    double angle = UNSET_VALUE;     // deflection in (-180, 180]; unset where none is shown
};

// One row per point that has a label or starts or ends the line. The chain of
// distances and angles runs from the first row while each row and the one
// before it carry both plan coordinates; an angle needs the next row too.
std::vector<PlanRow> GetPlanRows(const CLine& terrain);

// A turn shown as a turn: -20 for a slight right turn, never 340.
double NormalizeDeflection(double degrees);

// Deflection of a polyline (x easting, y northing) at vertex i, normalised.
double GetPlanDeflection(const CLine& plan, int i);

}  // namespace Dataset
