/*
 * Checks the forked test runner from outside. Each test starts the probe program through the
 * shell, with environment assignments and a gtest filter, and then matches the runner's summary
 * and FAILED lines in the combined output and the exit code. The variants cover one process per
 * test, one per suite (QUILLON_FORK_SUITES), a suite that shares its process, sharding through
 * GTEST_TOTAL_SHARDS and GTEST_SHARD_INDEX, a failure at exit and a timeout.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

// code stays -1 when popen fails or when the probe did not exit normally, for instance when a
// signal killed it.
struct ProbeRun {
    int code = -1;
    std::string out;
};

// The probe program with `env` (assignments for the shell) and a test filter; its output
// and exit code.
ProbeRun runProbe(const std::string& env, const std::string& filter)
{
    // The filter goes in single quotes so the shell leaves its `*` alone, and 2>&1 puts what the
    // program writes to standard error into out as well.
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
    // pclose gives the shell's wait status, so a probe that dies of a signal counts as -1, not as
    // an exit code.
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Counts overlapping matches, because the search resumes one character past each hit: "aa" occurs
// twice in "aaa".
int countOf(const std::string& text, const std::string& what)
{
    int count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

const char* kForked = "QUILLON_FORK_TESTS=1";
// A full-name filter, so it takes Passes, Fails, Aborts, SetsState and SeesNoStateOfAnotherTest
// (five tests that end) and leaves out OtherProbe and the hanging test.
const char* kEndingTests = "Probe.*-Probe.Hangs";

}  // namespace

TEST(ForkedTests, EachTestRunsInAProcessOfItsOwnAndEveryFailureFailsTheRun)
{
    const ProbeRun forked = runProbe(kForked, kEndingTests);
    EXPECT_EQ(forked.code, 1) << forked.out;
    // Fails and Aborts fail and the other three pass. Only the prefix of the signal line is
    // matched.
    EXPECT_NE(forked.out.find("5 tests, each in a process of its own: 3 passed, 2 failed."), std::string::npos)
        << forked.out;
    EXPECT_NE(forked.out.find("[  FAILED  ] Probe.Fails (exit code 1)"), std::string::npos) << forked.out;
    EXPECT_NE(forked.out.find("[  FAILED  ] Probe.Aborts (signal 6"), std::string::npos) << forked.out;
    EXPECT_EQ(forked.out.find("FAILED  ] Probe.SeesNoStateOfAnotherTest"), std::string::npos) << forked.out;

    // The same tests in one process: the state of one reaches the next.
    const ProbeRun alone = runProbe("", "Probe.SetsState:Probe.SeesNoStateOfAnotherTest");
    // In one process SetsState sets the flag first, so the second test fails and the run exits
    // with 1.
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
    // The trailing newline makes each match cover a whole test name.
    for (const char* test : {"Passes", "Fails", "Aborts", "SetsState", "SeesNoStateOfAnotherTest"})
        EXPECT_EQ(countOf(all, std::string("[ RUN      ] Probe.") + test + "\n"), 1) << test << "\n" << all;
}

const char* kSuites = "QUILLON_FORK_TESTS=1 QUILLON_FORK_SUITES=1";

TEST(ForkedTests, ASuitesTestsShareAProcessAndOtherSuitesStartAfresh)
{
    const ProbeRun run = runProbe(kSuites, "Probe.SetsState:Probe.SeesNoStateOfAnotherTest:OtherProbe.*");
    EXPECT_EQ(run.code, 1) << run.out;
    // Probe's two tests share one process and OtherProbe gets another. SeesNoStateOfAnotherTest
    // fails there because SetsState ran before it in the same process.
    EXPECT_NE(run.out.find("3 tests in 2 processes, a suite's tests in one: 2 passed, 1 failed."), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("[  FAILED  ] Probe.SeesNoStateOfAnotherTest (failed)"), std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("FAILED  ] OtherProbe"), std::string::npos) << run.out;
}

TEST(ForkedTests, ATestThatKillsItsSuitesProcessFailsAndTheSuiteGoesOnInANewOne)
{
    const ProbeRun run = runProbe(kSuites, "Probe.Passes:Probe.Aborts:Probe.Fails:Probe.SetsState");
    EXPECT_EQ(run.code, 1) << run.out;
    EXPECT_NE(run.out.find("4 tests in 2 processes, a suite's tests in one: 2 passed, 2 failed."), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("[  FAILED  ] Probe.Aborts (signal 6"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("[  FAILED  ] Probe.Fails (failed)"), std::string::npos) << run.out;
    // Tests that ran before the abort are not run again in the suite's new process.
    EXPECT_EQ(countOf(run.out, "[ RUN      ] Probe.Passes\n"), 1) << run.out;
    EXPECT_EQ(countOf(run.out, "[ RUN      ] Probe.SetsState\n"), 1) << run.out;
}

TEST(ForkedTests, AProcessThatFailsAfterItsTestsPassedFailsTheRun)
{
    for (const char* env : {kForked, kSuites}) {
        // ExitProbe's test passes, but its atexit handler ends the process with 3. This must fail
        // the run in both modes while OtherProbe, in a process of its own, stays unaffected.
        const ProbeRun run = runProbe(env, "ExitProbe.*:OtherProbe.*");
        EXPECT_EQ(run.code, 1) << env << "\n" << run.out;
        EXPECT_NE(run.out.find("[  FAILED  ] ExitProbe.PassesThenItsProcessFails (exit code 3, after its tests)"),
                  std::string::npos)
            << env << "\n" << run.out;
        EXPECT_EQ(run.out.find("FAILED  ] OtherProbe"), std::string::npos) << env << "\n" << run.out;
    }
}

TEST(ForkedTests, ShardsOfWholeSuitesTogetherRunEveryTestOnce)
{
    const std::string total = std::string(kSuites) + " GTEST_TOTAL_SHARDS=2 GTEST_SHARD_INDEX=";
    std::string all;
    std::vector<std::string> shards;
    for (int shard = 0; shard < 2; ++shard) {
        shards.push_back(runProbe(total + std::to_string(shard), "Probe.*:OtherProbe.*-Probe.Hangs").out);
        all += shards.back();
    }
    for (const char* test : {"Probe.Passes", "Probe.Fails", "Probe.Aborts", "Probe.SetsState",
                             "Probe.SeesNoStateOfAnotherTest", "OtherProbe.SeesNoStateOfAnotherSuite"})
        EXPECT_EQ(countOf(all, std::string("[ RUN      ] ") + test + "\n"), 1) << test << "\n" << all;
    // Probe's five tests in one shard, OtherProbe's one in the other.
    const bool probeFirst = shards[0].find("[ RUN      ] Probe.") != std::string::npos;
    // probeFirst says which shard took Probe's suite, since whole suites are dealt to shards.
    EXPECT_EQ(countOf(shards[probeFirst ? 0 : 1], "[ RUN      ] Probe."), 5) << all;
    EXPECT_EQ(countOf(shards[probeFirst ? 1 : 0], "[ RUN      ] OtherProbe."), 1) << all;
}

TEST(ForkedTests, ASuiteThatSharesItsProcessRunsInOneWhereOtherTestsTakeOneEach)
{
    const ProbeRun run = runProbe(kForked, "Probe.SetsState:Probe.SeesNoStateOfAnotherTest:SharedProbe.*");
    EXPECT_EQ(run.code, 0) << run.out;
    // Probe's two tests take one process each and SharedProbe's two take a third.
    // SeesTheStateOfTheTestBefore passes only because both of its suite's tests run there.
    EXPECT_NE(run.out.find("4 tests in 3 processes, each in a process of its own but those of the suites that "
                           "share one: 4 passed, 0 failed."),
              std::string::npos)
        << run.out;

    // However many shards, the suite's tests stay together.
    const std::string total = std::string(kForked) + " GTEST_TOTAL_SHARDS=4 GTEST_SHARD_INDEX=";
    std::string all;
    for (int i = 0; i < 4; ++i) {
        const ProbeRun shard = runProbe(total + std::to_string(i), "Probe.Passes:Probe.SetsState:SharedProbe.*");
        EXPECT_EQ(shard.code, 0) << shard.out;
        all += shard.out;
    }
    for (const char* test : {"Probe.Passes", "Probe.SetsState", "SharedProbe.SetsState",
                             "SharedProbe.SeesTheStateOfTheTestBefore"})
        EXPECT_EQ(countOf(all, std::string("[ RUN      ] ") + test + "\n"), 1) << test << "\n" << all;
}

TEST(ForkedTests, ATestPastItsTimeIsStoppedWithWhatItStarted)
{
    const std::string pidFile = ::testing::TempDir() + "forked_probe_sleeper.pid";
    // Removing an old file keeps a stale id from satisfying the check below.
    std::remove(pidFile.c_str());
    // PROBE_TIMEOUT reaches runForkedTests as its limit in seconds.
    const ProbeRun run = runProbe(std::string(kForked) + " PROBE_TIMEOUT=1 PROBE_PID_FILE=" + pidFile, "Probe.Hangs");
    EXPECT_EQ(run.code, 1) << run.out;
    EXPECT_NE(run.out.find("[  FAILED  ] Probe.Hangs (no end within 1 s)"), std::string::npos) << run.out;

    int sleeper = 0;
    // sleeper stays 0 when the file is missing or unreadable.
    std::ifstream(pidFile) >> sleeper;
    ASSERT_GT(sleeper, 0) << "the hanging test did not start its process";
    // Killed with its group; once reaped by init it is gone (a zombie of init's for an
    // instant at most, so a signal may still find it: its state says).
    std::string state;
    // The third field of /proc/<pid>/stat is the process state. state stays empty when the process
    // no longer exists.
    std::ifstream(std::string("/proc/") + std::to_string(sleeper) + "/stat") >> state >> state >> state;
    EXPECT_TRUE(state.empty() || state == "Z") << "the sleeping process still runs, state " << state;
}
