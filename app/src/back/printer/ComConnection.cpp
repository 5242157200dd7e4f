/*
 * One printer connection runs on its own QThread. The constructors move the object onto that
 * thread and connect() starts it. run() opens the transport, reads the initial state, then loops
 * over the command queue, queuing a status, temperature and print-info poll about once a second.
 * Other threads reach the transport pointer only under m_comMutex, and the command in flight is
 * published under m_runningMutex so an abort reaches it. A stop is m_stop plus a queue wake, and
 * disposeRet turns every result into a signal.
 */
#include "back/printer/ComConnection.h"

#include <QMutexLocker>

#include <exception>
#include <new>

#include "back/printer/ComStartPrint.h"
#include "back/printer/MultiComMgr.h"
#include "back/base/PathMgr.h"
#include "back/base/TextMgr.h"

ComConnection::ComConnection(const com::usb_dev& dev, int id)
    : m_id(id), m_isUsb(true), m_usbDev(dev), m_port(0)
{
    // The clock counts from construction, so the first poll of cmdLoop is due one interval after
    // the object was made.
    m_pollClock.start();
    // The thread object takes its own thread's affinity, so queued calls to its slots are
    // delivered on the thread it runs.
    moveToThread(this);
}

ComConnection::ComConnection(const QString& ip, unsigned short port, int id)
    : m_id(id), m_isUsb(false), m_usbDev(), m_ip(ip), m_port(port)
{
    m_pollClock.start();
    moveToThread(this);
}

ComConnection::~ComConnection()
{
    // The registry waits for the thread before it lets go; a connection made
    // elsewhere must not leave a running thread behind.
    m_stop.set(true);
    // The wake ends a popFront wait so the loop sees the stop; wait() then blocks until run() has
    // returned, before the transport is deleted.
    m_que.wake();
    wait();
    releaseCom();
}

void ComConnection::connect()
{
    start();
}

void ComConnection::disconnect()
{
    m_stop.set(true);
    // Only a request: the loop checks m_stop at the top of each round, so a command already
    // running finishes first.
    m_que.wake();
}

bool ComConnection::isSetDisconnect() const
{
    return m_stop.get();
}

void ComConnection::getConnectionInfo(ComConnectionInfo& info) const
{
    info.isUsb = m_isUsb;
    info.usbDev = m_usbDev;
    info.ip = m_ip;
    info.port = m_port;
}

void ComConnection::getProtocolVersion(QString& version)
{
    QMutexLocker lock(&m_comMutex);
    if (!m_com) {
        version.clear();
        return;
    }
    std::string v;
    m_com->get_proto_version(v);
    version = QString::fromStdString(v);
}

bool ComConnection::abortStartPrint()
{
    {
        QMutexLocker lock(&m_comMutex);
        if (!m_com)
            return false;
        // Called under the lock so the connection thread cannot delete the transport meanwhile.
        m_com->abort_start_print();
    }
    // The transport clears its flag when an upload begins, so uploads that
    // have not begun are told themselves.
    {
        QMutexLocker lock(&m_runningMutex);
        // m_running covers the upload already taken from the queue; forEach below covers those
        // still queued.
        if (auto* start = dynamic_cast<ComStartPrint*>(m_running.data()))
            start->abort();
    }
    m_que.forEach([](ComCmd* cmd) {
        if (auto* start = dynamic_cast<ComStartPrint*>(cmd))
            start->abort();
    });
    return true;
}

bool ComConnection::putCmd(ComCmd* cmd, int priority, bool dropSame)
{
    // Wrapped first, so on the false path the last reference goes and cmd is destroyed.
    QSharedPointer<ComCmd> command(cmd);
    {
        QMutexLocker lock(&m_comMutex);
        if (!m_com)
            return false;
    }
    m_que.pushBack(command, priority, dropSame);
    return true;
}

bool ComConnection::isConnected()
{
    QMutexLocker lock(&m_comMutex);
    return m_com != nullptr;
}

void ComConnection::uninitConnection()
{
    releaseCom();
}

