// The printer verbs against a simulated printer: each queues the command the
// control windows have always sent for its action, and the printer receives
// that command's lines in order.
#include "back/printer/PrinterVerbs.h"

#include <QColor>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PrinterUiKit.h"

namespace {

using Lines = std::vector<std::string>;
using printer::Axis;

// Every verb is queued back to back on one open printer, and only then is the whole transcript
// compared with the cases' lines joined in table order. Reordering the table therefore changes the
// expectation in step. Adding a case needs both its call and its exact lines.
TEST(PrinterVerbsTest, EachVerbQueuesTheLinesOfItsCommand)
{
    sim::PrinterConfig cfg = ownMachine("verbs");
    // The simulated machine has two tools; the left-extruder and left-nozzle cases address T1.
    cfg.tools = 2;
    SimPrinter sim(cfg);
    ASSERT_TRUE(sim.started);
    // openReady gives -1 when no printer could be opened; the assert stops here rather than
    // queuing commands to an id with no printer.
    const int id = openReady(sim);
    ASSERT_NE(id, -1);
    // The table fixes the formatting each verb uses. Moves and offsets carry three decimals, so
    // -0.5 becomes Y-0.500. The platform temperature 60.7 is sent as S60, with no fraction. The
    // left extruder and left nozzle both map to T1. moveTo brackets its G1 between G90 and G91, so
    // it adds three lines where every other verb adds one.
    const struct {
        const char* name;
        std::function<bool(int)> verb;
        Lines lines;
    } cases[] = {
        {"jog X", [](int i) { return printer::jog(i, Axis::X, 10, 2000); }, {"~G1 X10.000 F2000.000\r\n"}},
        {"jog Y back", [](int i) { return printer::jog(i, Axis::Y, -0.5f, 2000); }, {"~G1 Y-0.500 F2000.000\r\n"}},
        {"jog Z", [](int i) { return printer::jog(i, Axis::Z, 50, 800); }, {"~G1 Z50.000 F800.000\r\n"}},
        {"extrude", [](int i) { return printer::jog(i, Axis::E, 14.399f, 172.787f); }, {"~G1 E14.399 F172.787\r\n"}},
        {"stop jog", [](int i) { return printer::stopJog(i); }, {"~M112\r\n"}},
        {"move to X 0", [](int i) { return printer::moveTo(i, Axis::X, 0, 2000); },
         {"~G90\r\n", "~G1 X0.000 F2000.000\r\n", "~G91\r\n"}},
        {"home all", [](int i) { return printer::home(i, true, true, true); }, {"~G28 X Y Z\r\n"}},
        {"home Y", [](int i) { return printer::home(i, false, true, false); }, {"~G28 Y\r\n"}},
        {"zero", [](int i) { return printer::makeZero(i); }, {"~G92 X0.000 Y0.000 Z0.000\r\n"}},
        {"relative moves", [](int i) { return printer::setAbsoluteMoves(i, false); }, {"~G91\r\n"}},
        {"left extruder", [](int i) { return printer::selectExtruder(i, false); }, {"~M108 T1\r\n"}},
        {"motors off", [](int i) { return printer::enableMotors(i, false); }, {"~M18\r\n"}},
        {"fan on", [](int i) { return printer::turnFan(i, true); }, {"~M106\r\n"}},
        {"servo off", [](int i) { return printer::turnServo(i, false); }, {"~M117\r\n"}},
        {"light", [](int i) { return printer::setLight(i, QColor(10, 20, 30)); }, {"~M146 r10 g20 b30 F0\r\n"}},
        {"left nozzle", [](int i) { return printer::setTemperature(i, printer::LeftExtruder, 190); },
         {"~M104 S190 T1\r\n"}},
        {"platform", [](int i) { return printer::setTemperature(i, printer::Platform, 60.7f); }, {"~M140 S60\r\n"}},
        {"print speed", [](int i) { return printer::setPrintSpeed(i, 150); }, {"~M663 S150\r\n"}},
        {"name", [](int i) { return printer::setName(i, "shelf"); }, {"~M610 shelf\r\n"}},
        {"extruder offset", [](int i) { return printer::setExtruderDist(i, 1.5f, -0.2f); },
         {"~M612 X1.500 Y-0.200\r\n"}},
        {"position", [](int i) { return printer::queryPos(i); }, {"~M114\r\n"}},
        {"machine", [](int i) { return printer::queryInfo(i); }, {"~M115\r\n"}},
        {"extruder offset query", [](int i) { return printer::queryExtruderDist(i); }, {"~M650\r\n"}},
        {"file list", [](int i) { return printer::queryFileList(i); }, {"~M661\r\n"}},
        {"file preview", [](int i) { return printer::queryFileInfo(i, "0:/user/a.gx"); }, {"~M662 0:/user/a.gx\r\n"}},
        {"start a stored file", [](int i) { return printer::startPrint(i, "0:/user/part.gx"); },
         {"~M23 0:/user/part.gx\r\n"}},
        {"pause", [](int i) { return printer::pause(i); }, {"~M25\r\n"}},
        {"resume", [](int i) { return printer::resume(i); }, {"~M24\r\n"}},
        {"cancel", [](int i) { return printer::cancel(i); }, {"~M26\r\n"}},
    };
    // A stored file, so that the print verbs act on a print under way.
    sim.sim.put_file("part.gx", std::string(20000, ';'));
    // Anything the printer recorded before this point is discarded, so the comparison starts with
    // the first verb's line.
    sim.sim.clear_transcript();
    // Queued together, the commands run one after the other in that order.
    Lines expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A verb returns true once its command is queued for the open id.
        EXPECT_TRUE(c.verb(id));
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    }
    // The 29 cases produce 31 lines, because moveTo contributes three. awaitLines waits for that
    // many and returns them in arrival order.
    EXPECT_EQ(awaitLines(sim.sim, expected.size()), expected);
    // Runs while sim is still alive; sim is destroyed at the closing brace.
    closeAllAndWait();
}

// Ids with no open printer, here 4711 and -1, make the verbs return false instead of queuing
// anything.
TEST(PrinterVerbsTest, AnIdWithoutAPrinterIsRefused)
{
    EXPECT_FALSE(printer::home(4711, true, true, true));
    EXPECT_FALSE(printer::queryPos(-1));
}

}  // namespace
