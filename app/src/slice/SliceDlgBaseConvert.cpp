// The bridge from the dialogs' slice profile to the engine's: the base
// configuration file, the machine, the materials, the prime towers and every
// profile value on its engine key.
#include <QFile>

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <memory>

#include "ConfigParser.h"
#include "DiskFile.h"
#include "EngineSliceProfile.h"
#include "back/base/PathMgr.h"
#include "back/base/Utils.h"
#include "back/core/GraphMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/profile/DataMgr.h"
#include "slice/SliceDlgBase.h"
#include "slice/SliceStateDlgAid.h"

namespace {

// Engine enumeration values.
enum { PlanSeam = 0, PlanInner2Outer = 1, PlanOuter2Inner = 2 };
enum { StartClosestPoint = 0, StartConcaveAngle = 1, StartRandom = 4 };
enum { InfillLine = 0, InfillTriangle = 1, InfillHexagon = 2, Infill3d = 3 };
enum { LiftAlwaysOn = 0, LiftAlwaysOff = 1, LiftWhenCrossOutline = 2 };
enum { FlavorBrenna3 = 0, FlavorSulen = 1 };
enum { StopCenter = 0, StopHoming = 1 };

int fanState(int mode)
{
    return mode < 0 || mode > 3 ? 3 : mode;
}

}  // namespace

// Truncates toward zero like a plain cast and saturates at the int limits. For example, 59.9 gives
// 59, -0.7 gives 0, 3e9 gives INT_MAX and -3e9 gives INT_MIN.
int SliceDlgBase::integerPart(float value)
{
    // Profile files may hold "nan" or huge numbers; converting those to int
    // would be undefined.
    if (std::isnan(value))
        return 0;
    // The bound is 2^31 rather than INT_MAX because INT_MAX is not representable as a float and
    // would round up to 2^31 anyway. Positive infinity also lands here, and negative infinity
    // lands in the next test.
    if (value >= 2147483648.0f)
        return INT_MAX;
    if (value <= -2147483648.0f)
        return INT_MIN;
    return int(value);
}

// Loads the engine directory's default configuration into profile.config, then overwrites the
// machine-dependent fields from the current machine and the graph's frame mode. Any exception from
// opening or parsing makes it return false before any machine field is written. It must run before
// convertProfile, which adds to c.platform.sizeX and replaces supportExtruder.
bool SliceDlgBase::getBaseProfile(engine::SliceProfile& profile)
{
    const QString engineDir = Singleton<PathMgr>::instance()->engineDir();
    const QString configPath = Utils::joinPath(engineDir, QStringLiteral("default-fdm.cfg"));
    try {
        // QFile::encodeName converts the path to the local file-system encoding, so a non-ASCII
        // install directory still reaches the std::string based file API intact.
        auto file = std::make_shared<dezeduri::DiskFile>(QFile::encodeName(configPath).toStdString());
        dezeduri::ConfigParser().load(file, profile.config);
    } catch (...) {
        return false;
    }
    const DatMachine& machine = currentMachine();
    dezeduri::duvire_config_t& c = profile.config;
    // Only machine id 5 sets isX3g. Only machine id 7 picks StopCenter below, and every other id
    // gets StopHoming.
    profile.isX3g = machine.id == 5;
    // Placeholder; convertProfile always replaces it with 2 or 3.
    profile.supportExtruder = 0;
    profile.extruderSwitchTime = machine.independentDual ? 6.0f : 0.0f;
    c.platform.sizeX = machine.platformSizeX;
    c.platform.sizeY = machine.platformSizeY;
    c.platform.sizeZ = machine.platformSizeZ;
    c.chamber.enable = machine.heatedChamber;
    // gcodeFlavor 1 selects FlavorBrenna3, and any other value, including 0, selects FlavorSulen.
    c.startEndFlavor = machine.gcodeFlavor == 1 ? FlavorBrenna3 : FlavorSulen;
    c.stopPos = machine.id == 7 ? StopCenter : StopHoming;
    c.lineNumber = machine.gcodeLineNumbers;
    c.lineNumberMod = machine.gcodeLineNumberMod;
    c.travelZSpeed = machine.zTravelSpeed;
    // Set on for every machine, unlike the neighbouring fields, which follow the machine data.
    c.flowrate.speedUpThinInfill = true;
    c.voltage.enable = machine.voltageControl;
    profile.tempDir = Singleton<PathMgr>::instance()->tempDir();
    profile.configPath = configPath;
    profile.enginePath = Utils::joinPath(engineDir, QStringLiteral("dezeduri.exe"));
    profile.machineType = machine.shortName;
    const graph::FrameMode mode = graphMgr()->getFrameMode();
    // Only an independent dual machine in a non-single frame mode gets ditto printing, and the
    // calibration pad is switched on with it. Mirror is true just for _FM_MIRROR; any other
    // non-single mode leaves it false. A single-mode or non-independent machine keeps whatever the
    // configuration file set.
    if (machine.independentDual && mode != graph::_FM_SINGLE) {
        c.calPad.enable = true;
        c.dittoPrint.enable = true;
        c.dittoPrint.mirror = mode == graph::_FM_MIRROR;
        c.dittoPrint.extruderGap = machine.dittoExtruderGap;
    }
    return true;
}

