/*
 * Builds the program's fixed data tables when the singleton is constructed: support and
 * wiping-tower defaults, languages, machines and materials. Then, for each machine and each of its
 * nozzle sizes, it loads the standard slice profiles from the profile data file. The lookups are
 * static and reach the table through self(). language, machine and material throw
 * std::runtime_error on a miss, while findMachine returns null and getMaterialId returns -1.
 * Profiles are loaded from a JSON index for each machine and nozzle, then from a JSON name list
 * for each directory, and are grouped by material and filament diameter, either singly or as
 * pairs. The test hooks append rows only within the reserved capacity.
 */
#include "back/profile/DataMgr.h"

#include <stdexcept>

#include <QJsonDocument>
#include <QJsonParseError>

#include "back/base/MapAt.h"
#include "back/base/PathMgr.h"
#include "back/profile/ProfileDatLoader.h"
#include "back/profile/SliceProfileLoader.h"

namespace {

// A shorthand for the singleton, so that the static lookups below need no object.
DataMgr& self()
{
    return *Singleton<DataMgr>::instance();
}

}  // namespace

namespace {

// Room for the test-only rows: callers keep references into the tables, so the
// vectors must never reallocate.
constexpr size_t kTableCapacity = 64;

// Throws instead of pushing: a push_back at full capacity would reallocate the vector and leave
// dangling every reference that callers hold into the table.
template <typename Row>
void appendForTest(std::vector<Row>& table, const Row& row)
{
    // This compares against the actual capacity, which reserve() may have made larger than 64.
    // With one built-in machine, at least 63 test machines fit.
    if (table.size() == table.capacity())
        throw std::logic_error("test table rows exhausted");
    table.push_back(row);
}

}  // namespace

DataMgr::DataMgr()
{
    // All three tables are reserved before any row is added, so even the first push_back never
    // moves rows.
    m_languages.reserve(kTableCapacity);
    m_machines.reserve(kTableCapacity);
    m_materials.reserve(kTableCapacity);
    initSupportCfg(m_supportCfg);
    initPrimeTowerCfg(m_primeTowerCfg);
    // Materials must exist before loadSliceProfiles, which resolves material names through
    // getMaterialId. Machines must exist too, because their nozzle sizes drive the loading.
    initLanguages();
    initMachines();
    initMaterials();
    loadSliceProfiles();
}

void DataMgr::initSupportCfg(CfgSupport& cfg)
{
    cfg.type = 1;  // line supports
    cfg.overhagThresh = 55;
    cfg.treePostSize = 3;
    cfg.treeBaseSize = 6;
    cfg.treeBaseHeight = 6;
    cfg.linePillarSize = 1.5;
    cfg.touchPlatOnly = false;
}

void DataMgr::initPrimeTowerCfg(CfgPrimeTower& cfg)
{
    cfg.number = 2;
    cfg.size = 15;
    cfg.baseSize = 25;
    cfg.thickness = 2.5;
}

void DataMgr::initLanguages()
{
    static const char* const rows[][2] = {
        {"de_DE", "Deutsch"},  {"en_US", "English"},  {"es_CL", "Español"},
        {"fr_FR", "Français"}, {"ja_JP", "日本語"},   {"ko_KR", "한국어"},
        {"pl_PL", "Polski"},   {"pt_BR", "Português"}, {"zh_CN", "简体中文"},
        {"zh_TW", "繁體中文"},
    };
    // Every language row is stored with its third field false.
    for (const auto& row : rows)
        m_languages.push_back({QString::fromUtf8(row[0]), QString::fromUtf8(row[1]), false});
}

