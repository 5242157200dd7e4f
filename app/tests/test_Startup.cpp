#include "Startup.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <sys/stat.h>

#include "AppTestEnv.h"
#include "ProcessKit.h"

namespace {

// Makes the private temporary folder as the application would, with an old
// log in it.
void plantOldLog(const ProcessRun& run)
{
    ::mkdir(QFile::encodeName(run.tempDir()).constData(), 0700);
    QFile old(run.tempDir() + "/ui.log");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old run line\n");
}

TEST(StartupTest, LogHasOneLinePerMessageButTheShaderLinkReport)
{
    ProcessRun run;
    const QStringList messages{
        "plain message",
        QString::fromUtf8("\xc3\xbcnic\xc3\xb6" "de \xe2\x9c\x93"),
        "QGLShader::link: \"No errors.\" dropped",
        "QGLShader::link: \"no errors.\" kept (other case)",
        "QGLShader::link: error log kept",
    };
    ASSERT_TRUE(run.run(APP_LOG_PROBE_EXE, QStringList{"4"} + messages));
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString();

    QStringList lines = run.logLines();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], "Linux");
    EXPECT_EQ(lines[1], "version 5.3.1, 64 bits");
    lines = lines.mid(2);
    QStringList expected;
    for (int t = 0; t < 4; ++t)
        for (const QString& m : messages)
            if (!m.endsWith("dropped"))
                expected << m;
    lines.sort();
    expected.sort();
    EXPECT_EQ(lines, expected);
}

// A printer log last written the given number of days ago.
QString plantPrinterLog(const ProcessRun& run, const QString& name, int days)
{
    const QString path = run.tempDir() + "/" + name;
    QFile log(path);
    if (!log.open(QIODevice::WriteOnly))
        return QString();
    log.write("2024-01-01_10:00:00: com_readline: ok\n");
    log.close();
    const QDateTime when = QDateTime::currentDateTime().addDays(-days);
    if (!log.open(QIODevice::ReadWrite) || !log.setFileTime(when, QFileDevice::FileModificationTime))
        return QString();
    return path;
}

TEST(StartupTest, ExecutableStartsWithAFreshLogFoldersAndSettings)
{
    ProcessRun run;
    plantOldLog(run);
    const QString weekOld = plantPrinterLog(run, "libcom-2024-01-01_10-00-00.log", 8);
    const QString recent = plantPrinterLog(run, "libcom-2024-01-08_10-00-00.log", 2);
    ASSERT_FALSE(weekOld.isEmpty());
    ASSERT_FALSE(recent.isEmpty());
    run.env.insert("TESSOR_DUVIRE_TEST_CLOSE_MS", "300");
    run.env.insert("LANG", "pt_PT.UTF-8");
    ASSERT_TRUE(run.run(TESSOR_DUVIRE_EXE)) << "did not close by itself";
    EXPECT_TRUE(run.exitedNormally);
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();

    const QStringList lines = run.logLines();
    ASSERT_GE(lines.size(), 3) << run.out.toStdString();
    EXPECT_EQ(lines[0], "Linux");
    EXPECT_EQ(lines[1], "version 5.3.1, 64 bits");
    EXPECT_TRUE(lines.contains("test close: Tessor Duvire - untitled.kvx")) << lines.join('|').toStdString();
    EXPECT_FALSE(lines.contains("old run line"));
    // The first window shown, the printer choice of a first start, is already in the
    // stored language (the system's closest, pt_BR).
    EXPECT_TRUE(lines.contains("test close: Selecione o tipo de impressora")) << lines.join('|').toStdString();

    for (const char* dir : {"", "/ad", "/slice_profile", "/firmware2.00"})
        EXPECT_TRUE(QFileInfo(run.userDir() + dir).isDir()) << dir;
    // Printer logs older than a week are gone at the start; younger ones stay.
    EXPECT_FALSE(QFile::exists(weekOld));
    EXPECT_TRUE(QFile::exists(recent));

    QSettings config(run.userDir() + "/config", QSettings::IniFormat);
    EXPECT_EQ(config.value("version").toString(), "5.3.1");
    // The close writes the wiping-tower and support settings besides the history.
    EXPECT_EQ(config.childGroups(), (QStringList{"ad", "general_", "history", "primeTower", "support"}));
    // The language closest to the system's: pt_PT finds pt_BR.
    EXPECT_EQ(config.value("general_/language").toString(), "pt_BR");
}

TEST(StartupTest, LogThatCannotBeOpenedLeavesStandardOutputWorking)
{
    ProcessRun run;
    ::mkdir(QFile::encodeName(run.tempDir()).constData(), 0700);
    const QString elsewhere = run.root.filePath("elsewhere.txt");
    {
        QFile f(elsewhere);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me\n");
    }
    ASSERT_TRUE(QFile::link(elsewhere, run.tempDir() + "/ui.log"));
    run.env.insert("TESSOR_DUVIRE_TEST_CLOSE_MS", "300");
    ASSERT_TRUE(run.run(TESSOR_DUVIRE_EXE));
    EXPECT_EQ(run.exitCode, 0);
    // Later lines still reach the first standard output...
    EXPECT_TRUE(run.out.contains("test close: Tessor Duvire")) << run.out.toStdString();
    // ...and the link's target is untouched.
    QFile f(elsewhere);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep me\n"));
}

// Without "profile.dat" beside the program the tables cannot be built: the
// start fails before the text table exists, so the box takes its fallback
// title, and the process reports the failure.
TEST(StartupTest, StartWithoutItsDataShowsTheErrorAndFails)
{
    ProcessRun run;
    const QString bare = run.root.filePath("bare");
    ASSERT_TRUE(QDir().mkpath(bare));
    ASSERT_TRUE(QFile::copy(TESSOR_DUVIRE_EXE, bare + "/TessorDuvire"));
    run.env.insert("TESSOR_DUVIRE_TEST_CLOSE_MS", "300");
    ASSERT_TRUE(run.run(bare + "/TessorDuvire"));
    EXPECT_TRUE(run.exitedNormally);
    EXPECT_EQ(run.exitCode, 1);
    // The text table needs no settings: the box has its title even though the
    // settings (which read the data) could not be made.
    EXPECT_TRUE(run.out.contains("test close: Error: ")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("profile.dat")) << run.out.toStdString();
}

TEST(StartupTest, LastResortBoxNamesTheException)
{
    const std::bad_alloc noMemory;
    const std::runtime_error plain("invalid profile data.");
    struct Case {
        const std::exception* exception;
        const char* text;
    };
    const Case cases[] = {
        {&noMemory, "Out of memory!"},
        {&plain, "invalid profile data."},
        {nullptr, "Unknown error!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QString title;
        QString text;
        whenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            box->buttons().value(0)->click();
        });
        onException(c.exception);
        EXPECT_EQ(title, "Error");
        EXPECT_EQ(text, c.text);
    }
}

TEST(StartupTest, EscapedExceptionEndsWithFailureAfterTheBox)
{
    QString text;
    whenModal([&](QWidget* w) {
        text = static_cast<QMessageBox*>(w)->text();
        w->close();
    });
    const int result = runGuarded([]() -> int { throw std::bad_alloc(); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(text, "Out of memory!");
    EXPECT_EQ(runGuarded([]() { return 7; }), 7);
}

}  // namespace
