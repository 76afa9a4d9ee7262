#pragma once
// 足場配置: the scaffold spans of the command's case, edited in the modeless
// DlgScaffold. A click on a pile in the view picks it: the dialog takes it as
// the end of the active span, and the overlay outlines the pile with the
// length of each of its segments.

#include <QPointer>

#include "app/CommandBase.h"

class DlgScaffold;

namespace Command {

class CommandSetScaffold : public CommandBase {
public:
    // A pile under a point of the view, with the joint nearest to it.
    struct PileHit {
        int range = -1;
        int pile = -1;
        int joint = -1;
    };

    CommandSetScaffold();
    ~CommandSetScaffold() override;

    // Spans that no longer fit the piles are reset after the dialog has
    // taken its copy, so Cancel brings them back.
    void Begin() override;
    void End() override;
    void OnLButtonDown(const MouseInput& input) override;
    void Draw(CDrawContext& ctx) override;

    PileHit HitTest(const QPoint& point) const;
    const PileHit& Selected() const { return selected_; }
    DlgScaffold* GetDialog() const;

private:
    PileHit selected_;
    QPointer<DlgScaffold> dialog_;
};

}  // namespace Command
