#ifndef APP_SLICEPROFILE_H
#define APP_SLICEPROFILE_H

#include <utility>
#include <vector>

#include <QString>
#include <QVariant>

// One value that applies to the layers first..last, both included.
struct DuvirEangeCfg {
    int firstLayer = 0;
    int lastLayer = 0;
    float value = 0;
};

using DuvirEangeCfgs = std::vector<DuvirEangeCfg>;
using LayerIdxValues = std::vector<std::pair<int, float>>;  // (layer, value)
using LayerIdxs = std::vector<int>;

// The 160 fields of a slice profile in record order: the order of the JSON
// string, of the key tables of every reader and writer, and of the members.
// Each kind is its own macro so that one list drives the declaration, the
// defaults, and every form the record is read from or written to:
//   F(key, default)            float
//   B(key, default)            bool
//   E(key, default, largest)   enumeration 0..largest
//   R(key)                     range list (DuvirEangeCfgs)
//   P(key)                     layer-value list (LayerIdxValues)
//   L(key)                     layer list (LayerIdxs)
#define SLICE_PROFILE_FIELDS(F, B, E, R, P, L) \
    F(extruderTemp0, 210) \
    F(extruderTemp1, 210) \
    F(platformTemp, 50) \
    F(chamberTemp, 30) \
    F(chamberPreheatTime, 0) \
    B(layerTempsEnable, false) \
    R(layerExtruderTemps0) \
    R(layerExtruderTemps1) \
    R(layerPlatTemps) \
    R(layerChamberTemps) \
    B(layerLHeightsEnable, false) \
    F(layerHeight, 0.18f) \
    F(firstLayerHeight, 0.27f) \
    P(layerLHeights) \
    F(baseSpeed, 60) \
    F(travelSpeed, 80) \
    F(minSpeed, 5) \
    F(firstLayerMaxSpeed, 20) \
    F(firstLayerMaxTravelSpeed, 70) \
    F(firstFewLayerCnt, 0) \
    F(firstFewLayerMaxSpeed, 30) \
    F(retractLen0, 1.3f) \
    F(retractLen1, 1.3f) \
    F(retractInSpeed0, 30) \
    F(retractInSpeed1, 30) \
    F(retractOutSpeed0, 30) \
    F(retractOutSpeed1, 30) \
    F(retractOverExtrudeLen0, 0) \
    F(retractOverExtrudeLen1, 0) \
    B(retractCrossOutlineOnly, false) \
    F(shellCnt, 2) \
    F(shellMaxOverlapRatio, 0.3f) \
    F(shellOuterSpeedRatio, 0.5f) \
    F(shellOuterMaxSpeed, 40) \
    F(shellVisibleInnerSpeedRatio, 0.7f) \
    F(shellVisibleInnerMaxSpeed, 200) \
    F(shellInvisibleInnerSpeedRatio, 0.7f) \
    F(shellInvisibleInnerMaxSpeed, 200) \
    E(shellPrintOrder, 2, 2) \
    E(shellStartPosMode, 1, 2) \
    F(shellStartPosClosestX0, -10000) \
    F(shellStartPosClosestX1, -10000) \
    F(shellStartPosClosestY0, -100) \
    F(shellStartPosClosestY1, -100) \
    B(shellAlterableStartPos, true) \
    B(shellStartAccEnable, true) \
    F(shellStartAccDist, 50) \
    F(fillTopSolidCnt, 3) \
    F(fillBottomSolidCnt, 3) \
    F(fillDensity, 0.15f) \
    E(fillPattern, 1, 3) \
    F(fillStartAngle, 45) \
    F(fillCrossAngle, 90) \
    F(fillOverlapShellRatio, 0.3f) \
    F(fillSolidSpeedRatio, 0.6f) \
    F(fillSparseSpeedRatio, 1) \
    F(fillSolidCombineCnt, 1) \
    F(fillSparseCombineCnt, 2) \
    F(fillMinCombineLayerArea, 150) \
    F(fillInsideSolidInterval, 0) \
    F(fillInsideSolidCnt, 1) \
    B(fillLayerDensityEnable, false) \
    R(fillLayerDensitys) \
    B(vaseMode, false) \
    E(supportExtruderType, 0, 2) \
    F(supportLineSpeedRatio, 1) \
    F(supportLineSpaceXy, 0.35f) \
    F(supportLineSpaceZ, 0.2f) \
    F(supportLineSpaceRaft, 0.15f) \
    E(supportLinePattern, 0, 1) \
    F(supportLinePathDensity, 0.2f) \
    F(supportLinePathSpace, 2) \
    F(supportLinePathAngle, 45) \
    F(supportLineThickness, 0.7f) \
    F(supportLineTopSolidCnt, 0) \
    F(supportLineTopSolidDensity, 1) \
    F(supportLineHorzExpansion, 0) \
    B(supportLineWithOutline, false) \
    F(supportTreeSpeedRatio, 0.6f) \
    F(supportTreeSpaceXy, 0.2f) \
    F(supportTreeShellCnt, 3) \
    B(supportTreeAutoZHop, true) \
    B(raftEnable, false) \
    E(raftExtruderType, 0, 2) \
    F(raftMargin, 5) \
    F(raftAboveLift, 0.15f) \
    F(raftAboveExtrusionRatio, 0.95f) \
    F(raftAboveMaxSpeed, 15) \
    F(raftBottomHeight, 0.4f) \
    F(raftBottomPathWidth, 1.5f) \
    F(raftBottomDensity, 0.4f) \
    F(raftBottomSpeed, 10) \
    F(raftMiddleHeight, 0.3f) \
    F(raftMiddleCnt, 1) \
    F(raftMiddlePathWidth, 0.4f) \
    F(raftMiddleDensity, 0.3f) \
    F(raftMiddleSpeed, 60) \
    F(raftTopHeight, 0.2f) \
    F(raftTopCnt, 2) \
    F(raftTopPathWidth, 0.4f) \
    F(raftTopSpeed, 60) \
    F(raftTopAngleBetweenModel, 90) \
    B(preExtrudeEnable, true) \
    F(preExtrudeMargin, 5) \
    F(preExtrudeLen, 120) \
    F(preExtrudeSpeed, 20) \
    B(wallEnable, false) \
    F(wallShellCnt, 2) \
    F(wallMargin, 2.5f) \
    F(wallSpeed, 60) \
    B(wallGenInner, true) \
    B(brimEnable, false) \
    E(brimExtruderType, 0, 2) \
    F(brimMargin, 5) \
    F(brimLayerCnt, 1) \
    F(brimSpeed, 60) \
    B(brimGenInner, true) \
    F(primeTowerSpeed, 60) \
    F(decelerateAreaThreshold, 50) \
    F(delayAreaThreshold, 0) \
    F(delayMaxTime, 1.5f) \
    E(fanMode0, 2, 3) \
    E(fanMode1, 2, 3) \
    F(fanSpeed0, 100) \
    F(fanSpeed1, 100) \
    B(fanLayerSpeedsEnable0, false) \
    B(fanLayerSpeedsEnable1, false) \
    R(fanLayerSpeeds0) \
    R(fanLayerSpeeds1) \
    E(extraFanMode, 0, 1) \
    F(extraFanSpeed, 100) \
    B(bridgeEnable, true) \
    F(bridgeAreaThreshold, 15) \
    F(bridgeSpeedRatio, 0.8f) \
    F(extrusionRatio, 1.09f) \
    F(firstExtrusionRatio, 1.09f) \
    F(pathWidth, 0.4f) \
    F(pathPrecision, 0.1f) \
    B(ironingEnable, false) \
    B(fuzzyEnable, false) \
    B(fuzzyOutsideOnly, false) \
    F(fuzzyThickness, 0.3f) \
    F(fuzzyPointDist, 0.8f) \
    F(voltageX, 100) \
    F(voltageY, 100) \
    F(voltageZ, 40) \
    F(voltageE0, 100) \
    F(voltageE1, 100) \
    F(shrinkageOffsetX, 0) \
    F(shrinkageOffsetY, 0) \
    F(shrinkageOffsetZ, 0) \
    B(offsetEnable, false) \
    F(offsetOuter, 0) \
    F(offsetInner, 0.1f) \
    F(zTranslate, 0) \
    E(zHopMode, 2, 3) \
    F(zHopHeight, 0.8f) \
    F(zHopMinDist, 1) \
    L(layerPauses) \
    B(sequentialPrinting, false)

