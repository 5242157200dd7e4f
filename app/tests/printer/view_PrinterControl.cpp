// The printer control as a user meets it in the application's window: the
// menus, the connect dialog, the control panel and the machine information,
// against a simulated printer on another loopback address.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "ComTestKit.h"
#include "PrinterUiKit.h"
#include "WindowTestKit.h"
#include "back/printer/MultiComMgr.h"
#include "kit/Ip4Edit.h"
#include "printer/ConnectMachineDlg.h"
#include "printer/CtrlPanelDlg.h"
#include "printer/CtrlTempPlot.h"
#include "printer/CtrlTempWgt.h"
#include "printer/MInfoDlg.h"
#include "printer/SetCurrentDlg.h"

namespace {

// Types text into the focused widget, key by key.
void typeKeys(const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

// Lines the simulated printer received that start with one of the codes.
QStringList received(const sim::PrinterSim& sim, const QStringList& codes)
{
    QStringList out;
    for (const std::string& l : sim.lines()) {
        const QString line = QString::fromStdString(l).trimmed();
        for (const QString& c : codes)
            if (line.startsWith(c))
                out << line;
    }
    return out;
}

// How many pixels of a rectangle differ from the given colour.
int inkIn(const QImage& image, const QRect& r, const QColor& ground)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixelColor(x, y) != ground)
                ++n;
    return n;
}

