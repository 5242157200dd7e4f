// Pausing, resuming and stopping a print from the window's multi-machine
// dialog, as a user meets them, against a simulated printer whose transcript
// is the witness: the row's buttons and questions, the table's Abort, the
// detail dialog's Continue and Cancel, and the question over a file still
// being sent, answered at every point of the upload's end.
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

#include <functional>
#include <memory>

#include "TableWindowKit.h"
#include "kit/ImgPushBtn.h"
#include "printer/FileInfoTabWidget.h"
#include "printer/MMachineItem.h"
#include "printer/MTableProWgt.h"
#include "printer/MachineDetailDlg.h"
#include "printer/MultiCtrlProDlg.h"

namespace {

using namespace mctest;

// The print controls' lines the printer received, in order.
std::vector<std::string> controlLines(const sim::PrinterSim& sim)
{
    std::vector<std::string> out;
    for (const std::string& line : sim.lines())
        for (const char* code : {"~M23", "~M24", "~M25", "~M26"})
            if (line.rfind(code, 0) == 0)
                out.push_back(line);
    return out;
}

std::vector<std::string> lines(std::initializer_list<const char*> texts)
{
    std::vector<std::string> out;
    for (const char* t : texts)
        out.push_back(std::string(t) + "\r\n");
    return out;
}

class PrintStopsTest : public TableWindowTest {
protected:
    // The window, and a printer of its machine connected and shown in the table.
    int showConnected(SimAt& printer)
    {
        showWindow();
        EXPECT_TRUE(printer.started);
        const int id = printer.open();
        EXPECT_NE(id, -1);
        EXPECT_TRUE(waitUntil([id] { return registry()->dat(id).temp.nozzle0 > 0; }));
        EXPECT_TRUE(waitUntil([this, id] { return table()->row(id) != nullptr; }));
        return id;
    }
    // The sliced file the window shows, sent from the table to the checked
    // printer; waits until the printer prints it.
    void sendAndPrint(SimAt& printer, int id)
    {
        MTableProWgt* t = table();
        t->row(id)->setSelected(true);
        ASSERT_TRUE(t->sendButton()->isEnabled());
        const size_t started = linesOf(printer.sim, "M23").size();
        QTest::mouseClick(t->sendButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return linesOf(printer.sim, "M23").size() == started + 1; }, 30000));
        ASSERT_TRUE(waitUntil([t, id] { return !t->sendingHere() && stateOf(id) == MachinePrinting; }));
    }
    static void pauseFromRow(MMachineItem* row)
    {
        QTest::mouseClick(row->pauseButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([row] { return stateOf(row->id()) == MachinePaused; }));
    }
    void showGx()
    {
        const QString p = path("stops.gx");
        m_gx = writeGx(p, 40);
        ASSERT_FALSE(m_gx.isEmpty());
        ASSERT_TRUE(load({p}));
    }
    static int stateOf(int id) { return registry()->dat(id).status.state; }
    // Clicks a button; a question it asks is answered with `answer` once
    // `when` holds (at once without it). The question's text.
    static QString clickAnswering(QAbstractButton* button, QMessageBox::StandardButton answer,
                                  std::function<bool()> when = nullptr)
    {
        // Shared: the poller may outlive this call when no question comes.
        auto asked = std::make_shared<QString>();
        whenModalOf<QMessageBox>([asked, answer, when](QMessageBox* box) {
            *asked = box->text();
            QPointer<QMessageBox> shown = box;
            whenTrue(when ? when : [] { return true; },
                     [shown, answer] {
                         if (shown)
                             shown->button(answer)->click();
                     },
                     30000, [shown] {
                         if (shown)
                             shown->reject();
                     });
        });
        QTest::mouseClick(button, Qt::LeftButton);
        return *asked;
    }
    // The row as a user sees it over a state: text and which print buttons show.
    static void expectRow(MMachineItem* row, const QString& text, bool pause, bool resume, bool abort)
    {
        EXPECT_EQ(row->statusLabel()->text(), text);
        EXPECT_EQ(row->pauseButton()->isVisible(), pause);
        EXPECT_EQ(row->resumeButton()->isVisible(), resume);
        EXPECT_EQ(row->abortButton()->isVisible(), abort);
    }
    // The row can be worked again: itself, its check box and its buttons.
    static void expectUsable(MMachineItem* row)
    {
        EXPECT_TRUE(row->isEnabled());
        EXPECT_TRUE(row->checkBox()->isEnabled());
        EXPECT_TRUE(row->pauseButton()->isEnabled());
        EXPECT_TRUE(row->abortButton()->isEnabled());
        EXPECT_TRUE(row->resumeButton()->isEnabled());
    }
    static sim::PrinterConfig slowPrinter(const std::string& name)
    {
        sim::PrinterConfig cfg = machineCfg(name, "2.1", name);
        cfg.print_rate = 40;  // bytes a second: two minutes for the test's file, 1 % a second
        return cfg;
    }
    QByteArray m_gx;
};

