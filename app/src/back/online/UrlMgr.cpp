#include "back/online/UrlMgr.h"

#include <QEventLoop>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <memory>

#include "back/online/OnlineCfg.h"

SpeedTestThd::SpeedTestThd(const QString& serverUrl, int timeoutMs)
    : m_serverUrl(serverUrl)
    , m_testUrl(serverUrl + QStringLiteral("hello"))
    , m_timeoutMs(timeoutMs)
{
}

void SpeedTestThd::run()
{
    // A mirror without a host fails at once: nothing is sent anywhere.
    if (m_serverUrl.isEmpty()) {
        emit testFinished(QString());
        return;
    }
    QNetworkAccessManager manager;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(&manager, &QNetworkAccessManager::finished, &loop, &QEventLoop::quit);
    std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(QUrl(m_testUrl))));
    timer.start(m_timeoutMs);
    loop.exec();
    // Ended by the time-out, or by quit() once another mirror won.
    if (!reply->isFinished()) {
        disconnect(&manager, &QNetworkAccessManager::finished, &loop, &QEventLoop::quit);
        reply->abort();
        emit testFinished(QString());
        return;
    }
    timer.stop();
    emit testFinished(reply->error() == QNetworkReply::NoError ? m_serverUrl : QString());
}

UrlMgr::UrlMgr() : UrlMgr(OnlineCfg::mirrorBases()) {}

UrlMgr::UrlMgr(const QStringList& bases, int probeTimeoutMs, bool start)
{
    for (const QString& base : bases)
        m_testers << new SpeedTestThd(base, probeTimeoutMs);
    if (start)
        startTest();
}

bool UrlMgr::hasServer() const
{
    for (const SpeedTestThd* tester : m_testers)
        if (!tester->serverUrl().isEmpty())
            return true;
    return false;
}

bool UrlMgr::hasConfiguredServer()
{
    for (const QString& base : OnlineCfg::mirrorBases())
        if (!base.isEmpty())
            return true;
    return false;
}

UrlMgr::~UrlMgr()
{
    // All testers end before any goes: the one that decided still walks the
    // list after releasing the waiters.
    for (SpeedTestThd* tester : m_testers)
        tester->quit();
    for (SpeedTestThd* tester : m_testers)
        tester->wait();
    qDeleteAll(m_testers);
}

QString UrlMgr::getAndWait(UrlId id)
{
    return Singleton<UrlMgr>::instance()->waitUrl(id);
}

void UrlMgr::startTest()
{
    m_started = true;
    for (SpeedTestThd* tester : m_testers) {
        // Direct: the result is handled on the tester's thread under the lock,
        // whatever the thread that made the manager is doing meanwhile.
        connect(tester, &SpeedTestThd::testFinished, this, &UrlMgr::onTestFinished, Qt::DirectConnection);
        tester->start(QThread::InheritPriority);
    }
}

QString UrlMgr::waitUrl(UrlId id)
{
    // Testing and waiting under one lock: a decision cannot slip in between.
    QMutexLocker lock(&m_mutex);
    while (!m_decided) {
        m_decidedCond.wait(&m_mutex, 1000);
        if (m_decided)
            break;
        // Every tester reports before its thread ends, so this only guards the
        // wait against a result that never came.
        bool running = false;
        for (SpeedTestThd* tester : m_testers)
            running = running || tester->isRunning();
        if (m_started && !running) {
            lock.unlock();
            decide(QString());
            lock.relock();
        }
    }
    return m_urls[id];
}

QString UrlMgr::url(UrlId id) const
{
    QMutexLocker lock(&m_mutex);
    return m_urls[id];
}

int UrlMgr::failCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_failCnt;
}

void UrlMgr::onTestFinished(QString serverUrl)
{
    if (serverUrl.isEmpty()) {
        bool allFailed;
        {
            QMutexLocker lock(&m_mutex);
            if (m_decided)
                return;
            allFailed = ++m_failCnt >= m_testers.size();
        }
        if (allFailed)
            decide(QString());
        return;
    }
    decide(serverUrl);
}

void UrlMgr::decide(const QString& base)
{
    {
        QMutexLocker lock(&m_mutex);
        // The first decision is final: callers released by it keep its addresses.
        if (m_decided)
            return;
        if (base.isEmpty()) {
            for (QString& url : m_urls)
                url = QStringLiteral("error");
        } else {
            m_urls[UrlBase] = base;
            m_urls[UrlAdInfo] = base + QStringLiteral("adInfo1");
            m_urls[UrlFirmwareInfo] = base + QStringLiteral("firmwareInfo");
            m_urls[UrlAppInfo] = base + QStringLiteral("appInfo1");
        }
        m_decided = true;
        m_decidedCond.wakeAll();
    }
    // The testers still probing are not needed any more.
    for (SpeedTestThd* tester : m_testers) {
        if (tester->isRunning() && tester != QThread::currentThread()) {
            disconnect(tester, &SpeedTestThd::testFinished, this, &UrlMgr::onTestFinished);
            tester->quit();
        }
    }
    emit urlSetted();
}
