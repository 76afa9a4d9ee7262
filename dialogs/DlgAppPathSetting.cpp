/*
 * Edits one stored folder name. The constructor loads it from the services into the line edit,
 * browsing overwrites only that edit, and accept writes the text back, so leaving by キャンセル keeps
 * the stored folder.
 */
#include "dialogs/DlgAppPathSetting.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "dialogs/DialogButtons.h"
#include "model/Services.h"
#include "util/TextUtil.h"

DlgAppPathSetting::DlgAppPathSetting(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("連携ソフトのパス指定"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    folder_ = new QLineEdit(this);
    folder_->setObjectName(QStringLiteral("folder"));
    folder_->setMinimumWidth(360);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("browse"));
    // An auto-default button takes over Enter while it has the focus; switching that off leaves
    // Enter to OK.
    browse->setAutoDefault(false);
    browse->setFixedWidth(32);

    auto* about = new QGroupBox(QStringLiteral("この機能について"), this);
    auto* explanation = new QLabel(QString::fromUtf8(APP_PATH_EXPLANATION), about);
    explanation->setObjectName(QStringLiteral("explanation"));
    explanation->setWordWrap(true);
    // Wide enough that the explanation's lines break where the text breaks them.
    int widest = 0;
    for (const QString& line : explanation->text().split(QLatin1Char('\n')))
        widest = std::max(widest, explanation->fontMetrics().horizontalAdvance(line));
    // The 8 pixels are slack, so that the widest line is not wrapped for want of a pixel.
    explanation->setMinimumWidth(widest + 8);
    auto* aboutLayout = new QVBoxLayout(about);
    aboutLayout->addWidget(explanation);

    QDialogButtonBox* buttons = MakeOkCancelButtons(*this);
    connect(browse, &QPushButton::clicked, this, &DlgAppPathSetting::OnBrowse);

    auto* path = new QHBoxLayout;
    path->addWidget(folder_, 1);
    path->addWidget(browse);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("\"抑止杭\" プログラムのリンク先"), this));
    layout->addLayout(path);
    layout->addWidget(about);
    layout->addWidget(buttons);

    folder_->setText(QString::fromStdString(Services().GetSiblingFolder()));
}

void DlgAppPathSetting::OnBrowse()
{
    // A file is picked, not a folder, and its folder part goes into the edit. Cancelling or an
    // empty selection leaves the typed text alone.
    QFileDialog dialog(this, QStringLiteral("開く"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    folder_->setText(QString::fromStdString(GetPathFolderOrEmpty(dialog.selectedFiles().front().toStdString())));
}

void DlgAppPathSetting::accept()
{
    // Stored before the base class closes the dialog, so a caller that sees Accepted can already
    // read the new folder.
    Services().SetSiblingFolder(folder_->text().toStdString());
    QDialog::accept();
}
