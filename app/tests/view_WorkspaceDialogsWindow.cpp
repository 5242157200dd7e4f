// The executable as a user meets it, on an X server of the test's own, with a
// HOME kept across its runs: an image on the command line opens the relief
// dialog, a restart offers it again under File > Recent Files; an old OpenGL
// driver gets the notice at start, whose box is kept.
#include <QDir>
#include <QImage>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>

#include "DisplayKit.h"

namespace {

// A HOME and TMPDIR for several runs, with settings seeded as after a first
// start: this version, no OpenGL notice, no update check.
class KeptHome {
public:
    KeptHome()
    {
        QDir().mkpath(home());
        QDir().mkpath(tmp());
        QSettings config(configFile(), QSettings::IniFormat);
        config.setValue("version", "5.3.1");
        config.setValue("general_/language", "en_US");
        config.setValue("general_/showOpenGLExcept", false);
        config.setValue("general_/autoCheckUpdate", false);
        config.setValue("history/windowRect", QRect(20, 20, 1200, 820));
    }
    QString home() const { return m_root.filePath("home"); }
    QString tmp() const { return m_root.filePath("tmp"); }
    QString configFile() const { return home() + "/.Tessor Duvire/config"; }
    QString file(const QString& name) const { return m_root.filePath(name); }
    std::function<void(QProcessEnvironment&)> env(const QStringList& extra = {}) const
    {
        const QString h = home(), t = tmp();
        return [h, t, extra](QProcessEnvironment& env) {
            env.insert("HOME", h);
            env.insert("TMPDIR", t);
            for (const QString& pair : extra)
                env.insert(pair.section('=', 0, 0), pair.section('=', 1));
        };
    }
    QVariant stored(const QString& key) const
    {
        QSettings config(configFile(), QSettings::IniFormat);
        return config.value(key);
    }

private:
    QTemporaryDir m_root;
};

// The middle of the main window's 3D view.
QRect midView(const QRect& window)
{
    return QRect(window.center() - QPoint(150, 120), QSize(300, 240));
}

QString describeWindows(const PrivateDisplay& x)
{
    QStringList names;
    for (const QString& id : x.xdo({"search", "--onlyvisible", "--name", "."}).split('\n', Qt::SkipEmptyParts))
        names << x.xdo({"getwindowname", id});
    return names.join(", ");
}

TEST(WorkspaceDialogsWindow, ImageOpensTheReliefDialogAndRecentFilesReopensItAfterARestart)
{
    KeptHome kept;
    // An older entry below the image the first run adds.
    const QString older = kept.file("older.stl");
    writeBoxStl(older, 0, 0, 0, 20, 20, 20);
    {
        QSettings config(kept.configFile(), QSettings::IniFormat);
        config.setValue("history/recentFile", QStringList{older});
    }
    const QString png = kept.file("relief.png");
    {
        QImage img(160, 120, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                img.setPixel(x, y, ((x / 20 + y / 20) % 2) ? qRgb(20, 20, 20) : qRgb(235, 235, 235));
        ASSERT_TRUE(img.save(png, "PNG"));
    }
    PrivateDisplay x;
    ASSERT_FALSE(x.name().isEmpty()) << "no X server";

    QImage withRelief;
    QRect window;
    {
        RunningApp app(x, {png}, kept.env());
        const QString dialog = waitWindow(x, "^Convert image to stl$");
        ASSERT_FALSE(dialog.isEmpty()) << describeWindows(x).toStdString() << "\n" << app.output().toStdString();
        x.xdo({"windowfocus", "--sync", dialog});
        x.xdo({"key", "Return"});
        const QString main = waitWindow(x, "^Tessor Duvire - untitled\\.kvx\\*$");
        ASSERT_FALSE(main.isEmpty()) << describeWindows(x).toStdString();
        window = windowGeometry(x, main);
        ASSERT_TRUE(waitViewDrawn(x, window.topLeft() + QPoint(300, 300)));
        withRelief = settledShot(x);
        EXPECT_EQ(kept.stored("history/recentFile").toStringList(), (QStringList{older, png}));
    }

    RunningApp app(x, {}, kept.env());
    const QString main = waitWindow(x, "^Tessor Duvire - untitled\\.kvx$");
    ASSERT_FALSE(main.isEmpty()) << describeWindows(x).toStdString();
    ASSERT_EQ(windowGeometry(x, main), window);
    ASSERT_TRUE(waitViewDrawn(x, window.topLeft() + QPoint(300, 300)));
    const QImage empty = settledShot(x);
    // The relief stood mid-view where the empty scene shows the plate.
    EXPECT_GT(changedPixels(withRelief, empty, midView(window)), 300);

    // File > Recent Files, its first entry: the image opens the dialog again.
    x.xdo({"windowfocus", "--sync", main});
    x.xdo({"key", "alt+f"});
    for (int i = 0; i < 5; ++i)
        x.xdo({"key", "Down"});
    x.xdo({"key", "Right"});
    x.xdo({"key", "Return"});
    EXPECT_FALSE(waitWindow(x, "^Convert image to stl$").isEmpty()) << describeWindows(x).toStdString();
}

TEST(WorkspaceDialogsWindow, OldOpenGlShowsTheNoticeAtStartUntilItsBoxIsTicked)
{
    KeptHome kept;
    {
        QSettings config(kept.configFile(), QSettings::IniFormat);
        config.setValue("general_/showOpenGLExcept", true);
    }
    PrivateDisplay x;
    ASSERT_FALSE(x.name().isEmpty()) << "no X server";
    {
        RunningApp app(x, {}, kept.env({"MESA_GL_VERSION_OVERRIDE=2.0"}));
        const QString notice = waitWindow(x, "^Warning$");
        ASSERT_FALSE(notice.isEmpty()) << describeWindows(x).toStdString() << "\n" << app.output().toStdString();
        // Shown before the main window.
        EXPECT_TRUE(x.xdo({"search", "--onlyvisible", "--name", "^Tessor Duvire"}).isEmpty());
        // The box has the focus first; Return presses OK.
        x.xdo({"windowfocus", "--sync", notice});
        x.xdo({"key", "space"});
        x.xdo({"key", "Return"});
        EXPECT_TRUE(spinUntil([&kept] { return !kept.stored("general_/showOpenGLExcept").toBool(); }, 30000));
        EXPECT_FALSE(waitWindow(x, "^Tessor Duvire").isEmpty()) << describeWindows(x).toStdString();
    }
    RunningApp again(x, {}, kept.env({"MESA_GL_VERSION_OVERRIDE=2.0"}));
    EXPECT_FALSE(waitWindow(x, "^Tessor Duvire").isEmpty()) << describeWindows(x).toStdString();
    EXPECT_TRUE(x.xdo({"search", "--onlyvisible", "--name", "^Warning$"}).isEmpty());
}

}  // namespace
