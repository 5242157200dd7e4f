// The choice of the update mirror, against loopback stand-ins of the mirrors.
#include "back/online/UrlMgr.h"

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <memory>

#include "OnlineTestKit.h"

namespace {

// Builds a loopback base URL on the port refusedPort() gives. The tests expect a connection there
// to fail quickly.
QString refusedBase()
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(refusedPort());
}

// Reads the four resource URLs in a fixed order (base, ad info, app info, firmware info), so one
// comparison checks the whole table.
QStringList table(const UrlMgr& urls)
{
    return {urls.url(UrlBase), urls.url(UrlAdInfo), urls.url(UrlAppInfo), urls.url(UrlFirmwareInfo)};
}

QStringList addresses(const QString& base)
{
    return {base, base + "adInfo1", base + "appInfo1", base + "firmwareInfo"};
}

}  // namespace

TEST(UrlMgr, FirstAnsweringMirrorServesEveryResource)
{
    Mirror answering;
    Mirror failing;
    // The cases compare against both mirrors' bases, so both servers must be up.
    ASSERT_TRUE(answering.started && failing.started);
    ASSERT_TRUE(answering.put("hello", "hi"));
    // The answer comes after the failures, so that they are counted first.
    answering.rule("/hello", delayed(300));
    failing.rule("/hello", status(500));
    struct Case {
        const char* name;
        QStringList bases;
        QString chosen;
        int failures;
    };
    const QString refused = refusedBase();
    // In every case exactly one base fails, whichever position it holds. So failCount is 1 and the
    // answering mirror is chosen.
    const Case cases[] = {
        {"first refused, second answers", {refused, answering.base()}, answering.base(), 1},
        {"first answers, second refused", {answering.base(), refused}, answering.base(), 1},
        {"first answers HTTP 500", {failing.base(), answering.base()}, answering.base(), 1},
        {"first has no host", {QString(), answering.base()}, answering.base(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UrlMgr urls(c.bases);
        // waitUrl blocks until the choice is made. After that, the whole table must be built on
        // the chosen base.
        EXPECT_EQ(urls.waitUrl(UrlFirmwareInfo), c.chosen + "firmwareInfo");
        EXPECT_EQ(table(urls), addresses(c.chosen));
        EXPECT_EQ(urls.failCount(), c.failures);
    }
    // The probe reached the answering mirror as GET /hello, the path that the rules above target.
    EXPECT_TRUE(answering.requests().contains("GET /hello"));
}

TEST(UrlMgr, NoMirrorAnsweringGivesErrorAtOnceWhenRefused)
{
    Mirror failing;
    failing.rule("/hello", status(500));
    struct Case {
        const char* name;
        QStringList bases;
    };
    // Both bases fail in each case, in a different way: refused, HTTP 500, or no host. Every
    // resource then reads "error" and two failures are counted.
    const Case cases[] = {
        {"both refused", {refusedBase(), refusedBase()}},
        {"both HTTP 500", {failing.base(), failing.base()}},
        {"no hosts", {QString(), QString()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer clock;
        clock.start();
        UrlMgr urls(c.bases);
        EXPECT_EQ(urls.waitUrl(UrlAppInfo), "error");
        // The 3000 ms bound shows that failures end the choice without waiting for a probe
        // time-out.
        EXPECT_LT(clock.elapsed(), 3000);
        EXPECT_EQ(table(urls), (QStringList{"error", "error", "error", "error"}));
        EXPECT_EQ(urls.failCount(), 2);
    }
}

TEST(UrlMgr, SilentMirrorsGiveErrorAfterTheProbeTimeOut)
{
    Mirror silent;
    // The mirror holds /hello for 30 s, longer than a probe waits.
    silent.rule("/hello", delayed(30000));
    QElapsedTimer clock;
    clock.start();
    UrlMgr urls({silent.base(), silent.base()});
    EXPECT_EQ(urls.waitUrl(UrlAdInfo), "error");
    // An elapsed time between 9.5 and 14 s brackets the probe time-out, well short of the mirror's
    // 30 s delay.
    EXPECT_GE(clock.elapsed(), 9500);
    EXPECT_LT(clock.elapsed(), 14000);
}

TEST(UrlMgr, FasterMirrorWinsWhileTheOtherStillWaits)
{
    Mirror slow;
    Mirror fast;
    slow.rule("/hello", delayed(10000));
    fast.put("hello", "hi");
    QElapsedTimer clock;
    clock.start();
    UrlMgr urls({slow.base(), fast.base()});
    // The fast mirror wins within 3 s even though the slow one is listed first and is still
    // holding its probe.
    EXPECT_EQ(urls.waitUrl(UrlBase), fast.base());
    EXPECT_LT(clock.elapsed(), 3000);
    // Asked again after the choice: at once.
    clock.restart();
    EXPECT_EQ(urls.waitUrl(UrlFirmwareInfo), fast.base() + "firmwareInfo");
    EXPECT_LT(clock.elapsed(), 50);
}

TEST(UrlMgr, LaterAnswersLeaveTheFirstDecision)
{
    // Both bases are empty. The decision is driven by calling onTestFinished directly.
    UrlMgr urls({QString(), QString()}, 10000, false);
    int announced = 0;
    QObject::connect(&urls, &UrlMgr::urlSetted, [&announced]() { ++announced; });
    urls.onTestFinished("http://first.invalid/");
    const QStringList first = table(urls);
    urls.onTestFinished("http://second.invalid/");
    urls.onTestFinished(QString());
    EXPECT_EQ(first, addresses("http://first.invalid/"));
    EXPECT_EQ(table(urls), first);
    // The later non-empty and empty results changed nothing, and urlSetted was emitted only once.
    EXPECT_EQ(announced, 1);
}

TEST(UrlMgr, WaitersOnOtherThreadsNeverMissTheDecision)
{
    // A decision made while waiters are between their look and their wait
    // must still release them: the race is tried many times.
    for (int round = 0; round < 200; ++round) {
        // Each round uses a fresh manager and three threads that wait for the ad-info URL. Only
        // the decided base plus "adInfo1" counts as released.
        UrlMgr urls({QString(), QString()}, 10000, false);
        std::atomic<int> released{0};
        std::unique_ptr<QThread> waiters[3];
        for (auto& w : waiters) {
            w.reset(QThread::create([&urls, &released]() {
                if (urls.waitUrl(UrlAdInfo) == "http://m.invalid/adInfo1")
                    ++released;
            }));
            w->start();
        }
        // Pacing that varies the interleaving from round to round; every one must pass.
        if (round % 2)
            QThread::usleep(round % 7 * 10);
        // The decision comes from the main thread, before, during or after the waiters reach their
        // wait.
        urls.onTestFinished("http://m.invalid/");
        for (auto& w : waiters)
            ASSERT_TRUE(w->wait(3000)) << "round " << round;
        ASSERT_EQ(released.load(), 3) << "round " << round;
    }
}
