#pragma once
// The small slope several tests compute by hand: planned terrain from (0, 30.1)
// to (40, 20.1), the slip line 8 m and the embedment line 10 m below it, and two
// strata split 4.25 m under the terrain; the lower one absorbs the rounding.
// On it, three piles of 15.0 m stand at 4, 8 and 12 m (range 0, "No." from 1),
// pieces 3.0 / 6.0 / 6.0, drilling 4.3 m in 崖錐 and 10.7 m in 岩盤.

#include "model/Case.h"

inline void SetSlopeSection(Dataset::CCase& c)
{
    c.lines[Dataset::LINE_PLANNED_TERRAIN].points = {{0, 30.1}, {40, 20.1}};
    c.lines[Dataset::LINE_SLIP].points = {{0, 22.1}, {40, 12.1}};
    c.lines[Dataset::LINE_EMBEDMENT].points = {{0, 20.1}, {40, 10.1}};
    Dataset::CPolygon upper, lower;
    upper.points = {{0, 30.1}, {40, 20.1}, {40, 15.85}, {0, 25.85}, {0, 30.1}};
    upper.name = "崖錐";
    lower.points = {{0, 25.85}, {40, 15.85}, {40, 0}, {0, 0}, {0, 25.85}};
    lower.name = "岩盤";
    lower.roundAdjust = true;
    c.strata = {upper, lower};
}

// The three piles; the case must be the current one, as pile generation reads
// it. Returns the number of piles made.
inline int PlaceThreePiles(Dataset::CCase& c)
{
    c.placement.AddRange();
    Dataset::CPlaceRange& r = c.placement.placements[0];
    r.how = Dataset::ALLOCATE_FROM_LEFT;
    r.fieldleft = 0;
    r.fieldright = 12;
    r.base_left = 4;
    r.pitch = 4;
    r.len_neire = 5.0;
    r.len_maximum = 6.0;
    r.headerstr = "No.";
    return r.GeneratePiles();
}
