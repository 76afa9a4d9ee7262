/*
 * Feeds terrain and boundary lines to CPqrbIn, lets it cut the ground between the terrain and a
 * bottom level into closed areas, and compares the rings with areas worked out by hand. Build does
 * this with a fresh library for each call: terrain goes in as kind 0, boundaries as kind 1, then
 * CreatePolygon runs, and the areas are read back as kind 6. The table test checks size, starting
 * point, order and total of the rings. The tests after it cover repeatability, lookup of a point,
 * rounding, short arrays, resetting, and the T_PqrbIn functions, which keep their state between
 * calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/support/TableRow.h"

#include "model/Line.h"
#include "platform/section/PqrbIn.h"
#include "platform/section/T_PqrbIn.h"

using Section::CPqrbIn;
using Section::Point;

namespace {

using Polyline = std::vector<Point>;

// The closing point is copied too, so a rectangle's ring gives five vertices, the last equal to
// the first.
Dataset::CPolygon ToPolygon(const Polyline& ring)
{
    Dataset::CPolygon polygon;
    for (const Point& p : ring)
        polygon.points.emplace_back(p.x, p.y);
    return polygon;
}

// The library takes x and y as two parallel arrays. A failed ASSERT leaves this helper only; the
// test that called it runs on with the failure recorded. An empty polyline is passed as a count of
// 0 and has to be accepted.
void AddShape(CPqrbIn& library, int kind, const Polyline& points)
{
    std::vector<double> x, y;
    for (const Point& p : points) {
        x.push_back(p.x);
        y.push_back(p.y);
    }
    ASSERT_TRUE(library.AddShape(kind, static_cast<int>(points.size()), x.data(), y.data()));
}

// The calls in the order the strata recognition makes them, arrays sized by
// the library's own point count.
std::vector<Polyline> Build(const Polyline& terrain, const std::vector<Polyline>& boundaries, double bottom)
{
    CPqrbIn library;
    AddShape(library, 0, terrain);
    for (const Polyline& boundary : boundaries)
        AddShape(library, 1, boundary);
    const int built = library.CreatePolygon(bottom, 1);
    const int n = library.GetShapeCount(6);
    // EXPECT, because the ASSERT macros cannot be used in a function that returns a value.
    EXPECT_EQ(built, n);
    std::vector<Polyline> rings;
    for (int i = 0; i < n; ++i) {
        const int size = library.GetPointCount(6, i);
        std::vector<double> x(static_cast<size_t>(size)), y(static_cast<size_t>(size));
        const int c = library.GetCoordinats(6, i, x.data(), y.data(), size, nullptr);
        EXPECT_EQ(c, size);
        Polyline ring;
        for (int j = 0; j < c; ++j)
            ring.push_back({x[static_cast<size_t>(j)], y[static_cast<size_t>(j)]});
        rings.push_back(ring);
    }
    return rings;
}

// An area is recognised by its size and the first point of its ring. In the first row below, the
// upper left area is 20 x 10 plus 10 x (10 + 15) / 2 = 325 and starts at (0, 20).
struct ExpectedArea {
    double area;  // by hand
    Point start;  // leftmost, then topmost point
};

struct AreaCase : table::Row {
    Polyline terrain;
    std::vector<Polyline> boundaries;
    double bottom;
    // The starts in the rows run from left to right and, at equal x, from top to bottom; an
    // enclosed area therefore comes after the one around it.
    std::vector<ExpectedArea> areas;  // in the order the library must return them
    // For the first row 20 x 20 + 20 x (20 + 30) / 2 = 900, which is also 325 + 400 + 175.
    double ground;                    // the whole domain under the terrain, by hand
};

class AreaBuildTest : public testing::TestWithParam<AreaCase> {};

TEST_P(AreaBuildTest, BuildsClosedCounterClockwiseAreasInOrder)
{
    const AreaCase& c = GetParam();
    const std::vector<Polyline> rings = Build(c.terrain, c.boundaries, c.bottom);
    // The loop below indexes both lists with one counter, so a different count has to end the test
    // here.
    ASSERT_EQ(rings.size(), c.areas.size());
    for (size_t i = 0; i < rings.size(); ++i) {
        SCOPED_TRACE("area " + std::to_string(i));
        // The smallest ring is a triangle with its first point repeated.
        ASSERT_GE(rings[i].size(), 4u);
        EXPECT_EQ(rings[i].front(), rings[i].back()) << "ring not closed";
        // Positive: the polygon's containment test compares signed areas.
        EXPECT_NEAR(ToPolygon(rings[i]).GetArea(), c.areas[i].area, 1e-6);
        EXPECT_NEAR(rings[i].front().x, c.areas[i].start.x, 1e-9);
        EXPECT_NEAR(rings[i].front().y, c.areas[i].start.y, 1e-9);
    }
    // The ring of an enclosing area covers the areas inside it.
    double sum = 0;
    // Only earlier rings are tried as the enclosing one, which is enough because an enclosed area
    // comes later. With the rhombus in the upper stratum the rings measure 160, 40 and 10; the
    // last lies in the first and is skipped, so the sum is 200.
    for (size_t i = 0; i < rings.size(); ++i) {
        bool enclosed = false;
        for (size_t j = 0; j < i; ++j)
            enclosed = enclosed || ToPolygon(rings[j]).Contains(ToPolygon(rings[i]));
        if (!enclosed)
            sum += ToPolygon(rings[i]).GetArea();
    }
    if (!rings.empty()) {
        EXPECT_NEAR(sum, c.ground, 1e-6) << "areas do not add up to the ground";
    }
}

// Over a bottom of 0 this terrain bounds 20 x 10 = 200, the ground of most rows below.
const Polyline kFlat = {{0, 10}, {20, 10}};

// Worked example, OvershootingBoundariesTrimmed: y = 2 + 0.2x is 2, 5 and 6 at x = 0, 15 and 20.
// Left of x = 15 the lower area is 15 x 3.5 = 52.5 and the upper 150 - 52.5 = 97.5; to the right
// they are 5 x 5.5 = 27.5 and 50 - 27.5 = 22.5.
INSTANTIATE_TEST_SUITE_P(Cases, AreaBuildTest, testing::Values(
    // Slope on the right; y = 10 across and beyond both ends; x = 30 from it up
    // to the terrain.
    AreaCase{"AcrossAndEndingOnTerrain", {{0, 20}, {20, 20}, {40, 30}},
             {{{-5, 10}, {45, 10}}, {{30, 10}, {30, 25}}}, 0,
             {{325, {0, 20}}, {400, {0, 10}}, {175, {30, 25}}}, 900},
    AreaCase{"TerrainRightToLeftSameAreas", {{40, 30}, {20, 20}, {0, 20}},
             {{{-5, 10}, {45, 10}}, {{30, 10}, {30, 25}}}, 0,
             {{325, {0, 20}}, {400, {0, 10}}, {175, {30, 25}}}, 900},
    // y = 2 + 0.2x from beyond the left end to beyond the right; x = 15 from
    // below the bottom to above the terrain.
    AreaCase{"OvershootingBoundariesTrimmed", kFlat,
             {{{-10, 0}, {30, 8}}, {{15, -3}, {15, 14}}}, 0,
             {{97.5, {0, 10}}, {52.5, {0, 2}}, {22.5, {15, 10}}, {27.5, {15, 5}}}, 200},
    AreaCase{"DanglingBoundaryLeavesAreaWhole", kFlat, {{{-5, 5}, {12, 5}}}, 0, {{200, {0, 10}}}, 200},
    AreaCase{"DanglingBranchOfCuttingBoundary", kFlat, {{{0, 4}, {20, 4}}, {{10, 4}, {10, 8}}}, 0,
             {{120, {0, 10}}, {80, {0, 4}}}, 200},
    // A rhombus of diagonals 10 and 2 drawn as two lines, inside the upper stratum.
    AreaCase{"LensAfterTheStratumAroundIt", kFlat,
             {{{0, 2}, {20, 2}}, {{5, 6}, {10, 5}, {15, 6}}, {{5, 6}, {10, 7}, {15, 6}}}, 0,
             {{160, {0, 10}}, {40, {0, 2}}, {10, {5, 6}}}, 200},
    AreaCase{"ClosedRingLens", kFlat, {{{5, 5}, {15, 5}, {15, 7}, {5, 7}, {5, 5}}}, 0,
             {{200, {0, 10}}, {20, {5, 7}}}, 200},
    // Noding on the 1e-6 grid joins an end 3e-7 short of the terrain.
    AreaCase{"EndWithinGridOfTerrainCloses", kFlat, {{{10, -1}, {10, 9.9999997}}}, 0,
             {{100, {0, 10}}, {100, {10, 10}}}, 200},
    AreaCase{"BoundaryAlongTerrainAddsNoSliver", kFlat, {{{0, 10.0000002}, {20, 10}}}, 0, {{200, {0, 10}}}, 200},
    AreaCase{"TerrainBelowBottomLeavesTwoPieces", {{0, 5}, {10, -5}, {20, 5}}, {}, 0,
             {{12.5, {0, 5}}, {12.5, {15, 0}}}, 25},
    AreaCase{"BottomAboveTerrainNoArea", kFlat, {}, 11, {}, 0},
    AreaCase{"SinglePointTerrainNoArea", {{0, 10}}, {}, 0, {}, 0},
    AreaCase{"VerticalTerrainNoArea", {{5, 0}, {5, 10}}, {}, -1, {}, 0},
    AreaCase{"NotANumberInTerrainNoArea", {{0, 10}, {std::nan(""), 10}, {20, 10}}, {}, 0, {}, 0},
    AreaCase{"NotANumberBoundaryLeftOut", kFlat,
             {{{0, 5}, {20, 5}}, {{10, 0}, {10, std::numeric_limits<double>::infinity()}}}, 0,
             {{100, {0, 10}}, {100, {0, 5}}}, 200},
    AreaCase{"EmptyBoundaryIgnored", kFlat, {{}}, 0, {{200, {0, 10}}}, 200},
    // Many vertices in a row along the bottom are one segment: no sliver, no area of its own.
    AreaCase{"CollinearVerticesAlongTheBottom", kFlat,
             {{{0, 0}, {2, 0}, {4, 0}, {6, 0}, {6, 0}, {8, 0}, {10, 0}, {14, 0}, {20, 0}}, {{-1, 5}, {21, 5}}}, 0,
             {{100, {0, 10}}, {100, {0, 5}}}, 200},
    // The line y = 2 + 0.3x passes 4e-7 below the end, and 4.7 on the grid is a
    // double just above it: the end still meets the line.
    AreaCase{"EndJustShortOfASlopedBoundaryMeetsIt", kFlat, {{{0, 2}, {20, 8}}, {{9, 12}, {9, 4.7000004}}}, 0,
             {{59.85, {0, 10}}, {100, {0, 2}}, {40.15, {9, 10}}}, 200},
    AreaCase{"LensInALensComesAfterBoth", kFlat,
             {{{5, 3}, {15, 3}, {15, 8}, {5, 8}, {5, 3}}, {{8, 4}, {12, 4}, {12, 6}, {8, 6}, {8, 4}}}, 0,
             {{200, {0, 10}}, {50, {5, 8}}, {8, {8, 6}}}, 200}),
    table::RowName());

// Each Build starts with a new library, so the rings must agree point for point and in order,
// without any tolerance. The third boundary touches nothing and ends inside the ground, which puts
// a dangling line into the comparison.
TEST(AreaBuild, SameInputSameRings)
{
    const Polyline terrain = {{0, 20}, {7, 21.5}, {20, 20}, {40, 30}};
    const std::vector<Polyline> boundaries = {{{-5, 10}, {45, 12}}, {{30, 10}, {30, 25}}, {{3, 15}, {9, 14}, {12, 15}}};
    const std::vector<Polyline> first = Build(terrain, boundaries, -3);
    // Without a single ring the comparison below would pass and prove nothing.
    ASSERT_FALSE(first.empty());
    for (int run = 0; run < 3; ++run) {
        const std::vector<Polyline> again = Build(terrain, boundaries, -3);
        ASSERT_EQ(again.size(), first.size());
        for (size_t i = 0; i < first.size(); ++i)
            EXPECT_EQ(again[i], first[i]) << "area " << i;
    }
}

TEST(AreaBuild, EnclosedAreaWinsLastContainingLookup)
{
    const std::vector<Polyline> rings =
        Build(kFlat, {{{0, 2}, {20, 2}}, {{5, 6}, {10, 5}, {15, 6}}, {{5, 6}, {10, 7}, {15, 6}}}, 0);
    ASSERT_EQ(rings.size(), 3u);
    const Dataset::CVertex inLens(10, 6);
    int found = -1;
    // Searching from the back finds the innermost area first. The point (10, 6) lies both in the
    // upper stratum, ring 0, and in the rhombus, ring 2; a search from the front would stop at
    // ring 0.
    for (int i = static_cast<int>(rings.size()) - 1; i >= 0 && found < 0; --i)
        if (ToPolygon(rings[static_cast<size_t>(i)]).IsPointInside(inLens))
            found = i;
    EXPECT_EQ(found, 2);
    EXPECT_TRUE(ToPolygon(rings[0]).Contains(ToPolygon(rings[2])));
    EXPECT_FALSE(ToPolygon(rings[1]).Contains(ToPolygon(rings[2])));
}

// 4.3000000004 rounds to 4.3 on the 1e-6 grid. The comparisons are exact, so a coordinate that
// differs from the decimal's own double in its last bit fails.
TEST(AreaBuild, PointsComeBackOnTheGrid)
{
    const std::vector<Polyline> rings = Build({{0, 10.1}, {20.3, 10.1}}, {{{0, 4.3000000004}, {20.3, 4.3}}}, 0);
    ASSERT_EQ(rings.size(), 2u);
    for (const Polyline& ring : rings)
        for (const Point& p : ring) {
            EXPECT_TRUE(p.x == 0 || p.x == 20.3) << p.x;
            EXPECT_TRUE(p.y == 0 || p.y == 10.1 || p.y == 4.3) << p.y;
        }
}

// What a caller gets with arrays smaller than the shape.
TEST(AreaBuild, CoordinatesNeverPastCapacity)
{
    CPqrbIn library;
    AddShape(library, 0, {{0, 10}, {5, 11}, {10, 10}, {15, 11}, {20, 10}});
    ASSERT_EQ(library.CreatePolygon(0, 1), 1);
    // Five terrain points, two corners on the bottom and the repeated first point.
    ASSERT_EQ(library.GetPointCount(6, 0), 8);
    std::vector<double> x(6, -1), y(6, -1);
    std::int32_t closed = -1;
    // Four of the eight points fit. The flag still reports the shape as closed, although the
    // points handed out do not return to the start, and the -1 at index 4 shows that nothing was
    // written past the capacity.
    EXPECT_EQ(library.GetCoordinats(6, 0, x.data(), y.data(), 4, &closed), 4);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(x[4], -1);
    EXPECT_EQ(y[4], -1);
    // No room, a negative capacity, an index past the one area, an unknown kind and a missing
    // array each give 0 points.
    EXPECT_EQ(library.GetCoordinats(6, 0, x.data(), y.data(), 0, nullptr), 0);
    EXPECT_EQ(library.GetCoordinats(6, 0, x.data(), y.data(), -5, nullptr), 0);
    EXPECT_EQ(library.GetCoordinats(6, 1, x.data(), y.data(), 6, nullptr), 0);
    EXPECT_EQ(library.GetCoordinats(9, 0, x.data(), y.data(), 6, nullptr), 0);
    EXPECT_EQ(library.GetCoordinats(6, 0, nullptr, y.data(), 6, nullptr), 0);
    // Refused are points announced without arrays, an unknown kind even with no points, and a
    // negative count.
    EXPECT_FALSE(library.AddShape(0, 3, nullptr, nullptr));
    EXPECT_FALSE(library.AddShape(7, 0, nullptr, nullptr));
    EXPECT_FALSE(library.AddShape(1, -1, x.data(), y.data()));
}

TEST(AreaBuild, InitStartsAfresh)
{
    CPqrbIn library;
    AddShape(library, 0, kFlat);
    AddShape(library, 1, {{0, 5}, {20, 5}});
    ASSERT_EQ(library.CreatePolygon(0, 1), 2);
    // Init drops the input as well as the built areas. Were the boundary at y = 5 still there, the
    // second CreatePolygon would give 2 areas again.
    library.Init();
    EXPECT_EQ(library.GetShapeCount(0), 0);
    EXPECT_EQ(library.GetShapeCount(6), 0);
    AddShape(library, 0, kFlat);
    EXPECT_EQ(library.CreatePolygon(0, 1), 1);
}

TEST(AreaBuild, LibraryCallsShareOneInstance)
{
    const double tx[] = {0, 20}, ty[] = {10, 10};
    const double bx[] = {0, 20}, by[] = {5, 5};
    // These functions take no handle, so shapes stay from one call to the next; Init comes first
    // to start from nothing.
    T_PqrbIn_Init();
    T_PqrbIn_AddShape(0, 2, tx, ty);
    T_PqrbIn_AddShape(1, 0, nullptr, nullptr);  // a line without points keeps its place
    T_PqrbIn_AddShape(1, 2, bx, by);
    EXPECT_EQ(T_PqrbIn_GetShapeCount(1), 2);
    T_PqrbIn_CreatePolygon(0, 1);
    ASSERT_EQ(T_PqrbIn_GetShapeCount(6), 2);
    double x[2000], y[2000];
    const int c = T_PqrbIn_GetCoordinats(6, 1, x, y, 2000, nullptr);
    // Area 1 is the rectangle under y = 5: four corners and the closing point, 20 x 5 = 100.
    ASSERT_EQ(c, 5);
    EXPECT_DOUBLE_EQ(ToPolygon({{x[0], y[0]}, {x[1], y[1]}, {x[2], y[2]}, {x[3], y[3]}, {x[4], y[4]}}).GetArea(), 100);
    // Leaves the shared instance empty for whatever uses it next.
    T_PqrbIn_Init();
    EXPECT_EQ(T_PqrbIn_GetShapeCount(6), 0);
}

}  // namespace
