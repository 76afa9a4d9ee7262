#pragma once
// One placement range: the rules by which its piles stand (limits, pitch,
// allocation, depths, lengths, clearances, numbering), its steel pipe and the
// generated piles. The section it works on is the current case's.

#include <string>
#include <vector>

#include "model/PipeMaterial.h"
#include "model/Pile.h"
#include "util/Vertex.h"

class CDrawContext;

namespace Dataset {

// More piles than this in one range come only from a damaged document.
inline constexpr int MAX_RANGE_PILES = 100000;

enum AllocationMode { ALLOCATE_CENTRED = 0, ALLOCATE_FROM_BASE = 1, ALLOCATE_FROM_LEFT = 2, ALLOCATE_FROM_RIGHT = 3 };

class CPlaceRange {
public:
    std::string name;
    double fieldleft = 0;   // left limit along the section, m
    double fieldright = 0;  // right limit, m
    double pitch = 2.0;     // spacing across the slope, m
    double angle = 0;       // deflection of the pile row from the section, degrees
    int how = ALLOCATE_CENTRED;
    double base_x = 0;      // base point of ALLOCATE_FROM_BASE
    double base_left = 0;   // first pile's offset from the left limit
    double base_right = 0;  // first pile's offset from the right limit
    double len_head = 0;     // head depth below the planned terrain
    double len_neire = 4.0;  // embedment below the embedment line
    double len_maximum = 6.0;  // standard pipe length
    double len_minimum = 0;    // shortest wanted top segment
    int roundMode = 0;         // the dialog's rounding choice; not stored
    double round_val = 0.5;    // length step
    double round_top = 0;      // head rounds down to it; 0 = none
    double avoid_0 = 1.0;  // joint clearance from the slip line
    double avoid_1 = 1.0;  // from the neighbour pile's joints
    double avoid_2 = 1.0;  // from the weak line
    double weakdepth = 0;  // height of the weak line above the slip line
    int useWeakdepth = 0;
    double weakAlt0 = 0, weakAlt1 = 0;  // depths received from the design application; not stored
    int weakChoice = 0;                 // which of them became weakdepth; not stored
    int headnumber = 0;     // number of the first pile
    std::string headerstr;  // prefix of the pile numbers
    int numcontinue = 0;    // 1: numbers and prefix continue from the previous range
    CPipeMaterial zai;
    std::vector<CPile> piles;  // ascending x

    CPlaceRange();

    // Regenerates the piles from the current case's section; the range is one of
    // that case's ranges, and the others are its neighbours. Returns the count, or
    // -1 for an unknown allocation mode. Rules that cannot place piles give none:
    // a pitch, length step or pipe length that is not a positive number, limits
    // or a start that are not finite, more than MAX_RANGE_PILES positions, or a
    // step too small for the pipe length (IsJointLayoutUsable).
    int GeneratePiles();
    // Builds one pile at x, with even joints and its drilling; nothing where the
    // terrain or the embedment line does not reach or the pile is no number.
    void AddPileAt(double x);
    void SetLimitsFromEmbedment();
    double GetEffectivePitch() const;
    JointClearances GetClearances() const { return {avoid_0, avoid_1, avoid_2}; }
    int HitTestPile(const CVertex& p) const;
    CVertex GetNearestPilePoint(const CVertex& p) const;
    std::string GetMaterialText() const;
    // The piles with their centre lines, joints, length and drilling
    // dimensions and numbers (`numbers[j]` after `prefix` for pile j).
    void Draw(CDrawContext& ctx, const std::vector<int>& numbers, const std::string& prefix,
              bool showDimensions) const;
};

}  // namespace Dataset
