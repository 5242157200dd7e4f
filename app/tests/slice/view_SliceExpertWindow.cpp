// The expert slice dialog in the executable on an X server of the test's own,
// with a fresh HOME and TMPDIR, an STL file on the command line and synthetic
// clicks and keys: "Expert Mode >" opens it, its page buttons show their
// pages, a changed value shows its reset button which puts the value back,
// "Save Configuration" outlives a restart, the slice button opens it directly
// and its "Slice" leaves the preview file with the values shown; an infill
// pattern picked on the Infill page prints inside the part.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtEndian>

#include <cmath>
#include <functional>
#include <vector>

#include "DisplayKit.h"

namespace {

const QRgb kGreen = qRgb(12, 216, 156);      // the slice icon, a checked page's border, "Slice"
const QRgb kModeBorder = qRgb(156, 161, 177);  // the mode button's border
const QRgb kButton = qRgb(112, 119, 141);      // an enabled side button, a message box's buttons

// The vertical runs of colour along column x inside [y0, y1], longer than min.
std::vector<std::pair<int, int>> columnRuns(const QImage& img, int x, int y0, int y1, QRgb colour, int min = 3)
{
    std::vector<std::pair<int, int>> runs;
    for (int y = y0; y <= y1; ++y) {
        if ((img.pixel(x, y) & 0xffffff) != (colour & 0xffffff))
            continue;
        if (!runs.empty() && runs.back().second == y - 1)
            runs.back().second = y;
        else
            runs.push_back({y, y});
    }
    std::vector<std::pair<int, int>> longer;
    for (const auto& r : runs)
        if (r.second - r.first >= min)
            longer.push_back(r);
    return longer;
}

// The white input boxes inside r, top to bottom: runs of at least minHeight rows
// with more than `wide` white pixels (a row through a box is white but for its
// text), each as the rectangle of its white pixels. Found by their colour, not
// by columns: where the boxes stand and how far their texts reach depend on the
// font.
std::vector<QRect> whiteBoxes(const QImage& img, const QRect& r, int wide = 300, int minHeight = 20)
{
    std::vector<QRect> boxes;
    QRect box;
    for (int y = r.top(); y <= r.bottom() + 1; ++y) {
        QRect row;
        int white = 0;
        for (int x = r.left(); y <= r.bottom() && x <= r.right(); ++x)
            if ((img.pixel(x, y) & 0xffffff) == 0xffffff) {
                row |= QRect(x, y, 1, 1);
                ++white;
            }
        if (white > wide) {
            box |= row;
            continue;
        }
        if (box.height() >= minHeight)
            boxes.push_back(box);
        box = QRect();
    }
    return boxes;
}

// The box around the pixels of exactly this colour inside r; empty when none.
QRect colourBox(const QImage& img, const QRect& r, QRgb colour)
{
    QRect box;
    const QRect in = r.intersected(img.rect());
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x)
            if ((img.pixel(x, y) & 0xffffff) == (colour & 0xffffff))
                box |= QRect(x, y, 1, 1);
    return box;
}

// A binary STL of a cylinder 20 mm across and 40 mm long lying on its side along
// x, its axis 9 mm up, cut flat 1 mm into it where it rests on the plate: that
// flat is its largest flat face, so loading keeps it lying. Wound outward.
void writeLyingCylinderStl(const QString& path)
{
    // The section's outline: the arc from the flat's right end round to its left end.
    const double pi = M_PI, from = std::atan2(-9.0, std::sqrt(19.0)), to = std::atan2(-9.0, -std::sqrt(19.0)) + 2 * pi;
    const int n = 90;
    std::vector<std::array<float, 3>> v;
    for (float x : {-20.0f, 20.0f})
        for (int k = 0; k < n; ++k) {
            const double a = from + (to - from) * k / (n - 1);
            v.push_back({x, float(10 * std::cos(a)), float(std::max(0.0, 9 + 10 * std::sin(a)))});
        }
    v.push_back({-20, 0, 9});
    v.push_back({20, 0, 9});
    std::vector<std::array<int, 3>> f;
    for (int k = 0; k < n; ++k) {
        const int k1 = (k + 1) % n;
        f.push_back({k, k1, n + k1});
        f.push_back({k, n + k1, n + k});
        f.push_back({2 * n, k1, k});
        f.push_back({2 * n + 1, n + k, n + k1});
    }
    writeTrianglesStl(path, v, f);
}

