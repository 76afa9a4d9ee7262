#include "app/AppStartup.h"

#include <QApplication>
#include <QFileDialog>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <clocale>

#include "util/Runtime.h"
#include "platform/section/T_PqrbIn.h"

void SetUpApplication(QApplication& app)
{
    // Qt applies the user's locale to the C library; numbers in files and grids
    // must not follow it.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());

    // The drawings and workbooks name the Windows face; IPAGothic has the same metrics.
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QStringLiteral("MS UI Gothic"), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QStringLiteral("メイリオ"), QStringLiteral("IPAPGothic"));

    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);

    SetPumpMessagesHook([] { QApplication::processEvents(); });
}

void InstallLibraryDialogs()
{
    T_PqrbIn_SetFileChooser([] {
        const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow(), QStringLiteral("CAD ファイル読込"),
                                                          QString(), QStringLiteral("DXF ファイル (*.dxf);;すべてのファイル (*)"));
        return path.toStdString();
    });
}
