#pragma once
// 地形座標の入力: the terrain input dialog while the command runs; a left
// click in the view enters a point (with Shift, the nearest vertex or pile
// ground point), and the edited line is drawn over the case with its points.

#include "app/CommandBase.h"

class DlgInputShapes;

namespace Command {

class CommandInputShape : public CommandBase {
public:
    ~CommandInputShape() override;

    void Begin() override;
    void End() override;
    void OnLButtonDown(const MouseInput& mouse) override;
    void Draw(CDrawContext& ctx) override;

    DlgInputShapes* Dialog() const { return dialog_; }

private:
    DlgInputShapes* dialog_ = nullptr;
};

}  // namespace Command
