/*
 * Checks CCase::CheckPile, which judges one pile and writes four verdicts: embedment, joints
 * against the slip line, joints against neighbouring piles, and joints against the weak line. In
 * the table 0 is a pass, 1 a failure and 2 means there was nothing to compare. The return value is
 * the index of the first failure, or -1 if there is none. MakeCase builds the case, the table
 * varies one condition after another, and the last test sweeps the exact bounds.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "model/Case.h"
#include "model/CaseListServices.h"
#include "tests/support/TableRow.h"

using Dataset::CCase;
using Dataset::CPile;
using Dataset::CPlaceRange;
using Result = std::array<int, 4>;

namespace {

// Slip line at 10 from 0 to 20, embedment line at 8 from 0 to 40. Range 0
// holds the checked pile (head 20), range 1 its neighbours; clearances 1.0,
// embedment length 4.0.
CCase MakeCase(double x, std::vector<double> joints, double bottom, int useWeak, double weakdepth,
               std::vector<CPile> neighbours)
{
    CCase c;
    c.InitLines();
    c.lines[Dataset::LINE_SLIP].points = {{0, 10}, {20, 10}};
    c.lines[Dataset::LINE_EMBEDMENT].points = {{0, 8}, {40, 8}};
    // Both ranges are made before the reference below is taken, because resizing afterwards could
    // leave it dangling.
    c.placement.placements.resize(2);
    CPlaceRange& range = c.placement.placements[0];
    range.len_neire = 4.0;
    range.useWeakdepth = useWeak;
    range.weakdepth = weakdepth;
    CPile pile(x, 20, 20, bottom);
    pile.joint = std::move(joints);
    range.piles.push_back(pile);
    c.placement.placements[1].piles = std::move(neighbours);
    return c;
}

CPile Neighbour(double x, std::vector<double> joints)
{
    CPile p(x, 20, 20, 0);
    p.joint = std::move(joints);
    return p;
}

// The inputs go to MakeCase; out holds the four expected verdicts and first the expected return
// value.
struct CheckCase : table::Row {
    double x;
    std::vector<double> joints;
    double bottom;
    int useWeak;
    double weakdepth;
    std::vector<CPile> neighbours;
    Result out;
    int first;
};

class CheckPileTest : public testing::TestWithParam<CheckCase> {};

TEST_P(CheckPileTest, Checks)
{
    const CheckCase& row = GetParam();
    CCase c = MakeCase(row.x, row.joints, row.bottom, row.useWeak, row.weakdepth, row.neighbours);
    // Filled with 9, which is no verdict, so that a slot CheckPile fails to write shows up.
    Result out{9, 9, 9, 9};
    EXPECT_EQ(c.CheckPile(0, 0, out.data()), row.first);
    EXPECT_EQ(out, row.out);
}

// With the embedment line at 8 and length 4.0 the toe must be at 4 or lower, so 4.1 fails; a
// missing embedment line fails too, while a missing slip line only leaves its check at 2. The weak
// line lies weakdepth above the slip line: 10 + 0.5 = 10.5 is too near a joint at 11. Among
// neighbours the nearest pile on each side counts, so the equal joint at x = 8 is ignored behind
// the pile at x = 7.
INSTANTIATE_TEST_SUITE_P(Cases, CheckPileTest, testing::Values(
    CheckCase{"NoJointsNothingToCheck", 5, {}, 4, 0, 0, {}, {0, 2, 2, 2}, -1},
    CheckCase{"EmbedmentShort", 5, {}, 4.1, 0, 0, {}, {1, 2, 2, 2}, 0},
    CheckCase{"NoEmbedmentLineAtX", 45, {}, -100, 0, 0, {}, {1, 2, 2, 2}, 0},
    CheckCase{"JointExactlyAtSlipClearance", 5, {11, 9}, 4, 0, 0, {}, {0, 0, 2, 2}, -1},
    CheckCase{"JointNearSlipLine", 5, {10.5}, 4, 0, 0, {}, {0, 1, 2, 2}, 1},
    CheckCase{"NoSlipLineAtX", 30, {10.5}, 4, 1, 0.5, {}, {0, 2, 2, 2}, -1},
    CheckCase{"WeakLineUnused", 5, {11}, 4, 0, 0.5, {}, {0, 0, 2, 2}, -1},
    CheckCase{"WeakLineNear", 5, {11}, 4, 1, 0.5, {}, {0, 0, 2, 1}, 3},
    // Weak line at 10 + 0.3, the joint 1.0 above it in decimals.
    CheckCase{"WeakLineExactlyAtClearance", 5, {11.3}, 4, 1, 0.3, {}, {0, 0, 2, 0}, -1},
    CheckCase{"NeighbourOfOtherRangeNear", 5, {11}, 4, 0, 0, {Neighbour(7, {11.5})}, {0, 0, 1, 2}, 2},
    CheckCase{"NeighbourJointsBothSidesClear", 5, {11}, 4, 0, 0, {Neighbour(3, {12}), Neighbour(7, {16, 10})},
              {0, 0, 0, 2}, -1},
    CheckCase{"NearestPileEachSideOnly", 5, {11}, 4, 0, 0, {Neighbour(7, {15}), Neighbour(8, {11})},
              {0, 0, 0, 2}, -1},
    CheckCase{"PileAtSameXIsNoNeighbour", 5, {11}, 4, 0, 0, {Neighbour(5 + 1e-6, {11})}, {0, 0, 2, 2}, -1},
    CheckCase{"NeighbourWithoutJoints", 5, {11}, 4, 0, 0, {Neighbour(7, {})}, {0, 0, 2, 2}, -1},
    CheckCase{"FirstFailureReturned", 5, {10.5}, 4, 0, 0, {Neighbour(7, {10.5})}, {0, 1, 1, 2}, 1}),
    table::RowName());

TEST(CheckPile, IndicesThatNameNoPileAreNotChecked)
{
    CCase c = MakeCase(5, {11}, 4, 0, 0, {});
    Result out{9, 9, 9, 9};
    // The case has two ranges and a single pile, in range 0. The pair {1, 0} names a range that
    // exists but is empty. In all of these the output must stay untouched.
    for (auto [range, pile] : {std::pair{-1, 0}, {2, 0}, {0, 1}, {0, -1}, {1, 0}}) {
        EXPECT_EQ(c.CheckPile(range, pile, out.data()), -1);
        EXPECT_EQ(out, (Result{9, 9, 9, 9}));
    }
    CCase empty;
    EXPECT_EQ(empty.CheckPile(0, 0, out.data()), -1);
    EXPECT_EQ(c.CheckPile(0, 0, nullptr), -1);
}

// Decimal elevations on a 0.1 m grid: an embedment of exactly the embedment
// length and joints exactly at their clearances pass; 0.1 m less fails.
TEST(CheckPile, BoundsOnDecimalGrid)
{
    // Counting in whole tenths keeps the loop exact, and each value is divided once, so it is the
    // double nearest to its decimal.
    for (int line10 = -20; line10 <= 150; line10 += 7) {
        for (int rule10 = 1; rule10 <= 50; rule10 += 3) {
            const double line = line10 / 10.0;
            const double rule = rule10 / 10.0;
            SCOPED_TRACE(testing::Message() << "line " << line << " rule " << rule);
            for (const int closer10 : {0, 1}) {
                // For line -2.0 and rule 0.1 the joint is at -1.9 and the toe at -2.1, both
                // exactly on their bounds. Closer by 0.1, both move to -2.0 and all four checks
                // must fail.
                const double joint = (line10 + rule10 - closer10) / 10.0;
                CCase c = MakeCase(5, {joint}, (line10 - rule10 + closer10) / 10.0, 1, 0.5,
                                   {Neighbour(7, {line})});
                c.lines[Dataset::LINE_SLIP].points = {{0, line - 0.5}, {20, line - 0.5}};  // weak line at `line`
                c.lines[Dataset::LINE_EMBEDMENT].points = {{0, line}, {40, line}};
                CPlaceRange& range = c.placement.placements[0];
                range.len_neire = rule;
                // The slip line lies 0.5 below the weak line, so its clearance is larger by the
                // same 0.5. That puts the joint on all three bounds at once.
                range.avoid_0 = rule + 0.5;
                range.avoid_1 = range.avoid_2 = rule;
                const int verdict = closer10 ? Dataset::CHECK_NG : Dataset::CHECK_OK;
                Result out{};
                c.CheckPile(0, 0, out.data());
                EXPECT_EQ(out, (Result{verdict, verdict, verdict, verdict})) << "closer by " << closer10 / 10.0;
            }
        }
    }
}

}  // namespace
