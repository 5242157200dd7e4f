// The conversion of a slice profile into the engine's: every value on its
// engine key, lists by their switches, fans and travel lift by machine, the
// base file with the machine's values, materials, towers and extruders.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

#include <unistd.h>

#include "SliceViewTestKit.h"
#include "back/base/PathMgr.h"
#include "kit/WidgetUtils.h"
#include "slice/SliceDlgBase.h"

namespace {

using P = SliceProfile;
using E = engine::SliceProfile;
using List = std::vector<std::pair<int, float>>;

// Turns slice profiles into engine profiles the way a slice request does, through a fresh dialog
// each time. One cube is loaded first, and the automatic cases show it is on the right extruder.
class SliceConvertViewTest : public SliceViewTest {
protected:
    void SetUp() override
    {
        SliceViewTest::SetUp();
        // Every conversion below has this one model unless a test changes the scene.
        load({cube("a.stl")});
    }
    std::unique_ptr<SliceDlgBase> dialog()
    {
        auto dlg = std::make_unique<SliceDlgBase>(nullptr, false);
        // The nozzle and material boxes are filled before anything reads them. getMaterialProfile
        // takes the chosen materials from these boxes: the PVA case sets materialCmb(1) and gets
        // PVA.
        dlg->updateNozzleSizeCmb();
        dlg->updateMaterialsFilamentSizes();
        return dlg;
    }
    // The engine profile of p as a slice request builds it.
    E converted(const P& p)
    {
        // A fresh dialog per call, so nothing chosen for one conversion carries over to the next.
        auto dlg = dialog();
        E e;
        // The base file comes first, then materials and towers, and convertProfile last. Where
        // convertProfile writes nothing, as for fan speed on a machine without fan switches, the
        // base file's value stays.
        EXPECT_TRUE(dlg->getBaseProfile(e));
        dlg->getMaterialProfile(e);
        dlg->getPrimeTowerProfile(e);
        dlg->convertProfile(p, e);
        return e;
    }
};

TESTKIT_SUITE_SHARES_PROCESS(SliceConvertViewTest);

TEST_F(SliceConvertViewTest, EveryProfileValueReachesItsEngineKey)
{
    // name labels the trace, set changes a default profile, and check reads the converted result.
    struct Row {
        const char* name;
        std::function<void(P&)> set;
        std::function<void(const E&)> check;
    };
    // Whole-number engine keys drop the fraction: 209.9 becomes 209 and 61.5 becomes 61. The
    // preheat time is multiplied by 60, so 1.5 gives 90. Some codes are remapped: shell order 0,
    // 1, 2 becomes plan type 1, 2, 0, and start mode 1, 2, 0 becomes 0, 1, 4. Fill patterns 1 and
    // 2 become shapes 2 and 1, while 0 and 3 stay. With a raft on, raftAboveMaxSpeed 17 replaces
    // the first-layer maximum of 22.
    const Row rows[] = {
        {"extruderTemp0", [](P& p) { p.extruderTemp0 = 209.9f; }, [](const E& e) { EXPECT_EQ(e.config.rightTemp, 209); }},
        {"extruderTemp1", [](P& p) { p.extruderTemp1 = 221; }, [](const E& e) { EXPECT_EQ(e.config.leftTemp, 221); }},
        {"platformTemp", [](P& p) { p.platformTemp = 61.5f; }, [](const E& e) { EXPECT_EQ(e.config.platTemp, 61); }},
        {"chamberTemp", [](P& p) { p.chamberTemp = 41; }, [](const E& e) { EXPECT_EQ(e.config.chamber.temp, 41); }},
        {"chamberPreheatTime", [](P& p) { p.chamberPreheatTime = 1.5f; },
         [](const E& e) { EXPECT_EQ(e.config.chamber.preheatTime, 90); }},
        {"layerHeight", [](P& p) { p.layerHeight = 0.15f; }, [](const E& e) { EXPECT_FLOAT_EQ(e.config.layerHeight, 0.15f); }},
        {"firstLayerHeight", [](P& p) { p.firstLayerHeight = 0.33f; },
         [](const E& e) { EXPECT_FLOAT_EQ(e.config.firstLayerHeight, 0.33f); }},
        {"baseSpeed", [](P& p) { p.baseSpeed = 55.7f; }, [](const E& e) {
             // 55.7 is cut to 55 for both the base speed and the flow-rate maximum.
             EXPECT_EQ(e.config.baseSpeed, 55);
             EXPECT_EQ(e.config.flowrate.maxSpeed, 55);
         }},
        {"travelSpeed", [](P& p) { p.travelSpeed = 99; }, [](const E& e) { EXPECT_EQ(e.config.travelSpeed, 99); }},
        {"minSpeed", [](P& p) { p.minSpeed = 7; }, [](const E& e) { EXPECT_EQ(e.config.minSpeed, 7); }},
        {"firstLayerMaxSpeed", [](P& p) { p.firstLayerMaxSpeed = 22; },
         [](const E& e) { EXPECT_EQ(e.config.speed.firstLayerMax, 22); }},
        {"raftAboveMaxSpeed with a raft", [](P& p) { p.raftEnable = true; p.raftAboveMaxSpeed = 17; p.firstLayerMaxSpeed = 22; },
         [](const E& e) { EXPECT_EQ(e.config.speed.firstLayerMax, 17); }},
        {"firstLayerMaxTravelSpeed", [](P& p) { p.firstLayerMaxTravelSpeed = 71; },
         [](const E& e) { EXPECT_EQ(e.config.speed.firstLayerMaxTravel, 71); }},
        {"firstFewLayerCnt", [](P& p) { p.firstFewLayerCnt = 4; },
         [](const E& e) { EXPECT_EQ(e.config.speed.firstFewLayersCnt, 4); }},
        {"firstFewLayerMaxSpeed", [](P& p) { p.firstFewLayerMaxSpeed = 33; },
         [](const E& e) { EXPECT_EQ(e.config.speed.firstFewLayersMax, 33); }},
        {"retractLen0", [](P& p) { p.retractLen0 = 1.1f; }, [](const E& e) {
             // Each retraction value lands on two keys for its extruder, the T one and the E one.
             EXPECT_FLOAT_EQ(e.config.retract.lengthT0, 1.1f);
             EXPECT_FLOAT_EQ(e.config.retract.lengthE0, 1.1f);
         }},
        {"retractLen1", [](P& p) { p.retractLen1 = 1.2f; }, [](const E& e) {
             EXPECT_FLOAT_EQ(e.config.retract.lengthT1, 1.2f);
             EXPECT_FLOAT_EQ(e.config.retract.lengthE1, 1.2f);
         }},
        {"retractInSpeed0", [](P& p) { p.retractInSpeed0 = 31.9f; }, [](const E& e) {
             // 31.9 is cut to 31 on both keys.
             EXPECT_EQ(e.config.retract.retractSpeedT0, 31);
             EXPECT_EQ(e.config.retract.retractSpeedE0, 31);
         }},
        {"retractInSpeed1", [](P& p) { p.retractInSpeed1 = 32; }, [](const E& e) {
             EXPECT_EQ(e.config.retract.retractSpeedT1, 32);
             EXPECT_EQ(e.config.retract.retractSpeedE1, 32);
         }},
        {"retractOutSpeed0", [](P& p) { p.retractOutSpeed0 = 33; }, [](const E& e) {
             EXPECT_EQ(e.config.retract.extrudeSpeedT0, 33);
             EXPECT_EQ(e.config.retract.extrudeSpeedE0, 33);
         }},
        {"retractOutSpeed1", [](P& p) { p.retractOutSpeed1 = 34; }, [](const E& e) {
             EXPECT_EQ(e.config.retract.extrudeSpeedT1, 34);
             EXPECT_EQ(e.config.retract.extrudeSpeedE1, 34);
         }},
        {"retractOverExtrudeLen0", [](P& p) { p.retractOverExtrudeLen0 = 0.05f; }, [](const E& e) {
             EXPECT_FLOAT_EQ(e.config.retract.overExtrudeT0, 0.05f);
             EXPECT_FLOAT_EQ(e.config.retract.overExtrudeE0, 0.05f);
         }},
        {"retractOverExtrudeLen1", [](P& p) { p.retractOverExtrudeLen1 = 0.06f; }, [](const E& e) {
             EXPECT_FLOAT_EQ(e.config.retract.overExtrudeT1, 0.06f);
             EXPECT_FLOAT_EQ(e.config.retract.overExtrudeE1, 0.06f);
         }},
        {"retractCrossOutlineOnly", [](P& p) { p.retractCrossOutlineOnly = true; },
         [](const E& e) { EXPECT_FALSE(e.config.retract.interiorEnable); }},
        {"shellCnt", [](P& p) { p.shellCnt = 4; }, [](const E& e) { EXPECT_EQ(e.config.shell.count, 4); }},
        {"shellMaxOverlapRatio", [](P& p) { p.shellMaxOverlapRatio = 0.35f; },
         [](const E& e) { EXPECT_FLOAT_EQ(e.config.shell.innerOverlapRatio, 0.35f); }},
        {"shellOuterSpeedRatio", [](P& p) { p.shellOuterSpeedRatio = 0.45f; },
         [](const E& e) { EXPECT_FLOAT_EQ(e.config.shell.outerSpeedRatio, 0.45f); }},
        {"shellOuterMaxSpeed", [](P& p) { p.shellOuterMaxSpeed = 41.9f; },
         [](const E& e) { EXPECT_EQ(e.config.shell.outerMaxSpeed, 41); }},
        {"shellVisibleInnerSpeedRatio", [](P& p) { p.shellVisibleInnerSpeedRatio = 0.65f; },
         [](const E& e) { EXPECT_FLOAT_EQ(e.config.shell.visibleInnerSpeedRatio, 0.65f); }},
        {"shellVisibleInnerMaxSpeed stays a float", [](P& p) { p.shellVisibleInnerMaxSpeed = 150.5f; },
         [](const E& e) { EXPECT_FLOAT_EQ(e.config.shell.visibleInnerMaxSpeed, 150.5f); }},
        {"shellInvisibleInnerSpeedRatio", [](P& p) { p.shellInvisibleInnerSpeedRatio = 0.75f; },
         [](const E& e) { EXPECT_FLOAT_EQ(e.config.shell.invisibleInnerSpeedRatio, 0.75f); }},
        {"shellInvisibleInnerMaxSpeed", [](P& p) { p.shellInvisibleInnerMaxSpeed = 151.5f; },
         [](const E& e) { EXPECT_FLOAT_EQ(e.config.shell.invisibleInnerMaxSpeed, 151.5f); }},
        {"shellPrintOrder 0 inner2outer", [](P& p) { p.shellPrintOrder = 0; },
         [](const E& e) { EXPECT_EQ(e.config.shell.shellPlanType, 1); }},
        {"shellPrintOrder 1 outer2inner", [](P& p) { p.shellPrintOrder = 1; },
         [](const E& e) { EXPECT_EQ(e.config.shell.shellPlanType, 2); }},
        {"shellPrintOrder 2 seam", [](P& p) { p.shellPrintOrder = 2; },
         [](const E& e) { EXPECT_EQ(e.config.shell.shellPlanType, 0); }},
        {"shellStartPosMode 1 closestPoint", [](P& p) { p.shellStartPosMode = 1; },
         [](const E& e) { EXPECT_EQ(e.config.shell.startMode, 0); }},
        {"shellStartPosMode 2 concaveAngle", [](P& p) { p.shellStartPosMode = 2; },
         [](const E& e) { EXPECT_EQ(e.config.shell.startMode, 1); }},
        {"shellStartPosMode 0 random", [](P& p) { p.shellStartPosMode = 0; },
         [](const E& e) { EXPECT_EQ(e.config.shell.startMode, 4); }},
        {"start points", [](P& p) {
             // In the rows above, retracting across outlines only turns interior retraction off.
             // The outer shell's maximum speed is cut (41.9 to 41), while the inner maximum speeds
             // keep their fraction.
             p.shellStartPosClosestX0 = 1;
             p.shellStartPosClosestY0 = 2;
             p.shellStartPosClosestX1 = 3;
             p.shellStartPosClosestY1 = 4;
         }, [](const E& e) {
             EXPECT_FLOAT_EQ(e.config.shell.startClosestX0, 1);
             EXPECT_FLOAT_EQ(e.config.shell.startClosestY0, 2);
             EXPECT_FLOAT_EQ(e.config.shell.startClosestX1, 3);
             EXPECT_FLOAT_EQ(e.config.shell.startClosestY1, 4);
         }},
        {"shellAlterableStartPos", [](P& p) { p.shellAlterableStartPos = false; },
         [](const E& e) { EXPECT_FALSE(e.config.shell.alterableStart); }},
        {"shellStartAccEnable", [](P& p) { p.shellStartAccEnable = false; },
         [](const E& e) { EXPECT_FALSE(e.config.speed.accelerateStart); }},
        {"shellStartAccDist", [](P& p) { p.shellStartAccDist = 45.5f; },
         [](const E& e) { EXPECT_EQ(e.config.speed.accelerateDist, 45); }},
        {"fillTopSolidCnt", [](P& p) { p.fillTopSolidCnt = 5; }, [](const E& e) { EXPECT_EQ(e.config.infill.topSolidCnt, 5); }},
        {"fillBottomSolidCnt", [](P& p) { p.fillBottomSolidCnt = 6; },
         [](const E& e) { EXPECT_EQ(e.config.infill.bottomSolidCnt, 6); }},
        {"fillDensity", [](P& p) { p.fillDensity = 0.2f; }, [](const E& e) { EXPECT_FLOAT_EQ(e.config.infill.density, 0.2f); }},
        {"fillPattern 0 line", [](P& p) { p.fillPattern = 0; }, [](const E& e) { EXPECT_EQ(e.config.infill.shape, 0); }},
        {"fillPattern 1 hexagon", [](P& p) { p.fillPattern = 1; }, [](const E& e) { EXPECT_EQ(e.config.infill.shape, 2); }},
        {"fillPattern 2 triangle", [](P& p) { p.fillPattern = 2; }, [](const E& e) { EXPECT_EQ(e.config.infill.shape, 1); }},
        {"fillPattern 3 3dInfill", [](P& p) { p.fillPattern = 3; }, [](const E& e) { EXPECT_EQ(e.config.infill.shape, 3); }},
        {"fillStartAngle", [](P& p) { p.fillStartAngle = 30; }, [](const E& e) { EXPECT_EQ(e.config.infill.startAngle, 30); }},
        {"fillCrossAngle", [](P& p) { p.fillCrossAngle = 60; }, [](const E& e) { EXPECT_EQ(e.config.infill.crossAngle, 60); }},
        {"fillOverlapShellRatio", [](P& p) { p.fillOverlapShellRatio = 0.25f; },
         [](const E& e) { EXPECT_FLOAT_EQ(e.config.infill.overlapRatio, 0.25f); }},
        {"fillSolidSpeedRatio", [](P& p) { p.fillSolidSpeedRatio = 0.55f; },
         [](const E& e) { EXPECT_FLOAT_EQ(e.config.infill.solidSpeedRatio, 0.55f); }},
        {"fillSparseSpeedRatio", [](P& p) { p.fillSparseSpeedRatio = 0.9f; },
         [](const E& e) { EXPECT_FLOAT_EQ(e.config.infill.sparseSpeedRatio, 0.9f); }},
        {"fillSolidCombineCnt", [](P& p) { p.fillSolidCombineCnt = 2; },
         [](const E& e) { EXPECT_EQ(e.config.infill.solidCombineCnt, 2); }},
        {"fillSparseCombineCnt", [](P& p) { p.fillSparseCombineCnt = 3; },
         [](const E& e) { EXPECT_EQ(e.config.infill.sparseCombineCnt, 3); }},
        {"fillMinCombineLayerArea", [](P& p) { p.fillMinCombineLayerArea = 140; },
         [](const E& e) { EXPECT_FLOAT_EQ(e.config.infill.minCombineLayerArea, 140); }},
        {"fillInsideSolidInterval", [](P& p) { p.fillInsideSolidInterval = 8; },
         [](const E& e) { EXPECT_EQ(e.config.infill.insideSolidInterval, 8); }},
        {"fillInsideSolidCnt", [](P& p) { p.fillInsideSolidCnt = 2; },
         [](const E& e) { EXPECT_EQ(e.config.infill.insideSolidCnt, 2); }},
        {"vaseMode", [](P& p) { p.vaseMode = true; }, [](const E& e) { EXPECT_TRUE(e.config.spiralize.vaseMode); }},
        {"supportExtruderType 1", [](P& p) { p.supportExtruderType = 1; }, [](const E& e) { EXPECT_EQ(e.supportExtruder, 2); }},
        {"supportExtruderType 2", [](P& p) { p.supportExtruderType = 2; }, [](const E& e) { EXPECT_EQ(e.supportExtruder, 3); }},
        {"supportExtruderType 0, models on the right", [](P& p) { p.supportExtruderType = 0; },
         [](const E& e) { EXPECT_EQ(e.supportExtruder, 2); }},
        {"line supports", [](P& p) {
             // In the rows just above, support type 1 goes to engine extruder 2 and type 2 to 3,
             // and type 0 gives 2 while the model is on the right. In this row the path angle is
             // cut (30.5 to 30), the thickness goes to the extrusion ratio and the horizontal
             // expansion to the margin.
             p.supportLineSpeedRatio = 0.8f;
             p.supportLineSpaceXy = 0.4f;
             p.supportLineSpaceZ = 0.25f;
             p.supportLineSpaceRaft = 0.3f;
             p.supportLinePathAngle = 30.5f;
             p.supportLineThickness = 0.6f;
             p.supportLineTopSolidCnt = 2;
             p.supportLineTopSolidDensity = 0.9f;
             p.supportLineHorzExpansion = 0.7f;
         }, [](const E& e) {
             EXPECT_FLOAT_EQ(e.config.lineSupport.speedRatio, 0.8f);
             EXPECT_FLOAT_EQ(e.config.lineSupport.deltaXY, 0.4f);
             EXPECT_FLOAT_EQ(e.config.lineSupport.deltaZ, 0.25f);
             EXPECT_FLOAT_EQ(e.config.lineSupport.deltaRaft, 0.3f);
             EXPECT_EQ(e.config.lineSupport.pathAngle, 30);
             EXPECT_FLOAT_EQ(e.config.lineSupport.extrusionRatio, 0.6f);
             EXPECT_EQ(e.config.lineSupport.topSolidCnt, 2);
             EXPECT_FLOAT_EQ(e.config.lineSupport.topSolidDensity, 0.9f);
             EXPECT_FLOAT_EQ(e.config.lineSupport.margin, 0.7f);
         }},
        {"polyline supports: density from the space, outline as chosen", [](P& p) {
             // With polyline pattern 0 the density is path width over path space, 0.5 / 2.5 = 0.2,
             // and the 0.9 given is not used. The outline follows its switch.
             p.supportLinePattern = 0;
             p.pathWidth = 0.5f;
             p.supportLinePathSpace = 2.5f;
             p.supportLinePathDensity = 0.9f;
             p.supportLineWithOutline = false;
         }, [](const E& e) {
             EXPECT_EQ(e.config.lineSupport.pathShape, 0);
             EXPECT_FLOAT_EQ(e.config.lineSupport.pathDensity, 0.2f);
             EXPECT_FALSE(e.config.lineSupport.outlinePath);
         }},
        {"triangle supports: density as given, always an outline", [](P& p) {
             // Triangle pattern 1 keeps the density given and draws the outline even with the
             // switch off.
             p.supportLinePattern = 1;
             p.supportLinePathDensity = 0.3f;
             p.supportLineWithOutline = false;
         }, [](const E& e) {
             EXPECT_EQ(e.config.lineSupport.pathShape, 1);
             EXPECT_FLOAT_EQ(e.config.lineSupport.pathDensity, 0.3f);
             EXPECT_TRUE(e.config.lineSupport.outlinePath);
         }},
        {"tree supports", [](P& p) { p.supportTreeSpeedRatio = 0.5f; p.supportTreeSpaceXy = 0.3f; p.supportTreeShellCnt = 2; },
         [](const E& e) {
             EXPECT_FLOAT_EQ(e.config.treeSupport.speedRatio, 0.5f);
             EXPECT_FLOAT_EQ(e.config.treeSupport.deltaXY, 0.3f);
             EXPECT_EQ(e.config.treeSupport.shellCnt, 2);
         }},
        {"raft", [](P& p) {
             // Raft type 2 becomes engine id 1, and in the next row type 1 becomes 0. Speeds are
             // cut, as 11.5 becomes 11.
             p.raftEnable = true;
             p.raftExtruderType = 2;
             p.raftMargin = 4;
             p.raftAboveLift = 0.2f;
             p.raftAboveExtrusionRatio = 0.9f;
             p.raftBottomHeight = 0.35f;
             p.raftBottomPathWidth = 1.4f;
             p.raftBottomDensity = 0.45f;
             p.raftBottomSpeed = 11.5f;
             p.raftMiddleHeight = 0.25f;
             p.raftMiddleCnt = 2;
             p.raftMiddlePathWidth = 0.45f;
             p.raftMiddleDensity = 0.35f;
             p.raftMiddleSpeed = 50;
             p.raftTopHeight = 0.15f;
             p.raftTopCnt = 3;
             p.raftTopPathWidth = 0.42f;
             p.raftTopSpeed = 55;
             p.raftTopAngleBetweenModel = 45;
         }, [](const E& e) {
             const auto& r = e.config.raft;
             EXPECT_TRUE(r.enable);
             EXPECT_EQ(r.extruderId, 1);
             EXPECT_FLOAT_EQ(r.margin, 4);
             EXPECT_FLOAT_EQ(r.liftHeight, 0.2f);
             EXPECT_FLOAT_EQ(r.aboveExtrusionRatio, 0.9f);
             EXPECT_FLOAT_EQ(r.bottomHeight, 0.35f);
             EXPECT_FLOAT_EQ(r.bottomWidth, 1.4f);
             EXPECT_FLOAT_EQ(r.bottomDensity, 0.45f);
             EXPECT_EQ(r.bottomSpeed, 11);
             EXPECT_FLOAT_EQ(r.middleHeight, 0.25f);
             EXPECT_EQ(r.middleLayerCnt, 2);
             EXPECT_FLOAT_EQ(r.middleWidth, 0.45f);
             EXPECT_FLOAT_EQ(r.middleDensity, 0.35f);
             EXPECT_EQ(r.middleSpeed, 50);
             EXPECT_FLOAT_EQ(r.topHeight, 0.15f);
             EXPECT_EQ(r.topLayerCnt, 3);
             EXPECT_FLOAT_EQ(r.topWidth, 0.42f);
             EXPECT_EQ(r.topSpeed, 55);
             EXPECT_EQ(r.aboveCrossAngle, 45);
         }},
        {"raft on the right", [](P& p) { p.raftExtruderType = 1; }, [](const E& e) { EXPECT_EQ(e.config.raft.extruderId, 0); }},
        {"pre-extrusion", [](P& p) {
             // The one pre-extrusion length goes to both extruders. The speed is cut, 25.5 to 25.
             p.preExtrudeEnable = false;
             p.preExtrudeMargin = 6;
             p.preExtrudeLen = 100;
             p.preExtrudeSpeed = 25.5f;
         }, [](const E& e) {
             EXPECT_FALSE(e.config.preExtrude.enable);
             EXPECT_FLOAT_EQ(e.config.preExtrude.margin, 6);
             EXPECT_FLOAT_EQ(e.config.preExtrude.length0, 100);
             EXPECT_FLOAT_EQ(e.config.preExtrude.length1, 100);
             EXPECT_EQ(e.config.preExtrude.speed, 25);
         }},
        {"wall", [](P& p) {
             // wallGenInner off arrives as excludeInterior on: the sense flips.
             p.wallEnable = true;
             p.wallShellCnt = 3;
             p.wallMargin = 3.5f;
             p.wallSpeed = 45;
             p.wallGenInner = false;
         }, [](const E& e) {
             EXPECT_TRUE(e.config.wall.enable);
             EXPECT_EQ(e.config.wall.count, 3);
             EXPECT_FLOAT_EQ(e.config.wall.distance, 3.5f);
             EXPECT_EQ(e.config.wall.speed, 45);
             EXPECT_TRUE(e.config.wall.excludeInterior);
         }},
        {"brim", [](P& p) {
             // Brim type 2 becomes engine id 1. In the next row, automatic type 0 follows the
             // model on the right and gives 0.
             p.brimEnable = true;
             p.brimExtruderType = 2;
             p.brimMargin = 6;
             p.brimLayerCnt = 2;
             p.brimSpeed = 40;
             p.brimGenInner = false;
         }, [](const E& e) {
             EXPECT_TRUE(e.config.brim.enable);
             EXPECT_EQ(e.config.brim.extruderId, 1);
             EXPECT_FLOAT_EQ(e.config.brim.margin, 6);
             EXPECT_EQ(e.config.brim.layerCnt, 2);
             EXPECT_EQ(e.config.brim.speed, 40);
             EXPECT_FALSE(e.config.brim.genInterior);
         }},
        {"brim automatic, models on the right", [](P& p) { p.brimExtruderType = 0; },
         [](const E& e) { EXPECT_EQ(e.config.brim.extruderId, 0); }},
        {"primeTowerSpeed", [](P& p) { p.primeTowerSpeed = 44; }, [](const E& e) { EXPECT_EQ(e.config.primeTower.speed, 44); }},
        {"slowing down", [](P& p) {
             // The maximum delay goes from seconds to milliseconds: 0.25 gives 250.
             p.decelerateAreaThreshold = 40;
             p.delayAreaThreshold = 12;
             p.delayMaxTime = 0.25f;
         }, [](const E& e) {
             EXPECT_EQ(e.config.delay.decelerateMM2, 40);
             EXPECT_EQ(e.config.delay.delayMM2, 12);
             EXPECT_EQ(e.config.delay.maxDelayMsec, 250);
         }},
        {"extraFanMode 0 alwaysOn", [](P& p) { p.extraFanMode = 0; p.extraFanSpeed = 80; }, [](const E& e) {
             // Fan modes 0 and 1 pass through as states 0 and 1.
             EXPECT_EQ(e.config.fan.extraState, 0);
             EXPECT_EQ(e.config.fan.extraSpeed, 80);
         }},
        {"extraFanMode 1 alwaysOff", [](P& p) { p.extraFanMode = 1; }, [](const E& e) { EXPECT_EQ(e.config.fan.extraState, 1); }},
        {"bridges", [](P& p) { p.bridgeEnable = false; p.bridgeAreaThreshold = 12; p.bridgeSpeedRatio = 0.7f; },
         [](const E& e) {
             EXPECT_FALSE(e.config.bridge.enable);
             EXPECT_FLOAT_EQ(e.config.bridge.minArea, 12);
             EXPECT_FLOAT_EQ(e.config.bridge.speedRatio, 0.7f);
         }},
        {"extrusionRatio", [](P& p) { p.extrusionRatio = 1.05f; }, [](const E& e) {
             // The one extrusion ratio feeds four keys, and the first-layer ratio in the next row
             // feeds three.
             EXPECT_FLOAT_EQ(e.config.extrusionRatio, 1.05f);
             EXPECT_FLOAT_EQ(e.config.infill.solidExtrusionRatio, 1.05f);
             EXPECT_FLOAT_EQ(e.config.infill.sparseExtrusionRatio, 1.05f);
             EXPECT_FLOAT_EQ(e.config.raft.topExtrusionRatio, 1.05f);
         }},
        {"firstExtrusionRatio", [](P& p) { p.firstExtrusionRatio = 1.1f; }, [](const E& e) {
             EXPECT_FLOAT_EQ(e.config.firstExtrusionRatio, 1.1f);
             EXPECT_FLOAT_EQ(e.config.shell.firstExtrusionRatio, 1.1f);
             EXPECT_FLOAT_EQ(e.config.infill.firstExtrusionRatio, 1.1f);
         }},
        {"paths", [](P& p) { p.pathWidth = 0.45f; p.pathPrecision = 0.05f; }, [](const E& e) {
             EXPECT_FLOAT_EQ(e.config.pathWidth, 0.45f);
             EXPECT_FLOAT_EQ(e.config.precision, 0.05f);
         }},
        {"surfaces", [](P& p) {
             p.ironingEnable = true;
             p.fuzzyEnable = true;
             p.fuzzyOutsideOnly = true;
             p.fuzzyThickness = 0.25f;
             p.fuzzyPointDist = 0.7f;
         }, [](const E& e) {
             EXPECT_TRUE(e.config.ironing.enable);
             EXPECT_TRUE(e.config.fuzzySkin.enable);
             EXPECT_TRUE(e.config.fuzzySkin.outsideOnly);
             EXPECT_FLOAT_EQ(e.config.fuzzySkin.thickness, 0.25f);
             EXPECT_FLOAT_EQ(e.config.fuzzySkin.pointDist, 0.7f);
         }},
        {"voltages", [](P& p) {
             // X, Y and Z keep their names, while E0 and E1 become A and B. 41.5 is cut to 41.
             p.voltageX = 90;
             p.voltageY = 91;
             p.voltageZ = 41.5f;
             p.voltageE0 = 92;
             p.voltageE1 = 93;
         }, [](const E& e) {
             EXPECT_EQ(e.config.voltage.voltageX, 90);
             EXPECT_EQ(e.config.voltage.voltageY, 91);
             EXPECT_EQ(e.config.voltage.voltageZ, 41);
             EXPECT_EQ(e.config.voltage.voltageA, 92);
             EXPECT_EQ(e.config.voltage.voltageB, 93);
         }},
        {"shrinkage", [](P& p) { p.shrinkageOffsetX = 0.01f; p.shrinkageOffsetY = 0.02f; p.shrinkageOffsetZ = 0.03f; },
         [](const E& e) {
             // Each shrinkage offset becomes a scale of 1 plus the offset, so 0.01 gives 1.01.
             // Shrinkage alone turns the model transform on but not the dimension offsets. The
             // next row shows that with neither one the transform stays off.
             EXPECT_FLOAT_EQ(e.config.modelTransform.scaleX, 1.01f);
             EXPECT_FLOAT_EQ(e.config.modelTransform.scaleY, 1.02f);
             EXPECT_FLOAT_EQ(e.config.modelTransform.scaleZ, 1.03f);
             EXPECT_TRUE(e.config.modelTransform.enable);
             EXPECT_FALSE(e.config.dimension.enable);
         }},
        {"no shrinkage, no offsets", [](P& p) { p.offsetEnable = false; },
         [](const E& e) { EXPECT_FALSE(e.config.modelTransform.enable); }},
        {"offsets", [](P& p) { p.offsetEnable = true; p.offsetOuter = 0.15f; p.offsetInner = 0.12f; }, [](const E& e) {
             // With offsets on, both the dimension offsets and the model transform are enabled.
             EXPECT_TRUE(e.config.dimension.enable);
             EXPECT_TRUE(e.config.modelTransform.enable);
             EXPECT_FLOAT_EQ(e.config.dimension.outerOfs, 0.15f);
             EXPECT_FLOAT_EQ(e.config.dimension.innerOfs, 0.12f);
         }},
        {"zTranslate", [](P& p) { p.zTranslate = -0.1f; }, [](const E& e) {
             // A nonzero Z translation turns the G-code transform on. The next row shows that 0
             // leaves it off.
             EXPECT_TRUE(e.config.gcodeTransform.enable);
             EXPECT_FLOAT_EQ(e.config.gcodeTransform.transZ, -0.1f);
         }},
        {"zTranslate 0", [](P& p) { p.zTranslate = 0; }, [](const E& e) { EXPECT_FALSE(e.config.gcodeTransform.enable); }},
        {"layerPauses and one at a time", [](P& p) { p.layerPauses = {5, 12}; p.sequentialPrinting = true; },
         [](const E& e) {
             // The pause layers pass on as the same list.
             EXPECT_EQ(e.pauseLayers, (std::vector<int>{5, 12}));
             EXPECT_TRUE(e.isSequential);
         }},
        {"a nan value", [](P& p) { p.shellCnt = std::nanf(""); }, [](const E& e) { EXPECT_EQ(e.config.shell.count, 0); }},
    };
    // Each row starts from a default profile, so no row's setting reaches the next. The last row
    // shows that a NaN in a whole-number field arrives as 0.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        P p;
        row.set(p);
        row.check(converted(p));
    }
}

