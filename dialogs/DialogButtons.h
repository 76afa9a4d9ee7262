#pragma once
// "OK" and "キャンセル" of a modal dialog, as its accept and reject: OK is
// the default button, and the two are named "ok" and "cancel" for the
// windows and tests around the dialog.

class QDialog;
class QDialogButtonBox;

QDialogButtonBox* AddOkCancelButtons(QDialog* dialog);
