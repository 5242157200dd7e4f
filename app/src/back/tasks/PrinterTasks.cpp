#include "back/tasks/PrinterTasks.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <algorithm>

#include "back/base/PathMgr.h"
#include "back/base/TextMgr.h"
#include "back/base/Utils.h"
#include "back/printer/ComUtils.h"
#include "com/ComFact.h"

namespace {

const QString kTimeout = QStringLiteral("timeout");
// Output is polled this often while the programmer runs.
constexpr int kProcessPollMs = 250;
constexpr int kStartMs = 30000;

// The programmer's output as text, up to its first NUL byte.
QString outputText(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes.constData(), int(qstrnlen(bytes.constData(), uint(bytes.size()))));
}

}  // namespace

void TaskFirmware::setArgs(const QString& file, int pid, const QString& port)
{
    m_file = file;
    m_pid = pid;
    m_port = port;
    m_count = 0;
    m_tail.clear();
    m_timedOut = false;
}

QString TaskFirmware::description()
{
    return TextMgr::text(Tx177_SendingFirmware);
}

void TaskFirmware::updateCall(int percent, float speed, void* task)
{
    auto* self = static_cast<TaskFirmware*>(task);
    QString text = TextMgr::text(Tx177_SendingFirmware);
    if (speed > 0)
        text += QStringLiteral("(%1KB/S)").arg(double(speed), 0, 'f', 1);
    emit self->updated(TaskStatus{percent, text});
}

void TaskFirmware::run()
{
    updateCall(0, -1, this);
    const int result = m_port.isEmpty()
                           ? Singleton<ComUtils>::instance()->updateFirmware(m_file, m_pid, updateCall, this)
                           : callAvrdude();
    if (result == com::COM_OUT_OF_SPACE)
        emit errored(TaskError{9, TextMgr::text(Tx669_PrinterSTFCard)});
    else if (result != 0)
        emit errored(TaskError{9, TextMgr::text(Tx660_SomethingWentWrongDuring)});
}

bool TaskFirmware::parseAvrdudeProgress(const QString& text)
{
    // Only the last few characters of the previous piece are kept: enough for
    // a word cut at the border, and never a scan of the whole output again.
    const QString joined = m_tail + text;
    if (joined.contains(kTimeout)) {
        m_timedOut = true;
        return false;
    }
    m_tail = joined.right(kTimeout.size() - 1);
    m_count += text.count(QLatin1Char('#'));
    // The first 50 marks are the programmer's reading phase: shown as 0, and
    // nothing beyond 100 however many marks a version prints.
    updateCall(std::clamp(m_count - 50, 0, 100), -1, this);
    return true;
}

int TaskFirmware::callAvrdude()
{
    m_count = 0;
    m_tail.clear();
    m_timedOut = false;
    const QString appDir = Singleton<PathMgr>::instance()->appDir();
    const QString program = Utils::joinPath(appDir, "avrdude", "avrdude");
    const QString config = Utils::joinPath(appDir, "avrdude", "avrdude.conf");
    const QStringList args = {"-C" + config,       "-cstk500v2", "-P" + m_port, "-b57600", "-D",
                              "-Uflash:w:" + m_file + ":i", "-pm2560"};

    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args, QIODevice::ReadWrite);
    if (!process.waitForStarted(kStartMs))
        return 1;

    bool killed = false;
    auto left = [this, &clock]() { return std::max<qint64>(0, m_timeLimitMs - clock.elapsed()); };
    while (process.state() == QProcess::Running) {
        if (left() == 0) {
            process.kill();
            killed = true;
            break;
        }
        if (process.waitForReadyRead(int(std::min<qint64>(kProcessPollMs, left())))) {
            if (!parseAvrdudeProgress(outputText(process.readAll()))) {
                process.kill();
                killed = true;
                break;
            }
        }
    }
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(int(left()))) {
        // Still running at the limit: it is not waited for any longer.
        process.kill();
        process.waitForFinished(kProcessPollMs);
        return 1;
    }
    // Output written just before the end.
    if (!killed) {
        const QByteArray rest = process.readAll();
        if (!rest.isEmpty() && !parseAvrdudeProgress(outputText(rest)))
            killed = true;
    }
    const bool cleanExit = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return m_count >= 100 && !killed && !m_timedOut && cleanExit ? 0 : 1;
}

QString TaskResetPrinter::description()
{
    return TextMgr::text(Tx174_ClearingMotherboard);
}

void TaskResetPrinter::run()
{
    if (Singleton<ComUtils>::instance()->clearFirmwareParameters(m_port) != 0)
        emit errored(TaskError{9, TextMgr::text(Tx655_ErrorOccurredWhenClearing)});
}
