// The choice of the current printer and the waits for disconnections, against
// simulated printers.
#include "printer/ConnectMgr.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <QListWidget>
#include <QTabWidget>

#include <memory>
#include <vector>

#include "PrinterUiKit.h"
#include "back/core/ConfigMgr.h"
#include "printer/ConnectMachineDlg.h"
#include "printer/SetCurrentDlg.h"

namespace {

class ConnectMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Singleton<MainWndAid>::instance()->setMainWnd(&m_main);
        m_main.show();
        // Registers the three dialogs that the manager shows; TearDown clears them before they are
        // destroyed.
        mgr()->setDlg(&m_connectDlg, &m_currentDlg, &m_multiDlg);
    }
    void TearDown() override
    {
        // Connections are closed before the dialogs are unregistered, so losing them cannot make
        // the manager open a dialog that is going away.
        closeAllAndWait();
        mgr()->setDlg(nullptr, nullptr, nullptr);
        Singleton<MainWndAid>::instance()->setMainWnd(nullptr);
    }
    static ConnectMgr* mgr() { return Singleton<ConnectMgr>::instance(); }

    // The chooser may be re-parented to the multi-machine dialog: it goes first.
    QDialog m_multiDlg;
    // m_main comes before the dialogs that it parents, so they are destroyed first.
    QWidget m_main;
    ConnectMachineDlg m_connectDlg{&m_main};
    SetCurrentDlg m_currentDlg{&m_main};
};

TEST_F(ConnectMgrTest, OneReadyPrinterBecomesCurrentWithoutAQuestion)
{
    SimPrinter a(ownMachine("alpha"));
    MsgBoxRecorder boxes;
    const int id = openReady(a);
    ASSERT_NE(id, -1);
    EXPECT_EQ(registry()->getCurrentConnection(), id);
    // With a current printer already set, checkAndSetCurrent returns true without showing any
    // dialog.
    EXPECT_TRUE(mgr()->checkAndSetCurrent());
    // A second ready printer changes nothing and asks nothing.
    SimPrinter b(ownMachine("beta"));
    ASSERT_NE(openReady(b), -1);
    EXPECT_EQ(registry()->getCurrentConnection(), id);
    EXPECT_FALSE(m_currentDlg.isVisible());
    EXPECT_TRUE(boxes.log.boxes.empty());
}

// The current printer is lost while two others are ready.
TEST_F(ConnectMgrTest, LosingTheCurrentPrinterAsksOverTheRightParentAndClosingChoosesTheSelectedRow)
{
    for (bool overMulti : {false, true}) {
        SCOPED_TRACE(overMulti ? "multi-machine dialog active" : "main window");
        SimPrinter current(ownMachine("current"));
        SimPrinter zeta(ownMachine("zeta"));
        SimPrinter alpha(ownMachine("alpha"));
        const int currentId = openReady(current);
        const int zetaId = openReady(zeta);
        const int alphaId = openReady(alpha);
        ASSERT_EQ(registry()->getCurrentConnection(), currentId);
        if (overMulti) {
            m_multiDlg.show();
            // The multi-machine dialog has to be the active window before the loss, because that
            // is what makes it the chooser's parent; 30000 ms allows for a slow window manager.
            QApplication::setActiveWindow(&m_multiDlg);
            ASSERT_TRUE(waitUntil([this] { return m_multiDlg.isActiveWindow(); }, 30000));
        }
        QWidget* parent = nullptr;
        QStringList rows;
        // The handler records the chooser's parent and rows, then selects the second row and
        // closes the chooser with its close button instead of accepting it.
        whenModal([&](QWidget* w) {
            parent = w->parentWidget();
            auto* chooser = qobject_cast<SetCurrentDlg*>(w);
            ASSERT_NE(chooser, nullptr);
            for (int i = 0; i < chooser->list()->count(); ++i)
                rows << chooser->list()->item(i)->text();
            EXPECT_EQ(chooser->list()->currentRow(), 0);
            chooser->list()->setCurrentRow(1);
            chooser->close();  // the window's close button
        });
        // Losing the current printer while two others are ready opens the chooser.
        registry()->closeConnection(currentId);
        ASSERT_TRUE(waitUntil([&] { return !registry()->isConnected(currentId) && !m_currentDlg.isVisible(); }));
        EXPECT_EQ(parent, overMulti ? static_cast<QWidget*>(&m_multiDlg) : &m_main);
        // The rows are sorted by name, alpha before zeta, even though zeta was opened first.
        EXPECT_EQ(rows, (QStringList{"IP: 127.0.0.1 - (alpha)", "IP: 127.0.0.1 - (zeta)"}));
        // Closing the chooser still makes the selected row (zeta) current.
        EXPECT_EQ(registry()->getCurrentConnection(), zetaId);
        EXPECT_NE(alphaId, -1);
        m_multiDlg.hide();
        // Every iteration closes all its connections, so the next one starts with none.
        closeAllAndWait();
    }
}

