#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "model/Case.h"
#include "model/CaseListServices.h"
#include "model/Pile.h"
#include "tests/support/TableRow.h"

using Dataset::CPile;
using Dataset::JointClearances;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr JointClearances kAvoid{1.0, 1.0, 1.0};

// A pile standing on `bottom`, its head and joints given as heights above the toe.
CPile PileAbove(double bottom, double height, std::vector<double> joints = {})
{
    CPile p(5, bottom + height, bottom + height, bottom);
    for (double h : joints)
        p.joint.push_back(bottom + h);
    return p;
}

// Joint heights above the toe, for comparing with a row.
std::vector<double> Heights(const CPile& p)
{
    std::vector<double> heights;
    for (double j : p.joint)
        heights.push_back(j - p.bottom);
    return heights;
}

void ExpectHeights(const CPile& p, const std::vector<double>& expected)
{
    const std::vector<double> actual = Heights(p);
    ASSERT_EQ(actual.size(), expected.size()) << testing::PrintToString(actual);
    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_NEAR(actual[k], expected[k], 1e-9) << "joint " << k;
}

struct SplitCase : table::Row {
    double bottom, length, maxLen;
    std::vector<double> joints;  // heights above the toe
};

class SplitJointsEvenlyTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitJointsEvenlyTest, Splits)
{
    const SplitCase& c = GetParam();
    CPile p = PileAbove(c.bottom, c.length, {1, 0.5});
    p.SplitJointsEvenly(c.maxLen);
    ExpectHeights(p, c.joints);
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitJointsEvenlyTest, testing::Values(
    // n = 2, s = 4.5, r = -0.5: the top piece takes the remainder, 4.0 / 4.5 / 4.5.
    SplitCase{"ThirteenInThree", 0, 13.0, 6.0, {9.0, 4.5}},
    SplitCase{"TwelveInTwoWholePieces", 0, 12.0, 6.0, {6.0}},
    SplitCase{"TwentyInFourEqual", 0, 20.0, 6.0, {15.0, 10.0, 5.0}},
    // s = 5.0, r = 0.2: 5.2 on top of 5.0.
    SplitCase{"RemainderOnTop", 0, 10.2, 8.0, {5.0}},
    SplitCase{"ExactlyOnePipeNoJoint", 0, 6.0, 6.0, {}},
    SplitCase{"ShorterThanPipeNoJoint", 0, 5.3, 6.0, {}},
    SplitCase{"DecimalToeTwelveInTwo", 2.8, 12.0, 6.0, {6.0}},
    SplitCase{"ZeroPipeLengthNoJoints", 0, 13.0, 0.0, {}},
    SplitCase{"NegativePipeLengthNoJoints", 0, 13.0, -6.0, {}},
    SplitCase{"NaNPipeLengthNoJoints", 0, 13.0, NaN, {}}),
    table::RowName());

struct LayoutCase : table::Row {
    double bottom, length;
    double lenMaximum, lenMinimum, roundVal;
    double slip;                  // height above the toe; UNSET_VALUE for none
    double weak;                  // weak line above the slip line; UNSET_VALUE for none
    std::vector<double> previous;  // joint heights of a previous pile on the same toe; empty for none
    std::vector<double> joints;
};

class LayoutJointsTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutJointsTest, LaysOutBottomUp)
{
    const LayoutCase& c = GetParam();
    CPile p = PileAbove(c.bottom, c.length);
    const CPile previous = PileAbove(c.bottom, c.length, c.previous);
    const double slip = c.slip == UNSET_VALUE ? UNSET_VALUE : c.bottom + c.slip;
    p.LayoutJoints(c.previous.empty() ? nullptr : &previous, c.lenMaximum, c.lenMinimum, c.roundVal, slip, kAvoid,
                   c.weak);
    ExpectHeights(p, c.joints);
}

