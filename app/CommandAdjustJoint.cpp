/*
 * Turns mouse and key input on a case view into edits of the joints of one pile. A press finds the
 * pile and joint and may start a drag; moves change only dragElevation_, which the overlay draws;
 * the release writes it into the pile and tells the dialog. Deleting and inserting a joint change
 * the pile already at the press. Each handler looks up the selected pile and range again from the
 * indices and gives up when they are not found.
 */
#include "app/CommandAdjustJoint.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

#include "app/VantrellaView.h"
#include "dialogs/DlgEditJoint.h"
#include "dialogs/JointCursors.h"
#include "draw/DrawContext.h"
#include "util/TextUtil.h"

namespace Command {

namespace {

const DcPen OUTLINE_PEN = DcPen::Solid(3, 0x000000);
const DcPen HIGHLIGHT_PEN = DcPen::Solid(3, 0x008000);
const DcBrush HIGHLIGHT_BRUSH = DcBrush::Solid(0x00FF00);
// A COLORREF holds blue in its high byte and red in its low one: 0x800000 is dark blue and
// 0x0000FF is red.
constexpr COLORREF LENGTH_TEXT = 0x800000;
constexpr COLORREF TOO_CLOSE_TEXT = 0x0000FF;
constexpr COLORREF CLEAR_TEXT = 0x008000;
constexpr COLORREF TOO_CLOSE_DOT = 0x0000FF;
constexpr COLORREF CLEAR_DOT = 0x00FF00;
constexpr int DOT_RADIUS = 5;
// Pixels the drag line reaches past the pile on each side.
constexpr int DRAG_LINE_OVERHANG = 20;
// Pixels beyond two pitches on each side that a drag repaints.
constexpr int REPAINT_MARGIN = 21;

// A refresh that keeps the dialog's current length.
constexpr double KEEP_LENGTH = -1;

// Rejects NaN and infinity as well as the marker for a missing value, so a result can be drawn or
// stored without further tests.
bool IsElevation(double y) { return std::isfinite(y) && y != UNSET_VALUE; }

// Compares the toe and the joint list, the parts of a pile that an edit here moves.
bool SamePile(const Dataset::CPile& a, const Dataset::CPile& b) { return a.bottom == b.bottom && a.joint == b.joint; }

}  // namespace

CommandAdjustJoint::CommandAdjustJoint()
    : arrow_(Qt::ArrowCursor), sizing_(Qt::SizeVerCursor), insert_(JointCursor(JointCursorKind::Insert)),
      remove_(JointCursor(JointCursorKind::Delete))
{
}

CommandAdjustJoint::~CommandAdjustJoint() { End(); }

void CommandAdjustJoint::Begin()
{
    dialog_ = new DlgEditJoint(GetCase(), GetMainWindow());
    dialog_->show();
    InvalidateView();
}

void CommandAdjustJoint::End()
{
    // End runs again from the destructor after the main frame has called it. The second run finds
    // dialog_ null and releases nothing.
    if (CVantrellaView* view = GetView())
        view->unsetCursor();
    ReleaseDialog(dialog_);
    dialog_ = nullptr;
}

DlgEditJoint* CommandAdjustJoint::GetDialog() const { return dialog_; }

Dataset::CPile* CommandAdjustJoint::SelectedPile() const
{
    Dataset::CCase* c = GetCase();
    return c ? c->placement.GetPile(selected_.first, selected_.second) : nullptr;
}

const Dataset::CPlaceRange* CommandAdjustJoint::SelectedRange() const
{
    // The range is looked up only when the pile exists, so a null pile always means a null range
    // too.
    const Dataset::CCase* c = GetCase();
    return c && SelectedPile() ? c->placement.GetRange(selected_.first) : nullptr;
}

CommandAdjustJoint::Hit CommandAdjustJoint::HitTest(const QPoint& point) const
{
    Hit hit;
    const Dataset::CCase* c = GetCase();
    const CVantrellaView* view = GetView();
    if (!c || !view)
        return hit;
    const Dataset::CVertex p = view->context.ScreenToWorld({point.x(), point.y()});
    // Ranges are tried in order and the first pile hit wins. The joint is chosen by height alone,
    // so a hit on the pile names a joint even when the point is far from it; the pixel distance is
    // left to the callers.
    for (int r = 0; r < c->placement.GetRangeCount(); ++r) {
        const Dataset::CPlaceRange& range = c->placement.placements[r];
        const int i = range.HitTestPile(p);
        if (i >= 0) {
            hit.pile = {r, i};
            hit.joint = range.piles[i].FindNearestJoint(p.y);
            return hit;
        }
    }
    return hit;
}

bool CommandAdjustJoint::TrackDrag(const QPoint& point)
{
    const Dataset::CPile* pile = SelectedPile();
    const Dataset::CPlaceRange* range = SelectedRange();
    const CVantrellaView* view = GetView();
    if (dragged_ < 0 || !pile || !range || !view)
        return false;
    const Dataset::CVertex p = view->context.ScreenToWorld({point.x(), point.y()});
    // The wanted height is passed through the pile's own limits and the range's rounding step. The
    // result goes into dragElevation_ and not into the pile, so each move is measured against the
    // unchanged joints.
    const double y = pile->ClampJointMove(dragged_, p.y, range->len_maximum, range->round_val);
    // Rules of a damaged document give no place: the joint stays where it is.
    if (!IsElevation(y))
        return false;
    dragElevation_ = y;
    return true;
}

void CommandAdjustJoint::OnLButtonDown(const MouseInput& input)
{
    mouse_ = input.point;
    modifiers_ = input.modifiers;
    const Hit hit = HitTest(input.point);
    // A press beside all piles clears the selection, and any drag still noted is dropped.
    selected_ = hit.pile;
    dragged_ = -1;
    Dataset::CPile* pile = SelectedPile();
    const CVantrellaView* view = GetView();
    if (pile && view && hit.joint >= 0) {
        Dataset::CCase* c = GetCase();
        c->placement.placeselect = selected_.first;
        const Dataset::CPlaceRange& range = *SelectedRange();
        int joint = hit.joint;
        const double y = pile->GetJointElevation(joint);
        const PixelPoint s = view->context.WorldToScreen({pile->x, y});
        const bool ctrl = (input.modifiers & Qt::ControlModifier) != 0;
        const bool shift = (input.modifiers & Qt::ShiftModifier) != 0;
        // The drag starts from the joint's own height, so that dragElevation_ is valid even if
        // TrackDrag finds no allowed place for the mouse.
        const auto startDrag = [&](int index) {
            dragged_ = index;
            dragStart_ = *pile;
            dragElevation_ = pile->GetJointElevation(index);
            TrackDrag(input.point);
        };
        // A deletion is complete at the press and starts no drag. A pile without joints passes on
        // to the test below, where its toe can still be grabbed.
        if (ctrl && shift && pile->GetJointCount() > 0) {
            const Dataset::CPile before = *pile;
            pile->RemoveJoint(joint, range.len_maximum);
            Refresh(before, *pile, KEEP_LENGTH);
            InvalidateView();
            return;
        }
        if (ctrl && !shift) {
            // Joints run from top to bottom and screen y grows downwards, so a press below the
            // nearest joint inserts after it. With joints at 8 and 4 and the toe at 0, a press at
            // 3 is nearest to index 1 and below it: the list becomes 8, 4, 4 and index 2 is
            // dragged towards 3. Next to the toe the index already equals the joint count and
            // stays.
            if (input.point.y() > s.y && joint < pile->GetJointCount())
                ++joint;
            // The pile as it was, so that a new joint dropped where it started changes nothing.
            const Dataset::CPile before = *pile;
            pile->joint.insert(pile->joint.begin() + joint, y);
            startDrag(joint);
            // startDrag has just stored the pile with the new joint in it, so the earlier copy
            // must be put back after the call, not before.
            dragStart_ = before;
        }
        // A joint just inserted is already being dragged and must not start a second drag.
        if (std::abs(s.y - input.point.y()) < GRAB_PIXELS && dragged_ < 0)
            startDrag(joint);
    }
    InvalidateView();
}

void CommandAdjustJoint::OnMouseMove(const MouseInput& input)
{
    mouse_ = input.point;
    modifiers_ = input.modifiers;
    if (!TrackDrag(input.point))
        return;
    CVantrellaView* view = GetView();
    const Dataset::CPile* pile = SelectedPile();
    // The overlay of a drag reaches to the neighbouring piles, so a strip of two pitches on each
    // side is repainted over the full height. With a pitch of 2 and a pile at x = 10 that is 6 to
    // 14, plus the margin, which also covers the overhang of the drag line.
    const double reach = 2 * SelectedRange()->GetEffectivePitch();
    // The drag moves only the overlay: the pile keeps its joint until the button is up.
    if (!std::isfinite(reach)) {
        view->InvalidateOverlay();
        return;
    }
    const CDrawContext& ctx = view->context;
    const int left = ctx.WorldToScreen({pile->x - reach, pile->top}).x - REPAINT_MARGIN;
    const int right = ctx.WorldToScreen({pile->x + reach, pile->top}).x + REPAINT_MARGIN;
    view->InvalidateOverlay(QRect(QPoint(std::min(left, right), 0), QPoint(std::max(left, right), ctx.clientSize.cy)));
}

void CommandAdjustJoint::OnLButtonUp(const MouseInput& input)
{
    mouse_ = input.point;
    modifiers_ = input.modifiers;
    Dataset::CPile* pile = SelectedPile();
    if (!pile) {
        dragged_ = -1;
        return;
    }
    if (dragged_ < 0) {
        // An empty segment left by an earlier edit loses the joint above it.
        for (int i = 1; i < pile->GetSegmentCount(); ++i) {
            // Segment i lies between joints i - 1 and i, so the loop starts at 1: the top segment
            // has no joint above it. Joints 8, 5, 5 give segment 2 the length 0, and erasing index
            // 1 leaves 8, 5. One click removes one joint, since the indices shift after the erase.
            if (pile->GetSegmentLength(i) == 0) {
                const Dataset::CPile before = *pile;
                pile->joint.erase(pile->joint.begin() + (i - 1));
                Refresh(before, *pile, KEEP_LENGTH);
                break;
            }
        }
    } else {
        // The button may come up at a point that no move has reported, so the drag follows the
        // mouse once more before the pile is changed.
        TrackDrag(input.point);
        const int index = dragged_;
        pile->SetJointElevation(index, dragElevation_);
        // The bottom differs only after the toe was dragged; a moved joint leaves the drilled
        // depth as it is.
        if (dragStart_.bottom != pile->bottom)
            pile->CalcDrillLengths(GetCase()->strata);
        // Segment index ends at the dragged joint or toe, so the dialog shows the length above it.
        // An empty segment leaves the dialog's length unchanged.
        const double length = index < pile->GetSegmentCount() ? pile->GetSegmentLength(index) : 0;
        Refresh(dragStart_, *pile, length > 0 ? length : KEEP_LENGTH);
    }
    dragged_ = -1;
    InvalidateView();
    if (CVantrellaView* view = GetView())
        OnSetCursor(view);
}

bool CommandAdjustJoint::OnSetCursor(QWidget* view)
{
    if (!view)
        return false;
    // The held keys decide first, before the selection and even during a drag, so the cursor
    // announces what the next press would do.
    if (modifiers_ & Qt::ControlModifier) {
        view->setCursor((modifiers_ & Qt::ShiftModifier) ? remove_ : insert_);
        return true;
    }
    const Dataset::CPile* pile = SelectedPile();
    const CVantrellaView* caseView = GetView();
    if (!pile || !caseView)
        return false;
    if (dragged_ >= 0) {
        view->setCursor(sizing_);
        return true;
    }
    const Hit hit = HitTest(mouse_);
    if (hit.Found() && hit.pile == selected_ && hit.joint >= 0) {
        const PixelPoint s = caseView->context.WorldToScreen({pile->x, pile->GetJointElevation(hit.joint)});
        if (std::abs(s.y - mouse_.y()) <= GRAB_PIXELS) {
            view->setCursor(sizing_);
            return true;
        }
    }
    view->setCursor(arrow_);
    return false;
}

void CommandAdjustJoint::OnModifierKey(const KeyInput& key, bool down)
{
    Qt::KeyboardModifiers modifiers = key.modifiers;
    // The key's own modifier is not yet or no longer in the event's state on every platform.
    const auto follow = [&](int qtKey, Qt::KeyboardModifier modifier) {
        // Pressing Ctrl may arrive with no modifier set and releasing it with Ctrl still set; the
        // flag of the key itself is therefore taken from down.
        if (key.key == qtKey)
            modifiers.setFlag(modifier, down);
    };
    follow(Qt::Key_Control, Qt::ControlModifier);
    follow(Qt::Key_Shift, Qt::ShiftModifier);
    if (key.key != Qt::Key_Control && key.key != Qt::Key_Shift)
        return;
    modifiers_ = modifiers;
    if (CVantrellaView* view = GetView())
        OnSetCursor(view);
}

void CommandAdjustJoint::OnKeyDown(const KeyInput& key) { OnModifierKey(key, true); }

void CommandAdjustJoint::OnKeyUp(const KeyInput& key) { OnModifierKey(key, false); }

void CommandAdjustJoint::Refresh(const Dataset::CPile& before, const Dataset::CPile& after, double length)
{
    if (dialog_)
        dialog_->Refresh(length == KEEP_LENGTH ? dialog_->CurrentLength() : length, !SamePile(before, after));
}

// ---- overlay

void CommandAdjustJoint::Draw(CDrawContext& ctx)
{
    // The marks of the dialog's chosen lengths do not depend on a selection. They come first so
    // that the outline and the texts of the selected pile lie on top.
    DrawWarnings(ctx);
    const Dataset::CPile* pile = SelectedPile();
    const Dataset::CPlaceRange* range = SelectedRange();
    if (!pile || !range)
        return;
    ScopedMode world(ctx, MODE_WORLD);
    ScopedPen pen(ctx, OUTLINE_PEN);
    ScopedBrush brush(ctx, DcBrush::Null());
    ScopedSetting<&CDrawContext::SetTextAlign> align(ctx, TA_BOTTOM | TA_CENTER);
    // Halves the diameter and converts it to world units: a d of 400 gives a radius of 0.2.
    const double r = range->zai.d / 2000;
    ctx.DrawRect({pile->x - r, pile->top}, {pile->x + r, pile->bottom});

    // The scale from world units to the context's size: 800 over a width of 40 gives 20, so a text
    // height of 0.4 becomes 8. DrawDragDistances divides the same way and relies on the check
    // below having passed.
    const double m = ctx.size.x / (ctx.worldMax.x - ctx.worldMin.x);
    // A world range of no width gives texts no size.
    if (!std::isfinite(m))
        return;
    {
        ScopedSetting<&CDrawContext::SetTextColor> colour(ctx, LENGTH_TEXT);
        for (int i = 0; i < pile->GetSegmentCount(); ++i) {
            const double upper = pile->GetSegmentTop(i), lower = pile->GetJointElevation(i);
            ctx.DrawText({pile->x + r, (upper + lower) / 2}, FormatDouble(upper - lower, 1), {0.4 * m, 0.2 * m}, 900,
                         TA_BOTTOM | TA_CENTER, false);
        }
    }
    if (dragged_ >= 0)
        DrawDragDistances(ctx, *pile, *range);
}

void CommandAdjustJoint::DrawDragDistances(CDrawContext& ctx, const Dataset::CPile& pile,
                                           const Dataset::CPlaceRange& range) const
{
    Dataset::CCase* c = GetCase();
    ScopedSetting<&CDrawContext::SetBkMode> background(ctx, OPAQUE);
    ScopedSetting<&CDrawContext::SetTextColor> colour(ctx, CLEAR_TEXT);
    const double m = ctx.size.x / (ctx.worldMax.x - ctx.worldMin.x);
    const Dataset::CVertex numberSize(0.5 * m, 0.25 * m);
    // The joint is drawn where the drag has it; the pile passed in still holds the old height.
    const Dataset::CVertex d(pile.x, dragElevation_);
    // A distance and its dot, red when the clearance is not kept.
    const auto distance = [&](const Dataset::CVertex& at, double value, double clearance, unsigned alignment,
                              const Dataset::CVertex& dot) {
        // A distance equal to the clearance counts as kept.
        const bool tooClose = clearance > value;
        ctx.SetTextColor(tooClose ? TOO_CLOSE_TEXT : CLEAR_TEXT);
        ctx.DrawText(at, FormatDouble(value, 2), numberSize, 0, alignment, false);
        ctx.DrawDot(dot, DOT_RADIUS, tooClose ? TOO_CLOSE_DOT : CLEAR_DOT);
    };

    const double slip = c->GetLineElevation(Dataset::LINE_SLIP, pile.x);
    if (IsElevation(slip)) {
        // The distance is taken to the nearer of the two lines, each with its own clearance. With
        // the slip line at 5 and a weakdepth of 1 the weak line is at 6; a joint at 5.8 is nearer
        // to it, so the gap of 0.2 is tested against avoid_2. On a tie the slip line stays.
        double reference = slip, clearance = range.avoid_0;
        if (range.useWeakdepth) {
            const double weak = slip + range.weakdepth;
            if (std::abs(d.y - weak) < std::abs(d.y - slip)) {
                reference = weak;
                clearance = range.avoid_2;
            }
        }
        const double gap = std::abs(reference - d.y);
        // A line farther away than the standard length is left out.
        if (gap <= range.len_maximum) {
            ctx.DrawLine(d, {pile.x, reference});
            distance({pile.x + 0.2, (d.y + reference) / 2 + 0.2}, gap, clearance, TA_LEFT | TA_TOP, {pile.x, reference});
        }
    }

    Dataset::CVertex neighbours[2];
    const int found = c->placement.FindNeighbourJoints(d, neighbours);
    for (int k = 0; k < 2; ++k) {
        // The result is a bit mask: 1 says that neighbours[0] is filled, 2 that neighbours[1] is.
        // An entry without its bit must not be read.
        if (!(found & (k + 1)))
            continue;
        const Dataset::CVertex& p = neighbours[k];
        // The path goes level to the neighbour's axis and then along it, since only the difference
        // in height is measured against avoid_1.
        ctx.DrawLine(d, {p.x, d.y});
        ctx.DrawLine({p.x, d.y}, p);
        const double side = k == 0 ? -0.25 : 0.25;
        distance({p.x + side, (p.y + d.y) / 2 + 0.2}, std::abs(p.y - d.y), range.avoid_1,
                 k == 0 ? TA_RIGHT | TA_TOP : TA_LEFT | TA_TOP, p);
    }
    if (found == 0 && ctx.dc) {
        const double r = range.zai.d / 2000;
        // The overhang is added in pixels after the conversion, so it keeps its length at every
        // zoom.
        const PixelPoint left = ctx.WorldToScreen({pile.x - r, d.y});
        const PixelPoint right = ctx.WorldToScreen({pile.x + r, d.y});
        ctx.dc->MoveTo(left.x - DRAG_LINE_OVERHANG, left.y);
        ctx.dc->LineTo(right.x + DRAG_LINE_OVERHANG, left.y);
    }
}

void CommandAdjustJoint::DrawWarnings(CDrawContext& ctx) const
{
    const Dataset::CCase* c = GetCase();
    if (!c || !dialog_)
        return;
    ScopedMode world(ctx, MODE_WORLD);
    ScopedPen pen(ctx, HIGHLIGHT_PEN);
    ScopedBrush brush(ctx, HIGHLIGHT_BRUSH);
    for (const Dataset::CPlaceRange& range : c->placement.placements) {
        const double r = range.zai.d / 2000;
        for (const Dataset::CPile& pile : range.piles) {
            for (int i = 0; i < pile.GetSegmentCount(); ++i) {
                if (dialog_->IsHighlighted(pile.GetSegmentLength(i)))
                    ctx.DrawRect({pile.x - r, pile.GetSegmentTop(i)}, {pile.x + r, pile.GetJointElevation(i)});
            }
        }
    }
}

}  // namespace Command
