#pragma once
// The placement ranges of a case, the range selected for editing and the pile
// numbering. A pile is addressed by (range, pile), (-1, -1) meaning none, or by
// one flat index over all ranges in order.

#include <string>
#include <utility>
#include <vector>

#include "model/PlaceRange.h"

class CDrawContext;

namespace Dataset {

class CCase;

using PileIndex = std::pair<int, int>;  // (range, pile)
inline constexpr PileIndex NO_PILE{-1, -1};

class CPlacement {
public:
    int placeselect = -1;
    bool place_num_reverseflg = false;  // numbered from the last pile backwards
    std::vector<CPlaceRange> placements;

    int AddRange();
    void RemoveSelectedRange();
    CPlaceRange* GetSelectedRange();
    const CPlaceRange* GetSelectedRange() const;
    CPlaceRange* GetRange(int range);
    const CPlaceRange* GetRange(int range) const;
    CPile* GetPile(int range, int pile);
    const CPile* GetPile(int range, int pile) const;
    int GetRangeCount() const { return static_cast<int>(placements.size()); }
    int GetPileCount() const;
    bool HasPiles() const;
    PileIndex FlatToIndex(int flat) const;
    int IndexToFlat(int range, int pile) const;

    // Numbering. GetFirstNumber(0) repairs range 0 to never continue.
    int GetFirstNumber(int range);
    int GetLastNumber(int range);
    int GetPileNumber(int range, int pile);
    std::vector<int> GetPileNumbers(int range);
    std::string GetHeaderString(int range) const;
    std::string GetPileLabel(int range, int pile);
    // The same numbers and labels, without repairing range 0.
    std::vector<int> GetPileNumbers(int range) const;
    std::string GetPileLabel(int range, int pile) const;
    std::vector<std::pair<int, std::string>> GetPileLabels(int fromRange, int fromPile, int toRange, int toPile);

    // Nearest joints of the piles left and right of the point: bit 1 left, bit 2 right.
    int FindNeighbourJoints(const CVertex& p, CVertex out[2]) const;

    // The piles of every range, then the material leaders and the pitch
    // dimensions above the terrain of the case drawn (which holds this placement).
    void Draw(CDrawContext& ctx, const CCase& owner) const;
    void DrawLeaders(CDrawContext& ctx, const CCase& owner) const;

private:
    bool Continues(int range) const;
    int FirstNumber(int range) const;
    int PileNumber(int range, int pile) const;
    // The number of the flat-th pile when numbered forwards over all ranges,
    // range 0 counting from 1.
    int GetForwardNumber(int flat) const;
    PileIndex Normalise(int range, int pile) const;
};

}  // namespace Dataset
