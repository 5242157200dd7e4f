#ifndef APP_URLMGR_H
#define APP_URLMGR_H

#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVector>
#include <QWaitCondition>

#include <atomic>

#include "back/base/Singleton.h"

// The addresses of the update server's resources, by index of the address table.
enum UrlId {
    UrlBase = 0,          // the chosen mirror's base URL
    UrlAdInfo = 1,        // base + "adInfo1"
    UrlAppInfo = 2,       // base + "appInfo1"
    UrlFirmwareInfo = 3,  // base + "firmwareInfo"
};

// Probes one mirror: a GET of its base URL + "hello" on a thread of its own;
// any error-free reply within the time-out counts as an answer.
class SpeedTestThd : public QThread {
    Q_OBJECT
public:
    explicit SpeedTestThd(const QString& serverUrl, int timeoutMs = 10000);

    const QString& serverUrl() const { return m_serverUrl; }

signals:
    // Exactly once per run: the base URL when the mirror answered, else "".
    void testFinished(QString serverUrl);

protected:
    void run() override;

private:
    QString m_serverUrl;
    QString m_testUrl;
    int m_timeoutMs;
};

// Chooses the update mirror once per process: both mirrors are probed at once
// and the first that answers serves every online resource from then on; when
// none answers every address is "error". The first decision is final. Callers
// on any thread block in getAndWait until the decision is made.
class UrlMgr : public QObject, public Singleton<UrlMgr> {
    Q_OBJECT
public:
    // The configured mirrors (OnlineCfg); the probes start at once.
    UrlMgr();
    // Other mirrors (tests); the probes start at once unless start is false.
    explicit UrlMgr(const QStringList& bases, int probeTimeoutMs = 10000, bool start = true);
    // Waits for the probes (instances other than the process's own).
    ~UrlMgr() override;

    // The address of id from the process's manager (created, and the test
    // started, by the first call), waiting for the decision.
    static QString getAndWait(UrlId id);
    // The address of id, waiting for the decision.
    QString waitUrl(UrlId id);
    // The address of id as it stands (empty while undecided).
    QString url(UrlId id) const;
    int failCount() const;
    // Whether any mirror has an address (a build without one never reaches a server).
    bool hasServer() const;
    // The same for the configured mirrors, without making the process's manager.
    static bool hasConfiguredServer();

    void startTest();

public slots:
    // One tester's result: a base URL, or "" for a mirror that did not answer.
    // Runs on the tester's thread.
    void onTestFinished(QString serverUrl);

signals:
    void urlSetted();

private:
    void decide(const QString& base);

    mutable QMutex m_mutex;
    QWaitCondition m_decidedCond;
    int m_failCnt = 0;
    QVector<SpeedTestThd*> m_testers;
    QString m_urls[4];
    bool m_decided = false;
    std::atomic<bool> m_started{false};
};

#endif
