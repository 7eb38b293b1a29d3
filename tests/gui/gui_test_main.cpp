#include "gui/shell/desktop_application.h"

#include <gtest/gtest.h>

// Widgets need one application object for the whole test program; the offscreen platform is
// the default so the tests run without a display. It is the desktop's own application
// object, so errors escaping event handlers reach the handler as in the program.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    tcerj::gui::DesktopApplication app(argc, argv);
    // Windows come and go all through the tests; none of them ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
