// Slicing as a user does it, in the executable on an X server of the test's
// own, with a fresh HOME and a TMPDIR under a folder named "slicer", an STL
// file on the command line and synthetic clicks: the slice button opens the
// simple dialog, "Slice" leaves the preview file and the action panel, its
// save button writes the sliced file, "Slice Preview" shows the G-code in the
// view, and closing removes the temporary files.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "DisplayKit.h"

namespace {

// A window's place on the screen, from xdotool; empty when unknown.
QRect geometryOf(const PrivateDisplay& x, const QString& id)
{
    const QString shell = x.xdo({"getwindowgeometry", "--shell", id});
    int v[4] = {0, 0, 0, 0};
    const char* keys[4] = {"X=", "Y=", "WIDTH=", "HEIGHT="};
    for (const QString& line : shell.split('\n'))
        for (int i = 0; i < 4; ++i)
            if (line.startsWith(keys[i]))
                v[i] = line.mid(int(strlen(keys[i]))).toInt();
    return QRect(v[0], v[1], v[2], v[3]);
}

// The box around the pixels of exactly this colour inside r; empty when none.
QRect previewColourBox(const QImage& img, const QRect& r, QRgb colour, int* count = nullptr)
{
    QRect box;
    int n = 0;
    const QRect in = r.intersected(img.rect());
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x)
            if ((img.pixel(x, y) & 0xffffff) == (colour & 0xffffff)) {
                box |= QRect(x, y, 1, 1);
                ++n;
            }
    if (count)
        *count = n;
    return box;
}

// Pixels of the warm colours the preview gives shells, fills and the first
// layer (yellows, oranges, reds), which the model view has nowhere but on its
// short red axis.
int warmPixels(const QImage& img, const QRect& r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            n += qRed(p) >= 150 && qRed(p) - qBlue(p) >= 80;
        }
    return n;
}

// The horizontal runs of one colour along row y inside [x0, x1].
std::vector<std::pair<int, int>> runsOf(const QImage& img, int y, int x0, int x1, QRgb colour)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = x0; x <= x1; ++x) {
        if ((img.pixel(x, y) & 0xffffff) != (colour & 0xffffff))
            continue;
        if (!runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.push_back({x, x});
    }
    return runs;
}

const QRgb kPreviewGreen = qRgb(12, 216, 156);     // the slice icon, the chosen tab, "Slice"
const QRgb kSeparator = qRgb(230, 230, 230);  // between the action panel's buttons
const QRgb kBoxButton = qRgb(112, 119, 141);  // a message box's buttons

class SliceWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_FALSE(m_x.name().isEmpty()) << "no X server";
        m_home = m_root.filePath("slicer/home");
        m_tmp = m_root.filePath("slicer/tmp");
        QDir().mkpath(m_home);
        QDir().mkpath(m_tmp);
    }
    void TearDown() override
    {
        if (m_app.state() != QProcess::NotRunning) {
            m_app.kill();
            m_app.waitForFinished(3000);
        }
    }
    void start(const QStringList& args)
    {
        // Settings of this version already: a later start, without the first start's
        // machine choice over the window.
        QDir().mkpath(m_home + "/.Tessor Duvire");
        QFile config(m_home + "/.Tessor Duvire/config");
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write("[General]\nversion=5.3.1\n");
        config.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", m_home);
        env.insert("TMPDIR", m_tmp);
        onDisplay(env, m_x);
        env.remove("LC_ALL");
        env.remove("LANGUAGE");
        env.insert("LANG", "C");
        m_app.setProcessEnvironment(env);
        m_app.setProcessChannelMode(QProcess::MergedChannels);
        m_app.start(TESSOR_DUVIRE_EXE, args);
        ASSERT_TRUE(m_app.waitForStarted(5000));
        m_pid = m_app.processId();
    }
    // A file of the application's private temporary folder, named with its process id.
    QString tempFile(const QString& pattern) const
    {
        return m_tmp + "/.Tessor Duvire/" + pattern.arg(m_pid);
    }
    void click(const QPoint& p) { m_x.xdo({"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"}); }
    // The screen once it has settled, shot after shot until done(shot) or the time is up.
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
    QString appOutput() { return QString::fromUtf8(m_app.readAll()); }

    PrivateDisplay m_x;
    QTemporaryDir m_root;
    QString m_home, m_tmp;
    QProcess m_app;
    qint64 m_pid = 0;
};

