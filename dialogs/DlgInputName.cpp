/*
 * Asks for one name in a single field whose title and label are built from a kind word. SetName
 * prepares the texts, and accept moves the field's text into name_, so a cancelled dialog still
 * returns the proposal.
 */
#include "dialogs/DlgInputName.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "dialogs/DialogButtons.h"

DlgInputName::DlgInputName(QWidget* parent) : QDialog(parent)
{
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("kind"));
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("name"));
    edit_->setMinimumWidth(240);
    label_->setBuddy(edit_);

    QDialogButtonBox* buttons = MakeOkCancelButtons(*this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(edit_);
    layout->addWidget(buttons);
    setSizeGripEnabled(false);
    // Gives the dialog a usable title and label even before a caller sets its own.
    SetName({}, "地層境界線");
}

void DlgInputName::SetName(const std::string& name, const std::string& kind)
{
    name_ = name;
    setWindowTitle(QString::fromStdString(kind + "の名称"));
    label_->setText(QString::fromStdString(kind + "名"));
    edit_->setText(QString::fromStdString(name));
    // Selected so that typing replaces the proposal at once.
    edit_->selectAll();
}

void DlgInputName::accept()
{
    name_ = edit_->text().toStdString();
    QDialog::accept();
}
