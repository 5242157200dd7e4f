#ifndef TESTKIT_FORKEDTESTS_H
#define TESTKIT_FORKEDTESTS_H

// Every selected test (or every suite's tests together) in a process of its own, forked
// from the test program once it has started: the tests stay as far apart as if each had
// been started alone, and the start itself (the libraries' loading and relocations, the
// sanitizers' set-up, what the caller loads before forking) is paid once per program run
// rather than once per test. Most of a short test's time under the sanitizers went to that
// start, and much of the rest to the child's own: the pages it copies and fills, its leak
// check at exit.
//
// Asked for by QUILLON_FORK_TESTS=1 (CTest's shards, quillon_add_forked_tests); without it
// the program runs as GoogleTest runs it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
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

// Suites whose tests share a child even where every other test takes one of its own: their
// fixture puts back, before each test, what the tests before it changed in the process.
// Named at file scope by TESTKIT_SUITE_SHARES_PROCESS(suite).
inline std::set<std::string>& suitesSharingAProcess()
{
    static std::set<std::string> suites;
    return suites;
}
struct SuiteSharingAProcess {
    explicit SuiteSharingAProcess(const char* suite) { suitesSharingAProcess().insert(suite); }
};

// Asked for by QUILLON_FORK_SUITES=1 beside QUILLON_FORK_TESTS=1: the tests of one suite
// share a child (its fixture's tests run together, as in a plain run of the program), and
// the shards take whole suites. Under the sanitizers a child's own start and exit (fresh
// and copied pages, the leak check) cost more than most library tests.
inline bool suitesTogetherAsked()
{
    const char* value = std::getenv("QUILLON_FORK_SUITES");
    return value && std::strcmp(value, "1") == 0;
}

// The groups of shard `index` of `total`: the largest first, each to the shard with the
// fewest tests so far, so every shard's process makes the same split.
inline std::vector<std::vector<std::string>> groupsOfShard(std::vector<std::vector<std::string>> groups, int total,
                                                           int index)
{
    if (total <= 1)
        return groups;
    std::vector<size_t> order(groups.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return groups[a].size() > groups[b].size(); });
    std::vector<size_t> load(static_cast<size_t>(total), 0);
    std::vector<bool> mine(groups.size(), false);
    for (size_t i : order) {
        const size_t shard = static_cast<size_t>(std::min_element(load.begin(), load.end()) - load.begin());
        load[shard] += groups[i].size();
        mine[i] = static_cast<int>(shard) == index;
    }
    std::vector<std::vector<std::string>> kept;
    for (size_t i = 0; i < groups.size(); ++i)
        if (mine[i])
            kept.push_back(std::move(groups[i]));
    return kept;
}

// The tests in the groups that share a child, in their order: each suite's tests together
// when `wholeSuites`, else those of the suites that share a process together and every
// other test alone.
inline std::vector<std::vector<std::string>> processGroups(const std::vector<std::string>& tests, bool wholeSuites)
{
    std::vector<std::vector<std::string>> groups;
    std::string last;
    for (const std::string& test : tests) {
        const std::string suite = test.substr(0, test.find('.'));
        if (!groups.empty() && suite == last && (wholeSuites || suitesSharingAProcess().count(suite)))
            groups.back().push_back(test);
        else
            groups.push_back({test});
        last = suite;
    }
    return groups;
}

// A child's account of its tests, a line as each starts and ends, written to a file its
// parent reads once it has ended: which tests ended and how, and in which it died or hung.
class ChildReport : public ::testing::EmptyTestEventListener {
public:
    explicit ChildReport(int fd) : m_fd(fd) {}
    void OnTestStart(const ::testing::TestInfo& test) override { put('S', test); }
    void OnTestEnd(const ::testing::TestInfo& test) override { put(test.result()->Failed() ? 'F' : 'P', test); }

private:
    void put(char what, const ::testing::TestInfo& test)
    {
        const std::string line = std::string(1, what) + ' ' + test.test_suite_name() + '.' + test.name() + '\n';
        const ssize_t written = write(m_fd, line.data(), line.size());
        (void)written;  // a lost line only makes a failure's account vaguer
    }
    int m_fd;
};

// The lines the last child wrote; empties the file for the next.
inline std::vector<std::string> takeReport(int fd)
{
    std::string text;
    char buffer[4096];
    off_t at = 0;
    for (ssize_t n; (n = pread(fd, buffer, sizeof buffer, at)) > 0; at += n)
        text.append(buffer, static_cast<size_t>(n));
    if (ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) != 0)
        return {};
    std::vector<std::string> lines;
    for (size_t from = 0, to; (to = text.find('\n', from)) != std::string::npos; from = to + 1)
        lines.push_back(text.substr(from, to - from));
    return lines;
}