TEST_F(SliceConvertViewTest, PerLayerListsFollowTheirSwitches)
{
    // The per-layer lists are filled in, but their switches stay off for the first conversion.
    P p;
    p.extruderTemp0 = 210;
    p.extruderTemp1 = 205;
    p.platformTemp = 50;
    p.chamberTemp = 30;
    // Each entry is start layer, end layer, value. The engine gets one pair at the start and
    // another at end + 1, back at the plain value, so {1, 5, 215} gives {1, 215} and {6, 210}.
    p.layerExtruderTemps0 = {{1, 5, 215}};
    p.layerExtruderTemps1 = {{2, 3, 200}};
    p.layerPlatTemps = {{1, 2, 60}};
    p.layerChamberTemps = {{4, 6, 35}};
    p.layerLHeights = {{3, 0.1f}, {10, 0.3f}};
    p.fillDensity = 0.2f;
    p.fillLayerDensitys = {{5, 9, 50}};
    // With the switches off, all six engine lists stay empty even though the profile lists are
    // filled.
    E off = converted(p);
    for (const List* list : {&off.tempsR, &off.tempsL, &off.tempsPlat, &off.tempsChamber, &off.gradualHeights,
                             &off.densities})
        EXPECT_TRUE(list->empty());
    p.layerTempsEnable = true;
    p.layerLHeightsEnable = true;
    p.fillLayerDensityEnable = true;
    const E on = converted(p);
    EXPECT_EQ(on.tempsR, (List{{1, 215}, {6, 210}}));
    // {2, 3, 200} likewise returns to 205 from layer 4. The platform range {1, 2, 60} returns to
    // 50 from 3, and the chamber range {4, 6, 35} returns to 30 from 7.
    EXPECT_EQ(on.tempsL, (List{{2, 200}, {4, 205}}));
    EXPECT_EQ(on.tempsPlat, (List{{1, 60}, {3, 50}}));
    EXPECT_EQ(on.tempsChamber, (List{{4, 35}, {7, 30}}));
    // Layer heights are already pairs and pass unchanged.
    EXPECT_EQ(on.gradualHeights, (List{{3, 0.1f}, {10, 0.3f}}));
    ASSERT_EQ(on.densities.size(), 2u);
    // The density range {5, 9, 50} ends at layer 10, where the plain 0.2 returns written as 20.
    EXPECT_EQ(on.densities[1].first, 10);
    EXPECT_FLOAT_EQ(on.densities[1].second, 20) << "the fraction falls back as percent";
    // The plain density itself stays a fraction.
    EXPECT_FLOAT_EQ(on.config.infill.density, 0.2f);
}