TEST_F(PrintStopsTest, APausedPrintResumesAndStopsFromItsRow)
{
    SimAt printer(90, slowPrinter("row"));
    const int id = showConnected(printer);
    ASSERT_NO_FATAL_FAILURE(showGx());
    ASSERT_NO_FATAL_FAILURE(sendAndPrint(printer, id));
    MMachineItem* row = table()->row(id);
    expectRow(row, "Printing...", true, false, true);

    ASSERT_NO_FATAL_FAILURE(pauseFromRow(row));
    expectRow(row, "Paused", false, true, true);
    EXPECT_TRUE(row->progressBar()->isVisible());

    // Resumed, the print goes on from where it stood.
    const int pausedAt = registry()->dat(id).printInfo.percent;
    QTest::mouseClick(row->resumeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([id] { return stateOf(id) == MachinePrinting; }));
    expectRow(row, "Printing...", true, false, true);
    EXPECT_TRUE(waitUntil([row, pausedAt] { return row->progressBar()->value() > pausedAt; }, 60000))
        << "paused at " << pausedAt;

    ASSERT_NO_FATAL_FAILURE(pauseFromRow(row));

    // Stop, answered No: still paused, nothing sent.
    EXPECT_EQ(clickAnswering(row->abortButton(), QMessageBox::No), "Do you want to abort printing?");
    // A cancel would be taken before the next status poll.
    const size_t polls = linesOf(printer.sim, "M119").size();
    ASSERT_TRUE(waitUntil([&] { return linesOf(printer.sim, "M119").size() > polls; }));
    EXPECT_EQ(stateOf(id), MachinePaused);
    expectRow(row, "Paused", false, true, true);

    // Yes: the print is cancelled and the row goes idle.
    EXPECT_EQ(clickAnswering(row->abortButton(), QMessageBox::Yes), "Do you want to abort printing?");
    ASSERT_TRUE(waitUntil([id] { return stateOf(id) == MachineIdle; }));
    expectRow(row, "Idle......", false, false, false);
    expectUsable(row);
    EXPECT_EQ(printer.sim.status(), "READY");
    EXPECT_EQ(controlLines(printer.sim), lines({"~M23 0:/user/stops.gx", "~M25", "~M24", "~M25", "~M26"}));
}

TEST_F(PrintStopsTest, ThePausedPrintOfTheDetailDialogContinuesAndIsCancelledAsIsOneCheckedInTheTable)
{
    SimAt printer(91, slowPrinter("details"));
    const int id = showConnected(printer);
    ASSERT_NO_FATAL_FAILURE(showGx());
    ASSERT_NO_FATAL_FAILURE(sendAndPrint(printer, id));
    MMachineItem* row = table()->row(id);
    ASSERT_NO_FATAL_FAILURE(pauseFromRow(row));

    // The details of a paused print: its tabs, with Continue and Cancel.
    ASSERT_TRUE(row->detailsButton()->isEnabled());
    struct Seen {
        bool tabs = false;
        QString pause, afterContinue, afterPause, question, cancelQuestion;
        QStringList files;
    } seen;
    whenModalOf<MachineDetailDlg>([&](MachineDetailDlg* dlg) {
        FileInfoTabWidget* tabs = dlg->printTabs();
        seen.tabs = tabs->isVisible() && !dlg->fileList()->isVisible();
        seen.pause = tabs->pauseButton()->text();
        QTest::mouseClick(tabs->pauseButton(), Qt::LeftButton);  // Continue: no question
        whenTrue([id] { return stateOf(id) == MachinePrinting; }, [&, dlg, tabs] {
            seen.afterContinue = tabs->pauseButton()->text();
            seen.question = clickAnswering(tabs->pauseButton(), QMessageBox::Yes);
            whenTrue([id] { return stateOf(id) == MachinePaused; }, [&, dlg, tabs] {
                seen.afterPause = tabs->pauseButton()->text();
                seen.cancelQuestion = clickAnswering(tabs->cancelButton(), QMessageBox::Yes);
                // Idle again: the printer's files instead of the tabs.
                whenTrue([dlg] { return dlg->fileList()->isVisible() && dlg->fileList()->count() > 0; },
                         [&, dlg] {
                             seen.files = dlg->fileNames();
                             dlg->reject();
                         },
                         30000, [dlg] { dlg->reject(); });
            }, 30000, [dlg] { dlg->reject(); });
        }, 30000, [dlg] { dlg->reject(); });
    });
    QTest::mouseClick(row->detailsButton(), Qt::LeftButton);
    EXPECT_TRUE(seen.tabs);
    EXPECT_EQ(seen.pause, "Continue");
    EXPECT_EQ(seen.afterContinue, "Pause");
    EXPECT_EQ(seen.question, "Are you sure to stop printing?");
    EXPECT_EQ(seen.afterPause, "Continue");
    EXPECT_EQ(seen.cancelQuestion, "Do you want to abort printing?");
    EXPECT_EQ(seen.files, QStringList{"stops.gx"});
    EXPECT_EQ(controlLines(printer.sim), lines({"~M23 0:/user/stops.gx", "~M25", "~M24", "~M25", "~M26"}));

    // Printed again from the table, paused from its row, checked: the
    // table's Abort stops it.
    ASSERT_TRUE(waitUntil([id] { return stateOf(id) == MachineIdle; }));
    ASSERT_NO_FATAL_FAILURE(sendAndPrint(printer, id));
    ASSERT_NO_FATAL_FAILURE(pauseFromRow(row));
    MTableProWgt* t = table();
    row->setSelected(true);
    ASSERT_TRUE(t->abortButton()->isEnabled());
    EXPECT_EQ(clickAnswering(t->abortButton(), QMessageBox::Yes), "Do you want to abort printing?");
    ASSERT_TRUE(waitUntil([id] { return stateOf(id) == MachineIdle; }));
    EXPECT_FALSE(row->selected());
    expectRow(row, "Idle......", false, false, false);
    EXPECT_EQ(printer.sim.status(), "READY");
    EXPECT_EQ(controlLines(printer.sim), lines({"~M23 0:/user/stops.gx", "~M25", "~M24", "~M25", "~M26",
                                                "~M23 0:/user/stops.gx", "~M25", "~M26"}));
}