// Gives every field of a machine record a neutral or shared value, so that a machine row only has
// to list what differs. An id of -1 and the name "Invalid" mark a record that has not been filled
// in.
void DataMgr::initMachineBase(DatMachine& m)
{
    m.id = -1;
    m.name = QStringLiteral("Invalid");
    m.shortName.clear();
    m.usbPid = -1;
    m.dualExtruder = false;
    m.independentDual = false;
    m.largeThumbnail = false;
    m.heatedPlatform = false;
    m.heatedChamber = false;
    m.filamentDetect = false;
    m.servoControl = false;
    m.fanControl = false;
    m.fanSpeedControl = false;
    m.separateLeftFan = false;
    m.backFan = false;
    m.limitSwitch = false;
    m.zMinSwitch = false;
    m.networkLink1 = false;
    m.networkLink2 = false;
    m.voltageControl = false;
    m.pauseAtLayers = true;
    m.retractCrossOutlineOption = false;
    m.gcodeLineNumbers = false;
    m.gcodeLineNumberMod = 0;
    m.sequentialPrint = true;
    m.ledType = 2;
    m.highTempNozzle = false;
    m.firmwareUpdate = false;
    m.maxPlatformTemp = 0;
    m.maxExtruderTemp = 0;
    m.overTempThreshold = 0;
    m.maxPrintSpeed = 0;
    m.maxTravelSpeed = 0;
    m.zTravelSpeed = 7;
    m.platformSizeX = 0;
    m.platformSizeY = 0;
    m.platformSizeZ = 0;
    m.dualSizeDiffX = 0;
    m.dittoExtruderGap = 0;
    m.rightMarginX = 50;
    m.leftMarginX = 50;
    m.rightMarginY = 50;
    m.leftMarginY = 50;
    m.gantryHeight = 10;
    m.minPlannerSpeed = 2;
    m.maxFeedrateX = 18000;
    m.maxFeedrateY = 18000;
    m.maxFeedrateZ = 800;
    m.maxFeedrateE = 1600;
    m.minFeedrate = 2;
    m.acceleration = 2000;
    m.maxAccelX = 800;
    m.maxAccelY = 800;
    m.maxAccelZ = 100;
    m.maxAccelE = 4000;
    m.maxJerkXY = 20;
    m.maxJerkZ = 20;
    m.maxJerkE = 60;
    m.gcodeFlavor = 0;
    // Appended to: meant for a fresh record.
    m.nozzleSizes.push_back(0.4f);
    m.filamentSizes.push_back(1.75f);
}

void DataMgr::initMachines()
{
    // The reference into back() stays valid while the fields are set, because the capacity was
    // reserved.
    m_machines.emplace_back();
    DatMachine& m = m_machines.back();
    initMachineBase(m);
    m.id = 212;
    m.name = QStringLiteral("Tessor Dunmar 3D");
    m.shortName = QStringLiteral("Dunmar 3D");
    m.usbPid = 212;
    m.pictureNumber = 212;
    m.heatedPlatform = true;
    m.fanControl = true;
    m.backFan = true;
    m.limitSwitch = true;
    m.networkLink1 = true;
    m.networkLink2 = true;
    m.retractCrossOutlineOption = true;
    m.highTempNozzle = true;
    m.maxPlatformTemp = 100;
    m.maxExtruderTemp = 265;
    m.overTempThreshold = 240;
    m.maxPrintSpeed = 100;
    m.maxTravelSpeed = 150;
    m.platformSizeX = 150;
    m.platformSizeY = 150;
    m.platformSizeZ = 150;
    m.rightMarginX = 42.3f;
    m.rightMarginY = 24.93f;
    m.gantryHeight = 31.46f;
    m.maxFeedrateX = 12000;
    m.maxFeedrateY = 12000;
    m.maxFeedrateE = 16000;
    m.acceleration = 500;
    m.maxAccelX = 500;
    m.maxAccelY = 500;
    m.maxAccelZ = 150;
    m.maxAccelE = 1000;
    m.maxJerkXY = 10;
    m.maxJerkZ = 10;
    m.maxJerkE = 10;
    m.extraPids = {13, 15, 19, 224, 226};
    // This replaces the single 0.4 that initMachineBase set, while the filament sizes stay {1.75}.
    // loadSliceProfiles then builds one solution for each of these three nozzles.
    m.nozzleSizes = {0.3f, 0.4f, 0.6f};
}