TEST_F(SliceConvertViewTest, NozzleTemperaturesStopAtTheMachinesLimit)
{
    // The current machine's ceiling. The ASSERT rules out a zero limit, which would turn every
    // value below into 0.
    const float top = currentMachine().maxExtruderTemp;
    ASSERT_GT(top, 0);
    P p;
    p.extruderTemp0 = 1000;  // a profile file may hold what the dialog would never let through
    p.extruderTemp1 = 210;
    p.layerTempsEnable = true;
    p.layerExtruderTemps0 = {{1, 5, 999}};
    p.layerExtruderTemps1 = {{2, 3, 1000}, {4, 4, 220}};
    const E e = converted(p);
    // 1000 is cut to the limit, while 210, under it, passes.
    EXPECT_EQ(e.config.rightTemp, int(top));
    EXPECT_EQ(e.config.leftTemp, 210);
    // Both the range value 999 and the fallback of 1000 at layer 6 are cut to the limit.
    EXPECT_EQ(e.tempsR, (List{{1, top}, {6, top}}));
    // The first range ends at 3, so its fallback would land on 4, where the next range starts.
    // That layer takes 220, and 210 returns only at 5.
    EXPECT_EQ(e.tempsL, (List{{2, top}, {4, 220}, {5, 210}}));
}

