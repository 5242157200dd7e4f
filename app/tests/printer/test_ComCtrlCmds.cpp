// Each control command's bytes as the simulated printer receives them, the
// machine pictures and the shared tab look.
#include "back/printer/ComCtrlCmds.h"

#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>

#include "PrinterUiKit.h"
#include "back/base/PathMgr.h"
#include "com/ComFact.h"
#include "printer/FileInfoTabWidget.h"
#include "printer/MachineDetailDlg.h"

namespace {

// Checks control commands end to end and two pieces of printer UI. `sentBy` gives each command a
// fresh simulated printer, connects to it on the loopback address with control taken, and returns
// only the lines that command produced. The first test runs a table of commands through it,
// comparing exact lines and a zero result code. The other two check the machine-picture lookup by
// model number and the shared tab style sheet applied to a real tab widget. `kNo` is the value
// that marks a command argument as not given.
const float kNo = ComCmd::invalidFlt;

// Runs one command on a transport with control taken; the lines it sent.
std::vector<std::string> sentBy(ComCmd& cmd, int* code = nullptr)
{
    SimPrinter printer;
    EXPECT_TRUE(printer.started);
    std::unique_ptr<com::Com> c(com::ComFact().create_com(
        "127.0.0.1", printer.sim.port(), Singleton<PathMgr>::instance()->tempDir().toStdString(), false));
    // A result of 0 is required from the connect; with control taken the printer accepts the
    // control commands that follow.
    EXPECT_EQ(c->connect(3000, true, false), 0);
    // Clearing here drops everything exchanged while connecting, so the returned lines start with
    // the command's own.
    printer.sim.clear_transcript();
    const int rc = cmd.exec(c.get())->code;
    if (code)
        *code = rc;
    c->disconnect();
    std::vector<std::string> lines = printer.sim.lines();
    // Only a trailing release is removed, so a command that itself sent M602 last would lose that
    // line too.
    if (!lines.empty() && lines.back() == "~M602\r\n")
        lines.pop_back();  // the release at disconnecting
    return lines;
}

TEST(ComCtrlCmdsTest, EachCommandSendsItsLine)
{
    // An argument given as kNo drops its word from the line: ComJog(kNo, kNo, -5, kNo, kNo) sends
    // only "~G1 Z-5.000", with no feed. Given values print with three decimals, while temperatures
    // are truncated to whole degrees (200.9 gives S200). Heater 0 or 1 becomes M104 with that T;
    // heater 2 and heater 5 both give M140.
    const struct {
        const char* name;
        std::function<ComCmd*()> make;
        std::vector<std::string> lines;
    } cases[] = {
        {"relative move of X", [] { return new ComJog(10, kNo, kNo, kNo, 2000); }, {"~G1 X10.000 F2000.000\r\n"}},
        {"only Z given, no feed", [] { return new ComJog(kNo, kNo, -5, kNo, kNo); }, {"~G1 Z-5.000\r\n"}},
        {"extrusion", [] { return new ComJog(kNo, kNo, kNo, 14.399f, 172.787f); }, {"~G1 E14.399 F172.787\r\n"}},
        {"absolute move", [] { return new ComJogTo(kNo, 0, kNo, kNo, 2000); },
         {"~G90\r\n", "~G1 Y0.000 F2000.000\r\n", "~G91\r\n"}},
        {"origin", [] { return new ComSetCoord(0, 0, 0, kNo); }, {"~G92 X0.000 Y0.000 Z0.000\r\n"}},
        {"homing all", [] { return new ComHoming(true, true, true); }, {"~G28 X Y Z\r\n"}},
        {"homing Y", [] { return new ComHoming(false, true, false); }, {"~G28 Y\r\n"}},
        {"relative mode", [] { return new ComSetCoordMode(false); }, {"~G91\r\n"}},
        {"absolute mode", [] { return new ComSetCoordMode(true); }, {"~G90\r\n"}},
        {"right extruder", [] { return new ComSetExtruder(true); }, {"~M108 T0\r\n"}},
        {"left extruder", [] { return new ComSetExtruder(false); }, {"~M108 T1\r\n"}},
        {"motors on", [] { return new ComEnableMotor(true); }, {"~M17\r\n"}},
        {"motors off", [] { return new ComEnableMotor(false); }, {"~M18\r\n"}},
        {"fan on", [] { return new ComTurnFan(true); }, {"~M106\r\n"}},
        {"fan off", [] { return new ComTurnFan(false); }, {"~M107\r\n"}},
        {"servo on", [] { return new ComTurnServo(true); }, {"~M116\r\n"}},
        {"servo off", [] { return new ComTurnServo(false); }, {"~M117\r\n"}},
        {"light colour", [] { return new ComSetLedColor(QColor(10, 20, 30)); }, {"~M146 r10 g20 b30 F0\r\n"}},
        {"light off", [] { return new ComSetLedColor(Qt::black); }, {"~M146 r0 g0 b0 F0\r\n"}},
        {"first extruder target", [] { return new ComSetTemp(0, 200.9f); }, {"~M104 S200 T0\r\n"}},
        {"left extruder target", [] { return new ComSetTemp(1, 190); }, {"~M104 S190 T1\r\n"}},
        {"platform target truncated", [] { return new ComSetTemp(2, 60.7f); }, {"~M140 S60\r\n"}},
        {"any other heater is the platform", [] { return new ComSetTemp(5, 60.7f); }, {"~M140 S60\r\n"}},
        {"name as UTF-8", [] { return new ComSetName(QString::fromUtf8(" Dr\xC3\xBC" "cker")); },
         {"~M610  Dr\xC3\xBC" "cker\r\n"}},
        {"extruder offset", [] { return new ComSetExtruderDist(1.5f, -0.2f); }, {"~M612 X1.500 Y-0.200\r\n"}},
        {"offset of Y only", [] { return new ComSetExtruderDist(kNo, 0.3f); }, {"~M612 Y0.300\r\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its command anew and runs it against its own printer, so no state
        // carries between cases.
        std::unique_ptr<ComCmd> cmd(c.make());
        int code = -1;
        EXPECT_EQ(sentBy(*cmd, &code), c.lines);
        EXPECT_EQ(code, 0);
    }
}

TEST(ComCtrlCmdsTest, MachinePictureByNumber)
{
    // Numbers without their own picture, such as 212 and 65535, fall back to the same picture as
    // number 3.
    const struct {
        unsigned short number;
        const char* picture;
    } cases[] = {{1, ":/mac-sulen"},       {2, ":/mac-taviq"},      {3, ":/mac-olvar3"},
                 {4, ":/mac-moskin2"},     {5, ":/mac-rhelan"},     {6, ":/mac-rhelan2"},
                 {9, ":/mac-moskin2s"},    {10, ":/mac-sulenNX"},   {12, ":/mac-brenna3"},
                 {14, ":/mac-brennapro2"}, {16, ":/mac-brenna4"},   {18, ":/mac-olvar4"},
                 {20, ":/mac-brenna3pro"}, {212, ":/mac-olvar3"},   {65535, ":/mac-olvar3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(MachineDetailDlg::getMachineIcon(c.number), c.picture);
        // The path must also name an existing resource, so a mapping to a missing picture fails
        // here.
        EXPECT_FALSE(QPixmap(c.picture).isNull());
    }
}

TEST(ComCtrlCmdsTest, TabLookParsesAndMarksTheSelectedTab)
{
    const QString sheet = FileInfoTabWidget::getTabWidgetStyleSheet();
    // The pane rule has to come before the selected-tab rule.
    EXPECT_LT(sheet.indexOf(".QTabWidget::pane"), sheet.indexOf(".QTabBar::tab:selected"));
    EXPECT_TRUE(sheet.contains("color:#0cd89c; border-bottom:4px solid #0cd89c;"));
    // The sheet applies: a tab bar styled with it lays its tabs out 44 pixels high.
    QTabWidget tabs;
    tabs.setStyleSheet(sheet);
    tabs.addTab(new QWidget, "one");
    tabs.addTab(new QWidget, "two");
    // The widget is shown before its tab bar's tab rectangle is measured.
    tabs.show();
    EXPECT_GE(tabs.tabBar()->tabRect(0).height(), 44);
}

}  // namespace
