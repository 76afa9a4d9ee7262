/*
 * Builds the About box in its constructor and supplies the version text and the read-me action it
 * uses. Picture and texts stand side by side above a row with the read-me button on the left and
 * OK on the right. The widgets have the dialog as parent, which deletes them with it.
 */
#include "dialogs/AboutDlg.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

#include "dialogs/Artwork.h"
#include "util/Runtime.h"
#include "util/TextUtil.h"

// The shorter forms cut digits off and do not round up: 199 would give "1", "1.9" and "1.99".
std::string GetVersionText(int mode)
{
    // A double, because an integer division by 100 would lose the decimals.
    const double v = VERSION_NUMBER;
    switch (mode) {
    case -1: return {};
    case 0: return FormatDouble(std::floor(v / 100), 0);
    case 1: return FormatDouble(std::floor(v / 10) / 10, 1);
    default: return FormatDouble(v / 100, 2);
    }
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("バージョン情報"));
    auto* picture = new QLabel(this);
    picture->setPixmap(AboutPicture());

    auto* name = new QLabel(QStringLiteral("Drevmark"), this);
    QFont nameFont(QStringLiteral("メイリオ"));
    nameFont.setPointSize(16);
    nameFont.setBold(true);
    name->setFont(nameFont);
    auto* version = new QLabel(QString::fromStdString(" Version " + GetVersionText(2)), this);
    version->setObjectName(QStringLiteral("version"));
    version->setFont(QFont(QStringLiteral("メイリオ"), 10));
    auto* purpose = new QLabel(QStringLiteral("抑止杭の配置計画と杭縦断図"), this);

    auto* readme = new QPushButton(QStringLiteral("Readme表示"), this);
    // Otherwise Enter could open the read-me file while this button has the focus.
    readme->setAutoDefault(false);
    connect(readme, &QPushButton::clicked, this, [] { OpenReadme(); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addWidget(version);
    texts->addWidget(purpose);
    texts->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addSpacing(12);
    top->addLayout(texts, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(readme);
    bottom->addStretch();
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);
}

void CAboutDlg::OpenReadme()
{
    // fromLocalFile keeps characters such as "#" in the path from being read as URL syntax.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(GetProgramFolder() + "Readme.txt")));
}