TEST_F(SliceConvertViewTest, FansFollowTheMachinesFanSwitches)
{
    // The two fans get modes 1 and -1, plain speeds 40 and 60, and one per-layer range each.
    P p;
    p.fanMode0 = 1;
    p.fanMode1 = -1;
    p.fanSpeed0 = 40;
    p.fanSpeed1 = 60;
    p.fanLayerSpeedsEnable0 = true;
    p.fanLayerSpeedsEnable1 = true;
    p.fanLayerSpeeds0 = {{1, 2, 0}};
    p.fanLayerSpeeds1 = {{3, 4, 100}};
    // A default profile gives the base file's fan values to compare against.
    const E base = converted(P());
    const E plain = converted(p);
    // On the default machine only the first fan's mode comes from the profile. Its speed, the
    // second state and the separated-fan flag stay as in the base file, and no per-layer fan lists
    // are made.
    EXPECT_EQ(plain.config.fan.state0, 1);
    EXPECT_EQ(plain.config.fan.speed0, base.config.fan.speed0) << "the base file's value";
    EXPECT_EQ(plain.config.fan.state1, base.config.fan.state1);
    EXPECT_EQ(plain.config.fan.separatedFan, base.config.fan.separatedFan);
    EXPECT_TRUE(plain.fansR.empty());
    EXPECT_TRUE(plain.fansL.empty());

    // This machine has the fan switches, so the profile's fan values are used.
    machine(kFeatures);
    const E fans = converted(p);
    EXPECT_EQ(fans.config.fan.state0, 1);
    EXPECT_EQ(fans.config.fan.speed0, 40);
    EXPECT_TRUE(fans.config.fan.separatedFan);
    EXPECT_EQ(fans.config.fan.state1, 3) << "a negative mode is limited to 3";
    EXPECT_EQ(fans.config.fan.speed1, 60);
    // {1, 2, 0} gives {1, 0} and the plain 40 again from 3. {3, 4, 100} gives {3, 100} and 60 from
    // 5.
    EXPECT_EQ(fans.fansR, (List{{1, 0}, {3, 40}}));
    EXPECT_EQ(fans.fansL, (List{{3, 100}, {5, 60}}));
    // Mode 9 is cut to 3 as well, and with its switch off the first fan's list is empty.
    p.fanMode0 = 9;
    p.fanLayerSpeedsEnable0 = false;
    const E limited = converted(p);
    EXPECT_EQ(limited.config.fan.state0, 3);
    EXPECT_TRUE(limited.fansR.empty());
}