constexpr double U = UNSET_VALUE;
INSTANTIATE_TEST_SUITE_P(Cases, LayoutJointsTest, testing::Values(
    // Pass 1 keeps 6.0, pass 2 reaches the head with 3.0; the 3.0 top piece is long enough.
    LayoutCase{"NineMetresSixOnThree", 0, 9.0, 6.0, 3.0, 0.5, U, U, {}, {6.0}},
    LayoutCase{"NotLongerThanPipeNoJoint", 0, 6.0, 6.0, 3.0, 0.5, U, U, {}, {}},
    LayoutCase{"OffGridShortPileNoJoint", 0, 5.2, 6.0, 3.0, 0.5, U, U, {}, {}},
    // Steps 1.0 + k x 0.2 reach 6.0 exactly; by repeated addition they gave 3.0 / 3.2 / 5.8.
    LayoutCase{"StepPointTwoReachesSix", 0, 12.0, 6.0, 3.0, 0.2, U, U, {}, {6.0}},
    LayoutCase{"StepPointTwoDecimalToe", 2.8, 12.0, 6.0, 3.0, 0.2, U, U, {}, {6.0}},
    // Joints at 6 and 12 leave 1.0 on top; lowered by 0.5 until the top piece is 3.0.
    LayoutCase{"ShortTopPieceLowered", 0, 13.0, 6.0, 3.0, 0.5, U, U, {}, {10.0, 6.0}},
    LayoutCase{"NoMinimumKeepsShortTop", 0, 13.0, 6.0, 0.0, 0.5, U, U, {}, {12.0, 6.0}},
    // Slip line at 7: a joint exactly 1.0 away (at 6 and at 8) is accepted.
    LayoutCase{"JointExactlyAtSlipClearance", 0, 15.0, 6.0, 3.0, 0.5, 7.0, U, {}, {12.0, 6.0}},
    LayoutCase{"JointAtSlipClearanceDecimalToe", 14.3, 15.0, 6.0, 3.0, 0.5, 7.0, U, {}, {12.0, 6.0}},
    // Slip at 5.8 rejects 5.0 to 6.0 in pass 1 (4.5 chosen); pass 2 reaches the head.
    LayoutCase{"SlipForcesShorterBottomPiece", 0, 9.0, 6.0, 3.0, 0.5, 5.8, U, {}, {4.5}},
    // Weak line at 3.0 + 2.8 = 5.8 acts the same way; the slip line itself is clear.
    LayoutCase{"WeakLineForcesShorterBottomPiece", 0, 9.0, 6.0, 3.0, 0.5, 3.0, 2.8, {}, {4.5}},
    // The previous pile's joint at 6 rejects 5.5 and 6.0; 5.0 is exactly 1.0 away.
    LayoutCase{"PreviousPileJointAvoided", 0, 9.0, 6.0, 3.0, 0.5, U, U, {6.0}, {5.0}},
    LayoutCase{"PreviousPileJointDecimalToe", 3.3, 9.0, 6.0, 3.0, 0.5, U, U, {6.0}, {5.0}},
    // Slip at 11.8 pushes the second joint to 10.5, leaving 0.7 on top: 0.7 + 4.5
    // fits one 6 m pipe, so the top joint goes.
    LayoutCase{"TwoTopPiecesMerge", 0, 11.2, 6.0, 0.0, 0.5, 11.8, U, {}, {6.0}},
    // Pipe length below the first step: every pass takes the pipe length.
    LayoutCase{"PipeShorterThanFirstStep", 0, 2.0, 0.8, 0.0, 0.5, U, U, {}, {1.6, 0.8}}),
    table::RowName());

struct BadRulesCase : table::Row {
    double lenMaximum, roundVal;
};

class LayoutJointsBadRulesTest : public testing::TestWithParam<BadRulesCase> {};

TEST_P(LayoutJointsBadRulesTest, EndsAndLeavesJoints)
{
    CPile p = PileAbove(0, 13.0, {9.0, 4.5});
    p.LayoutJoints(nullptr, GetParam().lenMaximum, 3.0, GetParam().roundVal, UNSET_VALUE, kAvoid, UNSET_VALUE);
    ExpectHeights(p, {9.0, 4.5});
}

