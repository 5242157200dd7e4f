// The temperature rows and the chart against simulated printers.
#include "printer/CtrlTempPlot.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <qwt_plot_curve.h>

#include "PrinterUiKit.h"
#include "back/printer/ComCtrlCmds.h"
#include "printer/CtrlTempWgt.h"

namespace {

// This matches the panel test's helper except that the machine's name is chosen per printer.
sim::PrinterConfig tempPrinterOf(const char* name, const char* type, int tools)
{
    sim::PrinterConfig cfg = ownMachine(name);
    cfg.type = type;
    cfg.tools = tools;
    return cfg;
}

// Each row is a CtrlTempWgt with its type and curve colour; the left row gets the green the chart
// uses for the left curves.
struct Rows {
    Rows()
        : first(CtrlTempWgt::FirstExtruder, Qt::red)
        , left(CtrlTempWgt::LeftExtruder, QColor(0, 240, 0))
        , platform(CtrlTempWgt::Platform, Qt::blue)
    {
    }
    CtrlTempWgt first;
    CtrlTempWgt left;
    CtrlTempWgt platform;
};

class CtrlTempTest : public ::testing::Test {
protected:
    void TearDown() override { closeAllAndWait(); }
    // Opens the printer and makes it the current one.
    int makeCurrent(SimPrinter& printer)
    {
        const int id = openReady(printer);
        EXPECT_NE(id, -1);
        registry()->setCurrentConnection(id);
        return id;
    }
};

// A printer type the machine table lacks (machine 19 here) is laid out
// without its record.
TEST_F(CtrlTempTest, RowsFollowTheToolCountAndTheMachineRecord)
{
    // With one tool the first row reads "Extruder", and with two it reads "Right". The left row
    // shows only with two tools, and the platform row hides for the type without a record. The
    // fixed texts of the left and platform rows do not change.
    const struct {
        const char* name;
        const char* type;
        int tools;
        const char* target;
        const char* current;
        bool left;
        bool platform;
    } cases[] = {
        {"one tool", "Tessor Dunmar 3D", 1, "Extruder Target", "Extruder Current", false, true},
        {"two tools", "Tessor Dunmar 3D", 2, "Right Target", "Right Current", true, true},
        {"type without a record", "Quillon Brenna 4", 2, "Right Target", "Right Current", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows are built before the printer opens, so their texts change when the connection
        // becomes current, not at construction.
        Rows rows;
        EXPECT_EQ(rows.first.targetLabel()->text(), "Extruder Target");
        SimPrinter printer(tempPrinterOf("p", c.type, c.tools));
        makeCurrent(printer);
        EXPECT_EQ(rows.first.targetLabel()->text(), c.target);
        EXPECT_EQ(rows.first.currentLabel()->text(), c.current);
        EXPECT_EQ(rows.left.targetLabel()->text(), "Left Target");
        EXPECT_EQ(rows.platform.currentLabel()->text(), "Platform Current");
        EXPECT_EQ(!rows.left.isHidden(), c.left);
        EXPECT_EQ(!rows.platform.isHidden(), c.platform);
        // Closing inside the loop leaves the next case's printer as the only connection.
        closeAllAndWait();
    }
}

// ComSetTemp with index 0 sets the first nozzle's target and index 2 the bed's, as the waits show.
// The target edit takes the new current printer's target on every switch, overwriting typed text,
// and printer b shows 0 since it has none.
TEST_F(CtrlTempTest, EntryTakesTheNewPrintersTargetAndTheFieldFollowsTheTemperature)
{
    SimPrinter a(tempPrinterOf("a", "Tessor Dunmar 3D", 1));
    SimPrinter b(tempPrinterOf("b", "Tessor Dunmar 3D", 1));
    const int aId = makeCurrent(a);
    const int bId = openReady(b);
    registry()->putCmd(aId, new ComSetTemp(0, 180));
    registry()->putCmd(aId, new ComSetTemp(2, 60));
    // The registry cache must hold both targets before the switch back, or the edits would read
    // stale values.
    ASSERT_TRUE(waitUntil([&] { return registry()->dat(aId).temp.nozzle0Target == 180 &&
                                       registry()->dat(aId).temp.bedTarget == 60; }));
    Rows rows;
    registry()->setCurrentConnection(bId);
    EXPECT_EQ(rows.first.targetEdit()->text(), "0");
    rows.first.targetEdit()->setText("123");  // typed, stays until the printer changes
    registry()->setCurrentConnection(aId);
    EXPECT_EQ(rows.first.targetEdit()->text(), "180");
    EXPECT_EQ(rows.platform.targetEdit()->text(), "60");
    // The current value follows each temperature update as it heats.
    ASSERT_TRUE(waitUntil([&] { return rows.first.currentEdit()->text().toInt() > 30; }));
    EXPECT_EQ(rows.first.currentEdit()->text().toInt(), registry()->datCurrent().temp.nozzle0);
    EXPECT_FALSE(rows.first.currentEdit()->isEnabled());
}

// Apply clamps the typed target to the row's range: extruders to 300 and the platform to 150. An
// empty entry sends 0. The first extruder is T0 and the left is T1.
TEST_F(CtrlTempTest, ApplySendsTheTypedTargetWithinTheRowsRange)
{
    SimPrinter printer(tempPrinterOf("p", "Tessor Dunmar 3D", 2));
    makeCurrent(printer);
    const struct {
        const char* name;
        CtrlTempWgt::CtrlType type;
        const char* typed;
        const char* line;
    } cases[] = {
        {"extruder above its range", CtrlTempWgt::FirstExtruder, "999", "~M104 S300 T0\r\n"},
        {"platform above its range", CtrlTempWgt::Platform, "999", "~M140 S150\r\n"},
        {"left extruder", CtrlTempWgt::LeftExtruder, "200", "~M104 S200 T1\r\n"},
        {"empty platform entry", CtrlTempWgt::Platform, "", "~M140 S0\r\n"},
        {"first extruder", CtrlTempWgt::FirstExtruder, "215", "~M104 S215 T0\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CtrlTempWgt row(c.type, Qt::red);
        row.show();
        // The edit is cleared so that the typed text replaces any target the row already showed.
        row.targetEdit()->clear();
        QTest::keyClicks(row.targetEdit(), c.typed);
        // The entry accepts 999 as typed; the clamping happens only on apply.
        EXPECT_EQ(row.targetEdit()->text(), c.typed);
        printer.sim.clear_transcript();
        row.applyButton()->click();
        EXPECT_EQ(awaitLines(printer.sim, 1), std::vector<std::string>{c.line});
    }
}

TEST(CtrlTempWgtTest, SwatchesAndSizesByFontLevel)
{
    CtrlTempWgt row(CtrlTempWgt::LeftExtruder, QColor(0, 240, 0));
    // The outline swatch uses the row colour as its border, and the filled swatch uses it at 50%
    // alpha.
    EXPECT_EQ(row.outlineSwatch()->styleSheet(), "border-style:solid;border-width:1px;border-color:rgb(0,240,0)");
    EXPECT_EQ(row.filledSwatch()->styleSheet(), "background-color:rgba(0,240,0,50%)");
    EXPECT_EQ(row.applyButton()->text(), "Apply");
    const struct {
        int level;
        int label, swatch, edit, apply;
    } cases[] = {{0, 110, 10, 40, 64}, {1, 165, 15, 60, 96}, {2, 220, 20, 80, 128}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        row.onFontSizeChanged(c.level);
        EXPECT_EQ(row.targetLabel()->width(), c.label);
        EXPECT_EQ(row.currentLabel()->width(), c.label);
        EXPECT_EQ(row.outlineSwatch()->size(), QSize(c.swatch, c.swatch));
        EXPECT_EQ(row.targetEdit()->width(), c.edit);
        EXPECT_EQ(row.applyButton()->width(), c.apply);
    }
}

// ---- the chart --------------------------------------------------------------

class CtrlTempPlotTest : public CtrlTempTest {
protected:
    // Curves 0 to 2 carry the current values of the first extruder, the left extruder and the
    // platform, and curves 3 to 5 carry their targets in the same order, as the series checks
    // below show.
    CtrlTempPlot plot{Qt::red, QColor(0, 240, 0), Qt::blue};
};

// After 200 samples the window holds the newest 180, and the x values are renumbered 0..179 rather
// than continuing from 20.
TEST_F(CtrlTempPlotTest, WindowSlidesOverTheNewest180Samples)
{
    SimPrinter printer(tempPrinterOf("p", "Tessor Dunmar 3D", 1));
    const int id = makeCurrent(printer);
    // A valid connection id starts sampling; the assertion guards the counts below.
    plot.onCurrentConnectionChanged(id);
    ASSERT_TRUE(plot.sampling());
    for (int i = 0; i < 20; ++i)
        plot.sample();
    registry()->putCmdCurrent(new ComSetTemp(0, 200));
    ASSERT_TRUE(waitUntil([&] { return registry()->datCurrent().temp.nozzle0Target == 200; }));
    for (int i = 0; i < 180; ++i)
        plot.sample();
    QVector<double> x;
    for (int i = 0; i < 180; ++i)
        x << i;
    EXPECT_EQ(plot.xValues(), x);
    // Every one of the six series is trimmed to the same length.
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(plot.series(c).size(), 180);
    // The 20 samples before the target was set are gone.
    EXPECT_EQ(plot.series(3), QVector<double>(180, 200.0));
    EXPECT_EQ(plot.curve(3)->dataSize(), 180u);
    // One-tool printer: the left extruder's curves stay off the chart.
    EXPECT_EQ(plot.curve(1)->plot(), nullptr);
    EXPECT_EQ(plot.curve(4)->plot(), nullptr);
    EXPECT_EQ(plot.curve(0)->plot(), &plot);
}

// Only the timer samples here, so two x values within the 30 s wait show it runs without calls to
// sample.
TEST_F(CtrlTempPlotTest, TimerSamplesEverySecond)
{
    SimPrinter printer(tempPrinterOf("p", "Tessor Dunmar 3D", 2));
    const int id = makeCurrent(printer);
    plot.onCurrentConnectionChanged(id);
    // With two tools the left curves are attached, unlike in the one-tool test.
    EXPECT_EQ(plot.curve(1)->plot(), &plot);
    EXPECT_EQ(plot.curve(4)->plot(), &plot);
    EXPECT_TRUE(waitUntil([&] { return plot.xValues().size() >= 2; }, 30000));
    EXPECT_EQ(plot.series(0).back(), double(registry()->datCurrent().temp.nozzle0));
}

// A switch to another printer keeps the samples already taken and appends the new printer's
// values. A -1 id stops sampling and clears everything.
TEST_F(CtrlTempPlotTest, SwitchingPrintersKeepsTheSamplesAndNoPrinterEmptiesTheChart)
{
    SimPrinter a(tempPrinterOf("a", "Tessor Dunmar 3D", 1));
    SimPrinter b(tempPrinterOf("b", "Tessor Dunmar 3D", 2));
    const int aId = makeCurrent(a);
    const int bId = openReady(b);
    registry()->putCmd(bId, new ComSetTemp(2, 90));
    ASSERT_TRUE(waitUntil([&] { return registry()->dat(bId).temp.bedTarget == 90; }));
    plot.onCurrentConnectionChanged(aId);
    for (int i = 0; i < 5; ++i)
        plot.sample();
    registry()->setCurrentConnection(bId);
    plot.onCurrentConnectionChanged(bId);
    EXPECT_TRUE(plot.sampling());
    // Printer a never had a bed target, so its five samples are 0; the 90 appears only with the
    // first sample taken from b.
    EXPECT_EQ(plot.series(5), QVector<double>(5, 0.0));
    plot.sample();
    EXPECT_EQ(plot.series(5), (QVector<double>{0, 0, 0, 0, 0, 90}));
    // The left curves keep the choice made when sampling started.
    EXPECT_EQ(plot.curve(1)->plot(), nullptr);

    registry()->closeConnection(bId);
    ASSERT_TRUE(waitUntil([&] { return registry()->getCurrentConnection() == -1; }));
    // This is called by hand after the registry reports no current connection, since the plot is
    // not a shown widget listening for it here.
    plot.onCurrentConnectionChanged(-1);
    EXPECT_FALSE(plot.sampling());
    EXPECT_TRUE(plot.xValues().isEmpty());
    for (int c = 0; c < 6; ++c)
        EXPECT_TRUE(plot.series(c).isEmpty());
    // The curve's data is emptied along with the series.
    EXPECT_EQ(plot.curve(0)->dataSize(), 0u);
}

TEST(CtrlTempPlotLookTest, SizeByFontLevelAndTheBackground)
{
    CtrlTempPlot plot(Qt::red, QColor(0, 240, 0), Qt::blue);
    int small[5] = {12, 14, 16, 18, 20};
    int large[5] = {24, 28, 32, 36, 40};
    // The axis font takes the first entry of the size array (12 at level 0, 24 at level 2), and
    // levels 1 and 2 share the large chart size.
    plot.onFontSizeChanged(0, small);
    EXPECT_EQ(plot.size(), QSize(470, 165));
    EXPECT_EQ(plot.axisFont(QwtPlot::yLeft).pixelSize(), 12);
    plot.onFontSizeChanged(2, large);
    EXPECT_EQ(plot.size(), QSize(705, 247));
    EXPECT_EQ(plot.axisFont(QwtPlot::yLeft).pixelSize(), 24);
    EXPECT_FALSE(plot.axisEnabled(QwtPlot::xBottom));
    // The y axis tops out at 300, the extruders' apply limit.
    EXPECT_DOUBLE_EQ(plot.axisScaleDiv(QwtPlot::yLeft).upperBound(), 300.0);
    // darkenFactor is checked only as the stated value for these arguments.
    _CtrlTempBack back(0, 300, 50, 180);
    EXPECT_EQ(back.darkenFactor(), 108);
    // Drawn: the bands darken from the top down.
    plot.show();
    const QImage image = plot.canvas()->grab().toImage();
    const int x = image.width() / 2 + 15;  // between two grid lines
    // The samples are taken a twelfth from the top and from the bottom, well inside the first and
    // last bands.
    const QColor top = image.pixelColor(x, image.height() / 12);
    const QColor bottom = image.pixelColor(x, image.height() * 11 / 12);
    EXPECT_GT(top.lightness(), bottom.lightness());
}

}  // namespace
