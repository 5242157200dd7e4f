// The application's start against two update mirrors as a user meets it: the
// first mirror refuses, the second offers version 5.4.0 with English and
// German release notes and one advert. Two starts with one home folder: the
// first offers the update (skipped) and installs the advert; the next offers
// nothing and shows the advert.
#include <QImage>
#include <QProcess>
#include <QSettings>

#include <functional>

#include "OnlineTestKit.h"
#include "ProcessKit.h"
#include "ViewTestKit.h"

namespace {

const QString kBase = "/3dapp/public/Tessor-Duvire/";

struct Start {
    int exitCode = -1;
    bool ended = false;
    QStringList reports;  // the probe's "key: value" lines
    QString value(const QString& key) const
    {
        for (const QString& line : reports)
            if (line.startsWith(key + ": "))
                return line.mid(key.size() + 2);
        return QString();
    }
    bool has(const QString& key) const { return !value(key).isNull(); }
};

// Runs the probe's phase; with ready, lets it close only once ready() holds
// (or 50 s have passed).
Start runProbe(ProcessRun& run, const QString& phase, const std::function<bool()>& ready = {})
{
    const QString goAhead = run.root.filePath("go-ahead");
    QFile::remove(goAhead);
    QProcessEnvironment env = run.env;
    env.insert("TESSOR_DUVIRE_PROBE_GO", goAhead);
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(ONLINE_PROBE_EXE, {phase});
    if (ready) {
        spinFor([&] { return ready() || probe.state() == QProcess::NotRunning; }, 50000);
        writeBytes(goAhead, QByteArray());
    }
    Start start;
    start.ended = probe.waitForFinished(60000);
    if (!start.ended) {
        probe.kill();
        probe.waitForFinished(3000);
    }
    start.exitCode = probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
    start.reports = QString::fromUtf8(probe.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    return start;
}

}  // namespace

TEST(OnlineStart, UpdateOfferedOnceAndAdvertShownAtTheNextStart)
{
    Mirror mirror;
    ASSERT_TRUE(mirror.started);
    const QString base = mirror.base().chopped(1) + kBase;
    const QString files = kBase.mid(1);
    ASSERT_TRUE(mirror.put(files + "hello", "hi"));
    QStringList intros;
    for (const char* lan : {"en_US", "de_DE"}) {
        const QString name = QStringLiteral("Tessor Duvire_5.4.0_%1.intro").arg(lan);
        ASSERT_TRUE(mirror.put(files + name, introBytes(QByteArray("Notes in ") + lan + "\nline two")));
        intros << base + name;
    }
    ASSERT_TRUE(mirror.put(files + "appInfo1", "[General]\n" + _CheckUpdateThd::versionKey().toUtf8() +
                                                   "=5.4.0\n" + _CheckUpdateThd::downloadKey().toUtf8() +
                                                   "=http://download.invalid/5.4.0\nintroUrl=" +
                                                   intros.join(",").toUtf8() + "\n"));
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(QColor(200, 60, 20));
    ASSERT_TRUE(QDir().mkpath(mirror.path(files + "ads")));
    ASSERT_TRUE(image.save(mirror.path(files + "ads/banner.png")));
    const QDateTime now = QDateTime::currentDateTime();
    ASSERT_TRUE(mirror.put(files + "adInfo1",
                           "[General]\nversion=2.0\nupdateTime=2024-03-01T08:00:00\nitemCount=1\n"
                           "[item0]\nid=77\nbeginTime=" + now.addDays(-1).toString(Qt::ISODate).toUtf8() +
                               "\nendTime=" + now.addDays(10).toString(Qt::ISODate).toUtf8() +
                               "\nshowInterval=0\ncanDisable=true\nurl_en_US=http://ad.invalid/77\nimg_en_US=" +
                               (base + "ads/banner.png").toUtf8() + "\n"));
    // The list comes after the first start's one-second window: it is shown
    // at the next start only.
    mirror.rule(kBase + "adInfo1", delayed(1500));

    ProcessRun run;
    run.env.insert("QT_QPA_PLATFORM", "xcb");
    run.env.insert("TESSOR_DUVIRE_MIRRORS",
                   QStringLiteral("http://127.0.0.1:%1%2 %3").arg(refusedPort()).arg(kBase, base));
    const QString infoPath = "GET " + kBase + "appInfo1";

    const Start first = runProbe(run, "first");
    ASSERT_TRUE(first.ended) << first.reports.join('\n').toStdString();
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.value("closing"), "done") << first.reports.join('\n').toStdString();
    // A fresh home folder: the first start asks for the machine first, the next does not.
    EXPECT_TRUE(first.has("machine choice"));
    EXPECT_TRUE(first.value("offer").contains("Notes in en_US<br/>line two")) << first.value("offer").toStdString();
    EXPECT_EQ(first.value("skip shown"), "yes");
    EXPECT_FALSE(first.has("advert"));
    const QStringList served = mirror.requests();
    EXPECT_TRUE(served.contains("GET " + kBase + "hello"));
    EXPECT_TRUE(served.contains(infoPath));
    EXPECT_TRUE(served.contains("GET " + kBase + "Tessor%20Duvire_5.4.0_en_US.intro"));
    EXPECT_TRUE(served.filter("de_DE").isEmpty());
    const QString user = run.userDir();
    {
        QSettings config(user + "/config", QSettings::IniFormat);
        EXPECT_EQ(config.value("general_/imaginaryVer").toString(), "5.4.0");
    }
    EXPECT_EQ(QDir(user + "/ad").entryList(QDir::Files, QDir::Name), (QStringList{"0_banner.png", "adInfo"}));
    EXPECT_EQ(QImage(user + "/ad/0_banner.png").size(), QSize(320, 200));

    mirror.sim.clear_requests();
    // The next start closes once the silent check has asked for the update and the
    // advert list again.
    const Start next = runProbe(run, "next", [&mirror, &infoPath] {
        const QStringList served = mirror.requests();
        return served.contains(infoPath) && served.contains("GET " + kBase + "adInfo1");
    });
    ASSERT_TRUE(next.ended) << next.reports.join('\n').toStdString();
    EXPECT_EQ(next.exitCode, 0);
    EXPECT_FALSE(next.has("offer"));
    EXPECT_FALSE(next.has("machine choice"));
    EXPECT_EQ(next.value("closing"), "done") << next.reports.join('\n').toStdString();
    const int level = next.value("level").toInt();
    const double scale = level == 0 ? 1.0 : level == 1 ? 1.5 : 2.0;
    EXPECT_EQ(next.value("advert"), QStringLiteral("%1x%2").arg(qRound(320 * scale)).arg(qRound(200 * scale)));
    // The silent check ran again; the unchanged advert list fetched nothing more.
    const QStringList again = mirror.requests();
    EXPECT_TRUE(again.contains("GET " + kBase + "adInfo1"));
    EXPECT_TRUE(again.contains(infoPath));
    EXPECT_TRUE(again.filter(".intro").isEmpty());
    EXPECT_TRUE(again.filter("banner").isEmpty());
}
