/*
 * Feeds clicks in the view to a shape dialog and paints the line that dialog is editing.
 * OnLButtonDown turns the click into a world point for the dialog, and Draw reads the current line
 * and the selected vertex back from it. The dialog exists from Begin to End, and both methods do
 * nothing without it.
 */
#include "app/CommandInputShape.h"

#include "app/VantrellaView.h"
#include "dialogs/DlgInputShapes.h"
#include "draw/DrawContext.h"

namespace Command {

CommandInputShape::~CommandInputShape() { CEditDialog::Destroy(dialog_); }

void CommandInputShape::Begin()
{
    dialog_ = new DlgInputShapes(GetCase(), GetMainWindow());
    dialog_->show();
}

void CommandInputShape::End()
{
    CEditDialog::Destroy(dialog_);
    dialog_ = nullptr;
    InvalidateView();
}

void CommandInputShape::OnLButtonDown(const MouseInput& mouse)
{
    if (!dialog_ || !GetView())
        return;
    Dataset::CVertex p = GetView()->context.ScreenToWorld({mouse.point.x(), mouse.point.y()});
    if (mouse.modifiers & Qt::ShiftModifier) {
        // When no vertex is found, the clicked point itself is entered.
        const Dataset::CVertex snapped = SnapToVertex(p);
        if (snapped.IsValid())
            p = snapped;
    }
    dialog_->AddPoint(p);
}

void CommandInputShape::Draw(CDrawContext& ctx)
{
    const Dataset::CLine* line = dialog_ ? dialog_->GetCurrentLine() : nullptr;
    if (!line || !ctx.dc)
        return;
    line->Draw(ctx);
    const int selected = dialog_->GetSelectedVertex();
    for (size_t i = 0; i < line->points.size(); ++i) {
        if (!line->points[i].IsValid())
            continue;
        const PixelPoint s = ctx.WorldToScreen(line->points[i]);
        // Pixels, so the marks keep their size at every zoom: 8 across for the selected vertex, 4
        // for the others.
        const int half = static_cast<int>(i) == selected ? 4 : 2;
        ctx.dc->Rectangle(s.x - half, s.y - half, s.x + half, s.y + half);
    }
}

}  // namespace Command
