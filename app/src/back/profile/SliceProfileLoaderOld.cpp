/*
 * Imports an old INI profile over a caller's record. loadProfile has IniGuard vet the file and
 * opens it with QSettings, then sets the machine id, nozzle, filament diameters and name. It then
 * walks three key tables, through copyKey or a percent conversion, before mapping the old
 * extruder, wall and fan codes. Every table read uses the record's current value as its default,
 * so keys the file lacks leave fields untouched. The tables and helpers keep no state, and later
 * steps overwrite earlier ones.
 */
#include "back/profile/SliceProfileLoaderOld.h"

#include <QFileInfo>
#include <QSettings>

#include "back/base/IniGuard.h"

namespace {

// Keys that kept the record's name.
const char* const kSameKeys[] = {
    "chamberTemp", "layerHeight", "baseSpeed", "travelSpeed", "minSpeed", "retractLen0",
    "retractLen1", "shellStartAccDist", "supportLineSpaceXy", "supportLineSpaceZ",
    "supportLineSpaceRaft", "supportLinePathDensity", "supportLinePathSpace",
    "supportLinePathAngle", "supportLineThickness", "supportLineTopSolidCnt",
    "supportLineHorzExpansion", "supportTreeSpaceXy", "supportTreeShellCnt", "raftMargin",
    "raftAboveLift", "raftAboveMaxSpeed", "raftBottomHeight", "raftBottomPathWidth",
    "raftBottomDensity", "raftBottomSpeed", "raftMiddleHeight", "raftMiddleCnt",
    "raftMiddleSpeed", "raftTopHeight", "raftTopCnt", "raftTopPathWidth", "raftTopSpeed",
    "preExtrudeMargin", "preExtrudeLen", "preExtrudeSpeed", "wallShellCnt", "wallMargin",
    "wallSpeed", "brimMargin", "brimLayerCnt", "brimSpeed", "primeTowerSpeed",
    "delayAreaThreshold", "delayMaxTime", "fanSpeed0", "fanSpeed1", "bridgeAreaThreshold",
    "pathWidth", "pathPrecision", "fuzzyThickness", "fuzzyPointDist", "voltageX", "voltageY",
    "voltageZ", "shrinkageOffsetX", "shrinkageOffsetY", "shrinkageOffsetZ", "offsetOuter",
    "offsetInner", "zHopHeight", "zHopMinDist",
    "shellPrintOrder", "zHopMode",
    "shellStartAccEnable", "supportTreeAutoZHop", "raftEnable", "preExtrudeEnable",
    "brimEnable", "bridgeEnable", "fuzzyEnable", "fuzzyOutsideOnly", "offsetEnable",
    "sequentialPrinting",
};

// Old name -> field key, value copied unchanged.
const char* const kRenamedKeys[][2] = {
    {"rightTemp", "extruderTemp0"},
    {"leftTemp", "extruderTemp1"},
    {"platTemp", "platformTemp"},
    {"firstHeight", "firstLayerHeight"},
    {"firstMaxSpeed", "firstLayerMaxSpeed"},
    {"firstMaxTravelSpeed", "firstLayerMaxTravelSpeed"},
    {"retractSpeed0", "retractInSpeed0"},
    {"retractSpeed1", "retractInSpeed1"},
    {"retractSpeed0", "retractOutSpeed0"},
    {"retractSpeed1", "retractOutSpeed1"},
    {"reduceRetraction", "retractCrossOutlineOnly"},
    {"perimeterShellCnt", "shellCnt"},
    {"perimeterOuterMaxSpeed", "shellOuterMaxSpeed"},
    {"perimeterStartMode", "shellStartPosMode"},
    {"perimeterStartClosestX0", "shellStartPosClosestX0"},
    {"perimeterStartClosestY0", "shellStartPosClosestY0"},
    {"perimeterStartClosestX1", "shellStartPosClosestX1"},
    {"perimeterStartClosestY1", "shellStartPosClosestY1"},
    {"perimeterAlterableStart", "shellAlterableStartPos"},
    {"infillTopSolidCnt", "fillTopSolidCnt"},
    {"infillBottomSolidCnt", "fillBottomSolidCnt"},
    {"infillPattern", "fillPattern"},
    {"infillStartAngle", "fillStartAngle"},
    {"infillCrossAngle", "fillCrossAngle"},
    {"infillSolidCombineCnt", "fillSolidCombineCnt"},
    {"infillSparseCombineCnt", "fillSparseCombineCnt"},
    {"infillMinCombineLayerArea", "fillMinCombineLayerArea"},
    {"infillInsideSolidInterval", "fillInsideSolidInterval"},
    {"infillInsideSolidCnt", "fillInsideSolidCnt"},
    {"infillVaseMode", "vaseMode"},
    {"supportLinePathShape", "supportLinePattern"},
    {"supportLineOutline", "supportLineWithOutline"},
    {"brimGenInterior", "brimGenInner"},
    {"deceAreaThreshold", "decelerateAreaThreshold"},
    {"extFanMode", "extraFanMode"},
    {"voltageA", "voltageE0"},
    {"voltageB", "voltageE1"},
    {"wallEnable", "wallEnable"},
};

// Old name (percent) -> ratio field.
const char* const kPercentKeys[][2] = {
    {"perimeterMaxOverlap", "shellMaxOverlapRatio"},
    {"perimeterOuterSpeed", "shellOuterSpeedRatio"},
    {"perimeterVisibleInnerSpeed", "shellVisibleInnerSpeedRatio"},
    {"perimeterInvisibleInnerSpeed", "shellInvisibleInnerSpeedRatio"},
    {"infillDensity", "fillDensity"},
    {"infillOverlap", "fillOverlapShellRatio"},
    {"infillSolidSpeed", "fillSolidSpeedRatio"},
    {"infillSparseSpeed", "fillSparseSpeedRatio"},
    {"supportLineSpeed", "supportLineSpeedRatio"},
    {"supportLineTopSolidDensity", "supportLineTopSolidDensity"},
    {"supportTreeSpeed", "supportTreeSpeedRatio"},
    {"raftAboveExtrusionRatio", "raftAboveExtrusionRatio"},
    {"bridgeSpeed", "bridgeSpeedRatio"},
    {"extrusionRatio", "extrusionRatio"},
    {"firstExtrusionRatio", "firstExtrusionRatio"},
};

// Reads an old key into the field of that key with the field's value as the
// default, so an absent key leaves the field as it was.
void copyKey(QSettings& settings, const char* oldKey, const char* key, SliceProfile& p)
{
    // Every key in the tables must name a field of the record; the assertion checks this only in
    // debug builds.
    const SliceProfile::Field* field = SliceProfile::findField(QString::fromLatin1(key));
    Q_ASSERT(field);
    const QString name = QString::fromLatin1(oldKey);
    switch (field->kind) {
    // Each case passes the field's current value as the default, so an absent key stores that
    // value back unchanged; text that is no number converts to 0, e.g. "abc" for a float gives 0.
    case SliceProfile::Float: p.*field->f = settings.value(name, p.*field->f).toFloat(); break;
    case SliceProfile::Bool: p.*field->b = settings.value(name, p.*field->b).toBool(); break;
    case SliceProfile::Enum: p.*field->e = settings.value(name, p.*field->e).toInt(); break;
    // List fields have no old key; in release builds such a table entry reads nothing.
    default: Q_ASSERT(!"no list key in old profiles"); break;
    }
}

}  // namespace