void DataMgr::initMaterials()
{
    struct Row {
        int id;
        const char* name;
        QStringList aliases;
        bool support;
        float density;
    };
    // The rows are not in id order. Lookups scan them in this order, so the order decides which
    // row a duplicate name or alias resolves to.
    const Row rows[] = {
        {0, "ABS", {}, false, 1.04f},
        {9, "ASA", {}, false, 1.09f},
        {19, "ASA-CF", {}, false, 1.11f},
        {2, "HIPS", {}, true, 1.05f},
        {6, "PA6/66", {"PA"}, false, 1.01f},
        {11, "PA12-CF (K91BK)", {"PA12-CF(K91)", "PACF", "PACF-K91"}, false, 1.25f},
        {13, "PAHT (K75NT)", {"PAHT", "PAHT K25NT"}, false, 1.14f},
        {5, "PC", {}, false, 1.2f},
        {12, "PET-CF (K80BK)", {"PET-CF K80BK"}, false, 1.4f},
        {7, "PETG", {}, false, 1.27f},
        {14, "PETG-CF10", {"PETG-CF"}, false, 1.27f},
        {1, "PLA", {}, false, 1.24f},
        {15, "PLA-CF10", {"PLA-CF"}, false, 1.28f},
        {8, "PVA", {}, true, 1.25f},
        {4, "TPU 95A", {"Flexible Filament"}, false, 1.12f},
        {30001, "Elastic-TPU(90A)", {}, false, 1.15f},
        {10001, "ENG-HIPS", {}, true, 1.05f},
        {10002, "ENG-PBT", {}, false, 1.349f},
        {10003, "ENG-PC", {}, false, 1.22f},
        {10004, "ENG-PP", {}, false, 1.126f},
        {50001, "Soluble-S1", {}, false, 1.37f},
        {40001, "Toughened-PC", {}, false, 1.18f},
        // Two rows share this name: the name finds the first, the alias the second.
        {20003, "Nylo-CoPA", {}, false, 1.12f},
        {20001, "Nylo-CoPA", {"Nylo-PA (COPA)"}, false, 1.2f},
        {20002, "Nylo-PA12-CF", {}, false, 1.06f},
        {3, "Conductive PLA", {}, false, 1.25f},
        {10, "Wood", {}, false, 1.2f},
    };
    // The rows are copied in table order, with the same fields in the same positions.
    for (const Row& row : rows)
        m_materials.push_back({row.id, QString::fromUtf8(row.name), row.aliases, row.support,
                               row.density});
}

const DatLanguage& DataMgr::language(const QString& code)
{
    // A linear scan that returns the first row with an exact, case-sensitive code.
    for (const DatLanguage& row : self().m_languages)
        if (row.code == code) return row;
    throw std::runtime_error("invalid language");
}

const DatMachine& DataMgr::machine(int id)
{
    for (const DatMachine& row : self().m_machines)
        if (row.id == id) return row;
    throw std::runtime_error("invalid machine id");
}

// Same scan as machine(), but it returns null instead of throwing, for callers that test for a
// machine's existence.
const DatMachine* DataMgr::findMachine(int id)
{
    for (const DatMachine& row : self().m_machines)
        if (row.id == id) return &row;
    return nullptr;
}

const DatMaterial& DataMgr::material(int id)
{
    for (const DatMaterial& row : self().m_materials)
        if (row.id == id) return row;
    throw std::runtime_error("invalid material id");
}

int DataMgr::getMaterialId(const QString& name)
{
    for (const DatMaterial& row : self().m_materials) {
        // Within each row the name is checked before the aliases, but rows are taken in order, so
        // an alias of an earlier row beats the name of a later one. Matching is case-sensitive, so
        // "pla" gives -1.
        if (row.name == name || row.aliases.contains(name)) return row.id;
    }
    return -1;
}

