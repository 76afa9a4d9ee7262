/*
 * Checks that removing the selected placement range keeps the scaffold spans consistent with the
 * piles that remain. MakeCase builds ranges first, then spans that refer to piles by index, then
 * optionally the hatched areas. RemoveSelectedRange acts on placeselect and has to drop, shorten
 * or renumber the spans, and refresh the areas if they had been calculated. SpansOf reduces the
 * result to index pairs for comparison.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "model/Case.h"
#include "tests/support/TableRow.h"

using Dataset::CCase;
using Dataset::CScaffold;
using Dataset::PileIndex;

namespace {

using Span = std::pair<PileIndex, PileIndex>;  // (start, end)
using Spans = std::vector<Span>;

// Ranges of 3, 2 and 4 piles over flat ground at 10 m; pile k of range r
// stands at x = 10 r + 2 k. The spans stand 3 m above the ground.
CCase MakeCase(const std::vector<int>& counts, const Spans& spans, bool withAreas)
{
    CCase c;
    c.InitLines();
    c.lines[Dataset::LINE_PLANNED_TERRAIN].points = {{-10, 10}, {50, 10}};
    for (size_t r = 0; r < counts.size(); ++r) {
        Dataset::CPlaceRange range;
        range.name = "範囲 " + std::to_string(r + 1);
        for (int k = 0; k < counts[r]; ++k)
            range.piles.emplace_back(10.0 * r + 2 * k, 10, 9.5, 0);
        c.placement.placements.push_back(range);
    }
    // Spans are set after all the ranges exist, because SetStart and SetEnd take the placement and
    // the indices of a pile in it.
    for (const auto& [start, end] : spans) {
        CScaffold span;
        span.y = 13;
        span.SetStart(c.placement, start.first, start.second);
        span.SetEnd(c.placement, end.first, end.second);
        c.scaffolds.scaffolds.push_back(span);
    }
    if (withAreas)
        c.scaffolds.CalcAreas(c.lines[Dataset::LINE_PLANNED_TERRAIN]);
    return c;
}

Spans SpansOf(const CCase& c)
{
    Spans spans;
    for (const CScaffold& span : c.scaffolds.scaffolds)
        spans.emplace_back(span.start, span.end);
    return spans;
}

struct RemoveCase : table::Row {
    Spans spans;
    int removed;
    Spans expected;
};

class RemoveRangeTest : public testing::TestWithParam<RemoveCase> {};

TEST_P(RemoveRangeTest, SpansNameOnlyWhatRemains)
{
    const RemoveCase& row = GetParam();
    CCase c = MakeCase({3, 2, 4}, row.spans, true);
    c.placement.placeselect = row.removed;
    c.RemoveSelectedRange();

    // With another range count the expected indices would mean different piles, so the test stops
    // here.
    ASSERT_EQ(c.placement.GetRangeCount(), 2);
    EXPECT_EQ(SpansOf(c), row.expected);
    EXPECT_TRUE(c.scaffolds.Validate(c.placement));
    for (const CScaffold& span : c.scaffolds.scaffolds) {
        // Besides its indices a span holds x positions; both must name the same pile after the
        // renumbering.
        EXPECT_EQ(span.x_start, c.placement.GetPile(span.start.first, span.start.second)->x);
        EXPECT_EQ(span.x_end, c.placement.GetPile(span.end.first, span.end.second)->x);
    }
    // The areas follow the spans that are left, not the removed piles.
    ASSERT_FALSE(c.scaffolds.scaffold_hatch.empty());
    // The limits start far outside the section, so the first vertex replaces both.
    double left = 1e9, right = -1e9;
    for (const Dataset::CPolygon& area : c.scaffolds.scaffold_hatch)
        for (const Dataset::CVertex& v : area.points) {
            left = std::min(left, v.x);
            right = std::max(right, v.x);
        }
    // The areas reach 2.25 m past the outer piles: with these at 0 and 26 they run from -2.25 to
    // 28.25. Using front and back relies on the spans being ordered from left to right.
    EXPECT_DOUBLE_EQ(left, c.scaffolds.scaffolds.front().x_start - 2.25);
    EXPECT_DOUBLE_EQ(right, c.scaffolds.scaffolds.back().x_end + 2.25);
}

// A span wholly on the removed range is dropped. An end on it moves back to the last pile before
// it, and a start moves on to the first pile after it; later ranges then count one lower. Removing
// range 1 from {{0, 0}, {1, 0}} and {{1, 1}, {2, 3}} gives {{0, 0}, {0, 2}}, as range 0 has three
// piles, and {{1, 0}, {1, 3}}, as range 2 has become range 1.
INSTANTIATE_TEST_SUITE_P(Cases, RemoveRangeTest, testing::Values(
    RemoveCase{"LaterRangesAreNotRenumbered",
               {{{0, 0}, {0, 2}}, {{1, 0}, {1, 1}}, {{2, 0}, {2, 3}}}, 1,
               {{{0, 0}, {0, 2}}, {{1, 0}, {1, 3}}}},
    RemoveCase{"ASpanOverTheRemovedRangeStillCoversIt",
               {{{0, 0}, {2, 3}}}, 1,
               {{{0, 0}, {1, 3}}}},
    RemoveCase{"AnEndInTheRemovedRangeStaysThere",
               {{{0, 0}, {1, 0}}, {{1, 1}, {2, 3}}}, 1,
               {{{0, 0}, {0, 2}}, {{1, 0}, {1, 3}}}},
    RemoveCase{"AStartInTheRemovedRangeStaysThere",
               {{{0, 0}, {0, 1}}, {{0, 2}, {1, 1}}, {{2, 0}, {2, 3}}}, 0,
               {{{0, 0}, {0, 1}}, {{1, 0}, {1, 3}}}},
    RemoveCase{"ASpanOnlyOnTheRemovedFirstRangeStays",
               {{{0, 0}, {0, 2}}, {{1, 0}, {2, 3}}}, 0,
               {{{0, 0}, {1, 3}}}},
    RemoveCase{"ASpanOnlyOnTheRemovedLastRangeStays",
               {{{0, 0}, {1, 1}}, {{2, 0}, {2, 3}}}, 2,
               {{{0, 0}, {1, 1}}}},
    RemoveCase{"ARangeWithoutSpansChangesOthers",
               {{{0, 0}, {0, 2}}, {{1, 0}, {1, 1}}}, 2,
               {{{0, 0}, {0, 2}}, {{1, 0}, {1, 1}}}}
), table::RowName());

TEST(RemoveRange, TheOnlyRangeTakesTheScaffoldWithIt)
{
    CCase c = MakeCase({3}, {{{0, 0}, {0, 2}}}, true);
    // The extension is a setting and not a result, so it must outlive the spans and areas that are
    // cleared.
    c.scaffolds.scaffold_extension_left = 3;
    c.placement.placeselect = 0;
    c.RemoveSelectedRange();
    EXPECT_EQ(c.placement.GetRangeCount(), 0);
    EXPECT_EQ(c.placement.placeselect, -1);
    EXPECT_TRUE(c.scaffolds.scaffolds.empty());
    EXPECT_TRUE(c.scaffolds.scaffold_hatch.empty());
    EXPECT_EQ(c.scaffolds.scaffold_extension_left, 3);
}

TEST(RemoveRange, AreasNotComputedStayUncomputed)
{
    // Without areas beforehand the removal must still adjust the spans, but not calculate areas as
    // a side effect.
    CCase c = MakeCase({3, 2}, {{{0, 0}, {0, 2}}, {{1, 0}, {1, 1}}}, false);
    c.placement.placeselect = 1;
    c.RemoveSelectedRange();
    EXPECT_EQ(SpansOf(c), (Spans{{{0, 0}, {0, 2}}}));
    EXPECT_TRUE(c.scaffolds.scaffold_hatch.empty());
}

TEST(RemoveRange, NoSelectionRemovesNothing)
{
    CCase c = MakeCase({3, 2}, {{{0, 0}, {1, 1}}}, true);
    // A selection of -1 means no range, and the call must then leave ranges and spans alone.
    c.placement.placeselect = -1;
    c.RemoveSelectedRange();
    EXPECT_EQ(c.placement.GetRangeCount(), 2);
    EXPECT_EQ(SpansOf(c), (Spans{{{0, 0}, {1, 1}}}));
}

}  // namespace
