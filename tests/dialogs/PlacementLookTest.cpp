/*
 * Shows four placement dialogs, checks that their visible captions have room for their text, and
 * saves a picture of each for a person to look at. The fixture opens the first one; the other
 * three are built on the stack after it. The pictures are not compared with anything, so only the
 * width check can fail a run.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>

#include "dialogs/DlgHataageSel.h"
#include "dialogs/DlgPlacementSetting.h"
#include "dialogs/DlgSetumei1.h"
#include "tests/dialogs/PlacementFixture.h"
#include "tests/support/ImageInk.h"

namespace {

// Every caption of a shown dialog has the room its text needs.
void ExpectNothingCutOff(QWidget& dialog)
{
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty()) {
            // An expectation, not an assertion, so one run also reports the other captions that
            // are cut off.
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        }
    }
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (button->isVisible()) {
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
        }
    }
}

class PlacementLook : public PlacementFixture {};

TEST_F(PlacementLook, EveryCaptionHasRoomAndThePicturesAreSaved)
{
    Open();
    ExpectNothingCutOff(*dialog);
    ink::SaveForLooking(dialog->grab().toImage(), "placement-dialog.png");

    DlgPlacementSetting setting(&c, nullptr);
    setting.show();
    ExpectNothingCutOff(setting);
    ink::SaveForLooking(setting.grab().toImage(), "placement-setting.png");

    c.lines[0].points[1].SetLabel("終点");
    DlgHataageSel flags(&c, nullptr);
    flags.show();
    ExpectNothingCutOff(flags);
    ink::SaveForLooking(flags.grab().toImage(), "flag-point.png");

    DlgSetumei1 explain(nullptr);
    explain.show();
    ExpectNothingCutOff(explain);
    ink::SaveForLooking(explain.grab().toImage(), "explanation-dialog.png");
}

}  // namespace