void DataMgr::getTimeParam(int id, graph::GTimeParam& param)
{
    // An unknown id throws here, before any field of param is written.
    const DatMachine& m = machine(id);
    // Parameter order, not record order: the lowest feed rate comes second.
    param.minPlannerSpeed = m.minPlannerSpeed;
    param.minFeedrate = m.minFeedrate;
    param.maxFeedrateX = m.maxFeedrateX;
    param.maxFeedrateY = m.maxFeedrateY;
    param.maxFeedrateZ = m.maxFeedrateZ;
    param.maxFeedrateE = m.maxFeedrateE;
    param.acceleration = m.acceleration;
    param.maxAccelX = m.maxAccelX;
    param.maxAccelY = m.maxAccelY;
    param.maxAccelZ = m.maxAccelZ;
    param.maxAccelE = m.maxAccelE;
    param.maxJerkXY = m.maxJerkXY;
    param.maxJerkZ = m.maxJerkZ;
    param.maxJerkE = m.maxJerkE;
}

const DatSolution& DataMgr::solution(int machineId, float nozzle)
{
    // map::at: a nozzle diameter without a solution throws std::out_of_range.
    return mapAt(machine(machineId).solutions, nozzle);
}

const DatProfile& DataMgr::getDatProfile(int machineId, float nozzle, int materialId,
                                         float filamentSize)
{
    // Filament diameters must match as exact floats, just as they were stored by
    // insertSliceProfile.
    for (const DatProfile& group : solution(machineId, nozzle).datProfiles)
        if (group.materialId == materialId && group.filamentSize == filamentSize) return group;
    // The message names the material even when the machine and nozzle were found and only the
    // diameter failed to match.
    throw std::runtime_error("invalid material id");
}

namespace {

bool sameEnd(const DatProfile2& group, int end, int materialId, float filamentSize)
{
    return group.materialIds[end] == materialId && group.filamentSizes[end] == filamentSize;
}

}  // namespace

const DatProfile2& DataMgr::getDatProfile2(int machineId, float nozzle, const int* materialIds,
                                           const float* filamentSizes)
{
    for (const DatProfile2& group : solution(machineId, nozzle).datProfile2s) {
        // A pair matches in either order: asking for materials (1, 8) finds a group stored as (8,
        // 1), with each diameter staying attached to its own material.
        const bool asStored = sameEnd(group, 0, materialIds[0], filamentSizes[0]) &&
                              sameEnd(group, 1, materialIds[1], filamentSizes[1]);
        const bool reversed = sameEnd(group, 1, materialIds[0], filamentSizes[0]) &&
                              sameEnd(group, 0, materialIds[1], filamentSizes[1]);
        if (asStored || reversed) return group;
    }
    throw std::runtime_error("invalid material id");
}

// Lists the partners that a material of this diameter can print with. It adds the material itself
// once when a single group exists for it, and for each pair group it adds the other end. A pair of
// the material with itself adds two entries, one for each end. An empty list means that no group
// names it.
std::vector<std::pair<int, float>> DataMgr::getMixableMaterialFilamentSizes(
    int machineId, float nozzle, int materialId, float filamentSize)
{
    const DatSolution& found = solution(machineId, nozzle);
    std::vector<std::pair<int, float>> result;
    for (const DatProfile& group : found.datProfiles)
        if (group.materialId == materialId && group.filamentSize == filamentSize)
            result.emplace_back(materialId, group.filamentSize);
    for (const DatProfile2& group : found.datProfile2s) {
        if (sameEnd(group, 0, materialId, filamentSize))
            result.emplace_back(group.materialIds[1], group.filamentSizes[1]);
        if (sameEnd(group, 1, materialId, filamentSize))
            result.emplace_back(group.materialIds[0], group.filamentSizes[0]);
    }
    return result;
}

