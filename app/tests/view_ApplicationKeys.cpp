// The executable driven by keys, as a user meets it on a display of the test's
// own: opening a file by its dialog, the six menus, deleting and undoing, the
// zoom key, the status bar during a long load and the slice button's place.
#include <QColor>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

#include "DisplayKit.h"

namespace {

bool near(QRgb pixel, const QColor& colour, int tolerance = 12)
{
    return std::abs(qRed(pixel) - colour.red()) <= tolerance && std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

bool white(QRgb pixel)
{
    return near(pixel, QColor(255, 255, 255), 3);
}

// A row near the bottom of the window holding the progress bar's colours over
// a long stretch around the centre: the status bar with its progress.
bool showsProgressBar(const QImage& shot, const QRect& window)
{
    for (int y = window.bottom() - 80; y < window.bottom(); ++y) {
        int bar = 0;
        for (int x = window.center().x() - 200; x <= window.center().x() + 200; ++x) {
            const QRgb p = shot.pixel(x, y);
            bar += near(p, QColor("#393e4d")) || near(p, QColor("#0cd89c"));
        }
        if (bar > 350)
            return true;
    }
    return false;
}

// Pixels inside r clearly brighter or darker than in the empty scene: the
// area the model covers.
int modelPixels(const QImage& empty, const QImage& shot, const QRect& r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 2)
            n += std::abs(qGray(shot.pixel(x, y)) - qGray(empty.pixel(x, y))) > 25;
    return n;
}

// The first settled screen shot that meets the condition (the view draws a
// big model slowly: a still screen alone does not mean it is drawn).
QImage shotWhen(const PrivateDisplay& x, const std::function<bool(const QImage&)>& done,
                int ms = 60000)
{
    QImage shot;
    spinUntil(
        [&] {
            shot = settledShot(x);
            return done(shot);
        },
        ms);
    return shot;
}

TEST(ApplicationKeysTest, KeysOpenLoadDeleteUndoZoomAndTheMenus)
{
    QTemporaryDir files;
    const QString sphere = QDir(files.path()).filePath("sphere.stl");
    writeSphereStl(sphere, 40, 500, 1000);
    PrivateDisplay x;
    ASSERT_FALSE(x.name().isEmpty());
    RunningApp app(x, {});
    const QString main = waitWindow(x, "^Tessor Duvire - untitled\\.kvx$");
    ASSERT_FALSE(main.isEmpty());
    x.xdo({"windowfocus", "--sync", main});
    const QRect window = windowGeometry(x, main);
    ASSERT_TRUE(window.isValid());
    // The middle of the view, where the model stands (the side menu and the
    // slice button, which follow the pick, are outside it).
    const QRect middle(window.center() - QPoint(260, 260), QSize(520, 520));
    // The slice button stands at the top centre: a white button, 20 pixels of
    // the view above it, centred on the window.
    const int cx = window.center().x();
    auto buttonTop = [&window, cx](const QImage& s) {
        int y = window.top();
        while (y < window.top() + 200 && !white(s.pixel(cx, y)))
            ++y;
        return y;
    };
    // The first frames come after the window is mapped.
    const QImage empty = shotWhen(x, [&](const QImage& s) { return buttonTop(s) < window.top() + 200; }, 20000);
    {
        const int y = buttonTop(empty);
        ASSERT_LT(y, window.top() + 200) << "no slice button";
        const int top = y;
        // Under the rounded corners, above the text.
        const int mid = top + 5;
        int left = cx, right = cx;
        while (white(empty.pixel(left - 1, mid)))
            --left;
        while (white(empty.pixel(right + 1, mid)))
            ++right;
        EXPECT_LE(std::abs((left + right) / 2 - cx), 2) << left << " " << right;
        EXPECT_GT(right - left, 80);
        // The 20 pixels above it are the 3D view's, and the menu bar's above those.
        for (int d = 1; d <= 18; ++d)
            EXPECT_FALSE(white(empty.pixel(cx, top - d))) << d;
    }

    // Alt and the underlined letter open each menu; Escape closes it.
    const int windows = visibleWindows(x);
    for (const char* letter : {"f", "e", "p", "v", "t", "h"}) {
        SCOPED_TRACE(letter);
        x.xdo({"key", QString("alt+") + letter});
        EXPECT_TRUE(spinUntil([&x, windows] { return visibleWindows(x) == windows + 1; }, 30000));
        EXPECT_TRUE(waitSettled(x));  // the menu has the keyboard
        x.xdo({"key", "Escape"});
        EXPECT_TRUE(spinUntil([&x, windows] { return visibleWindows(x) == windows; }, 30000));
    }

    // Ctrl+O opens the open dialog; a typed path loads. During the load the
    // status bar shows its progress at the bottom.
    x.xdo({"key", "ctrl+o"});
    const QString dialog = waitWindow(x, "^Select a file for loading$");
    ASSERT_FALSE(dialog.isEmpty());
    x.xdo({"windowfocus", "--sync", dialog});
    x.xdo({"type", "--delay", "2", sphere});
    x.xdo({"key", "Return"});
    bool progressSeen = false;
    spinUntil(
        [&] {
            progressSeen = progressSeen || showsProgressBar(x.screen(), window);
            return !x.xdo({"search", "--name", "^Tessor Duvire - untitled\\.kvx\\*$"}).isEmpty();
        },
        60000);
    EXPECT_TRUE(progressSeen);
    // The model drawn, and the status bar gone with the load.
    const QImage loaded = shotWhen(x, [&](const QImage& s) {
        return changedPixels(empty, s, middle) > 2000 && !showsProgressBar(s, window);
    });
    EXPECT_GT(changedPixels(empty, loaded, middle), 2000);
    EXPECT_FALSE(showsProgressBar(loaded, window));

    // Ctrl+Backspace deletes the picked model; Edit > Undo brings it back.
    x.xdo({"windowfocus", "--sync", main});
    x.xdo({"key", "ctrl+BackSpace"});
    const QImage deleted = shotWhen(x, [&](const QImage& s) { return changedPixels(empty, s, middle) < 200; });
    EXPECT_LT(changedPixels(empty, deleted, middle), 200);
    x.xdo({"key", "alt+e"});
    ASSERT_TRUE(spinUntil([&x, windows] { return visibleWindows(x) == windows + 1; }, 30000));
    ASSERT_TRUE(waitSettled(x));  // the menu has the keyboard
    x.xdo({"key", "Home", "Return"});
    // The menu closes and the model is back where it was.
    const QImage undone = shotWhen(x, [&](const QImage& s) {
        return visibleWindows(x) == windows && changedPixels(deleted, s, middle) > 2000;
    });
    EXPECT_EQ(visibleWindows(x), windows);
    // As large as after the load (then picked, its box corners drawn too).
    const int model = modelPixels(empty, loaded, middle);
    EXPECT_GT(model, 5000);
    EXPECT_LT(std::abs(modelPixels(empty, undone, middle) - model), model / 10);
    EXPECT_LT(modelPixels(empty, deleted, middle), model / 20);

    // "=" zooms in about the window's centre.
    x.xdo({"key", "equal"});
    const QImage zoomed = shotWhen(x, [&](const QImage& s) { return changedPixels(undone, s, middle) > 2000; });
    EXPECT_GT(changedPixels(undone, zoomed, middle), 2000);
}

}  // namespace
