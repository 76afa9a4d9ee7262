#pragma once
// 杭配置: the placement ranges of the command's case, edited in the modeless
// DlgPlacement. While it runs, the view shows the selected range's two limits
// over the case, and with the dialog's mouse input on a left click in the
// view sets a limit (Shift snaps to the nearest vertex or pile).

#include <QPointer>

#include "app/CommandBase.h"

class DlgPlacement;

namespace Command {

class CommandSetPlacement : public CommandBase {
public:
    CommandSetPlacement();
    ~CommandSetPlacement() override;

    // Without the planned terrain and the embedment line the command ends at
    // once (after the case says what is missing); a case without ranges gets
    // its first one.
    void Begin() override;
    void End() override;
    void OnLButtonDown(const MouseInput& input) override;
    void Draw(CDrawContext& ctx) override;

    DlgPlacement* GetDialog() const;

private:
    QPointer<DlgPlacement> dialog_;
};

}  // namespace Command