constexpr double Inf = std::numeric_limits<double>::infinity();
INSTANTIATE_TEST_SUITE_P(Cases, LayoutJointsBadRulesTest, testing::Values(
    BadRulesCase{"ZeroPipeLength", 0.0, 0.5}, BadRulesCase{"NegativePipeLength", -6.0, 0.5},
    BadRulesCase{"NaNPipeLength", NaN, 0.5}, BadRulesCase{"InfinitePipeLength", Inf, 0.5},
    BadRulesCase{"ZeroStep", 6.0, 0.0}, BadRulesCase{"NegativeStep", 6.0, -0.5},
    BadRulesCase{"NaNStep", 6.0, NaN}, BadRulesCase{"SubnormalStep", 6.0, 1e-310},
    BadRulesCase{"TooManyStepsPerPiece", 1e6, 0.5}),
    table::RowName());

TEST(LayoutJoints, EndsOnAPipeLengthTooSmallForThePile)
{
    CPile p = PileAbove(0, 50.0);
    p.LayoutJoints(nullptr, 1e-9, 0.0, 0.5, UNSET_VALUE, kAvoid, UNSET_VALUE);
    EXPECT_LE(p.GetJointCount(), Dataset::MAX_PILE_JOINTS);
    CPile far = PileAbove(1e17, 50.0);  // 1e17 + 1 is 1e17: the layout cannot climb
    far.LayoutJoints(nullptr, 6.0, 0.0, 0.5, UNSET_VALUE, kAvoid, UNSET_VALUE);
    EXPECT_LE(far.GetJointCount(), Dataset::MAX_PILE_JOINTS);
}

// Every pipe length on a 0.1 m grid with every step from 0.1 to 1.0: a pile of
// two longest steps gets one joint at the longest step, a pile of one none.
TEST(LayoutJoints, LongestStepOnDecimalGrid)
{
    for (int step10 = 1; step10 <= 10; ++step10) {
        for (int max10 = 30; max10 <= 120; ++max10) {
            const int longest10 = 10 + (max10 - 10) / step10 * step10;
            const double roundVal = step10 / 10.0;
            const double lenMaximum = max10 / 10.0;
            const double longest = longest10 / 10.0;
            const double bottom = 0.1 * (max10 % 7);
            SCOPED_TRACE(testing::Message() << "step " << roundVal << " pipe " << lenMaximum << " toe " << bottom);
            CPile two = PileAbove(bottom, 2 * longest);
            two.LayoutJoints(nullptr, lenMaximum, 0.0, roundVal, UNSET_VALUE, kAvoid, UNSET_VALUE);
            ExpectHeights(two, {longest});
            CPile one = PileAbove(bottom, longest);
            one.LayoutJoints(nullptr, lenMaximum, 0.0, roundVal, UNSET_VALUE, kAvoid, UNSET_VALUE);
            ExpectHeights(one, {});
        }
    }
}

struct AdjustCase : table::Row {
    double bottom, length;
    std::vector<double> joints;
    double roundVal;
    double slip;                // above the toe; UNSET_VALUE for none
    std::vector<double> left;   // joints of a left neighbour on the same toe; empty for none
    std::vector<double> expected;
};

class AdjustJointsTest : public testing::TestWithParam<AdjustCase> {};