// Sparse infill moves of a sliced file's G-code farther than `slack` outside the
// lying cylinder's section at the middle of their layer: a band as long as the
// cylinder and as wide as its circle at that height, placed where the outer
// shells print its outline.
QStringList sparseInfillOutsideLyingCylinder(const QByteArray& gcode, double slack, int& sparseMoves)
{
    struct Move {
        double x0, y0, x1, y1, mid;
    };
    std::vector<Move> sparse;
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    double x = 0, y = 0, z = 0, e = 0, thickness = 0;
    QString structure;
    QTextStream in(gcode);
    for (QString line; in.readLineInto(&line);) {
        if (line.startsWith(";layer:"))
            thickness = line.mid(7).toDouble();
        else if (line.startsWith(";structure:"))
            structure = line.mid(11);
        if (!line.startsWith("G0 ") && !line.startsWith("G1 ") && !line.startsWith("G92 "))
            continue;
        double nx = x, ny = y, ne = e;
        for (const QString& word : line.section(';', 0, 0).split(' ', Qt::SkipEmptyParts).mid(1)) {
            const double value = word.mid(1).toDouble();
            switch (word[0].toLatin1()) {
            case 'X': nx = value; break;
            case 'Y': ny = value; break;
            case 'Z': z = value; break;
            case 'E': ne = value; break;
            }
        }
        if (line.startsWith("G92 ")) {
            e = ne;
            continue;
        }
        if (ne > e + 1e-9 && (nx != x || ny != y)) {
            if (structure == "shell-outer") {
                minX = std::min({minX, x, nx}), maxX = std::max({maxX, x, nx});
                minY = std::min({minY, y, ny}), maxY = std::max({maxY, y, ny});
            } else if (structure == "infill-sparse") {
                sparse.push_back({x, y, nx, ny, z - thickness / 2});
            }
        }
        x = nx, y = ny, e = ne;
    }
    sparseMoves = int(sparse.size());
    QStringList outside;
    const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    for (const Move& m : sparse) {
        const double h = m.mid - 9;
        const double halfWidth = std::sqrt(std::max(0.0, 100 - h * h));
        const int steps = std::max(1, int(std::hypot(m.x1 - m.x0, m.y1 - m.y0) / 0.1));
        for (int k = 0; k <= steps; ++k) {
            const double px = m.x0 + (m.x1 - m.x0) * k / steps, py = m.y0 + (m.y1 - m.y0) * k / steps;
            if (std::fabs(px - cx) > 20 + slack || std::fabs(py - cy) > halfWidth + slack) {
                outside << QStringLiteral("(%1, %2) to (%3, %4) at z %5").arg(m.x0).arg(m.y0).arg(m.x1).arg(m.y1).arg(m.mid);
                break;
            }
        }
    }
    return outside;
}

class SliceExpertWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_FALSE(m_x.name().isEmpty()) << "no X server";
        m_home = m_root.filePath("expert/home");
        m_tmp = m_root.filePath("expert/tmp");
        QDir().mkpath(m_home);
        QDir().mkpath(m_tmp);
        // Settings of this version: a later start, without the first start's machine choice.
        ProcessRun planted;
        planted.home = m_home;
        planted.plantSameVersionSettings();
        m_stl = m_root.filePath("cube.stl");
        writeBoxStl(m_stl, 0, 0, 0, 20, 20, 20);
    }
    void TearDown() override { stop(); }
    void stop()
    {
        if (m_app.state() != QProcess::NotRunning) {
            m_app.kill();
            m_app.waitForFinished(3000);
        }
    }
    void start()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", m_home);
        env.insert("TMPDIR", m_tmp);
        onDisplay(env, m_x);
        env.remove("LC_ALL");
        env.remove("LANGUAGE");
        env.insert("LANG", "C");
        m_app.setProcessEnvironment(env);
        m_app.setProcessChannelMode(QProcess::MergedChannels);
        m_app.start(TESSOR_DUVIRE_EXE, {m_stl});
        ASSERT_TRUE(m_app.waitForStarted(5000));
        m_pid = m_app.processId();
        m_main = waitWindow(m_x, "^Tessor Duvire - ");
        ASSERT_FALSE(m_main.isEmpty()) << output().toStdString();
        m_win = windowGeometry(m_x, m_main);
    }
    // Clicks the slice button at the top centre of the view once it is enabled (green).
    void clickSliceIcon()
    {
        const QRect band(m_win.center().x() - 300, m_win.top(), 600, 150);
        QRect icon;
        shotUntil([&](const QImage& s) { return !(icon = colourBox(s, band, kGreen)).isEmpty(); });
        ASSERT_FALSE(icon.isEmpty()) << "no enabled slice button";
        click(icon.center());
    }
    // The slice dialog of that height, waited for.
    QRect sliceDialog(int height, int ms = 60000)
    {
        QRect r;
        spinUntil(
            [&] {
                const QString id = m_x.xdo({"search", "--onlyvisible", "--name", "^Slice$"}).section('\n', 0, 0);
                r = id.isEmpty() ? QRect() : windowGeometry(m_x, id);
                return r.isValid() && (height < 0 || r.height() == height);
            },
            ms);
        return r;
    }
    // Clicks "Slice" at the bottom of the expert dialog's side column (shown in `shot`) and
    // reads the preview file it leaves.
    void sliceFromExpertDialog(const QImage& shot, const QRect& dlg, QByteArray& sliced)
    {
        const QRect slice = colourBox(shot, QRect(dlg.right() - 240, dlg.bottom() - 120, 240, 120), kGreen);
        ASSERT_FALSE(slice.isEmpty()) << "no Slice button";
        click(slice.center());
        const QString preview = m_tmp + "/.Tessor Duvire/" + QStringLiteral("preview_%1.gx").arg(m_pid);
        ASSERT_TRUE(spinUntil([&] { return QFile::exists(preview); }, 120000)) << output().toStdString();
        QFile file(preview);
        ASSERT_TRUE(spinUntil([&] { return file.size() > 1000; }));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        sliced = file.readAll();
        ASSERT_TRUE(sliced.startsWith("xgcode 1.0"));
    }
    // The pointer is parked in the screen's corner afterwards: the shots hold it too.
    void click(const QPoint& p)
    {
        m_x.xdo({"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"});
        m_x.xdo({"mousemove", "1279", "1023"});
    }
    void key(const QString& k) { m_x.xdo({"key", k}); }
    void type(const QString& text) { m_x.xdo({"type", "--delay", "20", text}); }
    QImage shotUntil(const std::function<bool(const QImage&)>& done, int ms = 60000)
    {
        QImage shot;
        spinUntil(
            [&] {
                shot = settledShot(m_x);
                return done(shot);
            },
            ms);
        return shot;
    }
    QImage shot(const QRect& r) { return settledShot(m_x).copy(r); }
    QString output() { return QString::fromUtf8(m_app.readAll()); }

    PrivateDisplay m_x;
    QTemporaryDir m_root;
    QString m_home, m_tmp, m_stl, m_main;
    QRect m_win;
    QProcess m_app;
    qint64 m_pid = 0;
};