// Side 0 fills the right-hand fields (materialIdR, filamentDiameter0, materialR) and side 1 fills
// the left-hand ones. A disabled material combo yields id -1, diameter 1.75 and an empty name. Id
// -2 is named custom_material without a lookup. Any other id is looked up in DataMgr, and a failed
// lookup leaves the name empty while still storing the id.
void SliceDlgBase::getMaterialProfile(engine::SliceProfile& profile)
{
    for (int side = 0; side < 2; ++side) {
        int id = -1;
        float diameter = 1.75f;
        if (m_materialCmb[side].isEnabled()) {
            id = m_materialCmb[side].currentData(Qt::UserRole).toInt();
            diameter = m_filamentCmb[side].currentData(Qt::UserRole).toFloat();
        }
        QString name;
        if (id == -2) {
            name = QStringLiteral("custom_material");
        } else if (id != -1) {
            try {
                name = DataMgr::material(id).name;
            } catch (const std::exception&) {
                // The combo boxes offer known ids only.
            }
        }
        (side == 0 ? profile.materialIdR : profile.materialIdL) = id;
        (side == 0 ? profile.config.filamentDiameter0 : profile.config.filamentDiameter1) = diameter;
        (side == 0 ? profile.materialR : profile.materialL) = name;
    }
}

// Returns true on every path. With no towers the feature is switched off. A single-tower graph, or
// a double-tower graph where only one position is found, writes one combined tower into the 0
// fields. When both towers are found, the right tower goes to the 0 fields and the left to the 1
// fields. Inner size is size minus twice the thickness, so size 10 with thickness 1.5 gives 7. The
// bottom ratio is baseSize / size, so 15 / 10 gives 1.5.
bool SliceDlgBase::getPrimeTowerProfile(engine::SliceProfile& profile)
{
    GraphMgr* graph = graphMgr();
    dezeduri::duvire_config_t::primeTower_t& t = profile.config.primeTower;
    if (graph->getPrimeTowerCnt() == 0) {
        t.enable = false;
        return true;
    }
    struct Tower {
        bool found = false;
        float x = 0, y = 0;
        graph::PrimeTowerParam param;
    };
    // found comes only from the position query. The parameters are fetched even when no position
    // is found, so a missing tower still carries whatever getPrimeTowerParam wrote.
    const auto tower = [graph](graph::ExtruderType type) {
        Tower result;
        result.found = graph->getPrimeTowerPosition(type, result.x, result.y);
        graph->getPrimeTowerParam(type, result.param);
        return result;
    };
    const auto write0 = [&t](const Tower& w) {
        t.posX0 = w.x;
        t.posY0 = w.y;
        t.outerSize0 = w.param.size;
        t.innerSize0 = w.param.size - 2 * w.param.thickness;
        t.bottomSizeRatio0 = w.param.baseSize / w.param.size;
    };
    // A combined tower is queried with _ET_NONE rather than with a side.
    if (!graph->isDoublePrimeTower()) {
        t.combinedTower = true;
        write0(tower(graph::_ET_NONE));
    } else {
        const Tower right = tower(graph::_ET_RIGHT);
        const Tower left = tower(graph::_ET_LEFT);
        if (right.found && left.found) {
            t.combinedTower = false;
            write0(right);
            t.posX1 = left.x;
            t.posY1 = left.y;
            t.outerSize1 = left.param.size;
            t.innerSize1 = left.param.size - 2 * left.param.thickness;
            t.bottomSizeRatio1 = left.param.baseSize / left.param.size;
        } else {
            t.combinedTower = true;
            write0(right.found ? right : left);
        }
    }
    t.enable = true;
    return true;
}