// Yes to "Printing file is sending, do you want to abort?" ends with no print
// running and the row usable, wherever the upload stands when the answer
// comes: the file not yet closed, the start command on its way, the upload
// over but the printer's state not yet back, the print reported.
TEST_F(PrintStopsTest, YesToTheSendingQuestionLeavesNoPrintAndAUsableRowWhereverTheUploadStands)
{
    SimAt printer(92, slowPrinter("sending"));
    const int id = showConnected(printer);
    ASSERT_NO_FATAL_FAILURE(showGx());
    MTableProWgt* t = table();
    MMachineItem* row = t->row(id);

    sim::Fault hold;
    hold.kind = sim::Fault::Hold;
    hold.ms = 20000;
    sim::Fault slowPoll;
    slowPoll.kind = sim::Fault::Delay;
    slowPoll.ms = 2000;
    const struct Case {
        const char* name;
        const char* held;          // the answer the printer holds back
        bool answerWhileHeld;      // Yes before the held answer goes
        bool slowStatus;           // the first status after the upload comes late
        std::function<bool()> when;  // after the release: when Yes is pressed
        std::vector<std::string> controls;
    } cases[] = {
        {"before the file is closed", "M29", true, false, nullptr, {}},
        {"as the start command goes out", "M23", true, false, nullptr,
         lines({"~M23 0:/user/stops.gx", "~M26"})},
        {"after the upload, before the printer's state", "M29", false, true,
         [row] { return !row->sending(); }, lines({"~M23 0:/user/stops.gx", "~M26"})},
        {"once the print is reported", "M29", false, false,
         [id] { return stateOf(id) == MachinePrinting; }, lines({"~M23 0:/user/stops.gx", "~M26"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        printer.sim.clear_transcript();
        printer.sim.rearm_holds();
        printer.sim.add_fault(c.held, hold);
        row->setSelected(true);
        ASSERT_TRUE(t->sendButton()->isEnabled());
        QTest::mouseClick(t->sendButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !linesOf(printer.sim, c.held).empty(); }, 30000));
        ASSERT_TRUE(waitUntil([id] { return stateOf(id) == MachineSending; }));
        if (c.slowStatus)
            printer.sim.add_fault("M119", slowPoll);
        int stateAtYes = -1;
        QString asked;
        if (c.answerWhileHeld) {
            asked = clickAnswering(row->abortButton(), QMessageBox::Yes);
            stateAtYes = stateOf(id);
            printer.sim.release_holds();
        } else {
            asked = clickAnswering(row->abortButton(), QMessageBox::Yes, [&] {
                printer.sim.release_holds();
                if (!c.when())
                    return false;
                stateAtYes = stateOf(id);
                return true;
            });
        }
        EXPECT_EQ(asked, "Printing file is sending, do you want to abort?");
        SCOPED_TRACE(stateAtYes);
        ASSERT_TRUE(waitUntil([&] { return !t->sendingHere() && !row->sending(); }, 30000));
        ASSERT_TRUE(waitUntil([&] { return stateOf(id) == MachineIdle && printer.sim.status() == "READY"; }));
        // A stop sent twice would be taken before the next status poll.
        const size_t polls = linesOf(printer.sim, "M119").size();
        ASSERT_TRUE(waitUntil([&] { return linesOf(printer.sim, "M119").size() > polls; }));
        EXPECT_EQ(printer.sim.status(), "READY");
        EXPECT_EQ(controlLines(printer.sim), c.controls);
        EXPECT_TRUE(printer.sim.files().at("0:/user/stops.gx") == m_gx.toStdString());
        expectRow(row, "Idle......", false, false, false);
        expectUsable(row);
        EXPECT_TRUE(row->detailsButton()->isEnabled());
        EXPECT_FALSE(row->selected());
        // A new send is offered for it.
        row->setSelected(true);
        EXPECT_TRUE(t->sendButton()->isEnabled());
        row->setSelected(false);
        printer.sim.release_holds();
    }
}

}  // namespace