void ComConnection::releaseCom()
{
    QMutexLocker lock(&m_comMutex);
    if (m_com) {
        m_com->disconnect();
        delete m_com;
        m_com = nullptr;
    }
}

void ComConnection::run()
{
    const QString prefix = TextMgr::text(Tx600_NetworkError) + QStringLiteral(" : ");
    // Any exception leaving runCom becomes a connectionError with the network-error prefix instead
    // of escaping run().
    try {
        runCom();
    } catch (const std::bad_alloc&) {
        emit connectionError(prefix + TextMgr::text(Tx641_OutOfMemory));
    } catch (const std::exception& e) {
        emit connectionError(prefix + QString::fromUtf8(e.what()));
    } catch (...) {
        emit connectionError(prefix + TextMgr::text(Tx672_UnknownError));
    }
}

void ComConnection::runCom()
{
    bool occupied = false;
    bool started = false;
    try {
        // initMachineState runs only when initConection succeeded, by short-circuit.
        started = initConection(occupied) && initMachineState();
    } catch (...) {
        // A throw during start-up still releases the transport and reports a failed, not occupied,
        // connect before run() reports the message.
        releaseCom();
        emit connectFinished(false, false);
        throw;
    }
    if (!started) {
        releaseCom();
        emit connectFinished(false, occupied);
        return;
    }

    emit connectFinished(true, false);
    emit connectStateChanged(true);
    // The exception path repeats the normal ending below, so listeners always get
    // connectStateChanged(false) and the transport is released.
    try {
        if (!cmdLoop())
            emit connectionError(TextMgr::text(Tx600_NetworkError));
    } catch (...) {
        if (m_stop.get())
            emit disconnectFinished();
        emit connectStateChanged(false);
        releaseCom();
        throw;
    }
    // disconnectFinished only follows a requested stop; a loop that gave up reports
    // connectionError and the state change only.
    if (m_stop.get())
        emit disconnectFinished();
    emit connectStateChanged(false);
    releaseCom();
}

bool ComConnection::initConection(bool& occupied)
{
    // The path is fetched before the lock is taken.
    const std::string logDir = Singleton<PathMgr>::instance()->tempDir().toUtf8().toStdString();
    QMutexLocker lock(&m_comMutex);
    com::ComFact fact;
    if (m_isUsb) {
        m_com = fact.create_com(m_usbDev, logDir, true);
    } else {
        m_com = fact.create_com(m_ip.toUtf8().toStdString(), m_port, logDir, true);
    }
    if (!m_com) {
        occupied = false;
        return false;
    }
    const int code = m_com->connect(connectTimeoutMs, true, false);
    // Only COM_CONTROL_FAILED counts as occupied; any other nonzero code is a plain failure.
    occupied = code == com::COM_CONTROL_FAILED;
    return code == 0;
}

bool ComConnection::initMachineState()
{
    ComGetExtruderDist dist;
    ComGetInfo info;
    ComGetPos pos;
    ComGetPrintInfo printInfo;
    ComGetStatus status;
    ComGetTemp temp;
    ComCmd* const steps[] = {&dist, &info, &pos, &printInfo, &status, &temp};
    // The steps run in order directly on the transport, not through the queue; disposeRet emits
    // each result's signal, and the first nonzero code ends the start.
    for (ComCmd* step : steps) {
        if (disposeRet(step, step->exec(m_com)) != 0)
            return false;
    }
    return true;
}

