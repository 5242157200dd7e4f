#ifndef QUILLON_TESTKIT_EXPOSED_H
#define QUILLON_TESTKIT_EXPOSED_H

#include <QTest>
#include <QWidget>

// A window's first exposure waits on the X server and, for an OpenGL view, on the
// driver: with every core busy (a sanitizer build among other test programs) that takes
// far longer than QTest's default of five seconds. The bound only ends a run that would
// hang; a shown window returns at once.
inline bool waitExposed(QWidget* window)
{
    return QTest::qWaitForWindowExposed(window, 60000);
}

#endif