// Turns layer ranges into (start layer, value) steps, where each value holds until the next step,
// and adds a step back to fallback after each gap and after the last range. For example, ranges
// 1-5=30, 6-10=50, 20-25=40 with fallback 80 give (1,30), (6,50), (11,80), (20,40), (26,80). There
// is no step at 6 because range 6-10 starts right after 5. The gap test assumes ranges sorted by
// firstLayer. Empty input clears the list and leaves it empty.
void SliceDlgBase::convertDuvirEangeCfgs(const std::vector<DuvirEangeCfg>& ranges, float fallback,
                                         std::vector<std::pair<int, float>>& list)
{
    list.clear();
    for (size_t i = 0; i < ranges.size(); ++i) {
        list.emplace_back(ranges[i].firstLayer, ranges[i].value);
        if (i + 1 == ranges.size() || ranges[i].lastLayer + 1 < ranges[i + 1].firstLayer)
            list.emplace_back(ranges[i].lastLayer + 1, fallback);
    }
}

// Returns 0 for the right extruder and 1 for the left. Ditto print always uses 0. If only one side
// carries models, that side is used. A custom right material (-2) returns 0 when both sides are
// used and 1 when neither is. Equal material ids return 0. Otherwise the left is chosen only when
// its material is a support material and the right one is not. Any failed lookup, for example a
// custom left material, falls back to 0.
int SliceDlgBase::getAutoRaftExtruderId(bool rightUsed, bool leftUsed, int rightMaterialId, int leftMaterialId)
{
    if (Singleton<SliceStateDlgAid>::instance()->isDittoPrint())
        return 0;
    if (rightUsed != leftUsed || rightMaterialId == -2)
        return rightUsed ? 0 : 1;
    if (rightMaterialId == leftMaterialId)
        return 0;
    try {
        const bool rightSoluble = DataMgr::material(rightMaterialId).supportMaterial;
        const bool leftSoluble = DataMgr::material(leftMaterialId).supportMaterial;
        return !rightSoluble && leftSoluble ? 1 : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// The right fan's state is always written. Speed and per-layer speeds are written only on machines
// with fan speed control, and the per-layer steps return to the base fan speed after each range.
// The left fan is written only when the machine has a separate left fan, which also sets
// separatedFan.
void SliceDlgBase::convertCoolingFanProfile(const SliceProfile& p, engine::SliceProfile& engineProfile)
{
    const DatMachine& machine = currentMachine();
    dezeduri::duvire_config_t::fan_t& fan = engineProfile.config.fan;
    fan.state0 = fanState(p.fanMode0);
    if (machine.fanSpeedControl) {
        fan.speed0 = integerPart(p.fanSpeed0);
        if (p.fanLayerSpeedsEnable0)
            convertDuvirEangeCfgs(p.fanLayerSpeeds0, p.fanSpeed0, engineProfile.fansR);
    }
    if (machine.separateLeftFan) {
        fan.separatedFan = true;
        fan.state1 = fanState(p.fanMode1);
        if (machine.fanSpeedControl) {
            fan.speed1 = integerPart(p.fanSpeed1);
            if (p.fanLayerSpeedsEnable1)
                convertDuvirEangeCfgs(p.fanLayerSpeeds1, p.fanSpeed1, engineProfile.fansL);
        }
    }
}

// autoLift requires models on both extruders, machine id 17 or 20, and no ditto print. Tree
// supports with automatic Z hop override the user's mode: lifting happens when crossing an
// outline, and the early return skips zHopMinDist. The height is zHopHeight under autoLift,
// otherwise max(layerHeight, 0.2), so layer 0.1 gives 0.2 and layer 0.3 gives 0.3.
void SliceDlgBase::convertZHopProfile(const SliceProfile& p, engine::SliceProfile& engineProfile)
{
    GraphMgr* graph = graphMgr();
    bool right = false, left = false;
    graph->getExtruderUsed(right, left);
    const int id = currentMachine().id;
    const bool autoLift = right && left && (id == 17 || id == 20) &&
                          !Singleton<SliceStateDlgAid>::instance()->isDittoPrint();
    dezeduri::duvire_config_t::travel_t& travel = engineProfile.config.travel;
    if (p.supportTreeAutoZHop && graph->getModelSupportCnt() != 0 && graph->getCurrentSupportType() == support::Tree) {
        travel.travelLift = LiftWhenCrossOutline;
        travel.liftHeight = autoLift ? p.zHopHeight : std::max(p.layerHeight, 0.2f);
        travel.minLiftDist = 0;
        return;
    }
    // Profile modes 1 to 3 shift down to engine 0 to 2, for example mode 3 gives
    // LiftWhenCrossOutline. Any other mode, such as 0, is automatic: it lifts when crossing
    // outlines under autoLift and is off otherwise.
    if (p.zHopMode >= 1 && p.zHopMode <= 3)
        travel.travelLift = p.zHopMode - 1;
    else
        travel.travelLift = autoLift ? LiftWhenCrossOutline : LiftAlwaysOff;
    travel.liftHeight = p.zHopHeight;
    travel.minLiftDist = p.zHopMinDist;
}

// Writes the dialog profile p into the engine profile e field by field. e must already hold
// getBaseProfile's result, because sizeX is widened with +=, so converting twice into the same e
// widens it twice. e must also hold getMaterialProfile's result, because the raft choice reads
// e.materialIdR and e.materialIdL.
void SliceDlgBase::convertProfile(const SliceProfile& p, engine::SliceProfile& e)
{
    // Every integer engine field goes through this saturating conversion, so NaN or huge profile
    // values cannot overflow.
    const auto ip = &SliceDlgBase::integerPart;
    GraphMgr* graph = graphMgr();
    const DatMachine& machine = currentMachine();
    dezeduri::duvire_config_t& c = e.config;

    bool printRight = false, printLeft = false;
    Singleton<SliceStateDlgAid>::instance()->getExtruderUsedEx(p, printRight, printLeft);
    // The platform is widened only when both extruders print in single frame mode. printRight and
    // printLeft come from the profile, while the later modelsRight and modelsLeft come from the
    // models in the graph.
    if (machine.dualSizeDiffX != 0 && graph->getFrameMode() == graph::_FM_SINGLE && printRight && printLeft)
        c.platform.sizeX += machine.dualSizeDiffX;
    bool modelsRight = false, modelsLeft = false;
    graph->getExtruderUsed(modelsRight, modelsLeft);
    const bool onlyLeft = modelsLeft && !modelsRight;

    // Temperatures.
    c.rightTemp = ip(p.extruderTemp0);
    c.leftTemp = ip(p.extruderTemp1);
    c.platTemp = ip(p.platformTemp);
    c.chamber.temp = ip(p.chamberTemp);
    // The profile value is scaled by 60, so 2.5 becomes 150.
    c.chamber.preheatTime = ip(p.chamberPreheatTime * 60);
    // The fallback of each list is its base temperature, so after a range ends the temperature
    // returns to the base value.
    if (p.layerTempsEnable) {
        convertDuvirEangeCfgs(p.layerExtruderTemps0, p.extruderTemp0, e.tempsR);
        convertDuvirEangeCfgs(p.layerExtruderTemps1, p.extruderTemp1, e.tempsL);
        convertDuvirEangeCfgs(p.layerPlatTemps, p.platformTemp, e.tempsPlat);
        convertDuvirEangeCfgs(p.layerChamberTemps, p.chamberTemp, e.tempsChamber);
    }
    // The dialog bounds what it edits, but a profile file may hold any number: the
    // engine accepts up to 1000 °C, so nozzle temperatures stop at what the machine takes.
    if (machine.maxExtruderTemp > 0) {
        // For example, a maximum of 300 turns a 350 right temperature and a 320 layer step both
        // into 300. The platform and chamber values are not clamped here.
        const int top = int(machine.maxExtruderTemp);
        c.rightTemp = std::min(c.rightTemp, top);
        c.leftTemp = std::min(c.leftTemp, top);
        for (auto* list : {&e.tempsR, &e.tempsL})
            for (auto& step : *list)
                step.second = std::min(step.second, machine.maxExtruderTemp);
    }

    // Layers and speeds.
    c.layerHeight = p.layerHeight;
    c.firstLayerHeight = p.firstLayerHeight;
    // When the option is off, e.gradualHeights is left untouched rather than cleared.
    if (p.layerLHeightsEnable)
        e.gradualHeights.assign(p.layerLHeights.begin(), p.layerLHeights.end());
    c.baseSpeed = ip(p.baseSpeed);
    c.flowrate.maxSpeed = ip(p.baseSpeed);
    c.travelSpeed = ip(p.travelSpeed);
    c.minSpeed = ip(p.minSpeed);
    // With a raft, the first layer above it uses the raft's own speed limit instead of the
    // first-layer limit.
    c.speed.firstLayerMax = p.raftEnable ? ip(p.raftAboveMaxSpeed) : ip(p.firstLayerMaxSpeed);
    c.speed.firstLayerMaxTravel = ip(p.firstLayerMaxTravelSpeed);
    c.speed.firstFewLayersCnt = ip(p.firstFewLayerCnt);
    c.speed.firstFewLayersMax = ip(p.firstFewLayerMaxSpeed);

    // Retraction.
    c.retract.lengthT0 = c.retract.lengthE0 = p.retractLen0;
    c.retract.lengthT1 = c.retract.lengthE1 = p.retractLen1;
    c.retract.retractSpeedT0 = c.retract.retractSpeedE0 = ip(p.retractInSpeed0);
    c.retract.retractSpeedT1 = c.retract.retractSpeedE1 = ip(p.retractInSpeed1);
    c.retract.extrudeSpeedT0 = c.retract.extrudeSpeedE0 = ip(p.retractOutSpeed0);
    c.retract.extrudeSpeedT1 = c.retract.extrudeSpeedE1 = ip(p.retractOutSpeed1);
    c.retract.overExtrudeT0 = c.retract.overExtrudeE0 = p.retractOverExtrudeLen0;
    c.retract.overExtrudeT1 = c.retract.overExtrudeE1 = p.retractOverExtrudeLen1;
    c.retract.interiorEnable = !p.retractCrossOutlineOnly;

    // Shells.
    c.shell.count = ip(p.shellCnt);
    c.shell.innerOverlapRatio = p.shellMaxOverlapRatio;
    c.shell.outerSpeedRatio = p.shellOuterSpeedRatio;
    c.shell.outerMaxSpeed = ip(p.shellOuterMaxSpeed);
    c.shell.visibleInnerSpeedRatio = p.shellVisibleInnerSpeedRatio;
    c.shell.visibleInnerMaxSpeed = p.shellVisibleInnerMaxSpeed;
    c.shell.invisibleInnerSpeedRatio = p.shellInvisibleInnerSpeedRatio;
    c.shell.invisibleInnerMaxSpeed = p.shellInvisibleInnerMaxSpeed;
    // Order 0 maps to inner-to-outer, 1 to outer-to-inner, and anything else, for example 2, to
    // PlanSeam.
    c.shell.shellPlanType = p.shellPrintOrder == 0 ? PlanInner2Outer : p.shellPrintOrder == 1 ? PlanOuter2Inner : PlanSeam;
    // Start mode 1 maps to the closest point and 2 to the concave angle. Anything else, including
    // 0, maps to StartRandom.
    c.shell.startMode = p.shellStartPosMode == 1   ? StartClosestPoint
                        : p.shellStartPosMode == 2 ? StartConcaveAngle
                                                   : StartRandom;
    c.shell.startClosestX0 = p.shellStartPosClosestX0;
    c.shell.startClosestY0 = p.shellStartPosClosestY0;
    c.shell.startClosestX1 = p.shellStartPosClosestX1;
    c.shell.startClosestY1 = p.shellStartPosClosestY1;
    c.shell.alterableStart = p.shellAlterableStartPos;
    c.speed.accelerateStart = p.shellStartAccEnable;
    c.speed.accelerateDist = ip(p.shellStartAccDist);

    // Infill.
    c.infill.topSolidCnt = ip(p.fillTopSolidCnt);
    c.infill.bottomSolidCnt = ip(p.fillBottomSolidCnt);
    c.infill.density = p.fillDensity;
    // The dialog's order differs from the engine's: pattern 1 becomes InfillHexagon, 2 becomes
    // InfillTriangle, and 3 or any other value becomes Infill3d.
    c.infill.shape = p.fillPattern == 0 ? InfillLine : p.fillPattern == 1 ? InfillHexagon
                                                   : p.fillPattern == 2 ? InfillTriangle
                                                                        : Infill3d;
    c.infill.startAngle = ip(p.fillStartAngle);
    c.infill.crossAngle = ip(p.fillCrossAngle);
    c.infill.overlapRatio = p.fillOverlapShellRatio;
    c.infill.solidSpeedRatio = p.fillSolidSpeedRatio;
    c.infill.sparseSpeedRatio = p.fillSparseSpeedRatio;
    c.infill.solidCombineCnt = ip(p.fillSolidCombineCnt);
    c.infill.sparseCombineCnt = ip(p.fillSparseCombineCnt);
    c.infill.minCombineLayerArea = p.fillMinCombineLayerArea;
    c.infill.insideSolidInterval = ip(p.fillInsideSolidInterval);
    c.infill.insideSolidCnt = ip(p.fillInsideSolidCnt);
    // The fallback is fillDensity times 100, so 0.15 gives 15, while c.infill.density above keeps
    // the unscaled value.
    if (p.fillLayerDensityEnable)
        convertDuvirEangeCfgs(p.fillLayerDensitys, p.fillDensity * 100, e.densities);
    c.spiralize.vaseMode = p.vaseMode;

    // Supports.
    if (p.supportExtruderType == 1)
        e.supportExtruder = 2;
    else if (p.supportExtruderType == 0)
        e.supportExtruder = onlyLeft ? 3 : 2;
    else
        e.supportExtruder = 3;
    // Just above, support extruder type 1 gives 2, and type 0 gives 3 only when models sit on the
    // left alone, otherwise 2. Any other type gives 3.
    c.lineSupport.speedRatio = p.supportLineSpeedRatio;
    c.lineSupport.deltaXY = p.supportLineSpaceXy;
    c.lineSupport.deltaZ = p.supportLineSpaceZ;
    c.lineSupport.deltaRaft = p.supportLineSpaceRaft;
    // Pattern 0 derives the density from the spacing, so width 0.4 with spacing 2.0 gives 0.2.
    // Pattern 0 also honours the outline option, while every other pattern uses the typed density
    // and always gets an outline.
    c.lineSupport.pathShape = p.supportLinePattern == 0 ? 0 : 1;
    c.lineSupport.pathDensity =
        p.supportLinePattern == 0 ? p.pathWidth / p.supportLinePathSpace : p.supportLinePathDensity;
    c.lineSupport.pathAngle = ip(p.supportLinePathAngle);
    c.lineSupport.extrusionRatio = p.supportLineThickness;
    c.lineSupport.topSolidCnt = ip(p.supportLineTopSolidCnt);
    c.lineSupport.topSolidDensity = p.supportLineTopSolidDensity;
    c.lineSupport.margin = p.supportLineHorzExpansion;
    c.lineSupport.outlinePath = p.supportLinePattern == 0 ? p.supportLineWithOutline : true;
    c.treeSupport.speedRatio = p.supportTreeSpeedRatio;
    c.treeSupport.deltaXY = p.supportTreeSpaceXy;
    c.treeSupport.shellCnt = ip(p.supportTreeShellCnt);

    // Raft.
    c.raft.enable = p.raftEnable;
    // Type 1 picks extruder 0 and type 2 picks 1. Any other type is decided automatically from
    // model usage and from the material ids that getMaterialProfile stored in e.
    if (p.raftExtruderType == 1)
        c.raft.extruderId = 0;
    else if (p.raftExtruderType == 2)
        c.raft.extruderId = 1;
    else
        c.raft.extruderId = getAutoRaftExtruderId(modelsRight, modelsLeft, e.materialIdR, e.materialIdL);
    c.raft.margin = p.raftMargin;
    c.raft.liftHeight = p.raftAboveLift;
    c.raft.aboveExtrusionRatio = p.raftAboveExtrusionRatio;
    c.raft.bottomHeight = p.raftBottomHeight;
    c.raft.bottomWidth = p.raftBottomPathWidth;
    c.raft.bottomDensity = p.raftBottomDensity;
    c.raft.bottomSpeed = ip(p.raftBottomSpeed);
    c.raft.middleHeight = p.raftMiddleHeight;
    c.raft.middleLayerCnt = ip(p.raftMiddleCnt);
    c.raft.middleWidth = p.raftMiddlePathWidth;
    c.raft.middleDensity = p.raftMiddleDensity;
    c.raft.middleSpeed = ip(p.raftMiddleSpeed);
    c.raft.topHeight = p.raftTopHeight;
    c.raft.topLayerCnt = ip(p.raftTopCnt);
    c.raft.topWidth = p.raftTopPathWidth;
    c.raft.topSpeed = ip(p.raftTopSpeed);
    c.raft.aboveCrossAngle = ip(p.raftTopAngleBetweenModel);

    // Pre-extrusion, wall, brim, prime tower.
    c.preExtrude.enable = p.preExtrudeEnable;
    c.preExtrude.margin = p.preExtrudeMargin;
    c.preExtrude.length0 = c.preExtrude.length1 = p.preExtrudeLen;
    c.preExtrude.speed = ip(p.preExtrudeSpeed);
    c.wall.enable = p.wallEnable;
    c.wall.count = ip(p.wallShellCnt);
    c.wall.distance = p.wallMargin;
    c.wall.speed = ip(p.wallSpeed);
    c.wall.excludeInterior = !p.wallGenInner;
    c.brim.enable = p.brimEnable;
    // The brim follows the same 1-to-0 and 2-to-1 mapping. The automatic case picks 1 only when
    // models sit on the left extruder alone.
    c.brim.extruderId = p.brimExtruderType == 1 ? 0 : p.brimExtruderType == 2 ? 1 : onlyLeft ? 1 : 0;
    c.brim.margin = p.brimMargin;
    c.brim.layerCnt = ip(p.brimLayerCnt);
    c.brim.speed = ip(p.brimSpeed);
    c.brim.genInterior = p.brimGenInner;
    c.primeTower.speed = ip(p.primeTowerSpeed);

    // Slowing down, fans.
    c.delay.decelerateMM2 = ip(p.decelerateAreaThreshold);
    c.delay.delayMM2 = ip(p.delayAreaThreshold);
    // The profile value is scaled by 1000 for a millisecond field, so 1.5 becomes 1500.
    c.delay.maxDelayMsec = ip(p.delayMaxTime * 1000);
    convertCoolingFanProfile(p, e);
    // Only mode 0 gives state 0; every other mode gives 1.
    c.fan.extraState = p.extraFanMode == 0 ? 0 : 1;
    c.fan.extraSpeed = ip(p.extraFanSpeed);

    // Bridges, extrusion, paths, surfaces.
    c.bridge.enable = p.bridgeEnable;
    c.bridge.minArea = p.bridgeAreaThreshold;
    c.bridge.speedRatio = p.bridgeSpeedRatio;
    // One extrusion ratio drives the general, solid, sparse and raft-top ratios alike.
    c.extrusionRatio = c.infill.solidExtrusionRatio = c.infill.sparseExtrusionRatio = c.raft.topExtrusionRatio =
        p.extrusionRatio;
    c.firstExtrusionRatio = c.shell.firstExtrusionRatio = c.infill.firstExtrusionRatio = p.firstExtrusionRatio;
    c.pathWidth = p.pathWidth;
    c.precision = p.pathPrecision;
    c.ironing.enable = p.ironingEnable;
    c.fuzzySkin.enable = p.fuzzyEnable;
    c.fuzzySkin.outsideOnly = p.fuzzyOutsideOnly;
    c.fuzzySkin.thickness = p.fuzzyThickness;
    c.fuzzySkin.pointDist = p.fuzzyPointDist;

    // Stepper voltages.
    c.voltage.voltageX = ip(p.voltageX);
    c.voltage.voltageY = ip(p.voltageY);
    c.voltage.voltageZ = ip(p.voltageZ);
    c.voltage.voltageA = ip(p.voltageE0);
    c.voltage.voltageB = ip(p.voltageE1);

    // Size compensation and Z offset.
    c.modelTransform.scaleX = 1 + p.shrinkageOffsetX;
    c.modelTransform.scaleY = 1 + p.shrinkageOffsetY;
    c.modelTransform.scaleZ = 1 + p.shrinkageOffsetZ;
    c.modelTransform.enable =
        p.offsetEnable || p.shrinkageOffsetX != 0 || p.shrinkageOffsetY != 0 || p.shrinkageOffsetZ != 0;
    c.dimension.enable = p.offsetEnable;
    c.dimension.outerOfs = p.offsetOuter;
    c.dimension.innerOfs = p.offsetInner;
    // A zero Z translation leaves the G-code transform disabled.
    c.gcodeTransform.enable = p.zTranslate != 0;
    c.gcodeTransform.transZ = p.zTranslate;

    e.pauseLayers = p.layerPauses;
    e.isSequential = p.sequentialPrinting;
    // Runs last, after all of p has been copied; it reads the graph and the machine rather than
    // anything written above.
    convertZHopProfile(p, e);
}