TEST_F(WindowTest, ConnectDriveAndInspectAPrinterFromTheMenus)
{
    sim::PrinterConfig cfg = ownMachine("Bench printer");
    sim::PrinterSim printer(cfg);
    ASSERT_TRUE(printer.start("127.0.0.77", 0));
    showWindow();
    MainWindow* w = window();
    QApplication::setActiveWindow(w);
    Singleton<ConfigMgr>::instance()->connectMode = 0;

    // Print > "Connect Machine": the address typed, then Connect.
    const QString port = QString::number(printer.port());
    bool typed = false;
    whenModal([&](QWidget* modal) {
        auto* dlg = qobject_cast<ConnectMachineDlg*>(modal);
        if (!dlg)
            return;
        QApplication::setActiveWindow(dlg);
        QLineEdit* first = dlg->ipEdit()->findChild<QLineEdit*>();
        first->setFocus();
        first->selectAll();
        // 127 and 77 are full parts and "." ends the others: each jumps on
        // with the next field selected, the port's too.
        typeKeys("127.0.0.77");
        typeKeys(port);
        typed = dlg->ipEdit()->text() == "127.0.0.77:" + port;
        QTest::mouseClick(dlg->connectButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(clickMenu(w->menuBar(), "Print", "Connect Machine"));
    EXPECT_TRUE(typed);
    MultiComMgr* registry = Singleton<MultiComMgr>::instance();
    ASSERT_TRUE(spinUntil([registry] { return registry->getCurrentConnection() != -1; }));
    // The take-over (with the printer's identity), the start sequence, then
    // the polls.
    ASSERT_TRUE(spinUntil([&printer] { return received(printer, {"~M119"}).size() >= 2; }, 30000));
    const QStringList start = received(printer, {"~M601", "~M650", "~M115", "~M114", "~M27", "~M119", "~M105"});
    EXPECT_EQ(start.mid(0, 9), (QStringList{"~M601 S1", "~M115", "~M650", "~M115", "~M114", "~M27", "~M119",
                                            "~M105", "~M119"}));
    EXPECT_TRUE(printer.controlled());

    // Tools > "Control Panel": homing from its menu, a target on the first row.
    ASSERT_TRUE(clickMenu(w->menuBar(), "Tools", "Control Panel"));
    CtrlPanelDlg* panel = w->ctrlPanelDlg();
    ASSERT_TRUE(spinUntil([panel] { return panel->isVisible(); }));
    QApplication::setActiveWindow(panel);
    ASSERT_TRUE(clickMenu(panel->findChild<QMenuBar*>(), "Homing", "Homing All"));
    EXPECT_TRUE(spinUntil([&printer] { return received(printer, {"~G28"}) == QStringList{"~G28 X Y Z"}; }));
    QLineEdit* target = panel->tempRow(0)->targetEdit();
    QTest::mouseDClick(target, Qt::LeftButton);
    target->selectAll();
    QTest::keyClicks(target, "200");
    QTest::mouseClick(panel->tempRow(0)->applyButton(), Qt::LeftButton);
    EXPECT_TRUE(spinUntil([&printer] { return received(printer, {"~M104"}) == QStringList{"~M104 S200 T0"}; }));
    // The chart draws the heating: a later grab differs.
    ASSERT_TRUE(spinUntil([registry] { return registry->datCurrent().temp.nozzle0 > 30; }, 30000));
    const QImage before = panel->plot()->grab().toImage();
    QImage after;
    EXPECT_TRUE(spinUntil([&] { return (after = panel->plot()->grab().toImage()) != before; }, 30000));
    EXPECT_EQ(before.size(), after.size());
    panel->close();

    // Tools > "Machine Information": type, name and size shown.
    QStringList values;
    int ink = 0;
    whenModal([&](QWidget* modal) {
        auto* info = qobject_cast<MInfoDlg*>(modal);
        if (!info)
            return;
        deliverQueued();
        const QImage shot = info->grab().toImage();
        for (int row : {0, 1, 4}) {
            QLabel* value = info->valueLabel(row);
            values << value->text();
            const QRect r(value->mapTo(info, QPoint(0, 0)), value->size());
            ink += inkIn(shot, r, shot.pixelColor(r.topRight()));
        }
        info->close();
    });
    ASSERT_TRUE(clickMenu(w->menuBar(), "Tools", "Machine Information"));
    EXPECT_EQ(values, (QStringList{"Tessor Dunmar 3D", "Bench printer", "X 220MM, Y 200MM, Z 200MM"}));
    EXPECT_GT(ink, 100);  // the texts are drawn

    // Closing the window lets the printer go.
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(spinUntil([&printer] { return !printer.controlled(); }, 30000));
    printer.stop();
}

// The machine chosen in the user interface (test machine 7, independent
// extruders) decides which "Center X" goes with the chosen extruder.
TEST_F(WindowTest, LeftPadTabOfIndependentExtrudersCentresTheLeftCarriage)
{
    showWindow();
    ui()->setMachineId(7, nullptr);
    sim::PrinterConfig cfg = ownMachine("twin");
    cfg.type = "Quillon Rhelan";
    cfg.tools = 2;
    sim::PrinterSim printer(cfg);
    ASSERT_TRUE(printer.start("127.0.0.78", 0));
    MultiComMgr* registry = Singleton<MultiComMgr>::instance();
    registry->openConnection("127.0.0.78", printer.port());
    ASSERT_TRUE(spinUntil([registry] { return registry->getCurrentConnection() != -1; }));
    CtrlPanelDlg* panel = window()->ctrlPanelDlg();
    window()->action(MainWindow::ActCtrlPanel)->trigger();
    ASSERT_TRUE(spinUntil([panel] { return panel->isVisible(); }));
    EXPECT_EQ(panel->xLabel()->text(), "X Right");
    EXPECT_TRUE(panel->centerButton(0)->isEnabled());
    EXPECT_FALSE(panel->centerButton(1)->isEnabled());
    // The opening sends the extruder of the tab shown.
    ASSERT_TRUE(spinUntil([&printer] { return received(printer, {"~M108"}) == QStringList{"~M108 T0"}; }));
    printer.clear_transcript();
    QTabBar* bar = panel->jogTabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
    EXPECT_EQ(panel->extruderTabs()->currentIndex(), 1);
    EXPECT_FALSE(panel->centerButton(0)->isEnabled());
    EXPECT_TRUE(panel->centerButton(1)->isEnabled());
    EXPECT_TRUE(spinUntil([&printer] { return received(printer, {"~M108"}) == QStringList{"~M108 T1"}; }));
    panel->close();
    registry->closeAllConnection();
    EXPECT_TRUE(spinUntil([registry] { return registry->getConnectionCnt() == 0; }));
    printer.stop();
}

// The current printer is lost and, while its box is open, the two others
// too: the one box names all three, and no chooser opens (it would offer
// printers about to go, then nothing).
TEST_F(WindowTest, PrintersLostTogetherShowOneBoxAndNoChooser)
{
    showWindow();
    std::vector<std::unique_ptr<SimPrinter>> printers;
    std::vector<int> ids;
    for (const char* name : {"north", "south", "east"}) {
        printers.push_back(std::make_unique<SimPrinter>(ownMachine(name)));
        ASSERT_TRUE(printers.back()->started);
        ids.push_back(openReady(*printers.back()));
        ASSERT_NE(ids.back(), -1);
    }
    ASSERT_EQ(registry()->getCurrentConnection(), ids[0]);
    const int saved = ComCmd::defTimeout;
    ComCmd::defTimeout = 200;
    // What shows, in order; a chooser is left open until it has nothing left
    // to offer or every printer has gone, then closed.
    QStringList seen;
    QString named;
    bool othersStopped = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // The first window about the current printer's loss: the others go too.
        if (!othersStopped) {
            othersStopped = true;
            printers[1]->sim.stop();
            printers[2]->sim.stop();
        }
        if (auto* chooser = qobject_cast<SetCurrentDlg*>(modal)) {
            if (seen.value(seen.size() - 1) != "chooser")
                seen << "chooser";
            if (chooser->list()->count() == 0 && !seen.contains("empty chooser"))
                seen << "empty chooser";
            if (chooser->list()->count() == 0 || registry()->getConnectionCnt() == 0)
                chooser->reject();
            return;
        }
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return;
        if (!box->property("seen").toBool()) {
            box->setProperty("seen", true);
            seen << "box";
        }
        if (box->text().split('\n').size() == 3 && named.isEmpty()) {
            named = box->text();
            box->buttons().value(0)->click();
        }
    });
    poll.start(5);
    printers[0]->sim.stop();
    EXPECT_TRUE(waitUntil([&] { return !named.isEmpty(); }, 30000));
    EXPECT_TRUE(waitUntil([] { return registry()->getConnectionCnt() == 0; }, 15000));
    pumpFor(200);
    poll.stop();
    ComCmd::defTimeout = saved;
    EXPECT_EQ(seen, QStringList{"box"});
    QStringList lines = named.split('\n');
    lines.sort();
    EXPECT_EQ(lines, (QStringList{"IP: 127.0.0.1 - (east) Network error!", "IP: 127.0.0.1 - (north) Network error!",
                                  "IP: 127.0.0.1 - (south) Network error!"}));
    EXPECT_EQ(registry()->getCurrentConnection(), -1);
}

}  // namespace
