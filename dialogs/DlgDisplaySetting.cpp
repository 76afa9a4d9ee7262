/*
 * Lets the user flip two flags of the shared application settings and see the drawing follow. The
 * constructor copies the settings into undo_ before any box can change them. Each click goes
 * through OnShowFlag, which writes both boxes to the settings and has the active view redrawn;
 * accept does so once more.
 */
#include "dialogs/DlgDisplaySetting.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

#include "dialogs/DialogButtons.h"
#include "model/Services.h"

DlgDisplaySetting::DlgDisplaySetting(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("図面の表示設定"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setMinimumWidth(260);
    dimensions_ = new QCheckBox(QStringLiteral("層毎の削孔長寸法を表示"), this);
    scaffolds_ = new QCheckBox(QStringLiteral("足場工の表示"), this);
    dimensions_->setObjectName(QStringLiteral("showDimensions"));
    scaffolds_->setObjectName(QStringLiteral("showScaffold"));

    QDialogButtonBox* buttons = MakeOkCancelButtons(*this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dimensions_);
    layout->addWidget(scaffolds_);
    layout->addSpacing(8);
    layout->addWidget(buttons);

    if (const CAppSetting* setting = Services().GetAppSetting()) {
        undo_ = *setting;
        // The file keeps up with the switches; the undo copy does not rely on it.
        setting->Save();
        dimensions_->setChecked(setting->show_sakukou_dim);
        scaffolds_->setChecked(setting->show_scaffold);
    }
    // clicked, unlike toggled, is not emitted by setChecked(), so setting a box from code does not
    // reach OnShowFlag.
    connect(dimensions_, &QCheckBox::clicked, this, &DlgDisplaySetting::OnShowFlag);
    connect(scaffolds_, &QCheckBox::clicked, this, &DlgDisplaySetting::OnShowFlag);
}

void DlgDisplaySetting::OnShowFlag()
{
    if (CAppSetting* setting = Services().GetAppSetting()) {
        setting->show_sakukou_dim = dimensions_->isChecked();
        setting->show_scaffold = scaffolds_->isChecked();
    }
    Services().InvalidateActiveView();
}

void DlgDisplaySetting::accept()
{
    OnShowFlag();
    QDialog::accept();
}

// Puts back the whole settings object, not just the two flags, and redraws the view from it.
void DlgDisplaySetting::reject()
{
    if (CAppSetting* setting = Services().GetAppSetting())
        *setting = undo_;
    Services().InvalidateActiveView();
    QDialog::reject();
}
