/*
 * Checks the geometric answers of CLine and CPolygon: elevation at an x, crossings with a segment,
 * bounding box, bend angles, signed area, containment and label point. Elevation rows go through
 * both GetElevation, which may reverse the points of the line it is called on, and GetElevationAt,
 * which leaves them alone, and the two must agree. A query without an answer is expected to give
 * UNSET_VALUE, an invalid vertex or zero. Outlines that enclose an area repeat their first point
 * at the end.
 */
#include <gtest/gtest.h>

#include "tests/support/TableRow.h"

#include "model/Line.h"
#include "util/Runtime.h"

using Dataset::CLine;
using Dataset::CPolygon;
using Dataset::CVertex;

namespace {

CLine MakeLine(std::initializer_list<std::pair<double, double>> xy)
{
    CLine line;
    for (auto [x, y] : xy)
        line.points.emplace_back(x, y);
    return line;
}

CPolygon MakePolygon(std::initializer_list<std::pair<double, double>> xy)
{
    CPolygon polygon;
    for (auto [x, y] : xy)
        polygon.points.emplace_back(x, y);
    return polygon;
}

// The leading string of a row initialises the table::Row base. With takeMax the highest elevation
// found at x is expected, without it the lowest.
struct ElevationCase : table::Row {
    CLine line;
    double x;
    bool takeMax;
    double expected;
};

class ElevationTest : public testing::TestWithParam<ElevationCase> {};

TEST_P(ElevationTest, Interpolates)
{
    // A copy, because GetElevation needs a non-const line and may reorder its points, while the
    // parameter is const.
    CLine line = GetParam().line;
    EXPECT_DOUBLE_EQ(line.GetElevation(GetParam().x, GetParam().takeMax), GetParam().expected);
    // Asked on the untouched parameter, so the answer cannot depend on a reversal done by the call
    // above.
    const CLine& unchanged = GetParam().line;
    EXPECT_DOUBLE_EQ(unchanged.GetElevationAt(GetParam().x, GetParam().takeMax), GetParam().expected)
        << "the answer that leaves the points alone differs";
}

const CLine kSlope = MakeLine({{0, 10}, {10, 20}});
// The vertical piece gives x = 5 two elevations, 10 and 14, and takeMax decides between them.
const CLine kStep = MakeLine({{0, 10}, {5, 10}, {5, 14}, {10, 14}});
// Runs right to 10, back to 6, then right again. At x = 8 the first segment gives 8 and the last
// gives 4; the backward one would give 7, which neither row expects.
const CLine kFold = MakeLine({{0, 0}, {10, 10}, {6, 4}, {12, 4}});

// Both end points belong to the line, but there is no tolerance of a millimetre beyond them:
// -0.001 is already unset.
INSTANTIATE_TEST_SUITE_P(Cases, ElevationTest, testing::Values(
    ElevationCase{"InsideSegment", kSlope, 5, false, 15},
    ElevationCase{"BeyondEndUnset", kSlope, 11, false, UNSET_VALUE},
    ElevationCase{"BeforeStartUnset", kSlope, -0.001, false, UNSET_VALUE},
    ElevationCase{"AtFirstPoint", kSlope, 0, false, 10},
    ElevationCase{"AtLastPoint", kSlope, 10, false, 20},
    ElevationCase{"VerticalStepLow", kStep, 5, false, 10},
    ElevationCase{"VerticalStepHigh", kStep, 5, true, 14},
    ElevationCase{"FoldBackSegmentNeverMatched", kFold, 8, false, 4},
    ElevationCase{"FoldTakesHighestWithMax", kFold, 8, true, 8},
    ElevationCase{"EmptyLineUnset", CLine(), 0, false, UNSET_VALUE}),
    table::RowName());

// The order of the calls matters: the const query has to come first, since GetElevation leaves the
// line running left to right for good.
TEST(Line, ElevationReversesRightToLeftLineInPlace)
{
    CLine line = MakeLine({{10, 20}, {0, 10}});
    EXPECT_DOUBLE_EQ(line.GetElevationAt(2.5), 12.5);
    EXPECT_EQ(line.points.front().x, 10) << "the const answer keeps the order";
    // Same shape as kStep but stored right to left, so the higher point of the step comes first.
    // The lowest must still be returned by default.
    const CLine step = MakeLine({{10, 14}, {5, 14}, {5, 10}, {0, 10}});
    EXPECT_DOUBLE_EQ(step.GetElevationAt(5), 10);
    EXPECT_DOUBLE_EQ(step.GetElevationAt(5, true), 14);
    EXPECT_DOUBLE_EQ(line.GetElevation(2.5), 12.5);
    EXPECT_EQ(line.points.front().x, 0);
    EXPECT_EQ(line.points.back().x, 10);
}

// The result holds both ends of the given segment with the crossings between them. The line y = 2
// cuts the three slopes at x = 1, 3 and 5, which makes five points.
TEST(Line, IntersectSegmentListsCrossingsByDistance)
{
    const CLine zigzag = MakeLine({{0, 0}, {2, 4}, {4, 0}, {6, 4}});
    const CLine result = zigzag.IntersectSegment(CVertex(-1, 2), CVertex(7, 2));
    ASSERT_EQ(result.points.size(), 5u);
    EXPECT_EQ(result.points[0].x, -1);
    EXPECT_DOUBLE_EQ(result.points[1].x, 1);
    EXPECT_DOUBLE_EQ(result.points[2].x, 3);
    EXPECT_DOUBLE_EQ(result.points[3].x, 5);
    EXPECT_EQ(result.points[4].x, 7);
}

// The vertical segment passes through (2, 2), the end of one piece and the start of the next. Each
// piece reports it, so two crossings plus two segment ends give 4; callers must expect duplicates.
TEST(Line, IntersectSegmentCountsSharedVertexTwice)
{
    const CLine line = MakeLine({{0, 0}, {2, 2}, {4, 0}});
    const CLine result = line.IntersectSegment(CVertex(2, 5), CVertex(2, -5));
    EXPECT_EQ(result.points.size(), 4u);
}

TEST(Line, BoundingBoxNearestVertexMaxElevation)
{
    CLine line = MakeLine({{3, -1}, {-2, 4}, {5, 2}});
    line.points[1].SetLabel("始点");
    CVertex min, max;
    line.GetBoundingBox(min, max);
    EXPECT_EQ(min.x, -2);
    EXPECT_EQ(min.y, -1);
    EXPECT_EQ(max.x, 5);
    EXPECT_EQ(max.y, 4);
    EXPECT_EQ(line.GetMaxElevation(), 4);
    // (-2, 4) is about 1.41 away from (-1, 3), nearer than the other two vertices. The label shows
    // that the whole vertex is returned, not just its coordinates.
    EXPECT_EQ(line.GetNearestVertex(CVertex(-1, 3)).GetLabel(), "始点");
    EXPECT_FALSE(CLine().GetNearestVertex(CVertex(0, 0)).IsValid());
    EXPECT_EQ(CLine().GetMaxElevation(), UNSET_VALUE);
    // Ties: the first vertex wins.
    const CLine twins = MakeLine({{0, 1}, {0, -1}});
    EXPECT_EQ(twins.GetNearestVertex(CVertex(0, 0)).y, 1);
}

// The angle is the change of direction in degrees, positive for a left turn and negative for a
// right turn. The first and last points have no bend, and they give 0 just as indices outside the
// line do.
TEST(Line, BendAngles)
{
    const CLine straight = MakeLine({{0, 0}, {1, 1}, {2, 2}});
    EXPECT_DOUBLE_EQ(straight.GetBendAngle(1), 0);
    const CLine northThenEast = MakeLine({{0, 0}, {0, 1}, {1, 1}});
    EXPECT_NEAR(northThenEast.GetBendAngle(1), -90, 1e-9);
    const CLine eastThenNorth = MakeLine({{0, 0}, {1, 0}, {1, 1}});
    EXPECT_NEAR(eastThenNorth.GetBendAngle(1), 90, 1e-9);
    EXPECT_EQ(northThenEast.GetBendAngle(0), 0);
    EXPECT_EQ(northThenEast.GetBendAngle(2), 0);
    EXPECT_EQ(northThenEast.GetBendAngle(-1), 0);
    EXPECT_EQ(northThenEast.GetBendAngle(9), 0);
}

// Counterclockwise outlines have positive area, clockwise ones negative, so code comparing sizes
// has to mind the sign. Two points enclose nothing and give 0.
TEST(Polygon, SignedArea)
{
    EXPECT_DOUBLE_EQ(MakePolygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}).GetArea(), 1);
    EXPECT_DOUBLE_EQ(MakePolygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}).GetArea(), -1);
    EXPECT_DOUBLE_EQ(MakePolygon({{0, 0}, {1, 1}}).GetArea(), 0);
}

