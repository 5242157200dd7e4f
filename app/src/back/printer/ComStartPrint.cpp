#include "back/printer/ComStartPrint.h"

#include "back/base/TextMgr.h"
#include "back/core/UiStateMgr.h"
#include "com/Com.h"

ComStartPrint::ComStartPrint(const QString& file, const QString& name,
                             void (*progress)(int, float, void*), void* userData)
    : m_file(file), m_name(name), m_progress(progress), m_userData(userData)
{
}

ComStartPrint::~ComStartPrint()
{
    if (!m_executed)
        emit execErrored(TextMgr::text(Tx661_SomethingWentWrongDuring));
}

void ComStartPrint::abort()
{
    m_aborted = true;
}

QByteArray ComStartPrint::printerPath(int machineId, const QString& name)
{
    const QByteArray prefix = machineId == 17 || machineId == 20 ? "1:" : "0:/user/";
    return prefix + name.toUtf8();
}

void ComStartPrint::relayProgress(int percent, float speed, void* self)
{
    auto* cmd = static_cast<ComStartPrint*>(self);
    // The transport clears its cancel flag when the upload begins; an abort
    // that came in between is handed on here.
    if (cmd->m_aborted)
        cmd->m_com->abort_start_print();
    if (cmd->m_progress)
        cmd->m_progress(percent, speed, cmd->m_userData);
}

ComRet* ComStartPrint::exec(com::Com* com)
{
    if (m_aborted) {
        // Aborted while still queued: nothing is sent, nothing starts.
        m_result.code = com::COM_CANCELED;
    } else {
        emit execStarted();
        const std::string dest =
            printerPath(Singleton<UiStateMgr>::instance()->machineId(), m_name).toStdString();
        const std::string src = m_file.toUtf8().toStdString();
        m_com = com;
        m_result.code = com->start_print(src, dest, &ComStartPrint::relayProgress, this,
                                         std::string(), timeoutMs);
        m_com = nullptr;
        // A cancel that met the start command on its way: the print it began is
        // stopped, so that a cancelled send never leaves a print running.
        if (m_result.code == 0 && m_aborted) {
            const int stopped = com->abort_print(ComCmd::defTimeout);
            m_result.code = stopped == 0 ? int(com::COM_CANCELED) : stopped;
        }
    }
    if (m_result.code == com::COM_OUT_OF_SPACE)
        emit execErrored(TextMgr::text(Tx669_PrinterSTFCard));
    else if (m_result.code == com::COM_CANCELED)
        emit execAborted();
    else if (m_result.code != 0)
        emit execErrored(TextMgr::text(Tx661_SomethingWentWrongDuring));
    emit execStoped();
    m_executed = true;
    return &m_result;
}
