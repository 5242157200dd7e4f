// Resident memory of the benchmark process and of work run in a child process.
#ifndef BENCH_BENCHMEMORY_H
#define BENCH_BENCHMEMORY_H

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"), -1 when absent.
inline long statusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
            return std::stol(line.substr(length + 1));
    return -1;
}

// Peak resident memory `work` adds, in bytes, measured in a child process so that
// memory the allocator kept from earlier runs cannot hide it; -1 when unknown.
inline double peakBytesOf(const std::function<bool()>& work)
{
    int fds[2];
    if (pipe(fds) != 0) return -1;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        double peak = -1;
        // Large blocks mapped afresh, freed heap pages given back: what the work
        // allocates shows in the resident size instead of reusing pages counted before.
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";  // restarts VmHWM from VmRSS
        const long before = statusKb("VmRSS");
        if (before >= 0 && work()) {
            const long high = statusKb("VmHWM");
            if (high >= before) peak = 1024.0 * static_cast<double>(high - before);
        }
        const ssize_t written = write(fds[1], &peak, sizeof(peak));
        _exit(written == sizeof(peak) ? 0 : 1);
    }
    close(fds[1]);
    double peak = -1;
    if (child < 0 || read(fds[0], &peak, sizeof(peak)) != sizeof(peak)) peak = -1;
    close(fds[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return peak;
}

#endif
