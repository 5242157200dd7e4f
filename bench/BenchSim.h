#ifndef BENCH_BENCHSIM_H
#define BENCH_BENCHSIM_H

// Printer simulators as processes of their own for the application benchmarks.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <vector>

extern char** environ;

// Starts the simulator at simExe with the given options (its output to /dev/null, no pipe
// the benchmark's event loop would watch) and waits for the port it writes to portFile;
// the port, 0 when it did not start. The process joins pids once spawned.
inline unsigned short startPrinterSim(const char* simExe, const QString& portFile,
                                      const std::vector<QByteArray>& options, std::vector<pid_t>& pids)
{
    QFile::remove(portFile);
    const QByteArray portPath = QFile::encodeName(portFile);
    std::vector<const char*> argv{simExe};
    for (const QByteArray& option : options)
        argv.push_back(option.constData());
    argv.push_back("--port-file");
    argv.push_back(portPath.constData());
    argv.push_back(nullptr);
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawn(&pid, simExe, &actions, nullptr, const_cast<char* const*>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return 0;
    pids.push_back(pid);
    QFile f(portFile);
    for (int t = 0; t < 1000 && !f.exists(); ++t)
        usleep(10000);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readAll().trimmed().toUShort();
}

#endif
