/*
 * Builds the entry form for one case's texts and its X and Y display range, fills it from the
 * case, and writes it back on OK. The edits live in one array indexed by Field, and the loops rely
 * on that enum's order: texts from SITE to REMARKS, then the four numbers from X_MIN to Y_MAX. The
 * constructor lays out the widgets and then loads the case. accept() parses the four numbers
 * first, compares the entries with the case, marks it modified on a difference, stores them, and
 * posts the closing notice before the dialog closes.
 */
#include "dialogs/DlgSiteSetting.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>

#include "dialogs/CommandIds.h"
#include "dialogs/DialogButtons.h"
#include "model/Services.h"
#include "util/Geometry.h"
#include "util/NumberText.h"
#include "util/TextUtil.h"

namespace {

// What the framework's number exchange says of a field that holds no number.
const char* const NOT_A_NUMBER = "数値を入力してください。";

// Numbers show as the framework's exchange shows them: up to 15 significant digits.
QString NumberText(double value)
{
    // Fifteen digits hide the noise of binary fractions: 0.30000000000000004 shows as 0.3. With a
    // sign, a point and an exponent the text still fits well within 64 characters.
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return ec == std::errc() ? QString::fromLatin1(buffer, static_cast<int>(end - buffer)) : QString();
}

// Parses into a local first, so the caller's value is untouched when the text is no number or is
// infinite or NaN.
bool ReadNumber(const QLineEdit* edit, double& value)
{
    double v = 0;
    // Digits typed through a Japanese input method are full-width.
    if (!ParseDouble(NormalizeNumberText(edit->text().toStdString()), v) || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// A value shown with 15 digits may read back with different last bits. Rounding both sides to 1e-8
// keeps that from counting as an edit: 0.30000000000000004 and the 0.3 read back compare equal.
bool RoundedDiffers(double a, double b) { return RoundTo(a, 1e-8, ROUND_NEAREST) != RoundTo(b, 1e-8, ROUND_NEAREST); }

}  // namespace

DlgSiteSetting::DlgSiteSetting(Dataset::CCase* edited, QWidget* parent) : QDialog(parent), case_(edited)
{
    setWindowTitle(QStringLiteral("現場情報設定"));
    // The loop variable is a reference to the array's pointer, so each new edit lands in edits_
    // itself.
    for (QLineEdit*& edit : edits_) {
        edit = new QLineEdit(this);
        edit->setMinimumWidth(120);
    }
    // Names stand in Field order; a field inserted in the enum needs its name at the same place
    // here.
    static const char* const objectNames[FIELD_COUNT] = {"site", "place", "section", "title", "caseName",
                                                         "remarks", "xMin", "xMax", "yMin", "yMax"};
    for (int f = 0; f < FIELD_COUNT; ++f)
        edits_[f]->setObjectName(QString::fromLatin1(objectNames[f]));
    for (int f = SITE; f <= REMARKS; ++f)
        edits_[f]->setMinimumWidth(320);

    auto* shared = new QGridLayout;
    shared->addWidget(new QLabel(QStringLiteral("業務名"), this), 0, 0);
    shared->addWidget(edits_[SITE], 0, 1);
    shared->addWidget(new QLabel(QStringLiteral("場所"), this), 1, 0);
    shared->addWidget(edits_[PLACE], 1, 1);

    auto* range = new QGroupBox(QStringLiteral("画面の表示範囲"), this);
    auto* rangeGrid = new QGridLayout(range);
    const auto addRangeRow = [&](int row, const QString& label, Field min, Field max) {
        rangeGrid->addWidget(new QLabel(label, range), row, 0);
        rangeGrid->addWidget(edits_[min], row, 1);
        rangeGrid->addWidget(new QLabel(QStringLiteral("～"), range), row, 2);
        rangeGrid->addWidget(edits_[max], row, 3);
        rangeGrid->addWidget(new QLabel(QStringLiteral("（ｍ）"), range), row, 4);
    };
    addRangeRow(0, QStringLiteral("Xの範囲　（断面長）"), X_MIN, X_MAX);
    addRangeRow(1, QStringLiteral("Yの範囲　（標高範囲）"), Y_MIN, Y_MAX);

    auto* own = new QGroupBox(QStringLiteral("ケース単位"), this);
    auto* ownGrid = new QGridLayout(own);
    const QString ownLabels[] = {QStringLiteral("測線"), QStringLiteral("タイトル"), QStringLiteral("ケース名"),
                                 QStringLiteral("備考")};
    for (int i = 0; i < 4; ++i) {
        ownGrid->addWidget(new QLabel(ownLabels[i], own), i, 0);
        // SECTION + i walks SECTION, TITLE, CASE_NAME and REMARKS, so ownLabels must keep that
        // order.
        ownGrid->addWidget(edits_[SECTION + i], i, 1);
    }
    ownGrid->addWidget(range, 4, 0, 1, 2);

    QDialogButtonBox* buttons = MakeOkCancelButtons(*this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(shared);
    layout->addWidget(own);
    layout->addWidget(buttons);

    // The widgets are complete by now, so without a case FieldEdit still returns real, empty
    // edits.
    if (!case_)
        return;
    // SITE is 0, so a Field value indexes this array directly. accept() repeats the same order for
    // the way back.
    const std::string* texts[] = {&case_->site, &case_->place, &case_->section,
                                  &case_->title, &case_->caseName, &case_->remarks};
    for (int f = SITE; f <= REMARKS; ++f)
        edits_[f]->setText(QString::fromStdString(*texts[f]));
    edits_[X_MIN]->setText(NumberText(case_->rangeMin.x));
    edits_[X_MAX]->setText(NumberText(case_->rangeMax.x));
    edits_[Y_MIN]->setText(NumberText(case_->rangeMin.y));
    edits_[Y_MAX]->setText(NumberText(case_->rangeMax.y));
}

void DlgSiteSetting::accept()
{
    // Held as X min, X max, Y min, Y max. The index is f - X_MIN, so Y_MIN, which is 8, goes to 8
    // - 6 = 2.
    double values[4] = {};
    // The case is written after this loop has passed. The first bad field in this order gets the
    // message and the focus, the dialog stays open, and the case keeps its old contents.
    for (int f = X_MIN; f <= Y_MAX; ++f) {
        if (!ReadNumber(edits_[f], values[f - X_MIN])) {
            Services().AppMessageBox(NOT_A_NUMBER, MB_OK | MB_ICONWARNING);
            edits_[f]->setFocus();
            edits_[f]->selectAll();
            return;
        }
    }
    if (case_) {
        std::string* texts[] = {&case_->site, &case_->place, &case_->section,
                                &case_->title, &case_->caseName, &case_->remarks};
        // Must match the order of values, since the two are compared index by index below.
        const double old[4] = {case_->rangeMin.x, case_->rangeMax.x, case_->rangeMin.y, case_->rangeMax.y};
        bool modified = false;
        // Comparison has to come before the assignments below; afterwards nothing would differ and
        // an edit would go unmarked.
        for (int f = SITE; f <= REMARKS; ++f)
            modified |= edits_[f]->text().toStdString() != *texts[f];
        for (int i = 0; i < 4; ++i)
            modified |= RoundedDiffers(old[i], values[i]);
        // OK without an edit leaves the case's modified mark as it was, though the entries are
        // still written.
        if (modified)
            case_->SetModified(1);
        for (int f = SITE; f <= REMARKS; ++f)
            *texts[f] = edits_[f]->text().toStdString();
        case_->rangeMin.x = values[0];
        case_->rangeMax.x = values[1];
        case_->rangeMin.y = values[2];
        case_->rangeMax.y = values[3];
    }
    Services().PostDialogClosed(IDD_SITE_SETTING, IDOK);
    QDialog::accept();
}
