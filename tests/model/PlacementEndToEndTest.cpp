#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "model/Case.h"
#include "model/CaseListServices.h"
#include "tests/support/SlopeSection.h"

using Dataset::CCase;
using Dataset::CPile;
using Dataset::CPlaceRange;

namespace {

// A section sloping down 1 in 4, every line parallel to the terrain. The
// elevations end in .1 on purpose: every rule below is met exactly, and the
// binary noise of these decimals tips eleven of the results when lengths are
// compared exactly.
//   terrain    g(x) = 30.1  - x/4        slip line  s(x) = g - 8
//   embedment  e(x) = g - 10             boundary   g - 4.25 (stratum 0 above, 1 below, 1 adjusts)
//
// Range 0: from the left, limits 0 and 20, base_left 4, pitch 4: s = 0 + 4 - 4 = 0,
// piles at 4, 8, 12, 16, 20. Head at g, length RoundTo(g - (e - 5.0), 0.5, up) = 15.0,
// toe b = g - 15; the slip line is at b + 7. Pipe 6.0, top minimum 3.0, step 0.5,
// clearances 1.0. No other range has piles yet.
//   x = 4, no previous pile: pass 1 accepts b+1 .. b+6 (b+6 is exactly 1.0 below the
//   slip line) and keeps 6.0; pass 2 rejects b+7 and b+7.5, keeps 6.0 to b+12; pass 3
//   reaches the head with 3.0. Joints b+12, b+6; top piece 3.0 is enough; 3 + 6 > 6
//   keeps the joint. Pieces 3.0 / 6.0 / 6.0.
//   x = 8 .. 20: the toe is 1 m lower each time, so the previous pile's joints stand at
//   b+13 and b+7; b+6 and b+12 are exactly 1.0 from them: the same layout.
//   Loop 2: the top piece 3.0 (= 6 - 6 x 0.5, f = 3.0) lies over a 6.0 piece: nothing moves.
// Range 1: from the right, limits 20 and 36, base_right 0, pitch 4: piles at 36, 32, 28,
// 24, 20; the pile at 20 stands 0 from range 0's pile there and goes. A = B = range 0's
// pile at 20 (joints 22.1 and 16.1). Embedment 4.5: length 14.5, toe b = g - 14.5, the
// slip line at b + 6.5. Pipe 5.5.
//   x = 24 (b 9.6, slip 16.1), previous A: pass 1 keeps 5.5 (15.1: 1.0 from the slip line
//   and from A's 16.1); pass 2 rejects 16.1 and 16.6, keeps 5.5 to 20.6 (1.5 from 22.1);
//   pass 3 rejects 21.6 to 22.6 (A's 22.1), reaches the head 24.1 with 3.5. Joints 20.6,
//   15.1: pieces 3.5 / 5.5 / 5.5.
//   x = 28, 32, 36: the previous pile's joints at b+12 and b+6.5 give the same layout:
//   19.6 / 14.1, 18.6 / 13.1, 17.6 / 12.1.
//   Loop 2: the top piece 3.5 = 6 - 5 x 0.5, f = 2.5; the piece below 5.5 > 3 + 2.5 - 0.5;
//   the top joint goes down 2.5 where both neighbours keep 1.0:
//     24: 18.1 (A's 16.1 is 2.0 away, pile 28's 19.6 1.5)          -> 18.1 / 15.1
//     28: 17.1 (pile 24's new 18.1 exactly 1.0, pile 32's 18.6 1.5) -> 17.1 / 14.1
//     32: 16.1 (pile 28's 17.1 1.0, pile 36's 17.6 1.5)            -> 16.1 / 13.1
//     36: 15.1 (pile 32's 16.1 1.0, B's 16.1 1.0)                   -> 15.1 / 12.1
//   Pieces 6.0 / 3.0 / 5.5: a whole 6 m piece even over the 5.5 m pipe.
// Drilling: stratum 0 is 4.25 -> 4.3; stratum 1 is 10.75 -> 10.8 (range 0) or 10.25 -> 10.3
// (range 1); the rounded total 15.0 or 14.5 is 0.1 less, so stratum 1 gives 0.1.
// Final check: embedment exactly 5.0 and 4.5, every joint at least exactly 1.0 from the
// slip line and the nearest neighbour joints, no weak line: [0, 0, 0, 2] for every pile.
class PlacementEndToEnd : public testing::Test {
protected:
    void SetUp() override
    {
        c = services.NewCaseDocument();
        SetSlopeSection(*c);

        Dataset::CPlacement& placement = c->placement;
        placement.AddRange();
        CPlaceRange& first = placement.placements[0];
        first.how = Dataset::ALLOCATE_FROM_LEFT;
        first.fieldleft = 0;
        first.fieldright = 20;
        first.base_left = 4;
        first.pitch = 4;
        first.len_neire = 5.0;
        first.len_maximum = 6.0;
        placement.AddRange();
        CPlaceRange& second = placement.placements[1];
        second.how = Dataset::ALLOCATE_FROM_RIGHT;
        second.fieldleft = 20;
        second.fieldright = 36;
        second.len_neire = 4.5;
        second.len_maximum = 5.5;
    }