bool ComConnection::cmdLoop()
{
    int cmdFailures = 0;    // code 13 since the last success or cancel
    int otherFailures = 0;  // other codes in a row
    // Limits: 11 COM_CMD_FAILURE codes since the last success or cancel (other codes do not reset
    // this count), or 4 (USB) or 6 (network) other failure codes in a row, of which a
    // COM_CMD_FAILURE resets the run.
    const int otherLimit = m_isUsb ? 4 : 6;
    for (;;) {
        if (m_stop.get())
            return true;
        // Idle, the thread sleeps until the next poll is due: a stop or a command
        // wakes it earlier. A hundred idle printers then cost a few wake-ups a second.
        const qint64 due = pollIntervalMs - m_pollClock.elapsed();
        // With 700 ms elapsed the pop waits at most 300 ms; at 1200 ms due is negative, so it
        // waits 0 and returns at once.
        QSharedPointer<ComCmd> command = m_que.popFront(due > 0 ? static_cast<unsigned long>(due) : 0);
        if (!command) {
            // A null pop means a timeout or a wake: polls are queued if due, and the loop top
            // checks for a stop.
            checkStatus();
            continue;
        }
        {
            QMutexLocker lock(&m_runningMutex);
            // Published before exec so abortStartPrint can reach an upload that has not begun.
            m_running = command;
        }
        int code;
        try {
            code = disposeRet(command.data(), command->exec(m_com));
        } catch (...) {
            QMutexLocker lock(&m_runningMutex);
            // Cleared on a throw too, so no finished command stays reachable to an abort.
            m_running.reset();
            throw;
        }
        {
            QMutexLocker lock(&m_runningMutex);
            m_running.reset();
        }
        // Drops the loop's reference, so the command is destroyed here unless something else still
        // holds it.
        command.reset();

        // A cancel counts as success. With USB, four other failure codes in a row give
        // otherFailures 1,2,3,4 and the loop gives up; a 0 anywhere between resets both counts.
        if (code == 0 || code == com::COM_CANCELED) {
            cmdFailures = 0;
            otherFailures = 0;
        } else if (code == com::COM_CMD_FAILURE) {
            otherFailures = 0;
            if (++cmdFailures >= 11)
                return false;
        } else {
            if (++otherFailures >= otherLimit)
                return false;
        }
        // Also run after each command, so a steady stream of commands cannot hold the poll off.
        checkStatus();
    }
}

void ComConnection::checkStatus()
{
    if (m_pollClock.elapsed() < pollIntervalMs)
        return;
    // dropSame keeps a poll type that is still queued from being queued twice. pollPriority 5
    // ranks after the callers' priority 3.
    m_que.pushBack(QSharedPointer<ComCmd>(new ComGetStatus), pollPriority, true);
    m_que.pushBack(QSharedPointer<ComCmd>(new ComGetTemp), pollPriority, true);
    m_que.pushBack(QSharedPointer<ComCmd>(new ComGetPrintInfo), pollPriority, true);
    // Restarted after queuing, so the next poll is due one interval from now.
    m_pollClock.restart();
}

int ComConnection::disposeRet(ComCmd* command, ComRet* result)
{
    const int code = result->code;
    // The command's type is tested first, so these four report every code, including failures.
    // File results then report by result type with any code. State results below go out only on
    // code 0, so a failed read never overwrites shown data.
    if (dynamic_cast<ComAbortPrint*>(command)) {
        emit abortPrintDone(*result);
    } else if (dynamic_cast<ComContinuePrint*>(command)) {
        emit continePrintDone(*result);
    } else if (dynamic_cast<ComPausePrint*>(command)) {
        emit pausePrintDone(*result);
    } else if (dynamic_cast<ComStartPrint*>(command)) {
        emit sendGcodeDone(*result);
    } else if (auto* files = dynamic_cast<ComFileList*>(result)) {
        emit getFileListDone(*files);
    } else if (auto* fileInfo = dynamic_cast<ComFileInfo*>(result)) {
        emit getFileInfoDone(*fileInfo);
    } else if (code == 0) {
        if (auto* r = dynamic_cast<ComExtruderDist*>(result))
            emit extruderDistUpdated(*r);
        else if (auto* r = dynamic_cast<ComInfo*>(result))
            emit infoUpdated(*r);
        else if (auto* r = dynamic_cast<ComPos*>(result))
            emit posUpdated(*r);
        else if (auto* r = dynamic_cast<ComPrintInfo*>(result))
            emit printInfoUpdated(*r);
        else if (auto* r = dynamic_cast<ComStatus*>(result))
            emit statusUpdated(*r);
        else if (auto* r = dynamic_cast<ComTemp*>(result))
            emit tempUpdated(*r);
    }
    return code;
}
