// The printer reset dialog: the serial ports it lists (through the serial
// listing's folder, holding a link to a simulated board's pseudo-terminal),
// its refusals, and a wipe that leaves the board's EEPROM erased.
#include "printer/ResetPrinterDlg.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <unistd.h>

#include <atomic>
#include <thread>

#include "MultiCtrlKit.h"
#include "SerialPrinter.h"
#include "TaskTestKit.h"
#include "back/base/TaskMgr.h"
#include "back/core/MainWndAid.h"
#include "com/testing/DeviceSeams.h"
#include "kit/ComboBox.h"

namespace {

using namespace mctest;

// Every test shares the one TaskMgr singleton, so SetUp initialises it only when it is not already
// running.
TaskMgr* worker()
{
    return Singleton<TaskMgr>::instance();
}

class ResetPrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!worker()->isRunning())
            worker()->init(nullptr);
        Singleton<MainWndAid>::instance()->setMainWnd(&m_main);
        ASSERT_TRUE(m_board.start());
        // Zeroed first, so 512 zero bytes later mean the board was left untouched and 512 0xFF
        // bytes mean it was wiped.
        m_board.fill_eeprom(0);
        // The listing sees this folder only, with the board's terminal as ttyUSB0.
        m_port = QDir(m_ports.path()).filePath("ttyUSB0");
        // symlink returns 0 on success; a failed ASSERT here ends SetUp, and the test body does
        // not run.
        ASSERT_EQ(symlink(m_board.path().c_str(), QFile::encodeName(m_port).constData()), 0);
        com::testing::set_serial_listing(m_ports.path().toStdString(), {"ttyUSB"});
    }
    void TearDown() override
    {
        // The listing goes back to empty, so later tests never look in this folder after
        // QTemporaryDir removes it.
        com::testing::set_serial_listing("", {});
        Singleton<MainWndAid>::instance()->setMainWnd(nullptr);
        m_board.stop();
    }
    // Runs the dialog, acting once it shows; its result.
    int run(std::function<void(ResetPrinterDlg&)> act)
    {
        // The hook is registered before exec() because exec() blocks in the dialog's own event
        // loop, and act then runs inside that loop.
        whenModalOf<ResetPrinterDlg>([act](ResetPrinterDlg* d) { act(*d); });
        return m_dlg.exec();
    }
    QWidget m_main;
    // Declared after m_main, so it is destroyed first and leaves its parent before m_main goes
    // away.
    ResetPrinterDlg m_dlg{&m_main};
    sim::SerialPrinter m_board;
    QTemporaryDir m_ports;
    QString m_port;
};

TEST_F(ResetPrinterTest, WithoutAPortOkWarnsAndTheDialogStays)
{
    // The listing points at a folder that does not exist, so the port box stays empty.
    com::testing::set_serial_listing(QDir(m_ports.path()).filePath("none").toStdString(), {"ttyUSB"});
    BoxScript boxes;
    bool stayed = false;
    const int result = run([&](ResetPrinterDlg& d) {
        EXPECT_EQ(d.windowTitle(), "Reset Motherboard Completely");
        EXPECT_EQ(d.portBox()->count(), 0);
        d.okButton()->click();
        // Read right after the click: with no port, OK shows a warning and does not close the
        // dialog.
        stayed = d.isVisible();
        d.cancelButton()->click();
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(boxes.texts, QStringList{"No machine available."});
    EXPECT_EQ(boxes.titles, QStringList{"Warning"});
}

TEST_F(ResetPrinterTest, NoToTheQuestionKeepsTheDialogWithItsPort)
{
    // The scripted answer No declines the confirmation question, so no wipe starts.
    BoxScript boxes({QMessageBox::No});
    QString chosen;
    bool stayed = false;
    run([&](ResetPrinterDlg& d) {
        EXPECT_EQ(d.portBox()->count(), 1);
        EXPECT_EQ(d.minimumWidth(), 480);
        d.okButton()->click();
        stayed = d.isVisible();
        chosen = d.portBox()->currentText();
        d.cancelButton()->click();
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(chosen, m_port);
    EXPECT_EQ(boxes.texts,
              QStringList{"Clearing motherboard might interrupt the printer's task, ensure your printer is in an idle state."});
    EXPECT_EQ(m_board.eeprom(), std::vector<uint8_t>(512, 0));
}

TEST_F(ResetPrinterTest, ABusyWorkerRefusesTheDialogAndTheWipe)
{
    std::atomic<bool> release{false};
    // The task spins until release is set, which keeps the worker busy for as long as the test
    // needs.
    FnTask blocker(worker(), [&release](FnTask&) {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));  // pacing until released
    });
    SignalLog log(*worker());
    // Busy when opened: the notice over the main window, no dialog.
    ASSERT_TRUE(worker()->doTask(&blocker));
    {
        BoxScript boxes;
        // exec() returns 0 when the worker is busy, and the dialog never appears.
        EXPECT_EQ(m_dlg.exec(), 0);
        EXPECT_EQ(boxes.texts, QStringList{"Last task is in progress, pending..."});
    }
    release = true;
    // Waiting for the first run to stop lets the same FnTask be queued again below.
    ASSERT_TRUE(log.waitStops(1));

    // Busy only once the dialog is open: the wipe did not start, the dialog
    // says so and stays.
    release = false;
    BoxScript boxes({QMessageBox::Yes});
    bool stayed = false;
    run([&](ResetPrinterDlg& d) {
        ASSERT_TRUE(worker()->doTask(&blocker));
        d.okButton()->click();
        stayed = d.isVisible();
        d.cancelButton()->click();
    });
    EXPECT_TRUE(stayed);
    // Two boxes: the confirmation answered Yes, then the busy notice.
    EXPECT_EQ(boxes.texts.size(), 2);
    EXPECT_EQ(boxes.texts.value(1), "Last task is in progress, pending...");
    release = true;
    // The count is 2 because the log counts both runs of blocker.
    ASSERT_TRUE(log.waitStops(2));
    EXPECT_EQ(m_board.eeprom(), std::vector<uint8_t>(512, 0));
}

TEST_F(ResetPrinterTest, AWipeOverThePortErasesTheBoardAndSaysSo)
{
    BoxScript boxes({QMessageBox::Yes});
    SignalLog log(*worker());
    const int result = run([](ResetPrinterDlg& d) { d.okButton()->click(); });
    EXPECT_EQ(result, QDialog::Accepted);
    // The wipe goes over the serial link, so the wait is allowed up to 20000 ms.
    ASSERT_TRUE(log.waitStops(1, 20000));
    EXPECT_TRUE(waitUntil([&] { return boxes.texts.contains("Clear motherboard completed."); }));
    EXPECT_EQ(m_board.eeprom(), std::vector<uint8_t>(512, 0xFF));
    // An empty filter means no line in the worker's log contains "errored".
    EXPECT_TRUE(log.lines.filter("errored").isEmpty());
}

}  // namespace
