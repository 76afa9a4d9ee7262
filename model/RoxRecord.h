#pragma once
// A placement record received from the restraining-pile design program: the
// checks it must pass, the values of its confirmation dialog (抑止杭ソフト
// データ確認) and how it is applied to the ranges. The transfer file itself is
// read in files/RoxTransfer.h.
//
// The dialogs call, in order: the poll hands over a received record;
// CRoxConfirmation(record) fills the dialog; a click on a weak-line radio calls
// Choose (IsChoiceAvailable says which radios to enable); OK copies the fields
// back into the confirmation and calls Store, which refuses a wrong value with
// the control to focus and keeps the dialog open; after OK the placement
// dialog calls ApplyReceivedRecord with the two check boxes.

#include <string>

#include "model/PlacementRules.h"

namespace Dataset {

class CPlacement;
class CPlaceRange;

// Control ids of the confirmation dialog.
enum RoxControl : int {
    ROX_CONTROL_PITCH = 1021,
    ROX_CONTROL_WEAK_CHOICE = 1088,
    ROX_CONTROL_EMBEDMENT = 1117,
    ROX_CONTROL_HEAD = 1118,
    ROX_CONTROL_WEAK_POSITION = 1119,
};

// Which received weak-line position becomes the range's weak line.
enum WeakChoice { WEAK_MAX_MOMENT = 0, WEAK_MAX_SHEAR = 1, WEAK_NONE = 2 };

// The first value of a received record that cannot be used: the pipe, its
// method flag (0 or 1), the pitch (bounded, and larger than the diameter as
// 更新 demands), the embedment (positive), the head depth, the two received
// weak-line positions (each unset or bounded), the choice, and a weak line in
// use that is unset. CONTROL_NONE with an empty message when it can be used.
RuleRefusal CheckReceivedRecord(const CPlaceRange& received);

class CRoxConfirmation {
public:
    std::string pipeText;  // the received pipe's label
    double pitch = 0;
    double len_neire = 0;     // embedment
    double len_head = 0;      // head depth
    double weakPosition = 0;  // the weak line's height above the slip line
    int weakChoice = WEAK_MAX_MOMENT;
    bool applyAll = true;   // 全ての設定範囲に値を適用する
    bool recompute = true;  // 杭の配置を再計算する

    explicit CRoxConfirmation(const CPlaceRange& received);

    // A position the file did not give cannot be chosen: its radio is disabled.
    bool IsChoiceAvailable(int choice) const;
    // A radio click: the position field shows the chosen received position;
    // 考慮しない leaves it. An unavailable choice changes nothing.
    void Choose(int choice);
    // OK: the fields into the record when every value can be used and, with
    // recompute, every range it goes to passes the checks of 更新; else the
    // refusal names the control, and the record is left as it was.
    RuleRefusal Store(CPlaceRange& received, const CPlacement& placement) const;

private:
    double weakAlt0_, weakAlt1_;
};

// Applies a stored record to the selected range, or to every range: the pipe
// (keeping each range's drilling machine and filling), pitch, head depth,
// embedment and the weak line. With `recompute` each range it went to is
// regenerated; the placement is the current case's. A refusal (the record's
// own, or a range that would fail 更新, named) applies nothing.
RuleRefusal ApplyReceivedRecord(CPlacement& placement, const CPlaceRange& received, bool applyAll, bool recompute);

}  // namespace Dataset
