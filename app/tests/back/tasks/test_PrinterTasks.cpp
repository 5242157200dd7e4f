// The firmware and motherboard-reset tasks against the fake USB bus, the
// serial printer simulator and a programmer: a stand-in script chosen by its
// port, or Debian's "avrdude" against a pseudo-terminal with nothing behind it.
#include "back/tasks/PrinterTasks.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>

#include "FakeUsb.h"
#include "ProgrammerKit.h"
#include "SerialPrinter.h"
#include "TaskTestKit.h"
#include "back/base/PathMgr.h"
#include "back/base/TextMgr.h"
#include "com/ComUsb.h"
#include "com/ComUsbTable.h"

namespace {

// Each test gets a TaskMgr set up in the constructor, a temporary directory with the programmer
// from installProgrammer, and a one-record firmware file in Intel HEX form, the format the
// programmer's :i flag names.
class FirmwareTaskTest : public ::testing::Test {
protected:
    FirmwareTaskTest() { m_mgr.init(nullptr); }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(installProgrammer());
        m_firmware = m_dir.filePath("fw.hex");
        QFile f(m_firmware);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(":00000001FF\n");
    }
    QString fakePort(const char* kind) const { return m_dir.filePath(QStringLiteral("fake-") + kind); }
    // Runs the task to its end; the log holds what reached the GUI thread.
    void runTask(TaskBase& task, SignalLog& log, int ms = 20000)
    {
        // ASSERT in a helper ends only the helper, not the test: a failed wait shows up as further
        // failures in the caller.
        ASSERT_TRUE(m_mgr.doTask(&task));
        ASSERT_TRUE(log.waitStops(1, ms));
    }
    // Update lines read updated <percent> <text>; section picks the second space-separated field,
    // the percentage.
    static QList<int> progress(const SignalLog& log)
    {
        QList<int> values;
        for (const QString& line : log.lines)
            if (line.startsWith("updated "))
                values << line.section(' ', 1, 1).toInt();
        return values;
    }

    TaskMgr m_mgr;
    QTemporaryDir m_dir;
    QString m_firmware;
};

TEST_F(FirmwareTaskTest, ProgrammerGetsItsCommandLine)
{
    TaskFirmware task(&m_mgr);
    task.setArgs(m_firmware, 0, fakePort("short"));
    SignalLog log(m_mgr);
    runTask(task, log);
    QFile args(fakePort("short") + ".args");
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    const QString dir = programmerDir();
    EXPECT_EQ(QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts),
              (QStringList{"-C" + dir + "/avrdude.conf", "-cstk500v2", "-P" + fakePort("short"), "-b57600", "-D",
                           "-Uflash:w:" + m_firmware + ":i", "-pm2560"}));
}

TEST_F(FirmwareTaskTest, ProgressMarksCountFromZeroToOneHundred)
{
    TaskFirmware task(&m_mgr);
    task.setArgs(m_firmware, 0, fakePort("full"));
    SignalLog log(m_mgr);
    runTask(task, log);
    EXPECT_EQ(log.lines.filter("errored"), QStringList());
    EXPECT_TRUE(log.lines.contains("finished"));
    const QList<int> values = progress(log);
    ASSERT_GE(values.size(), 4);
    EXPECT_EQ(values.first(), 0);  // the start
    EXPECT_EQ(values[1], 0);       // output before the first mark
    EXPECT_EQ(values.last(), 100);
    // From the third value on: never falling, always a multiple of 25.
    for (int i = 2; i < values.size(); ++i) {
        EXPECT_GE(values[i], values[i - 1]);
        EXPECT_EQ(values[i] % 25, 0) << values[i];
    }
    // The marks came in pieces, half a second apart, and were read as such.
    EXPECT_GE(QSet<int>(values.begin(), values.end()).size(), 5);
    // At 50 the status carries the plain task text, with no speed added.
    EXPECT_TRUE(log.lines.contains("updated 50 " + TextMgr::text(Tx177_SendingFirmware)));
}

// Success needs the whole firmware written: enough marks, no "timeout", and
// the programmer ending by itself with code 0.
TEST_F(FirmwareTaskTest, ProgrammerRunsThatFailAreErrors)
{
    const struct {
        const char* kind;
        int maxMs;  // the run ends well before the script would
    } cases[] = {
        {"short", 10000},         // 60 marks
        {"timeout", 10000},       // "timeout" after 120 marks: killed
        {"splittimeout", 10000},  // the same word cut over two pieces
        {"verify", 10000},        // 150 marks, then a verification error, exit 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        TaskFirmware task(&m_mgr);
        task.setArgs(m_firmware, 0, fakePort(c.kind));
        SignalLog log(m_mgr);
        QElapsedTimer clock;
        clock.start();
        runTask(task, log);
        EXPECT_LT(clock.elapsed(), c.maxMs);
        // Each kind of failure gives one error line, code 9 with the same text.
        EXPECT_EQ(log.lines.filter("errored"),
                  QStringList{"errored 9 " + TextMgr::text(Tx660_SomethingWentWrongDuring)});
        EXPECT_FALSE(log.lines.contains("finished"));
    }
}

