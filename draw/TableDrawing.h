#pragma once
// What the tables under the section share: their pen, which numbers they
// print, and how much a row's numbers shrink to fit their room.

#include <cmath>

#include "platform/dc/DeviceContext.h"

inline const DcPen TABLE_PEN = DcPen::Solid(1, 0x000000);

// A number worth printing in a table: one computed from an unset value is
// far beyond any length, weight or volume of a pile.
inline bool IsQuantity(double v) { return std::isfinite(v) && std::abs(v) < 1e12; }

// The factor on the 3.5 mm number size of a row whose numbers need
// (decimals + reserve) x 3.5 mm where there are `room` mm: 1 when they fit.
double ReductionFactor(int decimals, int reserve, double room);
