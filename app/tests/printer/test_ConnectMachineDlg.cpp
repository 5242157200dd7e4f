// The connect dialog as a user meets it: pages, single connections and their
// messages, the scan with "Connect All", against simulated printers on
// loopback, the fake USB bus and the discovery seam.
#include "printer/ConnectMachineDlg.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QTabWidget>
#include <QTcpServer>
#include <QTreeWidget>

#include <unistd.h>

#include "FakeUsb.h"
#include "PrinterUiKit.h"
#include "UdpResponder.h"
#include "back/core/ConfigMgr.h"
#include "back/printer/ComUtils.h"
#include "back/profile/DataMgr.h"
#include "com/ComUsb.h"
#include "com/ComUsbTable.h"
#include "com/testing/DeviceSeams.h"
#include "kit/Ip4Edit.h"
#include "printer/ConnectMgr.h"

namespace {

ConfigMgr* config()
{
    return Singleton<ConfigMgr>::instance();
}

// A port on which nothing listens.
unsigned short closedPort()
{
    // Listening without a port lets the system choose a free one; the server closes when probe is
    // destroyed on return, so the number points at a port on which nothing listens.
    QTcpServer probe;
    probe.listen(QHostAddress("127.0.0.1"));
    return probe.serverPort();
}

// The shipped machine's product ids are not in the printer library's USB
// table: a machine row whose product id is.
void addListedUsbMachine()
{
    // The static flag adds the machine row and its nozzle size only once per process, however many
    // fake devices are built.
    static bool added = false;
    if (added)
        return;
    DatMachine m;
    DataMgr::initMachineBase(m);
    m.id = 9130;
    m.name = "USB scan test machine";
    // This usbPid equals the pid that usbPrinter gives every fake device, so the scan can match
    // each listed device to this row.
    m.usbPid = 3;
    DataMgr::addMachineForTest(m);
    // The settings keep a nozzle size per machine row and write them all.
    Singleton<ConfigMgr>::instance()->nozzleSizes[m.id] = 0.4f;
    added = true;
}

// Builds a fake printer on bus 2 at the given address, with the product string also used as its
// serial, so devices with different products have different serials. It first makes sure the
// matching machine row exists.
sim::FakeUsbDevice usbPrinter(uint8_t address, const char* product)
{
    addListedUsbMachine();
    sim::FakeUsbDevice d;
    d.bus = 2;
    d.address = address;
    d.vid = com::kVidMaker;
    d.pid = 3;
    d.product = product;
    d.serial = product;
    d.machine_type = "Tessor Dunmar 3D";
    return d;
}

// What a scan finds: USB printers on the fake bus and network printers
// answering the probe through the discovery seam (no real device or
// interface is reached).
class ScanWorld {
public:
    explicit ScanWorld(const sim::ResponderOptions* network = nullptr)
    {
        // A zero close wait keeps closing USB connections from stalling each test; the destructor
        // puts back 500.
        com::ComUsb::set_close_wait(0);
        com::testing::DiscoverySeam seam;
        seam.window_ms = 150;
        // Deriving the local port base from the process id spreads test processes that run at once
        // over 20000 to 49999. For example, pid 1000 gives 20000 + (7000 % 30000) = 27000.
        seam.local_port_base = static_cast<unsigned short>(20000 + (getpid() * 7) % 30000);
        // Without network options, no responder or interface is set up, so a scan finds only what
        // is on the fake bus.
        if (network) {
            sim::ResponderOptions options = *network;
            // The responder binds to loopback on port 0, so it takes a free port, and the probe is
            // then aimed at port().
            options.bind_address = "127.0.0.1";
            options.port = 0;
            m_responder = std::make_unique<sim::UdpResponder>(options);
            // A failed start leaves m_started false, and tests assert started(); without a
            // responder it stays true.
            m_started = m_responder->start();
            // This single loopback interface is the only one the scan is given.
            seam.interfaces.push_back({"sim0", "127.0.0.1", "255.255.255.0", true, false, false, true});
            seam.probe_address = "127.0.0.1";
            seam.probe_port = m_responder->port();
        }
        com::testing::set_discovery_seam(&seam);
    }
    // bus is a member and is destroyed only after this body runs, so connections are closed here
    // and cannot outlive the fake bus.
    ~ScanWorld()
    {
        // The USB connections use the bus until they have stopped.
        closeAllAndWait();
        com::testing::set_discovery_seam(nullptr);
        com::ComUsb::set_close_wait(500);
    }
    bool started() const { return m_started; }
    // Public, so tests add devices to the bus before the dialog scans it.
    sim::FakeUsbBus bus;

private:
    std::unique_ptr<sim::UdpResponder> m_responder;
    bool m_started = true;
};

class ConnectMachineDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The main window is registered as the parent for hand-over and message boxes.
        Singleton<MainWndAid>::instance()->setMainWnd(&m_main);
        // Keeps a current printer chosen, as in the application.
        Singleton<ConnectMgr>::instance();
        // Mode 0 and no recent addresses make the address page, with the preset address, the
        // starting point of each test.
        config()->connectMode = 0;
        config()->recentIpPort.clear();
        // Each address the dialog announces is recorded, whether or not its connection succeeds.
        QObject::connect(&m_dlg, &ConnectMachineDlg::ipPortConnected, &m_main,
                         [this](const QString& s) { m_announced << s; });
        // Counts the hand-overs to the multi-machine control that the dialog requests.
        QObject::connect(Singleton<MainWndAid>::instance(), &MainWndAid::execMultiCtrl, &m_main,
                         [this]() { ++m_multiRequests; });
    }
    void TearDown() override
    {
        // Connections are closed before the main window is unregistered, so nothing reports over a
        // window that is going away.
        closeAllAndWait();
        Singleton<MainWndAid>::instance()->setMainWnd(nullptr);
    }
    // Runs the dialog, acting once it is on screen; the dialog's result.
    int run(const QString& ipPort, std::function<void()> act, bool closeOnConnect = false)
    {
        // whenModal queues the action for when the dialog is shown modally; exec blocks until the
        // action or the dialog ends it.
        whenModal([act](QWidget*) { act(); });
        return m_dlg.exec(closeOnConnect, ipPort);
    }
    // Runs the dialog on the scan page, acting once its scan has listed n
    // rows. The page is chosen (and scanned) beforehand, so the one scan of
    // the opening is the last.
    int runScan(int n, std::function<void()> act)
    {
        config()->connectMode = 1;
        // Switching the tab starts a scan. Letting it finish here (rescan enabled again) keeps it
        // from overlapping the scan that exec starts.
        m_dlg.tabs()->setCurrentIndex(1);
        pumpFor(150);
        EXPECT_TRUE(waitUntil([this] { return m_dlg.rescanButton()->isEnabled(); }));
        bool acted = false;
        // Acts only once the dialog is visible, lists exactly n rows and has finished scanning.
        // After 10000 ms it rejects the dialog instead, so a missing row fails the test rather
        // than hanging it.
        whenTrue(
            [this, n] {
                return m_dlg.isVisible() && m_dlg.list()->count() == n && m_dlg.rescanButton()->isEnabled();
            },
            [&acted, act]() {
                acted = true;
                act();
            },
            10000, [this]() { m_dlg.reject(); });
        const int result = m_dlg.exec(false, QString());
        EXPECT_TRUE(acted) << "rows " << m_dlg.list()->count();
        return result;
    }

    // m_main is declared before m_dlg, so the dialog is destroyed first and its parent does not
    // delete it a second time.
    QWidget m_main;
    ConnectMachineDlg m_dlg{&m_main};
    QStringList m_announced;
    int m_multiRequests = 0;
};

