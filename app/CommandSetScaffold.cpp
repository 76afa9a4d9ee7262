/*
 * Connects picking a pile in the view with a scaffold dialog. A click goes through HitTest into
 * selected_, the dialog is told of a hit, and the redraw outlines that pile and labels its
 * segments. selected_ holds indices, not pointers, so Draw looks the range and pile up again each
 * time and stops if either is gone. Begin opens the dialog, and End takes it down in a fixed
 * order.
 */
#include "app/CommandSetScaffold.h"

#include "app/VantrellaView.h"
#include "dialogs/DlgScaffold.h"
#include "draw/DrawContext.h"
#include "util/TextUtil.h"

namespace Command {

namespace {

constexpr COLORREF SEGMENT_TEXT_COLOUR = 0x800000;
constexpr int VERTICAL = 900;

}  // namespace

CommandSetScaffold::CommandSetScaffold() = default;
CommandSetScaffold::~CommandSetScaffold() { End(); }

void CommandSetScaffold::Begin()
{
    Dataset::CCase* c = GetCase();
    if (!c) {
        Finish();
        return;
    }
    dialog_ = new DlgScaffold(c, GetMainWindow());
    dialog_->show();
    dialog_->ResetSpansThatNoLongerFit();
    InvalidateView();
}

DlgScaffold* CommandSetScaffold::GetDialog() const { return dialog_; }

void CommandSetScaffold::End()
{
    // The destructor calls End again; the null pointer makes that second call do nothing.
    if (!dialog_)
        return;
    // Hidden while the case is there: a field left on the way applies its value.
    dialog_->hide();
    dialog_->Detach();
    // Later: a message box of the dialog may be what let the command end.
    dialog_->deleteLater();
    dialog_ = nullptr;
}

CommandSetScaffold::PileHit CommandSetScaffold::HitTest(const QPoint& point) const
{
    // All three indices start at -1, which callers read as a miss.
    PileHit hit;
    const CVantrellaView* view = GetView();
    const Dataset::CCase* c = GetCase();
    if (!view || !c)
        return hit;
    const Dataset::CVertex p = view->context.ScreenToWorld({point.x(), point.y()});
    const std::vector<Dataset::CPlaceRange>& ranges = c->placement.placements;
    // The first range with a pile under the point wins; later ranges are not tested.
    for (size_t r = 0; r < ranges.size(); ++r) {
        const int pile = ranges[r].HitTestPile(p);
        if (pile < 0)
            continue;
        hit.range = static_cast<int>(r);
        hit.pile = pile;
        hit.joint = ranges[r].piles[pile].FindNearestJoint(p.y);
        break;
    }
    return hit;
}

void CommandSetScaffold::OnLButtonDown(const MouseInput& input)
{
    // A miss overwrites the earlier pick with -1, but the dialog is told of hits only.
    selected_ = HitTest(input.point);
    if (selected_.pile >= 0 && dialog_)
        dialog_->SelectPile(selected_.range, selected_.pile);
    InvalidateView();
}

void CommandSetScaffold::Draw(CDrawContext& ctx)
{
    const Dataset::CCase* c = GetCase();
    const Dataset::CPlaceRange* range = c ? c->placement.GetRange(selected_.range) : nullptr;
    const Dataset::CPile* pile = c ? c->placement.GetPile(selected_.range, selected_.pile) : nullptr;
    if (!range || !pile)
        return;
    // The picked pile's own pipe: ranges may use other diameters.
    const double r = range->zai.d / 2000;
    ScopedMode world(ctx, MODE_WORLD);
    {
        ScopedPen pen(ctx, DcPen::Solid(3, 0x000000));
        ctx.DrawRect({pile->x - r, pile->top}, {pile->x + r, pile->bottom});
    }
    const double worldWidth = ctx.worldMax.x - ctx.worldMin.x;
    // Guards the division below; the outline is already drawn by then.
    if (worldWidth == 0)
        return;
    // Device units per world unit: a width of 1000 over 50 world units gives 20, so the text size
    // below is 8 by 4 and grows with the zoom.
    const double q = ctx.size.x / worldWidth;
    ScopedSetting<&CDrawContext::SetTextColor> colour(ctx, SEGMENT_TEXT_COLOUR);
    for (int i = 0; i < pile->GetSegmentCount(); ++i) {
        // A segment reaches from its top down to its joint: 12 and 6 give the length 6, written at
        // height 9 on the pile's right edge.
        const double upper = pile->GetSegmentTop(i), lower = pile->GetJointElevation(i);
        ctx.DrawText({pile->x + r, (upper + lower) / 2}, FormatDouble(upper - lower, 1), {0.4 * q, 0.2 * q}, VERTICAL,
                     TA_BOTTOM | TA_CENTER, true);
    }
}

}  // namespace Command
