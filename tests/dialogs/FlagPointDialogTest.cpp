/*
 * Tests the dialog that picks an X from the labelled points of the planned terrain, its use from
 * the placement dialog, and the explanation picture. Label rewrites the terrain line before a
 * dialog opens. Where a dialog runs modally, the test first queues an action with modal.Add,
 * because exec or the opening click does not return until that dialog closes.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "dialogs/DlgHataageSel.h"
#include "dialogs/DlgSetumei1.h"
#include "tests/dialogs/PlacementFixture.h"
#include "tests/support/ImageInk.h"

namespace {

using Texts = std::vector<std::string>;

class FlagPointTest : public PlacementFixture {
protected:
    // The planned terrain with labels on some of its points.
    void Label(std::vector<std::pair<double, const char*>> points)
    {
        c.lines[Dataset::LINE_PLANNED_TERRAIN].points.clear();
        // A null label makes a plain point, which the dialog must leave out. The level falls by 1
        // for every 4 of X, from 30.1 at 0 to 20.1 at 40.
        for (const auto& [x, label] : points) {
            Dataset::CVertex v(x, 30.1 - x / 4);
            if (label)
                v.SetLabel(label);
            c.lines[Dataset::LINE_PLANNED_TERRAIN].points.push_back(v);
        }
    }
    static QStringList Items(const QComboBox* list)
    {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        return items;
    }
};

TEST_F(FlagPointTest, LabelledPointsAreListedInPointOrder)
{
    Label({{0, "始点"}, {12.3456, nullptr}, {25.5, "終点"}, {40, nullptr}});
    DlgHataageSel flags(&c, nullptr);
    EXPECT_EQ(Items(flags.FlagList()), (QStringList{QStringLiteral("始点"), QStringLiteral("終点")}));
    // With two flags nothing is chosen in advance, and the X text stays empty until one is.
    EXPECT_EQ(flags.FlagList()->currentIndex(), -1);
    EXPECT_EQ(flags.XText()->text(), QString());
    // Index 1 is the second flag but the third terrain point, so the X must be 25.5 and not the
    // 12.3456 of the plain point between.
    flags.FlagList()->setCurrentIndex(1);
    EXPECT_EQ(flags.XText()->text(), QStringLiteral("25.500"));
    modal.Add([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    EXPECT_EQ(flags.exec(), QDialog::Accepted);
    EXPECT_EQ(flags.GetResult(), 25.5);
}

TEST_F(FlagPointTest, ATerrainWithoutLabelsSaysSoAndCancels)
{
    Label({{0, nullptr}, {40, nullptr}});
    DlgHataageSel flags(&c, nullptr);
    // No action is queued, so the dialog has to end by itself after its message.
    EXPECT_EQ(flags.exec(), QDialog::Rejected);
    EXPECT_EQ(Messages(), (Texts{"旗上げがありません"}));
    EXPECT_FALSE(flags.isVisible());
}

TEST_F(FlagPointTest, OkWithoutAChoiceAsksForOne)
{
    Label({{0, "始点"}, {40, "終点"}});
    DlgHataageSel flags(&c, nullptr);
    // Shown without exec: the refused accept leaves the dialog open, and exec would then not
    // return.
    flags.show();
    flags.accept();
    EXPECT_EQ(Messages(), (Texts{"旗上げを選択してください"}));
    EXPECT_TRUE(flags.isVisible());
}

TEST_F(FlagPointTest, TheBaseXComesFromTheChosenFlag)
{
    Label({{0, nullptr}, {17.25, "BV-1"}, {40, nullptr}});
    c.placement.placements[0].how = Dataset::ALLOCATE_FROM_BASE;
    Open();
    // Typed but not yet stored, to show that taking over the flag's X does not reload the other
    // fields from the case.
    Type(DlgPlacement::IDC_PITCH, "3");
    // A single flag is chosen already.
    modal.Add([](QWidget* w) {
        auto* flags = qobject_cast<DlgHataageSel*>(w);
        ASSERT_NE(flags, nullptr);
        EXPECT_EQ(flags->XText()->text(), QStringLiteral("17.250"));
        flags->accept();
    });
    Click(DlgPlacement::IDC_FROM_FLAG);
    // Proves that the queued action ran, and with it the checks inside it.
    EXPECT_EQ(modal.Pending(), 0u);
    EXPECT_EQ(Field(DlgPlacement::IDC_BASE_X)->text(), QStringLiteral("17.25"));
    EXPECT_EQ(Field(DlgPlacement::IDC_PITCH)->text(), QStringLiteral("3")) << "the other fields keep what they show";
    // The flag's X reaches the case with the update; until then it is looked up in the field only.
    Click(DlgPlacement::IDC_UPDATE);
    EXPECT_EQ(c.placement.placements[0].base_x, 17.25);
}

TEST_F(FlagPointTest, WithoutFlagsTheBaseXStays)
{
    Label({{0, nullptr}, {40, nullptr}});
    c.placement.placements[0].how = Dataset::ALLOCATE_FROM_BASE;
    Open();
    Click(DlgPlacement::IDC_FROM_FLAG);
    EXPECT_EQ(Messages(), (Texts{"旗上げがありません"}));
    // The field keeps the 50 it showed at opening.
    EXPECT_EQ(Field(DlgPlacement::IDC_BASE_X)->text(), QStringLiteral("50"));
}

TEST(ExplanationPicture, ShowsThePilesTheSurveyLineAndTheirWords)
{
    const QImage picture = DlgSetumei1::Picture();
    EXPECT_EQ(picture.size(), QSize(760, 459));
    ink::SaveForLooking(picture, "explanation.png");
    // Red piles along the row, across the blue survey line in the middle.
    const QRect red = ink::Bounds(picture, picture.rect(), ink::Near(QColor(214, 30, 30), 50));
    // The limits of 100 on either side of the 760 pixel width make the row span nearly the whole
    // picture, and 380 below is its middle.
    EXPECT_LT(red.left(), 100);
    EXPECT_GT(red.right(), 660);
    const QRect blue = ink::Bounds(picture, picture.rect(), ink::Near(QColor(30, 80, 170), 50));
    EXPECT_NEAR(blue.center().x(), 380, 40);
    // The words are drawn, not boxes: the title's ink has the strokes of 平面図.
    const QRect title(18, 12, 90, 34);
    EXPECT_GT(ink::Count(picture, title), 150);
}

TEST_F(FlagPointTest, ExplainOpensThePictureAndClosesWithItsButton)
{
    Open();
    modal.Add([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("説明"));
        // The label and the button are found by their object names, so these names must stay as
        // they are.
        auto* picture = w->findChild<QLabel*>(QStringLiteral("c1095"));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->pixmap().size(), QSize(760, 459));
        w->findChild<QPushButton*>(QStringLiteral("close"))->click();
    });
    Click(DlgPlacement::IDC_EXPLAIN);
    EXPECT_EQ(modal.Pending(), 0u);
    EXPECT_TRUE(dialog->isVisible());
}

}  // namespace
