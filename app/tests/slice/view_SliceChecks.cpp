// The checks before slicing (print mode, towers, print range, extruders,
// temperature) and before printing (the file against the printer, the name
// and the printer's state), with their questions and answers.
#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <algorithm>
#include <functional>

#include "ComTestKit.h"
#include "SliceViewTestKit.h"
#include "back/printer/MultiComMgr.h"
#include "back/printer/MultiSendMgr.h"
#include "slice/PrintDlgAid.h"
#include "slice/SliceStateDlgAid.h"

namespace {

SliceStateDlgAid* checks()
{
    return Singleton<SliceStateDlgAid>::instance();
}

const QString kInfo = "Information|";

class SliceChecksTest : public SliceViewTest {
protected:
    // Runs the check with the answers given; the boxes seen.
    static QStringList answering(std::vector<ModalScript::Step> answers, const std::function<bool()>& check,
                                 bool expected)
    {
        // The script is built before check() runs, so each box the check opens is answered with
        // the next step, in the order given.
        ModalScript script(std::move(answers));
        EXPECT_EQ(check(), expected);
        // done() is checked after the call. On failure the message lists every box seen, joined by
        // semicolons, to show where the dialogue left the script.
        EXPECT_TRUE(script.done()) << script.seen.join("; ").toStdString();
        // Callers compare this record with the exact texts they expect, in order, so a missing,
        // extra or reworded box fails the test.
        return script.seen;
    }
};

TESTKIT_SUITE_SHARES_PROCESS(SliceChecksTest);

TEST_F(SliceChecksTest, PrintModeNeedsIndependentExtrudersOrBecomesSingle)
{
    // With one cube, the default machine and single mode, the first call below opens no box.
    load({cube("a.stl")});
    const QString question = kInfo + "This printer cannot support dual extruder working independently, convert to "
                                     "print with a single extruder?";
    // The check gets a null parent. Its result says whether slicing may go on.
    const auto run = [] { return checks()->confirmAndAdjustSeparatedExtruder(nullptr); };
    // Single mode on any machine, or duplicate mode with independent extruders: no question.
    EXPECT_EQ(answering({}, run, true), QStringList());
    // With independent extruders, duplicate mode counts as a ditto print and needs no conversion.
    machine(kIndependent);
    graph()->setFrameMode(graph::_FM_DUPLICATE);
    EXPECT_EQ(answering({}, run, true), QStringList());
    EXPECT_TRUE(checks()->isDittoPrint());

    // The twin machine keeps duplicate mode, but that is no ditto print there, so the question
    // comes up.
    machine(kTwin);
    EXPECT_FALSE(checks()->isDittoPrint());
    // No refuses and leaves the print mode as it was.
    EXPECT_EQ(answering({ModalScript::box("No")}, run, false), QStringList{question});
    EXPECT_EQ(graph()->getFrameMode(), graph::_FM_DUPLICATE);
    // Yes converts the scene to single mode and lets slicing go on.
    EXPECT_EQ(answering({ModalScript::box("Yes")}, run, true), QStringList{question});
    EXPECT_EQ(graph()->getFrameMode(), graph::_FM_SINGLE);
}

TEST_F(SliceChecksTest, TowersAreCheckedAgainstThePlateTheMachineAndThePrintMode)
{
    load({cube("a.stl")});
    const auto run = [] { return checks()->confirmAndAdjustPrimeTower(nullptr); };
    const QString offPlate = kInfo + "The Wiping Tower is off the platform, do you want to continue slicing?";
    const QString oneExtruder = kInfo + "The dual extruder wiping tower cannot print correctly on the single extruder "
                                        "printer, do you want to delete wiping tower?";
    const QString ditto = kInfo + "The dual extruder wiping tower cannot print correctly under the Mirror or "
                                  "Duplicate mode, do you want to delete wiping tower?";
    const QString oneTower = kInfo + "The wiping tower number is be setted 2, but there is only one wiping tower "
                                     "added. Continuously slice for two extruders by using one wipper tower?";
    EXPECT_EQ(answering({}, run, true), QStringList()) << "no tower, no question";

    // One extruder, two-tower setting: No keeps the towers and stops.
    graph()->setDoublePrimeTower(true);
    // ASSERT, because the tower counts checked below mean nothing if the add failed.
    ASSERT_TRUE(addTower(graph::_ET_RIGHT));
    EXPECT_EQ(answering({ModalScript::box("No")}, run, false), QStringList{oneExtruder});
    // After No, the single tower is still there.
    EXPECT_EQ(graph()->getPrimeTowerCnt(), 1);
    EXPECT_EQ(answering({ModalScript::box("Yes")}, run, true), QStringList{oneExtruder});
    // After Yes, the tower is gone and slicing goes on.
    EXPECT_EQ(graph()->getPrimeTowerCnt(), 0);

    // Off the plate (a plate made too small for it): No stops before anything else.
    machine(kTwin);
    // With two extruders the one-extruder question no longer applies.
    graph()->setDoublePrimeTower(true);
    // The tower is added again, since the Yes above deleted it.
    ASSERT_TRUE(addTower(graph::_ET_RIGHT));
    // An 8 by 8 plate, 150 high, leaves no room for the tower. The ASSERT confirms the scene is in
    // the state the questions need.
    graph()->setFrameSize(8, 8, 150);
    ASSERT_TRUE(graph()->isPrimeTowerOutOfPlatform());
    // No to the off-plate question returns false at once, with no second box.
    EXPECT_EQ(answering({ModalScript::box("No")}, run, false), QStringList{offPlate});
    // Yes: one tower for two extruders is asked next; Yes makes it serve both.
    EXPECT_EQ(answering({ModalScript::box("Yes"), ModalScript::box("No")}, run, false),
              (QStringList{offPlate, oneTower}));
    // No to the second question stops slicing and leaves the two-tower setting on.
    EXPECT_TRUE(graph()->isDoublePrimeTower());
    EXPECT_EQ(answering({ModalScript::box("Yes"), ModalScript::box("Yes")}, run, true),
              (QStringList{offPlate, oneTower}));
    // Yes turns the two-tower setting off, so the one tower serves both extruders.
    EXPECT_FALSE(graph()->isDoublePrimeTower());
    const DatMachine& twin = DataMgr::machine(kTwin);
    // The twin's own plate size comes back before the next part.
    graph()->setFrameSize(twin.platformSizeX, twin.platformSizeY, twin.platformSizeZ);

    // Duplicate mode on independent extruders with two-tower towers.
    graph()->clearPrimeTower(true);
    // The towers from the twin part are cleared before this machine is chosen.
    machine(kIndependent);
    graph()->setDoublePrimeTower(true);
    ASSERT_TRUE(addTower(graph::_ET_RIGHT));
    // With a tower on each side the one-tower question does not arise. The ditto question follows
    // the off-plate one instead.
    ASSERT_TRUE(addTower(graph::_ET_LEFT));
    graph()->setFrameMode(graph::_FM_MIRROR);
    // (In mirror mode one copy has half the plate: the towers are off it.)
    EXPECT_EQ(answering({ModalScript::box("Yes"), ModalScript::box("No")}, run, false), (QStringList{offPlate, ditto}));
    // No to the ditto question keeps both towers and stops.
    EXPECT_EQ(graph()->getPrimeTowerCnt(), 2);
    EXPECT_EQ(answering({ModalScript::box("Yes"), ModalScript::box("Yes")}, run, true), (QStringList{offPlate, ditto}));
    // Yes deletes both towers.
    EXPECT_EQ(graph()->getPrimeTowerCnt(), 0);
}

TEST_F(SliceChecksTest, ExtrudersInUseCountRaftBrimAndSupportsByTheirSide)
{
    load({cube("a.stl")});
    machine(kTwin);
    // Each case changes a default profile and states which extruders the check must report in use.
    // The one cube sits on the right.
    struct Case {
        const char* name;
        std::function<void(SliceProfile&)> set;
        bool right, left;
    };
    // Extruder type 2 is the left and type 1 the right (see the raft after the loop). Type 0
    // follows the models. Raft and brim count only while their switch is on, and a support type of
    // 2 adds nothing in a profile without supports.
    const Case cases[] = {
        {"models on the right", [](SliceProfile&) {}, true, false},
        {"raft on the left", [](SliceProfile& p) { p.raftEnable = true; p.raftExtruderType = 2; }, true, true},
        {"raft switched off", [](SliceProfile& p) { p.raftEnable = false; p.raftExtruderType = 2; }, true, false},
        {"brim on the left", [](SliceProfile& p) { p.brimEnable = true; p.brimExtruderType = 2; }, true, true},
        {"automatic brim", [](SliceProfile& p) { p.brimEnable = true; p.brimExtruderType = 0; }, true, false},
        {"supports on the left without supports", [](SliceProfile& p) { p.supportExtruderType = 2; }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SliceProfile p;
        c.set(p);
        // Both flags start false for every case.
        bool right = false, left = false;
        checks()->getExtruderUsedEx(p, right, left);
        EXPECT_EQ(right, c.right);
        EXPECT_EQ(left, c.left);
    }
    // All models move to the left. A raft on the right (type 1) then brings in the right extruder
    // as well.
    allOn(graph::_ET_LEFT);
    SliceProfile p;
    p.raftEnable = true;
    p.raftExtruderType = 1;
    bool right = false, left = false;
    checks()->getExtruderUsedEx(p, right, left);
    EXPECT_TRUE(right);
    EXPECT_TRUE(left);
    // Duplicate mode reports both sides even for a profile that sets no extruder.
    graph()->setFrameMode(graph::_FM_DUPLICATE);
    SliceProfile plain;
    checks()->getExtruderUsedEx(plain, right, left);
    EXPECT_TRUE(right && left) << "both print in duplicate mode";
}

TEST_F(SliceChecksTest, PrintRangeIsAskedAboutBeforeAndAfterTheEnlargingSettings)
{
    const QString offPlatform = kInfo + "Models are off the platform, do you want to continue slicing?";
    const QString enlarged = kInfo + "Continue to slice or not when the model is out of the print range after "
                                     "enabling any of these functions (Raft, Support Horizontal Expansion, Fuzzy "
                                     "Skin, External Compensation, Material Shrinkage Compensation, Z Compensation "
                                     "or Z Hop)?";
    // This line is appended to either question when two extruders are in use on a machine whose X
    // range shrinks for them.
    const QString narrowLine = "\nX-axis print range is 130mm when printing with two extruders.";
    SliceProfile plain;
    // travelLift 1 is what the conversion makes of the always-off z-hop mode (the travel lift
    // cases map mode 2 to 1). So with this profile the z-hop height must not count.
    engine::SliceProfile liftOff;
    liftOff.config.travel.travelLift = 1;
    // Both lambdas hold plain by reference, so each later change to plain reaches the next call.
    const auto raw = [&plain] { return checks()->confirmPrintRangeRaw(nullptr, plain); };
    const auto sliced = [&plain, &liftOff] { return checks()->confirmPrintRangeSliced(nullptr, plain, liftOff); };

    // A box 140 mm tall in the default 150 mm frame, standing on the plate.
    load({box("tall.stl", 20, 20, 140)});
    placeModel(0, 0, 0);
    // Nothing sticks out and nothing enlarges the model, so neither check asks.
    EXPECT_EQ(answering({}, raw, true), QStringList());
    EXPECT_EQ(answering({}, sliced, true), QStringList()) << "nothing enlarges it";
    // A raft of 0.4 + 0.3 x 2 + 0.2 x 2 = 1.4 mm lifts the top out of the 150 mm frame.
    placeModel(0, 0, 0, 9);
    // Raised by 9, the box tops out at 149 mm. The 1.4 mm raft takes it to 150.4 mm, past 150.
    plain.raftEnable = true;
    plain.raftBottomHeight = 0.4f;
    plain.raftMiddleHeight = 0.3f;
    plain.raftMiddleCnt = 2;
    plain.raftTopHeight = 0.2f;
    plain.raftTopCnt = 2;
    // The sliced check weighs the raft: No stops and Yes goes on.
    EXPECT_EQ(answering({ModalScript::box("No")}, sliced, false), QStringList{enlarged});
    EXPECT_EQ(answering({ModalScript::box("Yes")}, sliced, true), QStringList{enlarged});
    plain.raftEnable = false;
    // The lift counts unless it is always off.
    plain.zHopHeight = 2;
    // A 2 mm z-hop would reach 151 mm, but with the lift always off it adds nothing.
    EXPECT_EQ(answering({}, sliced, true), QStringList());
    engine::SliceProfile liftOn;
    // travelLift 0, the always-on value, makes the same 2 mm count.
    liftOn.config.travel.travelLift = 0;
    EXPECT_EQ(answering({ModalScript::box("Yes")},
                        [&plain, &liftOn] { return checks()->confirmPrintRangeSliced(nullptr, plain, liftOn); }, true),
              QStringList{enlarged});
    // Floating above the plate: the raw check asks; a scene already out is not asked again.
    placeModel(0, 0, 0, 5);
    // At 5 mm up the top is at 145 mm, inside the frame. The raw check still asks, because the
    // model floats above the plate.
    EXPECT_EQ(answering({ModalScript::box("No")}, raw, false), QStringList{offPlatform});
    EXPECT_EQ(answering({ModalScript::box("Yes")}, raw, true), QStringList{offPlatform});
    // At 20 mm up the top is at 160 mm, out already without any enlarging setting, so the sliced
    // check stays silent.
    placeModel(0, 0, 0, 20);
    EXPECT_EQ(answering({}, sliced, true), QStringList());

    // Two extruders printing across 140 mm on a machine that has 130 then.
    graph()->newProj();
    // On this machine two extruders get only 130 mm of X.
    machine(kNarrow);
    load({cube("r.stl"), cube("l.stl")});
    // The centres are at -60 and 60 mm, 120 mm apart.
    placeModel(0, -60, 0);
    placeModel(1, 60, 0);
    EXPECT_EQ(answering({}, raw, true), QStringList()) << "one extruder: the whole X range";
    // With model 1 on the left both extruders work, so the narrower range applies and the extra
    // line joins the question.
    modelOn(1, graph::_ET_LEFT);
    EXPECT_TRUE(checks()->hasDblExtruderSizeDiffX(plain));
    EXPECT_EQ(answering({ModalScript::box("No")}, raw, false), QStringList{offPlatform + narrowLine});
    // Within 130 mm: fine, until a fuzzy skin widens the models.
    placeModel(0, -50, 0);
    // Centres 100 mm apart bring the pair within 130 mm.
    placeModel(1, 50, 0);
    EXPECT_EQ(answering({}, raw, true), QStringList());
    // A 6 mm fuzzy skin widens the models past that range again. The sliced check asks, with the
    // same extra line.
    plain.fuzzyEnable = true;
    plain.fuzzyThickness = 6;
    EXPECT_EQ(answering({ModalScript::box("Yes")}, sliced, true), QStringList{enlarged + narrowLine});
    // Duplicate mode does not use the two-extruder X limit.
    graph()->setFrameMode(graph::_FM_DUPLICATE);
    EXPECT_FALSE(checks()->hasDblExtruderSizeDiffX(plain)) << "not in duplicate mode";
}

TEST_F(SliceChecksTest, TemperatureQuestionNamesTheThresholdAndTheNozzle)
{
    // 240 is the threshold the question quotes.
    const auto ask = [] { return checks()->showOverTempMsg(nullptr, 240); };
    // The built-in machine has the high-temperature nozzle.
    EXPECT_EQ(answering({ModalScript::box("Yes")}, ask, true),
              QStringList{kInfo + "NOW extruder temperature is over 240℃ please make sure that the nozzle of printer "
                                  "is specific high-temperature nozzle; Otherwise it will cause damage to the 3D "
                                  "Printer. Is it continuing to slice?"});
    // This machine gets the other wording, about long runs at high temperature. No stops slicing.
    machine(kFeatures);
    EXPECT_EQ(answering({ModalScript::box("No")}, ask, false),
              QStringList{kInfo + "Warning: Running your extruder at a high temperature for a long time may damage "
                                  "the extruder (Over 240℃). Is it continuing to slice?"});
}

// ---- before printing --------------------------------------------------------

class PrintChecksTest : public SliceChecksTest {
protected:
    // Closes every connection the test opened, then waits until none reports connected. The
    // simulators in m_printers are destroyed only with the fixture, after this, so they still
    // answer while the connections close.
    void TearDown() override
    {
        for (int id : m_ids)
            Singleton<MultiComMgr>::instance()->closeConnection(id);
        waitUntil([this] {
            return std::none_of(m_ids.begin(), m_ids.end(),
                                [](int id) { return Singleton<MultiComMgr>::instance()->isConnected(id); });
        });
        SliceChecksTest::TearDown();
    }
    // A simulated printer of the tools given, connected and made current.
    int connect(int tools)
    {
        // Starts from ownMachine()'s config, with only the tool count and print rate changed.
        sim::PrinterConfig cfg = ownMachine();
        cfg.tools = tools;
        cfg.print_rate = 50;  // still printing when the test looks
        m_printers.push_back(std::make_unique<SimPrinter>(cfg));
        EXPECT_TRUE(m_printers.back()->started);
        MultiComMgr* coms = Singleton<MultiComMgr>::instance();
        // Connects over loopback to the port the simulator listens on.
        const int id = coms->openConnection("127.0.0.1", m_printers.back()->sim.port());
        // Recorded so TearDown can close it.
        m_ids.push_back(id);
        // Waits until the connection is ready and has reported a nonzero tool count, which the
        // print checks compare with the file.
        EXPECT_TRUE(waitUntil([coms, id] {
            std::vector<int> ready;
            coms->getReadyConnections(ready);
            return std::find(ready.begin(), ready.end(), id) != ready.end() && coms->dat(id).info.toolCount != 0;
        }));
        // checkGcodePrintable is given no connection. Making this one current is what lets
        // connect(2) further down change its answer.
        coms->setCurrentConnection(id);
        return id;
    }
    static PrintDlgAid* print() { return Singleton<PrintDlgAid>::instance(); }

    // One simulator per connect() call, owned for the life of the test.
    std::vector<std::unique_ptr<SimPrinter>> m_printers;
    // Connection ids in the order they were opened.
    std::vector<int> m_ids;
};

TESTKIT_SUITE_SHARES_PROCESS(PrintChecksTest);

TEST_F(PrintChecksTest, PreviewedFileIsCheckedForExtrudersRangeAndPrintMode)
{
    const QString warn = "Warning|";
    const auto check = [] { return print()->checkGcodePrintable(nullptr); };
    // A printer with one tool.
    connect(1);
    // One extruder's file inside the frame.
    const QString inside = path("inside.gcode");
    // A one-extruder file that fits the frame passes without a box.
    writeGcode(inside, 3);
    load({inside});
    EXPECT_EQ(answering({}, check, true), QStringList());
    // Out of the frame.
    const QString outside = path("outside.gcode");
    // The extra arguments put this file out of the frame, as the expected warning shows. OK is the
    // only answer, and the check refuses.
    writeGcode(outside, 3, 200, 0);
    load({outside});
    EXPECT_EQ(answering({ModalScript::box("OK")}, check, false),
              QStringList{warn + "The printing file is out of the print range, the printer cannot print it. "});
    // Duplicate mode on a machine without independent extruders: no frame test.
    graph()->setFrameMode(graph::_FM_DUPLICATE);
    // Here the extruder check comes first and its warning replaces the frame warning.
    EXPECT_EQ(answering({ModalScript::box("OK")}, check, false),
              QStringList{warn + "This printer cannot support dual extruder working independently, being unable to "
                                 "print this gcode."});
    // Independent extruders: the frame decides in any mode.
    machine(kIndependent);
    // On independent extruders duplicate mode passes that check, so the out-of-frame warning
    // returns.
    EXPECT_EQ(answering({ModalScript::box("OK")}, check, false),
              QStringList{warn + "The printing file is out of the print range, the printer cannot print it. "});
    // Back to single mode for the rest of the test.
    graph()->setFrameMode(graph::_FM_SINGLE);

    // A file that prints with the left extruder (tool 1) needs a printer of two tools.
    const QString dual = path("dual.gcode");
    // The file is written by hand so its tool change is known exactly.
    QFile f(dual);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // M108 T1 selects tool 1 before the beads, so the preview counts their material on the left.
    // The ASSERT confirms this before the check is judged.
    f.write(";layer:0.2\nM108 T1\nG1 X0 Y0 Z0.2 F3000\nG1 X10 Y0 E1 F1800\nG1 X10 Y10 E2\n");
    f.close();
    load({dual});
    ASSERT_GT(graph()->getGcodeEstimatedMaterial(graph::_ET_LEFT), 0.000001f);
    // The current printer has only one tool.
    EXPECT_EQ(answering({ModalScript::box("OK")}, check, false),
              QStringList{warn + "Dual-extrusion gcode can't print on a single-extruder printer."});
    // A second printer, with two tools, becomes current and the same file passes.
    connect(2);
    EXPECT_EQ(answering({}, check, true), QStringList());
}

TEST_F(PrintChecksTest, FrameTestJudgesTheBeadsNotTheMovesThatLayNothingDown)
{
    connect(1);
    // A 0.27 mm first layer under 0.3 mm layers: the next layer starts with a retraction and
    // the lift from the first layer's Z, with the new layer's depth, 0.03 mm under the plate.
    const QByteArray firstLayer = ";layer:0.27\nG1 X0 Y0 Z0.27 F3000\nG1 X10 Y0 E1 F1800\nG1 X10 Y10 E2\n";
    // A layer 0.3 mm deep: it retracts, lifts to 0.57, travels, then lays beads at Z 0.57.
    const QByteArray nextLayer = ";layer:0.3\nG1 E1.5 F1800\nG1 Z0.57 F420\nG1 X0 Y0 F7200\nG1 E2 F1800\n"
                                 "G1 X10 Y0 E3 F1800\nG1 X10 Y10 E4\n";
    struct Case {
        const char* name;
        QByteArray gcode;
        bool printable;
    };
    // Moves without E lay nothing, so the travel out to X 80 is allowed. The same point reached
    // with E3 is a bead, and it is refused.
    const Case cases[] = {
        {"thicker layer starting at the last layer's Z", firstLayer + nextLayer, true},
        {"travel past the plate's edge", firstLayer + "G1 X80 Y0 F7200\nG1 X10 Y10 F7200\n" + nextLayer, true},
        {"a bead past the plate's edge", firstLayer + "G1 X80 Y10 E3 F1800\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case writes the same path. Truncate drops an earlier, longer case's leftover
        // bytes.
        const QString file = path("layers.gcode");
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.gcode);
        f.close();
        load({file});
        // An OK answer is given only where the warning is expected.
        const std::vector<ModalScript::Step> answers =
            c.printable ? std::vector<ModalScript::Step>{} : std::vector<ModalScript::Step>{ModalScript::box("OK")};
        const QStringList seen = answering(answers, [] { return print()->checkGcodePrintable(nullptr); }, c.printable);
        EXPECT_EQ(seen, c.printable ? QStringList()
                                    : QStringList{"Warning|The printing file is out of the print range, the printer "
                                                  "cannot print it. "});
    }
}

TEST_F(PrintChecksTest, SendChecksTheNameAndThePrinterAndUploadsTheFileByteForByte)
{
    const int id = connect(1);
    const QString file = path("part.gcode");
    // The file's exact bytes are read back below for the upload comparison.
    writeGcode(file, 40);
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // Kept to compare with what the printer stores.
    const QByteArray bytes = in.readAll();
    // Builds one check per name. The inner lambda holds file by reference, and file outlives every
    // call in this test.
    const auto send = [&file, id](const QString& name) {
        return [&file, id, name] { return print()->startPrint(file, name, id); };
    };
    // 33 + 6 = 39 bytes, over the 36-byte limit. The warning quotes only the file name, without
    // the folder in front of it.
    const QString name37 = QString(33, 'n') + ".gcode";
    EXPECT_EQ(answering({ModalScript::box("OK")}, send("/some/folder/" + name37), false),
              QStringList{"Warning|The name length of " + name37 +
                          " reaches the 36-byte limit, please shorten the length and reload the file before "
                          "printing."});
    // Refused before any upload, so the simulator holds no file.
    EXPECT_TRUE(m_printers[0]->sim.files().empty());

    // 30 + 6 = 36 bytes, exactly the limit, is accepted.
    const QString name36 = QString(30, 'p') + ".gcode";
    // The spy is in place before the send, so the completion signal cannot be missed.
    QSignalSpy done(Singleton<MultiSendMgr>::instance(), &MultiSendMgr::sendMultiGcodeDone);
    EXPECT_EQ(answering({}, send(name36), true), QStringList());
    // Allows up to 30 seconds for the one completion.
    ASSERT_TRUE(waitUntil([&done] { return done.count() == 1; }, 30000));
    const auto files = m_printers[0]->sim.files();
    // The printer stores uploads under 0:/user/ with the name as given.
    const std::string stored = "0:/user/" + name36.toStdString();
    ASSERT_EQ(files.count(stored), 1u);
    // The stored content must equal the local file byte for byte.
    EXPECT_TRUE(QByteArray::fromStdString(files.at(stored)) == bytes);

    // Printing now: the next send is refused before any upload.
    ASSERT_TRUE(waitUntil([id] { return Singleton<MultiComMgr>::instance()->dat(id).status.state == MachinePrinting; },
                          10000));
    // The slow print rate set in connect() keeps the printer busy at this point.
    EXPECT_EQ(answering({ModalScript::box("OK")}, send("again.gcode"), false),
              QStringList{"Warning|Machine is busy, pending..."});
    EXPECT_EQ(m_printers[0]->sim.files().count("0:/user/again.gcode"), 0u);
    // Still only the first upload.
    EXPECT_EQ(m_printers[0]->sim.files().size(), 1u);
}

}  // namespace
