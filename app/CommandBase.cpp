/*
 * Gives commands their shared links to the frame, the view and the case, and tolerates each being
 * null. Repaint requests go to the view, while ending a command goes through the main frame, which
 * owns it.
 */
#include "app/CommandBase.h"

#include <QWidget>

#include <cmath>

#include "app/MainFrame.h"
#include "app/VantrellaView.h"

namespace Command {

QWidget* CommandBase::GetMainWindow() const { return frame_; }

void CommandBase::InvalidateView() const
{
    if (view_)
        view_->InvalidateView();
}

void CommandBase::InvalidateOverlay() const
{
    if (view_)
        view_->InvalidateOverlay();
}

Dataset::CVertex CommandBase::SnapToVertex(const Dataset::CVertex& p) const
{
    double best = 9e32;
    Dataset::CVertex result;
    if (!case_)
        return result;
    const auto consider = [&](const Dataset::CVertex& q) {
        const double d = std::hypot(p.x - q.x, p.y - q.y);
        // The strict comparison lets the first of equally near points win, and a distance that is
        // NaN is never chosen. Lines are offered before piles, so a line vertex wins over a pile
        // point at the same distance.
        if (d < best) {
            best = d;
            result = q;
        }
    };
    for (const Dataset::CLine& line : case_->lines)
        consider(line.GetNearestVertex(p));
    for (const Dataset::CPlaceRange& range : case_->placement.placements)
        consider(range.GetNearestPilePoint(p));
    return result;
}

void CommandBase::ReleaseDialog(QWidget* dialog)
{
    if (!dialog)
        return;
    dialog->hide();
    dialog->deleteLater();
}

void CommandBase::Finish()
{
    if (frame_)
        frame_->SwitchCommand(id);
}

}  // namespace Command
