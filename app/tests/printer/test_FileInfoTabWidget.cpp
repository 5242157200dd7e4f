// The print tabs and the file entries of the machine detail dialog, against
// simulated printers: rows by the printer's extruders, the spin boxes taking
// the printer's targets once per showing, pause and continue, and the four
// commands of OK.
#include "printer/FileInfoTabWidget.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include "MultiCtrlKit.h"
#include "back/printer/ComCtrlCmds.h"

namespace {

using namespace mctest;

// The fixture waits until the first nozzle's temperature is cached, so tabs built afterwards see
// readings rather than zeros.
class FileInfoTabTest : public ::testing::Test {
protected:
    void TearDown() override { closeAllAndWait(); }
    // The tabs of a printer once its temperatures are cached.
    int ready(SimPrinter& printer)
    {
        const int id = openReady(printer);
        EXPECT_NE(id, -1);
        EXPECT_TRUE(waitUntil([id] { return registry()->dat(id).temp.nozzle0 > 0; }));
        return id;
    }
};

TEST_F(FileInfoTabTest, ExtruderRowsFollowTheReportedNozzleTemperatures)
{
    // In these cases the right row goes with the first nozzle's reading and the left row with the
    // second's. When only one is shown, its title drops "Left" or "Right".
    const struct {
        const char* name;
        int tools;
        // A temperature reply replacing the printer's own for one poll.
        const char* reply;
        bool left, right;
        QString leftTitle, rightTitle;
    } cases[] = {
        {"one extruder, shown as the right one", 1, nullptr, false, true, "", "Extruder Temperature:"},
        {"two extruders", 2, nullptr, true, true, "Left Extruder Temperature:", "Right Extruder Temperature:"},
        {"only the second extruder warm", 2, "CMD M105 Received.\r\nT0:0/0 T1:31/0 B:25/0\r\nok\r\n", true, false,
         "Extruder Temperature:", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::PrinterConfig cfg = ownMachine("tabs");
        cfg.tools = c.tools;
        SimPrinter printer(cfg);
        const int id = ready(printer);
        if (c.reply) {
            // The raw reply replaces the printer's M105 answer. The wait makes sure the cache
            // holds it before the tabs are built, because the rows are chosen at construction.
            printer.sim.add_fault("M105", sim::Fault{sim::Fault::Raw, c.reply, 0});
            ASSERT_TRUE(waitUntil([id] { return registry()->dat(id).temp.nozzle1 == 31; }));
        }
        FileInfoTabWidget tabs(id, nullptr);
        EXPECT_EQ(!tabs.leftTempTitle()->isHidden(), c.left);
        EXPECT_EQ(!tabs.leftSpin()->isHidden(), c.left);
        EXPECT_EQ(!tabs.rightTempTitle()->isHidden(), c.right);
        EXPECT_EQ(!tabs.rightSpin()->isHidden(), c.right);
        if (c.left)
            EXPECT_EQ(tabs.leftTempTitle()->text(), c.leftTitle);
        if (c.right) {
            EXPECT_EQ(tabs.rightTempTitle()->text(), c.rightTitle);
            EXPECT_EQ(tabs.rightSetTitle()->text(), c.rightTitle);
            // Values read as current / target; the simulator reports 25 with no target.
            EXPECT_EQ(tabs.rightTempValue()->text(), "25 / 0 ℃");
        }
        EXPECT_EQ(tabs.platformTempValue()->text(), "25 / 0 ℃");
        EXPECT_EQ(tabs.tabs()->tabText(0), "Base Information");
        EXPECT_EQ(tabs.tabs()->tabText(1), "Settings");
        closeAllAndWait();
    }
}

// The speed box runs from 10 to 300 in steps of 5, the right nozzle up to 265 and the platform up
// to 100. The first update after a showing copies the targets once. Later updates leave the boxes
// alone, so the platform keeps the 0 it took before the bed target was set.
TEST_F(FileInfoTabTest, SpinBoxesTakeThePrintersTargetsOncePerShowing)
{
    SimPrinter printer;
    const int id = ready(printer);
    FileInfoTabWidget tabs(id, nullptr);
    EXPECT_EQ(tabs.speedSpin()->minimum(), 10);
    EXPECT_EQ(tabs.speedSpin()->maximum(), 300);
    EXPECT_EQ(tabs.speedSpin()->singleStep(), 5);
    EXPECT_EQ(tabs.rightSpin()->maximum(), 265);
    EXPECT_EQ(tabs.platformSpin()->maximum(), 100);
    // No target yet: nothing taken over.
    EXPECT_EQ(tabs.rightSpin()->value(), 0);
    EXPECT_EQ(tabs.speedSpin()->value(), 100);

    // Index 0 sets the first nozzle's target, which fills the right spin box.
    registry()->putCmd(id, new ComSetTemp(0.0f, 200.0f));
    ASSERT_TRUE(waitUntil([&] { return tabs.rightSpin()->value() == 200; }));
    EXPECT_EQ(tabs.speedSpin()->value(), 100);
    // The user's values stay through later updates.
    tabs.rightSpin()->setValue(150);
    tabs.speedSpin()->setValue(120);
    registry()->putCmd(id, new ComSetTemp(2.0f, 60.0f));
    // Waiting for the platform text proves the later update has been processed before the spin
    // boxes are checked.
    ASSERT_TRUE(waitUntil([&] { return tabs.platformTempValue()->text().endsWith("/ 60 ℃"); }));
    EXPECT_EQ(tabs.rightSpin()->value(), 150);
    EXPECT_EQ(tabs.platformSpin()->value(), 0);
    // A new showing takes them again with the next update.
    tabs.setVisibling(false);
    // Hiding and showing again re-arms the takeover. The next update copies 200 and 60 and resets
    // the speed to 100, dropping the user's 120.
    tabs.setVisibling(true);
    ASSERT_TRUE(waitUntil([&] { return tabs.rightSpin()->value() == 200; }));
    EXPECT_EQ(tabs.platformSpin()->value(), 60);
    EXPECT_EQ(tabs.speedSpin()->value(), 100);
}

TEST_F(FileInfoTabTest, PauseAsksFirstAndContinueGoesAtOnce)
{
    SimPrinter printer;
    const int id = ready(printer);
    FileInfoTabWidget tabs(id, nullptr);
    EXPECT_EQ(tabs.pauseButton()->text(), "Pause");
    {
        // No: nothing sent, the button unchanged.
        BoxScript boxes({QMessageBox::No});
        tabs.pauseButton()->click();
        EXPECT_EQ(boxes.texts, QStringList{"Are you sure to stop printing?"});
        EXPECT_EQ(boxes.titles, QStringList{"Information"});
        EXPECT_EQ(tabs.pauseButton()->text(), "Pause");
    }
    // The pump gives a stray M25 time to reach the simulator before the check that none was sent.
    pumpFor(100);
    EXPECT_TRUE(linesOf(printer.sim, "M25").empty());
    {
        BoxScript boxes({QMessageBox::Yes});
        tabs.pauseButton()->click();
        EXPECT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(tabs.pauseButton()->text(), "Continue");
    }
    ASSERT_TRUE(waitUntil([&] { return linesOf(printer.sim, "M25").size() == 1; }));
    {
        // With no answers given, the empty record shows that continue raised no box.
        BoxScript boxes;
        tabs.pauseButton()->click();
        EXPECT_TRUE(boxes.texts.isEmpty());
        EXPECT_EQ(tabs.pauseButton()->text(), "Pause");
    }
    ASSERT_TRUE(waitUntil([&] { return linesOf(printer.sim, "M24").size() == 1; }));
    // Cancel asks; Yes aborts.
    BoxScript boxes({QMessageBox::Yes});
    tabs.cancelButton()->click();
    EXPECT_EQ(boxes.texts, QStringList{"Do you want to abort printing?"});
    EXPECT_TRUE(waitUntil([&] { return linesOf(printer.sim, "M26").size() == 1; }));
}

// OK sends the left target as T1, the right target as T0, then the platform and the speed, in that
// order.
TEST_F(FileInfoTabTest, OkSendsLeftRightPlatformAndSpeedInThisOrder)
{
    sim::PrinterConfig cfg = ownMachine("ok");
    cfg.tools = 1;
    SimPrinter printer(cfg);
    const int id = ready(printer);
    FileInfoTabWidget tabs(id, nullptr);
    // The left row is hidden for one extruder; its value goes all the same.
    EXPECT_TRUE(tabs.leftSpin()->isHidden());
    tabs.leftSpin()->setValue(180);
    tabs.rightSpin()->setValue(210);
    tabs.platformSpin()->setValue(55);
    tabs.speedSpin()->setValue(150);
    printer.sim.clear_transcript();
    tabs.okButton()->click();
    EXPECT_EQ(awaitLines(printer.sim, 4),
              (std::vector<std::string>{"~M104 S180 T1\r\n", "~M104 S210 T0\r\n", "~M140 S55\r\n", "~M663 S150\r\n"}));
}

// With no targets taken over, the speed box keeps its initial 100, and that is what OK sends.
TEST_F(FileInfoTabTest, OkBeforeTheTargetsAreTakenOverKeepsTheFullPrintSpeed)
{
    SimPrinter printer;
    const int id = ready(printer);
    FileInfoTabWidget tabs(id, nullptr);
    printer.sim.clear_transcript();
    tabs.okButton()->click();
    const std::vector<std::string> lines = awaitLines(printer.sim, 4);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3], "~M663 S100\r\n");
}

