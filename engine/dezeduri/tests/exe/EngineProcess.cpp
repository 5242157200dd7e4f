/*
 * Runs an executable as a child process through posix_spawn. Standard input comes from a pipe,
 * while standard output and error go to files in workDir. It polls the child until it ends or the
 * timeout passes, killing it in the latter case. It returns the exit code or signal, peak resident
 * size, CPU time, and both outputs read back by slurp. A failed pipe or spawn returns the default
 * result.
 */
#include "EngineProcess.h"

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

ProcessResult runProcess(const std::string& exe, const std::vector<std::string>& args,
                         const std::string& workDir, int timeoutMs,
                         const std::vector<std::string>& extraEnv)
{
    ProcessResult result;
    int in[2];
    if (pipe(in) != 0) return result;
    const std::string outPath = workDir + "/engine.stdout";
    const std::string errPath = workDir + "/engine.stderr";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child gets the pipe's read end as stdin and closes both original descriptors, so only fd
    // 0 stays open in it.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_addclose(&actions, in[0]);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    // The output files are truncated, so nothing from an earlier run remains.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    // argv[0] is the executable. The string stores keep the char pointers alive until the spawn.
    std::vector<std::string> argStore{exe};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
    // Extra entries come after the inherited environment.
    envStore.insert(envStore.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp;
    for (std::string& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    if (rc != 0) {
        close(in[1]);
        return result;
    }
    // The write end stays open until the engine ends: it must never wait for input.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    struct rusage usage {};
    for (;;) {
        // Polling without blocking; on the reaping call `usage` receives the child's resource
        // figures.
        const pid_t w = wait4(pid, &status, WNOHANG, &usage);
        if (w == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // The blocking wait reaps the killed child, so its usage and status are still filled
            // in.
            wait4(pid, &status, 0, &usage);
            result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));  // pacing
    }
    close(in[1]);
    result.peakRssKb = usage.ru_maxrss;
    // User plus system time, seconds and microseconds added separately.
    result.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // A child ended by a signal leaves exitCode at its default and sets signal instead.
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    result.out = slurp(outPath);
    result.err = slurp(errPath);
    return result;
}

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
