#ifndef TESTKIT_LOGCAPTURE_H
#define TESTKIT_LOGCAPTURE_H

#include <memory>
#include <mutex>
#include <string>

#include "Log.h"

// Collects what the libraries log while it lives, in order, as one text.
class LogCapture {
public:
    // Room for the lines is taken at once: a test may log from a process whose heap is
    // exhausted on purpose.
    LogCapture()
    {
        m_text.reserve(1 << 16);
        m_previous = zqmesh::setLogSink({&LogCapture::append, this});
    }
    ~LogCapture() { zqmesh::setLogSink(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_text;
    }
    // The text so far, which is then forgotten.
    std::string take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::string out;
        out.swap(m_text);
        return out;
    }

private:
    static void append(void* self, const char* text)
    {
        LogCapture* capture = static_cast<LogCapture*>(self);
        std::lock_guard<std::mutex> lock(capture->m_mutex);
        capture->m_text += text;
    }

    zqmesh::LogSink m_previous;
    mutable std::mutex m_mutex;
    std::string m_text;
};

// Starts one capture, as gtest's CaptureStdout does for standard output.
inline std::unique_ptr<LogCapture>& pendingLogCapture()
{
    static std::unique_ptr<LogCapture> capture;
    return capture;
}

inline void captureLog()
{
    pendingLogCapture().reset();
    pendingLogCapture().reset(new LogCapture);
}

// Ends the capture that captureLog started and returns what was logged.
inline std::string capturedLog()
{
    std::unique_ptr<LogCapture> capture = std::move(pendingLogCapture());
    return capture ? capture->text() : std::string();
}

#endif
