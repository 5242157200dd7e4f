#ifndef BENCH_BENCHEVENTS_H
#define BENCH_BENCHEVENTS_H

// The process's CPU time and a bounded run of the event loop, for the printer
// connection benchmarks.

#include <sys/resource.h>

#include <functional>

#include <QEventLoop>
#include <QObject>
#include <QTimer>

// User and system CPU seconds of the whole process so far.
inline double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop until done() or ms have passed.
inline bool pumpUntil(const std::function<bool()>& done, int ms)
{
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&]() {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    tick.start(20);
    if (!done())
        loop.exec();
    return done();
}

#endif
