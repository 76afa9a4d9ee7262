/*
 * Checks the version text for each mode through a table of rows, and then the label of the dialog
 * that shows the full number.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "dialogs/AboutDlg.h"
#include "tests/support/TableRow.h"

namespace {

struct VersionRow : table::Row {
    int mode;
    const char* text;
};

class VersionText : public testing::TestWithParam<VersionRow> {};

TEST_P(VersionText, ReadsAsTheModeAsks) { EXPECT_EQ(GetVersionText(GetParam().mode), GetParam().text); }

// A row's name states the fault it would reveal, not the expected result: NoneIsNotEmpty fails
// when mode -1 gives any text. Mode 7 stands for values outside the named ones and must give the
// same text as mode 2.
INSTANTIATE_TEST_SUITE_P(Rows, VersionText,
                         testing::Values(VersionRow{"NoneIsNotEmpty", -1, ""}, VersionRow{"MajorHasDecimals", 0, "1"},
                                         VersionRow{"OneDecimalIsWrong", 1, "1.0"},
                                         VersionRow{"TheFullNumberIsWrong", 2, "1.01"},
                                         VersionRow{"AnotherModeIsNotTheFullNumber", 7, "1.01"}),
                         table::RowName());

TEST(AboutDlg, ShowsTheFullVersion)
{
    CAboutDlg dialog;
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("version"))->text().toStdString(), " Version 1.01");
}

}  // namespace
