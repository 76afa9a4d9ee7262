/*
 * Checks how CPlaceRange::GeneratePiles fills a range: where piles stand, how long they become and
 * where their joints fall. The fixture supplies a current case, from which a range takes its
 * terrain and embedment lines although no case is passed to it. Each call replaces the earlier
 * piles and returns the new count; unusable values give 0 and an unknown mode -1. Several tests
 * run on decimal grids, because limits and lengths that fit exactly in decimals can miss by a
 * rounding error in doubles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "model/Case.h"
#include "model/CaseListServices.h"
#include "tests/support/TableRow.h"

using Dataset::CCase;
using Dataset::CPile;
using Dataset::CPlaceRange;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

void SetLine(CCase& c, int line, double x0, double y0, double x1, double y1)
{
    c.lines[line].points = {{x0, y0}, {x1, y1}};
}

// A current case with a level terrain at 20 and an embedment line at 10 from
// -100 to 100, no slip line, no strata.
class GenerationTest : public testing::Test {
protected:
    // Positions outside -100 to 100 would get no pile, so a test with wider limits has to lay its
    // own lines.
    void SetUp() override
    {
        c = services.NewCaseDocument();
        SetLine(*c, Dataset::LINE_PLANNED_TERRAIN, -100, 20, 100, 20);
        SetLine(*c, Dataset::LINE_EMBEDMENT, -100, 10, 100, 10);
    }

    // The reference points into the placements container. A test with two ranges should add both
    // before it keeps a reference to either.
    CPlaceRange& AddRange(double left, double right)
    {
        c->placement.placements.emplace_back();
        CPlaceRange& range = c->placement.placements.back();
        range.fieldleft = left;
        range.fieldright = right;
        return range;
    }

    static std::vector<double> Positions(const CPlaceRange& range)
    {
        std::vector<double> x;
        for (const CPile& p : range.piles)
            x.push_back(p.x);
        return x;
    }

    ScopedCaseListServices services;
    // Obtained from services and not deleted here. A test that calls services.Clear() must not use
    // it afterwards.
    CCase* c = nullptr;
};

// Mode 0 centres the row, 1 works both ways from a base position, 2 starts at the left limit and 3
// at the right limit. In modes 2 and 3 base is the distance inwards from that limit.
struct AllocationCase : table::Row {
    int how;
    double left, right, pitch, angle, base;  // base: base_x, base_left or base_right by mode
    std::vector<double> x;
};

class AllocationTest : public GenerationTest, public testing::WithParamInterface<AllocationCase> {};

TEST_P(AllocationTest, PlacesPiles)
{
    const AllocationCase& row = GetParam();
    CPlaceRange& range = AddRange(row.left, row.right);
    range.how = row.how;
    range.pitch = row.pitch;
    range.angle = row.angle;
    // All three are set to the same value so that a row need not know which one its mode reads.
    range.base_x = range.base_left = range.base_right = row.base;
    EXPECT_EQ(range.GeneratePiles(), static_cast<int>(row.x.size()));
    const std::vector<double> x = Positions(range);
    // Stops the test here on a wrong count, as the loop below indexes both vectors.
    ASSERT_EQ(x.size(), row.x.size()) << testing::PrintToString(x);
    for (size_t k = 0; k < x.size(); ++k)
        EXPECT_NEAR(x[k], row.x[k], 1e-9) << "pile " << k;
}

INSTANTIATE_TEST_SUITE_P(Cases, AllocationTest, testing::Values(
    AllocationCase{"CentredOddCount", 0, 0, 10, 2, 0, 0, {1, 3, 5, 7, 9}},
    AllocationCase{"CentredEvenCount", 0, 0, 8, 2, 0, 0, {1, 3, 5, 7}},
    AllocationCase{"CentredQuarterPitch", 0, 0, 10, 2.5, 0, 0, {1.25, 3.75, 6.25, 8.75}},
    // 1 / cos 60 is 2.0000000000000004: still five piles.
    AllocationCase{"CentredDeflectedRow", 0, 0, 10, 1, 60, 0, {1, 3, 5, 7, 9}},
    AllocationCase{"FromBaseBothWays", 1, 0, 10, 2.5, 0, 3, {0.5, 3, 5.5, 8}},
    AllocationCase{"FromLeftRightwards", 2, 0, 5, 2, 0, 0.5, {0.5, 2.5, 4.5}},
    AllocationCase{"FromLeftReachesRightLimit", 2, 0, 6, 2, 0, 0, {0, 2, 4, 6}},
    AllocationCase{"FromRightLeftwards", 3, 0, 5, 2, 0, 0.5, {0.5, 2.5, 4.5}},
    // 6.6 - 3 x 2.1 is 0.2999999999999998: still the pile on the left limit.
    AllocationCase{"FromRightReachesLeftLimit", 3, 0.3, 6.6, 2.1, 0, 0, {0.3, 2.4, 4.5, 6.6}}),
    table::RowName());

// An unknown mode is told apart from bad values by -1 instead of 0, yet it still clears the piles
// that were there.
TEST_F(GenerationTest, UnknownModeGivesMinusOneAndNoPiles)
{
    CPlaceRange& range = AddRange(0, 10);
    range.piles.emplace_back(1, 2, 3, 4);
    range.how = 4;
    EXPECT_EQ(range.GeneratePiles(), -1);
    EXPECT_TRUE(range.piles.empty());
    range.how = -1;
    EXPECT_EQ(range.GeneratePiles(), -1);
}

// Piles standing exactly on a decimal limit: every left limit and pitch on a
// 0.1 m grid, the right limit a whole number of pitches away.
TEST_F(GenerationTest, PilesOnDecimalLimits)
{
    CPlaceRange& range = AddRange(0, 0);
    for (int how : {Dataset::ALLOCATE_FROM_LEFT, Dataset::ALLOCATE_FROM_RIGHT}) {
        for (int left10 = -30; left10 <= 30; left10 += 3) {
            for (int pitch10 = 5; pitch10 <= 40; pitch10 += 3) {
                // Varies the count from 1 to 5. Adding 1000 keeps the remainder from going
                // negative: left10 = -27 gives 973 % 5 = 3, hence 4 piles. With a count of 1 both
                // limits coincide and the embedment line shrinks to a point, which must still
                // carry its pile.
                const int count = 1 + (left10 + 1000) % 5;
                range.how = how;
                range.pitch = pitch10 / 10.0;
                range.fieldleft = left10 / 10.0;
                range.fieldright = (left10 + (count - 1) * pitch10) / 10.0;
                // The embedment line ends exactly on the limits: a position just outside finds no line.
                SetLine(*c, Dataset::LINE_EMBEDMENT, range.fieldleft, 10, range.fieldright, 10);
                SCOPED_TRACE(testing::Message() << "mode " << how << " limits " << range.fieldleft << " "
                                                << range.fieldright << " pitch " << range.pitch);
                ASSERT_EQ(range.GeneratePiles(), count);
                // Compared exactly, not within a tolerance: a pile that lands on a limit has to
                // take the limit's own value, or the lookup on a line ending there would find
                // nothing.
                EXPECT_EQ(range.piles.front().x, range.fieldleft);
                EXPECT_EQ(range.piles.back().x, range.fieldright);
            }
        }
    }
}

TEST_F(GenerationTest, HeadLengthAndEvenJoints)
{
    SetLine(*c, Dataset::LINE_PLANNED_TERRAIN, -100, 12.34, 100, 12.34);
    CPlaceRange& range = AddRange(0, 2);
    range.round_top = 0.5;  // head 12.34 rounds down to 12.0
    range.len_neire = 4.0;  // 12.0 - (10 - 4.0) = 6.0
    // The required length equals the longest pipe, so one piece is enough and no joint is
    // expected.
    range.len_maximum = 6.0;
    ASSERT_EQ(range.GeneratePiles(), 1);
    const CPile& p = range.piles[0];
    EXPECT_DOUBLE_EQ(p.ground, 12.34);
    EXPECT_DOUBLE_EQ(p.top, 12.0);
    EXPECT_DOUBLE_EQ(p.bottom, 6.0);
    EXPECT_TRUE(p.joint.empty());

    range.len_head = 0.3;   // head 12.04, not rounded
    range.len_neire = 7.1;  // 12.04 - 2.9 = 9.14 rounds up to 9.5
    range.round_top = 0;
    // The call rebuilds the piles, so p above is no longer valid and the pile is read again from
    // the range.
    ASSERT_EQ(range.GeneratePiles(), 1);
    EXPECT_NEAR(range.piles[0].top, 12.04, 1e-12);
    EXPECT_NEAR(range.piles[0].GetLength(), 9.5, 1e-12);
}

TEST_F(GenerationTest, NoPileWhereTheLinesDoNotReach)
{
    SetLine(*c, Dataset::LINE_EMBEDMENT, 3, 10, 100, 10);
    SetLine(*c, Dataset::LINE_PLANNED_TERRAIN, -100, 20, 7.5, 20);
    CPlaceRange& range = AddRange(0, 10);
    range.pitch = 2;
    // The count covers the piles kept, not the positions tried. Position 1 has no embedment line
    // and 9 no terrain, while 3 stands exactly on the first point of the embedment line and is
    // kept.
    EXPECT_EQ(range.GeneratePiles(), 3);  // 1 and 9 fall outside
    EXPECT_EQ(Positions(range), (std::vector<double>{3, 5, 7}));

    // Without a current case there is no line to read, and adding a pile must quietly do nothing.
    services.Clear();
    CPlaceRange orphan;
    orphan.AddPileAt(5);
    EXPECT_TRUE(orphan.piles.empty());
}

// Terrain, embedment and embedment length on a 0.1 m grid, three length steps:
// the pile length is the embedment rounded up to whole steps, and an exact fit
// passes the final check.
TEST_F(GenerationTest, LengthsOnDecimalGrid)
{
    CPlaceRange& range = AddRange(0, 2);
    for (int step10 : {1, 2, 5}) {
        for (int ground10 = 100; ground10 <= 120; ++ground10) {
            for (int emb10 = 30; emb10 <= 60; ++emb10) {
                for (int neire10 : {23, 35, 40, 50}) {
                    SetLine(*c, Dataset::LINE_PLANNED_TERRAIN, -100, ground10 / 10.0, 100, ground10 / 10.0);
                    SetLine(*c, Dataset::LINE_EMBEDMENT, -100, emb10 / 10.0, 100, emb10 / 10.0);
                    range.round_val = step10 / 10.0;
                    range.len_neire = neire10 / 10.0;
                    const int need10 = ground10 - emb10 + neire10;
                    // Rounds up in whole tenths, free of floating point error. For ground 10.1,
                    // embedment 3.3, length 2.3 and step 0.5 the need is 91 tenths, and (91 + 4) /
                    // 5 * 5 = 95, a 9.5 m pile.
                    const int length10 = (need10 + step10 - 1) / step10 * step10;
                    SCOPED_TRACE(testing::Message() << "ground " << ground10 / 10.0 << " embedment " << emb10 / 10.0
                                                    << " neire " << range.len_neire << " step " << range.round_val);
                    ASSERT_EQ(range.GeneratePiles(), 1);
                    EXPECT_NEAR(range.piles[0].GetLength(), length10 / 10.0, 1e-9);
                    int out[4];
                    c->CheckPile(0, 0, out);
                    // Rounding up must not leave the toe too high even by a rounding error. Only
                    // the embedment verdict is looked at, as the joints are not the subject here.
                    EXPECT_EQ(out[0], Dataset::CHECK_OK);
                }
            }
        }
    }
}

// Usable values are pitch 2, angle 0, step 0.5, pipe length 6 and limits 0 to 10; the rows depart
// from these.
struct BadRangeCase : table::Row {
    double pitch, angle, roundVal, lenMaximum, left, right;
    int how;
    double base;
};

class BadRangeTest : public GenerationTest, public testing::WithParamInterface<BadRangeCase> {};

TEST_P(BadRangeTest, GivesNoPiles)
{
    const BadRangeCase& row = GetParam();
    CPlaceRange& range = AddRange(row.left, row.right);
    range.pitch = row.pitch;
    range.angle = row.angle;
    range.round_val = row.roundVal;
    range.len_maximum = row.lenMaximum;
    range.how = row.how;
    range.base_x = range.base_left = range.base_right = row.base;
    // A leftover pile, to show that a refused range ends up empty and does not keep its old piles.
    range.piles.emplace_back(1, 2, 3, 4);
    EXPECT_EQ(range.GeneratePiles(), 0);
    EXPECT_TRUE(range.piles.empty());
}

// Besides zero, negative and non-finite values, some finite ones are refused for the work they
// would cause: 6 / 0.0001 is 60000 steps per pipe, and 1e6 / 0.001 a billion piles. At 1e300
// adding a pitch of 1 leaves the double unchanged, so a loop stepping from there would not
// advance.
INSTANTIATE_TEST_SUITE_P(Cases, BadRangeTest, testing::Values(
    BadRangeCase{"ZeroPitch", 0, 0, 0.5, 6, 0, 10, 0, 0},
    BadRangeCase{"NegativePitch", -2, 0, 0.5, 6, 0, 10, 0, 0},
    BadRangeCase{"NaNPitch", NaN, 0, 0.5, 6, 0, 10, 0, 0},
    BadRangeCase{"InfinitePitch", Inf, 0, 0.5, 6, 0, 10, 0, 0},
    BadRangeCase{"NaNAngle", 2, NaN, 0.5, 6, 0, 10, 0, 0},
    BadRangeCase{"ZeroStep", 2, 0, 0, 6, 0, 10, 0, 0},
    BadRangeCase{"NegativeStep", 2, 0, -0.5, 6, 0, 10, 0, 0},
    BadRangeCase{"NaNStep", 2, 0, NaN, 6, 0, 10, 0, 0},
    BadRangeCase{"InfiniteStep", 2, 0, Inf, 6, 0, 10, 0, 0},
    BadRangeCase{"ZeroPipeLength", 2, 0, 0.5, 0, 0, 10, 0, 0},
    BadRangeCase{"NegativePipeLength", 2, 0, 0.5, -6, 0, 10, 0, 0},
    BadRangeCase{"TooManyStepsPerPipe", 2, 0, 0.0001, 6, 0, 10, 0, 0},
    BadRangeCase{"InfiniteLeftLimit", 2, 0, 0.5, 6, -Inf, 10, 0, 0},
    BadRangeCase{"NaNRightLimit", 2, 0, 0.5, 6, 0, NaN, 0, 0},
    BadRangeCase{"InfiniteBase", 2, 0, 0.5, 6, 0, 10, 1, Inf},
    BadRangeCase{"NaNBaseLeft", 2, 0, 0.5, 6, 0, 10, 2, NaN},
    BadRangeCase{"TooManyPiles", 0.001, 0, 0.5, 6, 0, 1e6, 0, 0},
    BadRangeCase{"StartTooFarToStep", 1, 0, 0.5, 6, 0, 1e300, 1, 1e300}),
    table::RowName());

TEST_F(GenerationTest, PileCountLimit)
{
    CPlaceRange& range = AddRange(0, Dataset::MAX_RANGE_PILES - 1);
    // Extended far beyond the range, so that the count is bounded by the limit and not by the ends
    // of the lines.
    SetLine(*c, Dataset::LINE_PLANNED_TERRAIN, -1, 20, 1e6, 20);
    SetLine(*c, Dataset::LINE_EMBEDMENT, -1, 10, 1e6, 10);
    range.how = Dataset::ALLOCATE_FROM_LEFT;
    range.pitch = 1;
    EXPECT_EQ(range.GeneratePiles(), Dataset::MAX_RANGE_PILES);
    // One metre more asks for one pile too many. The range is then refused as a whole instead of
    // being cut to the maximum.
    range.fieldright = Dataset::MAX_RANGE_PILES;
    EXPECT_EQ(range.GeneratePiles(), 0);
}

TEST_F(GenerationTest, EndPilesNearAnotherRangeGo)
{
    AddRange(0, 0);
    AddRange(0, 10.5);
    CPlaceRange& other = c->placement.placements[0];
    // The pile at 30 is too far away to matter until it is moved to the left end further down.
    other.piles = {CPile(10.8, 20, 20, 5), CPile(30, 20, 20, 5)};
    CPlaceRange& range = c->placement.placements[1];  // piles at 0.3, 2.3 ... 10.3 from the left
    range.how = Dataset::ALLOCATE_FROM_LEFT;
    range.base_left = 0.3;
    // The last pile stands 0.5 from the other range's pile (10.8 - 10.3 in
    // doubles): not nearer than one diameter, it stays.
    EXPECT_EQ(range.GeneratePiles(), 6);
    EXPECT_NEAR(range.piles.back().x, 10.3, 1e-12);
    // 0.3 away: it goes.
    other.piles[0].x = 10.6;
    EXPECT_EQ(range.GeneratePiles(), 5);
    EXPECT_NEAR(range.piles.back().x, 8.3, 1e-12);
    // The first pile too, when both ends are near.
    other.piles[1].x = 0.1;
    EXPECT_EQ(range.GeneratePiles(), 4);
    EXPECT_NEAR(range.piles.front().x, 2.3, 1e-12);

    // A single pile near the other range goes once.
    CPlaceRange& single = c->placement.placements[1];
    // Only the pile at 0.3 fits now, and it is both first and last. Removing it for each end in
    // turn would take a pile from an empty list.
    single.fieldright = 1;
    EXPECT_EQ(single.GeneratePiles(), 0);
}

// The same range is generated twice with only useWeakdepth changed, so the move of the joint comes
// from the weak line alone.
TEST_F(GenerationTest, WeakLineOnlyWhenUsed)
{
    // A 9 m pile from 18 to 9; the slip line 3 m above the toe, the weak line 2.8 m above that.
    SetLine(*c, Dataset::LINE_SLIP, -100, 12, 100, 12);
    CPlaceRange& range = AddRange(0, 2);
    range.len_head = 2.0;
    range.len_neire = 1.0;
    range.len_minimum = 3.0;
    range.weakdepth = 2.8;
    // Unused, the weak line at 14.8 does not stop the 6 m bottom piece.
    ASSERT_EQ(range.GeneratePiles(), 1);
    ASSERT_DOUBLE_EQ(range.piles[0].bottom, 9);
    // The toe at 9 plus a 6 m piece puts the joint at 15, which is 3 above the slip line and
    // leaves 3 m on top, just the minimum length.
    EXPECT_EQ(range.piles[0].joint, std::vector<double>{15});
    // Used, it rejects 14.0 to 15.5 in the layout and 15.0 in the adjustment.
    range.useWeakdepth = 2;
    ASSERT_EQ(range.GeneratePiles(), 1);
    // At 13.5 the joint is 1.5 above the slip line and 1.3 below the weak line, and it splits the
    // pile into two pieces of 4.5 m.
    EXPECT_EQ(range.piles[0].joint, std::vector<double>{13.5});
}

}  // namespace
