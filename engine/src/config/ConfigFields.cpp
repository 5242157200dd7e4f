/*
 * Builds, at compile time, the table that ties each settings key to a member of duvire_config_t,
 * with its section, kind, default, bounds, enumeration names and a second section name it may be
 * read under. Each row carries a captureless accessor that takes a config record and returns the
 * member's address as void*, so code walking configFields() can read, bound or write any key
 * without naming members. The member's type is checked at compile time against the type Storage
 * gives the row's kind. Per-kind counts in static_asserts catch rows dropped from the table.
 */
#include "ConfigFields.h"

#include <cstring>
#include <type_traits>

namespace dezeduri {
namespace {

// The primary template covers every kind without a specialisation, Int and Enum among them, so an
// enumeration member must be declared int32_t rather than as an enum type, or its row fails to
// compile.
template <FieldKind K> struct Storage { using type = int32_t; };
// A Float row needs a member declared float: a double member fails the row's static_assert even
// though the literal defaults would convert.
template <> struct Storage<FieldKind::Float> { using type = float; };
// Bool rows need a bool member; an int flag would fail the same check.
template <> struct Storage<FieldKind::Bool> { using type = bool; };

// One row per key: the member is reached through a lambda that also checks, at compile
// time, that the member's type is the one its kind stores.
#define DZ_ROW(SECTION, MEMBER, KEY, KIND, DEF, LO, HI, NAMES, OLD)                              \
    ConfigField{SECTION, KEY, FieldKind::KIND,                                                 \
                [](duvire_config_t& c) -> void* {                                              \
                    static_assert(std::is_same_v<decltype(c.MEMBER),                           \
                                                 Storage<FieldKind::KIND>::type>,              \
                                  #MEMBER " is not stored as its kind");                       \
                    return &c.MEMBER;                                                          \
                },                                                                             \
                DEF, LO, HI, NAMES, OLD}

// Root rows pass nullptr as the section, and the member and its key are the same token. For
// example, R_FLT(precision, 0.1, 0.01, 0.4) yields key "precision", member c.precision, default
// 0.1 and bounds 0.01 to 0.4.
#define R_FLT(KEY, DEF, LO, HI) DZ_ROW(nullptr, KEY, #KEY, Float, DEF, LO, HI, nullptr, nullptr)
// Int rows store into int32_t members; the bounds are integer literals, such as 10 to 1000 for
// baseSpeed.
#define R_INT(KEY, DEF, LO, HI) DZ_ROW(nullptr, KEY, #KEY, Int, DEF, LO, HI, nullptr, nullptr)
// Bool rows have no range and pass 0 for both bounds.
#define R_BOOL(KEY, DEF) DZ_ROW(nullptr, KEY, #KEY, Bool, DEF, 0, 0, nullptr, nullptr)
// Enumeration rows store the address of their name list, which a constexpr table allows because
// the list is a namespace-scope object. Their bounds are 0, and DEF is the stored int32_t.
#define R_ENUM(KEY, DEF, NAMES) DZ_ROW(nullptr, KEY, #KEY, Enum, DEF, 0, 0, &NAMES, nullptr)
// Section rows stringify the section for the row and reach the member as c.SEC.KEY. For example,
// S_FLT(platform, sizeX, 100, 1, 10000) gives section "platform", key "sizeX" and member
// c.platform.sizeX. A key alone is not unique ("enable" appears in many sections), so a row is
// found by section and key together.
#define S_FLT(SEC, KEY, DEF, LO, HI) DZ_ROW(#SEC, SEC.KEY, #KEY, Float, DEF, LO, HI, nullptr, nullptr)
// Same shape as S_FLT with an int32_t member; S_INT(shell, count, 2, 0, 1000) reaches
// c.shell.count.
#define S_INT(SEC, KEY, DEF, LO, HI) DZ_ROW(#SEC, SEC.KEY, #KEY, Int, DEF, LO, HI, nullptr, nullptr)
// Section bool rows, with zero bounds as for R_BOOL.
#define S_BOOL(SEC, KEY, DEF) DZ_ROW(#SEC, SEC.KEY, #KEY, Bool, DEF, 0, 0, nullptr, nullptr)
// Section enumeration rows; S_ENUM(infill, shape, 2, g_infillShapes) stores &g_infillShapes and
// the default 2.
#define S_ENUM(SEC, KEY, DEF, NAMES) DZ_ROW(#SEC, SEC.KEY, #KEY, Enum, DEF, 0, 0, &NAMES, nullptr)
// The multiSetExtruder members are written under [complexSetExtruder], the name the engine
// reads. Reading both names lets a file written by save load back whole, while a file that
// still says [multiSetExtruder] keeps loading.
#define X_FLT(KEY, DEF, LO, HI)                                                                \
    DZ_ROW("complexSetExtruder", multiSetExtruder.KEY, #KEY, Float, DEF, LO, HI, nullptr,      \
           "multiSetExtruder")
// Every other macro passes nullptr for OLD, so the three X_ macros give the only rows with a
// second section name. X_INT(extrudeExtrudeSpeed, 10, 5, 200) gives section "complexSetExtruder",
// second name "multiSetExtruder" and member c.multiSetExtruder.extrudeExtrudeSpeed.
#define X_INT(KEY, DEF, LO, HI)                                                                \
    DZ_ROW("complexSetExtruder", multiSetExtruder.KEY, #KEY, Int, DEF, LO, HI, nullptr,        \
           "multiSetExtruder")
// X_BOOL(enable, false) gives key "enable" under [complexSetExtruder], which is distinct from the
// many other "enable" keys only through its section.
#define X_BOOL(KEY, DEF)                                                                       \
    DZ_ROW("complexSetExtruder", multiSetExtruder.KEY, #KEY, Bool, DEF, 0, 0, nullptr,         \
           "multiSetExtruder")

// The file order is the table order, with two choices of our own: travelLift stands fourth in
// [travel], and wasteExtrude.distModel is written (between speed and minDistZ) like every
// other key the record holds, so that the engine receives it and a saved file loads back
// whole.
constexpr std::array<ConfigField, kConfigFieldCount> kFields{{
    R_FLT(precision, 0.1, 0.01, 0.4),
    R_FLT(filamentDiameter0, 1.75, 0.1, 10),
    R_FLT(filamentDiameter1, 1.75, 0.1, 10),
    R_FLT(extrusionRatio, 1.09, 0.5, 5),
    R_FLT(firstExtrusionRatio, 1.09, 0.5, 5),
    R_FLT(layerHeight, 0.18, 0.01, 2),
    R_FLT(firstLayerHeight, 0.27, 0.01, 2),
    R_FLT(pathWidth, 0.4, 0.2, 2),
    R_INT(baseSpeed, 80, 10, 1000),
    R_INT(travelSpeed, 120, 10, 1000),
    R_FLT(travelZSpeed, 7, 1, 1000),
    R_INT(minSpeed, 5, 1, 20),
    R_INT(rightTemp, 200, 0, 1000),
    R_INT(leftTemp, 200, 0, 1000),
    R_BOOL(combinedExtruder, false),
    R_INT(platTemp, 50, 0, 300),
    R_BOOL(platPartition, false),
    R_BOOL(lineNumber, false),
    R_INT(lineNumberMod, 0, 0, 1000000000),
    R_ENUM(stopPos, 1, g_stopPoses), // homing
    R_ENUM(startEndFlavor, 1, g_startEndFlavors), // sulen
    R_BOOL(useCmdM603, false),
    // [platform]
    S_FLT(platform, sizeX, 100, 1, 10000),
    S_FLT(platform, sizeY, 100, 1, 10000),
    S_FLT(platform, sizeZ, 100, 1, 10000),
    S_FLT(platform, centerX, 0, -10000, 10000),
    S_FLT(platform, centerY, 0, -10000, 10000),
    // [gcodeTransform]
    S_BOOL(gcodeTransform, enable, false),
    S_FLT(gcodeTransform, transX, 0, -1000, 1000),
    S_FLT(gcodeTransform, transY, 0, -1000, 1000),
    S_FLT(gcodeTransform, transZ, 0, -1000, 1000),
    // [fixOpenPoly]
    S_BOOL(fixOpenPoly, enable, true),
    S_FLT(fixOpenPoly, maxGapDist, 10, 0, 100),
    S_FLT(fixOpenPoly, maxGapRatio, 0.3, 0, 1),
    // [modelTransform]
    S_BOOL(modelTransform, enable, false),
    S_FLT(modelTransform, scaleX, 1, 0.1, 10),
    S_FLT(modelTransform, scaleY, 1, 0.1, 10),
    S_FLT(modelTransform, scaleZ, 1, 0.1, 10),
    // [dimension]
    S_BOOL(dimension, enable, false),
    S_FLT(dimension, innerOfs, 0.1, -10, 10),
    S_FLT(dimension, outerOfs, 0, -10, 10),
    // [shell]
    S_INT(shell, count, 2, 0, 1000),
    S_INT(shell, outerMaxSpeed, 40, 10, 1000),
    S_FLT(shell, outerSpeedRatio, 0.5, 0.1, 1),
    S_FLT(shell, hangOuterSpeedRatioAD, 0.5, 0.1, 1),
    S_FLT(shell, visibleInnerMaxSpeed, 200, 10, 200),
    S_FLT(shell, visibleInnerSpeedRatio, 0.7, 0.1, 1),
    S_FLT(shell, invisibleInnerMaxSpeed, 200, 10, 200),
    S_FLT(shell, invisibleInnerSpeedRatio, 1, 0.1, 1),
    S_FLT(shell, innerOverlapRatio, 0.3, 0, 0.5),
    S_FLT(shell, maxThinwallRatio, 1.3, 1.1, 1.9),
    S_FLT(shell, minThinwallRatio, 0.4, 0.2, 0.8),
    S_FLT(shell, thinwallTirmRatio, 0.25, 0, 1),
    S_FLT(shell, minInnerShellRatio, 2, 1, 15),
    S_FLT(shell, fragThresholdRatio, 15, 1, 100),
    S_BOOL(shell, fixedThicknessPart, false),
    S_FLT(shell, firstExtrusionRatio, 1.09, 0.5, 2),
    S_FLT(shell, seamSpeedRatio, 0.15, 0.05, 1),
    S_FLT(shell, seamDecelerateDist, 10, 0, 20),
    S_ENUM(shell, startMode, 0, g_shellStarts), // closestPoint
    S_FLT(shell, startClosestX0, -10000, -10000, 10000),
    S_FLT(shell, startClosestY0, -100, -10000, 10000),
    S_FLT(shell, startClosestX1, -10000, -10000, 10000),
    S_FLT(shell, startClosestY1, -100, -10000, 10000),
    S_FLT(shell, maxConcaveAngle, 175, 10, 180),
    S_FLT(shell, maxConvexAngle, 150, 10, 180),
    S_BOOL(shell, alterableStart, true),
    S_FLT(shell, decSpeedAreaThreshold, 30, 0, 500),
    S_ENUM(shell, shellPlanType, 0, g_shellPlanTypes), // seam
    S_BOOL(shell, randInnerStart, false),
    // [fuzzySkin]
    S_BOOL(fuzzySkin, enable, false),
    S_BOOL(fuzzySkin, outsideOnly, false),
    S_FLT(fuzzySkin, thickness, 0.3, 0.01, 100),
    S_FLT(fuzzySkin, pointDist, 0.8, 0.1, 1000),
    // [infill]
    S_INT(infill, topSolidCnt, 3, 0, 30),
    S_INT(infill, bottomSolidCnt, 3, 0, 30),
    S_FLT(infill, density, 0.15, 0, 1),
    S_FLT(infill, solidDensity, 1, 0, 1),
    S_ENUM(infill, shape, 2, g_infillShapes), // hexagon
    S_FLT(infill, overlapRatio, 0.15, -0.7, 0.7),
    S_INT(infill, startAngle, 45, 0, 180),
    S_INT(infill, crossAngle, 90, 0, 180),
    S_INT(infill, topMaxSpeed, 70, 10, 200),
    S_FLT(infill, solidSpeedRatio, 0.7, 0.1, 1),
    S_FLT(infill, sparseSpeedRatio, 1, 0.1, 1),
    S_INT(infill, solidCombineCnt, 1, 1, 4),
    S_INT(infill, sparseCombineCnt, 2, 1, 4),
    S_FLT(infill, minCombineLayerArea, 150, 0, 10000),
    S_INT(infill, insideSolidInterval, 0, 0, 9999),
    S_INT(infill, insideSolidCnt, 1, 1, 30),
    S_FLT(infill, maxThinwallRatio, 1.71, 1, 2),
    S_FLT(infill, thinwallRatioStep, 0.5, 0.1, 1),
    S_INT(infill, thinwallStepCnt, 3, 1, 10),
    S_FLT(infill, thinwallTirmRatio, 0.25, 0, 0.4),
    S_FLT(infill, solidExtrusionRatio, 1.09, 0.5, 5),
    S_FLT(infill, sparseExtrusionRatio, 1.09, 0.5, 5),
    S_FLT(infill, firstExtrusionRatio, 1.09, 0.5, 5),
    S_FLT(infill, decSpeedAreaThreshold, 30, 0, 500),
    // [bridge]
    S_BOOL(bridge, enable, true),
    S_FLT(bridge, minArea, 15, 5, 500),
    S_FLT(bridge, speedRatio, 0.8, 0.5, 1),
    S_INT(bridge, angleResolution, 15, 5, 30),
    // [ironing]
    S_BOOL(ironing, enable, false),
    S_FLT(ironing, lineSpace, 0.1, 0.05, 2),
    S_FLT(ironing, extrusionRatio, 0.1, 0, 2),
    S_FLT(ironing, inset, 0.3, 0, 4),
    S_INT(ironing, speed, 15, 5, 1000),
    // [holeInfill]
    S_BOOL(holeInfill, enable, false),
    S_INT(holeInfill, bottomLayerCnt, 3, 1, 100),
    S_FLT(holeInfill, density, 0.3, 0, 1),
    S_ENUM(holeInfill, shape, 1, g_holeInfillShapes), // hexagon
    S_FLT(holeInfill, overlapRatio, 0.15, -0.7, 0.7),
    S_FLT(holeInfill, speedRatio, 1, 0.1, 1),
    // [raft]
    S_BOOL(raft, enable, false),
    S_INT(raft, extruderId, 0, 0, 1),
    S_FLT(raft, margin, 5, 3, 10),
    S_FLT(raft, liftHeight, 0.2, 0, 0.4),
    S_FLT(raft, aboveExtrusionRatio, 0.6, 0.1, 2),
    S_INT(raft, aboveCrossAngle, 90, 0, 180),
    S_INT(raft, outlineMaxSpeed, 80, 20, 1000),
    S_FLT(raft, bottomHeight, 0.4, 0.2, 2),
    S_FLT(raft, bottomWidth, 2, 0.4, 4),
    S_FLT(raft, bottomDensity, 0.5, 0.01, 1),
    S_INT(raft, bottomLayerCnt, 1, 1, 3),
    S_INT(raft, bottomSpeed, 10, 5, 200),
    S_INT(raft, bottomTravelSpeed, 70, 5, 200),
    S_FLT(raft, bottomAboveHeight, 0.4, 0.2, 2),
    S_FLT(raft, bottomAboveWidth0, 1.5, 0.4, 4),
    S_FLT(raft, bottomAboveWidth1, 1, 0.4, 4),
    S_INT(raft, bottomAboveLayerCnt, 0, 0, 3),
    S_INT(raft, bottomAboveSpeed, 15, 5, 200),
    S_FLT(raft, middleHeight, 0.2, 0.1, 2),
    S_FLT(raft, middleWidth, 0.4, 0.1, 2),
    S_FLT(raft, middleDensity, 0.3, 0.01, 1),
    S_INT(raft, middleLayerCnt, 1, 0, 3),
    S_INT(raft, middleSpeed, 60, 5, 1000),
    S_FLT(raft, topHeight, 0.2, 0.1, 2),
    S_FLT(raft, topWidth, 0.4, 0.1, 2),
    S_FLT(raft, topDensity, 0.95, 0.01, 1),
    S_INT(raft, topCrossAngle, 90, 0, 180),
    S_INT(raft, topLayerCnt, 2, 1, 4),
    S_INT(raft, topSpeed, 60, 5, 1000),
    S_FLT(raft, topExtrusionRatio, 1.09, 0.5, 2),
    S_INT(raft, bottomTempAdjust, 5, 0, 20),
    // [calPad]
    S_BOOL(calPad, enable, false),
    S_FLT(calPad, layerHeight, 0.2, 0.05, 2),
    S_FLT(calPad, margin, 5, 3, 10),
    S_FLT(calPad, density, 0.3, 0.1, 1),
    S_INT(calPad, speed, 80, 10, 200),
    // [preExtrude]
    S_BOOL(preExtrude, enable, true),
    S_FLT(preExtrude, margin, 5, 3, 10),
    S_FLT(preExtrude, length0, 120, 0, 1000),
    S_FLT(preExtrude, length1, 120, 0, 1000),
    S_FLT(preExtrude, maxSquaredSize, 60, 0, 500),
    S_FLT(preExtrude, layerHeight, 0.2, 0.1, 2),
    S_FLT(preExtrude, pathWidth, 1.6, 0.4, 2),
    S_INT(preExtrude, speed, 20, 10, 50),
    // [retract]
    S_FLT(retract, lengthT0, 1.3, 0, 50),
    S_INT(retract, retractSpeedT0, 30, 5, 200),
    S_INT(retract, extrudeSpeedT0, 30, 5, 200),
    S_FLT(retract, overExtrudeT0, 0, -10, 10),
    S_FLT(retract, lengthT1, 1.3, 0, 50),
    S_INT(retract, retractSpeedT1, 30, 5, 200),
    S_INT(retract, extrudeSpeedT1, 30, 5, 200),
    S_FLT(retract, overExtrudeT1, 0, -10, 10),
    S_FLT(retract, lengthE0, 1.3, 0, 150),
    S_INT(retract, retractSpeedE0, 30, 5, 200),
    S_INT(retract, extrudeSpeedE0, 30, 5, 200),
    S_FLT(retract, overExtrudeE0, 0, -150, 150),
    S_FLT(retract, lengthE1, 1.3, 0, 150),
    S_INT(retract, retractSpeedE1, 30, 5, 200),
    S_INT(retract, extrudeSpeedE1, 30, 5, 200),
    S_FLT(retract, overExtrudeE1, 0, -150, 150),
    S_FLT(retract, insideEnableDistRatio, 1, 0, 100),
    S_FLT(retract, outsideEnableDistRatio, 0, 0, 100),
    S_BOOL(retract, interiorEnable, true),
    S_BOOL(retract, changeExtruderEnable, true),
    S_BOOL(retract, useCmdG2, false),
    // [wall]
    S_BOOL(wall, enable, false),
    S_INT(wall, count, 2, 1, 5),
    S_FLT(wall, distance, 2.5, 1, 15),
    S_INT(wall, speed, 60, 10, 200),
    S_FLT(wall, extrusionRatio, 1.09, 0.5, 2),
    S_BOOL(wall, excludeInterior, false),
    // [brim]
    S_BOOL(brim, enable, false),
    S_INT(brim, extruderId, 0, 0, 1),
    S_FLT(brim, margin, 5, 1, 10),
    S_FLT(brim, spaceToModel, 0, 0, 1),
    S_INT(brim, layerCnt, 1, 1, 5),
    S_INT(brim, speed, 60, 10, 200),
    S_BOOL(brim, genInterior, false),
    // [primeTower]
    S_BOOL(primeTower, enable, false),
    S_BOOL(primeTower, combinedTower, true),
    S_FLT(primeTower, posX0, 50, -1000, 1000),
    S_FLT(primeTower, posY0, 50, -1000, 1000),
    S_FLT(primeTower, outerSize0, 20, 10, 100),
    S_FLT(primeTower, innerSize0, 16, 0, 100),
    S_FLT(primeTower, bottomSizeRatio0, 1, 1, 5),
    S_INT(primeTower, bottomGradient0, 5, 1, 85),
    S_FLT(primeTower, posX1, -50, -1000, 1000),
    S_FLT(primeTower, posY1, -50, -1000, 1000),
    S_FLT(primeTower, outerSize1, 20, 10, 100),
    S_FLT(primeTower, innerSize1, 16, 0, 100),
    S_FLT(primeTower, bottomSizeRatio1, 1, 1, 5),
    S_INT(primeTower, bottomGradient1, 5, 1, 85),
    S_INT(primeTower, speed, 60, 10, 200),
    // [transTower]
    S_BOOL(transTower, enable, false),
    S_FLT(transTower, posX, 50, -1000, 1000),
    S_FLT(transTower, posY, 50, -1000, 1000),
    S_FLT(transTower, sizeX, 30, 10, 1000),
    S_FLT(transTower, sizeY, 30, 10, 1000),
    S_FLT(transTower, minDensity, 0.05, 0.01, 1),
    S_FLT(transTower, maxDensity, 0.95, 0.5, 1),
    S_FLT(transTower, firstMinDensity, 0.25, 0.05, 1),
    S_FLT(transTower, colorVolume, 15, 1, 1000),
    S_INT(transTower, speed, 60, 10, 200),
    // [lineSupport]
    S_FLT(lineSupport, speedRatio, 1, 0.1, 1),
    S_FLT(lineSupport, deltaXY, 0.35, 0, 1),
    S_FLT(lineSupport, deltaZ, 0.2, 0, 1),
    S_FLT(lineSupport, deltaRaft, 0.15, 0, 0.4),
    S_FLT(lineSupport, areaUnionMaxDist, 4, 1, 50),
    S_FLT(lineSupport, margin, 0, 0, 50),
    S_FLT(lineSupport, pathDensity, 0.2, 0.02, 0.5),
    S_INT(lineSupport, pathAngle, 45, 0, 180),
    S_FLT(lineSupport, extrusionRatio, 0.6, 0.25, 1.5),
    S_BOOL(lineSupport, outlinePath, false),
    S_ENUM(lineSupport, pathShape, 0, g_lineSupportShapes), // polyline
    S_INT(lineSupport, topSolidCnt, 0, 0, 10),
    S_FLT(lineSupport, topSolidDensity, 1, 0.1, 1),
    S_BOOL(lineSupport, separateInterface, false),
    S_INT(lineSupport, topIntfcCnt, 3, 1, 10),
    S_INT(lineSupport, bottomIntfcCnt, 3, 1, 10),
    // [treeSupport]
    S_INT(treeSupport, maxSpeed, 60, 10, 100),
    S_FLT(treeSupport, speedRatio, 0.6, 0.1, 1),
    S_FLT(treeSupport, deltaXY, 0.2, 0.05, 0.5),
    S_INT(treeSupport, shellCnt, 3, 1, 4),
    S_BOOL(treeSupport, separateInterface, false),
    S_INT(treeSupport, topIntfcCnt, 3, 1, 10),
    S_INT(treeSupport, bottomIntfcCnt, 3, 1, 10),
    // [fullSupport]
    S_BOOL(fullSupport, enable, false),
    S_INT(fullSupport, extruderId, 0, 0, 1),
    S_FLT(fullSupport, speedRatio, 1, 0.1, 1),
    S_FLT(fullSupport, overhangAngle, 45, 15, 75),
    S_FLT(fullSupport, deltaXY, 0.1, 0, 0.5),
    S_FLT(fullSupport, margin, 1, 0, 5),
    S_FLT(fullSupport, stackAngle, 30, 15, 45),
    S_FLT(fullSupport, maxStackArea, 150, 50, 500),
    S_FLT(fullSupport, density, 0.15, 0.1, 0.5),
    S_INT(fullSupport, pathAngle, 45, 0, 180),
    S_INT(fullSupport, topSolidCnt, 3, 1, 6),
    S_BOOL(fullSupport, separateInterface, false),
    S_INT(fullSupport, topIntfcCnt, 3, 1, 10),
    S_INT(fullSupport, bottomIntfcCnt, 3, 1, 10),
    // [vibrate]
    S_BOOL(vibrate, enable, false),
    S_INT(vibrate, maxSpeed, 25, 5, 500),
    S_FLT(vibrate, maxTurnDist, 5, 1, 50),
    S_FLT(vibrate, maxTurnDelta, 0.1, 0.05, 0.5),
    // [speed]
    S_INT(speed, firstLayerMax, 20, 5, 200),
    S_INT(speed, firstLayerMaxTravel, 70, 5, 200),
    S_INT(speed, firstFewLayersCnt, 0, 0, 1000),
    S_INT(speed, firstFewLayersMax, 20, 5, 200),
    S_BOOL(speed, accelerateStart, true),
    S_INT(speed, accelerateThreshold, 30, 10, 100),
    S_FLT(speed, startSpeedRatio, 0.8, 0.5, 1),
    S_INT(speed, accelerateDist, 50, 10, 200),
    S_BOOL(speed, decelerateInfillEnd, false),
    S_FLT(speed, infillEndSpeedRatio, 1.1, 0.5, 2),
    S_FLT(speed, infillEndLen, 50, 5, 500),
    S_BOOL(speed, decelerateZExtruder, false),
    S_FLT(speed, zExtruderIntfcSpeedRatio, 0.5, 0.1, 1),
    // [flowrate]
    S_BOOL(flowrate, speedUpThinInfill, false),
    S_INT(flowrate, maxSpeed, 80, 10, 1000),
    // [fan]
    S_BOOL(fan, separatedFan, false),
    S_ENUM(fan, state0, 2, g_fanStats), // firstLayerPrinted
    S_INT(fan, speed0, -1, -1, 100),
    S_ENUM(fan, state1, 2, g_fanStats), // firstLayerPrinted
    S_INT(fan, speed1, -1, -1, 100),
    S_ENUM(fan, extraState, 0, g_extraFanStats), // alwaysOn
    S_INT(fan, extraSpeed, -1, -1, 100),
    // [chamber]
    S_BOOL(chamber, enable, false),
    S_INT(chamber, fanSpeed, 60, 0, 100),
    S_INT(chamber, temp, 40, 0, 300),
    S_INT(chamber, preheatTime, 0, 0, 100000),
    // [complexSetExtruder]
    X_BOOL(enable, false),
    X_FLT(extraExtrude, 0, -100, 100),
    X_INT(extrudeExtrudeSpeed, 10, 5, 200),
    // [delay]
    S_BOOL(delay, enable, true),
    S_INT(delay, decelerateMM2, 50, 25, 500),
    S_FLT(delay, decelerateRate, 1, 0.1, 5),
    S_FLT(delay, decelerateDiffRatio, 1000, 1, 1000),
    S_INT(delay, delayMM2, 25, 0, 300),
    S_INT(delay, maxDelayMsec, 3000, 1000, 6000),
    // [travel]
    S_BOOL(travel, avoidCrossOutline, true),
    S_BOOL(travel, minCrossOutlineSpan, false),
    S_BOOL(travel, traveInsideThinwall, false),
    S_ENUM(travel, travelLift, 1, g_travelLiftModes), // alwaysOff
    S_FLT(travel, liftHeight, 1, 0.1, 10),
    S_FLT(travel, minLiftDist, 10, 0, 1000),
    S_BOOL(travel, spiralizeLift, false),
    S_BOOL(travel, useCmdG0, false),
    // [tailTravel]
    S_BOOL(tailTravel, enable, true),
    S_FLT(tailTravel, retractLen, 2.5, 0, 50),
    S_FLT(tailTravel, travelDist, 20, 0, 100),
    S_FLT(tailTravel, liftHeight, 0.1, 0, 10),
    S_INT(tailTravel, travelSpeed, 100, 10, 1000),
    // [spiralize]
    S_BOOL(spiralize, vaseMode, false),
    S_BOOL(spiralize, spiralizeMode, false),
    S_INT(spiralize, spiralizeStartLayer, 0, 0, 10000),
    S_FLT(spiralize, extraRetractLen, 0, 0, 50),
    S_FLT(spiralize, extraExtrudeLen, 0, 0, 50),
    S_INT(spiralize, extraRetractSpeed, 30, 5, 200),
    S_INT(spiralize, extraExtrudeSpeed, 30, 5, 200),
    // [preSetExtruder]
    S_BOOL(preSetExtruder, enable, false),
    S_FLT(preSetExtruder, preLength, 100, 1, 1000),
    // [extrusionOfs]
    S_BOOL(extrusionOfs, enable, false),
    S_FLT(extrusionOfs, ofsLen, 100, 10, 1000),
    S_FLT(extrusionOfs, maxOfsRatio, 1.5, 1.1, 2),
    S_INT(extrusionOfs, stepCnt, 10, 1, 100),
    // [wasteExtrude]
    S_BOOL(wasteExtrude, enable, false),
    S_FLT(wasteExtrude, length, 10, 1, 1000),
    S_INT(wasteExtrude, speed, 50, 10, 300),
    S_FLT(wasteExtrude, distModel, 10, 1, 100),
    S_FLT(wasteExtrude, minDistZ, 10, 1, 100),
    S_FLT(wasteExtrude, minDistXy, 5, 1, 25),
    // [wasteWall]
    S_BOOL(wasteWall, enable, false),
    S_FLT(wasteWall, length, 10, 1, 1000),
    S_INT(wasteWall, speed, 100, 10, 300),
    S_FLT(wasteWall, posX, 0, -1000, 1000),
    S_FLT(wasteWall, posY, -200, -1000, 1000),
    S_FLT(wasteWall, sizeX, 500, 0.1, 1000),
    S_FLT(wasteWall, sizeY, 1.6, 0.1, 1000),
    S_INT(wasteWall, maxShellCnt, 1, 1, 100),
    // [dittoPrint]
    S_BOOL(dittoPrint, enable, false),
    S_BOOL(dittoPrint, mirror, true),
    S_FLT(dittoPrint, extruderGap, 34, 0, 100),
    // [voltage]
    S_BOOL(voltage, enable, true),
    S_INT(voltage, voltageX, 100, 80, 127),
    S_INT(voltage, voltageY, 100, 80, 127),
    S_INT(voltage, voltageZ, 40, 20, 100),
    S_INT(voltage, voltageA, 100, 60, 120),
    S_INT(voltage, voltageB, 100, 60, 120),
    // [acceleration]
    S_BOOL(acceleration, enable, false),
    S_INT(acceleration, accX, 2000, 10, 10000),
    S_INT(acceleration, accY, 2000, 10, 10000),
    S_INT(acceleration, accZ, 200, 10, 10000),
    S_INT(acceleration, accA, 4000, 10, 10000),
    S_INT(acceleration, accB, 4000, 10, 10000),
}};

#undef X_BOOL
#undef X_INT
#undef X_FLT
#undef S_ENUM
#undef S_BOOL
#undef S_INT
#undef S_FLT
#undef R_ENUM
#undef R_BOOL
#undef R_INT
#undef R_FLT
#undef DZ_ROW

// Runs inside the static_asserts below, so the loop is evaluated by the compiler over the whole
// array. It counts rows of one kind that have a key.
constexpr std::size_t countKind(FieldKind kind)
{
    std::size_t n = 0;
    // The loop visits all kConfigFieldCount slots, including any that no initialiser filled. Their
    // null key keeps them out of every count, whatever kind a value-initialised FieldKind happens
    // to be.
    for (const ConfigField& f : kFields)
        if (f.key && f.kind == kind) ++n;
    // Dropping one float row from the table would make this return 172 for Float, failing the
    // assert below at compile time.
    return n;
}
// A row left out would be value-initialised silently: the counts of each kind catch it.
static_assert(countKind(FieldKind::Float) == 173, "173 float keys");
// Changing a row's kind, for example S_INT to S_FLT, already fails that row's member type check. A
// row that passes it still shifts one key from one count to another, so two of these asserts fail
// together.
static_assert(countKind(FieldKind::Int) == 104, "104 int keys");
// Applies the same per-kind count to the Bool rows.
static_assert(countKind(FieldKind::Bool) == 59, "59 bool keys");
// Enumeration rows come only from R_ENUM and S_ENUM, each carrying a name list.
static_assert(countKind(FieldKind::Enum) == 11, "11 enumeration keys");

} // namespace

// Returns a reference to the namespace-scope constexpr array, which lives for the whole program,
// so callers may keep it. Iterating it gives the keys in the order they are written to the file.
const std::array<ConfigField, kConfigFieldCount>& configFields() { return kFields; }

} // namespace dezeduri
