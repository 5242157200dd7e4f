#ifndef APP_TESTS_ONLINETESTKIT_H
#define APP_TESTS_ONLINETESTKIT_H

// The update server and the mail server as loopback stand-ins, and the small
// helpers the online services' tests share.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>
#include <string>

#include "AppTestEnv.h"
#include "HttpSim.h"
#include "back/online/CheckUpdateThd.h"
#include "QtPrint.h"
#include "SmtpSim.h"

// Runs the event loop until done() holds or ms have passed; returns done().
inline bool spinFor(const std::function<bool()>& done, int ms = 30000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);  // pacing
    }
    return done();
}

// A loopback port on which nothing listens (a connection is refused at once).
inline quint16 refusedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// A mirror of the update server: files under a folder of its own, served over
// loopback; base() is the URL the resources lie under.
struct Mirror {
    QTemporaryDir dir;
    httpsim::HttpSim sim;
    bool started = false;

    Mirror() : sim(QDir(dir.path()).path().toStdString()) { started = sim.start(); }

    QString base() const { return QString::fromStdString(sim.url("/")); }
    QString url(const QString& name) const { return base() + name; }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    bool put(const QString& name, const QByteArray& data) { return writeBytes(path(name), data); }
    QStringList requests() const
    {
        QStringList out;
        for (const std::string& r : sim.requests())
            out << QString::fromStdString(r);
        return out;
    }
    void rule(const QString& target, const httpsim::Rule& r) { sim.set_rule(target.toStdString(), r); }
};

inline httpsim::Rule delayed(int ms)
{
    httpsim::Rule r;
    r.delay_ms = ms;
    return r;
}

inline httpsim::Rule status(int code)
{
    httpsim::Rule r;
    r.status = code;
    return r;
}

// An answer that never ends (at most cap bytes), with or without a length.
inline httpsim::Rule endless(int64_t claimedLength = -1, int64_t cap = int64_t(256) << 20)
{
    httpsim::Rule r;
    r.endless = true;
    r.claimed_length = claimedLength;
    r.endless_cap = cap;
    return r;
}

// The update information of a version on a mirror, with release notes per
// language (each file's bytes as given).
inline void offerVersion(Mirror& mirror, const QString& ver, const QMap<QString, QByteArray>& notes,
                         bool withIntroKey = true)
{
    QStringList introUrls;
    for (auto it = notes.begin(); it != notes.end(); ++it) {
        const QString name = QStringLiteral("Tessor Duvire_%1_%2.intro").arg(ver, it.key());
        mirror.put(name, it.value());
        introUrls << mirror.url(name);
    }
    QByteArray info = "[General]\n" + _CheckUpdateThd::versionKey().toUtf8() + "=" + ver.toUtf8() + "\n" +
                      _CheckUpdateThd::downloadKey().toUtf8() + "=http://download.invalid/" + ver.toUtf8() + "\n";
    if (withIntroKey)
        info += "introUrl=" + introUrls.join(",").toUtf8() + "\n";
    mirror.put("appInfo1", info);
}

inline QByteArray introBytes(const QByteArray& notes)
{
    return QByteArray("\xEF\xBB\xBF") + "APP_INTRO:" + notes;
}

#endif
