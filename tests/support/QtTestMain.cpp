// main of the tests that need a QApplication. Test discovery runs the program
// with --gtest_list_tests outside the test environment, so the listing must not
// create an application; every other run gets one on the offscreen platform
// unless the caller chose a platform.

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <cstring>

#include "app/AppStartup.h"

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) {
            testing::InitGoogleTest(&argc, argv);
            return RUN_ALL_TESTS();
        }
    }
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    SetUpApplication(app);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
