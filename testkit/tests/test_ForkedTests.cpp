#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>

namespace {

struct ProbeRun {
    int code = -1;
    std::string out;
};

// The probe program with `env` (assignments for the shell) and a test filter; its output
// and exit code.
ProbeRun runProbe(const std::string& env, const std::string& filter)
{
    const std::string command = env + " " FORKED_TESTS_PROBE " --gtest_filter='" + filter + "' 2>&1";
    ProbeRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

int countOf(const std::string& text, const std::string& what)
{
    int count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

const char* kForked = "QUILLON_FORK_TESTS=1";
const char* kEndingTests = "Probe.*-Probe.Hangs";

}  // namespace

TEST(ForkedTests, EachTestRunsInAProcessOfItsOwnAndEveryFailureFailsTheRun)
{
    const ProbeRun forked = runProbe(kForked, kEndingTests);
    EXPECT_EQ(forked.code, 1) << forked.out;
    EXPECT_NE(forked.out.find("5 tests, each in a process of its own: 3 passed, 2 failed."), std::string::npos)
        << forked.out;
    EXPECT_NE(forked.out.find("[  FAILED  ] Probe.Fails (exit code 1)"), std::string::npos) << forked.out;
    EXPECT_NE(forked.out.find("[  FAILED  ] Probe.Aborts (signal 6"), std::string::npos) << forked.out;
    EXPECT_EQ(forked.out.find("FAILED  ] Probe.SeesNoStateOfAnotherTest"), std::string::npos) << forked.out;

    // The same tests in one process: the state of one reaches the next.
    const ProbeRun alone = runProbe("", "Probe.SetsState:Probe.SeesNoStateOfAnotherTest");
    EXPECT_EQ(alone.code, 1) << alone.out;
    EXPECT_NE(alone.out.find("[  FAILED  ] Probe.SeesNoStateOfAnotherTest"), std::string::npos) << alone.out;
}

TEST(ForkedTests, PassingTestsEndTheRunWithZero)
{
    const ProbeRun run = runProbe(kForked, "Probe.Passes:Probe.SetsState:Probe.SeesNoStateOfAnotherTest");
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("3 tests, each in a process of its own: 3 passed, 0 failed."), std::string::npos)
        << run.out;
}

TEST(ForkedTests, TheShardsTogetherRunEveryTestOnce)
{
    const std::string total = std::string(kForked) + " GTEST_TOTAL_SHARDS=3 GTEST_SHARD_INDEX=";
    std::string all;
    for (int shard = 0; shard < 3; ++shard) {
        const ProbeRun run = runProbe(total + std::to_string(shard), kEndingTests);
        all += run.out;
    }
    for (const char* test : {"Passes", "Fails", "Aborts", "SetsState", "SeesNoStateOfAnotherTest"})
        EXPECT_EQ(countOf(all, std::string("[ RUN      ] Probe.") + test + "\n"), 1) << test << "\n" << all;
}

TEST(ForkedTests, ATestPastItsTimeIsStoppedWithWhatItStarted)
{
    const std::string pidFile = ::testing::TempDir() + "forked_probe_sleeper.pid";
    std::remove(pidFile.c_str());
    const ProbeRun run = runProbe(std::string(kForked) + " PROBE_TIMEOUT=1 PROBE_PID_FILE=" + pidFile, "Probe.Hangs");
    EXPECT_EQ(run.code, 1) << run.out;
    EXPECT_NE(run.out.find("[  FAILED  ] Probe.Hangs (no end within 1 s)"), std::string::npos) << run.out;

    int sleeper = 0;
    std::ifstream(pidFile) >> sleeper;
    ASSERT_GT(sleeper, 0) << "the hanging test did not start its process";
    // Killed with its group; once reaped by init it is gone (a zombie of init's for an
    // instant at most, so a signal may still find it: its state says).
    std::string state;
    std::ifstream(std::string("/proc/") + std::to_string(sleeper) + "/stat") >> state >> state >> state;
    EXPECT_TRUE(state.empty() || state == "Z") << "the sleeping process still runs, state " << state;
}
