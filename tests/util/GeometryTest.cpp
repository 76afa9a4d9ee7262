/*
 * Pins down the rounding, segment crossing, number checks and vertex arithmetic of the geometry
 * helpers. Rounding and crossing are table-driven: each row is one named test, and a single body
 * compares the result with the row's expected value. The remaining tests cover what a table row
 * cannot show, such as which members of the output vertex are written and where a tolerance stops.
 * Several values sit right at a limit on purpose, so changing a constant or a strict comparison in
 * the helpers should make a row fail.
 */
#include <gtest/gtest.h>

#include "tests/support/TableRow.h"

#include <cmath>
#include <limits>

#include "util/Geometry.h"

using Dataset::CVertex;

namespace {

// The mode is a plain int so that rows can also pass values that name no rounding mode.
struct RoundCase : table::Row {
    double value, unit;
    int mode;
    double expected;
};

class RoundToTest : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundToTest, Rounds)
{
    const RoundCase& c = GetParam();
    EXPECT_DOUBLE_EQ(RoundTo(c.value, c.unit, c.mode), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundToTest, testing::Values(
    RoundCase{"HalfAwayFromZeroPositive", 2.25, 0.5, 0, 2.5},
    RoundCase{"HalfAwayFromZeroNegative", -2.25, 0.5, 0, -2.5},
    RoundCase{"UpToNextStep", 1.01, 0.5, 1, 1.5},
    RoundCase{"DownToStep", 1.49, 0.5, 2, 1.0},
    RoundCase{"UnknownModeKeepsValue", 1.234, 0.5, 7, 1.234},
    RoundCase{"NegativeModeKeepsValue", 1.234, 0.5, -1, 1.234},
    RoundCase{"UpOfExactStepStays", 7.5, 0.5, 1, 7.5},
    // 10.3 - (6.3 - 3.5) is 7.500000000000001 in doubles: must not become 8.0.
    RoundCase{"UpAbsorbsDecimalNoise", 10.3 - (6.3 - 3.5), 0.5, 1, 7.5},
    RoundCase{"DownAbsorbsDecimalNoise", 0.3, 0.1, 2, 0.3},
    RoundCase{"NearestAbsorbsNoiseAtHalf", 0.15, 0.1, 0, 0.2},
    RoundCase{"UpStillRoundsRealExcess", 7.5000001, 0.5, 1, 8.0},
    RoundCase{"DownNegative", -1.2, 0.5, 2, -1.5}),
    table::RowName());

// 1 / 0 is infinity, and infinity times the unit 0 is NaN; the call must return that and not trap
// or loop.
TEST(Geometry, DivisionByZeroUnitGivesFloatingResult)
{
    EXPECT_FALSE(std::isfinite(RoundTo(1.0, 0.0, 1)));
}

// The expected code is a sum: 1 when the crossing lies on A, 2 when it lies on B, so 3 means both
// and 0 neither; -1 means that no crossing point was computed.
struct CrossCase : table::Row {
    double t;
    CVertex a1, a2, b1, b2;
    int expected;
    double x, y;  // checked when expected >= 0
};

class IntersectSegmentsTest : public testing::TestWithParam<CrossCase> {};

TEST_P(IntersectSegmentsTest, Crosses)
{
    const CrossCase& c = GetParam();
    CVertex out;
    EXPECT_EQ(IntersectSegments(c.t, c.a1, c.a2, c.b1, c.b2, out), c.expected);
    // With -1 the output point is left as it was, so there are no coordinates to compare.
    if (c.expected >= 0) {
        EXPECT_NEAR(out.x, c.x, 1e-12);
        EXPECT_NEAR(out.y, c.y, 1e-12);
    }
}

// In OnExtensionOfBOnly the line of B runs on from (0.5, 1.5) to meet A at (1, 1), hence 1. The
// InnerEndOfAExact pair has the same geometry, with the crossing exactly on A's end: the range
// test is strict, so with t = 0 only B counts (2), while a tolerance accepts the end (3).
// TallSegmentJudgedByY has x = 5 / 100 = 0.05 and tests y = 5 against 0 to 10, the longer extent
// of A.
INSTANTIATE_TEST_SUITE_P(Cases, IntersectSegmentsTest, testing::Values(
    CrossCase{"XShapeCrossesBoth", 1e-6, {0, 0}, {2, 2}, {0, 2}, {2, 0}, 3, 1, 1},
    CrossCase{"SharedEndWithTolerance", 1e-6, {0, 0}, {1, 1}, {1, 1}, {2, 0}, 3, 1, 1},
    CrossCase{"SharedEndWithoutTolerance", 0, {0, 0}, {1, 1}, {2, 0}, {1, 1}, 0, 1, 1},
    CrossCase{"BothVerticalOverlapping", 1e-6, {0, 0}, {0, 2}, {0, 1}, {0, 3}, -1, 0, 0},
    CrossCase{"BothHorizontalOverlapping", 1e-6, {0, 0}, {2, 0}, {1, 0}, {3, 0}, -1, 0, 0},
    CrossCase{"NearlyVerticalBoth", 1e-6, {0, 0}, {1e-7, 2}, {1, 0}, {1 + 1e-7, 2}, -1, 0, 0},
    CrossCase{"ParallelSameSign", 1e-6, {0, 0}, {1, 1}, {0, 1}, {1, 2}, -1, 0, 0},
    CrossCase{"OppositeSlopesIntersect", 1e-6, {0, 0}, {1, 1}, {0, 2}, {2, 0}, 3, 1, 1},
    CrossCase{"OnExtensionOfBOnly", 1e-6, {0, 0}, {4, 4}, {0, 2}, {0.5, 1.5}, 1, 1, 1},
    CrossCase{"OnExtensionOfAOnly", 1e-6, {0, 2}, {0.5, 1.5}, {0, 0}, {4, 4}, 2, 1, 1},
    CrossCase{"AVerticalUsesBLine", 1e-6, {1, -5}, {1, 5}, {0, 0}, {2, 2}, 3, 1, 1},
    CrossCase{"BVerticalUsesALine", 1e-6, {0, 0}, {2, 4}, {1, -5}, {1, 5}, 3, 1, 2},
    // B ends exactly on A's inner end; a2 is not shared with B's ends.
    CrossCase{"InnerEndOfAExactWithoutTolerance", 0, {0, 0}, {1, 1}, {0, 2}, {2, 0}, 2, 1, 1},
    CrossCase{"InnerEndOfAExactWithTolerance", 1e-6, {0, 0}, {1, 1}, {0, 2}, {2, 0}, 3, 1, 1},
    CrossCase{"TallSegmentJudgedByY", 0, {0, 0}, {0.1, 10}, {-1, 5}, {1, 5}, 3, 0.05, 5}),
    table::RowName());

// A shared end is returned as a copy of A's vertex, so label and plan coordinates come along; b1
// has the same x and y but none of these.
TEST(Geometry, SharedEndCopiesWholePointOfA)
{
    CVertex a1(0, 0), a2(1, 1), b1(1, 1), b2(2, 0);
    a2.SetLabel("始点");
    a2.planX = 5;
    a2.planY = 6;
    CVertex out;
    ASSERT_EQ(IntersectSegments(1e-6, a1, a2, b1, b2, out), 3);
    EXPECT_EQ(out.GetLabel(), "始点");
    EXPECT_EQ(out.planX, 5);
    EXPECT_EQ(out.planY, 6);
}

// A computed crossing has no source vertex, so whatever else the caller stored in the output must
// survive.
TEST(Geometry, CrossingWritesOnlyXAndY)
{
    CVertex out;
    out.SetLabel("keep");
    out.planX = 9;
    ASSERT_EQ(IntersectSegments(1e-6, {0, 0}, {2, 2}, {0, 2}, {2, 0}, out), 3);
    EXPECT_EQ(out.GetLabel(), "keep");
    EXPECT_EQ(out.planX, 9);
}

TEST(Geometry, NumberTests)
{
    // 1e-310 is finite but subnormal, and the check rejects such values while accepting zero of
    // either sign.
    EXPECT_FALSE(IsFiniteNumber(1e-310));
    EXPECT_FALSE(IsFiniteNumber(-1e-310));
    EXPECT_FALSE(IsFiniteNumber(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(IsFiniteNumber(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(IsFiniteNumber(-std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(IsFiniteNumber(0.0));
    EXPECT_TRUE(IsFiniteNumber(-0.0));
    EXPECT_TRUE(IsFiniteNumber(-2.5e300));
    EXPECT_TRUE(IsNearlyEqual(1.0, 1.0 + 9e-6));
    // The extra 1e-12 puts the difference just past the tolerance of 1e-5.
    EXPECT_FALSE(IsNearlyEqual(1.0, 1.0 + 1e-5 + 1e-12));
    // The helpers use pi cut to eleven decimals, so the expected value is that constant and not
    // M_PI.
    EXPECT_DOUBLE_EQ(DegToRad(180), 3.14159265359);
    EXPECT_DOUBLE_EQ(RadToDeg(3.14159265359), 180);
    EXPECT_DOUBLE_EQ(MToMm(MmToM(318.5)), 318.5);
}

TEST(Vertex, ValidityAndArithmetic)
{
    // A vertex with just one coordinate set does not count as valid.
    CVertex onlyX;
    onlyX.x = 3;
    EXPECT_FALSE(onlyX.IsValid());
    EXPECT_FALSE(CVertex().IsValid());

    CVertex a(1, 2);
    a.SetLabel("a");
    a.planX = 10;
    a.planY = 20;
    // The operators + and / build a new vertex from x and y alone, whereas += further down changes
    // a in place and keeps its label and plan coordinates.
    const CVertex sum = a + CVertex(3, 4);
    EXPECT_EQ(sum.x, 4);
    EXPECT_EQ(sum.y, 6);
    EXPECT_EQ(sum.planX, UNSET_VALUE);
    EXPECT_FALSE(sum.HasLabel());
    const CVertex half = a / 2;
    EXPECT_EQ(half.x, 0.5);
    EXPECT_FALSE(half.HasLabel());

    a += CVertex(1, 1);
    EXPECT_EQ(a.x, 2);
    EXPECT_EQ(a.planX, 10);
    EXPECT_EQ(a.GetLabel(), "a");
    // The distance here is about 7.07e-7, under the tolerance; exactly 1e-6 is no longer the same
    // point because the comparison is strict.
    EXPECT_TRUE(IsSamePoint(CVertex(0, 0), CVertex(5e-7, 5e-7)));
    EXPECT_FALSE(IsSamePoint(CVertex(0, 0), CVertex(1e-6, 0)));
}

}  // namespace