void DataMgr::loadSliceProfiles()
{
    // One loader serves every machine and nozzle.
    const ProfileDatLoader loader(Singleton<PathMgr>::instance()->profileDatFile());
    for (DatMachine& m : m_machines) {
        for (float nozzle : m.nozzleSizes) {
            // operator[] creates the solution before anything is read, so solution() finds it even
            // when the index lists nothing.
            DatSolution& solution = m.solutions[nozzle];
            // For example, nozzle 0.4f gives "<machine name>-0.4", because arg(double) uses 'g'
            // format with 6 significant digits.
            const QString prefix = QStringLiteral("%1-%2").arg(m.name).arg(double(nozzle));
            QVariant index;
            // A missing or malformed index makes readJsonFile throw. Nothing here catches it, so
            // the construction of DataMgr fails.
            readJsonFile(loader.getProfileDat(prefix, QStringLiteral(".info")), index);
            const QMap<QString, QVariant> indexMap = index.toMap();
            // Materials, single groups and pair groups are read in turn from the same index.
            loadSliceProfileDatMaterials(solution, loader, indexMap);
            loadSliceProfileDatProfiles(solution, prefix, loader, indexMap);
            loadSliceProfileDatProfile2s(solution, prefix, loader, indexMap);
        }
    }
}

void DataMgr::readJsonFile(const QByteArray& bytes, QVariant& result)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    // fromJson returns a null document on a parse error, and the parser's message becomes the
    // exception text.
    if (doc.isNull())
        throw std::runtime_error(error.errorString().toUtf8().toStdString());
    result = doc.toVariant();
}

void DataMgr::loadSliceProfileDatMaterials(DatSolution& solution, const ProfileDatLoader&,
                                           const QMap<QString, QVariant>& index)
{
    // A missing "materials" key yields an empty list and adds no materials.
    for (const QVariant& element : index.value("materials").toList()) {
        const QVariantMap entry = element.toMap();
        DatSolutionMaterial material;
        // A name the table lacks is kept as -1.
        material.materialId = getMaterialId(entry.value("name").toString());
        for (const QVariant& size : entry.value("filamentSizes").toList())
            material.filamentSizes.push_back(size.toFloat());
        solution.materials.push_back(std::move(material));
    }
}

namespace {

// The profiles of one directory in list order, each the defaults overlaid with
// its text. Every named entry must exist, even for a group that is then dropped.
template <typename Insert>
void loadDirectory(const QString& prefix, const QString& directory,
                   const ProfileDatLoader& loader, Insert insert)
{
    QVariant names;
    // The directory's own ".info" file lists the profile names in the order in which they are
    // inserted.
    DataMgr::readJsonFile(loader.getProfileDat(prefix, directory, QStringLiteral(".info")), names);
    for (const QVariant& element : names.toList()) {
        const QString name = element.toString();
        SliceProfile profile;
        SliceProfileLoader::loadStdProfile(loader.getProfileDat(prefix, directory, name), profile);
        insert(name, profile);
    }
}

}  // namespace

void DataMgr::loadSliceProfileDatProfiles(DatSolution& solution, const QString& prefix,
                                          const ProfileDatLoader& loader,
                                          const QMap<QString, QVariant>& index)
{
    for (const QVariant& element : index.value("datProfiles").toList()) {
        const QVariantMap entry = element.toMap();
        const QString material = entry.value("name").toString();
        // A missing diameter converts to 0, which then has to match exactly in the lookups.
        const float size = entry.value("filamentSize").toFloat();
        loadDirectory(prefix, entry.value("directory").toString(), loader,
                      [&](const QString& name, const SliceProfile& profile) {
                          // Grouping happens in insertSliceProfile, which also drops profiles
                          // whose material is unknown.
                          insertSliceProfile(solution, material, size, name, profile);
                      });
    }
}

void DataMgr::loadSliceProfileDatProfile2s(DatSolution& solution, const QString& prefix,
                                           const ProfileDatLoader& loader,
                                           const QMap<QString, QVariant>& index)
{
    for (const QVariant& element : index.value("datProfile2s").toList()) {
        const QVariantMap entry = element.toMap();
        const QString materials[2] = {entry.value("name0").toString(),
                                      entry.value("name1").toString()};
        const float sizes[2] = {entry.value("filamentSize0").toFloat(),
                                entry.value("filamentSize1").toFloat()};
        loadDirectory(prefix, entry.value("directory").toString(), loader,
                      [&](const QString& name, const SliceProfile& profile) {
                          insertSliceProfile2(solution, materials, sizes, name, profile);
                      });
    }
}