TEST(Polygon, InsideTest)
{
    const CPolygon square = MakePolygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}});
    EXPECT_TRUE(square.IsPointInside(CVertex(2, 2)));
    EXPECT_FALSE(square.IsPointInside(CVertex(5, 2)));
    const CPolygon triangle = MakePolygon({{0, 0}, {4, 0}, {0, 4}, {0, 0}});
    // On the bounding box edge, outside the triangle.
    EXPECT_FALSE(triangle.IsPointInside(CVertex(4, 4)));
    // Within the bounding box but beyond the sloping side x + y = 4, so a box test alone would
    // wrongly accept it.
    EXPECT_FALSE(triangle.IsPointInside(CVertex(3.5, 3.5)));
    EXPECT_TRUE(triangle.IsPointInside(CVertex(1, 1)));
    EXPECT_FALSE(CPolygon().IsPointInside(CVertex(0, 0)));
}

// The label lands midway across the width and midway between the outline's lower and upper edge
// there. Without an area there is no such point, and the vertex returned is invalid.
TEST(Polygon, LabelPoint)
{
    const CPolygon square = MakePolygon({{0, 0}, {4, 0}, {4, 2}, {0, 2}, {0, 0}});
    const CVertex label = square.CalcLabelPoint();
    EXPECT_DOUBLE_EQ(label.x, 2);
    EXPECT_DOUBLE_EQ(label.y, 1);
    EXPECT_FALSE(MakePolygon({{0, 0}, {1, 1}}).CalcLabelPoint().IsValid());
}

