/*
 * Works the placement settings as a user would: a pipe is picked from the list or typed, the
 * piles' numbering is set, and OK or Cancel ends it. The tests prepare the case c, open the dialog
 * over one range, and then look at its controls, at the material it gives out or at the ranges in
 * c. The list comes from a table copied into a temporary program folder, so a test can take the
 * table away.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>

#include "dialogs/DlgPlacementSetting.h"
#include "dialogs/GridCell.h"
#include "dialogs/NumberField.h"
#include "files/PipeTable.h"
#include "model/CaseListServices.h"
#include "tests/dialogs/PlacementFixture.h"
#include "tests/support/GridUser.h"
#include "tests/support/TableRow.h"
#include "tests/support/TempFolder.h"
#include "util/Runtime.h"

namespace {

using S = DlgPlacementSetting;
using Texts = std::vector<std::string>;

// The range settings of the small slope's placement, with the test table
// (tests/dialogs/data/pipes.tbl) beside the program: four pipes among lines
// that must not be read, two of them made to order.
class PlacementSettingTest : public PlacementFixture {
protected:
    // The table and the folder override are in place before a dialog is built. The show-all choice
    // belongs to the class, not to one dialog, so it is set back here and in the destructor;
    // otherwise one test's choice would change the rows the next one sees.
    PlacementSettingTest()
    {
        std::filesystem::copy_file(std::string(VANTRELLA_TEST_DATA) + "/pipes.tbl", program.File(PIPE_TABLE_FILE));
        SetProgramFolderOverride(program.Path() + "/");
        DlgPlacementSetting::SetShowAllPipes(false);
    }
    ~PlacementSettingTest() override
    {
        SetProgramFolderOverride("");
        DlgPlacementSetting::SetShowAllPipes(false);
    }

    // Two ranges of ten piles each over 0 to 20 m and 20 to 40 m.
    void TwoRanges()
    {
        // The edges are set before GeneratePiles in both ranges. The ten piles of the first range
        // are what makes the second continue at number 11.
        c.placement.placements[0].fieldright = 20;
        c.placement.placements[0].GeneratePiles();
        c.placement.AddRange();
        c.placement.placements[1].fieldleft = 20;
        c.placement.placements[1].GeneratePiles();
    }

    S& OpenSetting(int range)
    {
        // The range has to be selected before the dialog is built over the case. The assignment
        // that follows destroys a dialog left from an earlier call, so references and control
        // pointers from that call must not be used afterwards.
        c.placement.placeselect = range;
        setting = std::make_unique<S>(&c, nullptr);
        setting->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(setting.get()));
        return *setting;
    }
    QLineEdit* Edit(int id) const { return qobject_cast<QLineEdit*>(setting->GetControl(id)); }
    QCheckBox* Box(int id) const { return qobject_cast<QCheckBox*>(setting->GetControl(id)); }
    void TypeIn(int id, const char* text) { TypeInto(Edit(id), text); }
    void ClickCheckCell(int row) { griduser::ClickCell(*setting->Grid(), 1, row); }
    std::vector<std::string> Column(int col) const
    {
        std::vector<std::string> cells;
        // Grid rows count from 1. With one entry per row, comparing the result also checks the
        // number of rows.
        for (int row = 1; row <= setting->Grid()->MaxRows(); ++row)
            cells.push_back(GridGetText(*setting->Grid(), col, row));
        return cells;
    }
    void PressOk() { qobject_cast<QPushButton*>(setting->GetControl(S::IDC_OK))->click(); }
    std::vector<std::string> Labels(int range)
    {
        std::vector<std::string> labels;
        for (int pile = 0; pile < static_cast<int>(c.placement.placements[range].piles.size()); ++pile)
            labels.push_back(c.placement.GetPileLabel(range, pile));
        return labels;
    }

    TempFolder program;
    std::unique_ptr<S> setting;
};

TEST_F(PlacementSettingTest, ListsTheTablesWholePipesAndTheMadeToOrderOnesOnRequest)
{
    OpenSetting(0);
    EXPECT_EQ(Column(2), (Texts{"SKK 400材 d318.5 t6.9", "SKK 490材 d508 t9.0"}));
    EXPECT_EQ(Column(3), (Texts{"", ""}));
    Box(S::IDC_SHOW_ALL)->click();
    EXPECT_EQ(Column(2), (Texts{"SKK 400材 d318.5 t6.9", "SKK 490材 d508 t9.0", "SKK 520材 d508 t16.0",
                                "SKK 570材 d1016 t25.0"}));
    EXPECT_EQ(Column(3), (Texts{"", "", "*", "*"}));
    setting->reject();

    // The choice lasts while the program runs.
    OpenSetting(0);
    EXPECT_TRUE(Box(S::IDC_SHOW_ALL)->isChecked());
    EXPECT_EQ(Column(3), (Texts{"", "", "*", "*"}));
}

TEST_F(PlacementSettingTest, TheRangesOwnPipeIsCheckedInTheList)
{
    // The name ties the range to its row: nothing else of the pipe is set here, and the second row
    // of the short list comes up checked.
    c.placement.placements[0].zai.name = "SKK 490材 d508 t9.0";
    OpenSetting(0);
    EXPECT_EQ(Column(1), (Texts{"0", "1"}));
    EXPECT_EQ(Edit(S::IDC_LABEL)->text(), QStringLiteral("SKK 490材 d508 t9.0"));
}

// The check cells clicked one after another, and what stays checked.
struct ClickRow : table::Row {
    std::vector<int> clicked;
    Texts checked;
};

class PipeChoice : public PlacementSettingTest, public testing::WithParamInterface<ClickRow> {};

TEST_P(PipeChoice, OnlyTheLastClickedRowStaysChecked)
{
    // Row 4 exists only in the full list. Clicking 1 and then 4 gives 0, 0, 0, 1; clicking row 2
    // twice leaves it checked, so a second click does not clear the choice.
    DlgPlacementSetting::SetShowAllPipes(true);
    OpenSetting(0);
    for (int row : GetParam().clicked)
        ClickCheckCell(row);
    EXPECT_EQ(Column(1), GetParam().checked);
}

INSTANTIATE_TEST_SUITE_P(Clicks, PipeChoice, testing::Values(
    ClickRow{"LastAfterFirstLeavesTwoChecked", {1, 4}, {"0", "0", "0", "1"}},
    ClickRow{"FirstAfterLastLeavesTwoChecked", {4, 1}, {"1", "0", "0", "0"}},
    ClickRow{"ACheckedRowClickedAgainIsUnchecked", {2, 2}, {"0", "1", "0", "0"}}
), table::RowName());

TEST_F(PlacementSettingTest, AChosenPipeGoesToEveryRangeWithItsGradeAndMethod)
{
    TwoRanges();
    // Set on the first range alone, while the loop below expects it in both: the filling travels
    // with the pipe from the range the dialog was opened for.
    c.placement.placements[0].zai.fill = 1;
    c.placement.placeselect = 0;
    Open();
    // Queued before the click that opens the settings, since the modal dialog has to be answered
    // while that click is being handled. The show-all box comes first in the answer because row 3
    // is missing from the short list.
    modal.Add([](QWidget* w) {
        auto* s = qobject_cast<S*>(w);
        ASSERT_NE(s, nullptr);
        qobject_cast<QCheckBox*>(s->GetControl(S::IDC_SHOW_ALL))->click();
        griduser::ClickCell(*s->Grid(), 1, 3);
        qobject_cast<QComboBox*>(s->GetControl(S::IDC_MACHINE))->setCurrentIndex(1);
        s->accept();
    });
    Click(DlgPlacement::IDC_NAME_MATERIAL);
    ASSERT_EQ(modal.Pending(), 0u);
    for (const Dataset::CPlaceRange& range : c.placement.placements) {
        EXPECT_EQ(range.zai.name, "SKK 520材 d508 t16.0");
        EXPECT_EQ(range.zai.d, 508);
        EXPECT_EQ(range.zai.t, 16);
        EXPECT_EQ(range.zai.code, 2) << "the label says one grade and the data another";
        EXPECT_EQ(range.zai.innormal, 1);
        EXPECT_EQ(range.zai.macine, 1);
        EXPECT_EQ(range.zai.fill, 1);
    }
    EXPECT_EQ(Field(DlgPlacement::IDC_MATERIAL_TEXT)->text(), QStringLiteral("SKK 520材 d508 t16.0"));
    EXPECT_TRUE(dialog->IsModified());
}

TEST_F(PlacementSettingTest, ATypedPipeKeepsTheRangesGrade)
{
    // The typed name matches no row of the table, so the grade 3 found at the end can only be the
    // range's own. The wall is typed with full-width digits and has to be read as 12.5.
    c.placement.placements[0].zai.code = 3;
    OpenSetting(0);
    TypeIn(S::IDC_LABEL, "特注管");
    TypeIn(S::IDC_DIAMETER, "600");
    TypeIn(S::IDC_WALL, "１２.５");
    PressOk();
    EXPECT_EQ(setting->result(), QDialog::Accepted);
    EXPECT_EQ(setting->GetMaterial().name, "特注管");
    EXPECT_EQ(setting->GetMaterial().d, 600);
    EXPECT_EQ(setting->GetMaterial().t, 12.5);
    EXPECT_EQ(setting->GetMaterial().code, 3);
}

// A typed pipe or number that OK refuses, with the field it focuses.
struct RefusedRow : table::Row {
    int field;
    const char* text;
    std::string message;
};

class PipeRefusal : public PlacementSettingTest, public testing::WithParamInterface<RefusedRow> {};

TEST_P(PipeRefusal, OkSaysWhatIsWrongAndStays)
{
    const RefusedRow& row = GetParam();
    OpenSetting(0);
    // One field is spoiled in an otherwise acceptable dialog, so the single message belongs to it.
    // A wall of 250 is refused because it is exactly half the range's diameter of 500, and that
    // limit is exclusive.
    TypeIn(row.field, row.text);
    PressOk();
    EXPECT_EQ(Messages(), (Texts{row.message}));
    EXPECT_TRUE(setting->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), setting->GetControl(row.field));
    EXPECT_EQ(c.placement.placements[0].name, "範囲 1");
}

INSTANTIATE_TEST_SUITE_P(Fields, PipeRefusal, testing::Values(
    RefusedRow{"DiameterWithoutANumber", S::IDC_DIAMETER, "abc", NOT_A_NUMBER_MESSAGE},
    RefusedRow{"DiameterZero", S::IDC_DIAMETER, "0", "「外径 d (mm)」の値 0 は範囲外です（10 以上 5000 以下）"},
    RefusedRow{"WallHalfTheDiameter", S::IDC_WALL, "250",
               "「肉厚 t (mm)」の値 250 は範囲外です（0 より大きく外径の1/2未満）"},
    RefusedRow{"EmptyFirstNumber", S::IDC_FIRST_NUMBER, "", NOT_A_NUMBER_MESSAGE}
), table::RowName());

TEST_F(PlacementSettingTest, CancelLeavesTheRangeAsItWas)
{
    TwoRanges();
    // A copy, not a reference, because the values from before the dialog are needed. Range 1 is
    // used since the continuation box is disabled for the first range.
    const Dataset::CPlaceRange before = c.placement.placements[1];
    OpenSetting(1);
    TypeIn(S::IDC_NAME, "別の名前");
    Box(S::IDC_CONTINUE)->click();
    TypeIn(S::IDC_PREFIX, "Z-");
    Box(S::IDC_SHOW_ALL)->click();
    EXPECT_EQ(Edit(S::IDC_PREFIX)->text(), QStringLiteral("Z-")) << "the list's refill took a typed field";
    setting->reject();
    const Dataset::CPlaceRange& after = c.placement.placements[1];
    EXPECT_EQ(after.name, before.name);
    EXPECT_EQ(after.numcontinue, before.numcontinue);
    EXPECT_EQ(after.headerstr, before.headerstr);
}

TEST_F(PlacementSettingTest, NumberingWithAPrefixAndContinuation)
{
    // The second range continues at 1 + 10 = 11 and takes the prefix A- from the first. Numbering
    // itself, it runs from B-101 to B-110; with continuation on again it runs from A-11 to A-20,
    // so the typed 101 and B- no longer count.
    TwoRanges();
    // The first range always numbers itself.
    OpenSetting(0);
    EXPECT_FALSE(Box(S::IDC_CONTINUE)->isEnabled());
    EXPECT_TRUE(Edit(S::IDC_FIRST_NUMBER)->isEnabled());
    TypeIn(S::IDC_PREFIX, "A-");
    PressOk();
    EXPECT_EQ(Labels(0).front(), "A-1");

    // A later range continues from the one before it.
    OpenSetting(1);
    EXPECT_TRUE(Box(S::IDC_CONTINUE)->isChecked());
    EXPECT_FALSE(Edit(S::IDC_FIRST_NUMBER)->isEnabled());
    EXPECT_EQ(Edit(S::IDC_FIRST_NUMBER)->text(), QStringLiteral("11"));
    EXPECT_EQ(Edit(S::IDC_PREFIX)->text(), QStringLiteral("A-"));
    EXPECT_EQ(Labels(1).front(), "A-11");

    Box(S::IDC_CONTINUE)->click();
    EXPECT_TRUE(Edit(S::IDC_FIRST_NUMBER)->isEnabled());
    TypeIn(S::IDC_FIRST_NUMBER, "101");
    TypeIn(S::IDC_PREFIX, "B-");
    PressOk();
    EXPECT_EQ(Labels(1), (Texts{"B-101", "B-102", "B-103", "B-104", "B-105", "B-106", "B-107", "B-108", "B-109",
                                "B-110"}));

    OpenSetting(1);
    EXPECT_FALSE(Box(S::IDC_CONTINUE)->isChecked());
    EXPECT_EQ(Edit(S::IDC_FIRST_NUMBER)->text(), QStringLiteral("101"));
    Box(S::IDC_CONTINUE)->click();
    PressOk();
    EXPECT_EQ(Labels(1).front(), "A-11");
    EXPECT_EQ(Labels(1).back(), "A-20");
}

TEST_F(PlacementSettingTest, WithoutATableThePipeIsTyped)
{
    // Removed before the dialog is built. A missing table is no error: the list is empty, no
    // message appears, and OK takes a typed diameter.
    std::filesystem::remove(program.File(PIPE_TABLE_FILE));
    OpenSetting(0);
    EXPECT_EQ(setting->Grid()->MaxRows(), 0);
    EXPECT_TRUE(Messages().empty());
    TypeIn(S::IDC_DIAMETER, "711.2");
    PressOk();
    EXPECT_EQ(setting->GetMaterial().d, 711.2);
}

}  // namespace
