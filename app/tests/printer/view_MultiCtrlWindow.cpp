// The multi-machine dialog as a user reaches it from the window: the connect
// dialog's scan lists three simulated printers, "Connect All" opens the
// dialog with their rows, a row's details show the printer's files, Send
// GCode stores the shown file on each printer and starts it there, and a
// group made with "+" stays in the store after the window has closed.
#include <QCheckBox>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>

#include <unistd.h>

#include "MultiCtrlKit.h"
#include "UdpResponder.h"
#include "WindowTestKit.h"
#include "back/base/PathMgr.h"
#include "back/base/Utils.h"
#include "com/testing/DeviceSeams.h"
#include "kit/ImgPushBtn.h"
#include "kit/InputEditDlg.h"
#include "printer/ConnectMachineDlg.h"
#include "printer/MMachineItem.h"
#include "printer/MTableProWgt.h"
#include "printer/MachineDetailDlg.h"
#include "printer/MultiCtrlProDlg.h"

namespace {

using namespace mctest;

// Runs act once cond holds, polling from the event loop (so it also runs
// under a modal dialog's loop); gives up after timeoutMs.
void whenHolds(std::function<bool()> cond, std::function<void()> act, int timeoutMs = 15000)
{
    auto* timer = new QTimer;
    auto remaining = std::make_shared<int>(timeoutMs / 10);
    QObject::connect(timer, &QTimer::timeout, [timer, remaining, cond, act]() {
        if (cond()) {
            timer->stop();
            timer->deleteLater();
            act();
        } else if (--*remaining <= 0) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

class MultiCtrlWindowTest : public WindowTest {
protected:
    void TearDown() override
    {
        com::testing::set_discovery_seam(nullptr);
        closeAllAndWait();
        WindowTest::TearDown();
    }
};

TEST_F(MultiCtrlWindowTest, ScanConnectAllSendGCodeDetailsAndANewGroupFromTheWindow)
{
    // Three printers on addresses of their own, one command port; the scan's
    // answers come from those addresses.
    std::vector<std::unique_ptr<sim::PrinterSim>> sims;
    std::vector<std::string> addresses;
    unsigned short port = 0;
    for (int i = 0; i < 3; ++i) {
        addresses.push_back(ownLoopback(70 + i));
        sims.push_back(std::make_unique<sim::PrinterSim>(
            machineCfg("shelf" + std::to_string(i), "2.1", "SHELF" + std::to_string(i))));
        ASSERT_TRUE(sims.back()->start(addresses.back(), port));
        port = sims.back()->port();
    }
    sims[0]->put_file("0:/user/stored.gx", "stored bytes");
    sims[0]->set_thumbnail("0:/user/stored.gx", pngOf(QColor(0, 200, 0)));
    sim::ResponderOptions network;
    network.bind_address = "127.0.0.1";
    network.port = 0;
    network.name = "Shelf printer";
    network.command_port = port;
    network.senders = addresses;
    sim::UdpResponder responder(network);
    ASSERT_TRUE(responder.start());
    com::testing::DiscoverySeam seam;
    seam.window_ms = 200;
    seam.local_port_base = static_cast<unsigned short>(20000 + (getpid() * 11) % 30000);
    seam.interfaces.push_back({"sim0", "127.0.0.1", "255.255.255.0", true, false, false, true});
    seam.probe_address = "127.0.0.1";
    seam.probe_port = responder.port();
    com::testing::set_discovery_seam(&seam);

    showWindow();
    const QString gx = path("part.gx");
    const QByteArray bytes = writeGx(gx);
    ASSERT_FALSE(bytes.isEmpty());
    ASSERT_TRUE(load({gx}));
    ASSERT_EQ(ui()->uiMode(), UiModeGcode);

    // Connect Machine, on the scan page: three rows, then Connect All.
    Singleton<ConfigMgr>::instance()->connectMode = 1;
    auto* connectDlg = window()->findChild<ConnectMachineDlg*>();
    ASSERT_NE(connectDlg, nullptr);
    int listed = 0;
    QString buttonText;
    whenHolds(
        [connectDlg] {
            return connectDlg->isVisible() && connectDlg->list()->count() == 3 &&
                   connectDlg->rescanButton()->isEnabled();
        },
        [&] {
            listed = connectDlg->list()->count();
            buttonText = connectDlg->connectButton()->text();
            QTest::mouseClick(connectDlg->connectButton(), Qt::LeftButton);
        });
    window()->action(MainWindow::ActConnect)->trigger();
    EXPECT_EQ(listed, 3);
    EXPECT_EQ(buttonText, "Connect All");

    MultiCtrlProDlg* multi = window()->multiCtrlDlg();
    ASSERT_TRUE(waitUntil([multi] { return multi->isVisible(); }));
    MTableProWgt* table = multi->table(0);
    ASSERT_TRUE(waitUntil([table] { return table->getConnectionIds().size() == 3; }));
    int first = -1;
    for (int id : table->getConnectionIds())
        if (registry()->dat(id).info.serialNumber == "SHELF0")
            first = id;
    ASSERT_NE(first, -1);
    ASSERT_TRUE(waitUntil([&] { return registry()->dat(first).temp.nozzle0 > 0; }));

    // The first printer's details: its stored file, and the preview asked.
    MMachineItem* row = table->row(first);
    ASSERT_TRUE(waitUntil([row] { return row->detailsButton()->isEnabled(); }));
    QStringList names;
    whenModalOf<MachineDetailDlg>([&](MachineDetailDlg* dlg) {
        whenHolds([&, dlg] { return dlg->fileList()->count() == 1 && !linesOf(*sims[0], "M662").empty(); },
                  [&, dlg] {
                      names = dlg->fileNames();
                      dlg->reject();
                  });
    });
    QTest::mouseClick(row->detailsButton(), Qt::LeftButton);
    EXPECT_EQ(names, QStringList{"stored.gx"});
    EXPECT_EQ(linesOf(*sims[0], "M662"), std::vector<std::string>{"~M662 0:/user/stored.gx\r\n"});

    // Select All and Send GCode: each printer stores the file as it is and
    // starts it.
    QTest::mouseClick(table->selectAllBox(), Qt::LeftButton);
    ASSERT_EQ(table->getSelectedConnections().size(), 3);
    ASSERT_TRUE(table->sendButton()->isEnabled());
    QTest::mouseClick(table->sendButton(), Qt::LeftButton);
    for (size_t i = 0; i < sims.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(waitUntil([&] { return linesOf(*sims[i], "M23").size() == 1; }, 30000));
        const auto files = sims[i]->files();
        ASSERT_EQ(files.count("0:/user/part.gx"), 1u);
        EXPECT_TRUE(files.at("0:/user/part.gx") == bytes.toStdString());
        EXPECT_EQ(linesOf(*sims[i], "M23"), std::vector<std::string>{"~M23 0:/user/part.gx\r\n"});
    }
    EXPECT_TRUE(waitUntil([table] { return !table->sendingHere(); }));

    // Closed, then opened again from Tools > "Multi-Machine Control".
    multi->close();
    ASSERT_FALSE(multi->isVisible());
    QAction* tools = window()->action(MainWindow::ActMultiCtrl);
    EXPECT_EQ(tools->text(), "Multi-Machine Control");
    tools->trigger();
    EXPECT_TRUE(waitUntil([multi] { return multi->isVisible(); }));
    EXPECT_EQ(multi->table(0)->getConnectionIds().size(), 3);

    // "+" proposes Group4; accepted as proposed.
    QString proposed;
    whenModalOf<InputEditDlg>([&proposed](InputEditDlg* dlg) {
        proposed = dlg->lineEdit()->text();
        dlg->okButton()->click();
    });
    multi->groupTab()->setCurrentIndex(multi->groupTab()->count() - 1);
    EXPECT_EQ(proposed, "Group4");
    EXPECT_EQ(multi->groupTab()->tabText(3), "Group4");

    window()->close();
    closeAllAndWait();
    QSettings store(Utils::joinPath(Singleton<PathMgr>::instance()->userDir(), "machine_group"),
                    QSettings::IniFormat);
    store.beginGroup("group");
    EXPECT_TRUE(store.childKeys().contains("Group4")) << store.childKeys().join(",").toStdString();
}

// A printer answers the previews of its stored files with length 0, its "no
// picture": the rows keep the files' own icon, the next file's picture still
// comes, and the printer stays connected with no message. Six in a row: as
// many failed commands in a row drop a connection.
TEST_F(MultiCtrlWindowTest, StoredFilesWithoutAPictureKeepTheirIconAndThePrinterConnected)
{
    SimAt printer(80, machineCfg("bare"));
    ASSERT_TRUE(printer.started);
    QStringList bare;
    std::vector<std::string> asked;
    for (int i = 0; i < 6; ++i) {
        const std::string name = "0:/user/bare" + std::to_string(i) + ".gx";
        printer.sim.put_file(name, "no picture");
        printer.sim.set_thumbnail(name, std::string());
        bare << QStringLiteral("bare%1.gx").arg(i);
        asked.push_back("~M662 " + name + "\r\n");
    }
    asked.push_back("~M662 0:/user/shown.gx\r\n");
    printer.sim.put_file("0:/user/shown.gx", "a picture");
    printer.sim.set_thumbnail("0:/user/shown.gx", pngOf(QColor(0, 200, 0)));
    showWindow();
    const int id = printer.open();
    ASSERT_NE(id, -1);
    MsgBoxRecorder boxes;

    ASSERT_TRUE(clickMenu(window()->menuBar(), "Tools", "Multi-Machine Control"));
    MultiCtrlProDlg* multi = window()->multiCtrlDlg();
    ASSERT_TRUE(waitUntil([multi] { return multi->isVisible(); }));
    MTableProWgt* table = multi->table(0);
    ASSERT_TRUE(waitUntil([table, id] { return table->row(id) != nullptr; }));
    MMachineItem* row = table->row(id);
    ASSERT_TRUE(waitUntil([row] { return row->detailsButton()->isEnabled(); }));
    QStringList names;
    QList<QPixmap> icons;
    bool connectedThen = false;
    whenModalOf<MachineDetailDlg>([&](MachineDetailDlg* dlg) {
        // Every preview asked and answered: the refresh button comes back.
        QPointer<MachineDetailDlg> shown = dlg;
        whenTrue([dlg] { return dlg->fileList()->count() == 7 && dlg->refreshButton()->isEnabled(); },
                 [&, dlg] {
                     names = dlg->fileNames();
                     icons = dlg->fileIcons();
                     connectedThen = registry()->isConnected(id);
                     dlg->reject();
                 },
                 30000, [shown] {
                     if (shown)
                         shown->reject();
                 });
    });
    QTest::mouseClick(row->detailsButton(), Qt::LeftButton);
    EXPECT_EQ(names, bare + QStringList{"shown.gx"});
    ASSERT_EQ(icons.size(), 7);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(icons[i].toImage(), QPixmap(":/file-gx").toImage()) << i;
    const QImage shown = icons[6].toImage();
    EXPECT_EQ(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), QColor(0, 200, 0));
    EXPECT_TRUE(connectedThen);
    EXPECT_EQ(linesOf(printer.sim, "M662"), asked);
    // The connection carries on polling after the answers.
    const size_t polls = linesOf(printer.sim, "M119").size();
    EXPECT_TRUE(waitUntil([&] { return linesOf(printer.sim, "M119").size() > polls + 1; }));
    EXPECT_TRUE(registry()->isConnected(id));
    EXPECT_TRUE(boxes.log.boxes.empty()) << boxes.log.texts().join('\n').toStdString();
    multi->close();
}

}  // namespace
