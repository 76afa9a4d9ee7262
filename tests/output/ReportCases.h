#pragma once
// Cases the workbook tests write: a sloped section whose piles the model
// generates, and piles made by hand where a test needs exact numbers of piles
// or joints.

#include <string>
#include <vector>

#include "model/Case.h"
#include "model/CaseListServices.h"

namespace reportcases {

// A new current case: terrain 30.1 - x/4 from 0 to 40, slip line 8 m and
// embedment line 10 m below it, strata 崖錐 (the top 4.25 m) and 岩盤 below.
// Range 0 (prefix "No.", from 1) stands from the left between 0 and 12, every
// 4 m from 4: three piles of 15.0 m at 4, 8 and 12, pieces 3.0 / 6.0 / 6.0,
// drilling 4.3 m in 崖錐 and 10.7 m in 岩盤.
Dataset::CCase& GeneratedThreePiles(CCaseListServices& services);

// A new current case on a flat section (terrain 30, slip line 22, embedment
// line 20) with no range, and strata of the given names (without outlines:
// hand-made piles bring their own drilling).
Dataset::CCase& FlatSection(CCaseListServices& services, const std::vector<std::string>& strata = {});

// A pile at x from `top` to `bottom`, joints at the given depths below the head.
Dataset::CPile HandPile(double x, double top, double bottom, const std::vector<double>& jointDepths = {},
                        const std::vector<Dataset::CDrillLength>& drilling = {});

// A range of the case with the given piles, prefix and first number.
Dataset::CPlaceRange& AddRange(Dataset::CCase& c, std::vector<Dataset::CPile> piles, const std::string& prefix,
                               int first = 1);

}  // namespace reportcases
