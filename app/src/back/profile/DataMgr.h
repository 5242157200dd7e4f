#ifndef APP_DATAMGR_H
#define APP_DATAMGR_H

#include <map>
#include <set>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "GraphTypes.h"
#include "back/base/Singleton.h"
#include "back/profile/CfgTypes.h"
#include "back/profile/SliceProfile.h"

class ProfileDatLoader;

using DMachineId = int;

struct DatLanguage {
    QString code;  // the %1 of "language_%1.qm" and the stored setting
    QString name;  // the language's own name
    bool noColon = false;  // labels get no ":" appended
};

struct DatMaterial {
    int id = -1;  // -1 (no material) and -2 (custom material) are never rows
    QString name;
    QStringList aliases;  // further names getMaterialId finds the row by
    bool supportMaterial = false;  // preferred extruder for the raft
    float density = 0;  // g/cm³
};

// Standard profiles of one machine and nozzle diameter.
struct DatSolutionMaterial {
    int materialId = -1;  // -1: the archive names a material the table lacks
    std::vector<float> filamentSizes;
};

using NamedProfiles = std::vector<std::pair<QString, SliceProfile>>;

struct DatProfile {
    int materialId = -1;
    float filamentSize = 0;
    NamedProfiles profiles;
};

struct DatProfile2 {
    int materialIds[2] = {-1, -1};  // first and second extruder
    float filamentSizes[2] = {0, 0};
    NamedProfiles profiles;
};

struct DatSolution {
    std::vector<DatSolutionMaterial> materials;
    std::vector<DatProfile> datProfiles;
    std::vector<DatProfile2> datProfile2s;
};

// One printer model. The defaults are those of DataMgr::initMachineBase.
struct DatMachine {
    DMachineId id = -1;
    QString name;       // full model name, also the first part of archive folder names
    QString shortName;  // menus, and the machine type handed to the engine
    int usbPid = -1;
    bool dualExtruder = false;
    bool independentDual = false;
    bool largeThumbnail = false;
    bool heatedPlatform = false;
    bool heatedChamber = false;
    bool filamentDetect = false;
    bool servoControl = false;
    bool fanControl = false;
    bool fanSpeedControl = false;
    bool separateLeftFan = false;
    bool backFan = false;
    bool limitSwitch = false;
    bool zMinSwitch = false;
    bool networkLink1 = false;
    bool networkLink2 = false;
    bool voltageControl = false;
    bool pauseAtLayers = false;
    bool retractCrossOutlineOption = false;
    bool gcodeLineNumbers = false;
    int gcodeLineNumberMod = 0;
    bool sequentialPrint = false;
    int ledType = 0;
    unsigned short pictureNumber = 0;  // the machine picture of the machine detail dialog
    bool highTempNozzle = false;
    bool firmwareUpdate = false;
    float maxPlatformTemp = 0;
    float maxExtruderTemp = 0;
    float overTempThreshold = 0;
    float maxPrintSpeed = 0;
    float maxTravelSpeed = 0;
    float zTravelSpeed = 0;
    float platformSizeX = 0;
    float platformSizeY = 0;
    float platformSizeZ = 0;
    float dualSizeDiffX = 0;
    float dittoExtruderGap = 0;
    float rightMarginX = 0;
    float leftMarginX = 0;
    float rightMarginY = 0;
    float leftMarginY = 0;
    float gantryHeight = 0;
    // Print-time estimate parameters, copied by DataMgr::getTimeParam.
    float minPlannerSpeed = 0;
    float maxFeedrateX = 0;
    float maxFeedrateY = 0;
    float maxFeedrateZ = 0;
    float maxFeedrateE = 0;
    float minFeedrate = 0;
    float acceleration = 0;
    float maxAccelX = 0;
    float maxAccelY = 0;
    float maxAccelZ = 0;
    float maxAccelE = 0;
    float maxJerkXY = 0;
    float maxJerkZ = 0;
    float maxJerkE = 0;
    int gcodeFlavor = 0;
    std::set<int> extraPids;
    std::set<int> firmwarePids;
    std::map<int, QString> firmwareTypeNames;
    std::vector<float> nozzleSizes;
    std::vector<float> filamentSizes;
    std::map<float, DatSolution> solutions;  // standard profiles per nozzle diameter
};