int SliceProfileLoaderOld::getMachineId(QSettings& settings, int defaultId)
{
    // Any other id, and the default when the key is absent, passes through as it is.
    const int id = settings.value("machineId", defaultId).toInt();
    if (id == 13 || id == 18 || id == 22)
        return 212;
    return id;
}

int SliceProfileLoaderOld::getSupportExtruderType(QSettings& settings, int current)
{
    const int old = settings.value("supportExtruder", -1).toInt();
    switch (old) {
    case 0: return 0;
    case 2: return 1;
    case 3: return 2;
    // Old 1, and 4 or above, keep current, as does an absent key (-1); codes below -1 pass
    // through, e.g. -3 gives -3.
    default: return old < -1 ? old : current;
    }
}

int SliceProfileLoaderOld::getFanMode(QSettings& settings, int fan, int current)
{
    // With only "fanMode1" in the file, fan 1 reads it while fan 0 reads the absent "fanMode0" as
    // -1 and keeps its current mode.
    const QString key = settings.contains("fanMode") ? QStringLiteral("fanMode")
                                                     : QStringLiteral("fanMode%1").arg(fan);
    const int old = settings.value(key, -1).toInt();
    // Old modes 0 to 2 keep their number and 4 becomes 3; 3, values above 4 and an absent key (-1)
    // keep current, and values below -1 pass through.
    if (old >= 0 && old <= 2)
        return old;
    if (old == 4)
        return 3;
    return old < -1 ? old : current;
}

