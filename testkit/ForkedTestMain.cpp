#include <gtest/gtest.h>

#include "ForkedTests.h"

// GoogleTest's main, each test in a process of its own when asked (ForkedTests.h).
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const int forked = testkit::runForkedTests();
    if (forked >= 0)
        return forked;
    return RUN_ALL_TESTS();
}