// The built-in product data: default support and wiping-tower settings, the
// language, machine and material tables and the standard profile catalogue read
// from "profile.dat". Built once on first use, then read-only from any thread.
class DataMgr {
public:
    // Run once by Singleton<DataMgr>::instance(); throws when the profile archive
    // is missing or damaged (the start-up then ends with that message).
    DataMgr();

    static const DatLanguage& language(const QString& code);
    static const DatMachine& machine(int id);
    // The record of machine id, or null when the table has none (printers
    // report types the table may lack). Never throws.
    static const DatMachine* findMachine(int id);
    static const DatMaterial& material(int id);
    // -1 when no name or alias matches (case matters). Never throws.
    static int getMaterialId(const QString& name);
    // Throws "invalid machine id" and leaves param untouched for an unknown id.
    static void getTimeParam(int id, graph::GTimeParam& param);
    static void initMachineBase(DatMachine& machine);

    // The standard profile catalogue.
    static const DatProfile& getDatProfile(int machineId, float nozzle, int materialId,
                                           float filamentSize);
    // Finds the group in either order and returns it as stored.
    static const DatProfile2& getDatProfile2(int machineId, float nozzle, const int* materialIds,
                                             const float* filamentSizes);
    static std::vector<std::pair<int, float>> getMixableMaterialFilamentSizes(
        int machineId, float nozzle, int materialId, float filamentSize);

    // Test-only: extra rows after the built-in ones (never during lookups from
    // other threads).
    static void addMachineForTest(const DatMachine& machine);
    static void addMaterialForTest(const DatMaterial& material);
    static void addLanguageForTest(const DatLanguage& language);
    // Test-only: two rows made from machine 212, added unless there: id 5, the
    // machine printed through X3G files, and id 7, two independent extruders.
    // Before the settings store is first used, so it keeps their settings too.
    static void addTestMachines();

    // Parses a JSON document of the archive into variants (objects as maps,
    // arrays as lists); throws the parser's message for anything else.
    static void readJsonFile(const QByteArray& bytes, QVariant& result);

    static void initSupportCfg(CfgSupport& cfg);
    static void initPrimeTowerCfg(CfgPrimeTower& cfg);

    // The tables, in table order. Never changed after construction (but for the
    // test-only rows above).
    CfgSupport m_supportCfg;
    CfgPrimeTower m_primeTowerCfg;
    std::vector<DatLanguage> m_languages;
    std::vector<DatMachine> m_machines;
    std::vector<DatMaterial> m_materials;

private:
    void initLanguages();
    void initMachines();
    void initMaterials();
    void loadSliceProfiles();

    void loadSliceProfileDatMaterials(DatSolution& solution, const ProfileDatLoader& loader,
                                      const QMap<QString, QVariant>& index);
    void loadSliceProfileDatProfiles(DatSolution& solution, const QString& prefix,
                                     const ProfileDatLoader& loader,
                                     const QMap<QString, QVariant>& index);
    void loadSliceProfileDatProfile2s(DatSolution& solution, const QString& prefix,
                                      const ProfileDatLoader& loader,
                                      const QMap<QString, QVariant>& index);
    void insertSliceProfile(DatSolution& solution, const QString& materialName,
                            float filamentSize, const QString& profileName,
                            const SliceProfile& profile);
    void insertSliceProfile2(DatSolution& solution, const QString* materialNames,
                             const float* filamentSizes, const QString& profileName,
                             const SliceProfile& profile);

    static const DatSolution& solution(int machineId, float nozzle);
};

#endif