TEST_F(SliceExpertWindowTest, ExpertModePagesResetSaveRestartAndSlice)
{
    start();
    clickSliceIcon();
    const QRect simple = sliceDialog(-1);
    ASSERT_TRUE(simple.isValid()) << output().toStdString();
    ASSERT_NE(simple.height(), 600) << "the simple dialog first";
    // "Expert Mode >" at the bottom left of the simple dialog.
    const QImage simpleShot = settledShot(m_x);
    const QRect mode = colourBox(simpleShot, QRect(simple.left(), simple.center().y(), simple.width() / 2,
                                                   simple.height() / 2), kModeBorder);
    ASSERT_FALSE(mode.isEmpty()) << "no mode button";
    click(mode.center());
    const QRect dlg = sliceDialog(600);
    ASSERT_EQ(dlg.height(), 600) << "the expert dialog, 600 pixels high";

    // Page buttons down the left side, 44 pixels each below a margin of 36; the
    // checked one has a green left border.
    const auto pageCentre = [&dlg](int page) { return QPoint(dlg.left() + 70, dlg.top() + 36 + 44 * page + 22); };
    const auto checkedAt = [](const QImage& s, const QPoint& p) {
        return (s.pixel(p.x() - 70 + 1, p.y()) & 0xffffff) == (kGreen & 0xffffff);
    };
    const QRect pageArea(dlg.left() + 150, dlg.top() + 36, 780, 520);
    const QImage printer = settledShot(m_x);
    EXPECT_TRUE(checkedAt(printer, pageCentre(0)));
    EXPECT_FALSE(checkedAt(printer, pageCentre(7)));
    click(pageCentre(7));
    const QImage cooling = shotUntil([&](const QImage& s) { return checkedAt(s, pageCentre(7)); });
    EXPECT_TRUE(checkedAt(cooling, pageCentre(7))) << "Cooling checked";
    EXPECT_FALSE(checkedAt(cooling, pageCentre(0))) << "Printer unchecked";
    EXPECT_GT(changedPixels(printer, cooling, pageArea), 2000) << "another page shows";
    click(pageCentre(0));
    const QImage back = shotUntil([&](const QImage& s) { return checkedAt(s, pageCentre(0)); });
    EXPECT_LT(changedPixels(printer, back, pageArea), 50) << "the Printer page again";

    // The Printer page's white boxes: nozzle, material, profile, then "Extruder Temperature"
    // (the machine's box is grey: it cannot be changed).
    const auto boxes = whiteBoxes(back, QRect(pageArea.left(), dlg.top() + 36, pageArea.width(), 295));
    ASSERT_GE(boxes.size(), 5u);
    const QRect temp = boxes[3];
    // The reset button comes between the label and the box.
    const QRect resetArea(temp.left() - 60, temp.top(), 55, temp.height());
    const QImage before = back;
    EXPECT_EQ(colourBox(before, resetArea, kGreen), QRect()) << "no reset button yet";

    // A changed value: its reset button shows; a click on it brings the value back.
    const auto typeTemp = [&](const QString& value) {
        click(QPoint(temp.left() + 100, temp.center().y()));
        key("ctrl+a");
        type(value);
        key("Tab");
    };
    typeTemp("231");
    QImage edited = shotUntil([&](const QImage& s) { return changedPixels(before, s, resetArea) > 20; });
    ASSERT_GT(changedPixels(before, edited, resetArea), 20) << "the reset button shows";
    EXPECT_GT(changedPixels(before, edited, temp), 10) << "the new value";
    QRect icon;
    for (int y = resetArea.top(); y <= resetArea.bottom(); ++y)
        for (int x = resetArea.left(); x <= resetArea.right(); ++x)
            if (edited.pixel(x, y) != before.pixel(x, y))
                icon |= QRect(x, y, 1, 1);
    click(icon.center());
    key("Tab");  // the reset gives the box the focus; away again, as before
    const QImage reset = shotUntil([&](const QImage& s) {
        return changedPixels(before, s, resetArea) == 0 && changedPixels(before, s, temp) == 0;
    });
    EXPECT_EQ(changedPixels(before, reset, resetArea), 0) << "the reset button went";
    EXPECT_LT(changedPixels(before, reset, temp), 5) << "the standard value is back";

    // Changed again and saved: "Save Configuration" is the first enabled side button.
    typeTemp("231");
    edited = shotUntil([&](const QImage& s) { return changedPixels(before, s, resetArea) > 20; });
    const QImage valueShown = edited.copy(temp);
    const int sideX = dlg.right() - 124;
    const auto enabled = columnRuns(edited, sideX, dlg.top() + 80, dlg.top() + 330, kButton, 15);
    ASSERT_FALSE(enabled.empty());
    const QRect saveBtn(sideX - 60, (enabled[0].first + enabled[0].second) / 2 - 4, 120, 8);
    const auto buttonPixels = [&saveBtn](const QImage& s) {
        int n = 0;
        for (int y = saveBtn.top(); y <= saveBtn.bottom(); ++y)
            for (int x = saveBtn.left(); x <= saveBtn.right(); ++x)
                n += (s.pixel(x, y) & 0xffffff) == (kButton & 0xffffff);
        return n;
    };
    ASSERT_GT(buttonPixels(edited), 300) << "Save Configuration enabled by the edit";
    click(saveBtn.center());
    const QImage saved = shotUntil([&](const QImage& s) { return buttonPixels(s) == 0; });
    EXPECT_EQ(buttonPixels(saved), 0) << "Save Configuration disabled once saved";

    // "Basic Mode >" back to the simple dialog, "Expert Mode >" to the expert one again.
    const QRect basic = colourBox(saved, QRect(dlg.right() - 240, dlg.top(), 240, 100), kModeBorder);
    ASSERT_FALSE(basic.isEmpty()) << "no mode button";
    click(basic.center());
    QRect simpleAgain;
    spinUntil([&] { return (simpleAgain = sliceDialog(-1, 200)).isValid() && simpleAgain.height() != 600; }, 60000);
    ASSERT_NE(simpleAgain.height(), 600) << "the simple dialog";
    click(mode.center() - simple.topLeft() + simpleAgain.topLeft());
    ASSERT_EQ(sliceDialog(600).height(), 600);
    EXPECT_LT(changedPixels(valueShown, settledShot(m_x).copy(temp), QRect(QPoint(0, 0), temp.size())), 5)
        << "the edits stay in the dialog while the program runs";

    // Closed, quit (File, Quit; No to saving the scene), started again with the same HOME.
    key("Escape");
    ASSERT_TRUE(spinUntil([&] { return !sliceDialog(-1, 200).isValid(); }, 60000));
    const int windows = visibleWindows(m_x);
    click(QPoint(m_win.left() + 20, m_win.top() + 9));
    ASSERT_TRUE(spinUntil([&] { return visibleWindows(m_x) > windows; }, 60000)) << "the File menu opens";
    ASSERT_TRUE(waitSettled(m_x));
    key("Up");
    key("Return");
    QString boxId;
    spinUntil([&] {
        boxId = m_x.xdo({"search", "--onlyvisible", "--name", "^Information$"}).section('\n', 0, 0);
        return !boxId.isEmpty() || m_app.state() == QProcess::NotRunning;
    });
    if (!boxId.isEmpty()) {
        const QRect box = windowGeometry(m_x, boxId);
        const QImage boxShot = settledShot(m_x);
        std::vector<QPoint> buttons;
        for (int y = box.bottom() - 5; y > box.top() && buttons.size() != 3; --y) {
            buttons.clear();
            int runStart = -1;
            for (int x = box.left(); x <= box.right() + 1; ++x) {
                const bool in = x <= box.right() && (boxShot.pixel(x, y) & 0xffffff) == (kButton & 0xffffff);
                if (in && runStart < 0)
                    runStart = x;
                if (!in && runStart >= 0) {
                    if (x - runStart > 30)
                        buttons.push_back(QPoint((runStart + x) / 2, y));
                    runStart = -1;
                }
            }
        }
        ASSERT_EQ(buttons.size(), 3u);
        click(buttons[1]);  // Yes, No, Cancel
    }
    ASSERT_TRUE(m_app.state() == QProcess::NotRunning || m_app.waitForFinished(20000)) << output().toStdString();
    start();
    clickSliceIcon();
    const QRect again = sliceDialog(-1);
    ASSERT_EQ(again.height(), 600) << "the slice button opens the expert dialog";
    const QImage reopened = settledShot(m_x);
    EXPECT_LT(changedPixels(valueShown, reopened.copy(temp.translated(again.topLeft() - dlg.topLeft())),
                            QRect(QPoint(0, 0), temp.size())),
              5)
        << "the saved value shows";

    // "Slice": the preview file with the value shown.
    QByteArray sliced;
    ASSERT_NO_FATAL_FAILURE(sliceFromExpertDialog(reopened, again, sliced));
    EXPECT_EQ(qFromLittleEndian<quint16>(sliced.constData() + 52), 231) << "right temperature";
    EXPECT_TRUE(sliceDialog(-1, 500).isEmpty()) << "the dialog closed";
}


