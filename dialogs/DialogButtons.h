#pragma once
// The OK and キャンセル buttons of a modal dialog, named "ok" and "cancel",
// OK the default, wired to the dialog's accept and reject.

class QDialog;
class QDialogButtonBox;

QDialogButtonBox* MakeOkCancelButtons(QDialog& dialog);
