/*
 * Checks how pile data from another design program is taken over from a transfer file, at two
 * levels. Some tests parse a text into a range record and work the confirmation dialog directly,
 * where OK writes the fields into that record. The others put a file into a temporary sibling
 * folder, let the placement dialog poll for it and answer the confirmation, after which the values
 * are in the ranges of c and the file is gone. The answer to a modal window has to be queued
 * before the poll that opens it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QLabel>
#include <QRadioButton>
#include <QTimer>

#include <filesystem>

#include "dialogs/DlgFromRoxApp.h"
#include "files/RoxTransfer.h"
#include "tests/dialogs/PlacementFixture.h"
#include "tests/support/ImageInk.h"
#include "tests/support/RoxSendFile.h"
#include "tests/support/TableRow.h"
#include "tests/support/TempFolder.h"
#include "util/TextUtil.h"

namespace {

using R = DlgFromRoxApp;

// First line of the report on a refused file; the reason follows on the next line.
const std::string kRejected = "抑止杭ソフトからの転送ファイルを受け付けませんでした。\n";

// The confirmation on its own, over the record a good file gives, for the
// placement of the small slope.
class RoxConfirmTest : public PlacementFixture {
protected:
    // Joins a fixed pipe line and the given pile line into a file text and parses it in the ANSI
    // code page. The dialog gets a pointer to received, so OK changes that record directly and
    // Cancel must leave it alone. A failed assertion ends this method but not the test that called
    // it.
    void Receive(const std::string& pile)
    {
        std::string reason;
        ASSERT_TRUE(ParseRoxTransferText(Utf8ToAnsi(RoxSendFile("508,9,0,1", pile)), received, reason)) << reason;
        confirmation.SetRange(&received, &c.placement);
        confirmation.show();
    }
    QLineEdit* Entry(int id) const { return qobject_cast<QLineEdit*>(confirmation.GetControl(id)); }
    QRadioButton* Radio(int id) const { return qobject_cast<QRadioButton*>(confirmation.GetControl(id)); }
    void Ok() { QTest::mouseClick(qobject_cast<QPushButton*>(confirmation.GetControl(R::IDC_OK)), Qt::LeftButton); }
    // On the indicator, where a radio or check box takes a click.
    static void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2)); }

    Dataset::CPlaceRange received;
    DlgFromRoxApp confirmation;
};

struct ShownCase : table::Row {
    const char* pile;
    int choice;          // the radio checked
    const char* position;
    bool momentOffered;  // 最大曲げモーメント位置 can be chosen
};

class RoxConfirmShows : public RoxConfirmTest, public testing::WithParamInterface<ShownCase> {};

TEST_P(RoxConfirmShows, TheReceivedValuesAndTheWeakLineChoice)
{
    // From the first three pile numbers 12.5, 7.25 and 6.75, the expected embedment is 12.5 - 6.75
    // = 5.75 and the head depth 7.25 - 6.75 = 0.5. A "-" in place of the moment position disables
    // its radio, and the shear position 3.1 is preselected.
    const ShownCase& row = GetParam();
    Receive(row.pile);
    EXPECT_EQ(confirmation.windowTitle(), QStringLiteral("抑止杭ソフト　データ確認"));
    EXPECT_EQ(Entry(R::IDC_PIPE_TEXT)->text(), QStringLiteral("SKK 490材 d508 t9.0"));
    EXPECT_EQ(Entry(R::IDC_PITCH)->text(), QStringLiteral("2"));
    EXPECT_EQ(Entry(R::IDC_EMBEDMENT)->text(), QStringLiteral("5.75"));
    EXPECT_EQ(Entry(R::IDC_HEAD)->text(), QStringLiteral("0.5"));
    EXPECT_EQ(Entry(R::IDC_WEAK_POSITION)->text(), QString::fromUtf8(row.position));
    EXPECT_TRUE(Radio(row.choice)->isChecked());
    EXPECT_EQ(Radio(R::IDC_MAX_MOMENT)->isEnabled(), row.momentOffered);
    EXPECT_TRUE(confirmation.IsApplyAll());
    EXPECT_TRUE(confirmation.IsRecompute());
}

INSTANTIATE_TEST_SUITE_P(Files, RoxConfirmShows, testing::Values(
    ShownCase{"BothPositionsGiven", "12.5,7.25,6.75,2,2.8,3.1", R::IDC_MAX_MOMENT, "2.8", true},
    ShownCase{"NoMomentPositionPreselectsShear", "12.5,7.25,6.75,2,-,3.1", R::IDC_MAX_SHEAR, "3.1", false}
), table::RowName());

TEST_F(RoxConfirmTest, ARadioChangesOnlyThePositionAndOkStoresTheFields)
{
    Receive("12.5,7.25,6.75,2,2.8,3.1");
    TypeInto(Entry(R::IDC_PITCH), "2.5");
    // The radio swaps 2.8 for 3.1 in the position field. The pitch typed just before must survive,
    // so a radio may not refill the other fields.
    Click(Radio(R::IDC_MAX_SHEAR));
    EXPECT_EQ(Entry(R::IDC_WEAK_POSITION)->text(), QStringLiteral("3.1"));
    EXPECT_EQ(Entry(R::IDC_PITCH)->text(), QStringLiteral("2.5")) << "what was typed stays";
    // The box starts checked, so this click turns it off, while the recompute box stays on.
    Click(qobject_cast<QCheckBox*>(confirmation.GetControl(R::IDC_APPLY_ALL)));
    Ok();
    EXPECT_EQ(confirmation.result(), QDialog::Accepted);
    EXPECT_EQ(received.pitch, 2.5);
    EXPECT_EQ(received.weakdepth, 3.1);
    EXPECT_EQ(received.weakChoice, Dataset::WEAK_MAX_SHEAR);
    EXPECT_EQ(received.useWeakdepth, 1);
    EXPECT_FALSE(confirmation.IsApplyAll());
    EXPECT_TRUE(confirmation.IsRecompute());
}

TEST_F(RoxConfirmTest, NoWeakLineLeavesThePositionAndTurnsTheWeakLineOff)
{
    Receive("12.5,7.25,6.75,2,2.8,3.1");
    // Unlike the shear radio, this one leaves the number in the field. The weak line is turned off
    // by useWeakdepth 0 and WEAK_NONE, not by an empty position.
    Click(Radio(R::IDC_NO_WEAK_LINE));
    EXPECT_EQ(Entry(R::IDC_WEAK_POSITION)->text(), QStringLiteral("2.8"));
    Ok();
    EXPECT_EQ(received.useWeakdepth, 0);
    EXPECT_EQ(received.weakChoice, Dataset::WEAK_NONE);
}

struct RefusedEntry : table::Row {
    int field;
    const char* text;
    std::string message;
};

class RoxConfirmRefuses : public RoxConfirmTest, public testing::WithParamInterface<RefusedEntry> {};

TEST_P(RoxConfirmRefuses, AValueThatCannotBeUsedKeepsTheDialogAndTheRecord)
{
    // A pitch of 0.3 m is within the field's range but below the pipe's 508 mm, so it gets a
    // message of its own; "2m" is refused whole, not read as 2. The record must keep the parsed
    // values, with useWeakdepth still at the 0 it has before OK.
    Receive("12.5,7.25,6.75,2,2.8,3.1");
    TypeInto(Entry(GetParam().field), GetParam().text);
    Ok();
    EXPECT_EQ(Messages(), std::vector<std::string>{GetParam().message});
    EXPECT_TRUE(confirmation.isVisible());
    // Asks the dialog for its own focus child, which does not depend on the window being active.
    EXPECT_EQ(confirmation.focusWidget(), Entry(GetParam().field));
    EXPECT_EQ(received.pitch, 2);
    EXPECT_EQ(received.len_neire, 5.75);
    EXPECT_EQ(received.useWeakdepth, 0);
}

INSTANTIATE_TEST_SUITE_P(Fields, RoxConfirmRefuses, testing::Values(
    RefusedEntry{"PitchNoNumber", R::IDC_PITCH, "2m", "数値を入力してください。"},
    RefusedEntry{"PitchZero", R::IDC_PITCH, "0", "「杭間隔 (m)」の値 0 は範囲外です（0 より大きく 100 以下）"},
    RefusedEntry{"PitchBelowTheDiameter", R::IDC_PITCH, "0.3", "杭間隔を杭径以下にできません"},
    RefusedEntry{"EmbedmentNegative", R::IDC_EMBEDMENT, "-1", "「根入れ長 (m)」の値 -1 は範囲外です（0 より大きく 500 以下）"},
    RefusedEntry{"HeadDepthEmpty", R::IDC_HEAD, "", "数値を入力してください。"},
    RefusedEntry{"PositionHuge", R::IDC_WEAK_POSITION, "1e6", "「弱線のすべり面からの位置 (m)」の値 1e+06 は範囲外です（-500 以上 500 以下）"}
), table::RowName());

TEST_F(RoxConfirmTest, CancelLeavesTheRecordAsItCame)
{
    Receive("12.5,7.25,6.75,2,2.8,3.1");
    TypeInto(Entry(R::IDC_PITCH), "3");
    QTest::mouseClick(qobject_cast<QPushButton*>(confirmation.GetControl(R::IDC_CANCEL)), Qt::LeftButton);
    EXPECT_EQ(confirmation.result(), QDialog::Rejected);
    EXPECT_EQ(received.pitch, 2);
    EXPECT_EQ(received.useWeakdepth, 0);
}

TEST_F(RoxConfirmTest, LooksRight)
{
    // The file without a moment position is used, so the picture includes the disabled radio.
    Receive("12.5,7.25,6.75,2,-,3.1");
    for (const QLabel* label : confirmation.findChildren<QLabel*>())
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    for (const QAbstractButton* button : confirmation.findChildren<QAbstractButton*>())
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
    ink::SaveForLooking(confirmation.grab().toImage(), "rox-confirmation.png");
}

// The placement dialog's poll of "sendpile.txt" in the design program's folder.
class RoxPollDialogTest : public PlacementFixture {
protected:
    // The folder and the sibling path are ready before Open() starts the polling. Machine 2 and
    // filling 1 are given to the range so that a test can see them survive a transfer.
    void SetUp() override
    {
        ASSERT_EQ(::mkdir(rox.File("temp").c_str(), 0777), 0);
        services.SetSiblingFolder(rox.Path());
        c.placement.placements[0].zai.macine = 2;
        c.placement.placements[0].zai.fill = 1;
        Open();
    }
    std::string Incoming() const { return rox.File("temp/sendpile.txt"); }
    void Send(const std::string& utf8) const { TempFolder::Write(Incoming(), Utf8ToAnsi(utf8)); }
    // The confirmation, answered by `answer` (which may change it first).
    void Confirm(std::function<void(DlgFromRoxApp&)> answer)
    {
        // The answer is captured by value because it runs later, when the poll opens the window.
        // An unexpected dialog is rejected as well as reported, since leaving it open could keep
        // the test waiting in its modal loop.
        modal.Add([answer](QWidget* w) {
            auto* confirmation = qobject_cast<DlgFromRoxApp*>(w);
            if (!confirmation) {
                ADD_FAILURE() << "expected the confirmation, got " << ModalAnswers::Describe(w);
                if (auto* other = qobject_cast<QDialog*>(w))
                    other->reject();
                return;
            }
            answer(*confirmation);
        });
    }
    static void Press(DlgFromRoxApp& d, int id) { qobject_cast<QAbstractButton*>(d.GetControl(id))->click(); }
    void Poll()
    {
        // Runs one turn by hand instead of waiting a second for the timer, then delivers the
        // events still pending.
        dialog->OnTimer();
        QApplication::processEvents();
    }
    // Used after a refusal, a cancel or a blocked turn to show that the next file is still taken.
    // The pitch 2.5 differs from the 2 the range starts with, so a transfer that applies nothing
    // is noticed.
    void ExpectGoodFileTaken()
    {
        Send(RoxSendFile("508,9,0,1", "12.5,7.25,6.75,2.5,2.8,3.1"));
        Confirm([](DlgFromRoxApp& d) { Press(d, R::IDC_OK); });
        Poll();
        EXPECT_EQ(c.placement.placements[0].pitch, 2.5);
        EXPECT_FALSE(std::filesystem::exists(Incoming()));
        EXPECT_EQ(modal.Pending(), 0u);
    }

    TempFolder rox;
};

TEST_F(RoxPollDialogTest, TheTimerRunsEverySecondWhileTheDialogIsOpen)
{
    auto* timer = dialog->findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);
    Poll();
    EXPECT_TRUE(timer->isActive()) << "a turn without a file polls on";
    // Hiding the dialog has to stop the timer, or polling would go on behind a closed dialog.
    dialog->hide();
    EXPECT_FALSE(timer->isActive());
}

TEST_F(RoxPollDialogTest, AGoodFileIsConfirmedAppliedToTheSelectedRangeAndDeleted)
{
    c.placement.AddRange();
    c.placement.placements[1].GeneratePiles();
    c.placement.placeselect = 0;
    const Dataset::CPlaceRange other = c.placement.placements[1];
    Send(RoxSendFile("508,9,0,1", "12.5,7.25,6.75,2.5,2.8,3.1"));
    Confirm([](DlgFromRoxApp& d) {
        // Both boxes start checked. This press limits the transfer to the selected range and
        // leaves regeneration on, so the first range gets piles 2.5 m apart while the second keeps
        // its pitch and pipe.
        Press(d, R::IDC_APPLY_ALL);
        Press(d, R::IDC_OK);
    });
    Poll();
    const Dataset::CPlaceRange& range = c.placement.placements[0];
    EXPECT_EQ(range.pitch, 2.5);
    EXPECT_EQ(range.len_neire, 5.75);
    EXPECT_EQ(range.len_head, 0.5);
    EXPECT_EQ(range.weakdepth, 2.8);
    EXPECT_EQ(range.useWeakdepth, 1);
    EXPECT_EQ(range.zai.d, 508);
    EXPECT_EQ(range.zai.macine, 2) << "the drilling machine is the range's own";
    EXPECT_EQ(range.zai.fill, 1) << "so is the filling";
    EXPECT_NEAR(range.piles[1].x - range.piles[0].x, 2.5, 1e-9) << "the piles were regenerated";
    EXPECT_EQ(c.placement.placements[1].pitch, other.pitch);
    EXPECT_EQ(c.placement.placements[1].zai.d, other.zai.d);
    EXPECT_EQ(Field(DlgPlacement::IDC_PITCH)->text(), QStringLiteral("2.5"));
    EXPECT_TRUE(dialog->IsModified());
    EXPECT_FALSE(std::filesystem::exists(Incoming()));
    EXPECT_TRUE(dialog->findChild<QTimer*>()->isActive());
    EXPECT_EQ(modal.Pending(), 0u);
}

TEST_F(RoxPollDialogTest, ToEveryRangeWithoutRegenerating)
{
    c.placement.AddRange();
    c.placement.placements[1].GeneratePiles();
    // Taken before the poll. With regeneration switched off the pitch becomes 2.5 in both ranges,
    // yet the piles stay at these positions. The file gives no moment position, so the depth is
    // the shear position 3.1.
    const std::vector<double> xs = PileXs(1);
    Send(RoxSendFile("508,9,0,1", "12.5,7.25,6.75,2.5,-,3.1"));
    Confirm([](DlgFromRoxApp& d) {
        Press(d, R::IDC_RECOMPUTE);
        Press(d, R::IDC_OK);
    });
    Poll();
    for (const Dataset::CPlaceRange& range : c.placement.placements) {
        EXPECT_EQ(range.pitch, 2.5);
        EXPECT_EQ(range.weakdepth, 3.1);
        EXPECT_EQ(range.weakChoice, Dataset::WEAK_MAX_SHEAR);
    }
    EXPECT_EQ(PileXs(1), xs);
}

TEST_F(RoxPollDialogTest, CancelAppliesNothingButTheFileGoes)
{
    // Text typed before the transfer must survive its cancelling, so the placement dialog may not
    // reload its fields then. The file goes all the same; otherwise the next turn would offer it
    // again.
    Type(DlgPlacement::IDC_AVOID_0, "1.5");
    Send(RoxSendFile("508,9,0,1", "12.5,7.25,6.75,2.5,2.8,3.1"));
    Confirm([](DlgFromRoxApp& d) { Press(d, R::IDC_CANCEL); });
    Poll();
    EXPECT_EQ(c.placement.placements[0].pitch, 2);
    EXPECT_EQ(c.placement.placements[0].zai.macine, 2);
    EXPECT_EQ(Field(DlgPlacement::IDC_AVOID_0)->text(), QStringLiteral("1.5")) << "what was typed stays";
    EXPECT_FALSE(std::filesystem::exists(Incoming()));
    ExpectGoodFileTaken();
}

TEST_F(RoxPollDialogTest, NothingHappensBeneathAnotherModalWindow)
{
    Send(RoxSendFile());
    QDialog question;
    // Opened with show(), not exec(), so the test keeps control while the window blocks the
    // placement dialog. The waiting file must stay where it is until the window is gone.
    question.setModal(true);
    modal.Add([](QWidget*) {});  // left open: the test closes it
    question.show();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeModalWidget(), &question);
    Poll();
    EXPECT_TRUE(std::filesystem::exists(Incoming()));
    EXPECT_EQ(c.placement.placements[0].zai.d, 500) << "the old pipe stays";
    question.hide();
    QApplication::processEvents();
    ExpectGoodFileTaken();
}

TEST_F(RoxPollDialogTest, AFolderNotConfiguredIsNotRead)
{
    Send(RoxSendFile());
    // The file lies in the temporary folder while the setting goes back to the default, so the
    // poll has to leave it there and say nothing.
    services.SetSiblingFolder(DEFAULT_SIBLING_FOLDER);
    Poll();
    EXPECT_TRUE(std::filesystem::exists(Incoming()));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(RoxPollDialogTest, AFileThatCannotBeDeletedIsReportedOnceThenNoLongerOffered)
{
    // A folder with something in it, under the file's name, plays the file that cannot be deleted:
    // a plain remove fails on it.
    ASSERT_TRUE(std::filesystem::create_directories(Incoming() + "/inside"));
    Poll();
    EXPECT_EQ(Messages(), std::vector<std::string>{"抑止杭ソフトからの転送ファイル「" + Incoming() +
                                                   "」を削除できないため、このファイルは読み込みません。\n"
                                                   "ファイルを削除するか、削除できるようにしてください。"});
    // Messages() above took the report, so an empty list after two more turns means it was not
    // repeated.
    Poll();
    Poll();
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(dialog->findChild<QTimer*>()->isActive());
    std::filesystem::remove_all(Incoming());
    ExpectGoodFileTaken();
}

struct HostileFile : table::Row {
    std::string text;  // UTF-8, written as CP932
    std::string reason;
};

class RoxPollRefuses : public RoxPollDialogTest, public testing::WithParamInterface<HostileFile> {};

TEST_P(RoxPollRefuses, SaysWhyDeletesTheFileAndTakesTheNextGoodOne)
{
    Send(GetParam().text);
    Poll();
    EXPECT_EQ(Messages(), std::vector<std::string>{kRejected + GetParam().reason});
    EXPECT_FALSE(std::filesystem::exists(Incoming()));
    EXPECT_EQ(c.placement.placements[0].pitch, 2) << "nothing was applied";
    ExpectGoodFileTaken();
}

// The texts stop at different checks. A pitch of 0 fails the range check, 1e-300 passes it but
// fails against the pipe diameter, and nan is not accepted as a number. EndsAfterThePipeLine cuts
// the good text just before its pile heading. The -9e32 is treated as a number out of range, not
// as a missing position the way "-" is.
INSTANTIATE_TEST_SUITE_P(Files, RoxPollRefuses, testing::Values(
    HostileFile{"NoMarker", "# 転送ファイル\r\n\r\n\r\n", "1行目に「杭配置ソフト転送ファイル」がありません"},
    HostileFile{"EndsAfterThePipeLine", RoxSendFile().substr(0, RoxSendFile().find("# 杭長")),
                "杭の行がありません（ファイルが途中で終わっています）"},
    HostileFile{"PitchZero", RoxSendFile("508,9,0,1", "12.5,7.25,6.75,0,2.8,3.1"),
                "「杭間隔 (m)」の値 0 は範囲外です（0 より大きく 100 以下）"},
    HostileFile{"PitchTiny", RoxSendFile("508,9,0,1", "12.5,7.25,6.75,1e-300,2.8,3.1"), "杭間隔を杭径以下にできません"},
    HostileFile{"PitchNaN", RoxSendFile("508,9,0,1", "12.5,7.25,6.75,nan,2.8,3.1"), "「杭間隔 (m)」が数値ではありません"},
    HostileFile{"LengthHuge", RoxSendFile("508,9,0,1", "1e300,7.25,6.75,2,2.8,3.1"),
                "「杭長 L (m)」の値 1e+300 は範囲外です（0 より大きく 500 以下）"},
    HostileFile{"UnsetMarkerAsAPosition", RoxSendFile("508,9,0,1", "12.5,7.25,6.75,2,-9e32,3.1"),
                "「最大曲げモーメント位置 (m)」の値 -9e+32 は範囲外です（-500 以上 500 以下）"},
    HostileFile{"PileOutsideTheSlipLine", RoxSendFile("508,9,0,1", "12.5,9e32,9e32,2,2.8,3.1"),
                "「移動層の厚さ lt (m)」の値 9e+32 は範囲外です（0 以上 500 以下）"}
), table::RowName());

}  // namespace
