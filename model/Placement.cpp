/*
 * Keeps the ordered ranges and the selection, and derives pile numbers and labels from them on
 * demand. A flat index counts piles through the ranges in order, and FlatToIndex and IndexToFlat
 * convert between it and a range and pile pair. Numbers run along chains of continuing ranges, or
 * backwards over the flat order when place_num_reverseflg is set. The non-const number and label
 * methods can also clear the first range's numcontinue, while the const ones leave the data alone.
 */
#include "model/Placement.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Dataset {

int CPlacement::AddRange()
{
    const int n = GetRangeCount();
    CPlaceRange range;
    if (n > 0) {
        // A further range takes over the rules of the last one and continues its numbers; the
        // copied piles are dropped, as they belong to the other range.
        range = placements[n - 1];
        range.numcontinue = 1;
        range.SetLimitsFromEmbedment();
        range.piles.clear();
    } else {
        range.SetLimitsFromEmbedment();
        range.pitch = 2.0;
        range.angle = 0;
        range.how = ALLOCATE_CENTRED;
        range.base_x = 50.0;
        range.base_left = 0;
        range.base_right = 0;
        range.len_head = 0;
        range.len_neire = 5.0;
        range.len_maximum = 8.0;
        range.len_minimum = 3.0;
        range.roundMode = 0;
        range.round_val = 0.5;
        range.numcontinue = 0;
        range.headnumber = 1;
    }
    range.name = "範囲 " + std::to_string(n + 1);
    range.headerstr.clear();
    // This may move the ranges in memory, so pointers from GetRange or GetPile must not be kept
    // across it.
    placements.push_back(std::move(range));
    placeselect = n;
    return n;
}

void CPlacement::RemoveSelectedRange()
{
    if (placeselect < 0 || placeselect >= GetRangeCount())
        return;
    placements.erase(placements.begin() + placeselect);
    // The range before the removed one becomes selected, or the new first one; -1 remains when the
    // list is empty.
    --placeselect;
    if (placeselect == -1 && !placements.empty())
        placeselect = 0;
}

CPlaceRange* CPlacement::GetSelectedRange() { return GetRange(placeselect); }
const CPlaceRange* CPlacement::GetSelectedRange() const { return GetRange(placeselect); }

CPlaceRange* CPlacement::GetRange(int range)
{
    return range >= 0 && range < GetRangeCount() ? &placements[range] : nullptr;
}

const CPlaceRange* CPlacement::GetRange(int range) const
{
    return range >= 0 && range < GetRangeCount() ? &placements[range] : nullptr;
}

CPile* CPlacement::GetPile(int range, int pile)
{
    CPlaceRange* r = GetRange(range);
    return r && pile >= 0 && pile < static_cast<int>(r->piles.size()) ? &r->piles[pile] : nullptr;
}

const CPile* CPlacement::GetPile(int range, int pile) const
{
    const CPlaceRange* r = GetRange(range);
    return r && pile >= 0 && pile < static_cast<int>(r->piles.size()) ? &r->piles[pile] : nullptr;
}

int CPlacement::GetPileCount() const
{
    size_t count = 0;
    for (const CPlaceRange& r : placements)
        count += r.piles.size();
    return static_cast<int>(count);
}

bool CPlacement::HasPiles() const
{
    return std::any_of(placements.begin(), placements.end(), [](const CPlaceRange& r) { return !r.piles.empty(); });
}

PileIndex CPlacement::FlatToIndex(int flat) const
{
    if (flat < 0)
        return NO_PILE;
    // With 3 and 2 piles, flat 4 passes range 0, leaves 1 and gives range 1, pile 1. Empty ranges
    // are passed over.
    for (int r = 0; r < GetRangeCount(); ++r) {
        const int count = static_cast<int>(placements[r].piles.size());
        if (flat < count)
            return {r, flat};
        flat -= count;
    }
    return NO_PILE;
}

int CPlacement::IndexToFlat(int range, int pile) const
{
    if (!GetPile(range, pile))
        return -1;
    int flat = pile;
    for (int r = 0; r < range; ++r)
        flat += static_cast<int>(placements[r].piles.size());
    return flat;
}

bool CPlacement::Continues(int range) const
{
    // Range 0 does not continue whatever its flag says, which is what ends the walks back along a
    // chain.
    return range > 0 && range < GetRangeCount() && placements[range].numcontinue != 0;
}

int CPlacement::GetFirstNumber(int range)
{
    if (range < 0 || range >= GetRangeCount())
        return 0;
    int start = range;
    while (Continues(start))
        --start;
    // Clears a flag that has no range before it to continue from. The number returned is the same
    // either way, as Continues ignores it.
    if (start == 0)
        placements[0].numcontinue = 0;
    return FirstNumber(range);
}

int CPlacement::FirstNumber(int range) const
{
    if (range < 0 || range >= GetRangeCount())
        return 0;
    // Walk back to the range that starts the chain of continuing ranges.
    int start = range;
    while (Continues(start))
        --start;
    // A chain starting at 5 with 3 piles gives the next continuing range 8 as its first number.
    int number = placements[start].headnumber;
    for (int r = start; r < range; ++r)
        number += static_cast<int>(placements[r].piles.size());
    return number;
}

int CPlacement::GetLastNumber(int range)
{
    if (range < 0 || range >= GetRangeCount())
        return 0;
    // For an empty range this is one less than its first number.
    return GetFirstNumber(range) + static_cast<int>(placements[range].piles.size()) - 1;
}

