#ifndef ZQMESH_LOG_H
#define ZQMESH_LOG_H

// The log of the mesh libraries and of those built on them. Libraries never write to
// standard output: a line worth keeping goes to the sink the application installs (its
// own log), and to standard error while none is installed.
namespace zqmesh {

struct LogSink {
    void (*write)(void* user, const char* text) = nullptr;
    void* user = nullptr;
};

// Installs a sink (an empty one restores standard error) and returns the one it replaces.
// Safe to call while other threads log.
LogSink setLogSink(const LogSink& sink);

// Formats as printf does and hands the text, as formatted, to the sink.
void logText(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace zqmesh

#endif