// The user interface's slice parameter record: 160 public fields named by their
// keys, which are the same in every stored form. Ratios are fractions (1 = 100 %),
// fan speeds and the values of the per-layer density and fan lists percent.
class SliceProfile {
public:
    enum FieldKind { Float, Bool, Enum, RangeList, PairList, LayerList };

    // One field of the table: its key, kind, largest enumeration value (enums
    // only) and where it lives in the record.
    struct Field {
        const char* key;
        FieldKind kind;
        int enumMax;
        float SliceProfile::*f;
        bool SliceProfile::*b;
        int SliceProfile::*e;
        DuvirEangeCfgs SliceProfile::*r;
        LayerIdxValues SliceProfile::*p;
        LayerIdxs SliceProfile::*l;
    };
    static constexpr int kFieldCount = 160;
    // The 160 fields in record order.
    static const std::vector<Field>& fields();
    // The field of that exact key, or null.
    static const Field* findField(const QString& key);

#define SP_DECL_F(key, def) float key = def;
#define SP_DECL_B(key, def) bool key = def;
#define SP_DECL_E(key, def, largest) int key = def;
#define SP_DECL_R(key) DuvirEangeCfgs key;
#define SP_DECL_P(key) LayerIdxValues key;
#define SP_DECL_L(key) LayerIdxs key;
    SLICE_PROFILE_FIELDS(SP_DECL_F, SP_DECL_B, SP_DECL_E, SP_DECL_R, SP_DECL_P, SP_DECL_L)
#undef SP_DECL_F
#undef SP_DECL_B
#undef SP_DECL_E
#undef SP_DECL_R
#undef SP_DECL_P
#undef SP_DECL_L

