#pragma once
// 地層設定: the strata dialog while the command runs; the view takes no input of it.

#include "app/CommandBase.h"

class DlgSetStratum;

namespace Command {

class CommandSetStratum : public CommandBase {
public:
    ~CommandSetStratum() override;

    void Begin() override;
    void End() override;

    DlgSetStratum* Dialog() const { return dialog_; }

private:
    DlgSetStratum* dialog_ = nullptr;
};

}  // namespace Command
