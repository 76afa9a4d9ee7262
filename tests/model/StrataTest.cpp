/*
 * Checks how a case's strata are built and rebuilt from its lines. Each test starts from the same
 * section of 20 by 10, may add boundary lines, calls RecognizeStrata and looks at the polygons it
 * leaves in strata. The terrain and rangeMin must be set before that call, as they bound the
 * ground to be divided. A second call takes names, colours and the roundAdjust flag from the
 * strata of the first, while a result of 0 leaves strata as they were.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/Case.h"
#include "util/Geometry.h"
#include "util/Runtime.h"

using Dataset::CCase;
using Dataset::CLine;
using Dataset::CPolygon;
using Dataset::CVertex;

namespace {

// Terrain at y = 10 from x = 0 to 20 with a vertex every metre (so label
// probes pass through vertices), the drawing's bottom at 0.
CCase MakeSection()
{
    CCase c;
    // The fixed lines go in first, so index 0 is the terrain filled below and boundaries pushed
    // later come after them.
    for (int i = 0; i < Dataset::FIXED_LINE_COUNT; ++i)
        c.lines.push_back(CCase::MakeDefaultLine(i));
    for (int x = 0; x <= 20; ++x)
        c.lines[0].points.emplace_back(x, 10);
    c.rangeMin = CVertex(0, 0);
    return c;
}

// An empty list gives a line without points, for a test to fill itself.
CLine Boundary(std::initializer_list<std::pair<double, double>> xy)
{
    CLine line = CCase::MakeDefaultLine(4);
    for (auto [x, y] : xy)
        line.points.emplace_back(x, y);
    return line;
}

// Adds sizes without their sign, so areas cannot cancel out. Strata that tile the section give 20
// * 10 = 200.
double TotalArea(const CCase& c)
{
    double sum = 0;
    for (const CPolygon& s : c.strata)
        sum += std::abs(s.GetArea());
    return sum;
}

TEST(Strata, FirstRecognitionNamesAndFlagsFirstStratum)
{
    CCase c = MakeSection();
    c.lines.push_back(Boundary({{-1, 4}, {21, 6}}));  // overshoots both ends
    ASSERT_EQ(c.RecognizeStrata(), 2);
    ASSERT_EQ(c.strata.size(), 2u);
    EXPECT_NEAR(TotalArea(c), 200, 1e-6);
    EXPECT_EQ(c.strata[0].name, "地層1");
    EXPECT_EQ(c.strata[1].name, "地層2");
    EXPECT_TRUE(c.strata[0].roundAdjust);
    EXPECT_FALSE(c.strata[1].roundAdjust);
    for (const CPolygon& s : c.strata) {
        EXPECT_EQ(s.type, Dataset::LINE_STRATUM_POLYGON);
        EXPECT_EQ(s.colour, 0u);
        EXPECT_TRUE(IsSamePoint(s.points.front(), s.points.back()));
        // Every label lies inside its own stratum, even though the probe runs
        // through a terrain vertex.
        ASSERT_TRUE(s.labelPoint.IsValid());
        // Compares addresses, so the loop must go by reference: a copy of the stratum would never
        // match.
        EXPECT_EQ(c.FindStratumAt(s.labelPoint), &s);
    }
}

TEST(Strata, RecognisingAgainKeepsNamesColoursAndFlag)
{
    CCase c = MakeSection();
    c.lines.push_back(Boundary({{0, 5}, {20, 5}}));
    // Cuts a triangle of 8 * 3 / 2 = 12 off the upper half, leaving strata of 100, 88 and 12.
    c.lines.push_back(Boundary({{0, 7}, {8, 10}}));  // ends on the terrain
    ASSERT_EQ(c.RecognizeStrata(), 3);
    EXPECT_NEAR(TotalArea(c), 200, 1e-6);
    for (size_t i = 0; i < c.strata.size(); ++i) {
        c.strata[i].name = "土" + std::to_string(i);
        c.strata[i].fill = 0x101010 * (i + 1);
        // Flags the last stratum, not the first as a first recognition does, so a flag set afresh
        // would show.
        c.strata[i].roundAdjust = i == 2;
    }
    const std::vector<CPolygon> before = c.strata;
    SeedProgramRandom(7);
    ASSERT_EQ(c.RecognizeStrata(), 3);
    ASSERT_EQ(c.strata.size(), before.size());
    for (size_t i = 0; i < c.strata.size(); ++i) {
        EXPECT_EQ(c.strata[i].name, before[i].name);
        EXPECT_EQ(c.strata[i].fill, before[i].fill);
        EXPECT_EQ(c.strata[i].roundAdjust, before[i].roundAdjust);
    }
}

TEST(Strata, SplittingFlaggedStratumFlagsBothParts)
{
    CCase c = MakeSection();
    ASSERT_EQ(c.RecognizeStrata(), 1);
    // Differs from the default name, so both parts can only have it from the stratum they were
    // split from.
    c.strata[0].name = "粘性土";
    c.lines.push_back(Boundary({{0, 5}, {20, 5}}));
    ASSERT_EQ(c.RecognizeStrata(), 2);
    for (const CPolygon& s : c.strata) {
        EXPECT_EQ(s.name, "粘性土");
        EXPECT_TRUE(s.roundAdjust);
    }
}

TEST(Strata, LensLabelOfEnclosingStratumLiesAboveTheLens)
{
    CCase c = MakeSection();
    c.lines.push_back(Boundary({{6, 3}, {14, 3}, {14, 6}, {6, 6}, {6, 3}}));
    ASSERT_EQ(c.RecognizeStrata(), 2);
    // The enclosing area comes first, so the lens wins lookups.
    const CPolygon& ground = c.strata[0];
    const CPolygon& lens = c.strata[1];
    EXPECT_NEAR(std::abs(lens.GetArea()), 24, 1e-6);
    EXPECT_EQ(c.GetContainedStrata(0), std::vector<int>{1});
    EXPECT_TRUE(c.GetContainedStrata(1).empty());
    // No stratum has index 5; the answer is an empty list.
    EXPECT_TRUE(c.GetContainedStrata(5).empty());
    EXPECT_NEAR(ground.labelPoint.y, 8, 1e-9);  // between the terrain and the lens top
    EXPECT_NEAR(lens.labelPoint.y, 4.5, 1e-9);
    EXPECT_EQ(c.FindStratumAt(CVertex(10, 4)), &lens);
    EXPECT_EQ(c.FindStratumAt(CVertex(10, 8)), &ground);
    EXPECT_EQ(c.FindStratumAt(CVertex(30, 8)), nullptr);
}

TEST(Strata, TooLongLineOrNoAreaLeavesStrataUnchanged)
{
    CCase c = MakeSection();
    ASSERT_EQ(c.RecognizeStrata(), 1);
    const std::string name = c.strata[0].name;

    CLine longLine = Boundary({});
    // Runs from x = 0 to 20 at y = 5, a course that divides the section when given by two points,
    // so the number of points decides here.
    for (int i = 0; i < 2001; ++i)
        longLine.points.emplace_back(i * 0.01, 5);
    c.lines.push_back(longLine);
    EXPECT_EQ(c.RecognizeStrata(), 0);
    ASSERT_EQ(c.strata.size(), 1u);
    EXPECT_EQ(c.strata[0].name, name);

    CCase flat = MakeSection();
    flat.rangeMin.y = 50;  // bottom above the ground: no area
    flat.strata.resize(2);
    EXPECT_EQ(flat.RecognizeStrata(), 0);
    EXPECT_EQ(flat.strata.size(), 2u);
}

TEST(Strata, AutoColourGivesLightColours)
{
    CCase c = MakeSection();
    c.lines.push_back(Boundary({{0, 5}, {20, 5}}));
    ASSERT_EQ(c.RecognizeStrata(), 2);
    SeedProgramRandom(1);
    c.AutoColorStrata();
    // Each of the three bytes of fill must lie in the upper half of 0 to 255.
    for (const CPolygon& s : c.strata)
        for (int shift : {0, 8, 16})
            EXPECT_GE((s.fill >> shift) & 0xFF, 128u);
    EXPECT_TRUE(c.HasStrata());
    EXPECT_FALSE(CCase().HasStrata());
}

}  // namespace
