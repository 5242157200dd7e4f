// The jog pad's geometry and signals, and the extruder control's commands
// as the current printer receives them.
#include "printer/CtrlJogImgWgt.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "PrinterUiKit.h"
#include "kit/ComboBox.h"
#include "kit/ImgPushBtn.h"
#include "printer/CtrlExtruderWgt.h"

namespace {

// Each machine id selects a background resource, and with it the pad size and the six button
// positions; ids that share a background share a geometry, and several backgrounds also share one
// (id 7 lays out like id 0).
TEST(CtrlJogImgWgtTest, LayoutByMachineId)
{
    const struct {
        int id;
        const char* background;
        QSize pad;
        QPoint xInc;
        QPoint zDec;
    } cases[] = {
        {0, ":/ctrl-sulen", {324, 220}, {144, 157}, {263, 30}},
        {11, ":/ctrl-sulen", {324, 220}, {144, 157}, {263, 30}},
        {7, ":/ctrl-rhelan", {324, 220}, {144, 157}, {263, 30}},
        {16, ":/ctrl-brennaMax", {324, 220}, {144, 157}, {263, 30}},
        {17, ":/ctrl-brennaPro2", {324, 220}, {144, 157}, {263, 30}},
        {20, ":/ctrl-brennaPro2", {324, 220}, {144, 157}, {263, 30}},
        {2, ":/ctrl-taviq", {269, 220}, {126, 157}, {205, 34}},
        {21, ":/ctrl-olvar4", {269, 220}, {126, 157}, {205, 34}},
        {212, ":/ctrl-olvre3", {269, 220}, {126, 157}, {205, 34}},
        {3, ":/ctrl-moskin", {269, 220}, {132, 157}, {217, 34}},
        {6, ":/ctrl-moskin2", {269, 220}, {132, 157}, {214, 34}},
        {10, ":/ctrl-moskin2", {269, 220}, {132, 157}, {214, 34}},
        {12, ":/ctrl-brenna3", {269, 220}, {132, 157}, {214, 34}},
        {19, ":/ctrl-brenna4", {269, 220}, {132, 157}, {214, 34}},
        {22, ":/ctrl-brenna3Pro", {269, 220}, {132, 157}, {214, 34}},
        {1, ":/ctrl-rhelan2", {260, 285}, {126, 217}, {205, 94}},
    };
    // Button sizes are indexed by jog type 0..5 and are the same for every layout in the table, so
    // the inner loop checks them against each case.
    const QSize sizes[6] = {{59, 59}, {59, 59}, {36, 84}, {39, 83}, {53, 74}, {53, 77}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        CtrlJogImgWgt pad;
        pad.setImgLayout(c.id);
        EXPECT_EQ(pad.background(), c.background);
        EXPECT_EQ(pad.styleSheet(), QStringLiteral("border-image:url('%1')").arg(c.background));
        EXPECT_EQ(pad.size(), c.pad);
        // Only buttons 0 and 5 are checked per case; the full set of positions is checked once,
        // for id 5, below.
        EXPECT_EQ(pad.button(0)->pos(), c.xInc);
        EXPECT_EQ(pad.button(5)->pos(), c.zDec);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(pad.button(i)->size(), sizes[i]);
        // The pad must match the pixel size of its own background image, so a new image needs a
        // matching row in the widget's layout table.
        EXPECT_EQ(QPixmap(c.background).size(), c.pad);
    }
    // The whole table of one geometry.
    CtrlJogImgWgt pad;
    // Id 5 is not in the table; its button 0 and button 5 places equal the row of id 1 (126,217
    // and 205,94).
    pad.setImgLayout(5);
    const QPoint places[6] = {{126, 217}, {57, 217}, {56, 113}, {7, 136}, {205, 166}, {205, 94}};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(pad.button(i)->pos(), places[i]);
}

// One click yields three signals in a fixed order: startPressJog with the button's type, then
// stopPressJog, then clickJog with the same type. The panel turns these into its stop and move
// commands.
TEST(CtrlJogImgWgtTest, PressAndReleaseSignalInOrder)
{
    CtrlJogImgWgt pad;
    pad.setImgLayout(212);
    pad.show();
    QStringList log;
    QObject::connect(&pad, &CtrlJogImgWgt::startPressJog, [&log](int t) { log << QStringLiteral("start %1").arg(t); });
    QObject::connect(&pad, &CtrlJogImgWgt::stopPressJog, [&log]() { log << "stop"; });
    QObject::connect(&pad, &CtrlJogImgWgt::clickJog, [&log](int t) { log << QStringLiteral("click %1").arg(t); });
    for (int type : {0, 5}) {
        QTest::mouseClick(pad.button(type), Qt::LeftButton);
    }
    // The log is compared whole, so an extra, missing or reordered signal fails the test.
    EXPECT_EQ(log, (QStringList{"start 0", "stop", "click 0", "start 5", "stop", "click 5"}));
}

// An unset pad starts with an empty background and style sheet, and it lays itself out when a
// connection becomes current, without any call to setImgLayout.
TEST(CtrlJogImgWgtTest, BackgroundFollowsTheCurrentPrinter)
{
    CtrlJogImgWgt pad;
    EXPECT_TRUE(pad.background().isEmpty());
    EXPECT_TRUE(pad.styleSheet().isEmpty());
    SimPrinter printer;
    const int id = openReady(printer);
    registry()->setCurrentConnection(id);
    // This is the same background and size as the table row for id 212.
    EXPECT_EQ(pad.background(), ":/ctrl-olvre3");
    EXPECT_EQ(pad.size(), QSize(269, 220));
    // Closing here keeps this test's current connection from reaching later tests.
    closeAllAndWait();
}

// The fixture opens a simulated printer and makes it current, then clears the transcript so each
// test sees only the lines its own clicks send.
class CtrlExtruderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_printer.started);
        m_id = openReady(m_printer);
        ASSERT_NE(m_id, -1);
        registry()->setCurrentConnection(m_id);
        // The 100 ms pump lets the opening traffic arrive before the clear; lines that arrived
        // late would otherwise show up in awaitLines.
        pumpFor(100);
        m_printer.sim.clear_transcript();
    }
    void TearDown() override { closeAllAndWait(); }

    SimPrinter m_printer;
    int m_id = -1;
};

