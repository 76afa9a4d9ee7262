/*
 * Checks how the ranges of a placement number, address, add and remove their piles, and how piles
 * are found from a point. Piles are addressed either by range and index or by one flat index
 * running over all ranges, and the numbering, forwards or reversed, follows that flat order.
 * Labels can be asked of a const or a changeable placement; both must agree, but the changeable
 * one may correct a range's numbering flag on the way. Most tests build bare placements from pile
 * counts, while the test of added ranges needs terrain and uses a case document.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/Case.h"
#include "model/CaseListServices.h"
#include "tests/support/TableRow.h"

using Dataset::CPlacement;
using Dataset::PileIndex;

namespace {

// Ranges of the given pile counts; numbering fields left at their defaults.
CPlacement MakePlacement(std::vector<int> counts)
{
    CPlacement placement;
    for (int n : counts) {
        Dataset::CPlaceRange range;
        // Each range counts from 1 on its own; a test that wants a range to carry on from the one
        // before sets numcontinue.
        range.headnumber = 1;
        // The piles of every range start at x = 0, so ranges overlap; numbering and addressing go
        // by order, not by position.
        for (int k = 0; k < n; ++k)
            range.piles.emplace_back(k, 10, 10, 0);
        placement.placements.push_back(range);
    }
    return placement;
}

std::vector<std::string> AllLabels(CPlacement& placement)
{
    // The placement is not const here, so these calls take the overload that may write to the
    // ranges.
    std::vector<std::string> labels;
    for (int r = 0; r < placement.GetRangeCount(); ++r)
        for (int j = 0; j < static_cast<int>(placement.placements[r].piles.size()); ++j)
            labels.push_back(placement.GetPileLabel(r, j));
    return labels;
}

// The labels of a placement that may not change (the drawing's).
std::vector<std::string> ConstLabels(const CPlacement& placement)
{
    std::vector<std::string> labels;
    for (int r = 0; r < placement.GetRangeCount(); ++r) {
        const std::vector<int> numbers = placement.GetPileNumbers(r);
        for (int j = 0; j < static_cast<int>(numbers.size()); ++j) {
            labels.push_back(placement.GetPileLabel(r, j));
            // Ties the three queries together: a label has to be the header followed by the number
            // listed for that pile.
            EXPECT_EQ(labels.back(), placement.GetHeaderString(r) + std::to_string(numbers[j]));
        }
    }
    return labels;
}

using Labels = std::vector<std::string>;

struct NumberingCase : table::Row {
    bool secondContinues;
    bool reversed;
    int firstHead;
    Labels labels;
};

class NumberingTest : public testing::TestWithParam<NumberingCase> {};

TEST_P(NumberingTest, LabelsEveryPile)
{
    CPlacement placement = MakePlacement({3, 2});
    placement.placements[0].headerstr = "P";
    placement.placements[0].headnumber = GetParam().firstHead;
    placement.placements[1].headerstr = "Q";
    placement.placements[1].numcontinue = GetParam().secondContinues ? 1 : 0;
    placement.place_num_reverseflg = GetParam().reversed;
    // The const labels come first, because the changeable overload may alter the placement and
    // would hide a difference.
    EXPECT_EQ(ConstLabels(placement), GetParam().labels);
    EXPECT_EQ(AllLabels(placement), GetParam().labels);
}

// A continuing range takes the header of the range it continues as well as its count, so Q does
// not show in those rows. Reversed, the forward numbers of all piles are read from the end while
// the headers stay in place. The first range's head number then has no effect: five piles run from
// 5 to 1, not from 9 to 5.
INSTANTIATE_TEST_SUITE_P(Cases, NumberingTest, testing::Values(
    NumberingCase{"ContinuedForward", true, false, 1, {"P1", "P2", "P3", "P4", "P5"}},
    NumberingCase{"ContinuedReversed", true, true, 1, {"P5", "P4", "P3", "P2", "P1"}},
    NumberingCase{"SeparateForward", false, false, 1, {"P1", "P2", "P3", "Q1", "Q2"}},
    // Forward list 1, 2, 3, 1, 2 reversed.
    NumberingCase{"SeparateReversed", false, true, 1, {"P2", "P1", "P3", "Q2", "Q1"}},
    NumberingCase{"HeadNumberStartsForward", true, false, 5, {"P5", "P6", "P7", "P8", "P9"}},
    NumberingCase{"ReversedIgnoresFirstHeadNumber", true, true, 5, {"P5", "P4", "P3", "P2", "P1"}}),
    table::RowName());

TEST(Placement, FirstRangeNeverContinues)
{
    CPlacement placement = MakePlacement({2, 1});
    placement.placements[0].numcontinue = 1;
    placement.placements[0].headnumber = 7;
    placement.placements[0].headerstr = "A";
    // Range 0 has nothing before it to continue, so its flag is ignored and it starts at its own
    // 7. The second range does not continue and begins at 1 without a header.
    EXPECT_EQ(ConstLabels(placement), (Labels{"A7", "A8", "1"}));
    EXPECT_EQ(placement.placements[0].numcontinue, 1) << "the const numbering repairs nothing";
    // Numbering a range whose chain does not reach range 0 leaves range 0 alone.
    EXPECT_EQ(placement.GetPileLabel(1, 0), "1");
    EXPECT_EQ(placement.placements[0].numcontinue, 1);
    EXPECT_EQ(placement.GetPileLabel(0, 1), "A8");
    // Asking for a label of range 0 through the changeable placement has reset the flag that the
    // const calls left at 1.
    EXPECT_EQ(placement.placements[0].numcontinue, 0);
    // Two piles from 7 end at 8; a range that does not exist gives 0, so a count continued from it
    // would start at 1.
    EXPECT_EQ(placement.GetLastNumber(0), 8);
    EXPECT_EQ(placement.GetLastNumber(-1), 0);
}

// Ranges of 2, 0, 3 and 2 piles; the third starts again at 10, the fourth
// continues it: forwards 1 2 | | 10 11 12 | 13 14.
TEST(Placement, ReversedNumberingAcrossEmptyAndRestartingRanges)
{
    CPlacement placement = MakePlacement({2, 0, 3, 2});
    placement.placements[1].numcontinue = 1;
    placement.placements[2].headnumber = 10;
    placement.placements[3].numcontinue = 1;
    EXPECT_EQ(AllLabels(placement), (Labels{"1", "2", "10", "11", "12", "13", "14"}));
    placement.place_num_reverseflg = true;
    EXPECT_EQ(AllLabels(placement), (Labels{"14", "13", "12", "11", "10", "2", "1"}));
    // Range 2 holds the flat positions 2 to 4 of seven. Mirrored they are 4 to 2, where the
    // forward list has 12, 11 and 10. A head number of a later range thus still counts when
    // reversed.
    EXPECT_EQ(placement.GetPileNumbers(2), (std::vector<int>{12, 11, 10}));
    EXPECT_TRUE(placement.GetPileNumbers(1).empty());
    EXPECT_EQ(placement.GetPileNumber(3, 2), 0);  // no such pile
}

TEST(Placement, FlatAddressing)
{
    const CPlacement placement = MakePlacement({3, 0, 2});
    EXPECT_EQ(placement.GetPileCount(), 5);
    EXPECT_TRUE(placement.HasPiles());
    EXPECT_EQ(placement.FlatToIndex(0), (PileIndex{0, 0}));
    // Range 1 is empty and takes up no flat index, so the pile after the three of range 0 is the
    // first of range 2.
    EXPECT_EQ(placement.FlatToIndex(3), (PileIndex{2, 0}));
    EXPECT_EQ(placement.FlatToIndex(4), (PileIndex{2, 1}));
    EXPECT_EQ(placement.FlatToIndex(5), Dataset::NO_PILE);
    EXPECT_EQ(placement.FlatToIndex(-1), Dataset::NO_PILE);
    // The way back from the flat index 4 above; an address without a pile gives -1.
    EXPECT_EQ(placement.IndexToFlat(2, 1), 4);
    EXPECT_EQ(placement.IndexToFlat(1, 0), -1);
    EXPECT_EQ(placement.IndexToFlat(0, 3), -1);
    EXPECT_EQ(placement.GetPile(3, 0), nullptr);
    EXPECT_EQ(placement.GetPile(0, -1), nullptr);
    EXPECT_NE(placement.GetPile(2, 1), nullptr);
    // Ranges alone are not enough, at least one of them must hold a pile.
    EXPECT_FALSE(MakePlacement({0, 0}).HasPiles());
}

TEST(Placement, PileLabelsNormaliseTheirEnds)
{
    CPlacement placement = MakePlacement({3, 2});
    placement.placements[1].numcontinue = 1;
    using List = std::vector<std::pair<int, std::string>>;
    // Both ends are included, and each label comes with its flat index: pile 1 of range 0 is 1,
    // pile 0 of range 1 is 3.
    EXPECT_EQ(placement.GetPileLabels(0, 1, 1, 0), (List{{1, "2"}, {2, "3"}, {3, "4"}}));
    // A pile past its range's end is the next range's first pile.
    EXPECT_EQ(placement.GetPileLabels(0, 3, 1, 1), (List{{3, "4"}, {4, "5"}}));
    // Past the last range's end: its last pile.
    EXPECT_EQ(placement.GetPileLabels(1, 9, 1, 9), (List{{4, "5"}}));
    // Negative ranges: from the first pile, to the last pile.
    EXPECT_EQ(placement.GetPileLabels(-1, -1, -1, -1).size(), 5u);
    // A negative pile in a valid range means that range's first pile, unlike a negative range.
    EXPECT_EQ(placement.GetPileLabels(0, -3, 0, 0), (List{{0, "1"}}));
    EXPECT_TRUE(CPlacement().GetPileLabels(-1, -1, -1, -1).empty());
}

TEST(Placement, AddRangeFirstAndFollowing)
{
    ScopedCaseListServices services;
    Dataset::CCase* c = services.NewCaseDocument();
    // The new range takes its limits from the ends of this line, 3 and 40, which is why a case
    // document is set up rather than a bare placement.
    c->lines[2].points = {{3, 5}, {40, 20}};
    CPlacement& placement = c->placement;

    EXPECT_EQ(placement.AddRange(), 0);
    // Not to be used after the next AddRange, which may move the elements of placements; the
    // changes below go through placements[0] for that reason.
    const Dataset::CPlaceRange& first = placement.placements[0];
    EXPECT_EQ(first.name, "範囲 1");
    EXPECT_EQ(first.fieldleft, 3);
    EXPECT_EQ(first.fieldright, 40);
    EXPECT_EQ(first.base_x, 50.0);
    EXPECT_EQ(first.len_neire, 5.0);
    EXPECT_EQ(first.len_maximum, 8.0);
    EXPECT_EQ(first.len_minimum, 3.0);
    EXPECT_EQ(first.headnumber, 1);
    EXPECT_EQ(first.numcontinue, 0);
    EXPECT_EQ(first.zai.d, 500.0);
    EXPECT_EQ(first.zai.code, 1);

    placement.placements[0].pitch = 2.5;
    placement.placements[0].zai.d = 318.5;
    placement.placements[0].headerstr = "No.";
    placement.placements[0].piles.emplace_back(5, 10, 10, 0);
    placement.placements[0].fieldleft = 10;
    EXPECT_EQ(placement.AddRange(), 1);
    // Pitch and pipe are taken over from the range before, but header and piles are not. The left
    // limit comes from the terrain again, 3, and not from the 10 set in range 0. The numbering
    // continues by default, where the first range had to start its own.
    const Dataset::CPlaceRange& second = placement.placements[1];
    EXPECT_EQ(second.name, "範囲 2");
    EXPECT_EQ(second.pitch, 2.5);
    EXPECT_EQ(second.zai.d, 318.5);
    EXPECT_EQ(second.numcontinue, 1);
    EXPECT_TRUE(second.headerstr.empty());
    EXPECT_TRUE(second.piles.empty());
    EXPECT_EQ(second.fieldleft, 3);
    EXPECT_EQ(placement.placeselect, 1);
}

TEST(Placement, RemoveSelectedRange)
{
    CPlacement placement = MakePlacement({1, 1});
    placement.placeselect = 0;
    // Index 0 stays selected and now means the range that moved up. Once the last range is gone
    // the selection becomes -1, and removing again changes nothing.
    placement.RemoveSelectedRange();
    EXPECT_EQ(placement.GetRangeCount(), 1);
    EXPECT_EQ(placement.placeselect, 0);
    placement.RemoveSelectedRange();
    EXPECT_EQ(placement.GetRangeCount(), 0);
    EXPECT_EQ(placement.placeselect, -1);
    EXPECT_EQ(placement.GetSelectedRange(), nullptr);
    placement.RemoveSelectedRange();
    EXPECT_EQ(placement.placeselect, -1);
}

TEST(PlaceRange, EffectivePitchAndMaterialText)
{
    Dataset::CPlaceRange range;
    range.pitch = 2.0;
    range.angle = 30;
    // The pitch is measured along the deflected direction, so at 30° the piles stand 2.0 / 0.866 =
    // 2.3094 m apart.
    EXPECT_NEAR(range.GetEffectivePitch(), 2.0 / std::cos(30 / 180.0 * 3.14159265359), 1e-12);
    EXPECT_NEAR(range.GetEffectivePitch(), 2.3094, 1e-4);
    // The cosine of 90° is practically zero and would give an enormous interval, so the plain
    // pitch is used, as it is for a negative angle.
    range.angle = 90;
    EXPECT_EQ(range.GetEffectivePitch(), 2.0);
    range.angle = -30;
    EXPECT_EQ(range.GetEffectivePitch(), 2.0);

    // Without a name the text is put together from the dimensions; once a name is set, it is
    // returned as it stands.
    EXPECT_EQ(range.GetMaterialText(), "d500 t10.0");
    range.zai.d = 318.5;
    range.zai.t = 6.9;
    EXPECT_EQ(range.GetMaterialText(), "d318.5 t6.9");
    range.zai.name = "SKK 490材 d318.5 t6.9";
    EXPECT_EQ(range.GetMaterialText(), "SKK 490材 d318.5 t6.9");
}

TEST(PlaceRange, HitTestAndNearestPile)
{
    Dataset::CPlaceRange range;  // d 500: radius 0.25 m
    range.piles = {{10, 12, 12, 2}, {12, 13, 13, 3}};
    EXPECT_EQ(range.HitTestPile({10.2, 5}), 0);
    // Exactly one radius from the axis is already outside: 10.25 - 10 = 0.25.
    EXPECT_EQ(range.HitTestPile({10.25, 5}), -1);
    EXPECT_EQ(range.HitTestPile({12, 13}), -1);  // at ground level: not inside
    EXPECT_EQ(range.HitTestPile({12, 12.9}), 1);
    // The point at 20 lies above both piles; the one at 12 is 0.5 m away in x, the one at 10 is
    // 1.5 m, and the answer is its point at elevation 13.
    const Dataset::CVertex nearest = range.GetNearestPilePoint({11.5, 20});
    EXPECT_EQ(nearest.x, 12);
    EXPECT_EQ(nearest.y, 13);
    EXPECT_FALSE(Dataset::CPlaceRange().GetNearestPilePoint({0, 0}).IsValid());
}

Dataset::CPile JointedPile(double x, std::vector<double> joints)
{
    Dataset::CPile p(x, 20, 20, 0);
    p.joint = std::move(joints);
    return p;
}

TEST(Placement, FindNeighbourJointsOverAllRanges)
{
    CPlacement placement;
    placement.placements.resize(2);
    placement.placements[0].piles = {JointedPile(1, {12}), JointedPile(3, {15, 9}), JointedPile(5, {11})};
    // The first pile stands a thousandth of a millimetre from the pile at 5 in the other range, to
    // show that such a difference counts as the same place.
    placement.placements[1].piles = {JointedPile(5.000001, {10}), JointedPile(6, {}), JointedPile(9, {14, 8})};
    const Dataset::CVertex unset;

    // From the pile at 5: left is 3 (its joint nearest 11 is 9), the pile at
    // 5.000001 is the same x, the right one at 6 has no joint.
    Dataset::CVertex out[2] = {unset, unset};
    // The result is a bit mask: 1 for a joint on the left, 2 for one on the right, 3 for both. The
    // left one goes into out[0], the right one into out[1].
    EXPECT_EQ(placement.FindNeighbourJoints({5, 11}, out), 1);
    EXPECT_EQ(out[0].x, 3);
    EXPECT_EQ(out[0].y, 9);
    EXPECT_FALSE(out[1].IsValid());

    // The nearest left pile at 6 has no joint: it answers nothing, and 5 is not
    // asked instead. On the right the toe of 9 is nearest, but its last joint answers.
    out[0] = out[1] = unset;
    EXPECT_EQ(placement.FindNeighbourJoints({7, 1}, out), 2);
    EXPECT_FALSE(out[0].IsValid());
    EXPECT_EQ(out[1].x, 9);
    EXPECT_EQ(out[1].y, 8);

    // Both sides: 3 on the left, and of 5 and 5.000001 on the right the nearer.
    EXPECT_EQ(placement.FindNeighbourJoints({4, 13}, out), 3);
    EXPECT_EQ(out[0].y, 15);
    EXPECT_EQ(out[1].x, 5);
    EXPECT_EQ(out[1].y, 11);
}

TEST(Case, ClearRangesTakesScaffoldsAlong)
{
    Dataset::CCase c;
    c.placement.placements.resize(2);
    c.placement.placeselect = 1;
    c.scaffolds.scaffolds.resize(1);
    c.scaffolds.scaffold_hatch.resize(1);
    c.scaffolds.scaffold_extension_left = 3;
    c.ClearRanges();
    EXPECT_EQ(c.placement.GetRangeCount(), 0);
    // The selection is left at 1 although no range remains, so GetSelectedRange has to check the
    // index against the count and answer with a null pointer.
    EXPECT_EQ(c.placement.placeselect, 1);
    EXPECT_EQ(c.placement.GetSelectedRange(), nullptr);
    EXPECT_TRUE(c.scaffolds.scaffolds.empty());
    EXPECT_TRUE(c.scaffolds.scaffold_hatch.empty());
    // The scaffolds and their hatches go with the ranges, but the extension is a setting and
    // survives.
    EXPECT_EQ(c.scaffolds.scaffold_extension_left, 3);
}

}  // namespace