TEST_F(FirmwareTaskTest, ProgrammerPastTheTimeLimitIsKilled)
{
    TaskFirmware task(&m_mgr);
    task.setArgs(m_firmware, 0, fakePort("silent"));
    // The limit is in milliseconds: a 1000 limit has to end the run well inside the 10 s bound
    // checked below.
    task.setTimeLimit(1000);
    SignalLog log(m_mgr);
    QElapsedTimer clock;
    clock.start();
    runTask(task, log);
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(log.lines.filter("errored"), QStringList{"errored 9 " + TextMgr::text(Tx660_SomethingWentWrongDuring)});
}

// Debian's programmer on a pseudo-terminal that nobody answers: it reports
// "timeout" and is stopped.
TEST_F(FirmwareTaskTest, RealProgrammerWithoutAPrinterTimesOut)
{
    // Needs the installed programmer and its config in programmerDir; the test fails rather than
    // skips when either is missing.
    ASSERT_TRUE(QFileInfo::exists("/usr/bin/avrdude"));
    ASSERT_TRUE(QFileInfo::exists(QDir(programmerDir()).filePath("avrdude.conf")));
    const QString port = m_dir.filePath("ttyNobody");
    QProcess socat;
    // socat links two raw pseudo-terminals; the programmer opens one end and nothing reads the
    // other.
    socat.start("socat", {"pty,raw,echo=0,link=" + port, "pty,raw,echo=0,link=" + m_dir.filePath("ttyOther")});
    ASSERT_TRUE(socat.waitForStarted(5000));
    QElapsedTimer wait;
    wait.start();
    // socat creates the link asynchronously, so poll for it for up to 5 s.
    while (!QFileInfo::exists(port) && wait.elapsed() < 5000)
        QThread::msleep(20);  // pacing
    ASSERT_TRUE(QFileInfo::exists(port));

    TaskFirmware task(&m_mgr);
    task.setArgs(m_firmware, 0, port);
    SignalLog log(m_mgr);
    QElapsedTimer clock;
    clock.start();
    // A 30 s wait for the real programmer, longer than the 20 s default.
    runTask(task, log, 30000);
    EXPECT_LT(clock.elapsed(), 30000);
    EXPECT_EQ(log.lines.filter("errored"), QStringList{"errored 9 " + TextMgr::text(Tx660_SomethingWentWrongDuring)});
    socat.kill();
    socat.waitForFinished(3000);
}

