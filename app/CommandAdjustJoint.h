#pragma once
// 継手位置の調整: the joints of single piles, edited in the view. A click
// selects a pile; a press within 10 pixels of a joint (or the toe) drags it
// in steps of the range's length step, never making a segment empty or
// longer than the standard length; Ctrl+click inserts a joint there and drags
// it; Ctrl+Shift+click deletes the joint. While a joint is dragged the view
// shows its distance to the slip line (or the weak line) and to the nearest
// joints of the neighbouring piles, red where the range's clearance is not
// kept. DlgEditJoint lists the segment lengths and marks chosen lengths.
//
// The selected pile is held by its indices and looked up on every use, so
// that a placement put back by Cancel leaves nothing dangling.

#include <QCursor>
#include <QPointer>

#include "app/CommandBase.h"
#include "model/Placement.h"

class DlgEditJoint;

namespace Command {

class CommandAdjustJoint : public CommandBase {
public:
    // Where a point of the view meets a pile: the pile, and the joint index
    // nearest to the point (the joint count for the toe).
    struct Hit {
        Dataset::PileIndex pile = Dataset::NO_PILE;
        int joint = -1;
        bool Found() const { return pile.first >= 0; }
    };

    // How close to a joint, in pixels, a press must be to drag it.
    static constexpr int GRAB_PIXELS = 10;

    CommandAdjustJoint();
    ~CommandAdjustJoint() override;

    void Begin() override;
    void End() override;
    void OnLButtonDown(const MouseInput& input) override;
    void OnLButtonUp(const MouseInput& input) override;
    void OnMouseMove(const MouseInput& input) override;
    bool OnSetCursor(QWidget* view) override;
    void OnKeyDown(const KeyInput& key) override;
    void OnKeyUp(const KeyInput& key) override;
    void Draw(CDrawContext& ctx) override;

    Hit HitTest(const QPoint& point) const;
    // During a drag: the dragged joint follows the point; false without a drag.
    bool TrackDrag(const QPoint& point);

    DlgEditJoint* GetDialog() const;
    Dataset::PileIndex GetSelectedPile() const { return selected_; }
    // -1 without a drag.
    int GetDraggedJoint() const { return dragged_; }
    double GetDragElevation() const { return dragElevation_; }

private:
    Dataset::CPile* SelectedPile() const;
    const Dataset::CPlaceRange* SelectedRange() const;
    void DrawWarnings(CDrawContext& ctx) const;
    void DrawDragDistances(CDrawContext& ctx, const Dataset::CPile& pile, const Dataset::CPlaceRange& range) const;
    void OnModifierKey(const KeyInput& key, bool down);
    void Refresh(const Dataset::CPile& before, const Dataset::CPile& after, double length);

    QCursor arrow_;
    QCursor sizing_;
    QCursor insert_;
    QCursor remove_;
    Dataset::PileIndex selected_ = Dataset::NO_PILE;
    int dragged_ = -1;
    double dragElevation_ = 0;
    // The pile as the drag found it, to tell whether the drag changed it.
    Dataset::CPile dragStart_;
    // The last mouse position and the keys held, for the cursor.
    QPoint mouse_;
    Qt::KeyboardModifiers modifiers_;
    QPointer<DlgEditJoint> dialog_;
};

}  // namespace Command