// With QUILLON_FORK_TESTS=1: runs each selected test in a child of its own (with
// QUILLON_FORK_SUITES=1 each suite's tests in one; the tests of a suite that shares a
// process in one either way), one child after the other, the shards taking whole
// groups of a child, and returns
// the program's exit status (0 when every test passed). In a child, returns -1 with the
// filter set to its tests: the caller goes on as a program started for them would. A child
// that dies or hangs in a test fails that test, and the suite's tests after it go on in a
// new child. Without the variable, returns -1 at once and forks nothing.
inline int runForkedTests(int timeoutSeconds = 600)
{
    if (!forkedTestsAsked() || GTEST_FLAG_GET(list_tests))
        return -1;
    const bool suites = suitesTogetherAsked();
    // The shards take whole groups: GoogleTest's own split would part them.
    const char* t = std::getenv("GTEST_TOTAL_SHARDS");
    const char* i = std::getenv("GTEST_SHARD_INDEX");
    const int total = t ? std::max(1, std::atoi(t)) : 1;
    const int index = i ? std::atoi(i) : 0;
    unsetenv("GTEST_TOTAL_SHARDS");
    unsetenv("GTEST_SHARD_INDEX");
    const std::vector<std::vector<std::string>> groups =
        groupsOfShard(processGroups(selectedTests(), suites), total, index);
    unsetenv("QUILLON_FORK_TESTS");
    unsetenv("QUILLON_FORK_SUITES");

    const int report = memfd_create("forked-tests", 0);
    if (report < 0) {
        std::printf("[  FAILED  ] no file for the children's reports: %s\n", std::strerror(errno));
        return 1;
    }

    sigset_t chld, before;
    sigemptyset(&chld);
    sigaddset(&chld, SIGCHLD);
    sigprocmask(SIG_BLOCK, &chld, &before);

    size_t ran = 0, passed = 0, children = 0;
    std::vector<std::string> failed;
    const auto fail = [&](const std::string& what, const std::string& why) {
        failed.push_back(what + " (" + why + ")");
        std::printf("[  FAILED  ] %s: %s\n", what.c_str(), why.c_str());
    };
    for (const std::vector<std::string>& group : groups) {
        ran += group.size();
        std::vector<std::string> left = group;
        while (!left.empty()) {
            std::string filter;
            for (const std::string& test : left)
                filter += (filter.empty() ? "" : ":") + test;
            std::fflush(stdout);
            std::fflush(stderr);
            const pid_t pid = fork();
            if (pid == 0) {
                sigprocmask(SIG_SETMASK, &before, nullptr);
                setpgid(0, 0);  // a group of its own: a timeout ends what the test started too
                GTEST_FLAG_SET(filter, filter);
                ::testing::UnitTest::GetInstance()->listeners().Append(new ChildReport(report));
                return -1;
            }
            if (pid < 0) {
                for (const std::string& test : left)
                    fail(test, std::string("not started: ") + std::strerror(errno));
                break;
            }
            ++children;
            const std::string failure = waitForChild(pid, timeoutSeconds);
            std::set<std::string> ended, failedHere;
            std::string running;
            for (const std::string& line : takeReport(report)) {
                if (line.size() < 3)
                    continue;
                const std::string test = line.substr(2);
                if (line[0] == 'S') {
                    running = test;
                    continue;
                }
                ended.insert(test);
                if (line[0] == 'F')
                    failedHere.insert(test);
                if (test == running)
                    running.clear();
            }
            std::vector<std::string> next;
            for (const std::string& test : left) {
                if (failedHere.count(test))
                    fail(test, left.size() == 1 && !failure.empty() ? failure : "failed");
                else if (ended.count(test))
                    ++passed;
                else if (test == running)
                    fail(test, failure.empty() ? "no end" : failure);
                else
                    next.push_back(test);
            }
            if (!failure.empty() && failedHere.empty() && running.empty()) {
                // Every test it ran ended well, yet the process did not (its leak check,
                // an exit that crashed) or it never reached a test.
                fail(left.size() == 1 ? left.front() : left.front().substr(0, left.front().find('.')) + ".*",
                     failure + (ended.empty() ? "" : ", after its tests"));
                if (ended.empty())
                    break;  // it would fail again
            }
            if (failure.empty() && !next.empty()) {
                for (const std::string& test : next)
                    fail(test, "not run");
                break;
            }
            left = std::move(next);
        }
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    close(report);

    if (suites)
        std::printf("[==========] %zu tests in %zu processes, a suite's tests in one: %zu passed, %zu failed.\n",
                    ran, children, passed, failed.size());
    else if (groups.size() < ran)
        std::printf("[==========] %zu tests in %zu processes, each in a process of its own but those of the "
                    "suites that share one: %zu passed, %zu failed.\n",
                    ran, children, passed, failed.size());
    else
        std::printf("[==========] %zu tests, each in a process of its own: %zu passed, %zu failed.\n", ran, passed,
                    failed.size());
    for (const std::string& f : failed)
        std::printf("[  FAILED  ] %s\n", f.c_str());
    std::fflush(stdout);
    return failed.empty() ? 0 : 1;
}

}  // namespace testkit

#define TESTKIT_JOIN_(a, b) a##b
#define TESTKIT_JOIN(a, b) TESTKIT_JOIN_(a, b)
#define TESTKIT_SUITE_SHARES_PROCESS(suite) \
    static const ::testkit::SuiteSharingAProcess TESTKIT_JOIN(testkitSuiteSharingAProcess, __COUNTER__){#suite}

#endif