int SliceProfileLoaderOld::convertExtruderType(int oldCode)
{
    // Old 0 gives 1 and old 1 gives 2; every other code, including the -1 of an absent key, gives
    // 0.
    switch (oldCode) {
    case 0: return 1;
    case 1: return 2;
    default: return 0;
    }
}

bool SliceProfileLoaderOld::loadProfile(const QString& path, SliceProfile& p, int& machineId,
                                        float& nozzleSize, float* filamentSizes,
                                        QString& profileName)
{
    // Either check failing returns before any out-parameter or field is touched.
    if (!IniGuard::isSoundFile(path))
        return false;
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return false;
    // The caller's preset values are replaced by this form's own defaults: -1 for a missing
    // machine id, 0.4 for the nozzle, and the file's complete base name for the name, e.g.
    // "pla.fine.kprofile" gives "pla.fine".
    machineId = getMachineId(settings, -1);
    nozzleSize = settings.value("nozzleSize", 0.4f).toFloat();
    filamentSizes[0] = 1.75f;
    filamentSizes[1] = 1.75f;
    profileName = settings.value("profileName", QFileInfo(path).completeBaseName()).toString();

    // The tables run in order (same names, renamed keys, then percents), so a field named in two
    // tables takes the later table's value when the file holds both keys.
    for (const char* key : kSameKeys)
        copyKey(settings, key, key, p);
    // retractSpeed0 and retractSpeed1 each appear twice, so one old speed fills both the in and
    // the out speed of its extruder.
    for (const auto& pair : kRenamedKeys)
        copyKey(settings, pair[0], pair[1], p);
    for (const auto& pair : kPercentKeys) {
        const SliceProfile::Field* field = SliceProfile::findField(QString::fromLatin1(pair[1]));
        Q_ASSERT(field && field->kind == SliceProfile::Float);
        // The default is the field times 100, so an absent key gives roughly the field back; a
        // stored 50 becomes a ratio of 0.5.
        const float percent = settings.value(QString::fromLatin1(pair[0]), p.*field->f * 100).toFloat();
        p.*field->f = percent / 100;
    }
    // An absent code reads as -1 and so as automatic, for the brim as for the raft.
    p.raftExtruderType = convertExtruderType(settings.value("raftExtruder", -1).toInt());
    p.brimExtruderType = convertExtruderType(settings.value("brimExtruder", -1).toInt());
    // The old key says whether the interior is excluded and the field whether it is generated, so
    // both the read and its default are negated: wallExcludeInterior=true gives wallGenInner
    // false.
    p.wallGenInner = !settings.value("wallExcludeInterior", !p.wallGenInner).toBool();
    // The code helpers run last and take the record's current codes as the values to keep for
    // absent or unknown old codes.
    p.supportExtruderType = getSupportExtruderType(settings, p.supportExtruderType);
    p.fanMode0 = getFanMode(settings, 0, p.fanMode0);
    p.fanMode1 = getFanMode(settings, 1, p.fanMode1);
    return true;
}