// Own machines show the layer row only when a layer count is reported. Machine 21 shows it even
// without one, and machine 19 hides it even with one. The row is decided from the count cached
// when the tabs are built.
TEST_F(FileInfoTabTest, LayerRowByMachineAndTheLayerCountAtConstruction)
{
    const char* noLayers = "CMD M27 Received.\r\nSD printing byte 0/0\r\nLayer: 0/0\r\nok\r\n";
    const struct {
        const char* name;
        const char* type;
        bool withoutLayers;
        bool shown;
    } cases[] = {
        {"own machine reporting layers", "Tessor Dunmar 3D", false, true},
        {"own machine without a layer count", "Tessor Dunmar 3D", true, false},
        {"machine 21 without a layer count", "Quillon Olvar 4", true, true},
        {"machine 19 reporting layers", "Quillon Brenna 4", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::PrinterConfig cfg = ownMachine("layers");
        cfg.type = c.type;
        SimPrinter printer(cfg);
        const int id = ready(printer);
        // The count of 100 is awaited first so that the fault case visibly changes it to 0 before
        // construction.
        ASSERT_TRUE(waitUntil([id] { return registry()->dat(id).printInfo.layerCount == 100; }));
        if (c.withoutLayers) {
            printer.sim.add_fault("M27", sim::Fault{sim::Fault::Raw, noLayers, 0});
            ASSERT_TRUE(waitUntil([id] { return registry()->dat(id).printInfo.layerCount == 0; }));
        }
        FileInfoTabWidget tabs(id, nullptr);
        EXPECT_EQ(!tabs.layerTitle()->isHidden(), c.shown);
        EXPECT_EQ(!tabs.layerValue()->isHidden(), c.shown);
        // The value text shows the count either way; only its visibility depends on the machine.
        EXPECT_EQ(tabs.layerValue()->text(), c.withoutLayers ? "0 / 0 Layers" : "0 / 100 Layers");
        closeAllAndWait();
    }
}

}  // namespace