    // One compact JSON array of the 160 values in record order; floats are
    // written widened to double.
    QString toString() const;
    // Reads that form. True only when all 160 values were read. On false the
    // fields before the failing one hold their new values, the failing one what
    // its conversion gave, the rest their old values: the record is not to be used.
    bool fromString(const QString& text);

    // The list forms of the JSON string: variant lists of ints and floats.
    static QVariant toVariant(const DuvirEangeCfgs& list);
    static QVariant toVariant(const LayerIdxValues& list);
    static QVariant toVariant(const LayerIdxs& list);
    // Append the entries of such a variant list; throw the int 0 at the first
    // bad entry (entries before it stay appended).
    static void toDuvirEangeCfgs(const QVariant& value, DuvirEangeCfgs& list);
    static void toLayerIdxValues(const QVariant& value, LayerIdxValues& list);
    static void toLayerIdxs(const QVariant& value, LayerIdxs& list);
    // Stores the conversion, then throws the int 0 when there was none.
    static void toFloat(const QVariant& value, float& target);
    static void toBool(const QVariant& value, bool& target);

    bool operator==(const SliceProfile& other) const;
    bool operator!=(const SliceProfile& other) const { return !(*this == other); }
};

bool operator==(const DuvirEangeCfg& a, const DuvirEangeCfg& b);
inline bool operator!=(const DuvirEangeCfg& a, const DuvirEangeCfg& b) { return !(a == b); }

#endif
