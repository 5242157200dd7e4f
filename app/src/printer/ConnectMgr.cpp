#include "printer/ConnectMgr.h"

#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include <vector>

#include "kit/TaskAbortMgr.h"
#include "back/base/TextMgr.h"
#include "back/core/MainWndAid.h"
#include "back/printer/MultiComMgr.h"
#include "kit/MsgBox.h"
#include "printer/ConnectMachineDlg.h"
#include "printer/SetCurrentDlg.h"

ConnectMgr::ConnectMgr()
{
    MultiComMgr* registry = Singleton<MultiComMgr>::instance();
    connect(registry, &MultiComMgr::connectionError, this, &ConnectMgr::onErrored);
    connect(registry, &MultiComMgr::connectStateChanged, this, &ConnectMgr::onConnectStateChanged);
    connect(registry, &MultiComMgr::disconnectFinished, &m_disconnectLoop, &QEventLoop::quit);
    connect(registry, &MultiComMgr::connectFinished, this,
            [this](int id, bool succeed, bool) { onConnectFinished(id, succeed); });
}

void ConnectMgr::setDlg(ConnectMachineDlg* connectDlg, SetCurrentDlg* currentDlg, QDialog* multiDlg)
{
    m_connectDlg = connectDlg;
    m_currentDlg = currentDlg;
    m_multiDlg = multiDlg;
}

bool ConnectMgr::checkAndSetCurrent()
{
    MultiComMgr* registry = Singleton<MultiComMgr>::instance();
    if (registry->getCurrentConnection() != -1)
        return true;
    if (m_currentDlg && m_currentDlg->isVisible()) {
        QEventLoop loop;
        connect(m_currentDlg, &QDialog::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (registry->getConnectionCnt() == 0 && m_connectDlg) {
        m_connectDlg->exec(true, QString());
        // The dialog closes on a connection's successful start; its report of
        // being ready follows at once but may not have arrived yet.
        std::vector<int> ready;
        registry->getReadyConnections(ready);
        if (registry->getCurrentConnection() == -1 && registry->getConnectionCnt() > int(ready.size())) {
            QEventLoop loop;
            connect(registry, &MultiComMgr::connectStateChanged, &loop, &QEventLoop::quit);
            connect(registry, &MultiComMgr::connectFinished, &loop, &QEventLoop::quit);
            QTimer::singleShot(readyWaitMs, &loop, &QEventLoop::quit);
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
    }
    return registry->getCurrentConnection() != -1;
}

void ConnectMgr::connectNew(QWidget* parent, const QString& ipPort)
{
    if (!m_connectDlg)
        return;
    m_connectDlg->setParent(parent, Qt::Dialog | Qt::WindowCloseButtonHint);
    m_connectDlg->exec(false, ipPort);
}

bool ConnectMgr::disconnect(int id)
{
    if (!Singleton<TaskAbortMgr>::instance()->abortCom(id))
        return false;
    if (Singleton<MultiComMgr>::instance()->closeConnection(id)) {
        m_waitId = id;
        m_disconnectLoop.exec(QEventLoop::ExcludeUserInputEvents);
        m_waitId = -1;
    }
    return true;
}

bool ConnectMgr::disconnectAll()
{
    if (!Singleton<TaskAbortMgr>::instance()->abortCom(-1))
        return false;
    if (Singleton<MultiComMgr>::instance()->closeAllConnection())
        m_disconnectAllLoop.exec(QEventLoop::ExcludeUserInputEvents);
    return true;
}

void ConnectMgr::chooseCurrent()
{
    MultiComMgr* registry = Singleton<MultiComMgr>::instance();
    if (registry->getCurrentConnection() != -1 || (m_currentDlg && m_currentDlg->isVisible()))
        return;
    std::vector<int> ready;
    registry->getReadyConnections(ready);
    if (ready.size() == 1 && !registry->isCloseAll()) {
        registry->setCurrentConnection(ready.front());
    } else if (ready.size() >= 2 && !registry->isCloseAll() && m_currentDlg && !m_errorBox) {
        // Not while the box of lost connections is open: printers lost together
        // report themselves one after another, and a chooser opened now would
        // offer those still to be reported. The box's close asks again.
        QWidget* parent = m_multiDlg && m_multiDlg->isActiveWindow()
            ? m_multiDlg
            : Singleton<MainWndAid>::instance()->mainWnd();
        m_currentDlg->setParent(parent, Qt::Dialog | Qt::WindowCloseButtonHint);
        m_currentDlg->exec();
    }
}

void ConnectMgr::onConnectStateChanged()
{
    MultiComMgr* registry = Singleton<MultiComMgr>::instance();
    chooseCurrent();
    if (m_disconnectAllLoop.isRunning() && registry->getConnectionCnt() == 0)
        m_disconnectAllLoop.quit();
    // A connection that ended by itself while being asked to stop never
    // reports the stop.
    if (m_disconnectLoop.isRunning() && m_waitId != -1 && !registry->isConnected(m_waitId))
        m_disconnectLoop.quit();
}

// A connection still starting when it is asked to stop, whose start then
// fails, reports only the failed start: the waits end on that too.
void ConnectMgr::onConnectFinished(int id, bool succeed)
{
    if (succeed)
        return;
    if (m_disconnectLoop.isRunning() && id == m_waitId)
        m_disconnectLoop.quit();
    if (m_disconnectAllLoop.isRunning() && Singleton<MultiComMgr>::instance()->getConnectionCnt() == 0)
        m_disconnectAllLoop.quit();
}

QString ConnectMgr::errorsText(const QStringList& errors)
{
    QString text = errors.mid(0, maxListedErrors).join(QLatin1Char('\n'));
    if (errors.size() > maxListedErrors)
        text += QLatin1Char('\n') + TextMgr::text(Tx831_And1More).arg(errors.size() - maxListedErrors);
    return text;
}

void ConnectMgr::onErrored(int id, QString msg)
{
    Q_UNUSED(id);
    // Connections lost together (a network gone) name themselves in the box
    // already open, rather than each stacking a box of its own.
    m_errors << msg;
    if (m_errorBox) {
        m_errorBox->setText(errorsText(m_errors));
        if (m_errors.size() > maxListedErrors)
            m_errorBox->setDetailedText(m_errors.join(QLatin1Char('\n')));
        return;
    }
    MsgBox::critical(Singleton<MainWndAid>::instance()->mainWnd(), TextMgr::text(Tx13_Error), errorsText(m_errors),
                     m_errorBox);
    m_errors.clear();
    chooseCurrent();
}
