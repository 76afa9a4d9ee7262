/*
 * Drives the site settings dialog through its edit fields and buttons and checks what reaches the
 * case behind it. Tests build the dialog on the fixture's case, type into fields, press OK or
 * Cancel, then read back the case, the dialog result, and the messages and closing notices
 * recorded by the services object. OK takes the fields as a whole: one range field without a
 * number keeps the dialog open and the case as it was. The dialog is given the case by pointer, so
 * the case has to be set up before the dialog is built.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/DlgSiteSetting.h"
#include "model/CaseListServices.h"
#include "tests/support/TableRow.h"

namespace {

using Field = DlgSiteSetting::Field;

class SiteDialogTest : public testing::Test {
protected:
    SiteDialogTest()
    {
        edited.site = "地すべり対策業務";
        edited.place = "北山地区";
        edited.caseName = "ケース 1";
        edited.rangeMin = {0, 100};
        edited.rangeMax = {100, 150};
    }

    void Type(DlgSiteSetting& dialog, Field f, const char* text) { dialog.FieldEdit(f)->setText(QString::fromUtf8(text)); }
    // click() runs the connected handlers before it returns, so the outcome can be checked on the
    // next line, even for a dialog that was never shown.
    static void PressOk(DlgSiteSetting& dialog) { dialog.findChild<QPushButton*>(QStringLiteral("ok"))->click(); }

    ScopedCaseListServices services;
    Dataset::CCase edited;
};

TEST_F(SiteDialogTest, FieldsShowTheCase)
{
    edited.rangeMax.y = 1.0 / 3;
    DlgSiteSetting dialog(&edited);
    EXPECT_EQ(dialog.FieldEdit(DlgSiteSetting::SITE)->text(), QStringLiteral("地すべり対策業務"));
    EXPECT_EQ(dialog.FieldEdit(DlgSiteSetting::CASE_NAME)->text(), QStringLiteral("ケース 1"));
    EXPECT_EQ(dialog.FieldEdit(DlgSiteSetting::X_MAX)->text(), QStringLiteral("100"));
    // Up to 15 significant digits, as the number exchange shows them.
    EXPECT_EQ(dialog.FieldEdit(DlgSiteSetting::Y_MAX)->text(), QStringLiteral("0.333333333333333"));
}

struct ModifiedRow : table::Row {
    Field field;
    const char* text;
    int modified;
};

// SiteDialogTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class SiteDialogModified : public SiteDialogTest, public testing::WithParamInterface<ModifiedRow> {};

TEST_P(SiteDialogModified, OkMarksTheCaseOnlyWhenSomethingChanged)
{
    const ModifiedRow& row = GetParam();
    DlgSiteSetting dialog(&edited);
    Type(dialog, row.field, row.text);
    PressOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(edited.modified, row.modified);
    // Exactly one notice is expected for each row, including the rows where the case stays
    // unmodified: the notice reports the closing, not a change.
    EXPECT_EQ(services.closingNotices, (std::vector<std::pair<int, int>>{{310, IDOK}}));
}

// The row names word the wrong outcome that a failure would show, so AnUntouchedDialogMarksTheCase
// expects 0. The X_MAX rows bracket the tolerance around the stored 100: a difference of
// 0.000000001 is ignored, one of 0.00000002 counts. The full-width 95.5 has to be read as a
// number, or OK would not be accepted at all.
INSTANTIATE_TEST_SUITE_P(
    Rows, SiteDialogModified,
    testing::Values(ModifiedRow{"AnUntouchedDialogMarksTheCase", DlgSiteSetting::SITE, "地すべり対策業務", 0},
                    ModifiedRow{"ANewCaseNameIsNoChange", DlgSiteSetting::CASE_NAME, "上流側", 1},
                    ModifiedRow{"ANewRemarkIsNoChange", DlgSiteSetting::REMARKS, "再計算", 1},
                    ModifiedRow{"ADigitBelowTheRoundingCountsAsAChange", DlgSiteSetting::X_MAX, "100.000000001", 0},
                    ModifiedRow{"ADigitAboveTheRoundingIsNoChange", DlgSiteSetting::X_MAX, "100.00000002", 1},
                    ModifiedRow{"ANewElevationIsNoChange", DlgSiteSetting::Y_MIN, "95.5", 1},
                    ModifiedRow{"FullWidthDigitsAreNoNumber", DlgSiteSetting::Y_MIN, "９５．５", 1}),
    table::RowName());

// Spaces around a number are dropped and full-width digits are read, so " -12.5 " gives -12.5. The
// lower Y becomes 200 while the upper one stays at 150.
TEST_F(SiteDialogTest, OkCopiesEveryFieldIntoTheCase)
{
    DlgSiteSetting dialog(&edited);
    Type(dialog, DlgSiteSetting::SECTION, "No.3");
    Type(dialog, DlgSiteSetting::TITLE, "杭縦断図");
    Type(dialog, DlgSiteSetting::X_MIN, " -12.5 ");
    // An inverted range is taken as entered; the drawing decides what it shows.
    Type(dialog, DlgSiteSetting::Y_MIN, "２００");
    PressOk(dialog);
    EXPECT_EQ(edited.section, "No.3");
    EXPECT_EQ(edited.title, "杭縦断図");
    EXPECT_EQ(edited.rangeMin.x, -12.5);
    EXPECT_EQ(edited.rangeMin.y, 200);
    EXPECT_EQ(edited.rangeMax.y, 150);
}

struct NotANumberRow : table::Row {
    Field field;
    const char* text;
};

class SiteDialogNotANumber : public SiteDialogTest, public testing::WithParamInterface<NotANumberRow> {};

TEST_P(SiteDialogNotANumber, TheDialogStaysOpenOnTheField)
{
    const NotANumberRow& row = GetParam();
    DlgSiteSetting dialog(&edited);
    // The dialog has to be on screen here, since both its visibility and the keyboard focus are
    // checked after OK.
    dialog.show();
    // A valid change goes in beside the bad number. If OK copied fields before it had checked the
    // numbers, this name would reach the case although the dialog stays open.
    Type(dialog, DlgSiteSetting::CASE_NAME, "変えた名前");
    Type(dialog, row.field, row.text);
    PressOk(dialog);
    QApplication::processEvents();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "数値を入力してください。");
    EXPECT_EQ(services.messages[0].caption, "Vantrella");
    EXPECT_TRUE(dialog.FieldEdit(row.field)->hasFocus() || QApplication::focusWidget() == dialog.FieldEdit(row.field));
    EXPECT_EQ(edited.caseName, "ケース 1");
    EXPECT_EQ(edited.modified, 0);
    EXPECT_TRUE(services.closingNotices.empty());
}

// Here too the names word the failure. An empty range field is refused like any other text that is
// no number, a number must fill the whole field (150m is refused), and "inf" is refused as well.
INSTANTIATE_TEST_SUITE_P(Rows, SiteDialogNotANumber,
                         testing::Values(NotANumberRow{"WordsPassAsANumber", DlgSiteSetting::X_MIN, "abc"},
                                         NotANumberRow{"AnEmptyFieldPassesAsANumber", DlgSiteSetting::X_MAX, ""},
                                         NotANumberRow{"ADecimalCommaPassesAsANumber", DlgSiteSetting::Y_MIN, "1,5"},
                                         NotANumberRow{"AUnitAfterTheNumberPasses", DlgSiteSetting::Y_MAX, "150m"},
                                         NotANumberRow{"InfinityPassesAsARange", DlgSiteSetting::Y_MAX, "inf"}),
                         table::RowName());

TEST_F(SiteDialogTest, CancelChangesNothingAndPostsNothing)
{
    DlgSiteSetting dialog(&edited);
    Type(dialog, DlgSiteSetting::CASE_NAME, "変えた名前");
    dialog.findChild<QPushButton*>(QStringLiteral("cancel"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(edited.caseName, "ケース 1");
    EXPECT_TRUE(services.closingNotices.empty());
}

TEST_F(SiteDialogTest, WithoutACaseTheFieldsAreEmptyAndOkStillPostsTheNotice)
{
    DlgSiteSetting dialog(nullptr);
    EXPECT_TRUE(dialog.FieldEdit(DlgSiteSetting::CASE_NAME)->text().isEmpty());
    // With no case to fill them from, the range fields need numbers typed in, because OK refuses
    // an empty one and would post no notice.
    for (Field f : {DlgSiteSetting::X_MIN, DlgSiteSetting::X_MAX, DlgSiteSetting::Y_MIN, DlgSiteSetting::Y_MAX})
        Type(dialog, f, "0");
    PressOk(dialog);
    EXPECT_EQ(services.closingNotices, (std::vector<std::pair<int, int>>{{310, IDOK}}));
}

}  // namespace
