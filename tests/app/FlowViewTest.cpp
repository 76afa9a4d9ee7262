/*
 * Checks the docked flow pane as a shown window: its size, the fixed layout of its step buttons
 * and its response to mouse and keys. Show() gives the pane an exact inner size and returns the
 * window that takes the mouse events, and CentreOf() supplies points in that window's coordinates.
 * The host links test and pane: a test sets its lock flag and reads back the commands sent to it.
 */
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <cstdlib>

#include "app/FlowView.h"
#include "dialogs/ExpButton.h"
#include "tests/dialogs/StepPictures.h"
#include "tests/support/TableRow.h"

namespace {

class FlowViewTest : public testing::Test {
protected:
    FlowViewTest() : pane(host) {}

    QWindow* Show(QSize client)
    {
        pane.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&pane));
        // The pane is larger than its inner widget by frame and title. If it were 210x230 around a
        // 200x200 widget, a client of 120x300 would need 130x330.
        pane.resize(pane.size() + client - pane.widget()->size());
        QApplication::processEvents();
        EXPECT_EQ(pane.widget()->size(), client);
        return pane.windowHandle();
    }
    QPoint CentreOf(int step) const
    {
        CExpButton* button = pane.Steps()->Button(step);
        return button->mapTo(&pane, button->rect().center());
    }

    // Declared before the pane, because members are built in this order and the pane's constructor
    // takes the host.
    RecordingHost host;
    CFlowView pane;
};

TEST_F(FlowViewTest, DocksFirstAtTwoHundredSquare)
{
    EXPECT_EQ(pane.windowTitle(), QStringLiteral("作業フロー"));
    EXPECT_EQ(pane.widget()->sizeHint(), QSize(200, 200));
}

struct SizeRow : table::Row {
    QSize client;
};

class FlowViewLayout : public FlowViewTest, public testing::WithParamInterface<SizeRow> {};

TEST_P(FlowViewLayout, DialogFillsThePaneAtItsOwnScale)
{
    Show(GetParam().client);
    DlgFlowCtrl* steps = pane.Steps();
    EXPECT_EQ(steps->geometry(), QRect(QPoint(0, 0), GetParam().client));
    EXPECT_TRUE(steps->isVisible());
    for (int step = 0; step < DlgFlowCtrl::STEP_COUNT; ++step)
        EXPECT_EQ(steps->Button(step)->size(), QSize(152, 36)) << step;
    // The same positions hold for every size: in a pane 120 wide the buttons still end at 27 + 152
    // = 179, past the edge.
    EXPECT_EQ(steps->Button(0)->pos(), QPoint(27, 24));
    EXPECT_EQ(steps->Button(8)->pos(), QPoint(27, 553));
    for (QScrollBar* bar : pane.findChildren<QScrollBar*>())
        EXPECT_FALSE(bar->isVisible()) << "a smaller pane cuts the dialog off, without scroll bars";
    if (const char* keep = std::getenv("VANTRELLA_FLOW_PNG"))
        pane.grab().save(QStringLiteral("%1-%2x%3.png")
                             .arg(QString::fromLocal8Bit(keep))
                             .arg(GetParam().client.width())
                             .arg(GetParam().client.height()));
}

INSTANTIATE_TEST_SUITE_P(Sizes, FlowViewLayout,
                         testing::Values(SizeRow{"narrower_than_the_buttons", {120, 300}},
                                         SizeRow{"as_first_docked", {200, 640}},
                                         SizeRow{"larger_than_the_dialog", {700, 900}}),
                         table::RowName());

TEST_F(FlowViewTest, LockedPaneTakesNoInputAndKeepsItsLook)
{
    QWindow* window = Show({200, 640});
    pane.Steps()->SetCurrentStep(2);
    // Highlights step 4 before the lock, so the reference picture holds both a current step and a
    // highlight that a leaked event would change.
    QTest::mouseMove(window, CentreOf(4));
    ASSERT_TRUE(pane.Steps()->Button(4)->IsHighlighted());
    const QImage before = Picture(pane);

    host.locked = true;
    QTest::mouseMove(window, CentreOf(6));
    QTest::mouseClick(window, Qt::LeftButton, {}, CentreOf(5));
    QTest::mouseDClick(window, Qt::LeftButton, {}, CentreOf(5));
    QTest::mousePress(window, Qt::LeftButton, {}, CentreOf(7));
    EXPECT_TRUE(Picture(pane) == before) << "held down over a step";
    QTest::mouseRelease(window, Qt::LeftButton, {}, CentreOf(7));
    pane.Steps()->Button(3)->setFocus();
    QTest::keyClick(pane.Steps()->Button(3), Qt::Key_Space);
    EXPECT_TRUE(host.sent.empty());
    EXPECT_EQ(pane.Steps()->CurrentStep(), 2);
    EXPECT_TRUE(pane.Steps()->Button(4)->IsHighlighted());
    EXPECT_TRUE(Picture(pane) == before);
    EXPECT_TRUE(pane.Steps()->isEnabled()) << "a disabled pane would paint differently";

    host.locked = false;
    // The point that did nothing under the lock now sends exactly one command, so the locked
    // clicks did aim at a button and none was kept for later.
    QTest::mouseClick(window, Qt::LeftButton, {}, CentreOf(5));
    EXPECT_EQ(host.sent, (std::vector<unsigned>{32788}));
    EXPECT_EQ(pane.Steps()->CurrentStep(), 5);
}

}  // namespace
