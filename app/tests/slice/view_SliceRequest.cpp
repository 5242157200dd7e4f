// The slice request: the questions before slicing with their answers and the
// adjustments they make, the checks of printing one model at a time, and a
// request that passes them all ending in a run of the engine.
#include <cmath>
#include <functional>
#include <limits>

#include "SliceViewTestKit.h"
#include "back/base/PathMgr.h"
#include "slice/SliceDlgBase.h"

namespace {

// Each expected box is written as its title, a bar and its text, the form in which ModalScript and
// BoxAnswerer record the boxes they meet.
const QString kConvert = "Information|Dual-extrusion models will not print correctly on a single-extruder printer. "
                         "Convert to print with a single extruder?";
const QString kVase = "Information|Use support in printing Vase models, may lead to printing failure because of the "
                      "possible dangling internal support, continue to slice?";
const QString kWall = "Information|Add wall or not? Suggest that add wall to scrape oozing from idle extruder in dual "
                      "extrusion printing.";
const QString kWallRaft = "Information|A Raft or Brim is suggested for fixing Walls onto the plate. Would you like to "
                          "add a Raft or Brim ?";
const QString kTreeRaft = "Information|A Raft or Brim is suggested for fixing Treelike Supports onto the plate. Would "
                          "you like to add a Raft or Brim?";
const QString kHot = "Information|NOW extruder temperature is over 240℃ please make sure that the nozzle of printer is "
                     "specific high-temperature nozzle; Otherwise it will cause damage to the 3D Printer. Is it "
                     "continuing to slice?";

// The top and bottom thicknesses as the question prints them, e.g. 0.1 mm layers with two top
// layers give "0.2".
QString thin(const QString& top, const QString& bottom)
{
    return "Information|The thickness of top/bottom layer is too thin to print well (" + top + "mm/" + bottom +
           "mm), do you want to slice?";
}

QString oneAtATime(const QString& text)
{
    return "Warning|" + text;
}

// Base-dialog checks over the scene that SliceViewTest builds, with the modal boxes they raise
// answered by script.
class SliceRequestTest : public SliceViewTest {
protected:
    // The base dialog over the current machine, its rows filled.
    std::unique_ptr<SliceDlgBase> dialog()
    {
        // The rows are filled before any check so that the dialog matches the machine chosen just
        // before.
        auto dlg = std::make_unique<SliceDlgBase>(nullptr, false);
        dlg->updateNozzleSizeCmb();
        dlg->updateMaterialsFilamentSizes();
        return dlg;
    }
    // Two cubes 60 mm apart in Y, the second on the extruder given.
    void twoCubes(graph::ExtruderType second = graph::_ET_RIGHT, float height = 20)
    {
        // With placeModel at y = -50 and y = 30, the cubes' centres are 80 mm apart, leaving 60 mm
        // between their faces.
        load({box("first.stl", 20, 20, height), box("second.stl", 20, 20, height)});
        placeModel(0, 0, -50);
        placeModel(1, 0, 30);
        modelOn(1, second);
    }
    bool treeSupports()
    {
        // True only when the loaded project carries supports and they are of the tree type; the
        // tree cases assert on it.
        supportedProject("tree.kvx", 0);
        return graph()->getModelSupportCnt() > 0 && graph()->getCurrentSupportType() == support::Tree;
    }
};

TESTKIT_SUITE_SHARES_PROCESS(SliceRequestTest);

TEST_F(SliceRequestTest, ConversionToOneExtruderIsAskedFirstAndKeptAfterALaterNo)
{
    load({cube("a.stl")});
    allOn(graph::_ET_LEFT);
    auto dlg = dialog();
    SliceProfile p;
    p.layerHeight = 0.1f;
    p.fillTopSolidCnt = 2;
    graph::ModelPtrs models;
    graph()->getModelList(models);
    {
        // A No to the conversion ends the request before any other question, and no model changes
        // extruder.
        ModalScript script({ModalScript::box("No")});
        EXPECT_FALSE(dlg->confirmAndAdjustProfile(p, models));
        EXPECT_EQ(script.seen, QStringList{kConvert});
    }
    bool right = false, left = false;
    graph()->getExtruderUsed(right, left);
    EXPECT_TRUE(left) << "a No changes no model";
    {
        // Yes moves the model to the right extruder, then the thin top question follows, and its
        // No refuses the slice.
        ModalScript script({ModalScript::box("Yes"), ModalScript::box("No")});
        EXPECT_FALSE(dlg->confirmAndAdjustProfile(p, models));
        EXPECT_EQ(script.seen, (QStringList{kConvert, thin("0.2", "0.47")}));
    }
    // The flags come back right first, then left.
    graph()->getExtruderUsed(right, left);
    EXPECT_TRUE(right);
    EXPECT_FALSE(left) << "the conversion stays after the later No";
}

TEST_F(SliceRequestTest, QuestionsBeforeSlicingAreAskedByTheSceneAndTheProfile)
{
    struct Case {
        const char* name;
        std::function<void()> scene;
        std::function<void(SliceProfile&)> profile;
        std::vector<ModalScript::Step> answers;
        QStringList seen;
        bool result;
        std::function<void(const SliceProfile&)> after;
    };
    // Answers are given in order, one for each box; a case that expects no box has none to give.
    const auto yes = ModalScript::box("Yes");
    const auto no = ModalScript::box("No");
    const auto none = [](SliceProfile&) {};
    const auto unchanged = [](const SliceProfile&) {};
    const auto oneCube = [this] { load({cube("a.stl")}); };
    const auto bothSides = [this] {
        machine(kTwin);
        twoCubes(graph::_ET_LEFT);
    };
    const auto tree = [this] { ASSERT_TRUE(treeSupports()); };
    // Thresholds traced by the cases: two top layers of 0.1 mm (0.2 mm) ask about a thin top, but
    // zero top and bottom layers ask nothing; a single 0.3 mm bottom layer asks, 0.4 mm does not;
    // 240 degrees passes, 241 and NaN ask; a 250 degree layer temperature asks even with layer
    // temperatures off; the unused left extruder at 260 asks nothing.
    const Case cases[] = {
        {"thin top, Yes", oneCube, [](SliceProfile& p) { p.layerHeight = 0.1f; p.fillTopSolidCnt = 2; p.fillBottomSolidCnt = 0; },
         {yes}, {thin("0.2", "0")}, true, unchanged},
        {"thin top, No", oneCube, [](SliceProfile& p) { p.layerHeight = 0.1f; p.fillTopSolidCnt = 2; },
         {no}, {thin("0.2", "0.47")}, false, unchanged},
        {"no solid layers", oneCube,
         [](SliceProfile& p) { p.layerHeight = 0.05f; p.fillTopSolidCnt = 0; p.fillBottomSolidCnt = 0; }, {}, {},
         true, unchanged},
        {"one bottom layer of 0.3", oneCube,
         [](SliceProfile& p) { p.fillTopSolidCnt = 0; p.fillBottomSolidCnt = 1; p.firstLayerHeight = 0.3f; }, {yes},
         {thin("0", "0.3")}, true, unchanged},
        {"one bottom layer of 0.4", oneCube,
         [](SliceProfile& p) { p.fillTopSolidCnt = 0; p.fillBottomSolidCnt = 1; p.firstLayerHeight = 0.4f; }, {}, {},
         true, unchanged},
        {"vase with supports, No", tree, [](SliceProfile& p) { p.vaseMode = true; }, {no}, {kVase}, false, unchanged},
        {"vase with supports, Yes, then tree raft ignored", tree, [](SliceProfile& p) { p.vaseMode = true; },
         {yes, ModalScript::box("Ignore")}, {kVase, kTreeRaft}, true,
         [](const SliceProfile& p) { EXPECT_FALSE(p.raftEnable || p.brimEnable); }},
        {"tree supports get a brim", tree, none, {ModalScript::box("Add Brim")}, {kTreeRaft}, true,
         [](const SliceProfile& p) { EXPECT_TRUE(p.brimEnable); EXPECT_EQ(p.brimExtruderType, 1); }},
        {"a raft already on", tree, [](SliceProfile& p) { p.raftEnable = true; }, {}, {}, true, unchanged},
        {"both sides get a wall and a raft", bothSides, none, {yes, ModalScript::box("Add Raft")}, {kWall, kWallRaft},
         true, [](const SliceProfile& p) {
             // The raft goes on extruder type 1 when both sides print; with only left models, as
             // in the next case, it goes on type 2.
             EXPECT_TRUE(p.wallEnable);
             EXPECT_TRUE(p.raftEnable);
             EXPECT_EQ(p.raftExtruderType, 1);
         }},
        {"no wall", bothSides, none, {no}, {kWall}, true, [](const SliceProfile& p) { EXPECT_FALSE(p.wallEnable); }},
        {"a wall of the profile, models on the left: raft on the left",
         [this] { machine(kTwin); load({cube("a.stl")}); allOn(graph::_ET_LEFT); },
         [](SliceProfile& p) { p.wallEnable = true; }, {ModalScript::box("Add Raft")}, {kWallRaft}, true,
         [](const SliceProfile& p) { EXPECT_TRUE(p.raftEnable); EXPECT_EQ(p.raftExtruderType, 2); }},
        {"a tower: no wall question", [this, bothSides] { bothSides(); ASSERT_TRUE(addTower(graph::_ET_RIGHT)); graph()->setDoublePrimeTower(false); },
         none, {}, {}, true, unchanged},
        {"one at a time: no wall question, the check refuses both extruders", bothSides,
         [](SliceProfile& p) { p.sequentialPrinting = true; }, {ModalScript::box("OK")},
         {oneAtATime("Printing one at a time does not support to use both extruders.")}, false, unchanged},
        {"temperature at the threshold", oneCube, [](SliceProfile& p) { p.extruderTemp0 = 240; }, {}, {}, true,
         unchanged},
        {"one degree above, No", oneCube, [](SliceProfile& p) { p.extruderTemp0 = 241; }, {no}, {kHot}, false,
         unchanged},
        {"temperature not a number", oneCube, [](SliceProfile& p) { p.extruderTemp0 = std::nanf(""); }, {yes}, {kHot},
         true, unchanged},
        {"a layer above with layer temperatures off", oneCube,
         [](SliceProfile& p) { p.layerTempsEnable = false; p.layerExtruderTemps0 = {{5, 8, 250}}; }, {yes}, {kHot},
         true, unchanged},
        {"the unused left extruder above", oneCube, [](SliceProfile& p) { p.extruderTemp1 = 260; }, {}, {}, true,
         unchanged},
        {"wall and brim kept after a later No", bothSides, [](SliceProfile& p) { p.extruderTemp1 = 250; },
         {yes, ModalScript::box("Add Brim"), no}, {kWall, kWallRaft, kHot}, false, [](const SliceProfile& p) {
             // The wall and brim answered for before the temperature No stay in the profile even
             // though the request returns false.
             EXPECT_TRUE(p.wallEnable);
             EXPECT_TRUE(p.brimEnable);
         }},
    };
    // Each case starts from a new project without a prime tower on the one-extruder machine; the
    // scene runs after this, so a scene that picks the two-extruder machine overrides it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        graph()->newProj();
        graph()->clearPrimeTower(true);
        machine(kOneExtruder);
        c.scene();
        // The dialog is built after the scene, so its rows follow whatever machine the scene left
        // current.
        auto dlg = dialog();
        SliceProfile p;
        c.profile(p);
        graph::ModelPtrs models;
        graph()->getModelList(models);
        ModalScript script(c.answers);
        // The return value, the boxes in their order and the adjusted profile are all checked for
        // each case.
        EXPECT_EQ(dlg->confirmAndAdjustProfile(p, models), c.result);
        EXPECT_EQ(script.seen, c.seen);
        c.after(p);
    }
}

