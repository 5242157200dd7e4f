// The control panel as a user meets it, against simulated printers: the
// commands each control queues, in order, and the layout by printer type.
#include "printer/CtrlPanelDlg.h"

#include <QAction>
#include <QColorDialog>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTcpSocket>
#include <QTest>

#include "PrinterUiKit.h"
#include "back/core/ConfigMgr.h"
#include "back/profile/DataMgr.h"
#include "kit/ComboBox.h"
#include "kit/ImgPushBtn.h"
#include "printer/CtrlJogImgWgt.h"
#include "printer/CtrlTempPlot.h"
#include "printer/CtrlTempWgt.h"

namespace {

using Lines = std::vector<std::string>;

// Machine 7 ("Quillon Rhelan" as a printer reports it) is a test row with
// two independent extruders.
void addTestMachines()
{
    // Machine 5 gets a nozzle size along with machine 7.
    DataMgr::addTestMachines();
    ConfigMgr* config = Singleton<ConfigMgr>::instance();
    config->nozzleSizes.emplace(5, 0.4f);
    config->nozzleSizes.emplace(7, 0.4f);
}

// Only the reported type and the tool count differ from ownMachine("panel"). The type is the name
// the printer reports, and it picks the machine record that shapes the panel.
sim::PrinterConfig printerOf(const char* type, int tools)
{
    sim::PrinterConfig cfg = ownMachine("panel");
    cfg.type = type;
    cfg.tools = tools;
    return cfg;
}

// Starts a print on the simulator from a client of its own, as another
// program on the network would.
void startPrint(SimPrinter& printer)
{
    // The 20,000,000-byte file keeps the print running long enough for the tests to watch the
    // panel react.
    printer.sim.put_file("long.g", std::string(20000000, ';'));
    // A separate socket starts the print, so the panel's own connection sends nothing for it.
    QTcpSocket other;
    other.connectToHost("127.0.0.1", printer.sim.port());
    ASSERT_TRUE(other.waitForConnected(3000));
    other.write("~M23 long.g\r\n");
    ASSERT_TRUE(other.waitForBytesWritten(3000));
    // The printer counts as busy only once the simulator reports an SD print; the wait allows up
    // to 30 s.
    ASSERT_TRUE(waitUntil([&] { return printer.sim.status() == "BUILDING_FROM_SD"; }, 30000));
}

// The fixture registers the test machines and a main window. The main window is the parent that
// the busy message must use (see the last check of the busy test).
class CtrlPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        addTestMachines();
        Singleton<MainWndAid>::instance()->setMainWnd(&m_main);
    }
    void TearDown() override
    {
        // The panel is closed before the connections are closed and before the main window is
        // unset, which undoes SetUp in reverse order.
        m_panel.close();
        closeAllAndWait();
        Singleton<MainWndAid>::instance()->setMainWnd(nullptr);
    }
    // Opens the panel for a new current printer; the lines sent at opening.
    Lines open(const sim::PrinterConfig& cfg = printerOf("Tessor Dunmar 3D", 1))
    {
        // Each call replaces the previous simulator, so a test that reopens closes the panel and
        // the connections first.
        m_printer = std::make_unique<SimPrinter>(cfg);
        const int id = openReady(*m_printer);
        EXPECT_NE(id, -1);
        registry()->setCurrentConnection(id);
        // The pump and the clear drop the connection's own opening traffic, so only what the panel
        // sends on showing is returned.
        pumpFor(50);
        m_printer->sim.clear_transcript();
        m_panel.show();
        EXPECT_TRUE(m_panel.isVisible());
        // One line is awaited, yet the two-tool case returns two, so awaitLines is not capped at
        // the count it is given.
        const Lines opening = awaitLines(m_printer->sim, 1);
        m_printer->sim.clear_transcript();
        return opening;
    }
    Lines sent(size_t n) { return awaitLines(m_printer->sim, n); }
    void clear() { m_printer->sim.clear_transcript(); }

    QWidget m_main;
    CtrlPanelDlg m_panel;
    std::unique_ptr<SimPrinter> m_printer;
};

