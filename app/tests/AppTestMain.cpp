#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "AppTestEnv.h"
#include "Application.h"
#include "ForkedTests.h"
#include "TestDisplay.h"
#include "TestFonts.h"

#ifndef APP_TEST_PLATFORM
#define APP_TEST_PLATFORM "offscreen"
#endif

// Stops the pollers a test left waiting once it has ended (AppTestEnv.h).
class StopTestPollers : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { stopTestPollers(); }
};

// One application object for the whole test program (widgets need it; the
// managers read the application folder from it). HOME and TMPDIR point into a
// folder of the program's own, so the process-wide managers (folders, settings)
// never touch the user's.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();  // listing needs no display

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", APP_TEST_PLATFORM);
    const bool onDisplay = qgetenv("QT_QPA_PLATFORM") == "xcb";
    // Each test forked from here when asked starts with the driver loaded.
    if (onDisplay)
        testkit::keepGraphicsDriverLoaded();
    const int forked = testkit::runForkedTests();
    if (forked >= 0)
        return forked;

    QTemporaryDir sandbox;
    if (!sandbox.isValid())
        return 2;
    const QString home = sandbox.filePath("home");
    const QString tmp = sandbox.filePath("tmp");
    QDir().mkpath(home);
    QDir().mkpath(tmp);
    qputenv("HOME", QFile::encodeName(home));
    qputenv("TMPDIR", QFile::encodeName(tmp));
    // Nor the desktop's session bus: a socket that is not there. Without an address every
    // process with a window (the program's too) asked the bus launcher for one (Qt looks for
    // a global menu bar), forking the whole test process each time.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(sandbox.filePath("no-session-bus")));

    // The online services reach nothing but loopback: both mirrors and the mail
    // server refuse at once unless a test points them at its stand-ins.
    if (!qEnvironmentVariableIsSet("TESSOR_DUVIRE_MIRRORS"))
        qputenv("TESSOR_DUVIRE_MIRRORS", "http://127.0.0.1:1/ http://127.0.0.1:1/");
    if (!qEnvironmentVariableIsSet("TESSOR_DUVIRE_SMTP"))
        qputenv("TESSOR_DUVIRE_SMTP", "127.0.0.1:1");

    // The same fonts on every machine, for this program and the ones it starts.
    testkit::useTestFonts();

    if (onDisplay && !testkit::prepareDisplay())
        return 1;
#ifdef APP_TEST_APPLICATION
    // The application's own object, with its handling of system events.
    Application app(argc, argv);
#else
    QApplication app(argc, argv);
#endif
    Application::initResources();
    ::testing::UnitTest::GetInstance()->listeners().Append(new StopTestPollers);
    return RUN_ALL_TESTS();
}
