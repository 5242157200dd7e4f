#ifndef APP_TESTS_DISPLAYKIT_H
#define APP_TESTS_DISPLAYKIT_H

// The executable on an X server of the test's own: the display, the
// application on it, its windows and its screen as the frame buffer holds it.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <cstring>
#include <functional>

#include "ProcessKit.h"
#include "ViewTestKit.h"

// A private X server for one test: the application, the synthetic input and
// the screenshots (its frame buffer, an XWD file) never meet another test's
// windows.
class PrivateDisplay {
public:
    PrivateDisplay()
    {
        // Display numbers far above the usual ones: on a shared machine the low
        // numbers may belong to servers of other sessions (a socket whose
        // owner's lock file is gone). A number found taken, or a server that
        // then refuses clients, is given up for the next one.
        const int first = 400 + int(QCoreApplication::applicationPid() % 2000) * 2;
        for (int attempt = 0; attempt < 5 && m_name.isEmpty(); ++attempt) {
            const QString number = QString::number(first + attempt * 7);
            if (QFile::exists("/tmp/.X11-unix/X" + number) || QFile::exists("/tmp/.X" + number + "-lock") ||
                !start(":" + number))
                continue;
            m_name = ":" + number;
            // Our own server, still running, answering: not another one of that number.
            if (!spinUntil([this] { return m_server.state() == QProcess::Running &&
                                           !xdo({"getdisplaygeometry"}).isEmpty(); }, 5000) ||
                m_server.state() != QProcess::Running) {
                stop();
                m_name.clear();
            }
        }
    }
    ~PrivateDisplay() { stop(); }
    const QString& name() const { return m_name; }

    // Runs xdotool on this display; its standard output (empty on failure).
    QString xdo(const QStringList& args) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", m_name);
        p.setProcessEnvironment(env);
        p.start("xdotool", args);
        if (!p.waitForFinished(5000)) {
            p.kill();
            p.waitForFinished(1000);
            return QString();
        }
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    // The screen as the frame buffer holds it (32 bits per pixel).
    QImage screen() const
    {
        QFile file(QDir(m_fb.path()).filePath("Xvfb_screen0"));
        if (!file.open(QIODevice::ReadOnly))
            return QImage();
        const QByteArray data = file.readAll();
        if (data.size() < 100)
            return QImage();
        const auto field = [&data](int i) {
            const auto* b = reinterpret_cast<const uchar*>(data.constData()) + 4 * i;
            return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | quint32(b[3]);
        };
        const quint32 headerSize = field(0), width = field(4), height = field(5);
        const quint32 bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
        const quint64 offset = headerSize + quint64(colours) * 12;
        if (bitsPerPixel != 32 || offset + quint64(bytesPerLine) * height > quint64(data.size()))
            return QImage();
        QImage image(int(width), int(height), QImage::Format_RGB32);
        for (quint32 y = 0; y < height; ++y)
            memcpy(image.scanLine(int(y)), data.constData() + offset + quint64(y) * bytesPerLine, width * 4);
        return image;
    }

private:
    bool start(const QString& name)
    {
        m_server.setProcessChannelMode(QProcess::SeparateChannels);
        // -noreset: a server that resets when its last client leaves (the check
        // below) refuses the clients that come during the reset.
        m_server.start("Xvfb", {name, "-screen", "0", "1280x1024x24", "-fbdir", m_fb.path(), "-nolisten", "tcp",
                                "-noreset"});
        return m_server.waitForStarted(5000);
    }
    void stop()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.terminate();
        if (!m_server.waitForFinished(3000)) {
            m_server.kill();
            m_server.waitForFinished(1000);
        }
    }

    QTemporaryDir m_fb;
    QProcess m_server;
    QString m_name;
};

// How many of the application's windows the display shows.
inline int visibleWindows(const PrivateDisplay& x)
{
    const QString ids = x.xdo({"search", "--onlyvisible", "--class", "TessorDuvire"});
    return ids.isEmpty() ? 0 : ids.split('\n').size();
}

// A window's rectangle on the screen; invalid when the window is unknown.
inline QRect windowGeometry(const PrivateDisplay& x, const QString& id)
{
    QRect r;
    for (const QString& line : x.xdo({"getwindowgeometry", "--shell", id}).split('\n')) {
        const QString key = line.section('=', 0, 0);
        const int value = line.section('=', 1).toInt();
        if (key == "X")
            r.moveLeft(value);
        else if (key == "Y")
            r.moveTop(value);
        else if (key == "WIDTH")
            r.setWidth(value);
        else if (key == "HEIGHT")
            r.setHeight(value);
    }
    return r;
}

// The first visible window whose name matches the regular expression, waited
// for at most ms milliseconds; empty when none came.
inline QString waitWindow(const PrivateDisplay& x, const QString& namePattern, int ms = 15000)
{
    QString id;
    spinUntil(
        [&] {
            id = x.xdo({"search", "--onlyvisible", "--name", namePattern}).section('\n', 0, 0);
            return !id.isEmpty();
        },
        ms);
    return id;
}

// Pixels that differ between two shots inside the rectangle.
inline int changedPixels(const QImage& a, const QImage& b, const QRect& r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 2)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// A screenshot once two in a row, 150 ms apart, agree inside the rectangle.
inline QImage settledShot(const PrivateDisplay& x, const QRect& r)
{
    QImage last = x.screen();
    for (int i = 0; i < 40; ++i) {
        QThread::msleep(150);
        QImage now = x.screen();
        if (changedPixels(last, now, r) == 0)
            return now;
        last = now;
    }
    return last;
}

// Waits (at most ms) until the screen shows something other than black at a
// point of the 3D view: a window shows before its view's first frame. Pick a
// point away from the pointer, which the frame buffer holds too.
inline bool waitViewDrawn(const PrivateDisplay& x, QPoint at, int ms = 20000)
{
    return spinUntil([&x, at] {
        const QImage shot = x.screen();
        return !shot.isNull() && qGray(shot.pixel(at)) > 8;
    }, ms);
}

// The application in a process of its own on the private display.
class RunningApp {
public:
    // adjust may change the environment (a HOME kept across runs, say).
    RunningApp(const PrivateDisplay& x, const QStringList& args,
               const std::function<void(QProcessEnvironment&)>& adjust = {})
    {
        m_run.env.insert("QT_QPA_PLATFORM", "xcb");
        m_run.env.insert("DISPLAY", x.name());
        // A later start: no first start's machine choice over the window.
        m_run.plantSameVersionSettings();
        if (adjust)
            adjust(m_run.env);
        m_process.setProcessEnvironment(m_run.env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(TESSOR_DUVIRE_EXE, args);
        m_process.waitForStarted(5000);
    }
    // What the application printed so far, standard output and error merged.
    QString output() { return QString::fromUtf8(m_process.readAll()); }
    ~RunningApp()
    {
        m_process.kill();
        m_process.waitForFinished(3000);
    }

private:
    ProcessRun m_run;
    QProcess m_process;
};

#endif