// A window of its own on the desktop: the product's name and icon, not the executable's.
TEST_F(CtrlPanelTest, WindowShowsTheProductsNameAndIcon)
{
    // These are checked before any printer is opened; the title and icon do not depend on a
    // connection.
    EXPECT_EQ(m_panel.windowTitle(), "Tessor Duvire");
    EXPECT_EQ(m_panel.windowIcon().pixmap(32, 32).toImage(), QIcon(":/logo").pixmap(32, 32).toImage());
}

TEST_F(CtrlPanelTest, OpeningSendsRelativeModeAndTheExtruderOfATwoToolPrinter)
{
    // A one-tool printer only gets relative mode. A two-tool printer also gets M108 T0, which
    // selects the extruder of the first pad tab.
    EXPECT_EQ(open(), Lines{"~G91\r\n"});
    m_panel.close();
    // The panel is closed between the two opens so the second open is a fresh showing.
    closeAllAndWait();
    EXPECT_EQ(open(printerOf("Quillon Rhelan", 2)), (Lines{"~G91\r\n", "~M108 T0\r\n"}));
}

// In step mode a click sends the stop and a position query from the release, then the move and
// another query. Type 0 moves +X and type 1 moves −X; type 3 moves −Y and type 4 moves +Z. X and Y
// use F2000 and Z uses F800.
TEST_F(CtrlPanelTest, StepClickQueuesTheReleaseThenTheMoveEachWithAPositionQuery)
{
    open();
    const struct {
        const char* step;
        int type;
        const char* move;
    } cases[] = {
        {"10mm", 0, "~G1 X10.000 F2000.000\r\n"},
        {"10mm", 1, "~G1 X-10.000 F2000.000\r\n"},
        {"0.5mm", 3, "~G1 Y-0.500 F2000.000\r\n"},
        {"50mm", 4, "~G1 Z50.000 F800.000\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.move);
        m_panel.stepBox()->setCurrentText(c.step);
        clear();
        // The step is set before the clear, so any traffic it causes does not count.
        QTest::mouseClick(m_panel.jogPad()->button(c.type), Qt::LeftButton);
        EXPECT_EQ(sent(4), (Lines{"~M112\r\n", "~M114\r\n", c.move, "~M114\r\n"}));
    }
    // The fields show where the printer says it is.
    EXPECT_TRUE(waitUntil([&] { return m_panel.positionEdit(3)->text() == "50.0"; }));
    EXPECT_EQ(m_panel.positionEdit(0)->text(), "0.0");
    EXPECT_EQ(m_panel.positionEdit(2)->text(), "-0.5");
}

// In continuous mode a press sends a 1000 mm move in the button's direction at the axis feed (Z at
// F800), and the release only sends the stop and a query.
TEST_F(CtrlPanelTest, ContinuousModeMovesWhilePressedAndStopsOnRelease)
{
    open();
    EXPECT_EQ(m_panel.stepBox()->currentText(), "Continuous Jog");
    ImgPushBtn* zDown = m_panel.jogPad()->button(5);
    QTest::mousePress(zDown, Qt::LeftButton);
    EXPECT_EQ(sent(1), Lines{"~G1 Z-1000.000 F800.000\r\n"});
    clear();
    QTest::mouseRelease(zDown, Qt::LeftButton);
    // The click that ends the press moves nothing more.
    EXPECT_EQ(awaitLines(m_printer->sim, 2, 400), (Lines{"~M112\r\n", "~M114\r\n"}));
    clear();
    // The stop button sends the same two lines as ending a press.
    m_panel.stopButton()->click();
    EXPECT_EQ(sent(2), (Lines{"~M112\r\n", "~M114\r\n"}));
}

// The status query between them is one of the polls (left out here).
TEST_F(CtrlPanelTest, HomingFromTheMenu)
{
    open();
    // Action 0 homes all axes and actions 1 to 3 home X, Y and Z, each followed by a position
    // query.
    EXPECT_EQ(m_panel.homingMenu()->title(), "&Homing");
    const char* homing[4] = {"~G28 X Y Z\r\n", "~G28 X\r\n", "~G28 Y\r\n", "~G28 Z\r\n"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(homing[i]);
        clear();
        m_panel.homingAction(i)->trigger();
        EXPECT_EQ(sent(2), (Lines{homing[i], "~M114\r\n"}));
    }
}

// Centring switches to absolute mode (G90) for the move and back to relative mode (G91) so that
// later jogs stay relative. Centre buttons use the same indices as the position edits (0 X, 2 Y, 3
// Z). On this two-tool printer, homing all also re-sends the extruder of the current pad tab.
TEST_F(CtrlPanelTest, ButtonsQueueTheirCommands)
{
    open(printerOf("Quillon Rhelan", 2));
    const struct {
        const char* name;
        std::function<void(CtrlPanelDlg&)> press;
        Lines lines;
    } cases[] = {
        {"centre X", [](CtrlPanelDlg& p) { p.centerButton(0)->click(); },
         {"~G90\r\n", "~G1 X0.000 F2000.000\r\n", "~G91\r\n", "~M114\r\n"}},
        {"centre Y", [](CtrlPanelDlg& p) { p.centerButton(2)->click(); },
         {"~G90\r\n", "~G1 Y0.000 F2000.000\r\n", "~G91\r\n", "~M114\r\n"}},
        {"centre Z", [](CtrlPanelDlg& p) { p.centerButton(3)->click(); },
         {"~G90\r\n", "~G1 Z0.000 F800.000\r\n", "~G91\r\n", "~M114\r\n"}},
        {"origin", [](CtrlPanelDlg& p) { p.zeroButton()->click(); }, {"~G92 X0.000 Y0.000 Z0.000\r\n", "~M114\r\n"}},
        {"fan on", [](CtrlPanelDlg& p) { p.fanButton(true)->click(); }, {"~M106\r\n"}},
        {"fan off", [](CtrlPanelDlg& p) { p.fanButton(false)->click(); }, {"~M107\r\n"}},
        {"motors on", [](CtrlPanelDlg& p) { p.motorButton(true)->click(); }, {"~M17\r\n"}},
        {"motors off", [](CtrlPanelDlg& p) { p.motorButton(false)->click(); }, {"~M18\r\n"}},
        {"servo on", [](CtrlPanelDlg& p) { p.servoButton(true)->click(); }, {"~M116\r\n"}},
        {"servo off", [](CtrlPanelDlg& p) { p.servoButton(false)->click(); }, {"~M117\r\n"}},
        {"light on", [](CtrlPanelDlg& p) { p.ledButton(true)->click(); }, {"~M146 r255 g255 b255 F0\r\n"}},
        {"light off", [](CtrlPanelDlg& p) { p.ledButton(false)->click(); }, {"~M146 r0 g0 b0 F0\r\n"}},
        {"homing all, then the extruder of the pad tab", [](CtrlPanelDlg& p) { p.homingAction(0)->trigger(); },
         {"~G28 X Y Z\r\n", "~M114\r\n", "~M108 T0\r\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        c.press(m_panel);
        // The expected count comes from each case, so cases of two to four lines share one loop.
        EXPECT_EQ(sent(c.lines.size()), c.lines);
    }
}

TEST_F(CtrlPanelTest, LightColourFromTheColourDialog)
{
    open();
    // The handler is installed before the click because the dialog runs modally inside it. The
    // handler picks the colour and accepts, and the panel sends the colour as r/g/b values.
    whenModalOf<QColorDialog>([](QColorDialog* dialog) {
        dialog->setCurrentColor(QColor(10, 20, 30));
        static_cast<QDialog*>(dialog)->accept();
    });
    m_panel.ledColorButton()->click();
    EXPECT_EQ(sent(1), Lines{"~M146 r10 g20 b30 F0\r\n"});
}

// Choosing a tab in either tab widget selects the same index in the other one. The choice is sent
// once; a second M108 from the synced tab would appear as an extra line in the returned list.
TEST_F(CtrlPanelTest, ChoosingAnExtruderTabSelectsBothTabsAndSendsTheChoiceOnce)
{
    open(printerOf("Quillon Rhelan", 2));
    ASSERT_FALSE(m_panel.jogTabs()->isHidden());
    QTabBar* padBar = m_panel.jogTabs()->tabBar();
    QTest::mouseClick(padBar, Qt::LeftButton, Qt::NoModifier, padBar->tabRect(1).center());
    EXPECT_EQ(m_panel.extruderTabs()->currentIndex(), 1);
    EXPECT_EQ(awaitLines(m_printer->sim, 1, 300), Lines{"~M108 T1\r\n"});
    clear();
    QTabBar* extruderBar = m_panel.extruderTabs()->tabBar();
    QTest::mouseClick(extruderBar, Qt::LeftButton, Qt::NoModifier, extruderBar->tabRect(0).center());
    EXPECT_EQ(m_panel.jogTabs()->currentIndex(), 0);
    EXPECT_EQ(awaitLines(m_printer->sim, 1, 300), Lines{"~M108 T0\r\n"});
}

// Row 0 is the X/Y speed. Its entry is clamped to the slider range of 500..9000 on Return (100
// becomes 500), and moving the slider rewrites the entry.
TEST_F(CtrlPanelTest, SpeedEntryIsClampedAndFollowsItsSlider)
{
    open();
    QLineEdit* entry = m_panel.speedEdit(0);
    QSlider* slider = m_panel.speedSlider(0);
    EXPECT_EQ(entry->text(), "2000");
    EXPECT_EQ(slider->minimum(), 500);
    EXPECT_EQ(slider->maximum(), 9000);
    entry->setFocus();
    // Selecting all first makes the typed digits replace "2000" rather than append to it.
    entry->selectAll();
    QTest::keyClicks(entry, "100");
    QTest::keyClick(entry, Qt::Key_Return);
    EXPECT_EQ(entry->text(), "500");
    EXPECT_EQ(slider->value(), 500);
    slider->setValue(1200);
    EXPECT_EQ(entry->text(), "1200");
    // Moves use the slider's speed.
    m_panel.stepBox()->setCurrentText("1mm");
    clear();
    // Button 2 moves +Y by the chosen 1 mm at the slider's 1200.
    QTest::mouseClick(m_panel.jogPad()->button(2), Qt::LeftButton);
    EXPECT_EQ(sent(4), (Lines{"~M112\r\n", "~M114\r\n", "~G1 Y1.000 F1200.000\r\n", "~M114\r\n"}));
    // Row 1's default of 800 is the feed the Z moves above use.
    EXPECT_EQ(m_panel.speedEdit(1)->text(), "800");
    EXPECT_EQ(m_panel.speedSlider(1)->maximum(), 1200);
}

// Machine 19 ("Quillon Brenna 4") has no record in the machine table.
TEST_F(CtrlPanelTest, LayoutFollowsThePrintersMachineRecord)
{
    // This gives the visible parts per printer type. The independent two-extruder type swaps the
    // single pad for pad tabs with a second X row labelled "X Right". The type without a record
    // hides the limit, fan, servo and LED controls.
    const struct {
        const char* name;
        const char* type;
        int tools;
        bool pad, padTabs, extruderGroup, extruderTabs, limit, filament, fan, servo, ledColour, ledOnOff;
        const char* xLabel;
    } cases[] = {
        {"machine 212 (no fan group)", "Tessor Dunmar 3D", 1, true, false, true, false, true, false, false, false,
         false, true, "X"},
        {"independent extruders", "Quillon Rhelan", 2, false, true, false, true, true, false, true, false, false, true,
         "X Right"},
        {"type without a record", "Quillon Brenna 4", 2, true, false, true, false, false, false, false, false, false,
         false, "X"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(printerOf(c.type, c.tools));
        // isHidden tests the widget's own hide flag, which is what the layout sets for each part.
        EXPECT_EQ(!m_panel.jogPad()->isHidden(), c.pad);
        EXPECT_EQ(!m_panel.jogTabs()->isHidden(), c.padTabs);
        EXPECT_EQ(!m_panel.positionEdit(1)->isHidden(), c.padTabs);
        EXPECT_EQ(!m_panel.centerButton(1)->isHidden(), c.padTabs);
        EXPECT_EQ(!m_panel.extruderGroup()->isHidden(), c.extruderGroup);
        EXPECT_EQ(!m_panel.extruderTabs()->isHidden(), c.extruderTabs);
        EXPECT_EQ(!m_panel.limitGroup()->isHidden(), c.limit);
        EXPECT_EQ(!m_panel.filamentGroup()->isHidden(), c.filament);
        EXPECT_EQ(!m_panel.fanGroup()->isHidden(), c.fan);
        EXPECT_EQ(!m_panel.servoGroup()->isHidden(), c.servo);
        EXPECT_EQ(!m_panel.ledColorButton()->isHidden(), c.ledColour);
        EXPECT_EQ(!m_panel.ledButton(true)->isHidden(), c.ledOnOff);
        EXPECT_EQ(m_panel.xLabel()->text(), c.xLabel);
        EXPECT_EQ(m_panel.switchName(2)->text(), "Z Maximum Switch:");
        // Each case closes everything so the next open builds the layout for a new printer.
        m_panel.close();
        closeAllAndWait();
    }
}

TEST_F(CtrlPanelTest, SwitchAndFilamentTextsFollowTheStatus)
{
    // The switch and filament texts are HTML: dark red (#800000) for triggered or unloaded, green
    // (#008000) for not triggered.
    open();
    // At the origin every switch is triggered; the simulator reports no filament.
    EXPECT_EQ(m_panel.switchValue(0)->text(), "<font color='#800000'>Triggered</font>");
    EXPECT_EQ(m_panel.filamentValue()->text(), "<font color='#800000'>Filament Unoaded</font>");
    m_panel.stepBox()->setCurrentText("10mm");
    // A 10 mm +X move leaves the X switch (0) and keeps the Y switch (1) at its limit.
    QTest::mouseClick(m_panel.jogPad()->button(0), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] {
        return m_panel.switchValue(0)->text() == "<font color='#008000'>Not Triggered</font>";
    }));
    EXPECT_EQ(m_panel.switchValue(1)->text(), "<font color='#800000'>Triggered</font>");
}

// A print started by another client hides the open panel. A later show is refused with a message
// box parented to the main window, and the panel stays hidden.
TEST_F(CtrlPanelTest, BusyPrinterIsRefusedAndAPrintStartedLaterClosesThePanel)
{
    open();
    startPrint(*m_printer);
    EXPECT_TRUE(waitUntil([&] { return !m_panel.isVisible(); }, 30000));
    // The recorder must exist before show so that the busy box is captured instead of being shown
    // modally.
    MsgBoxRecorder boxes;
    m_panel.show();
    EXPECT_FALSE(m_panel.isVisible());
    ASSERT_EQ(boxes.log.boxes.size(), 1u);
    EXPECT_EQ(boxes.log.boxes[0].title, "Information");
    EXPECT_EQ(boxes.log.boxes[0].text, "Machine is busy, pending...");
    EXPECT_EQ(boxes.log.boxes[0].parent, &m_main);
}

TEST_F(CtrlPanelTest, LosingTheCurrentPrinterClosesThePanelAndEmptiesTheChart)
{
    open();
    // One sample gives the chart data to lose when the connection goes.
    m_panel.plot()->sample();
    ASSERT_TRUE(m_panel.plot()->sampling());
    registry()->closeConnection(registry()->getCurrentConnection());
    EXPECT_TRUE(waitUntil([&] { return !m_panel.isVisible(); }));
    EXPECT_FALSE(m_panel.plot()->sampling());
    EXPECT_TRUE(m_panel.plot()->xValues().isEmpty());
}

// The style sheet uses the first pixel size of the level. The stop button's side is 45 scaled by
// 1, 1.5 and 2, truncated (67.5 gives 67); position and speed widths scale the same way. The chart
// is 470×165 at level 0 and 705×247 at levels 1 and 2, and the note label follows the chart's
// width.
TEST_F(CtrlPanelTest, SizesFollowTheFontLevel)
{
    int pixels[3][5] = {{12, 14, 16, 18, 20}, {14, 16, 18, 20, 24}, {24, 28, 32, 36, 40}};
    const struct {
        int level;
        int stop, position, speed;
        QSize chart;
    } cases[] = {{0, 45, 72, 48, {470, 165}}, {1, 67, 108, 72, {705, 247}}, {2, 90, 144, 96, {705, 247}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        m_panel.onFontSizeChanged(c.level, pixels[c.level]);
        EXPECT_EQ(m_panel.styleSheet(), QStringLiteral("QWidget{font-size:%1px;}").arg(pixels[c.level][0]));
        EXPECT_EQ(m_panel.stopButton()->size(), QSize(c.stop, c.stop));
        EXPECT_EQ(m_panel.positionEdit(0)->minimumWidth(), c.position);
        EXPECT_EQ(m_panel.speedEdit(1)->width(), c.speed);
        EXPECT_EQ(m_panel.plot()->size(), c.chart);
        EXPECT_EQ(m_panel.noteLabel()->width(), c.chart.width());
    }
}

}  // namespace
