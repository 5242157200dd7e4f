#include <QApplication>

#include <gtest/gtest.h>

// One application object for the whole test program (widgets need it; the
// managers read the application folder from it).
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Widgets are tested off screen unless a platform is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
