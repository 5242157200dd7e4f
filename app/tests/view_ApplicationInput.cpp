// The executable as a user meets it, on an X server of the test's own: a fresh
// HOME and TMPDIR, files named on the command line, and synthetic X input
// (xdotool) judged by screenshots and by the windows that appear.
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QImage>
#include <QRegularExpression>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "ProcessKit.h"
#include "ViewTestKit.h"

namespace {

// A private X server for one test: the application, the synthetic input and
// the screenshots (its frame buffer, an XWD file) never meet another test's
// windows.
class PrivateDisplay {
public:
    PrivateDisplay()
    {
        m_server.setProcessChannelMode(QProcess::SeparateChannels);
        m_server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-fbdir", m_fb.path(),
                                "-nolisten", "tcp"});
        if (!m_server.waitForStarted(5000))
            return;
        spinUntil([this] { return m_server.canReadLine(); }, 10000);
        const QString number = QString::fromLatin1(m_server.readLine()).trimmed();
        if (!number.isEmpty())
            m_name = ":" + number;
    }
    ~PrivateDisplay()
    {
        m_server.terminate();
        if (!m_server.waitForFinished(3000)) {
            m_server.kill();
            m_server.waitForFinished(1000);
        }
    }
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
    QTemporaryDir m_fb;
    QProcess m_server;
    QString m_name;
};

// The first visible window whose name matches the regular expression, waited
// for at most ms milliseconds; empty when none came.
QString waitWindow(const PrivateDisplay& x, const QString& namePattern, int ms = 15000)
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

int visibleWindows(const PrivateDisplay& x)
{
    const QString ids = x.xdo({"search", "--onlyvisible", "--class", "TessorDuvire"});
    return ids.isEmpty() ? 0 : ids.split('\n').size();
}

// Pixels that differ between two shots inside the rectangle.
int changedPixels(const QImage& a, const QImage& b, const QRect& r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 2)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

int brightness(const QImage& shot, QPoint centre)
{
    int sum = 0, n = 0;
    for (int y = centre.y() - 8; y <= centre.y() + 8; y += 2)
        for (int x = centre.x() - 8; x <= centre.x() + 8; x += 2, ++n)
            sum += qGray(shot.pixel(x, y));
    return sum / n;
}

// A screenshot once two in a row, 150 ms apart, agree inside the rectangle.
QImage settledShot(const PrivateDisplay& x, const QRect& r)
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

// The application in a process of its own on the private display.
class RunningApp {
public:
    RunningApp(const PrivateDisplay& x, const QStringList& args)
    {
        m_run.env.insert("QT_QPA_PLATFORM", "xcb");
        m_run.env.insert("DISPLAY", x.name());
        m_run.plantSameVersionSettings();
        m_process.setProcessEnvironment(m_run.env);
        m_process.start(TESSOR_DUVIRE_EXE, args);
        m_process.waitForStarted(5000);
    }
    ~RunningApp()
    {
        m_process.kill();
        m_process.waitForFinished(3000);
    }

private:
    ProcessRun m_run;
    QProcess m_process;
};

// A window's rectangle on the screen.
QRect windowRect(const PrivateDisplay& x, const QString& id)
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

void mouseDrag(const PrivateDisplay& x, int button, QPoint from, QPoint to)
{
    x.xdo({"mousemove", QString::number(from.x()), QString::number(from.y())});
    x.xdo({"mousedown", QString::number(button)});
    for (int i = 1; i <= 5; ++i) {
        const QPoint p = from + (to - from) * i / 5;
        x.xdo({"mousemove", QString::number(p.x()), QString::number(p.y())});
    }
    x.xdo({"mouseup", QString::number(button)});
}

TEST(ApplicationInputTest, MouseOrbitsPansZoomsUnpicksAndOpensTheContextMenu)
{
    QTemporaryDir files;
    const QString stl = QDir(files.path()).filePath("cube.stl");
    writeBoxStl(stl, -20, -20, 0, 20, 20, 40);
    PrivateDisplay x;
    ASSERT_FALSE(x.name().isEmpty());
    RunningApp app(x, {stl});
    // The unsaved mark comes with the loaded model.
    const QString main = waitWindow(x, "^Tessor Duvire - untitled\\.kvx\\*$");
    ASSERT_FALSE(main.isEmpty());
    const QRect window = windowRect(x, main);
    ASSERT_TRUE(window.isValid());
    const QRect view = window.adjusted(60, 80, -60, -80);
    const QPoint centre = window.center();

    // The loaded model is picked; a click on empty space unpicks it (it turns darker).
    const QImage picked = settledShot(x, view);
    ASSERT_FALSE(picked.isNull());
    const QPoint empty(window.left() + window.width() / 5, window.top() + window.height() * 4 / 5);
    x.xdo({"mousemove", QString::number(empty.x()), QString::number(empty.y()), "click", "1"});
    const QImage unpicked = settledShot(x, view);
    EXPECT_GT(brightness(picked, centre) - brightness(unpicked, centre), 10)
        << brightness(picked, centre) << " " << brightness(unpicked, centre);

    struct Step {
        const char* name;
        std::function<void()> input;
    };
    const Step steps[] = {
        {"right drag", [&x, centre] { mouseDrag(x, 3, centre, centre + QPoint(120, 30)); }},
        {"wheel turn",
         [&x, centre] {
             x.xdo({"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "4"});
         }},
        {"middle drag", [&x, centre] { mouseDrag(x, 2, centre, centre + QPoint(-90, 60)); }},
    };
    QImage before = unpicked;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.input();
        const QImage after = settledShot(x, view);
        EXPECT_GT(changedPixels(before, after, view), 500);
        before = after;
    }

    // A right click without moving opens the menu window; Escape closes it.
    const int windows = visibleWindows(x);
    x.xdo({"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "3"});
    EXPECT_TRUE(spinUntil([&x, windows] { return visibleWindows(x) == windows + 1; }, 5000));
    x.xdo({"key", "Escape"});
    EXPECT_TRUE(spinUntil([&x, windows] { return visibleWindows(x) == windows; }, 5000));
}

TEST(ApplicationInputTest, GcodeOnTheCommandLineOpensThePreviewUnderItsPath)
{
    QTemporaryDir files;
    const QString gcode = QDir(files.path()).filePath("part.gcode");
    writeGcode(gcode, 5);
    PrivateDisplay x;
    ASSERT_FALSE(x.name().isEmpty());
    RunningApp app(x, {gcode});
    EXPECT_FALSE(waitWindow(x, "^Tessor Duvire - " + QRegularExpression::escape(gcode) + "$").isEmpty());
}

TEST(ApplicationInputTest, BrokenModelRepairedFromTheLoadQuestion)
{
    QTemporaryDir files;
    const QString holes = QDir(files.path()).filePath("holes.stl");
    writeSphereStl(holes, 10, 10, 12, {20, 51});
    PrivateDisplay x;
    ASSERT_FALSE(x.name().isEmpty());
    RunningApp app(x, {holes});
    const QString question = waitWindow(x, "^Warning$");
    ASSERT_FALSE(question.isEmpty());
    // The first button, "Repair model", has the focus: Return presses it.
    x.xdo({"windowfocus", "--sync", question});
    x.xdo({"key", "Return"});
    EXPECT_FALSE(waitWindow(x, "^Information$", 10000).isEmpty());
    EXPECT_TRUE(x.xdo({"search", "--onlyvisible", "--name", "^Warning$"}).isEmpty());
}

}  // namespace
