#include "Standins.h"

#include <QCloseEvent>
#include <QMutexLocker>

namespace {

QMutex& logMutex()
{
    static QMutex mutex;
    return mutex;
}

QStringList& logCalls()
{
    static QStringList calls;
    return calls;
}

}  // namespace

void StandinLog::record(const QString& call)
{
    QMutexLocker lock(&logMutex());
    logCalls() << call;
}

QStringList StandinLog::calls()
{
    QMutexLocker lock(&logMutex());
    return logCalls();
}

void StandinLog::clear()
{
    QMutexLocker lock(&logMutex());
    logCalls().clear();
}

bool IdleThread::exit(int ms)
{
    StandinLog::record(QStringLiteral("%1::exit(%2)").arg(m_name).arg(ms));
    {
        QMutexLocker lock(&m_mutex);
        m_stop = true;
        m_wake.wakeAll();
    }
    return wait(QDeadlineTimer(qint64(ms)));
}

void IdleThread::start(QThread::Priority priority)
{
    StandinLog::record(QStringLiteral("%1::start").arg(m_name));
    QThread::start(priority);
}

void IdleThread::run()
{
    QMutexLocker lock(&m_mutex);
    while (!m_stop)
        m_wake.wait(&m_mutex);
}

void SliceDlgAid::cleanTmpGcode()
{
    StandinLog::record("SliceDlgAid::cleanTmpGcode");
}

void ConnectMgr::setDlg(ConnectMachineDlg*, SetCurrentDlg*, QDialog*)
{
    StandinLog::record("ConnectMgr::setDlg");
}

bool MultiCtrlProDlg::abortMultiSend()
{
    StandinLog::record("MultiCtrlProDlg::abortMultiSend");
    return true;
}

void MultiCtrlProDlg::closeEvent(QCloseEvent* event)
{
    StandinLog::record("MultiCtrlProDlg::close");
    QDialog::closeEvent(event);
}

void CtrlPanelDlg::closeEvent(QCloseEvent* event)
{
    StandinLog::record("CtrlPanelDlg::close");
    QDialog::closeEvent(event);
}

int MSelectDlg::exec()
{
    StandinLog::record("MSelectDlg::exec");
    emit finished(QDialog::Accepted);
    return QDialog::Accepted;
}
