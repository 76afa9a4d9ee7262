/*
 * Checks the dialog that asks for a name: the wording built from the kind word, and what the
 * caller gets back once the dialog closes. SetName is called before the dialog is shown and
 * supplies the title, the label and the proposed text. Confirming, by Enter or the OK button,
 * makes GetName return the typed text, even an empty one. Cancelling leaves it returning the
 * proposed name, whatever stands in the edit box.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "dialogs/DlgInputName.h"
#include "tests/support/ImageInk.h"
#include "tests/support/TableRow.h"

namespace {

struct KindRow : table::Row {
    const char* kind;
    const char* proposed;
    const char* title;
    const char* label;
};

class InputNameKinds : public testing::TestWithParam<KindRow> {};

TEST_P(InputNameKinds, TitleAndLabelComeFromTheKindWord)
{
    const KindRow& row = GetParam();
    DlgInputName dialog;
    // The title is the kind word plus "の名称" and the label is the kind word plus "名": 配置範囲 gives
    // 配置範囲の名称 and 配置範囲名.
    dialog.SetName(row.proposed, row.kind);
    EXPECT_EQ(dialog.windowTitle().toStdString(), row.title);
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("kind"))->text().toStdString(), row.label);
    EXPECT_EQ(dialog.NameEdit()->text().toStdString(), row.proposed);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, InputNameKinds,
    testing::Values(KindRow{"NewBoundaryLineIsMisnamed", "地層境界線", "地層境界-2", "地層境界線の名称", "地層境界線名"},
                    KindRow{"RenamedBoundaryKeepsNoKindWord", "地層名の設定", "粘性土", "地層名の設定の名称",
                            "地層名の設定名"},
                    KindRow{"NewRangeIsMisnamed", "配置範囲", "範囲 1", "配置範囲の名称", "配置範囲名"}),
    table::RowName());

class InputNameDialogTest : public testing::Test {
protected:
    void Open()
    {
        dialog.SetName("地層境界-2", "地層境界線");
        dialog.show();
        // Focus and key handling depend on an active window, so this wait comes before setFocus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.NameEdit()->setFocus();
    }
    // What a Japanese input method sends when the user confirms a conversion.
    void Commit(const QString& text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(dialog.NameEdit(), &event);
    }

    DlgInputName dialog;
};

TEST_F(InputNameDialogTest, EnterTakesTheTypedName)
{
    Open();
    // Committed text is inserted at the cursor, so the proposed name has to go first.
    dialog.NameEdit()->clear();
    Commit(QStringLiteral("砂質土層の下面"));
    QTest::keyClick(dialog.NameEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetName(), "砂質土層の下面");
}

TEST_F(InputNameDialogTest, AnEmptyNameIsTaken)
{
    Open();
    dialog.NameEdit()->clear();
    dialog.findChild<QPushButton*>(QStringLiteral("ok"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetName(), "");
}

TEST_F(InputNameDialogTest, CancelKeepsTheProposedName)
{
    Open();
    dialog.NameEdit()->setText(QStringLiteral("別の名前"));
    QTest::keyClick(dialog.NameEdit(), Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.GetName(), "地層境界-2");
}

TEST_F(InputNameDialogTest, Picture)
{
    Open();
    const QImage image = dialog.grab().toImage();
    EXPECT_TRUE(ink::SaveForLooking(image, "input_name_dialog.png"));
}

}  // namespace