TEST_F(SliceRequestTest, OneAtATimeChecksRefuseWhatCannotPrintSoAndOrderTheRest)
{
    // The title prefix that every refusal box carries.
    const QString warn = "Warning|";
    struct Case {
        const char* name;
        std::function<void()> scene;
        std::function<void(SliceProfile&)> profile;
        QString refusal;  // empty: passes
    };
    const auto two = [this] { twoCubes(); };
    // Two 20 mm cubes 60 mm apart pass by default, but a tower, a wall or pauses refuse; a single
    // model passes even with a wall. Moving the second cube to y = -20 leaves only 10 mm between
    // them; at 40 mm tall the pair is refused for the gantry. A 30 mm pre-extrusion margin, or
    // raft or brim margins of 31 mm, overlap across the 60 mm gap.
    const Case cases[] = {
        {"one model", [this] { load({cube("a.stl")}); }, [](SliceProfile& p) { p.wallEnable = true; }, ""},
        {"a tower", [this, two] { two(); ASSERT_TRUE(addTower(graph::_ET_RIGHT)); graph()->setDoublePrimeTower(false); },
         [](SliceProfile&) {}, "Printing one at a time does not support Wiping Tower."},
        {"a wall", two, [](SliceProfile& p) { p.wallEnable = true; }, "Printing one at a time does not support Wall."},
        {"pauses", two, [](SliceProfile& p) { p.layerPauses = {20}; },
         "Printing one at a time does not support to pause at heights."},
        {"too close", [this] { twoCubes(); placeModel(1, 0, -20); }, [](SliceProfile&) {},
         "The extruder will collide with models when printing one at a time. Please make space between models bigger."},
        {"two too tall", [this] { twoCubes(graph::_ET_RIGHT, 40); }, [](SliceProfile&) {},
         "The gantry will collide with models when printing one at a time. Please lower the models."},
        {"pre-extrusions overlap", two, [](SliceProfile& p) { p.preExtrudeMargin = 30; },
         "Pre-extrusions of models will overlap. Please make space between models bigger."},
        {"rafts overlap", two, [](SliceProfile& p) { p.raftEnable = true; p.raftMargin = 31; },
         "Rafts of models will overlap. Please make space between models bigger."},
        {"brims overlap", two, [](SliceProfile& p) { p.brimEnable = true; p.brimMargin = 31; },
         "Brims of models will overlap. Please make space between models bigger."},
        {"room enough", two, [](SliceProfile&) {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        graph()->newProj();
        graph()->clearPrimeTower(true);
        c.scene();
        auto dlg = dialog();
        SliceProfile p;
        // One at a time is switched on before each case's own edits, so no case can turn it off by
        // accident.
        p.sequentialPrinting = true;
        c.profile(p);
        graph::ModelPtrs models, before;
        graph()->getModelList(models);
        before = models;
        // Only a refused case gets an OK answer; a passing case that raised any box would show it
        // in seen.
        ModalScript script(c.refusal.isEmpty() ? std::vector<ModalScript::Step>{}
                                               : std::vector<ModalScript::Step>{ModalScript::box("OK")});
        EXPECT_EQ(dlg->confirmAndAdjustProfileSeq(p, models), c.refusal.isEmpty());
        EXPECT_EQ(script.seen, c.refusal.isEmpty() ? QStringList() : QStringList{warn + c.refusal});
        // A passing request reorders the list it was given; with two models, the back one comes
        // first.
        if (c.refusal.isEmpty() && before.size() == 2) {
            // From the back: the cube at y = 30 first.
            ASSERT_EQ(models.size(), 2u);
            EXPECT_EQ(models[0], before[1]);
            EXPECT_EQ(models[1], before[0]);
        }
    }
}

TEST_F(SliceRequestTest, RequestThatPassesEveryCheckSlicesTheConvertedProfileWithTheEngine)
{
    load({cube("a.stl")});
    auto dlg = dialog();
    SliceProfile p;
    p.layerHeight = 0.25f;
    p.firstLayerHeight = 0.3f;
    p.shellCnt = 3;
    p.extruderTemp0 = 215;
    p.fillDensity = 0.2f;
    QObject context;
    bool finished = false;
    // Connected before doSlice so that a quick finish is not missed; context ends the connection
    // when the test returns.
    QObject::connect(aid(), &SliceDlgAid::sliceProcFinished, &context, [&finished] { finished = true; });
    // With no answers, any box the request raises is only collected, and the check below fails on
    // it.
    BoxAnswerer none({});
    ASSERT_TRUE(dlg->doSlice(p));
    ASSERT_TRUE(spinUntil([&finished] { return finished; }, 120000));
    EXPECT_TRUE(none.boxes.isEmpty()) << none.boxes.join("; ").toStdString();
    GxFile gx;
    ASSERT_TRUE(gx.read(aid()->previewPath()));
    EXPECT_TRUE(gx.bytes.startsWith("xgcode 1.0"));
    // Reads a little-endian 16-bit value at a byte offset in the preview file's header.
    const auto u16 = [&gx](int at) { return qFromLittleEndian<quint16>(gx.bytes.constData() + at); };
    // The 0.25 mm layer height is stored in micrometres as 250, and the 0.2 infill density as 20.
    EXPECT_EQ(u16(42), 250) << "layer height in micrometres";
    EXPECT_EQ(u16(44), 20) << "infill density";
    EXPECT_EQ(u16(46), 3) << "shells";
    // extruderTemp0 lands in the right extruder's field, 215.
    EXPECT_EQ(u16(52), 215) << "right temperature";
    EXPECT_EQ(quint8(gx.bytes[56]), 1) << "the right material, PLA";
    EXPECT_TRUE(gx.gcode().contains("G1"));
}

TEST_F(SliceRequestTest, RequestRefusedBeforeTheRunSlicesNothing)
{
    load({cube("a.stl")});
    placeModel(0, 0, 0, 5);
    auto dlg = dialog();
    SliceProfile p;
    ModalScript script({ModalScript::box("No")});
    // The No to the off-platform question refuses the request before the engine runs, so no task
    // is busy and no temporary G-code is left.
    EXPECT_FALSE(dlg->doSlice(p));
    EXPECT_EQ(script.seen, QStringList{"Information|Models are off the platform, do you want to continue slicing?"});
    EXPECT_FALSE(tasks()->isBusy());
    EXPECT_FALSE(aid()->tmpGcodeValid());
}

}  // namespace
