#pragma once
// The placement dialog on the small slope of tests/support/SlopeSection.h,
// in a windowless program: the case is the current case (pile generation
// reads it), message boxes are answered from `services.answers`, and the
// dialogs that open from it are answered from `modal`.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/DlgPlacement.h"
#include "dialogs/GridCell.h"
#include "model/CaseListServices.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/SlopeSection.h"

class PlacementFixture : public testing::Test {
protected:
    PlacementFixture() : c(*services.NewCaseDocument())
    {
        SetSlopeSection(c);
        c.placement.AddRange();
        c.placement.placements[0].GeneratePiles();
        c.SetModified(0);
    }

    DlgPlacement& Open()
    {
        dialog = std::make_unique<DlgPlacement>(&c, nullptr);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return *dialog;
    }

    QLineEdit* Field(int id) const { return qobject_cast<QLineEdit*>(dialog->GetControl(id)); }
    QPushButton* Button(int id) const { return qobject_cast<QPushButton*>(dialog->GetControl(id)); }
    QCheckBox* Check(int id) const { return qobject_cast<QCheckBox*>(dialog->GetControl(id)); }
    QComboBox* RangeList() const { return qobject_cast<QComboBox*>(dialog->GetControl(DlgPlacement::IDC_RANGE_LIST)); }

    // Types into a field as a user does: the old text selected and replaced,
    // Japanese text confirmed from the input method.
    static void TypeInto(QLineEdit* edit, const char* text)
    {
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        const QString typed = QString::fromUtf8(text);
        bool ascii = true;
        for (const QChar ch : typed)
            ascii = ascii && ch.unicode() < 0x80;
        if (ascii) {
            QTest::keyClicks(edit, typed);
            return;
        }
        QInputMethodEvent event;
        event.setCommitString(typed);
        QApplication::sendEvent(edit, &event);
    }
    void Type(int id, const char* text) { TypeInto(Field(id), text); }
    void Click(int id)
    {
        QPushButton* button = Button(id);
        ASSERT_NE(button, nullptr) << "no button " << id;
        ASSERT_TRUE(button->isEnabled()) << "button " << id << " is disabled";
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    void ChooseRange(int index)
    {
        QComboBox* list = RangeList();
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    // The texts of the message boxes shown so far, then forgotten.
    std::vector<std::string> Messages()
    {
        std::vector<std::string> texts;
        for (const CCaseListServices::Message& m : services.messages)
            texts.push_back(m.text);
        services.messages.clear();
        return texts;
    }
    std::vector<double> PileXs(int range = 0) const
    {
        std::vector<double> xs;
        for (const Dataset::CPile& p : c.placement.placements.at(range).piles)
            xs.push_back(p.x);
        return xs;
    }
    int FocusedControl() const
    {
        for (int id = 1; id < 2000; ++id)
            if (dialog->GetControl(id) && dialog->GetControl(id) == QApplication::focusWidget())
                return id;
        return 0;
    }

    ScopedCaseListServices services;
    Dataset::CCase& c;
    ModalAnswers modal;
    std::unique_ptr<DlgPlacement> dialog;
};
