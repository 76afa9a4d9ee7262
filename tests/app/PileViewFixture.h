#pragma once
// The small slope with one range of three piles made by hand, the view
// showing them large: piles at 10, 12 and 14 m, head at the terrain, 12 m
// long, joints 5 m and 9 m below the head (segments 5, 4 and 3 m); d500,
// standard length 6 m, length step 0.5 m, every clearance 1 m. At 12 m the
// slip line lies at 19.1 m, the pile's joints at 22.1 and 18.1 m, its toe at
// 15.1 m.

#include "tests/app/SlopeViewFixture.h"

class PileViewFixture : public SlopeViewFixture {
protected:
    void SetUp() override
    {
        StartOnTheSlope({4, 13}, {36, 28});
        c->placement.AddRange();
        Dataset::CPlaceRange& range = c->placement.placements[0];
        range.len_maximum = 6;
        range.round_val = 0.5;
        range.avoid_0 = range.avoid_1 = range.avoid_2 = 1;
        range.piles.clear();
        for (const double x : {10.0, 12.0, 14.0})
            range.piles.push_back(MakePile(x));
        c->SetModified(0);
        Pump();
    }

    Dataset::CPile MakePile(double x) const
    {
        const double top = c->GetLineElevation(Dataset::LINE_PLANNED_TERRAIN, x);
        Dataset::CPile pile(x, top, top, top - 12);
        pile.joint = {top - 5, top - 9};
        pile.CalcDrillLengths(c->strata);
        return pile;
    }

    Dataset::CPile& Pile(int i, int range = 0) { return c->placement.placements.at(range).piles.at(i); }
    // Metres of elevation per pixel down the view.
    double MetresPerPixelDown() const { return 10.0 / (ScreenOf({12, 10}).y() - ScreenOf({12, 20}).y()); }
};
