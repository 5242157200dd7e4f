#ifndef APP_PRINTERTASKS_H
#define APP_PRINTERTASKS_H

#include <QString>

#include "back/base/TaskBase.h"

// Writes a firmware file into a printer on the worker thread: over USB through
// the printer library, or over a serial port through the "avrdude" programmer
// in the application's "avrdude" folder. Failures are code 9.
class TaskFirmware : public TaskBase {
    Q_OBJECT
public:
    TaskFirmware() = default;
    explicit TaskFirmware(TaskMgr* worker) : TaskBase(worker) {}

    // GUI thread, before the hand-over. An empty port means a USB printer of
    // the given product id.
    void setArgs(const QString& file, int pid, const QString& port);

    QString description() override;
    void run() override;

    // Progress with the transfer speed in KB/s (none when not above 0).
    static void updateCall(int percent, float speed, void* task);

    // Runs the programmer: 0 when it wrote the whole firmware (at least 100
    // marks, no "timeout", a normal exit with code 0), 1 otherwise.
    int callAvrdude();
    // Counts the progress marks of one piece of the programmer's output and
    // reports them; false once "timeout" shows up, also split over pieces.
    bool parseAvrdudeProgress(const QString& text);
    int progressCount() const { return m_count; }

    // How long the programmer may run in all before it is killed (10 minutes).
    void setTimeLimit(int ms) { m_timeLimitMs = ms; }

private:
    QString m_file;
    int m_pid = 0;
    QString m_port;
    int m_count = 0;
    // The end of the previous piece, for a word cut at a piece border.
    QString m_tail;
    bool m_timedOut = false;
    int m_timeLimitMs = 10 * 60 * 1000;
};

// Clears a printer's stored firmware parameters over a serial port (code 9 on
// failure).
class TaskResetPrinter : public TaskBase {
    Q_OBJECT
public:
    TaskResetPrinter() = default;
    explicit TaskResetPrinter(TaskMgr* worker) : TaskBase(worker) {}

    void setArgs(const QString& port) { m_port = port; }

    QString description() override;
    void run() override;

private:
    QString m_port;
};

#endif