TEST_F(SliceConvertViewTest, TravelLiftFollowsTheModeTheMachineAndTreeSupports)
{
    // machine and bothSides set up the scene, zHopMode is the profile's mode, and lift is the
    // engine value expected.
    struct Case {
        const char* name;
        int machine;
        bool bothSides;
        int zHopMode;
        int lift;
    };
    // Modes 1 (always on), 2 (always off) and 3 (when crossing) give 0, 1 and 2. Mode 0 gives 2
    // only on the lifting machine with both extruders in use, and 1 in the other cases.
    const Case cases[] = {
        {"automatic, one extruder", kOneExtruder, false, 0, 1},
        {"automatic, both on the lifting machine", kAutoLift, true, 0, 2},
        {"automatic, both elsewhere", kTwin, true, 0, 1},
        {"always on", kAutoLift, true, 1, 0},
        {"always off", kOneExtruder, false, 2, 1},
        {"when crossing", kOneExtruder, false, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        machine(c.machine);
        // For both sides the model goes left and a second cube is added.
        allOn(c.bothSides ? graph::_ET_LEFT : graph::_ET_RIGHT);
        if (c.bothSides) {
            load({cube("right.stl")});
        }
        P p;
        p.zHopMode = c.zHopMode;
        p.zHopHeight = 0.6f;
        p.zHopMinDist = 2;
        // Lift height and minimum distance pass unchanged in every case.
        const E e = converted(p);
        EXPECT_EQ(e.config.travel.travelLift, c.lift);
        EXPECT_FLOAT_EQ(e.config.travel.liftHeight, 0.6f);
        EXPECT_FLOAT_EQ(e.config.travel.minLiftDist, 2);
        // A new project with the one cube again, so the next case starts from the fixture's scene.
        graph()->newProj();
        load({cube("a.stl")});
    }
    // Tree supports lift when crossing, at least 0.2 mm high, from anywhere.
    machine(kOneExtruder);
    graph()->newProj();
    // A project with tree supports. The ASSERT makes sure the supports exist before the lift is
    // judged.
    supportedProject("tree.kvx", 0);
    ASSERT_GT(graph()->getModelSupportCnt(), 0);
    P p;
    // Mode 2, always off in the cases above, still becomes 2 here.
    p.zHopMode = 2;
    p.zHopHeight = 0.6f;
    p.zHopMinDist = 2;
    for (float layer : {0.1f, 0.3f}) {
        SCOPED_TRACE(layer);
        p.layerHeight = layer;
        const E e = converted(p);
        EXPECT_EQ(e.config.travel.travelLift, 2);
        // The height is the layer height but at least 0.2, not the 0.6 given: 0.1 gives 0.2 and
        // 0.3 gives 0.3. The minimum distance becomes 0.
        EXPECT_FLOAT_EQ(e.config.travel.liftHeight, std::max(layer, 0.2f));
        EXPECT_FLOAT_EQ(e.config.travel.minLiftDist, 0);
    }
    // With the tree auto z-hop off, mode 2 maps to 1 as usual.
    p.supportTreeAutoZHop = false;
    EXPECT_EQ(converted(p).config.travel.travelLift, 1);
}

TEST_F(SliceConvertViewTest, BaseProfileCarriesTheMachinesValues)
{
    // The engine, its base file and the temp folder all come from PathMgr.
    const QString engineDir = Singleton<PathMgr>::instance()->engineDir();
    const E built = converted(P());
    EXPECT_EQ(built.enginePath, engineDir + "/dezeduri.exe");
    EXPECT_EQ(built.configPath, engineDir + "/default-fdm.cfg");
    EXPECT_EQ(built.tempDir, Singleton<PathMgr>::instance()->tempDir());
    // The default machine's values reach the base profile, down to its 150 mm plate.
    EXPECT_EQ(built.machineType, "Dunmar 3D");
    EXPECT_FALSE(built.isX3g);
    EXPECT_FLOAT_EQ(built.extruderSwitchTime, 0);
    EXPECT_FLOAT_EQ(built.config.platform.sizeX, 150);
    EXPECT_FLOAT_EQ(built.config.platform.sizeZ, 150);
    EXPECT_FALSE(built.config.chamber.enable);
    EXPECT_EQ(built.config.startEndFlavor, 1);
    EXPECT_EQ(built.config.stopPos, 1);
    EXPECT_FALSE(built.config.lineNumber);
    EXPECT_FLOAT_EQ(built.config.travelZSpeed, 7);
    EXPECT_TRUE(built.config.flowrate.speedUpThinInfill);
    EXPECT_FALSE(built.config.voltage.enable);
    EXPECT_FALSE(built.config.dittoPrint.enable);

    // This machine turns on the chamber, line numbers and voltages, and changes the flavor and the
    // Z travel speed.
    machine(kFeatures);
    const E features = converted(P());
    EXPECT_EQ(features.machineType, "Features");
    EXPECT_TRUE(features.config.chamber.enable);
    EXPECT_EQ(features.config.startEndFlavor, 0);
    EXPECT_TRUE(features.config.lineNumber);
    EXPECT_EQ(features.config.lineNumberMod, 7);
    EXPECT_FLOAT_EQ(features.config.travelZSpeed, 9);
    EXPECT_TRUE(features.config.voltage.enable);

    // This machine makes X3g output.
    machine(kX3g);
    EXPECT_TRUE(converted(P()).isX3g);

    machine(kIndependent);
    // The independent machine carries an extruder switch time of 6.
    EXPECT_FLOAT_EQ(converted(P()).extruderSwitchTime, 6);
    for (graph::FrameMode mode : {graph::_FM_DUPLICATE, graph::_FM_MIRROR}) {
        SCOPED_TRACE(mode);
        graph()->setFrameMode(mode);
        const E ditto = converted(P());
        // Duplicate and mirror both enable calPad and ditto print, but only mirror sets the mirror
        // flag. The extruder gap is 12.
        EXPECT_TRUE(ditto.config.calPad.enable);
        EXPECT_TRUE(ditto.config.dittoPrint.enable);
        EXPECT_EQ(ditto.config.dittoPrint.mirror, mode == graph::_FM_MIRROR);
        EXPECT_FLOAT_EQ(ditto.config.dittoPrint.extruderGap, 12);
        EXPECT_EQ(ditto.config.raft.extruderId, 0) << "a ditto print rafts on the right";
    }
    // The same modes on a machine without independent extruders are no ditto print.
    machine(kTwin);
    graph()->setFrameMode(graph::_FM_DUPLICATE);
    EXPECT_FALSE(converted(P()).config.dittoPrint.enable);
}

TEST_F(SliceConvertViewTest, MaterialsExtrudersAndTowersReachTheEngine)
{
    // With one extruder the right side gets material 1, PLA, and the left has id -1 and no name.
    // Filament is 1.75 mm and there is no tower.
    const E one = converted(P());
    EXPECT_EQ(one.materialIdR, 1);
    EXPECT_EQ(one.materialR, "PLA");
    EXPECT_EQ(one.materialIdL, -1) << "no left row on one extruder";
    EXPECT_EQ(one.materialL, QString());
    EXPECT_FLOAT_EQ(one.config.filamentDiameter1, 1.75f);
    EXPECT_FALSE(one.config.primeTower.enable);

    // Two extruders, PLA and PVA: the raft goes to the soluble side.
    machine(kTwin);
    // A second cube joins the fixture's one. Being 30 mm either side of centre keeps them apart,
    // and model 1 goes left.
    load({cube("left.stl")});
    placeModel(0, -30, 0);
    placeModel(1, 30, 0);
    modelOn(1, graph::_ET_LEFT);
    // The dialog is built here rather than through converted(), so the left material can be chosen
    // before the profile is read.
    auto dlg = dialog();
    // Left material id 8, which the dialog names PVA.
    WidgetUtils::setCmbCurrentData(dlg->materialCmb(1), QVariant(8));
    E e;
    ASSERT_TRUE(dlg->getBaseProfile(e));
    dlg->getMaterialProfile(e);
    EXPECT_EQ(e.materialIdR, 1);
    EXPECT_EQ(e.materialIdL, 8);
    EXPECT_EQ(e.materialL, "PVA");
    P p;
    dlg->convertProfile(p, e);
    // With the default profile's raft setting, the raft goes to id 1, where the PVA is.
    EXPECT_EQ(e.config.raft.extruderId, 1);
    EXPECT_FLOAT_EQ(e.config.platform.sizeX, 150) << "no width change on this machine";
    // These cases read the arguments as right used, left used, right material, left material. PVA
    // on the right gives 0, equal materials give 0, only the left used gives 1, and a custom right
    // material (-2) gives 0.
    EXPECT_EQ(dlg->getAutoRaftExtruderId(true, true, 8, 1), 0) << "soluble on the right";
    EXPECT_EQ(dlg->getAutoRaftExtruderId(true, true, 1, 1), 0) << "the same material";
    EXPECT_EQ(dlg->getAutoRaftExtruderId(false, true, 1, 8), 1) << "only the left used";
    EXPECT_EQ(dlg->getAutoRaftExtruderId(true, true, -2, 8), 0) << "custom material";

    // Automatic supports and brim follow models that are all on the left.
    allOn(graph::_ET_LEFT);
    // When every model is on the left, automatic supports go to engine extruder 3 and the brim to
    // id 1.
    const E left = converted(P());
    EXPECT_EQ(left.supportExtruder, 3);
    EXPECT_EQ(left.config.brim.extruderId, 1);

    // Towers: one shared, then one per extruder.
    ASSERT_TRUE(addTower(graph::_ET_RIGHT));
    // One tower serves both extruders, and its position is asked for with _ET_NONE.
    graph()->setDoublePrimeTower(false);
    float x = 0, y = 0;
    ASSERT_TRUE(graph()->getPrimeTowerPosition(graph::_ET_NONE, x, y));
    const E shared = converted(P());
    EXPECT_TRUE(shared.config.primeTower.enable);
    EXPECT_TRUE(shared.config.primeTower.combinedTower);
    EXPECT_FLOAT_EQ(shared.config.primeTower.posX0, x);
    EXPECT_FLOAT_EQ(shared.config.primeTower.posY0, y);
    // The tower is 15 outside and 10 inside, and the bottom ratio is 25 / 15, about 1.67.
    EXPECT_FLOAT_EQ(shared.config.primeTower.outerSize0, 15);
    EXPECT_FLOAT_EQ(shared.config.primeTower.innerSize0, 10);
    EXPECT_FLOAT_EQ(shared.config.primeTower.bottomSizeRatio0, 25.0f / 15);
    // With two towers, the second on the left, the tower is no longer combined, and the second
    // position comes from the left tower.
    graph()->setDoublePrimeTower(true);
    ASSERT_TRUE(addTower(graph::_ET_LEFT));
    ASSERT_EQ(graph()->getPrimeTowerCnt(), 2);
    float lx = 0, ly = 0;
    ASSERT_TRUE(graph()->getPrimeTowerPosition(graph::_ET_LEFT, lx, ly));
    const E two = converted(P());
    EXPECT_FALSE(two.config.primeTower.combinedTower);
    EXPECT_FLOAT_EQ(two.config.primeTower.posX1, lx);
    EXPECT_FLOAT_EQ(two.config.primeTower.posY1, ly);
    EXPECT_FLOAT_EQ(two.config.primeTower.innerSize1, 10);

    // Both extruders in single mode widen the plate on a machine that changes it.
    graph()->clearPrimeTower(true);
    // On this machine the X size changes with the extruders in use.
    machine(kNarrow);
    // Model 0 goes back to the right while model 1 stays left, so both extruders are used and X
    // becomes 130.
    modelOn(0, graph::_ET_RIGHT);
    EXPECT_FLOAT_EQ(converted(P()).config.platform.sizeX, 130);
}

// The test program again, from a folder without the engine beside it: there
// the dialog's slice finds no base configuration.
TEST_F(SliceConvertViewTest, MissingBaseFileClosesTheDialogWithItsMessage)
{
    // In the child, started below with this variable set, the base file must be absent.
    if (qEnvironmentVariableIsSet("TD_TEST_WITHOUT_ENGINE")) {
        ASSERT_FALSE(QFile::exists(Singleton<PathMgr>::instance()->engineDir() + "/default-fdm.cfg"));
        auto dlg = dialog();
        dlg->show();
        // The one warning is answered OK.
        ModalScript script({ModalScript::box("OK")});
        P p;
        // doSlice fails, shows the warning, closes the dialog as rejected and leaves no task
        // running, as the checks below require.
        EXPECT_FALSE(dlg->doSlice(p));
        EXPECT_EQ(script.seen, QStringList{"Warning|Something went wrong during slicing!"});
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(dlg->result(), int(QDialog::Rejected));
        EXPECT_FALSE(tasks()->isBusy());
        return;
    }
    // In the parent, the program is set up again in a new folder under its own.
    const QString appDir = QCoreApplication::applicationDirPath();
    // The folder is removed with its contents when dir goes out of scope.
    QTemporaryDir dir(appDir + "/without-engine-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    const QString exe = dir.filePath("app_view_tests");
    const QByteArray from = QFile::encodeName(QCoreApplication::applicationFilePath());
    // A hard link is tried first, with a copy if linking fails, as it does across file systems.
    if (::link(from.constData(), QFile::encodeName(exe).constData()) != 0) {
        ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), exe));
    }
    // Only profile.dat and data are linked, so the child's engine folder lacks default-fdm.cfg, as
    // the child asserts.
    for (const char* name : {"profile.dat", "data"})
        ASSERT_TRUE(QFile::link(appDir + "/" + name, dir.filePath(name)));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Selects the child branch at the top of this test.
    env.insert("TD_TEST_WITHOUT_ENGINE", "1");
    child.setProcessEnvironment(env);
    // Output is merged, so a failure message shows everything the child printed.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Only this test runs in the child.
    child.start(exe, {"--gtest_filter=SliceConvertViewTest.MissingBaseFileClosesTheDialogWithItsMessage"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString out = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    // Exit code 0 alone would not show that the test ran. gtest's summary line does.
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}

}  // namespace
