#include <QCoreApplication>

#include <gtest/gtest.h>

#include "ForkedTests.h"

// QProcess, the process id and the shared-memory markers want an application object: one
// per test process, so made after the tests are forked.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const int forked = testkit::runForkedTests();
    if (forked >= 0)
        return forked;
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
