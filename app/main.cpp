#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

#include <ctime>

#include "app/AppStartup.h"
#include "util/Runtime.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("7ORB"));
    QApplication::setApplicationName(QStringLiteral("Vantrella"));
    SetUpApplication(app);
    InstallLibraryDialogs();
    SeedProgramRandom(static_cast<unsigned>(std::time(nullptr)));

    QMainWindow window;
    auto* area = new QMdiArea(&window);
    area->setViewMode(QMdiArea::TabbedView);
    window.setCentralWidget(area);
    window.setWindowTitle(QStringLiteral("Vantrella"));
    window.resize(1280, 800);
    window.show();
    return app.exec();
}
