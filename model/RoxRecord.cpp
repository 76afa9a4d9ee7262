/*
 * Checks a placement record received from outside, lets its values be amended and copies it into
 * the ranges. CheckReceivedRecord judges the record alone, while CheckTargets tries it on the
 * ranges it would go to. CRoxConfirmation::Store and ApplyReceivedRecord both run these checks in
 * that order before they write, so a refusal leaves the record and the placement unchanged.
 */
#include "model/RoxRecord.h"

#include <vector>

#include "model/Placement.h"
#include "util/Vertex.h"

namespace Dataset {

namespace {

RuleRefusal Refuse(int control, std::string message) { return {control, std::move(message)}; }

// The message decides, not the control: many refusals here carry CONTROL_NONE because no control
// holds the value.
bool Refused(const RuleRefusal& refusal) { return !refusal.message.empty(); }

std::string CheckWeakPosition(const std::string& what, double value, bool needed)
{
    // The unset marker is sorted out before the bounds: an optional position may carry it, a
    // needed one is refused with its own message.
    if (value == UNSET_VALUE)
        return needed ? "「" + what + "」は転送されていません" : std::string();
    return CheckBounds(what, value, -MAX_RECEIVED_LENGTH, MAX_RECEIVED_LENGTH, false);
}

// The ranges a record goes to, in order.
std::vector<int> Targets(const CPlacement& placement, bool applyAll)
{
    std::vector<int> targets;
    // With applyAll off and placeselect at -1 no index matches, and CheckTargets refuses the empty
    // list.
    for (int i = 0; i < placement.GetRangeCount(); ++i)
        if (applyAll || i == placement.placeselect)
            targets.push_back(i);
    return targets;
}

// The drilling machine and the filling are the range's own: the design
// program knows nothing of them, and the quantities depend on them.
void TakeReceived(CPlaceRange& range, const CPlaceRange& received)
{
    CPipeMaterial zai = received.zai;
    zai.macine = range.zai.macine;
    zai.fill = range.zai.fill;
    range.zai = zai;
    range.pitch = received.pitch;
    range.len_head = received.len_head;
    range.len_neire = received.len_neire;
    range.weakdepth = received.weakdepth;
    range.weakChoice = received.weakChoice;
    range.weakAlt0 = received.weakAlt0;
    range.weakAlt1 = received.weakAlt1;
    range.useWeakdepth = received.useWeakdepth;
}

RuleRefusal CheckTargets(const CPlacement& placement, const CPlaceRange& received, bool applyAll, bool recompute)
{
    const std::vector<int> targets = Targets(placement, applyAll);
    if (targets.empty())
        return Refuse(CONTROL_NONE, "値を適用する配置範囲がありません。先に「範囲追加」を行ってください");
    if (!recompute)
        return {};
    for (const int i : targets) {
        // Tried on a copy, because the rules mix both sides: pipe and pitch come from the record,
        // len_maximum, avoid_1 and round_val from the range. The same record can pass for one
        // range and fail for the next.
        CPlaceRange range = placement.placements[i];
        TakeReceived(range, received);
        const RuleRefusal refusal = CheckRangeRules(range, range.avoid_1);
        if (Refused(refusal))
            return Refuse(CONTROL_NONE, "「" + range.name + "」: " + refusal.message);
    }
    return {};
}

}  // namespace

RuleRefusal CheckReceivedRecord(const CPlaceRange& received)
{
    std::string problem = CheckPipe(received.zai);
    if (!problem.empty())
        return Refuse(CONTROL_NONE, problem);
    if (received.zai.innormal != 0 && received.zai.innormal != 1)
        return Refuse(CONTROL_NONE, "「製法」の値 " + std::to_string(received.zai.innormal) + " は範囲外です（0 から 1）");
    // The rules below set no upper limit on the pitch, so a huge or infinite value has to be
    // caught here.
    problem = CheckBounds("杭間隔 (m)", received.pitch, 0, MAX_RECEIVED_PITCH, true);
    if (!problem.empty())
        return Refuse(ROX_CONTROL_PITCH, problem);
    const RuleRefusal rules = CheckRangeRules(received, received.avoid_1);
    // Of the controls these rules name, only the pitch has a field in the confirmation dialog; the
    // others belong to the placement dialog and become CONTROL_NONE.
    if (Refused(rules))
        return Refuse(rules.control == CONTROL_PITCH ? int{ROX_CONTROL_PITCH} : int{CONTROL_NONE}, rules.message);
    problem = CheckBounds("根入れ長 (m)", received.len_neire, 0, MAX_RECEIVED_LENGTH, true);
    if (!problem.empty())
        return Refuse(ROX_CONTROL_EMBEDMENT, problem);
    problem = CheckBounds("杭頭埋設深度 (m)", received.len_head, -MAX_RECEIVED_LENGTH, MAX_RECEIVED_LENGTH, false);
    if (!problem.empty())
        return Refuse(ROX_CONTROL_HEAD, problem);
    problem = CheckWeakPosition("最大曲げモーメント位置 (m)", received.weakAlt0, false);
    if (problem.empty())
        problem = CheckWeakPosition("最大せん断力位置 (m)", received.weakAlt1, false);
    if (!problem.empty())
        return Refuse(CONTROL_NONE, problem);
    if (received.weakChoice < WEAK_MAX_MOMENT || received.weakChoice > WEAK_NONE)
        return Refuse(ROX_CONTROL_WEAK_CHOICE, "「弱線の検討」の値 " + std::to_string(received.weakChoice) + " は範囲外です");
    // Stored in the range even while unused, so never the unset marker.
    problem = CheckWeakPosition("弱線のすべり面からの位置 (m)", received.weakdepth, true);
    if (!problem.empty())
        return Refuse(ROX_CONTROL_WEAK_POSITION, problem);
    return {};
}

CRoxConfirmation::CRoxConfirmation(const CPlaceRange& received)
    : pitch(received.pitch), len_neire(received.len_neire), len_head(received.len_head),
      weakPosition(received.weakdepth), weakChoice(received.weakChoice), weakAlt0_(received.weakAlt0),
      weakAlt1_(received.weakAlt1)
{
    CPipeMaterial zai = received.zai;
    pipeText = zai.MakeLabel();
}

bool CRoxConfirmation::IsChoiceAvailable(int choice) const
{
    switch (choice) {
    case WEAK_MAX_MOMENT: return weakAlt0_ != UNSET_VALUE;
    case WEAK_MAX_SHEAR: return weakAlt1_ != UNSET_VALUE;
    case WEAK_NONE: return true;
    default: return false;
    }
}

void CRoxConfirmation::Choose(int choice)
{
    if (!IsChoiceAvailable(choice))
        return;
    weakChoice = choice;
    // WEAK_NONE matches neither branch, so the last position stays; Store checks and writes it
    // even when the weak line is off.
    if (choice == WEAK_MAX_MOMENT)
        weakPosition = weakAlt0_;
    else if (choice == WEAK_MAX_SHEAR)
        weakPosition = weakAlt1_;
}

RuleRefusal CRoxConfirmation::Store(CPlaceRange& received, const CPlacement& placement) const
{
    // Values are assembled and checked in a copy that replaces the record only at the end. What
    // the dialog cannot edit, such as the pipe, comes through from the record.
    CPlaceRange next = received;
    next.pitch = pitch;
    next.len_neire = len_neire;
    next.len_head = len_head;
    next.weakdepth = weakPosition;
    next.weakChoice = weakChoice;
    // The flag follows the choice, whatever the record held before: 0 and 1 turn the weak line on,
    // 2 turns it off.
    next.useWeakdepth = weakChoice != WEAK_NONE ? 1 : 0;
    RuleRefusal refusal = CheckReceivedRecord(next);
    if (!Refused(refusal))
        refusal = CheckTargets(placement, next, applyAll, recompute);
    if (!Refused(refusal))
        received = std::move(next);
    return refusal;
}

RuleRefusal ApplyReceivedRecord(CPlacement& placement, const CPlaceRange& received, bool applyAll, bool recompute)
{
    RuleRefusal refusal = CheckReceivedRecord(received);
    // Every target is checked before the first one is written, so a range that fails late in the
    // list cannot leave earlier ones already changed.
    if (!Refused(refusal))
        refusal = CheckTargets(placement, received, applyAll, recompute);
    if (Refused(refusal))
        return refusal;
    for (const int i : Targets(placement, applyAll)) {
        CPlaceRange& range = placement.placements[i];
        TakeReceived(range, received);
        // Piles are regenerated only after the received values are in place, so that they follow
        // the new pitch and pipe.
        if (recompute)
            range.GeneratePiles();
    }
    return {};
}

}  // namespace Dataset
