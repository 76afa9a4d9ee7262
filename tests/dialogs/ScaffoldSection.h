#pragma once
// The case of the scaffold tests. The planned terrain falls from 13 m at
// x = 0 to 9 m at x = 40 (ground 13 - x / 10). Two ranges, numbered on
// from P1: range 0 has P1..P5 at x = 4, 6, 8, 10, 12 (pipe 318.5 mm), range 1
// P6..P8 at x = 20, 22, 24 (pipe 508 mm). Every pile stands from its ground
// 10 m down, with joints 4 and 7 m below its head: segments 4, 3 and 3 m.
// The default span runs P1..P8 at 16 m: P1's ground 12.6 + 3 rounded up.

#include "model/Case.h"

inline constexpr double SCAFFOLD_PIPE_0 = 318.5;
inline constexpr double SCAFFOLD_PIPE_1 = 508.0;

inline void SetScaffoldSection(Dataset::CCase& c)
{
    c.lines[Dataset::LINE_PLANNED_TERRAIN].points = {{0, 13}, {40, 9}};
    c.rangeMin = {0, 0};
    c.rangeMax = {40, 20};
    c.placement.placements.clear();
    const auto addRange = [&](std::initializer_list<double> xs, double pipe, int continues) {
        Dataset::CPlaceRange range;
        range.headerstr = "P";
        range.headnumber = 1;
        range.numcontinue = continues;
        range.zai.d = pipe;
        for (double x : xs) {
            const double ground = 13 - x / 10;
            Dataset::CPile pile(x, ground, ground, ground - 10);
            pile.joint = {ground - 4, ground - 7};
            range.piles.push_back(pile);
        }
        c.placement.placements.push_back(range);
    };
    addRange({4, 6, 8, 10, 12}, SCAFFOLD_PIPE_0, 0);
    addRange({20, 22, 24}, SCAFFOLD_PIPE_1, 1);
    c.placement.placeselect = 0;
}
