#ifndef TESTKIT_FORKEDTESTS_H
#define TESTKIT_FORKEDTESTS_H

// Every selected test in a process of its own, forked from the test program once it has
// started: the tests stay as far apart as if each had been started alone, and the start
// itself (the libraries' loading and relocations, the sanitizers' set-up, what the caller
// loads before forking) is paid once per program run rather than once per test. Most of
// a short test's time under the sanitizers went to that start.
//
// Asked for by QUILLON_FORK_TESTS=1 (CTest's shards, quillon_add_forked_tests); without it
// the program runs as GoogleTest runs it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace testkit {

inline bool forkedTestsAsked()
{
    const char* value = std::getenv("QUILLON_FORK_TESTS");
    return value && std::strcmp(value, "1") == 0;
}

// The tests GoogleTest would run here (its filter, its shard, no disabled ones): a listing
// pass decides, its list going nowhere.
inline std::vector<std::string> selectedTests()
{
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int sink = open("/dev/null", O_WRONLY);
    if (saved < 0 || sink < 0)
        return {};
    dup2(sink, STDOUT_FILENO);
    close(sink);
    GTEST_FLAG_SET(list_tests, true);
    const int listed = RUN_ALL_TESTS();
    (void)listed;  // a listing passes
    GTEST_FLAG_SET(list_tests, false);
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);

    std::vector<std::string> names;
    const ::testing::UnitTest* unit = ::testing::UnitTest::GetInstance();
    for (int i = 0; i < unit->total_test_suite_count(); ++i) {
        const ::testing::TestSuite* suite = unit->GetTestSuite(i);
        for (int j = 0; j < suite->total_test_count(); ++j) {
            const ::testing::TestInfo* test = suite->GetTestInfo(j);
            if (test->should_run())
                names.push_back(std::string(suite->name()) + "." + test->name());
        }
    }
    return names;
}

// How a child ended, for the summary; empty when it passed.
inline std::string childFailure(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status) == 0 ? std::string() : "exit code " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    return "unknown end";
}

// Waits for the child; past `timeoutSeconds` it and everything it started are killed.
// Returns the failure text, empty when the test passed.
inline std::string waitForChild(pid_t pid, int timeoutSeconds)
{
    sigset_t chld;
    sigemptyset(&chld);
    sigaddset(&chld, SIGCHLD);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return childFailure(status);
        if (done < 0 && errno != EINTR)
            return std::string("lost: ") + std::strerror(errno);
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) {
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return "no end within " + std::to_string(timeoutSeconds) + " s";
        }
        // SIGCHLD is blocked here: it stays pending and ends this wait at once.
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
        const long step = ms < 1000 ? static_cast<long>(ms) : 1000;
        timespec wait{step / 1000, (step % 1000) * 1000000};
        sigtimedwait(&chld, nullptr, &wait);
    }
}

// With QUILLON_FORK_TESTS=1: runs each selected test in a child of its own, one after the
// other, and returns the program's exit status (0 when every test passed). In a child,
// returns -1 with the filter set to its test alone: the caller goes on as a program started
// for that test would. Without the variable, returns -1 at once and forks nothing.
inline int runForkedTests(int timeoutSeconds = 600)
{
    if (!forkedTestsAsked() || GTEST_FLAG_GET(list_tests))
        return -1;
    const std::vector<std::string> tests = selectedTests();
    // The shard is chosen: each child runs its one test whatever shard it would be in.
    unsetenv("GTEST_TOTAL_SHARDS");
    unsetenv("GTEST_SHARD_INDEX");
    unsetenv("QUILLON_FORK_TESTS");

    sigset_t chld, before;
    sigemptyset(&chld);
    sigaddset(&chld, SIGCHLD);
    sigprocmask(SIG_BLOCK, &chld, &before);

    std::vector<std::string> failed;
    for (const std::string& test : tests) {
        std::fflush(stdout);
        std::fflush(stderr);
        const pid_t pid = fork();
        if (pid == 0) {
            sigprocmask(SIG_SETMASK, &before, nullptr);
            setpgid(0, 0);  // a group of its own: a timeout ends what the test started too
            GTEST_FLAG_SET(filter, test);
            return -1;
        }
        if (pid < 0) {
            failed.push_back(test + " (not started: " + std::strerror(errno) + ")");
            continue;
        }
        const std::string failure = waitForChild(pid, timeoutSeconds);
        if (!failure.empty()) {
            failed.push_back(test + " (" + failure + ")");
            std::printf("[  FAILED  ] %s: %s\n", test.c_str(), failure.c_str());
        }
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);

    std::printf("[==========] %zu tests, each in a process of its own: %zu passed, %zu failed.\n", tests.size(),
                tests.size() - failed.size(), failed.size());
    for (const std::string& f : failed)
        std::printf("[  FAILED  ] %s\n", f.c_str());
    std::fflush(stdout);
    return failed.empty() ? 0 : 1;
}

}  // namespace testkit

#endif