int CPlacement::GetForwardNumber(int flat) const
{
    // Range 0 and continuing ranges count on from the last number given;
    // the others start again at their head number.
    int counter = 0;
    // With 3 piles in range 0 and 2 in range 1, which restarts at 10, flat 4 leaves counter at 3,
    // becomes 1 and gives 11. A continuing range 2 would go on from 12. An empty range leaves
    // counter as it was, even one that restarts.
    for (int r = 0; r < GetRangeCount(); ++r) {
        const int n = static_cast<int>(placements[r].piles.size());
        const bool counts = r == 0 || Continues(r);
        if (flat < n)
            return counts ? counter + flat + 1 : placements[r].headnumber + flat;
        if (n > 0)
            counter = counts ? counter + n : placements[r].headnumber + n - 1;
        flat -= n;
    }
    return 0;
}

std::vector<int> CPlacement::GetPileNumbers(int range)
{
    // Numbering a pile in order repairs range 0, as GetPileNumber does.
    if (const CPlaceRange* r = GetRange(range); r && !r->piles.empty() && !place_num_reverseflg)
        GetFirstNumber(range);
    // The cast picks the const overload; without it this method would call itself endlessly.
    return std::as_const(*this).GetPileNumbers(range);
}

std::vector<int> CPlacement::GetPileNumbers(int range) const
{
    std::vector<int> numbers;
    const CPlaceRange* r = GetRange(range);
    if (!r)
        return numbers;
    for (int j = 0; j < static_cast<int>(r->piles.size()); ++j)
        numbers.push_back(PileNumber(range, j));
    return numbers;
}

int CPlacement::GetPileNumber(int range, int pile)
{
    if (!place_num_reverseflg)
        return GetFirstNumber(range) + pile;
    return PileNumber(range, pile);
}

int CPlacement::PileNumber(int range, int pile) const
{
    if (!place_num_reverseflg)
        return FirstNumber(range) + pile;
    // Reversed, the flat order runs backwards over the forward numbers.
    const int flat = IndexToFlat(range, pile);
    // Of 5 piles, flat 0 takes the forward number of flat 4 and flat 4 that of flat 0. An index
    // that names no pile gives 0.
    return flat < 0 ? 0 : GetForwardNumber(GetPileCount() - 1 - flat);
}

std::string CPlacement::GetHeaderString(int range) const
{
    if (range < 0 || range >= GetRangeCount())
        return {};
    // The prefix comes from the start of the chain, so a continuing range's own headerstr is not
    // used.
    while (Continues(range))
        --range;
    return placements[range].headerstr;
}

std::string CPlacement::GetPileLabel(int range, int pile)
{
    return GetHeaderString(range) + std::to_string(GetPileNumber(range, pile));
}

std::string CPlacement::GetPileLabel(int range, int pile) const
{
    return GetHeaderString(range) + std::to_string(PileNumber(range, pile));
}

// Brings a pair to a pile near it: a negative pile becomes the first, one past the end becomes the
// first of the next range, or the last pile in the last range. The result can still name no pile
// when that range is empty, so callers must check it, as GetPileLabels does through IndexToFlat.
PileIndex CPlacement::Normalise(int range, int pile) const
{
    if (range < 0 || range >= GetRangeCount())
        return NO_PILE;
    if (pile < 0)
        pile = 0;
    const int count = static_cast<int>(placements[range].piles.size());
    if (pile > count - 1) {
        if (range + 1 < GetRangeCount())
            return {range + 1, 0};
        return {range, count - 1};
    }
    return {range, pile};
}

std::vector<std::pair<int, std::string>> CPlacement::GetPileLabels(int fromRange, int fromPile, int toRange, int toPile)
{
    std::vector<std::pair<int, std::string>> labels;
    if (placements.empty())
        return labels;
    // A negative range leaves that end open: the list then starts in the first range or ends in
    // the last one.
    if (fromRange < 0) {
        fromRange = 0;
        fromPile = std::max(fromPile, 0);
    }
    if (toRange < 0) {
        toRange = GetRangeCount() - 1;
        if (toPile < 0)
            toPile = static_cast<int>(placements[toRange].piles.size()) - 1;
    }
    const PileIndex from = Normalise(fromRange, fromPile);
    const PileIndex to = Normalise(toRange, toPile);
    const int first = IndexToFlat(from.first, from.second);
    const int last = IndexToFlat(to.first, to.second);
    if (first < 0 || last < 0)
        return labels;
    // Both ends are included; an end before the start gives an empty list.
    for (int flat = first; flat <= last; ++flat) {
        const PileIndex index = FlatToIndex(flat);
        labels.emplace_back(flat, GetPileLabel(index.first, index.second));
    }
    return labels;
}

int CPlacement::FindNeighbourJoints(const CVertex& p, CVertex out[2]) const
{
    // Nearest pile on each side; a pile at the point's own x is no neighbour.
    const CPile* side[2] = {nullptr, nullptr};
    double best[2] = {UNSET_MAX, UNSET_MAX};
    for (const CPlaceRange& range : placements) {
        for (const CPile& pile : range.piles) {
            const double d = std::abs(pile.x - p.x);
            if (d < NUMBER_TOLERANCE)
                continue;
            const int k = pile.x < p.x ? 0 : 1;
            // Strictly nearer, so of two piles at the same distance the one met first stays.
            if (d < best[k]) {
                best[k] = d;
                side[k] = &pile;
            }
        }
    }
    int found = 0;
    for (int k = 0; k < 2; ++k) {
        if (!side[k])
            continue;
        // The toe is not a joint.
        const int j = std::min(side[k]->FindNearestJoint(p.y), side[k]->GetJointCount() - 1);
        // A pile without joints gives -1 here and counts as not found.
        if (j >= 0) {
            out[k] = CVertex(side[k]->x, side[k]->joint[j]);
            // The sum tells which sides were found: 1 left, 2 right, 3 both. An entry of out whose
            // side is missing is not written, so callers must go by this value.
            found += k + 1;
        }
    }
    return found;
}

}  // namespace Dataset