TEST_F(SliceWindowTest, SliceFromTheButtonPreviewSaveAndCloseAsAUserDoes)
{
    const QString stl = m_root.filePath("cube.stl");
    writeBoxStl(stl, 0, 0, 0, 20, 20, 20);
    start({stl});
    const QString mainId = waitWindow(m_x, "^Tessor Duvire - ");
    ASSERT_FALSE(mainId.isEmpty()) << appOutput().toStdString();
    const QRect win = geometryOf(m_x, mainId);
    ASSERT_GT(win.width(), 800);
    // The slice button's icon at the top centre of the view, enabled (green).
    const QRect topBand(win.center().x() - 300, win.top(), 600, 150);
    QRect icon;
    const QImage modelShot = shotUntil([&](const QImage& s) { return !(icon = previewColourBox(s, topBand, kPreviewGreen)).isEmpty(); });
    ASSERT_FALSE(icon.isEmpty()) << "no enabled slice button";
    EXPECT_NEAR(icon.center().x(), win.center().x(), 150);
    click(icon.center());

    // The simple dialog: its rows, three quality tabs with the stored one chosen, "Slice".
    const QString dlgId = waitWindow(m_x, "^Slice$");
    ASSERT_FALSE(dlgId.isEmpty()) << appOutput().toStdString();
    const QRect dlg = geometryOf(m_x, dlgId);
    const QImage dlgShot = settledShot(m_x);
    QRect tab;
    for (int y = dlg.top(); y < dlg.top() + dlg.height() * 2 / 3 && tab.isEmpty(); ++y)
        for (const auto& run : runsOf(dlgShot, y, dlg.left(), dlg.right(), kPreviewGreen))
            if (run.second - run.first > 60)
                tab = QRect(QPoint(run.first, y), QPoint(run.second, y + 10));
    ASSERT_FALSE(tab.isEmpty()) << "no chosen tab";
    const int w = tab.width(), y = tab.top() + 5;
    // The neighbours are white tabs of the same width; beyond them the dialog.
    EXPECT_EQ(dlgShot.pixel(tab.left() - w / 2, y) & 0xffffff, 0xffffffu);
    EXPECT_EQ(dlgShot.pixel(tab.right() + w / 2, y) & 0xffffff, 0xffffffu);
    EXPECT_NE(dlgShot.pixel(tab.left() - w - 6, y) & 0xffffff, 0xffffffu);
    EXPECT_NE(dlgShot.pixel(tab.right() + w + 6, y) & 0xffffff, 0xffffffu);
    // The labels' column: a band of text per row (machine, nozzle, material, profile).
    int bands = 0;
    bool inText = false;
    for (int yy = dlg.top(); yy < tab.top() + 20; ++yy) {
        bool text = false;
        for (int xx = dlg.left() + 20; xx < tab.left() - w - 10 && !text; ++xx)
            text = qGray(dlgShot.pixel(xx, yy)) < 110;
        bands += text && !inText;
        inText = text;
    }
    EXPECT_GE(bands, 4);
    const QRect sliceBtn = previewColourBox(dlgShot, QRect(dlg.left(), dlg.top() + dlg.height() * 3 / 4, dlg.width(),
                                                    dlg.height() / 4), kPreviewGreen);
    ASSERT_FALSE(sliceBtn.isEmpty()) << "no Slice button";
    click(sliceBtn.center());

    // The preview file of this process in the private temporary folder.
    const QString preview = tempFile("preview_%1.gx");
    ASSERT_TRUE(spinUntil([&] { return QFile::exists(preview); }, 120000)) << appOutput().toStdString();
    EXPECT_TRUE(waitWindow(m_x, "^Slice$", 500).isEmpty()) << "the dialog closed";
    QFile file(preview);
    ASSERT_TRUE(spinUntil([&] { return file.size() > 1000; }));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray sliced = file.readAll();
    EXPECT_TRUE(sliced.startsWith("xgcode 1.0"));
    EXPECT_FALSE(QFile::exists(tempFile("slice_%1.gx")));

    // The action panel where the slice button was: three separators, four buttons.
    std::vector<int> seps;
    const QImage panelShot = shotUntil([&](const QImage& s) {
        seps.clear();
        for (int x = topBand.left(); x <= topBand.right(); ++x) {
            int tall = 0;
            for (int yy = topBand.top(); yy <= topBand.bottom(); ++yy)
                tall += (s.pixel(x, yy) & 0xffffff) == (kSeparator & 0xffffff);
            if (tall >= 20)
                seps.push_back(x);
        }
        return seps.size() == 3;
    });
    ASSERT_EQ(seps.size(), 3u);
    EXPECT_NEAR((seps.front() + seps.back()) / 2, win.center().x(), 120);
    int sepTop = topBand.bottom();
    for (int yy = topBand.top(); yy <= topBand.bottom(); ++yy)
        if ((panelShot.pixel(seps[0], yy) & 0xffffff) == (kSeparator & 0xffffff)) {
            sepTop = yy;
            break;
        }
    const int rowY = sepTop + 15;
    const QPoint previewBtn((seps[0] + seps[1]) / 2, rowY), saveBtn((seps[1] + seps[2]) / 2, rowY);

    // Save: the dialog takes a typed name; the file written is the sliced file.
    click(saveBtn);
    const QString saveId = waitWindow(m_x, "^Select a path for saving file$");
    ASSERT_FALSE(saveId.isEmpty()) << appOutput().toStdString();
    // Typed once the dialog is drawn (and holds the keyboard), over the offered name.
    settledShot(m_x);
    const QString saved = m_root.filePath("saved.gx");
    m_x.xdo({"key", "ctrl+a"});
    m_x.xdo({"type", "--delay", "5", saved});
    m_x.xdo({"key", "Return"});
    ASSERT_TRUE(spinUntil([&] {
        QFile out(saved);
        return out.open(QIODevice::ReadOnly) && out.readAll() == sliced;
    })) << "the saved file equals the preview";

    // "Slice Preview": the G-code in the view, coloured by structure.
    click(previewBtn);
    ASSERT_FALSE(waitWindow(m_x, "^Tessor Duvire - cube\\.gx$").isEmpty()) << appOutput().toStdString();
    const QRect view(win.left() + 40, topBand.bottom(), win.width() - 200, win.bottom() - topBand.bottom() - 40);
    const int before = warmPixels(modelShot, view);
    int after = 0;
    shotUntil([&](const QImage& s) { return (after = warmPixels(s, view)) > before + 1500; });
    EXPECT_GT(after, before + 1500) << "model view " << before << ", preview " << after;

    // Closing (File, Quit; No when asked to save the scene) removes both files.
    const int windows = visibleWindows(m_x);
    click(QPoint(win.left() + 20, win.top() + 9));
    ASSERT_TRUE(spinUntil([&] { return visibleWindows(m_x) > windows; }, 30000)) << "the File menu opens";
    ASSERT_TRUE(waitSettled(m_x));
    m_x.xdo({"key", "Up"});
    m_x.xdo({"key", "Return"});
    QString boxId;
    spinUntil([&] {
        boxId = m_x.xdo({"search", "--onlyvisible", "--name", "^Information$"}).section('\n', 0, 0);
        return !boxId.isEmpty() || m_app.state() == QProcess::NotRunning;
    });
    if (!boxId.isEmpty()) {
        const QRect box = geometryOf(m_x, boxId);
        const QImage boxShot = settledShot(m_x);
        std::vector<std::pair<int, int>> buttons;
        for (int yy = box.bottom() - 5; yy > box.top() && buttons.size() != 3; --yy) {
            buttons.clear();
            for (const auto& run : runsOf(boxShot, yy, box.left(), box.right(), kBoxButton))
                if (run.second - run.first > 30)
                    buttons.push_back(run);
            if (buttons.size() == 3)
                click(QPoint((buttons[1].first + buttons[1].second) / 2, yy));  // Yes, No, Cancel
        }
        ASSERT_EQ(buttons.size(), 3u);
    }
    ASSERT_TRUE(m_app.state() == QProcess::NotRunning || m_app.waitForFinished(20000)) << appOutput().toStdString();
    EXPECT_EQ(m_app.exitStatus(), QProcess::NormalExit);
    EXPECT_FALSE(QFile::exists(preview));
    EXPECT_FALSE(QFile::exists(tempFile("slice_%1.gx")));
    EXPECT_TRUE(QFile::exists(saved));
}

}  // namespace
