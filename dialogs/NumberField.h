#pragma once
// Numbers in the edit fields of the dialogs, as the framework's exchange
// reads and writes them: a field shows the shortest text that reads back as
// the same number, so a field nobody touched gives back exactly what it was
// given; reading takes the whole text as one number in the C locale (with
// the full-width forms of a Japanese input method) or refuses it.

#include <QString>

class QLineEdit;

// What the exchange says of a field that holds no number.
inline constexpr const char* NOT_A_NUMBER_MESSAGE = "数値を入力してください。";

QString NumberFieldText(double value);
void SetNumberField(QLineEdit* edit, double value);
// False, with `value` untouched, when the text is not one finite number.
bool ReadNumberField(const QLineEdit* edit, double& value);
bool ReadIntField(const QLineEdit* edit, int& value);
// Reads the field or, when it holds no number, says so (warning, the
// application title), focuses and selects it and returns false.
bool ExchangeNumberField(QLineEdit* edit, double& value);
bool ExchangeIntField(QLineEdit* edit, int& value);
