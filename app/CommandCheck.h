#pragma once
// 最終チェック: the final check of every pile of the command's case, shown in
// the modeless DlgCheckCommand. While it runs, the view outlines the piles of
// the rows selected in the dialog.

#include <QPointer>

#include "app/CommandBase.h"

class DlgCheckCommand;

namespace Command {

class CommandCheck : public CommandBase {
public:
    CommandCheck();
    ~CommandCheck() override;

    void Begin() override;
    void End() override;
    void Draw(CDrawContext& ctx) override;

    DlgCheckCommand* GetDialog() const;

private:
    QPointer<DlgCheckCommand> dialog_;
};

}  // namespace Command
