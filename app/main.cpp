/*
 * Sets up Qt and its dialogs before the application object exists; a failed InitInstance returns 1
 * without entering the event loop or calling ExitInstance.
 */
#include <QApplication>

#include "app/AppStartup.h"
#include "app/VantrellaApp.h"

int main(int argc, char* argv[])
{
    QApplication qtApp(argc, argv);
    SetUpApplication(qtApp);
    InstallLibraryDialogs();

    CVantrellaApp app;
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    if (!app.InitInstance(arguments))
        return 1;
    const int code = QApplication::exec();
    app.ExitInstance();
    return code;
}
