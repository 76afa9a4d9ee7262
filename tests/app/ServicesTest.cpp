/*
 * Exercises what the application object offers for reaching the cases, their views and the active
 * drawing context, and the showing and hiding of the splash window. The fixture starts the program
 * with one case through an answered site dialog; the tests then close it, add a second one or ask
 * for the lists, and compare the case list with the tabs shown.
 */
#include <gtest/gtest.h>

#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "app/SplashWnd.h"
#include "app/VantrellaView.h"
#include "dialogs/CommandIds.h"
#include "dialogs/DlgSiteSetting.h"
#include "tests/app/AppFixture.h"

namespace {

class ServicesTest : public AppFixture {
protected:
    void SetUp() override
    {
        AnswerSiteDialog();
        Start();
    }
};

TEST_F(ServicesTest, WithoutACaseThereIsNothingCurrent)
{
    answers.Button(QMessageBox::Yes);
    Tab(0)->close();
    Pump();
    EXPECT_TRUE(app->GetCaseList().empty());
    EXPECT_EQ(app->GetCurrentCase(), nullptr);
    EXPECT_EQ(Frame().GetActiveCaseView(), nullptr);
    EXPECT_EQ(app->GetActiveDrawContext(), nullptr);
    EXPECT_FALSE(app->IsPreviewing());
}

TEST_F(ServicesTest, RemovingTheFirstCaseMovesTheSecondUp)
{
    AnswerSiteDialog([](DlgSiteSetting& d) { d.FieldEdit(DlgSiteSetting::CASE_NAME)->setText(QStringLiteral("二番目")); });
    ASSERT_TRUE(Frame().Dispatch(ID_ADD_CASE));
    Pump();
    Dataset::CCase* second = app->GetCaseList()[1];
    app->RemoveCase(0);
    // Index 5 is past the end of the list, which has to stay as it is; the same goes for title 3
    // below.
    app->RemoveCase(5);
    ASSERT_EQ(app->GetCaseList().size(), 1u);
    EXPECT_EQ(app->GetCaseList()[0], second);
    EXPECT_EQ(TabTitles(), std::vector<std::string>{"二番目"});
    app->SetCaseTitle(0, "改名");
    app->SetCaseTitle(3, "無い");
    EXPECT_EQ(TabTitles(), std::vector<std::string>{"改名"});
}

TEST_F(ServicesTest, EveryCaseComesWithTheContextOfItsView)
{
    const auto list = app->GetCaseViewList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].first, app->GetCaseList()[0]);
    // Addresses are compared: the list has to hand out the view's own context, not a copy.
    EXPECT_EQ(list[0].second, &Frame().GetActiveCaseView()->context);
    EXPECT_EQ(app->GetActiveDrawContext(), list[0].second);
}

TEST_F(ServicesTest, TheSplashShowsOnceAndOnlyWhenEnabled)
{
    CSplashWnd::EnableSplashScreen(false);
    EXPECT_EQ(CSplashWnd::ShowSplashScreen(nullptr), nullptr);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    CSplashWnd::EnableSplashScreen(true);
    CSplashWnd* first = CSplashWnd::ShowSplashScreen(nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->size(), QSize(500, 400));
    EXPECT_EQ(CSplashWnd::ShowSplashScreen(nullptr), first);
    CSplashWnd::HideSplashScreen();
    // Hiding again with the splash already dismissed has to do no harm.
    CSplashWnd::HideSplashScreen();
    Pump();
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
}

}  // namespace
