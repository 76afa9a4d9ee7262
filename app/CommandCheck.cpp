/*
 * Ties a check dialog to the view: the rows picked in the dialog become outlines around the
 * matching piles. Begin opens the dialog, Draw asks it for the selected row range, and End
 * releases it, also from the destructor. Without a case, a dialog or a selection, Draw paints
 * nothing.
 */
#include "app/CommandCheck.h"

#include "dialogs/DlgCheckCommand.h"
#include "draw/DrawContext.h"

namespace Command {

namespace {

const DcPen OUTLINE_PEN = DcPen::Solid(3, 0x000000);

}  // namespace

CommandCheck::CommandCheck() = default;
CommandCheck::~CommandCheck() { End(); }

void CommandCheck::Begin()
{
    dialog_ = new DlgCheckCommand(GetCase(), GetMainWindow());
    dialog_->show();
}

void CommandCheck::End()
{
    ReleaseDialog(dialog_);
    dialog_ = nullptr;
}

DlgCheckCommand* CommandCheck::GetDialog() const { return dialog_; }

void CommandCheck::Draw(CDrawContext& ctx)
{
    const Dataset::CCase* c = GetCase();
    if (!c || !dialog_)
        return;
    int first = -1, last = -1;
    dialog_->GetSelectedRows(first, last);
    if (first < 0 || last < 0)
        return;
    ScopedMode world(ctx, MODE_WORLD);
    ScopedPen pen(ctx, OUTLINE_PEN);
    ScopedBrush brush(ctx, DcBrush::Null());
    const int count = c->placement.GetPileCount();
    // Rows are flat pile indices with last included, cut at the pile count: rows 3 to 9 with 6
    // piles draw 3, 4 and 5.
    for (int flat = first; flat <= last && flat < count; ++flat) {
        const auto [r, p] = c->placement.FlatToIndex(flat);
        const Dataset::CPile* pile = c->placement.GetPile(r, p);
        if (!pile)
            continue;
        // Half the diameter, divided by 1000 for world units: 500 gives 0.25.
        const double radius = c->placement.placements[r].zai.d / 2000;
        ctx.DrawRect({pile->x - radius, pile->top}, {pile->x + radius, pile->bottom});
    }
}

}  // namespace Command
