#pragma once
// The rules a placement range must meet before its piles are generated: the
// checks of the placement dialog's 更新 and OK, and the bounds of the values
// that come from outside (the steel-pipe table, the design program). A refusal
// names the dialog control to focus and says in the user's words what is wrong.

#include <string>
#include <vector>

#include "model/PipeMaterial.h"

namespace Dataset {

class CCase;
class CPlaceRange;

// Control ids of the placement dialog that a refusal names.
enum PlacementControl : int {
    CONTROL_NONE = 0,
    CONTROL_CANCEL = 2,
    CONTROL_PITCH = 1021,
    CONTROL_ROUND_VAL = 1033,
    CONTROL_ADD_RANGE = 1038,
    CONTROL_AVOID_1 = 1049,
};

struct RuleRefusal {
    int control = CONTROL_NONE;  // the control to focus; CONTROL_NONE when no control holds the value
    std::string message;
};

// The refusals of 更新 and of OK, in the order they are shown: a missing
// planned terrain is reported and the checks go on, then the first failing
// rule of the selected range. The dialog shows every message (warning, OK
// only, captioned with the application title), focuses the last refusal's
// control and stays open; with none it asks its questions and regenerates.
// Call it after the fields are stored into the selected range;
// `enteredAvoid1` is the neighbour-joint clearance as typed, before the range
// caps it at half the standard length.
class PlacementCheck {
public:
    std::vector<RuleRefusal> refusals;

    bool Passed() const { return refusals.empty(); }
    int FocusControl() const { return refusals.empty() ? CONTROL_NONE : refusals.back().control; }
};
PlacementCheck CheckPlacementUpdate(const CCase& c, double enteredAvoid1);

// The rules of one range, the first that fails; CONTROL_NONE with an empty
// message when all hold. A value that is no number fails its rule.
RuleRefusal CheckRangeRules(const CPlaceRange& range, double enteredAvoid1);

// True when generation reads the same values from both ranges (exactly):
// piles generated under one stand as they would under the other.
bool SamePlacementRules(const CPlaceRange& a, const CPlaceRange& b);

// Bounds of values from outside. A standard pipe is far below them; a value
// beyond them can only be a damaged or hostile file.
inline constexpr double MIN_PIPE_DIAMETER = 10;    // mm
inline constexpr double MAX_PIPE_DIAMETER = 5000;  // mm
inline constexpr double MAX_RECEIVED_LENGTH = 500;  // m: pile lengths, depths, weak-line positions
inline constexpr double MAX_RECEIVED_PITCH = 100;   // m

// Empty when `value` is a finite number from `low` (exclusive when
// `lowExclusive`) to `high`; else the message that names `what`.
std::string CheckBounds(const std::string& what, double value, double low, double high, bool lowExclusive);
// Empty when the diameter, wall and grade make a pipe: MIN_PIPE_DIAMETER <= d <= MAX_PIPE_DIAMETER,
// 0 < t < d / 2, grade 0..3; else the message naming the first value that does not.
std::string CheckPipe(const CPipeMaterial& pipe);

}  // namespace Dataset
