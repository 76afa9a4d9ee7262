/*
 * Decides whether a placement range may be turned into piles and words the refusal when it may
 * not. CheckPlacementUpdate gathers the refusals of the case and hands the selected range to
 * CheckRangeRules, which stops at the first rule that fails. CheckBounds and CheckPipe return
 * plain text, empty meaning accepted, and leave the choice of a control to the caller.
 */
#include "model/PlacementRules.h"

#include <cmath>
#include <tuple>

#include "model/Case.h"
#include "model/PlaceRange.h"
#include "util/Geometry.h"
#include "util/TextUtil.h"

namespace Dataset {

RuleRefusal CheckRangeRules(const CPlaceRange& range, double enteredAvoid1)
{
    // Written as "not passes" so that a NaN fails like a wrong number.
    if (!(enteredAvoid1 < range.len_maximum / 2))
        return {CONTROL_AVOID_1, "隣杭の継ぎ手からの離れは、定尺長の1/2未満でなければなりません"};
    if (!(range.round_val >= 0.01))
        return {CONTROL_ROUND_VAL, "杭長まるめ値を0.01未満にできません"};
    // The diameter is in millimetres and the pitch in metres; a 300 mm pipe needs an effective
    // pitch above 0.3, and exactly 0.3 is refused.
    if (!(MmToM(range.zai.d) < range.GetEffectivePitch()))
        return {CONTROL_PITCH, "杭間隔を杭径以下にできません"};
    return {};
}

PlacementCheck CheckPlacementUpdate(const CCase& c, double enteredAvoid1)
{
    PlacementCheck check;
    if (c.lines.empty() || c.lines[LINE_PLANNED_TERRAIN].points.size() < 2)
        check.refusals.push_back({CONTROL_CANCEL, "地形が入力されていません。先に「地形座標の入力」を行ってください"});
    const CPlaceRange* range = c.placement.GetSelectedRange();
    if (!range) {
        check.refusals.push_back({CONTROL_ADD_RANGE, "「範囲追加」を行ってください"});
        return check;
    }
    RuleRefusal refusal = CheckRangeRules(*range, enteredAvoid1);
    if (refusal.control != CONTROL_NONE)
        check.refusals.push_back(std::move(refusal));
    return check;
}

bool SamePlacementRules(const CPlaceRange& a, const CPlaceRange& b)
{
    // std::tie makes tuples of references, so no field is copied and doubles are compared exactly.
    // A field that generation starts to read must be added here, or piles made under the old value
    // would count as still valid.
    const auto rules = [](const CPlaceRange& r) {
        return std::tie(r.fieldleft, r.fieldright, r.pitch, r.angle, r.how, r.base_x, r.base_left, r.base_right,
                        r.len_head, r.round_top, r.len_neire, r.len_maximum, r.len_minimum, r.round_val, r.avoid_0,
                        r.avoid_1, r.avoid_2, r.useWeakdepth, r.weakdepth, r.zai.d);
    };
    return rules(a) == rules(b);
}

namespace {

std::string NumberText(double value) { return FormatShortest(value); }

}  // namespace

std::string CheckBounds(const std::string& what, double value, double low, double high, bool lowExclusive)
{
    if (!std::isfinite(value))
        return "「" + what + "」の値が数値ではありません";
    if (lowExclusive ? value > low : value >= low) {
        if (value <= high)
            return {};
    }
    return "「" + what + "」の値 " + NumberText(value) + " は範囲外です（" + NumberText(low) +
           (lowExclusive ? " より大きく " : " 以上 ") + NumberText(high) + " 以下）";
}

std::string CheckPipe(const CPipeMaterial& pipe)
{
    std::string problem = CheckBounds("外径 d (mm)", pipe.d, MIN_PIPE_DIAMETER, MAX_PIPE_DIAMETER, false);
    if (!problem.empty())
        return problem;
    // At d = 300 the wall must stay under 150. A NaN or infinite t fails this test too, and
    // isfinite then picks the wording.
    if (!(pipe.t > 0 && pipe.t < pipe.d / 2)) {
        return std::isfinite(pipe.t) ? "「肉厚 t (mm)」の値 " + NumberText(pipe.t) + " は範囲外です（0 より大きく外径の1/2未満）"
                                     : "「肉厚 t (mm)」の値が数値ではありません";
    }
    if (pipe.code < 0 || pipe.code > 3)
        return "「材質」の値 " + std::to_string(pipe.code) + " は範囲外です（0 から 3）";
    return {};
}

}  // namespace Dataset