TEST_F(SliceExpertWindowTest, ThreeDInfillPickedOnTheInfillPagePrintsInsideALyingCylinder)
{
    m_stl = m_root.filePath("lying cylinder.stl");
    writeLyingCylinderStl(m_stl);
    start();
    clickSliceIcon();
    const QRect simple = sliceDialog(-1);
    ASSERT_TRUE(simple.isValid()) << output().toStdString();
    QRect dlg = simple;
    if (simple.height() != 600) {
        const QRect mode = colourBox(settledShot(m_x), QRect(simple.left(), simple.center().y(), simple.width() / 2,
                                                             simple.height() / 2), kModeBorder);
        ASSERT_FALSE(mode.isEmpty()) << "no mode button";
        click(mode.center());
        dlg = sliceDialog(600);
    }
    ASSERT_EQ(dlg.height(), 600) << "the expert dialog";

    // The Infill page (the fourth page button); its fourth white box is "Fill Pattern".
    const QPoint infillPage(dlg.left() + 70, dlg.top() + 36 + 44 * 3 + 22);
    click(infillPage);
    const QImage page = shotUntil([&](const QImage& s) {
        return (s.pixel(infillPage.x() - 70 + 1, infillPage.y()) & 0xffffff) == (kGreen & 0xffffff);
    });
    const QRect pageArea(dlg.left() + 150, dlg.top() + 36, 780, 520);
    const auto boxes = whiteBoxes(page, QRect(pageArea.left(), dlg.top() + 36, pageArea.width(), 295));
    ASSERT_GE(boxes.size(), 4u);
    const QRect pattern = boxes[3];
    // "3D Infill" is the list's last entry.
    click(QPoint(pattern.left() + 100, pattern.center().y()));
    ASSERT_TRUE(spinUntil([&] { return changedPixels(page, settledShot(m_x), pageArea) > 200; }, 30000))
        << "the list opens";
    key("End");
    key("Return");
    const QImage picked = shotUntil([&](const QImage& s) { return changedPixels(page, s, pattern) > 10; });
    ASSERT_GT(changedPixels(page, picked, pattern), 10) << "another pattern shows";

    QByteArray sliced;
    ASSERT_NO_FATAL_FAILURE(sliceFromExpertDialog(picked, dlg, sliced));
    const QByteArray gcode = sliced.mid(int(qFromLittleEndian<quint32>(sliced.constData() + 24)));
    EXPECT_TRUE(gcode.contains("\n;fill_pattern:3dInfill\n"));
    int sparseMoves = 0;
    const QStringList outside = sparseInfillOutsideLyingCylinder(gcode, 0.3, sparseMoves);
    EXPECT_GT(sparseMoves, 1000);
    EXPECT_TRUE(outside.isEmpty()) << outside.size() << " sparse infill moves leave the part, first "
                                   << outside.value(0).toStdString();
}

}  // namespace
