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

#include "DisplayKit.h"
#include "ProcessKit.h"
#include "ViewTestKit.h"

namespace {

int brightness(const QImage& shot, QPoint centre)
{
    int sum = 0, n = 0;
    for (int y = centre.y() - 8; y <= centre.y() + 8; y += 2)
        for (int x = centre.x() - 8; x <= centre.x() + 8; x += 2, ++n)
            sum += qGray(shot.pixel(x, y));
    return sum / n;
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
    const QRect window = windowGeometry(x, main);
    ASSERT_TRUE(window.isValid());
    const QRect view = window.adjusted(60, 80, -60, -80);
    const QPoint centre = window.center();

    // The loaded model is picked; a click on empty space unpicks it (it turns darker).
    // The window shows before the model's first frame: that comes first.
    EXPECT_TRUE(spinUntil([&x, centre] {
        const QImage shot = x.screen();
        return !shot.isNull() && brightness(shot, centre) > 100;
    }, 20000));
    const QImage picked = settledShot(x);
    ASSERT_FALSE(picked.isNull());
    const QPoint empty(window.left() + window.width() / 5, window.top() + window.height() * 4 / 5);
    x.xdo({"mousemove", QString::number(empty.x()), QString::number(empty.y()), "click", "1"});
    const QImage unpicked = settledShot(x);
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
        const QImage after = settledShot(x);
        EXPECT_GT(changedPixels(before, after, view), 500);
        before = after;
    }

    // A right click without moving opens the menu window; Escape closes it.
    const int windows = visibleWindows(x);
    x.xdo({"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "3"});
    EXPECT_TRUE(spinUntil([&x, windows] { return visibleWindows(x) == windows + 1; }, 30000));
    EXPECT_TRUE(waitSettled(x));  // the menu has the keyboard
    x.xdo({"key", "Escape"});
    EXPECT_TRUE(spinUntil([&x, windows] { return visibleWindows(x) == windows; }, 30000));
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
    EXPECT_FALSE(waitWindow(x, "^Information$").isEmpty());
    EXPECT_TRUE(x.xdo({"search", "--onlyvisible", "--name", "^Warning$"}).isEmpty());
}

}  // namespace