TEST_F(ConnectMgrTest, LosingTheCurrentPrinterWithOneOtherReadyChoosesItSilently)
{
    SimPrinter a(ownMachine("a"));
    SimPrinter b(ownMachine("b"));
    const int aId = openReady(a);
    const int bId = openReady(b);
    ASSERT_EQ(registry()->getCurrentConnection(), aId);
    // With exactly one other printer ready, that printer becomes current and no chooser is shown.
    registry()->closeConnection(aId);
    EXPECT_TRUE(waitUntil([&] { return registry()->getCurrentConnection() == bId; }));
    EXPECT_FALSE(m_currentDlg.isVisible());
}

TEST_F(ConnectMgrTest, ALostConnectionLeavesTheOpenChooser)
{
    SimPrinter current(ownMachine("current"));
    SimPrinter a(ownMachine("a"));
    SimPrinter b(ownMachine("b"));
    SimPrinter c(ownMachine("c"));
    const int currentId = openReady(current);
    openReady(a);
    const int bId = openReady(b);
    openReady(c);
    QStringList before;
    QStringList after;
    whenModal([&](QWidget* w) {
        auto* chooser = qobject_cast<SetCurrentDlg*>(w);
        ASSERT_NE(chooser, nullptr);
        for (int i = 0; i < chooser->list()->count(); ++i)
            before << chooser->list()->item(i)->text();
        // Dropping a connection that the chooser lists removes its row while the chooser is open.
        registry()->closeConnection(bId);
        waitUntil([&] { return chooser->list()->count() == 2; });
        for (int i = 0; i < chooser->list()->count(); ++i)
            after << chooser->list()->item(i)->text();
        // Accepting takes the first row, which after the removal is "a".
        chooser->accept();
    });
    registry()->closeConnection(currentId);
    ASSERT_TRUE(waitUntil([&] { return !after.isEmpty() && !m_currentDlg.isVisible(); }));
    EXPECT_EQ(before, (QStringList{"IP: 127.0.0.1 - (a)", "IP: 127.0.0.1 - (b)", "IP: 127.0.0.1 - (c)"}));
    EXPECT_EQ(after, (QStringList{"IP: 127.0.0.1 - (a)", "IP: 127.0.0.1 - (c)"}));
    EXPECT_EQ(registry()->getConnectionName(registry()->getCurrentConnection()), "a");
}

TEST_F(ConnectMgrTest, DisconnectAllWithoutConnectionsReturnsAtOnce)
{
    QElapsedTimer clock;
    clock.start();
    // With nothing connected, disconnectAll returns true right away instead of waiting.
    EXPECT_TRUE(mgr()->disconnectAll());
    EXPECT_LT(clock.elapsed(), 1000);
}

