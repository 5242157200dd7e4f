#ifndef DEZEDURI_TESTS_ENGINEPROCESS_H
#define DEZEDURI_TESTS_ENGINEPROCESS_H

#include <string>
#include <vector>

// Runs the engine executable as the driver does: absolute paths, no shell, standard input an
// open pipe that nobody writes, a time limit after which it is killed.
struct ProcessResult {
    int exitCode = -1;      // -1 when it did not exit normally
    int signal = 0;         // the signal that ended it, if any
    bool timedOut = false;
    long peakRssKb = 0;     // the child's peak resident memory
    double cpuSeconds = 0;  // the child's user and system time
    std::string out, err;
};

ProcessResult runProcess(const std::string& exe, const std::vector<std::string>& args,
                         const std::string& workDir, int timeoutMs,
                         const std::vector<std::string>& extraEnv = {});

// The whole file; empty when it cannot be read.
std::string slurp(const std::string& path);

#endif