TEST(Polygon, LabelPointThroughVertexStaysInside)
{
    // The probe at x = 2 passes through the terrain vertex (2, 10): counted
    // twice it would put the label on the outline.
    const CPolygon stratum = MakePolygon({{0, 9}, {2, 10}, {4, 11}, {4, 0}, {0, 0}, {0, 9}});
    // At x = 2 the outline is met at y = 0 and y = 10, and the middle is 5.
    const CVertex label = stratum.CalcLabelPoint();
    EXPECT_DOUBLE_EQ(label.x, 2);
    EXPECT_DOUBLE_EQ(label.y, 5);
    EXPECT_TRUE(stratum.IsPointInside(label));
}

TEST(Polygon, Contains)
{
    const CPolygon outer = MakePolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    const CPolygon lens = MakePolygon({{4, 4}, {6, 4}, {6, 6}, {4, 6}, {4, 4}});
    const CPolygon outside = MakePolygon({{20, 4}, {22, 4}, {22, 6}, {20, 6}, {20, 4}});
    EXPECT_TRUE(outer.Contains(lens));
    EXPECT_FALSE(outer.Contains(outside));
    // Larger by area: refused even though its label point lies inside.
    const CPolygon big = MakePolygon({{1, 1}, {30, 1}, {30, 9}, {1, 9}, {1, 1}});
    EXPECT_FALSE(outer.Contains(big));
}

// Seeding again with 42 must repeat the colour. Every channel is at least 128, which keeps the
// fill light, and the top byte stays zero.
TEST(Polygon, RandomColourIsPastelAndSeeded)
{
    CPolygon a, b;
    SeedProgramRandom(42);
    a.SetRandomColor();
    SeedProgramRandom(42);
    b.SetRandomColor();
    EXPECT_EQ(a.fill, b.fill);
    for (int shift : {0, 8, 16}) {
        const unsigned channel = (a.fill >> shift) & 0xFF;
        EXPECT_GE(channel, 128u);
    }
    EXPECT_EQ(a.fill >> 24, 0u);
}

TEST(Polygon, CopyKeepsEveryMember)
{
    CPolygon p(Dataset::LINE_STRATUM_POLYGON, "粘性土", 0x123456);
    p.points.emplace_back(1, 2);
    p.fill = 0xabcdef;
    p.labelPoint = CVertex(3, 4);
    p.roundAdjust = true;
    CPolygon q;
    // Assigned to an existing object, so it is the assignment operator that is tested here and not
    // the copy constructor. A member left out of it would keep its default value in q.
    q = p;
    EXPECT_EQ(q.name, "粘性土");
    EXPECT_EQ(q.type, 5);
    EXPECT_EQ(q.colour, 0x123456u);
    EXPECT_EQ(q.fill, 0xabcdefu);
    EXPECT_EQ(q.labelPoint.y, 4);
    EXPECT_TRUE(q.IsRoundAdjust());
    EXPECT_EQ(q.points.size(), 1u);
}

}  // namespace
