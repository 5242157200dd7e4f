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

#include <cstdlib>
#include <cstring>
#include <functional>

#include <xcb/xcb.h>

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
                                           !xdo({"getdisplaygeometry"}).isEmpty(); }, 30000) ||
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
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished(1000);
            return QString();
        }
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    // Asks the application that owns the window to answer once it has handled
    // every event before (the test's input among them) and drawn what followed
    // (TESSOR_DUVIRE_TEST_SETTLE in main.cpp); whether it answered within ms.
    bool settle(const QString& window, int ms = 30000) const
    {
        xcb_connection_t* c = xcb_connect(qPrintable(m_name), nullptr);
        bool answered = false;
        if (!xcb_connection_has_error(c)) {
            const xcb_window_t id = window.toUInt();
            const xcb_atom_t ask = atom(c, "_TESSOR_DUVIRE_SETTLE"), iconText = atom(c, "_NET_WM_ICON_NAME");
            const quint32 number = ++m_settles;
            const QByteArray answer = "settled " + QByteArray::number(number);
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, ask, XCB_ATOM_CARDINAL, 32, 1, &number);
            xcb_flush(c);
            answered = spinUntil(
                [&] {
                    xcb_get_property_reply_t* reply = xcb_get_property_reply(
                        c, xcb_get_property(c, 0, id, iconText, XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr);
                    const bool same = reply && QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                                                          xcb_get_property_value_length(reply)) == answer;
                    free(reply);
                    return same;
                },
                ms);
        }
        xcb_disconnect(c);
        return answered;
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
    static xcb_atom_t atom(xcb_connection_t* c, const char* name)
    {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return a;
    }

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
    mutable quint32 m_settles = 0;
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
inline QString waitWindow(const PrivateDisplay& x, const QString& namePattern, int ms = 60000)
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

// Waits until the application has handled everything that came before (the
// test's input among it) and drawn what followed, asking its main window; false
// when there is none or it did not answer within 30 s. Keys sent afterwards go
// where that input left the focus (a menu it opened has its grab).
inline bool waitSettled(const PrivateDisplay& x)
{
    const QString main = x.xdo({"search", "--onlyvisible", "--name", "^Tessor Duvire - "}).section('\n', 0, 0);
    return !main.isEmpty() && x.settle(main);
}

// The screen once the application has handled everything that came before
// (the test's input among it) and drawn what followed. What it does on other
// threads (loading, slicing) is not waited for: a test waits for what that
// shows (shot after shot until it does).
inline QImage settledShot(const PrivateDisplay& x)
{
    EXPECT_TRUE(waitSettled(x)) << "the application did not settle within 30 s";
    return x.screen();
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

// The environment of an application started on the display: xcb on it, and
// the hook settledShot asks.
inline void onDisplay(QProcessEnvironment& env, const PrivateDisplay& x)
{
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", x.name());
    env.insert("TESSOR_DUVIRE_TEST_SETTLE", "1");
}

// The application in a process of its own on the private display.
class RunningApp {
public:
    // adjust may change the environment (a HOME kept across runs, say).
    RunningApp(const PrivateDisplay& x, const QStringList& args,
               const std::function<void(QProcessEnvironment&)>& adjust = {})
    {
        onDisplay(m_run.env, x);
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
