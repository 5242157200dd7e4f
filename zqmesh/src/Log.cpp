#include "Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace zqmesh {

namespace {

// Never destroyed: a sink may be restored, and a line logged, from a static object's
// destructor at exit.
std::mutex& sinkMutex()
{
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

LogSink& currentSink()
{
    static LogSink* sink = new LogSink;
    return *sink;
}

}  // namespace

LogSink setLogSink(const LogSink& sink)
{
    std::lock_guard<std::mutex> lock(sinkMutex());
    const LogSink previous = currentSink();
    currentSink() = sink;
    return previous;
}

void logText(const char* format, ...)
{
    // No heap for a line that fits the buffer, and nothing thrown: the log is written from
    // the handlers of failed allocations too, when the heap may have nothing left.
    char small[1024];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string large;
    const char* text = small;
    if (n >= static_cast<int>(sizeof small)) {
        try {
            large.resize(static_cast<size_t>(n) + 1);
            std::vsnprintf(&large[0], large.size(), format, again);
            text = large.c_str();
        } catch (...) {
            // The line as far as the buffer holds it.
        }
    }
    va_end(again);
    if (n <= 0) return;
    // The sink is called under the lock: a sink being replaced is not still in use.
    std::lock_guard<std::mutex> lock(sinkMutex());
    const LogSink& sink = currentSink();
    try {
        if (sink.write)
            sink.write(sink.user, text);
        else
            std::fputs(text, stderr);
    } catch (...) {
        // A sink that fails loses the line.
    }
}

}  // namespace zqmesh