// F rises in proportion to the RPM (5 gives 172.787, 10 gives 345.575). E is F times the duration
// in minutes taken from the combo's item data: 172.787 × 5/60 = 14.399, and 345.575 × 5 =
// 1727.875, negated for reverse.
TEST_F(CtrlExtruderTest, ButtonsFeedBySpeedAndDuration)
{
    const struct {
        const char* name;
        double rpm;
        const char* duration;
        bool forward;
        const char* line;
    } cases[] = {
        {"forward with the defaults", 5, "5s", true, "~G1 E14.399 F172.787\r\n"},
        {"reverse at 10 RPM for 300 s", 10, "300s", false, "~G1 E-1727.875 F345.575\r\n"},
        {"forward at 2 RPM for 1 s", 2, "1s", true, "~G1 E1.152 F69.115\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CtrlExtruderWgt wgt;
        // Each new widget starts at 5 RPM and "5s", the values the first case keeps.
        EXPECT_DOUBLE_EQ(wgt.speedBox()->value(), 5.0);
        EXPECT_EQ(wgt.durationBox()->currentText(), "5s");
        wgt.speedBox()->setValue(c.rpm);
        wgt.durationBox()->setCurrentText(c.duration);
        // The transcript is cleared after the values are set, so that only the click's line is
        // compared.
        m_printer.sim.clear_transcript();
        (c.forward ? wgt.forwardButton() : wgt.reverseButton())->click();
        EXPECT_EQ(awaitLines(m_printer.sim, 1), std::vector<std::string>{c.line});
    }
}

TEST_F(CtrlExtruderTest, StopSendsOnlyTheStop)
{
    CtrlExtruderWgt wgt;
    wgt.stopButton()->click();
    // M112 is also the line the panel sends when a jog press ends.
    EXPECT_EQ(awaitLines(m_printer.sim, 1, 300), std::vector<std::string>{"~M112\r\n"});
}

// Durations are listed as seconds but carry minutes as item data (1s gives 1/60, 300s gives 5).
// The speed box's range is 2..10 RPM, so the third case above sits at the minimum.
TEST(CtrlExtruderWgtTest, EntriesAndFontLevels)
{
    CtrlExtruderWgt wgt;
    QStringList texts;
    QList<float> minutes;
    for (int i = 0; i < wgt.durationBox()->count(); ++i) {
        texts << wgt.durationBox()->itemText(i);
        minutes << wgt.durationBox()->itemData(i).toFloat();
    }
    EXPECT_EQ(texts, (QStringList{"1s", "2s", "5s", "10s", "30s", "60s", "300s"}));
    EXPECT_FLOAT_EQ(minutes[0], 1.0f / 60);
    EXPECT_FLOAT_EQ(minutes[6], 5.0f);
    EXPECT_DOUBLE_EQ(wgt.speedBox()->minimum(), 2.0);
    EXPECT_DOUBLE_EQ(wgt.speedBox()->maximum(), 10.0);
    for (int level : {0, 1, 2}) {
        wgt.onFontSizeChanged(level);
        // The label width grows by half of level 0's width per level: 160, 240, 320.
        EXPECT_EQ(wgt.speedLabel()->width(), level == 0 ? 160 : level == 1 ? 240 : 320);
    }
}

}  // namespace