TEST_F(ConnectMachineDlgTest, PageComesFromTheAddressGivenThenTheLastModeAndRecentAddresses)
{
    ScanWorld world;
    // Each case gives the address passed to exec, the stored mode and recent addresses, and the
    // page and address expected on screen.
    const struct {
        const char* name;
        const char* ipPort;
        int mode;
        QStringList recent;
        int page;
        QString shown;
    } cases[] = {
        {"address given overrides the scan page", "10.1.2.3:8000", 1, {}, 0, "10.1.2.3:8000"},
        {"address page with the newest recent address", "", 0, {"10.0.0.1:1", "10.0.0.2:2"}, 0, "10.0.0.2:2"},
        {"address page with the preset address", "", 0, {}, 0, "10.10.100.254:8899"},
        {"scan page", "", 1, {}, 1, "10.10.100.254:8899"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectMachineDlg dlg(&m_main);
        config()->connectMode = c.mode;
        config()->recentIpPort = c.recent;
        int page = -1;
        QString shown;
        bool rescanVisible = false;
        int spacer = -1;
        QString button;
        whenModal([&](QWidget*) {
            page = dlg.tabs()->currentIndex();
            shown = dlg.ipEdit()->text();
            rescanVisible = dlg.rescanButton()->isVisible();
            spacer = dlg.balanceSpacer()->sizeHint().width();
            button = dlg.connectButton()->text();
            // On the scan page, the test waits for the scan to end before rejecting, so no scan
            // keeps running past the dialog.
            if (page == 1)
                waitUntil([&] { return dlg.rescanButton()->isEnabled(); }, 3000);
            dlg.reject();
        });
        dlg.exec(false, c.ipPort);
        EXPECT_EQ(page, c.page);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(rescanVisible, c.page == 1);
        // The balance spacer is 40 wide only on the scan page, next to the visible rescan button,
        // and 0 otherwise.
        EXPECT_EQ(spacer, c.page == 1 ? 40 : 0);
        EXPECT_EQ(button, c.page == 1 ? "Connect All" : "Connect Machine");
    }
    // connectMode is reset to 0 before a dialog is only created and destroyed; afterwards it must
    // read 1.
    config()->connectMode = 0;
    { ConnectMachineDlg closing(&m_main); }
    EXPECT_EQ(config()->connectMode, 1);  // the next start opens the scan page
}

TEST_F(ConnectMachineDlgTest, ChoosingAPageRemembersItAsTheConnectMode)
{
    ScanWorld world;
    QStringList seen;
    run("10.1.2.3:8000", [&]() {
        m_dlg.tabs()->setCurrentIndex(1);
        // Switching the page updates connectMode and the connect button's label at once, before
        // the dialog closes.
        seen << QString::number(config()->connectMode) << m_dlg.connectButton()->text();
        waitUntil([&] { return m_dlg.rescanButton()->isEnabled(); }, 3000);
        m_dlg.tabs()->setCurrentIndex(0);
        seen << QString::number(config()->connectMode) << m_dlg.connectButton()->text();
        m_dlg.reject();
    });
    EXPECT_EQ(seen, (QStringList{"1", "Connect All", "0", "Connect Machine"}));
    // Reads the settings file directly, to show that the last page chosen (the address page) was
    // written as the mode.
    QSettings stored(config()->fileName(), QSettings::IniFormat);
    EXPECT_EQ(stored.value("history/connectMode").toInt(), 0);
}

TEST_F(ConnectMachineDlgTest, SingleConnectionResultsAndTheAnnouncedAddress)
{
    sim::PrinterConfig held = ownMachine("held");
    held.held_by_other = true;
    SimPrinter free(ownMachine("free"));
    SimPrinter occupied(held);
    // The refused case connects to a port that was freed, so the connection attempt fails
    // outright.
    const unsigned short refused = closedPort();
    const struct {
        const char* name;
        unsigned short port;
        QStringList boxes;
        int result;
        bool stays;
    } cases[] = {
        {"connects", free.sim.port(), {}, QDialog::Accepted, false},
        {"occupied", occupied.sim.port(), {"This machine has been occupied.", "Connect failed!"}, QDialog::Rejected, true},
        {"refused", refused, {"Connect failed!"}, QDialog::Rejected, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_announced.clear();
        m_multiRequests = 0;
        const QString ipPort = QStringLiteral("127.0.0.1:%1").arg(c.port);
        MsgBoxRecorder boxes;
        bool openAfter = false;
        const int result = run(ipPort, [&]() {
            m_dlg.connectButton()->click();
            openAfter = m_dlg.isVisible();
            if (openAfter)
                m_dlg.reject();
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(boxes.log.texts(), c.boxes);
        EXPECT_EQ(openAfter, c.stays);
        // The address is announced in every case, even when connecting fails.
        EXPECT_EQ(m_announced, QStringList{ipPort});
        // Only a successful connection hands over to the multi-machine control.
        EXPECT_EQ(m_multiRequests, c.stays ? 0 : 1);
        for (const auto& box : boxes.log.boxes)
            EXPECT_EQ(box.parent, &m_dlg);
    }
    // Only the free printer stays connected once the loop ends; the failed attempts leave no
    // connection behind.
    EXPECT_EQ(registry()->getConnectionCnt(), 1);
    EXPECT_EQ(config()->connectMode, 0);
}

TEST_F(ConnectMachineDlgTest, AddressAlreadyConnectedBecomesCurrentInsteadOfConnectingTwice)
{
    SimPrinter a(ownMachine("a"));
    SimPrinter b(ownMachine("b"));
    // The first printer opened stays current when the second becomes ready, which the assertion
    // below relies on.
    const int aId = openReady(a);
    const int bId = openReady(b);
    ASSERT_EQ(registry()->getCurrentConnection(), aId);
    // Connecting to b's address, which already has a connection, makes b current, reuses its
    // connection, closes the dialog and hands over, without announcing the address.
    run(QStringLiteral("127.0.0.1:%1").arg(b.sim.port()), [&]() { m_dlg.connectButton()->click(); });
    EXPECT_FALSE(m_dlg.isVisible());
    EXPECT_EQ(registry()->getCurrentConnection(), bId);
    EXPECT_EQ(registry()->getConnectionCnt(), 2);
    EXPECT_EQ(m_multiRequests, 1);
    EXPECT_TRUE(m_announced.isEmpty());
}

// A USB printer held by another client refuses the take-over (occupied when
// connecting); a network printer the scan reports occupied is not opened at
// all; one whose port is closed fails.
TEST_F(ConnectMachineDlgTest, ConnectAllListsOccupiedBeforeFailed)
{
    // This simulated printer only supplies a live port for the occupied case; the final check
    // shows that the scan's report keeps it from being contacted.
    SimPrinter reportedBusy(ownMachine("busy"));
    const struct {
        const char* name;
        bool networkOccupied;
        unsigned short networkPort;
        QStringList occupied;
        QStringList failed;
    } cases[] = {
        {"occupied USB, failed network", false, closedPort(), {"USB: Held unit"}, {"Net one - IP: 127.0.0.1"}},
        {"network reported occupied", true, reportedBusy.sim.port(), {"Net one - IP: 127.0.0.1", "USB: Held unit"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::ResponderOptions network;
        network.name = "Net one";
        network.occupied = c.networkOccupied ? 1 : 0;
        network.command_port = c.networkPort;
        ScanWorld world(&network);
        ASSERT_TRUE(world.started());
        sim::FakeUsbDevice held = usbPrinter(5, "Held unit");
        // refuse_control makes this USB device refuse the take-over when a connection is opened.
        held.refuse_control = true;
        world.bus.add(held);
        QStringList rows;
        QStringList groups;
        QStringList children;
        bool openAfter = false;
        m_multiRequests = 0;
        runScan(2, [&]() {
            for (int i = 0; i < 2; ++i) {
                auto* row = qobject_cast<MachineListWidget*>(m_dlg.list()->itemWidget(m_dlg.list()->item(i)));
                // An elided name is whole in the tool tip.
                const QString tip = row->nameLabel()->toolTip();
                // An elided name keeps the whole name in its tool tip after an HTML prefix that
                // ends in '>'; everything after the first '>' is the name.
                rows << (tip.isEmpty() ? row->nameLabel()->text() : tip.mid(tip.indexOf('>') + 1));
            }
            // The handler for the result dialog is set before the click, because Connect All opens
            // that dialog modally and blocks.
            whenModalOf<ConnectResDlg>([&](ConnectResDlg* result) {
                for (int i = 0; i < result->tree()->topLevelItemCount(); ++i) {
                    QTreeWidgetItem* top = result->tree()->topLevelItem(i);
                    groups << top->text(0);
                    for (int j = 0; j < top->childCount(); ++j)
                        children << top->child(j)->text(0);
                }
                result->okButton()->click();
            });
            m_dlg.connectButton()->click();
            openAfter = m_dlg.isVisible();
            m_dlg.reject();
        });
        // The USB row comes first, and a network printer that reports itself occupied gets "
        // (Occupied)" added to its name.
        EXPECT_EQ(rows, (QStringList{"Held unit", c.networkOccupied ? "Net one (Occupied)" : "Net one"}));
        QStringList expectedGroups;
        if (!c.occupied.isEmpty())
            expectedGroups << "Occupied";
        if (!c.failed.isEmpty())
            expectedGroups << "Connect Failed";
        EXPECT_EQ(groups, expectedGroups);
        EXPECT_EQ(children, c.occupied + c.failed);
        // After failures, the dialog stays open, requests no hand-over and leaves no connection.
        EXPECT_TRUE(openAfter);
        EXPECT_EQ(m_multiRequests, 0);
        EXPECT_EQ(registry()->getConnectionCnt(), 0);
    }
    EXPECT_EQ(reportedBusy.sim.connections(), 0);
}

TEST_F(ConnectMachineDlgTest, ConnectAllOpensOnlyThePrintersNotConnectedAndHandsOver)
{
    ScanWorld world;
    world.bus.add(usbPrinter(5, "First unit"));
    world.bus.add(usbPrinter(6, "Second unit"));
    std::vector<com::usb_dev> devs;
    // Listing through ComUtils gives the device handles in bus order, so devs[0] is the "First
    // unit" device.
    Singleton<ComUtils>::instance()->listDev(devs);
    ASSERT_EQ(devs.size(), 2u);
    MsgBoxRecorder boxes;
    bool firstReady = false;
    const int result = runScan(2, [&]() {
        // Connected after the scan listed it (the bus refuses to list an
        // open device).
        const int first = registry()->openConnection(devs[0]);
        firstReady = waitUntil([&] { return registry()->getCurrentConnection() == first; });
        m_dlg.connectButton()->click();
    });
    EXPECT_TRUE(firstReady);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(m_multiRequests, 1);
    EXPECT_TRUE(boxes.log.boxes.empty());
    // Two connections in total show that Connect All opened only the second printer.
    EXPECT_EQ(registry()->getConnectionCnt(), 2);
    // Opened by the two listings and by one connection each.
    EXPECT_EQ(world.bus.state(0).opens, world.bus.state(1).opens);
}

TEST_F(ConnectMachineDlgTest, RowsOfTheScanConnectOneByOne)
{
    sim::ResponderOptions network;
    network.name = "A network printer with a forty char name";
    // The assertion confirms the name is 40 characters, so the elision checks below test a name of
    // known length.
    ASSERT_EQ(network.name.size(), 40u);
    SimPrinter printer(ownMachine("net"));
    network.command_port = printer.sim.port();
    ScanWorld world(&network);
    ASSERT_TRUE(world.started());
    world.bus.add(usbPrinter(5, "Desk unit"));
    MsgBoxRecorder boxes;
    QString elided;
    QString tip;
    runScan(2, [&]() {
        auto* usbRow = qobject_cast<MachineListWidget*>(m_dlg.list()->itemWidget(m_dlg.list()->item(0)));
        auto* netRow = qobject_cast<MachineListWidget*>(m_dlg.list()->itemWidget(m_dlg.list()->item(1)));
        elided = netRow->nameLabel()->text();
        tip = netRow->nameLabel()->toolTip();
        // The row's button connects the network printer, which announces its address, hides the
        // dialog and hands over.
        netRow->moreButton()->click();
        // The dialog hid itself and handed over; opened again, the USB row
        // connects, and a second press finds it connected.
        m_dlg.show();
        usbRow->moreButton()->click();
        m_dlg.show();
        // The second press finds the USB printer connected and shows the only box expected.
        usbRow->moreButton()->click();
        m_dlg.reject();
    });
    // The label shortens the long name with a trailing ellipsis character.
    EXPECT_TRUE(elided.endsWith(QChar(0x2026)));
    EXPECT_LT(elided.size(), 40);
    EXPECT_EQ(tip, "<p style='white-space:pre;'>A network printer with a forty char name");
    EXPECT_EQ(boxes.log.texts(), QStringList{"This machine is already connected."});
    EXPECT_EQ(registry()->getConnectionCnt(), 2);
    // A row that connects hands over twice: on the result and after the row.
    EXPECT_EQ(m_multiRequests, 4);
    // Only the network row announces an address; the USB connection announces none.
    EXPECT_EQ(m_announced, QStringList{QStringLiteral("127.0.0.1:%1").arg(printer.sim.port())});
    EXPECT_EQ(config()->connectMode, 1);
}

TEST_F(ConnectMachineDlgTest, ConnectAllWithNothingFoundSaysSo)
{
    ScanWorld world;
    MsgBoxRecorder boxes;
    // With no responder and an empty bus, the scan lists no rows, so Connect All has nothing to
    // open.
    runScan(0, [&]() {
        m_dlg.connectButton()->click();
        m_dlg.reject();
    });
    EXPECT_EQ(boxes.log.texts(), QStringList{"No machine available."});
}

}  // namespace