TEST_F(ConnectMgrTest, DisconnectWaitsUntilTheConnectionHasStopped)
{
    SimPrinter a(ownMachine("a"));
    SimPrinter b(ownMachine("b"));
    const int aId = openReady(a);
    const int bId = openReady(b);
    // disconnect returns once the stop is reported; the registry's count and the printer's state
    // follow asynchronously, so both are waited for.
    EXPECT_TRUE(mgr()->disconnect(aId));
    // The wait ends with the stop's report; the registry lets the connection go
    // and the printer sees the release a moment later, each on its own thread.
    EXPECT_TRUE(waitUntil([&] { return registry()->getConnectionCnt() == 1; }));
    EXPECT_TRUE(waitUntil([&] { return !a.sim.controlled(); }));
    // Disconnecting one printer leaves the other's control untouched.
    EXPECT_TRUE(b.sim.controlled());
    EXPECT_TRUE(mgr()->disconnectAll());
    EXPECT_EQ(registry()->getConnectionCnt(), 0);
    EXPECT_TRUE(waitUntil([&] { return !b.sim.controlled(); }));
    // After everything is disconnected, no printer is current (-1).
    EXPECT_EQ(registry()->getCurrentConnection(), -1);
    (void)bId;
}

// A printer held by another client refuses the take-over: a start that fails
// after the stop was asked for.
TEST_F(ConnectMgrTest, DisconnectingAConnectionWhoseStartFailsEndsTheWait)
{
    sim::PrinterConfig held = ownMachine("held");
    held.held_by_other = true;
    SimPrinter printer(held);
    for (bool all : {false, true}) {
        SCOPED_TRACE(all ? "disconnectAll" : "disconnect");
        bool rescued = false;
        // Without an end on the failed start the wait would last for ever;
        // this watchdog ends it with the signals the waits take.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&rescued]() {
            rescued = true;
            // The id -7 matches no connection, yet it emits the signals that the disconnect waits
            // react to; rescued then shows that the watchdog, not the code under test, ended the
            // wait.
            emit registry()->disconnectFinished(-7);
            emit registry()->connectStateChanged(-7, false);
        });
        watchdog.start(8000);
        // The connection is opened without waiting for it to be ready, so the disconnect is
        // requested while the start is still failing.
        const int id = registry()->openConnection("127.0.0.1", printer.sim.port());
        EXPECT_TRUE(all ? mgr()->disconnectAll() : mgr()->disconnect(id));
        EXPECT_FALSE(rescued);
        EXPECT_FALSE(registry()->isConnected(id));
    }
}

TEST_F(ConnectMgrTest, CheckAndSetCurrentOffersTheConnectDialogOnItsLastPage)
{
    ConfigMgr* config = Singleton<ConfigMgr>::instance();
    config->connectMode = 0;
    int page = -1;
    whenModal([&](QWidget* w) {
        ASSERT_EQ(w, &m_connectDlg);
        page = m_connectDlg.tabs()->currentIndex();
        m_connectDlg.reject();
    });
    // With no printer connected, checkAndSetCurrent shows the connect dialog, and rejecting it
    // returns false.
    EXPECT_FALSE(mgr()->checkAndSetCurrent());
    // Mode 0 opens the dialog on the address page.
    EXPECT_EQ(page, 0);
}

TEST_F(ConnectMgrTest, CheckAndSetCurrentConnectsThroughTheDialogAndClosesIt)
{
    SimPrinter a(ownMachine("a"));
    Singleton<ConfigMgr>::instance()->connectMode = 0;
    // The only recent address points at the simulated printer, so the dialog shows it and a single
    // click connects it.
    Singleton<ConfigMgr>::instance()->recentIpPort = QStringList{QStringLiteral("127.0.0.1:%1").arg(a.sim.port())};
    MsgBoxRecorder boxes;
    whenModal([&](QWidget*) { m_connectDlg.connectButton()->click(); });
    // Connecting through the dialog closes it and makes the new printer current, so
    // checkAndSetCurrent returns true.
    EXPECT_TRUE(mgr()->checkAndSetCurrent());
    EXPECT_FALSE(m_connectDlg.isVisible());
    EXPECT_EQ(registry()->getConnectionName(registry()->getCurrentConnection()), "a");
    EXPECT_TRUE(boxes.log.boxes.empty());
}

