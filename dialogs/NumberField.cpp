/*
 * Converts between edit fields and numbers. The Read functions parse the normalized text and touch
 * the caller's value only on success; the Exchange functions add the warning and put the user back
 * in the field.
 */
#include "dialogs/NumberField.h"

#include <QLineEdit>

#include <cctype>
#include <charconv>
#include <cmath>

#include "model/Services.h"
#include "util/NumberText.h"
#include "util/TextUtil.h"

QString NumberFieldText(double value) { return QString::fromStdString(FormatShortest(value)); }

void SetNumberField(QLineEdit* edit, double value) { edit->setText(NumberFieldText(value)); }

bool ReadNumberField(const QLineEdit* edit, double& value)
{
    double v = 0;
    if (!ParseDouble(NormalizeNumberText(edit->text().toStdString()), v) || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool ReadIntField(const QLineEdit* edit, int& value)
{
    const std::string text = NormalizeNumberText(edit->text().toStdString());
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars accepts neither leading blanks nor a plus sign, so both are stepped over by hand.
    while (begin != end && std::isspace(static_cast<unsigned char>(*begin)))
        ++begin;
    while (end != begin && std::isspace(static_cast<unsigned char>(end[-1])))
        --end;
    if (begin != end && *begin == '+')
        ++begin;
    int v = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, v);
    // The whole text has to be used up: for "12.5" from_chars stops at the point and the field is
    // refused. A number too large for int is refused through ec.
    if (begin == end || ec != std::errc() || ptr != end)
        return false;
    value = v;
    return true;
}

namespace {

bool Refuse(QLineEdit* edit)
{
    Services().AppMessageBox(NOT_A_NUMBER_MESSAGE, MB_OK | MB_ICONWARNING);
    edit->setFocus();
    edit->selectAll();
    return false;
}

}  // namespace

// Refuse runs only after a failed read, and its false becomes the result.
bool ExchangeNumberField(QLineEdit* edit, double& value) { return ReadNumberField(edit, value) || Refuse(edit); }

bool ExchangeIntField(QLineEdit* edit, int& value) { return ReadIntField(edit, value) || Refuse(edit); }
