/*
 * Sends one file to several printers, with at most maxSending uploads running at once.
 * sendMultiGcode sorts the given ids into skipped, running and waiting; each running upload is a
 * ComStartPrint queued on the id's connection. An upload ends with a sendGcodeDone result or the
 * loss of its connection, and each end starts the next waiting printer. m_execInfo collects the
 * skipped, failed and succeeded ids of the run, and sendMultiGcodeDone carries it once no upload
 * is left running. Progress comes back through a static callback that carries the id in its
 * user-data pointer.
 */
#include "back/printer/MultiSendMgr.h"

#include <QEventLoop>

#include "back/printer/ComStartPrint.h"
#include "back/printer/MultiComMgr.h"
#include "back/core/UiStateMgr.h"

MultiSendMgr::MultiSendMgr()
{
    qRegisterMetaType<MultiCmdExecInfo>("MultiCmdExecInfo");
    MultiComMgr* coms = Singleton<MultiComMgr>::instance();
    connect(coms, &MultiComMgr::connectStateChanged, this, &MultiSendMgr::onConnectStateChanged);
    connect(coms, &MultiComMgr::sendGcodeDone, this, &MultiSendMgr::onSendGcodeDone);
}

void MultiSendMgr::updateCall(int percent, float speed, void* userData)
{
    // The id travels through the void* as an integer, and intptr_t makes the round trip exact. The
    // signal is emitted on the singleton because the callback is static.
    emit Singleton<MultiSendMgr>::instance()->sendPrecentChanged(int(reinterpret_cast<intptr_t>(userData)),
                                                                 percent, speed);
}

bool MultiSendMgr::startSend(int id)
{
    // putCmd takes ownership of cmd whether or not it accepts it.
    auto* cmd = new ComStartPrint(m_file, m_name, &MultiSendMgr::updateCall,
                                  reinterpret_cast<void*>(intptr_t(id)));
    if (Singleton<MultiComMgr>::instance()->putCmd(id, cmd)) {
        m_sending.insert(id);
        return true;
    }
    // Nobody would ever report on a refused command: it failed now.
    m_execInfo.failed.insert(id);
    return false;
}

bool MultiSendMgr::sendMultiGcode(const QList<int>& ids, const QString& file, const QString& name)
{
    m_file = file;
    m_name = name;
    // Each run starts with empty skipped, failed and succeeded sets.
    m_execInfo = MultiCmdExecInfo();
    const MultiComMgr* coms = Singleton<MultiComMgr>::instance();
    const int machineId = Singleton<UiStateMgr>::instance()->machineId();
    for (int id : ids) {
        const ComDat& d = coms->dat(id);
        // Only printers of the machine selected in the UI that are idle in the cache are sent to.
        if (d.info.machineId != machineId || d.status.state != MachineIdle) {
            m_execInfo.skipped.insert(id);
            continue;
        }
        // Over the limit, the printer waits in the queue. It still gets a 0% progress signal so
        // that it shows as queued.
        if (m_sending.size() >= maxSending) {
            m_waiting.append(id);
        } else if (!startSend(id)) {
            // A refused start gets no 0% signal; startSend has already marked it failed.
            continue;
        }
        emit sendPrecentChanged(id, 0, 0.0f);
    }
    // A refusal may have left only waiting printers: give them the slots.
    while (m_sending.size() < maxSending && sendWaitConnection()) {
    }
    if (m_sending.isEmpty()) {
        // Printers refused on the way are in failed; nothing is waited for.
        m_waiting.clear();
        return false;
    }
    emit sendMultiGcodeStart();
    return true;
}

bool MultiSendMgr::sendWaitConnection()
{
    const MultiComMgr* coms = Singleton<MultiComMgr>::instance();
    while (!m_waiting.isEmpty()) {
        const int id = m_waiting.takeFirst();
        // A waiting printer's idle state is checked again when its turn comes; its machine id is
        // not.
        if (coms->dat(id).status.state != MachineIdle) {
            m_execInfo.skipped.insert(id);
            continue;
        }
        // Returns after one successful start; a refusal falls through to the next printer in line.
        if (startSend(id))
            return true;
    }
    return false;
}

void MultiSendMgr::finishIfIdle()
{
    if (m_sending.isEmpty())
        emit sendMultiGcodeDone(m_execInfo);
}

void MultiSendMgr::onSendGcodeDone(int id, const ComRet& ret)
{
    // Results for ids that are not running uploads of this run are ignored.
    if (m_sending.isEmpty() || !m_sending.remove(id))
        return;
    if (ret.code != 0)
        m_execInfo.failed.insert(id);
    else
        m_execInfo.succeeded.insert(id);
    // One finished upload frees one slot, so at most one waiting printer is started.
    sendWaitConnection();
    finishIfIdle();
}

void MultiSendMgr::onConnectStateChanged(int id, bool connected)
{
    if (connected || m_sending.isEmpty())
        return;
    if (m_sending.remove(id)) {
        m_execInfo.failed.insert(id);
        sendWaitConnection();
        finishIfIdle();
    } else if (m_waiting.removeOne(id)) {
        m_execInfo.failed.insert(id);
    }
}

void MultiSendMgr::abortMultiSend(int id)
{
    MultiComMgr* coms = Singleton<MultiComMgr>::instance();
    if (id == -1) {
        m_waiting.clear();
        // The queue is emptied first, so no new upload starts when the aborted ones finish.
        for (int sending : QSet<int>(m_sending))
            coms->abortStartPrint(sending);
    } else {
        m_waiting.removeOne(id);
        coms->abortStartPrint(id);
    }
    // Nothing running: no done signal would ever end the wait.
    if (m_sending.isEmpty())
        return;
    // The local event loop blocks the caller but keeps handling queued signals, excluding user
    // input, until sendMultiGcodeDone. That means waiting until every running upload has ended,
    // even when only one id was aborted.
    QEventLoop loop;
    connect(this, &MultiSendMgr::sendMultiGcodeDone, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
