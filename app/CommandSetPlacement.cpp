/*
 * Lets the user set the left and right limits of a placement range by dialog or by mouse. Begin
 * opens the dialog only for a case that passes its input check; a click goes through OnLButtonDown
 * to the dialog, and Draw shows the limits of the range selected in the case.
 */
#include "app/CommandSetPlacement.h"

#include "app/VantrellaView.h"
#include "dialogs/DlgPlacement.h"
#include "draw/DrawContext.h"

namespace Command {

namespace {

constexpr COLORREF LIMIT_COLOUR = 0x0000FF;
// Paper millimetres: (height, half-width).
const Dataset::CVertex LIMIT_MARK_SIZE(10, 5);

}  // namespace

CommandSetPlacement::CommandSetPlacement() = default;
CommandSetPlacement::~CommandSetPlacement() { End(); }

void CommandSetPlacement::Begin()
{
    Dataset::CCase* c = GetCase();
    // dialog_ stays null on this way out, so a later click is ignored.
    if (!c || !c->CheckPlacementInput()) {
        Finish();
        return;
    }
    // Before the dialog is built, so that it starts with a range to edit.
    if (c->placement.placements.empty())
        c->placement.AddRange();
    dialog_ = new DlgPlacement(c, GetMainWindow());
    dialog_->show();
    InvalidateView();
}

DlgPlacement* CommandSetPlacement::GetDialog() const { return dialog_; }

void CommandSetPlacement::End()
{
    ReleaseDialog(dialog_);
    dialog_ = nullptr;
}

void CommandSetPlacement::OnLButtonDown(const MouseInput& input)
{
    if (!dialog_ || !dialog_->IsMouseInput())
        return;
    const CVantrellaView* view = GetView();
    if (!view)
        return;
    Dataset::CVertex p = view->context.ScreenToWorld({input.point.x(), input.point.y()});
    if (input.modifiers & Qt::ShiftModifier) {
        const Dataset::CVertex snapped = SnapToVertex(p);
        // Both coordinates must be set; otherwise the clicked point is kept.
        if (snapped.x != UNSET_VALUE && snapped.y != UNSET_VALUE)
            p = snapped;
    }
    dialog_->SetMouseX(p);
    InvalidateView();
}

void CommandSetPlacement::Draw(CDrawContext& ctx)
{
    const Dataset::CCase* c = GetCase();
    const Dataset::CPlaceRange* range = c ? c->placement.GetSelectedRange() : nullptr;
    if (!range)
        return;
    ScopedMode world(ctx, MODE_WORLD);
    {
        // The inner block puts the dotted pen back before the marks are written.
        ScopedPen pen(ctx, DcPen{PS_DOT, 1, LIMIT_COLOUR});
        for (const double x : {range->fieldleft, range->fieldright})
            ctx.DrawLine({x, c->rangeMin.y}, {x, c->rangeMax.y});
    }
    ScopedSetting<&CDrawContext::SetTextColor> colour(ctx, LIMIT_COLOUR);
    ScopedSetting<&CDrawContext::SetTextAlign> align(ctx, TA_BOTTOM | TA_CENTER);
    // The marks stand at rangeMax.y, the end of the limit lines, centred on each line by their
    // bottom edge.
    ctx.DrawText({range->fieldleft, c->rangeMax.y}, "①", LIMIT_MARK_SIZE, 0, TA_BOTTOM | TA_CENTER, false);
    ctx.DrawText({range->fieldright, c->rangeMax.y}, "②", LIMIT_MARK_SIZE, 0, TA_BOTTOM | TA_CENTER, false);
}

}  // namespace Command