// parseAvrdudeProgress is driven directly: it returns whether the run should go on, and
// progressCount totals the # marks seen. timeout is found even when cut over pieces, only in lower
// case, and only when its parts arrive close together: ten marks between time and out break it.
TEST(FirmwareProgress, MarksAndTimeoutAcrossPieces)
{
    TaskMgr worker;  // not started: signals are only counted here
    TaskFirmware task(&worker);
    struct Step {
        const char* text;
        bool goesOn;
        int count;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"marks add up", {{"Writing | ####", true, 4}, {"######", true, 10}, {"", true, 10}}},
        {"timeout in one piece", {{"##", true, 2}, {"error: timeout\n", false, 2}}},
        {"timeout over two pieces", {{"##time", true, 2}, {"out", false, 2}}},
        {"timeout over three pieces", {{"ti", true, 0}, {"me", true, 0}, {"out", false, 0}}},
        {"capitals are not the word", {{"TIMEOUT ##", true, 2}}},
        {"a word far back is forgotten", {{"time", true, 0}, {"##########", true, 10}, {"out", true, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // setArgs restarts the count for each case: the second case's first piece gives 2, not 12.
        task.setArgs("fw.hex", 0, "/dev/ttyACM0");
        for (const Step& s : c.steps) {
            EXPECT_EQ(task.parseAvrdudeProgress(QString::fromUtf8(s.text)), s.goesOn) << s.text;
            EXPECT_EQ(task.progressCount(), s.count) << s.text;
        }
    }
}

// Cumulative marks 10, 40, 50, 75, 150, 200 report 0, 0, 0, 25, 100, 100: percentages come in
// steps of 25 and stop at 100 even past the end.
TEST(FirmwareProgress, ReportedProgressStaysWithinZeroToOneHundred)
{
    TaskMgr worker;  // not started: signals are only counted here
    TaskFirmware task(&worker);
    QList<int> reported;
    QObject::connect(&task, &TaskBase::updated, [&reported](TaskStatus s) { reported << s.progress; });
    task.setArgs("fw.hex", 0, "/dev/ttyACM0");
    for (int marks : {10, 30, 10, 25, 75, 50})
        task.parseAvrdudeProgress(QString(marks, '#'));
    EXPECT_EQ(reported, (QList<int>{0, 0, 0, 25, 100, 100}));
    EXPECT_EQ(task.progressCount(), 200);
}

// updateCall adds the speed with one decimal when it is above zero, so 12.34 shows as 12.3KB/S;
// zero or a negative speed leaves the task text alone.
TEST(FirmwareProgress, SpeedTextHasOneDecimal)
{
    TaskMgr worker;
    TaskFirmware task(&worker);
    QList<TaskStatus> statuses;
    QObject::connect(&task, &TaskBase::updated, [&statuses](TaskStatus s) { statuses << s; });
    TaskFirmware::updateCall(40, 12.34f, &task);
    TaskFirmware::updateCall(41, 0.0f, &task);
    TaskFirmware::updateCall(42, -1.0f, &task);
    const QString name = TextMgr::text(Tx177_SendingFirmware);
    ASSERT_EQ(statuses.size(), 3);
    EXPECT_EQ(statuses[0].progress, 40);
    EXPECT_EQ(statuses[0].text, name + "(12.3KB/S)");
    EXPECT_EQ(statuses[1].text, name);
    EXPECT_EQ(statuses[2].text, name);
    EXPECT_EQ(name, "Sending firmware...");
    EXPECT_EQ(task.description(), name);
}

// USB uploads: the close wait is 0 for these tests and put back to 500 afterwards, and a
// 40000-byte firmware replaces the hex file so the upload lasts long enough to report its speed.
class FirmwareUsbTest : public FirmwareTaskTest {
protected:
    void SetUp() override
    {
        FirmwareTaskTest::SetUp();
        com::ComUsb::set_close_wait(0);
        QFile f(m_firmware);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(40000, 'f'));
    }
    void TearDown() override { com::ComUsb::set_close_wait(500); }
    // A fake printer with the maker's vendor id and the given product id; full makes it report no
    // space for the upload.
    static sim::FakeUsbDevice device(uint16_t pid, bool full)
    {
        sim::FakeUsbDevice d;
        d.vid = com::kVidMaker;
        d.pid = pid;
        d.serial = "F";
        d.out_of_space = full;
        return d;
    }
};

TEST_F(FirmwareUsbTest, UploadReportsSpeedAndOutcome)
{
    const struct {
        const char* name;
        bool addPrinter;
        bool full;
        QString error;  // empty: finished
    } cases[] = {
        {"written", true, false, QString()},
        {"storage full", true, true, "errored 9 " + TextMgr::text(Tx669_PrinterSTFCard)},
        {"no printer", false, false, "errored 9 " + TextMgr::text(Tx660_SomethingWentWrongDuring)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::FakeUsbBus bus;
        // index stays -1 when no printer is added; only the written case reads the bus state by
        // it.
        int index = -1;
        if (c.addPrinter)
            index = bus.add(device(2, c.full));
        // A slow printer (pacing its transfers): the upload reports its speed every half second.
        bus.on_file_transfer([](int) { QThread::msleep(150); });
        TaskFirmware task(&m_mgr);
        task.setArgs(m_firmware, 2, QString());
        SignalLog log(m_mgr);
        runTask(task, log);
        if (c.error.isEmpty()) {
            EXPECT_TRUE(log.lines.contains("finished"));
            // The fake bus keeps the uploaded bytes; all 40000 must arrive.
            EXPECT_EQ(QByteArray::fromStdString(bus.state(index).upload).size(), 40000);
            // Percentages during the upload carry its speed.
            EXPECT_FALSE(log.lines.filter(QRegularExpression("^updated \\d+ Sending firmware\\.\\.\\.\\(\\d+\\.\\dKB/S\\)$"))
                             .isEmpty())
                << log.lines.join('\n').toStdString();
        } else {
            EXPECT_EQ(log.lines.filter("errored"), QStringList{c.error});
        }
    }
}

// Runs the motherboard reset against the serial printer simulator and against a path that does not
// exist.
TEST(ResetPrinterTask, ClearsOverTheSerialPortOrReportsIt)
{
    TaskMgr worker;
    worker.init(nullptr);
    sim::SerialPrinter printer;
    ASSERT_TRUE(printer.start());
    const struct {
        const char* name;
        QString port;
        QStringList closing;
    } cases[] = {
        {"cleared", QString::fromStdString(printer.path()), {"finished", "stoped"}},
        {"no port", "/nonexistent/ttyACM0",
         {"errored 9 " + TextMgr::text(Tx655_ErrorOccurredWhenClearing), "stoped"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TaskResetPrinter task(&worker);
        task.setArgs(c.port);
        SignalLog log(worker);
        ASSERT_TRUE(worker.doTask(&task));
        ASSERT_TRUE(log.waitStops(1, 20000));
        // No progress: the status shows the description alone.
        EXPECT_EQ(log.lines, QStringList{"started"} + c.closing);
        EXPECT_EQ(task.description(), "Clearing motherboard...");
        EXPECT_FALSE(task.isModelTask());
        EXPECT_FALSE(task.canAbort());
    }
    // Only the cleared case reaches the simulator, so its 512 EEPROM bytes all read 0xFF
    // afterwards.
    EXPECT_EQ(printer.eeprom(), std::vector<uint8_t>(512, 0xFF));
}

}  // namespace
