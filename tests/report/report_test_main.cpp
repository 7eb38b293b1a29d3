#include <QGuiApplication>
#include <gtest/gtest.h>

// A Qt Gui application and no widgets, as the command-line program would have; the offscreen
// platform unless another is named.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
