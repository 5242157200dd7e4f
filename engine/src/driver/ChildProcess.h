#ifndef ENGINE_CHILDPROCESS_H
#define ENGINE_CHILDPROCESS_H

#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace engine {

// A program run with its standard output and error read through pipes, its
// input from /dev/null and no other descriptor of this process.
//
// Started with posix_spawn, which does not copy the parent's page tables: a
// fork of the application (gigabytes of meshes and the renderer's buffers)
// marks all its memory copy-on-write, and the drawing that goes on beside the
// run then faults on every page it writes, doubling a thumbnail's time.
//
// One thread uses an object at a time.
class ChildProcess {
public:
    ChildProcess() = default;
    // A child still running is killed and reaped.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Runs `program` (searched on PATH when it names no folder) with
    // `arguments`. False when it could not be run (errorString() says why);
    // a running or unreaped child is killed first.
    bool start(const QString& program, const QStringList& arguments);
    // False once the child has ended and been reaped; what it wrote before
    // ending is then read.
    bool running();
    // Waits up to `ms` until the child writes to its output or ends, reading
    // what both pipes hold.
    void waitForOutput(int ms);
    // Hands over the output read so far (and reads what the pipes hold now).
    QByteArray takeOutput();
    QByteArray takeErrors();
    // SIGKILL; the child is reaped by running() or waitForFinished().
    void kill();
    // Reads both pipes until the child has ended, then reaps it.
    void waitForFinished();

    bool failedToStart() const { return m_failedToStart; }
    // Ended on its own with exit code 0.
    bool exitedNormally() const;
    QString errorString() const { return m_error; }

private:
    // Reads what the pipe holds without blocking; closes it at its end.
    void readPipe(int& fd, QByteArray& into);
    void readPipes();
    void closePipes();
    // True once reaped (now or before).
    bool reap(bool block);

    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
    int m_status = 0;
    bool m_reaped = true;
    bool m_failedToStart = false;
    QByteArray m_outBuffer;
    QByteArray m_errBuffer;
    QString m_error;
};

} // namespace engine

#endif
