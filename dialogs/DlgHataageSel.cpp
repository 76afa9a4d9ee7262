/*
 * Lets the user pick one labelled point of the planned terrain and gives back its x. The
 * constructor collects the labelled points once, with points_ mapping each list entry to its
 * terrain index. ShowX follows the selection, while accept reads x again from the terrain, so the
 * terrain's points must not change while the dialog is open.
 */
#include "dialogs/DlgHataageSel.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "dialogs/DialogButtons.h"
#include "model/Services.h"
#include "util/TextUtil.h"

namespace {

QString Q(const char* text) { return QString::fromUtf8(text); }

// Null for a missing case or one without lines; callers that index the result rely on points_
// being non-empty, which implies a terrain.
const Dataset::CLine* Terrain(const Dataset::CCase* c)
{
    return c && !c->lines.empty() ? &c->lines[Dataset::LINE_PLANNED_TERRAIN] : nullptr;
}

}  // namespace

DlgHataageSel::DlgHataageSel(Dataset::CCase* c, QWidget* parent) : QDialog(parent), case_(c)
{
    setWindowTitle(Q("旗上げ位置より代入"));
    list_ = new QComboBox(this);
    list_->setObjectName(QStringLiteral("c1101"));
    list_->setMinimumWidth(180);
    x_ = new QLabel(this);
    x_->setObjectName(QStringLiteral("c1102"));
    x_->setMinimumWidth(100);
    x_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    x_->setFrameShape(QFrame::Panel);
    x_->setFrameShadow(QFrame::Sunken);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(Q("旗上げ名"), this), 0, 0);
    fields->addWidget(list_, 0, 1);
    fields->addWidget(new QLabel(Q("X="), this), 1, 0, Qt::AlignRight);
    fields->addWidget(x_, 1, 1);
    QDialogButtonBox* buttons = MakeOkCancelButtons(*this);
    connect(list_, &QComboBox::currentIndexChanged, this, &DlgHataageSel::ShowX);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    FillFlags();
}

void DlgHataageSel::FillFlags()
{
    const Dataset::CLine* terrain = Terrain(case_);
    if (!terrain)
        return;
    // addItem selects the first entry of an empty list by itself; without the blocker ShowX would
    // run in mid-fill.
    const QSignalBlocker blocker(list_);
    for (size_t i = 0; i < terrain->points.size(); ++i) {
        if (!terrain->points[i].HasLabel())
            continue;
        // With labels on points 2 and 5, points_ holds {2, 5}, and list entry 1 leads to point 5.
        points_.push_back(static_cast<int>(i));
        list_->addItem(QString::fromStdString(terrain->points[i].GetLabel()));
    }
    // A single label is preselected; with several none is, so that the user has to choose.
    list_->setCurrentIndex(points_.size() == 1 ? 0 : -1);
    ShowX();
}

void DlgHataageSel::ShowX()
{
    const int index = list_->currentIndex();
    if (index < 0 || index >= static_cast<int>(points_.size()))
        return;
    result_ = Terrain(case_)->points[points_[index]].x;
    x_->setText(QString::fromStdString(FormatDouble(result_, 3)));
}

// Checked here because a constructor cannot end the dialog. A missing terrain gives the same
// message as one without labels.
int DlgHataageSel::exec()
{
    if (points_.empty()) {
        Services().AppMessageBox("旗上げがありません", MB_OK | MB_ICONWARNING);
        setResult(Rejected);
        return Rejected;
    }
    return QDialog::exec();
}

void DlgHataageSel::accept()
{
    const int index = list_->currentIndex();
    if (index < 0 || index >= static_cast<int>(points_.size())) {
        Services().AppMessageBox("旗上げを選択してください", MB_OK | MB_ICONWARNING);
        return;
    }
    result_ = Terrain(case_)->points[points_[index]].x;
    QDialog::accept();
}
