/*
 * Drives the stratum dialog with clicks on its grid, menu and buttons and checks the case it
 * edits. The fixture holds one small section, and the dialog works directly on that case, so edits
 * can be read there before OK or Cancel. Most tests open the dialog, run the recognition or start
 * from plain strata, act on a cell, and compare strata, drilling lengths and the modified mark.
 * Message texts and closing notices pile up in the shared services object, so a test that opens
 * two dialogs clears them in between.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "dialogs/DlgSetStratum.h"
#include "model/CaseListServices.h"
#include "tests/support/GridUser.h"
#include "tests/support/ImageInk.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/TableRow.h"

namespace {

using Dlg = DlgSetStratum;
using Dataset::CPolygon;
using Dataset::CVertex;

// Drilling records of every pile, for comparing before and after.
struct Drill {
    // The defaulted comparison below tests the length for exact equality, which works because
    // Drilling() rounds it to a tenth first.
    int id;
    double len;
    bool operator==(const Drill&) const = default;
};
// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the namespace of Drill.
[[maybe_unused]] void PrintTo(const Drill& d, std::ostream* os) { *os << "{" << d.id << ", " << d.len << "}"; }

class SetStratumTest : public testing::Test {
protected:
    // A slope from (0, 30) down to (40, 20) over a flat boundary at 24.36, the
    // drawing's bottom at 0, and one pile at x = 10 (ground 27.5, toe 20.03)
    // whose rounded pieces 3.1 and 4.3 fall 0.1 short of the rounded 7.5.
    SetStratumTest()
    {
        edited.InitLines();
        edited.rangeMin = CVertex(0, 0);
        for (int x = 0; x <= 40; x += 5)
            edited.lines[0].points.emplace_back(x, 30 - x * 0.25);
        // The boundary reaches 1 m past both ends of the terrain. At the pile it leaves 27.5 -
        // 24.36 = 3.14 m above and 24.36 - 20.03 = 4.33 m below, while the whole length of 7.47 m
        // rounds to 7.5.
        edited.lines[4].points = {{-1, 24.36}, {41, 24.36}};
        Dataset::CPlaceRange range;
        range.piles.emplace_back(10, 27.5, 27.5, 20.03);
        edited.placement.placements.push_back(range);
    }

    // An ASSERT in a helper returns from the helper only, so the test goes on after a failure
    // here. A second call builds the new dialog before the old one is deleted; a test that needs
    // the old one gone first resets the pointer itself.
    void Open()
    {
        dialog = std::make_unique<Dlg>(&edited, nullptr);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }
    GridControl& Grid() const { return *dialog->Grid(); }
    // Takes the object name of an existing push button; findChild returns null for any other name.
    // Events are processed afterwards so that work posted by the click is done before the checks.
    void Click(const char* button)
    {
        dialog->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        QApplication::processEvents();
    }
    // Clicks the colour cell of `row`; the colour dialog that opens is answered with red.
    void PickRed(int row)
    {
        // The answer is queued before the click, so it is ready when the modal dialog opens.
        answers.Add([](QWidget* w) {
            auto* d = qobject_cast<QColorDialog*>(w);
            ASSERT_NE(d, nullptr) << "expected the colour dialog";
            d->setCurrentColor(Qt::red);
            d->accept();
        });
        griduser::ClickCell(Grid(), Dlg::COL_COLOUR, row);
        // Waits for both conditions: the answer is taken from the queue while the colour dialog is
        // still open, so an empty queue alone would come too early.
        EXPECT_TRUE(QTest::qWaitFor([&] { return answers.Pending() == 0 && !QApplication::activeModalWidget(); }));
        QApplication::processEvents();
    }
    // The terrain and the one boundary give two strata. The recognition also leaves a message in
    // the services, which counts in later checks of the messages.
    void Recognise()
    {
        Click("recognize");
        ASSERT_EQ(edited.strata.size(), 2u);
    }
    // Reads the only pile of the fixture. Rounding to a tenth removes floating-point noise, so a
    // sum such as 3.1 + 0.1 compares equal to 3.2.
    std::vector<Drill> Drilling() const
    {
        std::vector<Drill> records;
        for (const Dataset::CDrillLength& d : edited.placement.placements[0].piles[0].sakuko)
            records.push_back({d.id, std::round(d.len * 10) / 10});
        return records;
    }
    // Gives the index of the flagged stratum only if exactly one is flagged, and -2 for none or
    // several. A check for 0 or 1 therefore also proves that the other flags are clear.
    int Flagged() const
    {
        int flagged = -1, count = 0;
        for (size_t i = 0; i < edited.strata.size(); ++i)
            if (edited.strata[i].roundAdjust) {
                flagged = static_cast<int>(i);
                ++count;
            }
        return count == 1 ? flagged : -2;
    }
    // Strata without geometry: only names, fills and flags matter here.
    void SetPlainStrata(int n, int flagged)
    {
        // A flagged index of -1 matches no stratum and leaves all of them unflagged.
        edited.strata.clear();
        for (int i = 0; i < n; ++i) {
            CPolygon s(Dataset::LINE_STRATUM_POLYGON, "層" + std::to_string(i + 1), 0);
            // Each stratum gets its own fill: index 4 has 0x102030 + 0x101010 = 0x203040. Up to
            // the 20 strata used here every channel stays below 128, which the test of the
            // automatic colours relies on.
            s.fill = 0x102030u + static_cast<COLORREF>(i) * 0x040404u;
            s.roundAdjust = i == flagged;
            edited.strata.push_back(s);
        }
    }

    ScopedCaseListServices services;
    ModalAnswers answers;
    Dataset::CCase edited;
    // Declared last and so destroyed first, while the case it points to and the services still
    // exist.
    std::unique_ptr<Dlg> dialog;
};

// Follows a recognition from the empty grid to OK. Grid rows count from 1, so row 2 shows
// strata[1], and the first stratum starts with the rounding flag.
TEST_F(SetStratumTest, RecognitionBuildsTheStrataAndTheirDrillingLengths)
{
    Open();
    EXPECT_EQ(Grid().MaxRows(), 0);
    Recognise();
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "地層認識を行います");
    // The mask keeps only the button kind, so an icon flag in the type does not matter.
    EXPECT_EQ(services.messages[0].type & MB_TYPEMASK, MB_OK);
    ASSERT_EQ(Grid().MaxRows(), 2);
    EXPECT_EQ(Grid().Text(Dlg::COL_NAME, 1), QStringLiteral("地層1"));
    EXPECT_EQ(Grid().Text(Dlg::COL_NAME, 2), QStringLiteral("地層2"));
    EXPECT_EQ(Grid().Text(Dlg::COL_ROUND, 1), QStringLiteral("1"));
    EXPECT_EQ(Grid().Text(Dlg::COL_ROUND, 2), QStringLiteral("0"));
    EXPECT_EQ(Grid().BackColor(Dlg::COL_COLOUR, 2), edited.strata[1].fill);
    // The pile's drilling runs through the new strata, the remainder in the flagged one.
    const std::vector<Drill> drilling = Drilling();
    ASSERT_EQ(drilling.size(), 2u) << "the drilling lengths still name the strata before the recognition";
    double sum = 0;
    for (const Drill& d : drilling)
        sum += d.len;
    // The rounded pieces alone add up to 7.4; the sum is 7.5 only if the missing 0.1 was given to
    // a stratum.
    EXPECT_NEAR(sum, 7.5, 1e-9);
    Click("ok");
    EXPECT_EQ(edited.modified, 1);
    EXPECT_EQ(services.closingNotices, (std::vector<std::pair<int, int>>{{317, IDOK}}));
}

TEST_F(SetStratumTest, RecognitionWithoutPlannedTerrainTellsTheUser)
{
    // A single point is no terrain line, so the recognition has to stop with its one message and
    // leave the case unmarked.
    edited.lines[0].points.resize(1);
    Open();
    Click("recognize");
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "「地形座標の入力」から、計画地形を入力してください");
    EXPECT_TRUE(edited.strata.empty());
    Click("ok");
    EXPECT_EQ(edited.modified, 0);
}

// The first dialog, closed with OK, makes the accepted state; the second one changes it and is
// cancelled. The copies taken in between are the state Cancel has to restore.
TEST_F(SetStratumTest, MovingTheRoundingStratumMovesTheRemainderAndCancelPutsItBack)
{
    Open();
    Recognise();
    dialog->findChild<QPushButton*>("ok")->click();  // the strata and lengths as the user had them
    QApplication::processEvents();
    // The first dialog is deleted before the lists are cleared, so the message count below covers
    // the second dialog alone.
    dialog = nullptr;
    services.closingNotices.clear();
    services.messages.clear();
    const std::vector<CPolygon> strata = edited.strata;
    const std::vector<Drill> drilling = Drilling();
    ASSERT_EQ(Flagged(), 0);
    // Already marked by the first dialog, so Cancel is compared with this value and not with 0.
    const int modified = edited.modified;

    Open();
    // Moving the flag moves the 0.1 from one length to the other: the pair changes between 3.2
    // with 4.3 and 3.1 with 4.4.
    griduser::ClickCell(Grid(), Dlg::COL_ROUND, 2);
    EXPECT_EQ(Flagged(), 1);
    EXPECT_EQ(Grid().Text(Dlg::COL_ROUND, 1), QStringLiteral("0"));
    EXPECT_EQ(Grid().Text(Dlg::COL_ROUND, 2), QStringLiteral("1"));
    EXPECT_NE(Drilling(), drilling) << "the drilling lengths kept the old remainder";

    Click("cancel");
    // Cancel asks before it drops a moved flag, unlike after a change of colour alone.
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "編集内容を破棄して閉じます\nよろしいですか？");
    EXPECT_EQ(Flagged(), 0);
    ASSERT_EQ(edited.strata.size(), strata.size());
    EXPECT_EQ(edited.strata[1].fill, strata[1].fill);
    EXPECT_EQ(Drilling(), drilling) << "Cancel left the piles with the cancelled remainder";
    EXPECT_EQ(edited.modified, modified);
}

TEST_F(SetStratumTest, CancelUndoesARecognitionWithItsNamesAndLengths)
{
    Open();
    Recognise();
    griduser::RightClickCell(Grid(), Dlg::COL_NAME, 1);
    ASSERT_TRUE(dialog->SoilMenu()->isVisible());
    dialog->SoilMenu()->actions().at(2)->trigger();
    // Triggering an action from code does not close the popup menu, so it is hidden by hand before
    // the next click on the grid.
    dialog->SoilMenu()->hide();
    EXPECT_EQ(edited.strata[0].name, "砂質土");
    griduser::ClickCell(Grid(), Dlg::COL_ROUND, 2);
    ASSERT_EQ(Flagged(), 1);
    // Makes sure there are lengths to lose; otherwise the check for an empty list after Cancel
    // would prove nothing.
    ASSERT_FALSE(Drilling().empty());
    Click("cancel");
    EXPECT_TRUE(edited.strata.empty());
    EXPECT_TRUE(Drilling().empty()) << "the piles kept lengths through strata that are gone";
    EXPECT_EQ(edited.modified, 0);
    EXPECT_EQ(services.closingNotices, (std::vector<std::pair<int, int>>{{317, IDCANCEL}}));
}

// Cancel has to restore the strata alone; putting back a copy of the whole case would also undo
// what others changed meanwhile.
TEST_F(SetStratumTest, CancelPutsBackTheStrataAndNothingElse)
{
    Open();
    Recognise();
    // As the table settings, open beside the running command, store their OK.
    edited.tables.style = Dataset::TABLE_PILE_BAND;
    Click("cancel");
    EXPECT_TRUE(edited.strata.empty());
    EXPECT_EQ(edited.tables.style, Dataset::TABLE_PILE_BAND) << "Cancel undid another dialog's change";
}

TEST_F(SetStratumTest, ClickingTheFlaggedBoxKeepsItAndTheLengths)
{
    Open();
    Recognise();
    // The lengths are emptied by hand so that a recomputation would show by filling them again.
    edited.placement.placements[0].piles[0].sakuko.clear();
    griduser::ClickCell(Grid(), Dlg::COL_ROUND, 1);
    EXPECT_EQ(Flagged(), 0);
    EXPECT_EQ(Grid().Text(Dlg::COL_ROUND, 1), QStringLiteral("1")) << "the flagged box was cleared";
    EXPECT_TRUE(Drilling().empty()) << "the lengths were recomputed for no change";
}

struct SoilRow : table::Row {
    // Grid row from 1; 0 right-clicks the column header and a negative value the empty area below
    // the rows.
    int row;
    const char* after;  // the name of stratum 2
};

class SetStratumSoil : public SetStratumTest, public testing::WithParamInterface<SoilRow> {};

// The menu opens for all three kinds of click, but only a click on a stratum's own row may rename
// it. The other two must leave both names alone.
TEST_P(SetStratumSoil, TheSoilMenuNamesTheStratumRightClicked)
{
    SetPlainStrata(2, 0);
    Open();
    // The click for a negative row lands 3 pixels above the bottom of the viewport, below the two
    // rows.
    if (GetParam().row == 0)
        griduser::RightClickColumnHeader(Grid(), Dlg::COL_NAME);
    else if (GetParam().row < 0)
        griduser::RightClickAt(Grid().viewport(), QPoint(40, Grid().viewport()->height() - 3));
    else
        griduser::RightClickCell(Grid(), Dlg::COL_NAME, GetParam().row);
    ASSERT_TRUE(dialog->SoilMenu()->isVisible()) << "no menu of soil names";
    dialog->SoilMenu()->actions().at(3)->trigger();
    dialog->SoilMenu()->hide();
    QApplication::processEvents();
    EXPECT_EQ(edited.strata[1].name, GetParam().after);
    EXPECT_EQ(Grid().Text(Dlg::COL_NAME, 2).toStdString(), GetParam().after);
    EXPECT_EQ(edited.strata[0].name, "層1");
}

// The row names say what has gone wrong when a row fails, not what is expected: the first one
// expects the new name.
INSTANTIATE_TEST_SUITE_P(Rows, SetStratumSoil,
                         testing::Values(SoilRow{"TheStratumRightClickedKeepsItsName", 2, "粘性土"},
                                         SoilRow{"AHeaderClickNamesAStratum", 0, "層2"},
                                         SoilRow{"AClickBelowTheStrataNamesOne", -1, "層2"}),
                         table::RowName());

enum StrataEdit { RECOGNITION, TYPED_NAME, SOIL_NAME, ROUNDING_FLAG, FIRST_ROUNDING_FLAG, PICKED_COLOUR, AUTO_COLOURS };

struct EditRow : table::Row {
    StrataEdit edit;
};

class SetStratumEdits : public SetStratumTest, public testing::WithParamInterface<EditRow> {};

// An edit has to mark the case at once, not on OK, because the dialog can be deleted without
// either button.
TEST_P(SetStratumEdits, AnEditMarksTheCaseHoweverTheDialogEnds)
{
    // The first-flag row starts with no flag, since a click on a box that is already flagged
    // changes nothing and would leave no mark.
    SetPlainStrata(2, GetParam().edit == FIRST_ROUNDING_FLAG ? -1 : 0);
    Open();
    switch (GetParam().edit) {
    case RECOGNITION: Recognise(); break;
    case TYPED_NAME:
        griduser::ClickCell(Grid(), Dlg::COL_NAME, 2);
        ASSERT_TRUE(griduser::Commit(Grid(), QStringLiteral("崖錐堆積物")));
        break;
    case SOIL_NAME:
        griduser::RightClickCell(Grid(), Dlg::COL_NAME, 1);
        dialog->SoilMenu()->actions().at(1)->trigger();
        dialog->SoilMenu()->hide();
        break;
    case ROUNDING_FLAG: griduser::ClickCell(Grid(), Dlg::COL_ROUND, 2); break;
    case FIRST_ROUNDING_FLAG: griduser::ClickCell(Grid(), Dlg::COL_ROUND, 1); break;
    case PICKED_COLOUR:
        PickRed(1);
        break;
    case AUTO_COLOURS: Click("autoColor"); break;
    }
    ASSERT_EQ(edited.modified, 1) << "the program would close without asking to save the edit";
    // Another command or the end of the program deletes the dialog without OK.
    CEditDialog::Destroy(dialog.release());
    // The mark stays, whereas Cancel would have taken it back. The release above hands the dialog
    // over to Destroy, so the fixture does not delete it a second time.
    EXPECT_EQ(edited.modified, 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, SetStratumEdits,
                         testing::Values(EditRow{"ARecognitionIsLost", RECOGNITION},
                                         EditRow{"ATypedNameIsLost", TYPED_NAME},
                                         EditRow{"ASoilNameIsLost", SOIL_NAME},
                                         EditRow{"TheMovedRoundingFlagIsLost", ROUNDING_FLAG},
                                         EditRow{"TheFirstRoundingFlagIsLost", FIRST_ROUNDING_FLAG},
                                         EditRow{"APickedColourIsLost", PICKED_COLOUR},
                                         EditRow{"AutomaticColoursAreLost", AUTO_COLOURS}),
                         table::RowName());

// The same click as in the first-flag row above, but on a stratum already flagged: no change, so
// no mark.
TEST_F(SetStratumTest, ClickingTheFlaggedBoxMarksNothing)
{
    SetPlainStrata(2, 0);
    Open();
    griduser::ClickCell(Grid(), Dlg::COL_ROUND, 1);
    EXPECT_EQ(edited.modified, 0);
}

TEST_F(SetStratumTest, ATypedNameIsTheStratumsName)
{
    SetPlainStrata(2, 0);
    Open();
    griduser::ClickCell(Grid(), Dlg::COL_NAME, 2);
    ASSERT_TRUE(griduser::Commit(Grid(), QStringLiteral("崖錐堆積物")));
    // The name reaches the case when the cell is committed, without waiting for OK.
    EXPECT_EQ(edited.strata[1].name, "崖錐堆積物");
}

TEST_F(SetStratumTest, TheColourDialogOffersTheFirstSixteenFillsAndSetsTheFill)
{
    // More strata than the 16 custom colours of the dialog, so the last four must be left out.
    SetPlainStrata(20, 0);
    const COLORREF before = edited.strata[4].fill;
    std::vector<QColor> fills;
    for (int i = 0; i < 16; ++i) {
        const COLORREF f = edited.strata[i].fill;
        // A COLORREF keeps red in its lowest byte: 0x102030 becomes red 0x30, green 0x20, blue
        // 0x10.
        fills.push_back(QColor(f & 0xff, (f >> 8) & 0xff, (f >> 16) & 0xff));
    }
    Open();
    std::vector<QColor> custom;
    QColor initial;
    // Only collects the values; they are compared after the dialog has closed. The variables are
    // captured by reference and must live until the wait below has ended.
    answers.Add([&](QWidget* w) {
        auto* d = qobject_cast<QColorDialog*>(w);
        ASSERT_NE(d, nullptr) << "expected the colour dialog";
        initial = d->currentColor();
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            custom.push_back(QColorDialog::customColor(i));
        d->setCurrentColor(QColor(0x40, 0x80, 0xc0));
        d->accept();
    });
    griduser::ClickCell(Grid(), Dlg::COL_COLOUR, 5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return answers.Pending() == 0 && !QApplication::activeModalWidget(); }));
    QApplication::processEvents();
    EXPECT_EQ(custom, fills);
    EXPECT_EQ(initial, fills[4]);
    // Red 0x40, green 0x80 and blue 0xc0 with red in the lowest byte. Grid row 5 is strata[4].
    EXPECT_EQ(edited.strata[4].fill, 0xc08040u);
    EXPECT_EQ(Grid().BackColor(Dlg::COL_COLOUR, 5), 0xc08040u);

    // A colour and nothing else: Cancel asks nothing and puts the colour back.
    Click("cancel");
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(edited.strata[4].fill, before);
}

// Cancel drops a lone colour without asking, yet for OK it counts as a change.
TEST_F(SetStratumTest, AColourAloneMakesOkMarkTheCase)
{
    SetPlainStrata(2, 0);
    Open();
    PickRed(1);
    Click("ok");
    EXPECT_EQ(edited.modified, 1);
}

// With strata present, one of them has to take the rounding remainder, so OK refuses with a
// message and sends no closing notice.
TEST_F(SetStratumTest, OkWithoutARoundingStratumStaysOpen)
{
    SetPlainStrata(3, -1);
    Open();
    Click("ok");
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "「まるめ調整」する地層を選択してください");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(services.closingNotices.empty());
}

// Without strata there is nothing to flag, so the demand for a rounding stratum does not apply.
TEST_F(SetStratumTest, ACaseWithoutStrataClosesAtOnce)
{
    Open();
    Click("ok");
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(services.closingNotices, (std::vector<std::pair<int, int>>{{317, IDOK}}));
    EXPECT_EQ(edited.modified, 0);
}

TEST_F(SetStratumTest, AutomaticColoursAreNewAndLight)
{
    SetPlainStrata(3, 0);
    Open();
    Click("autoColor");
    // The plain fills have every channel below 128, so these bounds also prove that each fill was
    // replaced.
    for (int i = 0; i < 3; ++i) {
        const COLORREF f = edited.strata[i].fill;
        EXPECT_GE(f & 0xff, 128u);
        EXPECT_GE((f >> 8) & 0xff, 128u);
        EXPECT_GE((f >> 16) & 0xff, 128u);
        EXPECT_EQ(Grid().BackColor(Dlg::COL_COLOUR, i + 1), f);
    }
    Click("ok");
    EXPECT_EQ(edited.modified, 1);
}

TEST_F(SetStratumTest, Picture)
{
    Open();
    Recognise();
    edited.strata[0].name = "崖錐堆積物";
    dialog->OnBnClickedAutoColor();
    QApplication::processEvents();
    // Checks only that the picture could be saved; how it looks is left to a person.
    EXPECT_TRUE(ink::SaveForLooking(dialog->grab().toImage(), "set_stratum_dialog.png"));
}

}  // namespace
