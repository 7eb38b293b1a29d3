/*
 * Checks that a plain Qt widget can be shown in the test run.
 */
#include <QLabel>
#include <gtest/gtest.h>

TEST(DesktopSmoke, WidgetsRunOffscreen) {
    QLabel label(QStringLiteral("ok"));
    label.show();
    EXPECT_TRUE(label.isVisible());
}