TEST_P(AdjustJointsTest, MakesOneWholePiece)
{
    const AdjustCase& c = GetParam();
    CPile p = PileAbove(c.bottom, c.length, c.joints);
    const CPile left = PileAbove(c.bottom, c.length, c.left);
    const double slip = c.slip == UNSET_VALUE ? UNSET_VALUE : c.bottom + c.slip;
    p.AdjustJointsToNeighbours(c.left.empty() ? nullptr : &left, nullptr, c.roundVal, slip, kAvoid, UNSET_VALUE);
    ExpectHeights(p, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdjustJointsTest, testing::Values(
    // 5.0 = 6 - 2 x 0.5, f = 1.0; 3 + 1.0 - 0.5 = 3.5 < 4.0: 6.0 over 3.0.
    AdjustCase{"TopPieceBecomesSix", 0, 9.0, {4.0}, 0.5, U, {}, {3.0}},
    AdjustCase{"PieceBelowTooShort", 0, 8.5, {3.5}, 0.5, U, {}, {3.5}},
    AdjustCase{"MiddlePieceBecomesSix", 0, 15.0, {9.0, 4.0}, 0.5, U, {}, {9.0, 3.0}},
    // The top piece 5.2 matches no step; the bottom piece 5.0 grows, the joint moves up.
    AdjustCase{"BottomPieceBecomesSix", 0, 11.2, {5.0}, 0.5, U, {}, {6.0}},
    AdjustCase{"WholePiecesStay", 0, 12.0, {6.0}, 0.5, U, {}, {6.0}},
    // The joint would go to 3.0, 0.5 from the neighbour's joint at 3.5: the bottom
    // piece (4.0, f = 2.0) grows instead, its joint going up to 6.0.
    AdjustCase{"NeighbourJointRejectsFirstChoice", 0, 9.0, {4.0}, 0.5, U, {3.5}, {6.0}},
    AdjustCase{"SlipLineRejectsFirstChoice", 0, 9.0, {4.0}, 0.5, 3.2, {}, {6.0}},
    // 5.7 = 6 - 3 x 0.1, f = 0.3: the piece below must be longer than 3 + 0.3 - 0.1 = 3.2.
    AdjustCase{"DecimalBoundBelowExactlyStays", 2.3, 8.9, {3.2}, 0.1, U, {}, {3.2}},
    AdjustCase{"DecimalAboveBoundMoves", 2.3, 9.0, {3.3}, 0.1, U, {}, {3.0}}),
    table::RowName());

struct AcceptCase : table::Row {
    double y;
    double slip, weak;         // UNSET_VALUE for none
    std::vector<double> other;  // joints of the other pile (toe at -100); empty for none
    bool accepted;
};

class JointAcceptableTest : public testing::TestWithParam<AcceptCase> {};

TEST_P(JointAcceptableTest, KeepsClearances)
{
    const AcceptCase& c = GetParam();
    CPile other(0, 50, 50, -100);
    other.joint = c.other;
    const CPile self(5, 50, 50, -100);
    EXPECT_EQ(self.IsJointAcceptable(c.y, {1.0, 0.5, 2.0}, c.slip, c.other.empty() ? nullptr : &other, c.weak),
              c.accepted);
}

INSTANTIATE_TEST_SUITE_P(Cases, JointAcceptableTest, testing::Values(
    AcceptCase{"FarFromEverything", 10, 20, U, {}, true},
    AcceptCase{"ExactlyAtSlipClearance", 10, 11, U, {}, true},
    AcceptCase{"InsideSlipClearance", 10, 10.9, U, {}, false},
    AcceptCase{"NoSlipLineAtX", 10, U, U, {}, true},
    AcceptCase{"InsideWeakClearance", 10, 5, 6, {}, false},  // weak line at 11
    AcceptCase{"ExactlyAtWeakClearance", 10, 4, 8, {}, true},
    AcceptCase{"InsideNeighbourClearance", 10, U, U, {10.4}, false},
    AcceptCase{"ExactlyAtNeighbourClearance", 10, U, U, {20, 10.5}, true}),
    table::RowName());

// Decimal elevations on a 0.1 m grid: a joint exactly at its clearance is
// accepted, 0.1 m closer it is not.
TEST(JointAcceptable, ClearancesOnDecimalGrid)
{
    const CPile self(5, 50, 50, -100);
    for (int slip10 = 0; slip10 <= 200; slip10 += 7) {
        for (int clear10 = 1; clear10 <= 30; ++clear10) {
            const double slip = slip10 / 10.0;
            const double clearance = clear10 / 10.0;
            const JointClearances avoid{clearance, clearance, clearance};
            SCOPED_TRACE(testing::Message() << "slip " << slip << " clearance " << clearance);
            const double at = (slip10 + clear10) / 10.0;
            const double inside = (slip10 + clear10 - 1) / 10.0;
            EXPECT_TRUE(self.IsJointAcceptable(at, avoid, slip, nullptr, UNSET_VALUE));
            EXPECT_FALSE(self.IsJointAcceptable(inside, avoid, slip, nullptr, UNSET_VALUE));
            // The same distances from a weak line 0.3 above a far slip line, and from a neighbour joint.
            const double farSlip = slip - 50;
            EXPECT_TRUE(self.IsJointAcceptable(at + 0.3, avoid, farSlip, nullptr, 50.3));
            EXPECT_FALSE(self.IsJointAcceptable(inside + 0.3, avoid, farSlip, nullptr, 50.3));
            CPile other(0, 50, 50, -100);
            other.joint = {slip};
            EXPECT_TRUE(self.IsJointAcceptable(at, avoid, UNSET_VALUE, &other, UNSET_VALUE));
            EXPECT_FALSE(self.IsJointAcceptable(inside, avoid, UNSET_VALUE, &other, UNSET_VALUE));
        }
    }
}

struct NearestCase : table::Row {
    std::vector<double> joints;
    double bottom, y;
    int nearest;
    double distance;
};

class NearestJointTest : public testing::TestWithParam<NearestCase> {};

TEST_P(NearestJointTest, Finds)
{
    const NearestCase& c = GetParam();
    CPile p(0, 12, 12, c.bottom);
    p.joint = c.joints;
    EXPECT_EQ(p.FindNearestJoint(c.y), c.nearest);
    EXPECT_NEAR(p.GetDistanceToNearestJoint(c.y), c.distance, 1e-12);
    EXPECT_TRUE(p.IsClearOfJoints(c.y, c.distance));
    EXPECT_FALSE(p.IsClearOfJoints(c.y, c.distance + 0.01));
}

INSTANTIATE_TEST_SUITE_P(Cases, NearestJointTest, testing::Values(
    NearestCase{"NoJointsMeasuresToToe", {}, 0, 3, 0, 3},
    NearestCase{"Nearest", {8, 4}, 0, 7, 0, 1},
    NearestCase{"HalfwayTakesFirst", {8, 4}, 0, 6, 0, 2},
    NearestCase{"HalfwayToToeTakesJoint", {8, 4}, 0, 2, 1, 2},
    NearestCase{"DecimalHalfwayToToeTakesJoint", {2.1}, 0.3, 1.2, 0, 0.9},
    // The toe is nearer, but distances are measured to the last joint.
    NearestCase{"ToeNearerStillMeasuresJoint", {8, 4}, 0, 1, 2, 3}),
    table::RowName());

struct ClampCase : table::Row {
    std::vector<double> joints;  // pile head 12, toe 0 unless moved
    double top;
    int i;
    double y, expected;
};

class ClampJointMoveTest : public testing::TestWithParam<ClampCase> {};

TEST_P(ClampJointMoveTest, StaysBetweenNeighbours)
{
    const ClampCase& c = GetParam();
    CPile p(0, c.top, c.top, 0);
    p.joint = c.joints;
    const double moved = p.ClampJointMove(c.i, c.y, 6.0, 0.5);
    if (c.expected == UNSET_VALUE)
        EXPECT_EQ(moved, UNSET_VALUE);
    else
        EXPECT_NEAR(moved, c.expected, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClampJointMoveTest, testing::Values(
    ClampCase{"NegativeIndex", {6, 3}, 12, -1, 5, U},
    ClampCase{"PastTheToe", {6, 3}, 12, 3, 5, U},
    ClampCase{"SnapsToWholeSteps", {6, 3}, 12, 0, 7.2, 7.0},
    ClampCase{"PieceAboveTooLong", {6, 3}, 12, 0, 5.0, 6.0},
    ClampCase{"PastTheHead", {6, 3}, 12, 0, 13, 9.0},
    ClampCase{"LastJointBelowToe", {6, 3}, 12, 1, -1, 0.5},
    ClampCase{"LastJointOntoTheOneAbove", {6, 3}, 12, 1, 6.2, 5.5},
    ClampCase{"PieceBelowTooLong", {9, 3}, 12, 0, 10, 9.0},
    ClampCase{"PieceBelowEmpty", {6, 3}, 8, 0, 2.6, 3.5},
    ClampCase{"ToeTooLow", {6, 3}, 12, 2, -5, -3.0},
    ClampCase{"ToeOntoLastJoint", {6, 3}, 12, 2, 3.1, 2.5},
    ClampCase{"ToeFree", {6, 3}, 12, 2, -2.3, -2.5}),
    table::RowName());

struct SetJointCase : table::Row {
    std::vector<double> joints;  // head 12, toe 0
    int i;
    double value;
    std::vector<double> expected;
    double bottom;
};

class SetJointElevationTest : public testing::TestWithParam<SetJointCase> {};

TEST_P(SetJointElevationTest, SetsAndMerges)
{
    const SetJointCase& c = GetParam();
    CPile p(0, 12, 12, 0);
    p.joint = c.joints;
    p.SetJointElevation(c.i, c.value);
    EXPECT_EQ(p.joint, c.expected);
    EXPECT_EQ(p.bottom, c.bottom);
}

INSTANTIATE_TEST_SUITE_P(Cases, SetJointElevationTest, testing::Values(
    SetJointCase{"Moves", {6, 3}, 0, 7, {7, 3}, 0},
    SetJointCase{"OntoNextRemovesUpper", {6, 3}, 0, 3, {3}, 0},
    SetJointCase{"ToeOntoLastJointRemovesIt", {6, 3}, 2, 3, {6}, 3},
    // A computed joint 0.1 + 3.2 and the typed 3.3 are one elevation.
    SetJointCase{"DecimalOntoComputedNextMerges", {6.1, 0.1 + 3.2}, 0, 3.3, {0.1 + 3.2}, 0},
    SetJointCase{"BadIndexChangesNothing", {6, 3}, 5, 1, {6, 3}, 0}),
    table::RowName());

TEST(RemoveJoint, CapsPiecesAndRecomputesDrilling)
{
    ScopedCaseListServices services;
    Dataset::CCase* c = services.NewCaseDocument();
    Dataset::CPolygon stratum;
    stratum.points = {{0, -50}, {10, -50}, {10, 10}, {0, 10}, {0, -50}};
    c->strata.push_back(stratum);

    // The only joint of a 10 m pile: the piece is cut to 6.0 and the toe rises by 4.
    CPile single(5, 10, 10, 0);
    single.joint = {4};
    single.RemoveJoint(0, 6.0);
    EXPECT_TRUE(single.joint.empty());
    EXPECT_DOUBLE_EQ(single.bottom, 4);
    ASSERT_EQ(single.sakuko.size(), 1u);
    EXPECT_DOUBLE_EQ(single.sakuko[0].len, 6.0);

    // Pieces 4 and 8 after the removal: rebuilt from the head as 4.0 and 6.0.
    CPile two(5, 12, 12, 0);
    two.joint = {8, 4};
    two.RemoveJoint(1, 6.0);
    EXPECT_EQ(two.joint, std::vector<double>{8});
    EXPECT_DOUBLE_EQ(two.bottom, 2);

    // Nothing grows past the pipe: only the joint goes.
    CPile fits(5, 12, 12, 0);
    fits.joint = {8, 4};
    fits.sakuko = {{0, 9.9, 9.9}};
    fits.RemoveJoint(0, 10.0);
    EXPECT_EQ(fits.joint, std::vector<double>{4});
    EXPECT_EQ(fits.bottom, 0);
    ASSERT_EQ(fits.sakuko.size(), 1u);
    EXPECT_EQ(fits.sakuko[0].len, 9.9);

    fits.RemoveJoint(1, 6.0);
    fits.RemoveJoint(-1, 6.0);
    EXPECT_EQ(fits.joint, std::vector<double>{4});
}

}  // namespace