TEST_F(ConnectMgrTest, ALostConnectionIsReportedOverTheMainWindow)
{
    SimPrinter a(ownMachine("lost"));
    const int id = openReady(a);
    ASSERT_NE(id, -1);
    const int saved = ComCmd::defTimeout;
    // A 200 ms command timeout detects the stopped printer quickly.
    ComCmd::defTimeout = 200;
    MsgBoxRecorder boxes;
    a.sim.stop();
    EXPECT_TRUE(waitUntil([&] { return !boxes.log.boxes.empty(); }, 30000));
    // The timeout is restored before the ASSERT below, since a failing assertion returns from the
    // test early.
    ComCmd::defTimeout = saved;
    ASSERT_EQ(boxes.log.boxes.size(), 1u);
    EXPECT_EQ(boxes.log.boxes[0].title, "Error");
    // The box names the printer by address and machine name, and it is parented to the main
    // window.
    EXPECT_EQ(boxes.log.boxes[0].text, "IP: 127.0.0.1 - (lost) Network error!");
    EXPECT_EQ(boxes.log.boxes[0].parent, &m_main);
    EXPECT_TRUE(waitUntil([&] { return !registry()->isConnected(id); }));
}

// Twelve printers lost at once: one box names them (ten, then how many more,
// all of them in its details) instead of twelve boxes stacked.
TEST_F(ConnectMgrTest, PrintersLostTogetherAreReportedInOneBox)
{
    std::vector<std::unique_ptr<SimPrinter>> printers;
    QStringList names;
    for (int i = 0; i < 12; ++i) {
        const std::string name = "lost" + std::to_string(i);
        printers.push_back(std::make_unique<SimPrinter>(ownMachine(name)));
        ASSERT_NE(openReady(*printers.back()), -1);
        names << QString::fromStdString(name);
    }
    const int saved = ComCmd::defTimeout;
    ComCmd::defTimeout = 200;
    // The box stays open until it has seen every printer go.
    int seen = 0;
    QString text, details;
    QTimer poll;
    // Polls every 5 ms for the active modal box, since losing printers opens boxes that would
    // otherwise block the event loop.
    QObject::connect(&poll, &QTimer::timeout, [&]() {
        // Losing the current printer offers the chooser: not what is tested here.
        if (m_currentDlg.isVisible())
            m_currentDlg.reject();
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // The "counted" property marks each box once, so seen counts boxes rather than timer
        // ticks.
        if (!box->property("counted").toBool()) {
            box->setProperty("counted", true);
            ++seen;
        }
        // A second box is the fault: every box is closed from then on.
        if (seen == 1 && !box->text().contains("and 2 more"))
            return;
        if (seen == 1) {
            text = box->text();
            details = box->detailedText();
        }
        // Clicks the box's first button to close it.
        box->buttons().value(0)->click();
    });
    poll.start(5);
    for (auto& printer : printers)
        printer->sim.stop();
    EXPECT_TRUE(waitUntil([&] { return !text.isEmpty(); }, 30000));
    // Every connection must be gone before the text and details are checked; 15000 ms allows for
    // twelve timeouts.
    EXPECT_TRUE(waitUntil([] { return registry()->getConnectionCnt() == 0; }, 15000));
    // The extra events give any late second box the chance to be counted in seen.
    pumpFor(200);
    ComCmd::defTimeout = saved;
    EXPECT_EQ(seen, 1);
    const QStringList lines = text.split('\n');
    // Eleven lines: ten printer lines, then the count of the rest (12 - 10 = 2).
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines.last(), "and 2 more");
    for (const QString& line : lines.mid(0, 10))
        EXPECT_TRUE(line.startsWith("IP: 127.0.0.1 - (lost") && line.endsWith(") Network error!")) << line.toStdString();
    // The detailed text names all twelve printers, including the two left out of the main text.
    for (const QString& name : names)
        EXPECT_TRUE(details.contains("(" + name + ") Network error!")) << name.toStdString();
}

}  // namespace
