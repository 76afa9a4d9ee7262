#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "model/Scaffold.h"
#include "tests/support/TableRow.h"

using Dataset::CPlacement;
using Dataset::CScaffold;
using Dataset::CScaffoldSet;
using Dataset::CVertex;
using Dataset::PileIndex;

namespace {

// Ranges of the given pile counts; pile k of range r stands at x = 10 r + 2 k
// with its ground at 10 + k / 10.
CPlacement MakePlacement(std::vector<int> counts)
{
    CPlacement placement;
    for (size_t r = 0; r < counts.size(); ++r) {
        Dataset::CPlaceRange range;
        for (int k = 0; k < counts[r]; ++k)
            range.piles.emplace_back(10.0 * r + 2 * k, 10 + k / 10.0, 10, 0);
        placement.placements.push_back(range);
    }
    return placement;
}

struct PairCase : table::Row {
    std::vector<int> counts;
    int range, pile;
    PileIndex expected;
    double x;  // UNSET_VALUE: names no pile
};

class NormalisePairTest : public testing::TestWithParam<PairCase> {};

TEST_P(NormalisePairTest, StartAndEndAgree)
{
    const PairCase& c = GetParam();
    const CPlacement placement = MakePlacement(c.counts);
    CScaffold span;
    span.SetStart(placement, c.range, c.pile);
    span.SetEnd(placement, c.range, c.pile);
    EXPECT_EQ(span.start, c.expected);
    EXPECT_EQ(span.end, c.expected);
    EXPECT_EQ(span.x_start, c.x);
    EXPECT_EQ(span.x_end, c.x);
}

INSTANTIATE_TEST_SUITE_P(Cases, NormalisePairTest, testing::Values(
    PairCase{"NegativePileGoesToPreviousRangesLast", {5, 3}, 1, -1, {0, 4}, 8},
    PairCase{"NegativePileOfFirstRangeIsItsFirst", {5, 3}, 0, -1, {0, 0}, 0},
    PairCase{"PastEndGoesToNextRangesFirst", {5, 3}, 0, 5, {1, 0}, 10},
    PairCase{"PastEndOfLastRangeIsItsLast", {5, 3}, 1, 9, {1, 2}, 14},
    PairCase{"NoneStaysNone", {5, 3}, -1, -1, {-1, -1}, UNSET_VALUE},
    PairCase{"PreviousRangeWithoutPiles", {0, 3}, 1, -1, {0, -1}, UNSET_VALUE},
    PairCase{"RangePastPlacementKeptUnnamed", {5}, 3, 1, {3, 1}, UNSET_VALUE},
    PairCase{"ExistingPileUnchanged", {5, 3}, 1, 1, {1, 1}, 12}),
    table::RowName());

TEST(ScaffoldSet, DefaultElevationIsNextWholeMetreThreeAbove)
{
    CPlacement placement = MakePlacement({3, 2});
    placement.placements[0].piles[0].ground = 12.4;
    placement.placements[1].piles[1].ground = 10.0;
    CScaffoldSet set;
    set.scaffold_hatch.resize(1);
    set.CreateDefault(placement);
    ASSERT_EQ(set.scaffolds.size(), 1u);
    EXPECT_EQ(set.scaffolds[0].start, (PileIndex{0, 0}));
    EXPECT_EQ(set.scaffolds[0].end, (PileIndex{1, 1}));
    EXPECT_EQ(set.scaffolds[0].y, 16.0);
    EXPECT_EQ(set.scaffold_hatch.size(), 1u);  // areas are not cleared

    placement.placements[0].piles[0].ground = 13.0;
    set.CreateDefault(placement);
    EXPECT_EQ(set.scaffolds[0].y, 16.0);

    // Decimal input: 12.9 + 3 must not become 16.
    placement.placements[0].piles[0].ground = 12.0 + 0.9 + 0.1;
    set.CreateDefault(placement);
    EXPECT_EQ(set.scaffolds[0].y, 16.0);
}

TEST(ScaffoldSet, DefaultNeedsPilesInFirstRange)
{
    CScaffoldSet set;
    set.CreateDefault(MakePlacement({0, 3}));
    EXPECT_TRUE(set.scaffolds.empty());
    set.CreateDefault(CPlacement());
    EXPECT_TRUE(set.scaffolds.empty());
    // Last range empty: the end falls back to the range before; its ground counts.
    set.CreateDefault(MakePlacement({4, 0}));
    ASSERT_EQ(set.scaffolds.size(), 1u);
    EXPECT_EQ(set.scaffolds[0].end, (PileIndex{0, 3}));
    EXPECT_EQ(set.scaffolds[0].y, 14.0);
}

TEST(ScaffoldSet, SplitRemoveRelinkChain)
{
    const CPlacement placement = MakePlacement({6});
    CScaffoldSet set;
    set.InsertAt(0, placement);  // no spans: the default
    ASSERT_EQ(set.scaffolds.size(), 1u);

    set.InsertAt(7, placement);  // one span: split whatever i is
    ASSERT_EQ(set.scaffolds.size(), 2u);
    EXPECT_EQ(set.scaffolds[0].end, Dataset::NO_PILE);
    EXPECT_EQ(set.scaffolds[0].x_end, UNSET_VALUE);
    EXPECT_EQ(set.scaffolds[1].start, Dataset::NO_PILE);
    EXPECT_EQ(set.scaffolds[1].end, (PileIndex{0, 5}));
    EXPECT_EQ(set.scaffolds[1].y, UNSET_VALUE);
    EXPECT_FALSE(set.Validate(placement));

    // The dialog sets the first span's end, then the chain is relinked.
    set.scaffolds[0].SetEnd(placement, 0, 2);
    set.Relink(placement);
    EXPECT_EQ(set.scaffolds[1].start, (PileIndex{0, 3}));
    EXPECT_EQ(set.scaffolds[1].x_start, 6);
    EXPECT_TRUE(set.Validate(placement));

    // P ends at flat 2, C at flat 5: a span starting at flat 3 goes between.
    set.InsertAt(1, placement);
    ASSERT_EQ(set.scaffolds.size(), 3u);
    EXPECT_EQ(set.scaffolds[1].start, (PileIndex{0, 3}));
    EXPECT_EQ(set.scaffolds[1].end, Dataset::NO_PILE);
    set.scaffolds[1].SetEnd(placement, 0, 3);
    set.Relink(placement);
    EXPECT_EQ(set.scaffolds[2].start, (PileIndex{0, 4}));

    // P ends at flat 3, C at flat 5: still room for one.
    set.InsertAt(2, placement);
    EXPECT_EQ(set.scaffolds.size(), 4u);
    set.scaffolds[2].SetEnd(placement, 0, 4);
    // P ends at flat 4, C at flat 5: no pile left between.
    set.InsertAt(3, placement);
    EXPECT_EQ(set.scaffolds.size(), 4u);
    set.InsertAt(0, placement);
    set.InsertAt(4, placement);
    EXPECT_EQ(set.scaffolds.size(), 4u);

    // Removing the last span extends the one before to its end.
    set.RemoveAt(3);
    ASSERT_EQ(set.scaffolds.size(), 3u);
    EXPECT_EQ(set.scaffolds[2].end, (PileIndex{0, 5}));
    EXPECT_EQ(set.scaffolds[2].x_end, 10);
    // Removing the first makes the next start where it started.
    set.RemoveAt(0);
    ASSERT_EQ(set.scaffolds.size(), 2u);
    EXPECT_EQ(set.scaffolds[0].start, (PileIndex{0, 0}));
    EXPECT_EQ(set.scaffolds[0].x_start, 0);
    set.RemoveAt(2);
    set.RemoveAt(-1);
    EXPECT_EQ(set.scaffolds.size(), 2u);

    // Relink of a single span returns it to its default.
    set.RemoveAt(1);
    set.scaffolds[0].y = 99;
    set.Relink(placement);
    EXPECT_EQ(set.scaffolds[0].y, 14.0);
}

TEST(ScaffoldSet, ValidateFailsWhenSpansNameMissingPiles)
{
    CPlacement placement = MakePlacement({3, 3});
    CScaffoldSet set;
    set.CreateDefault(placement);
    EXPECT_TRUE(set.Validate(placement));
    placement.placements[1].piles.pop_back();
    EXPECT_FALSE(set.Validate(placement));
    placement.placements.pop_back();
    EXPECT_FALSE(set.Validate(placement));
    EXPECT_TRUE(set.Validate(CPlacement()));
    EXPECT_TRUE(CScaffoldSet().Validate(placement));
}

TEST(ScaffoldSet, ClearKeepsExtensionsAssignmentKeepsMinimum)
{
    CScaffoldSet set;
    set.scaffold_extension_left = 3;
    set.scaffolds.resize(2);
    set.scaffold_hatch.resize(1);
    EXPECT_TRUE(set.HasAreas());
    set.Clear();
    EXPECT_FALSE(set.HasAreas());
    EXPECT_EQ(set.scaffold_extension_left, 3);

    CScaffoldSet other;
    other.minExtension = 1;
    other = set;
    EXPECT_EQ(other.minExtension, 1);
    EXPECT_EQ(other.scaffold_extension_left, 3);
}

// Spans at the given (x_start, x_end, y) over a terrain.
CScaffoldSet MakeSpans(std::vector<std::array<double, 3>> spans)
{
    CScaffoldSet set;
    for (auto [a, b, y] : spans) {
        CScaffold span;
        span.x_start = a;
        span.x_end = b;
        span.y = y;
        set.scaffolds.push_back(span);
    }
    return set;
}

Dataset::CLine FlatTerrain(double y)
{
    Dataset::CLine terrain;
    terrain.points = {CVertex(0, y), CVertex(15, y), CVertex(40, y)};
    return terrain;
}

std::vector<std::pair<double, double>> Outline(const Dataset::CPolygon& p)
{
    std::vector<std::pair<double, double>> xy;
    for (const CVertex& v : p.points)
        xy.emplace_back(v.x, v.y);
    return xy;
}

using Outline_t = std::vector<std::pair<double, double>>;

TEST(ScaffoldAreas, OneSpanOverFlatTerrain)
{
    CScaffoldSet set = MakeSpans({{10, 20, 15}});
    set.CalcAreas(FlatTerrain(10));
    ASSERT_EQ(set.scaffold_hatch.size(), 1u);
    const Dataset::CPolygon& area = set.scaffold_hatch[0];
    EXPECT_EQ(Outline(area), (Outline_t{{7.75, 10}, {7.75, 15}, {22.25, 15}, {22.25, 10}, {15, 10}, {7.75, 10}}));
    EXPECT_DOUBLE_EQ(std::abs(area.GetArea()), 72.5);
}

TEST(ScaffoldAreas, OverlappingSpansStepAtTheLowerSide)
{
    CScaffoldSet down = MakeSpans({{5, 12, 15}, {14, 20, 13}});
    down.CalcAreas(FlatTerrain(10));
    ASSERT_EQ(down.scaffold_hatch.size(), 1u);
    // Step down at the first span's extended end, 12 + 2.25.
    EXPECT_EQ(Outline(down.scaffold_hatch[0]),
              (Outline_t{{2.75, 10}, {2.75, 15}, {14.25, 15}, {14.25, 13}, {22.25, 13}, {22.25, 10}, {15, 10}, {2.75, 10}}));

    CScaffoldSet up = MakeSpans({{5, 12, 13}, {14, 20, 15}});
    up.CalcAreas(FlatTerrain(10));
    ASSERT_EQ(up.scaffold_hatch.size(), 1u);
    // Step up at the second span's extended start, 14 - 2.25.
    EXPECT_EQ(Outline(up.scaffold_hatch[0]),
              (Outline_t{{2.75, 10}, {2.75, 13}, {11.75, 13}, {11.75, 15}, {22.25, 15}, {22.25, 10}, {15, 10}, {2.75, 10}}));
}

TEST(ScaffoldAreas, GapMakesTwoAreasAndUnsetLevelsAreSkipped)
{
    CScaffoldSet set = MakeSpans({{4, 6, 14}, {30, 32, 13}});
    set.CalcAreas(FlatTerrain(10));
    ASSERT_EQ(set.scaffold_hatch.size(), 2u);
    EXPECT_DOUBLE_EQ(std::abs(set.scaffold_hatch[0].GetArea()), 6.5 * 4);
    EXPECT_DOUBLE_EQ(std::abs(set.scaffold_hatch[1].GetArea()), 6.5 * 3);

    // The span without a level adds nothing and does not break the overlap.
    CScaffoldSet skipped = MakeSpans({{5, 12, 15}, {13, 13.5, UNSET_VALUE}, {14, 20, 15}});
    skipped.CalcAreas(FlatTerrain(10));
    ASSERT_EQ(skipped.scaffold_hatch.size(), 1u);
    EXPECT_DOUBLE_EQ(std::abs(skipped.scaffold_hatch[0].GetArea()), (22.25 - 2.75) * 5);

    // A span whose start names no pile yet (just split off) hatches nothing
    // and draws no step out to the unset x.
    CScaffoldSet open = MakeSpans({{5, 12, 15}, {14, 20, 17}});
    open.scaffolds[1].x_start = UNSET_VALUE;
    open.CalcAreas(FlatTerrain(10));
    ASSERT_EQ(open.scaffold_hatch.size(), 1u);
    EXPECT_DOUBLE_EQ(std::abs(open.scaffold_hatch[0].GetArea()), (14.25 - 2.75) * 5);

    CScaffoldSet none = MakeSpans({{5, 12, UNSET_VALUE}});
    none.scaffold_hatch.resize(3);
    none.CalcAreas(FlatTerrain(10));
    EXPECT_TRUE(none.scaffold_hatch.empty());
}

TEST(ScaffoldAreas, RunBeyondTheTerrainGivesNoArea)
{
    // The second run's right end at 52.25 lies past the terrain's end at 40.
    CScaffoldSet set = MakeSpans({{4, 6, 14}, {30, 50, 13}});
    set.CalcAreas(FlatTerrain(10));
    ASSERT_EQ(set.scaffold_hatch.size(), 1u);
    EXPECT_EQ(set.scaffold_hatch[0].points[1].x, 1.75);
}

TEST(ScaffoldAreas, SlopingTerrainFollowsItsVertices)
{
    Dataset::CLine terrain;
    terrain.points = {CVertex(0, 8), CVertex(10, 10), CVertex(20, 12), CVertex(30, 14)};
    CScaffoldSet set = MakeSpans({{8, 18, 16}});
    set.CalcAreas(terrain);
    ASSERT_EQ(set.scaffold_hatch.size(), 1u);
    const Outline_t outline = Outline(set.scaffold_hatch[0]);
    ASSERT_EQ(outline.size(), 7u);
    EXPECT_NEAR(outline[0].second, 9.15, 1e-12);   // terrain at 5.75
    EXPECT_NEAR(outline[3].second, 12.05, 1e-12);  // terrain at 20.25
    EXPECT_EQ(outline[4], (std::pair<double, double>{20, 12}));
    EXPECT_EQ(outline[5], (std::pair<double, double>{10, 10}));
    // Trapezoids under the level: (16 - terrain) integrated from 5.75 to 20.25.
    const double expected = (16 - (9.15 + 10) / 2) * 4.25 + (16 - 11) * 10 + (16 - (12 + 12.05) / 2) * 0.25;
    EXPECT_NEAR(std::abs(set.scaffold_hatch[0].GetArea()), expected, 1e-9);
}

TEST(ScaffoldAreas, HelperFunctions)
{
    EXPECT_EQ(Dataset::GetMidX({}), UNSET_VALUE);
    EXPECT_EQ(Dataset::GetMidX({CVertex(4, 0), CVertex(-2, 1), CVertex(1, 1)}), 1);
    const std::vector<CVertex> zigzag = {CVertex(0, 0), CVertex(2, 4), CVertex(4, 0)};
    // The line through the segment is infinite: a crossing far below it counts.
    const Dataset::CLine vertical = Dataset::IntersectPolyline(zigzag, CVertex(1, 100), CVertex(1, 90));
    ASSERT_EQ(vertical.points.size(), 1u);
    EXPECT_DOUBLE_EQ(vertical.points[0].y, 2);
}

}  // namespace