    ScopedCaseListServices services;
    CCase* c = nullptr;
};

struct ExpectedPile {
    double x, top, bottom;
    std::vector<double> joints;
};

void ExpectPiles(const CPlaceRange& range, const std::vector<ExpectedPile>& expected, double lowerDrill)
{
    ASSERT_EQ(range.piles.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        const CPile& p = range.piles[k];
        const ExpectedPile& e = expected[k];
        SCOPED_TRACE(testing::Message() << "pile at " << e.x);
        EXPECT_NEAR(p.x, e.x, 1e-9);
        EXPECT_NEAR(p.ground, e.top, 1e-9);
        EXPECT_NEAR(p.top, e.top, 1e-9);
        EXPECT_NEAR(p.bottom, e.bottom, 1e-9);
        ASSERT_EQ(p.joint.size(), e.joints.size());
        for (size_t j = 0; j < e.joints.size(); ++j)
            EXPECT_NEAR(p.joint[j], e.joints[j], 1e-9) << "joint " << j;
        ASSERT_EQ(p.sakuko.size(), 2u);
        EXPECT_EQ(p.sakuko[0].id, 0);
        EXPECT_NEAR(p.sakuko[0].len, 4.3, 1e-9);
        EXPECT_NEAR(p.sakuko[0].noroundlen, 4.25, 1e-9);
        EXPECT_EQ(p.sakuko[1].id, 1);
        EXPECT_NEAR(p.sakuko[1].len, lowerDrill, 1e-9);
        EXPECT_NEAR(p.GetDrillLength(-1), p.GetDrillLength(0) + p.GetDrillLength(1), 1e-9);
    }
}

TEST_F(PlacementEndToEnd, GeneratesAndPassesTheCheck)
{
    ASSERT_EQ(c->placement.placements[0].GeneratePiles(), 5);
    ASSERT_EQ(c->placement.placements[1].GeneratePiles(), 4);

    ExpectPiles(c->placement.placements[0],
                {{4, 29.1, 14.1, {26.1, 20.1}},
                 {8, 28.1, 13.1, {25.1, 19.1}},
                 {12, 27.1, 12.1, {24.1, 18.1}},
                 {16, 26.1, 11.1, {23.1, 17.1}},
                 {20, 25.1, 10.1, {22.1, 16.1}}},
                10.7);
    ExpectPiles(c->placement.placements[1],
                {{24, 24.1, 9.6, {18.1, 15.1}},
                 {28, 23.1, 8.6, {17.1, 14.1}},
                 {32, 22.1, 7.6, {16.1, 13.1}},
                 {36, 21.1, 6.6, {15.1, 12.1}}},
                10.2);
    EXPECT_NEAR(c->placement.placements[1].piles[0].GetSegmentLength(0), 6.0, 1e-9);

    for (int r = 0; r < 2; ++r) {
        for (int k = 0; k < static_cast<int>(c->placement.placements[r].piles.size()); ++k) {
            std::array<int, 4> out{};
            EXPECT_EQ(c->CheckPile(r, k, out.data()), -1) << "range " << r << " pile " << k;
            EXPECT_EQ(out, (std::array<int, 4>{0, 0, 0, 2})) << "range " << r << " pile " << k;
        }
    }
    // Numbering continues into the second range.
    EXPECT_EQ(c->placement.GetPileLabel(1, 0), "6");
}

}  // namespace
