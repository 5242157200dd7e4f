// Tests with known ends, run by test_ForkedTests.cpp through the forked runner: never
// registered with CTest themselves.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ForkedTests.h"

namespace {
bool g_touched = false;
}

TEST(Probe, Passes)
{
    EXPECT_EQ(2 + 2, 4);
}

TEST(Probe, Fails)
{
    ADD_FAILURE() << "failing on purpose";
}

TEST(Probe, Aborts)
{
    std::abort();
}

TEST(Probe, SetsState)
{
    g_touched = true;
}

// Declared after SetsState: in one process it sees that test's change.
TEST(Probe, SeesNoStateOfAnotherTest)
{
    EXPECT_FALSE(g_touched);
}

// Another suite: with the suites' tests sharing a process, still none of Probe's state.
TEST(OtherProbe, SeesNoStateOfAnotherSuite)
{
    EXPECT_FALSE(g_touched);
}

// A suite that shares its process wherever the others take one each: its second test
// passes only after its first in the same process.
TESTKIT_SUITE_SHARES_PROCESS(SharedProbe);
namespace {
bool g_shared = false;
}

TEST(SharedProbe, SetsState)
{
    g_shared = true;
}

TEST(SharedProbe, SeesTheStateOfTheTestBefore)
{
    EXPECT_TRUE(g_shared);
}

// Passes, then its process ends with a failure (as a leak check at exit would).
TEST(ExitProbe, PassesThenItsProcessFails)
{
    std::atexit([] { _exit(3); });
}

// Starts a sleeping process, writes its id to $PROBE_PID_FILE and never ends.
TEST(Probe, Hangs)
{
    const pid_t child = fork();
    if (child == 0) {
        execlp("sleep", "sleep", "300", static_cast<char*>(nullptr));
        _exit(127);
    }
    if (FILE* f = std::fopen(std::getenv("PROBE_PID_FILE"), "w")) {
        std::fprintf(f, "%d\n", static_cast<int>(child));
        std::fclose(f);
    }
    for (;;)
        pause();
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const char* timeout = std::getenv("PROBE_TIMEOUT");
    const int forked = testkit::runForkedTests(timeout ? std::atoi(timeout) : 600);
    if (forked >= 0)
        return forked;
    return RUN_ALL_TESTS();
}
