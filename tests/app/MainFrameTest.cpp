/*
 * Runs the main frame with one new case and checks what the user can reach: menus, toolbar,
 * shortcuts, print preview, the lock on the flow pane and the start of a command. Most actions go
 * through Dispatch(), whose result tells whether the command was accepted, and Pump() then lets
 * the windows catch up. Dialogs are answered from a queue, so each answer has to be queued before
 * the action that opens its dialog. Enabled and checked states are read after UpdateCommandUI() or
 * asked from the frame directly.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QStatusBar>
#include <QToolBar>

#include "app/ChildFrame.h"
#include "app/CommandTable.h"
#include "app/MainFrame.h"
#include "dialogs/CommandIds.h"
#include "tests/app/AppFixture.h"

namespace {

class MainFrameTest : public AppFixture {
protected:
    void SetUp() override
    {
        // Starting opens the site dialog for the first case, so its answer has to be waiting
        // already.
        AnswerSiteDialog();
        Start();
    }
    void TearDown() override
    {
        // Done here and not at the end of the test, so that the override is also cleared when an
        // ASSERT stops the test early.
        OverrideCommand(ID_SET_SCAFFOLD, {});
    }

    // Every menu with its items, "-" for a disabled one.
    std::string MenuDump()
    {
        // Brings the enabled and visible states up to date; without it the dump could show those
        // from before the last change. Every entry of the menu bar must have a menu, as it is used
        // unchecked below.
        Frame().UpdateCommandUI();
        std::string dump;
        for (QAction* top : Frame().menuBar()->actions()) {
            dump += top->text().toStdString() + ":";
            for (QAction* item : top->menu()->actions()) {
                if (item->isSeparator() || !item->isVisible())
                    continue;
                dump += " " + std::string(item->isEnabled() ? "" : "-") + item->text().toStdString() + ";";
            }
            dump += "\n";
        }
        return dump;
    }
};

TEST_F(MainFrameTest, EveryMenuItemStandsWithTheCommandsOfLaterWorkDisabled)
{
    // The whole text is compared, so a new, moved, renamed or newly disabled item fails here and
    // has to be entered in the list.
    EXPECT_EQ(MenuDump(),
              "ファイル(&F): 新規作成(&N); 開く(&O)...; 上書き保存(&S)...; 名前を付けて保存(&A)...; ケース追加; "
              "ケースコピー...; CAD ファイル読込...; CAD ファイル保存; 数量表を出力(Excel); 杭位置の座標出力(csv); "
              "印刷(&P)...\tCtrl+P; 印刷プレビュー(&V); プリンターの設定(&R)...; -最近使ったファイル; "
              "アプリケーションの終了(&X);\n"
              "編集(&E): 現場情報; 地形座標の入力; 地層設定; 杭配置; 継手位置の調整; 足場配置; 最終チェック;\n"
              "表示(&V): 拡大を解除; 図面の表示設定...; 表・帯の表示設定...; ツール バーとドッキング ウィンドウ(&T); "
              "ステータス バー(&S);\n"
              "設定(&S): ソフト連携設定;\n"
              "ヘルプ(&H): 取り扱い説明書 (PDF); サポートページ; 土木情報サービス「かるみネット」; アップデート確認; "
              "バージョン情報(&A)...;\n");
}

TEST_F(MainFrameTest, WithoutACaseTheShortMenusShow)
{
    // Closing a case asks first. Yes lets the tab go, while No would keep it and with it the long
    // menus.
    answers.Button(QMessageBox::Yes);
    Tab(0)->close();
    Pump();
    EXPECT_EQ(MenuDump(),
              "ファイル(&F): 新規作成(&N); 開く(&O)...; -閉じる(&C); プリンターの設定(&R)...; -最近使ったファイル; "
              "アプリケーションの終了(&X);\n"
              "表示(&V): ツール バーとドッキング ウィンドウ(&T); ステータス バー(&S);\n"
              "ヘルプ(&H): 取り扱い説明書 (PDF); サポートページ; 土木情報サービス「かるみネット」; アップデート確認; "
              "Vantrellaについて(&A)...;\n");
}

TEST_F(MainFrameTest, TheToolbarCarriesTheStandardButtonsWithIcons)
{
    QToolBar* bar = Frame().findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->windowTitle().toStdString(), "標準");
    std::vector<unsigned> ids;
    for (QAction* a : bar->actions()) {
        // 0 stands for a separator; each button carries its command id as the action's data, so
        // the order is checked along with the set.
        ids.push_back(a->isSeparator() ? 0 : a->data().toUInt());
        if (!a->isSeparator()) {
            EXPECT_FALSE(a->icon().isNull()) << a->text().toStdString();
        }
    }
    EXPECT_EQ(ids, (std::vector<unsigned>{ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_PRINT, ID_APP_ABOUT}));
}

TEST_F(MainFrameTest, ADisabledCommandIsRefused)
{
    EXPECT_FALSE(Frame().Dispatch(ID_FILE_MRU_FIRST)) << "no recent file yet";
    // An id that belongs to no command is turned down in the same way as a disabled one.
    EXPECT_FALSE(Frame().Dispatch(12345));
}

TEST_F(MainFrameTest, APreviewDisablesTheEditCommandsAndLocksTheFlowPane)
{
    AnswerSiteDialog();
    ASSERT_TRUE(Frame().Dispatch(ID_ADD_CASE));
    Pump();
    // The preview opens for the active case window, so the first tab is made active before it
    // starts.
    Frame().MdiArea()->setActiveSubWindow(Tab(0));
    ASSERT_TRUE(Frame().Dispatch(ID_FILE_PRINT_PREVIEW));
    Pump();
    EXPECT_TRUE(Frame().IsPreviewing());
    EXPECT_TRUE(Frame().IsFlowPaneLocked());
    EXPECT_FALSE(Frame().Dispatch(ID_SITE_INFO)) << "an edit command ran during the preview";
    EXPECT_FALSE(Frame().IsEnabled(ID_RESET_ZOOM));
    EXPECT_TRUE(Frame().IsEnabled(ID_FILE_PRINT_SETUP));

    // The preview belongs to its case window.
    Frame().MdiArea()->setActiveSubWindow(Tab(1));
    Pump();
    EXPECT_FALSE(Frame().IsPreviewing());
    EXPECT_FALSE(Frame().IsFlowPaneLocked());
    EXPECT_TRUE(Frame().IsEnabled(ID_SITE_INFO));
    // The preview was left open, not closed, by the change of tab, so coming back locks the pane
    // again.
    Frame().MdiArea()->setActiveSubWindow(Tab(0));
    Pump();
    EXPECT_TRUE(Frame().IsFlowPaneLocked());

    ASSERT_TRUE(Frame().Dispatch(ID_PREVIEW_CLOSE));
    Pump();
    EXPECT_FALSE(Frame().IsPreviewing());
    EXPECT_FALSE(Frame().IsFlowPaneLocked());
    EXPECT_FALSE(app->IsAnyPrinting());
    EXPECT_TRUE(Frame().IsEnabled(ID_SITE_INFO));
}

TEST_F(MainFrameTest, ThePreviewsCloseBeforeACaseTabAsks)
{
    ASSERT_TRUE(Frame().Dispatch(ID_FILE_PRINT_PREVIEW));
    Pump();
    // Starts as true, so the test also fails if the question never comes up. The state has to be
    // read inside the answer, while the box is open; later it would not show which came first.
    bool previewingWhenAsked = true;
    answers.Add([&](QWidget* w) {
        previewingWhenAsked = Frame().IsPreviewing();
        qobject_cast<QMessageBox*>(w)->button(QMessageBox::No)->click();
    });
    Tab(0)->close();
    Pump();
    EXPECT_FALSE(previewingWhenAsked);
    EXPECT_FALSE(Frame().IsPreviewing());
    EXPECT_EQ(TabTitles().size(), 1u);
}

TEST_F(MainFrameTest, ALockedFlowPaneTakesNoInputButKeepsItsLook)
{
    // The button is put into the pane after the frame was built, so the lock has to cover children
    // added later. It stays enabled, because disabling it would change how it is painted.
    auto* button = new QPushButton(QStringLiteral("現場情報"), Frame().FlowDock()->widget());
    button->resize(120, 30);
    button->show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    Frame().LockFlowPane(true);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(button->isEnabled());
    Frame().LockFlowPane(false);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(MainFrameTest, ShortcutsActAsTheirMenuItems)
{
    // Shortcuts reach only an active window, and the dialog of the first shortcut takes the
    // activation away, so this runs before each key. A failed ASSERT in a lambda leaves only the
    // lambda, not the test.
    const auto activate = [this] {
        Frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    };
    activate();
    answers.Cancel();
    QTest::keyClick(&Frame(), Qt::Key_O, Qt::ControlModifier);
    Pump();
    EXPECT_EQ(answers.LastSeen(), "開く");
    activate();
    answers.Cancel();
    QTest::keyClick(&Frame(), Qt::Key_S, Qt::ControlModifier);
    Pump();
    // The new case has no file yet, so saving asks for a name.
    EXPECT_EQ(answers.LastSeen(), "名前を付けて保存");
}

TEST_F(MainFrameTest, AClosingNoticeWithoutACommandChangesNothing)
{
    Frame().OnDialogClosed(310, 1);
    EXPECT_EQ(Frame().GetCommand(), nullptr);
    EXPECT_EQ(TabTitles(), std::vector<std::string>{"ケース 1"});
}

// Opens no dialog and does nothing; the test only needs a command that can be started and
// recognised by its id.
class NoopCommand : public Command::CommandBase {};

TEST_F(MainFrameTest, ScaffoldsWithoutPilesSayWhyAndStartNothing)
{
    OverrideCommand(ID_SET_SCAFFOLD, [] { return std::make_unique<NoopCommand>(); });
    answers.Button(QMessageBox::Ok);
    // Accepted although nothing starts: the command itself is enabled, and the missing piles are
    // reported in a message box.
    ASSERT_TRUE(Frame().Dispatch(ID_SET_SCAFFOLD));
    Pump();
    EXPECT_EQ(answers.LastSeen(), "杭が配置されていません。");
    EXPECT_EQ(Frame().GetCommand(), nullptr);

    Dataset::CCase& c = *app->GetCaseList().front();
    // One placement with a single pile is enough to let the command start.
    c.placement.placements.resize(1);
    c.placement.placements[0].piles.emplace_back(5, 10, 9, 1);
    ASSERT_TRUE(Frame().Dispatch(ID_SET_SCAFFOLD));
    ASSERT_NE(Frame().GetCommand(), nullptr);
    EXPECT_EQ(Frame().GetCommand()->id, ID_SET_SCAFFOLD);
}

TEST_F(MainFrameTest, TheStatusBarHidesAndShowsFromItsMenuItem)
{
    QAction* item = Frame().Action(ID_VIEW_STATUS_BAR);
    Frame().UpdateCommandUI();
    EXPECT_TRUE(item->isChecked());
    ASSERT_TRUE(Frame().Dispatch(ID_VIEW_STATUS_BAR));
    Frame().UpdateCommandUI();
    EXPECT_FALSE(item->isChecked());
    // isHidden() reports the bar's own state, whereas isVisible() would also be false for a frame
    // that is not shown.
    EXPECT_TRUE(Frame().statusBar()->isHidden());
}

}  // namespace
