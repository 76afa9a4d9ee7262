/*
 * Opens a strata dialog for the command's case in Begin and destroys it in End or in the
 * destructor.
 */
#include "app/CommandSetStratum.h"

#include "dialogs/DlgSetStratum.h"

namespace Command {

CommandSetStratum::~CommandSetStratum() { CEditDialog::Destroy(dialog_); }

void CommandSetStratum::Begin()
{
    dialog_ = new DlgSetStratum(GetCase(), GetMainWindow());
    dialog_->show();
}

void CommandSetStratum::End()
{
    CEditDialog::Destroy(dialog_);
    dialog_ = nullptr;
}

}  // namespace Command