void DataMgr::insertSliceProfile(DatSolution& solution, const QString& materialName,
                                 float filamentSize, const QString& profileName,
                                 const SliceProfile& profile)
{
    // A material missing from the table drops the profile without an error.
    const int id = getMaterialId(materialName);
    if (id == -1)
        return;
    // Profiles with the same material and diameter join one group in list order; a new pair gets
    // its own group.
    for (DatProfile& group : solution.datProfiles) {
        if (group.materialId == id && group.filamentSize == filamentSize) {
            group.profiles.emplace_back(profileName, profile);
            return;
        }
    }
    solution.datProfiles.push_back({id, filamentSize, {{profileName, profile}}});
}

void DataMgr::insertSliceProfile2(DatSolution& solution, const QString* materialNames,
                                  const float* filamentSizes, const QString& profileName,
                                  const SliceProfile& profile)
{
    // If either end names an unknown material, the profile is dropped.
    const int ids[2] = {getMaterialId(materialNames[0]), getMaterialId(materialNames[1])};
    if (ids[0] == -1 || ids[1] == -1)
        return;
    // Exact order only: a reversed pair is a group of its own.
    for (DatProfile2& group : solution.datProfile2s) {
        if (sameEnd(group, 0, ids[0], filamentSizes[0]) &&
            sameEnd(group, 1, ids[1], filamentSizes[1])) {
            group.profiles.emplace_back(profileName, profile);
            return;
        }
    }
    // A new group is built with its first profile already in place.
    DatProfile2 group;
    group.materialIds[0] = ids[0];
    group.materialIds[1] = ids[1];
    group.filamentSizes[0] = filamentSizes[0];
    group.filamentSizes[1] = filamentSizes[1];
    group.profiles.emplace_back(profileName, profile);
    solution.datProfile2s.push_back(std::move(group));
}

// Appends a copy, limited by the reserved capacity.
void DataMgr::addMachineForTest(const DatMachine& machine)
{
    appendForTest(self().m_machines, machine);
}

// Adds two machines copied from machine 212, which throws if it is missing; the copies include its
// solutions. Each id is added only when it is absent, so calling this twice adds nothing the
// second time.
void DataMgr::addTestMachines()
{
    const auto has = [](int id) {
        for (const DatMachine& m : self().m_machines)
            if (m.id == id)
                return true;
        return false;
    };
    if (!has(5)) {
        DatMachine x3g = machine(212);
        x3g.id = 5;
        x3g.name = QStringLiteral("Tessor X3G Test");
        x3g.shortName = QStringLiteral("X3G Test");
        x3g.usbPid = 5;
        // This copy keeps everything from machine 212 except its ids, names and two network links.
        x3g.networkLink1 = false;
        x3g.networkLink2 = false;
        addMachineForTest(x3g);
    }
    if (!has(7)) {
        DatMachine twin = machine(212);
        twin.id = 7;
        twin.name = QStringLiteral("Tessor Twin Test");
        twin.shortName = QStringLiteral("Twin Test");
        twin.usbPid = 7;
        // This copy becomes a two-extruder, independent machine with a ditto gap of 10. Its
        // filament sizes are still those of 212.
        twin.dualExtruder = true;
        twin.independentDual = true;
        twin.dittoExtruderGap = 10;
        addMachineForTest(twin);
    }
}

void DataMgr::addMaterialForTest(const DatMaterial& material)
{
    // Throws std::logic_error once the materials table is full.
    appendForTest(self().m_materials, material);
}

void DataMgr::addLanguageForTest(const DatLanguage& language)
{
    // Throws std::logic_error once the languages table is full.
    appendForTest(self().m_languages, language);
}
