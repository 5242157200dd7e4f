#ifndef APP_CONFIGMGR_H
#define APP_CONFIGMGR_H

#include <QDateTime>
#include <QList>
#include <QRect>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <map>

#include "back/base/Singleton.h"
#include "back/profile/CfgTypes.h"
#include "back/profile/SliceProfile.h"

// The image-to-relief dialog's settings ("img2stl").
struct CfgImg2Stl {
    int shape = 0;
    double baseThickness = 0.6;
    double maxThickness = 4;
    double patternThickness = 1.5;
    double topThickness = 2;
    double bottomThickness = 2;
    bool darkBulge = true;
    bool enableEllipsoid = false;
};

// The simple slice dialog's choices for one machine and nozzle size.
struct CfgSliceSimple {
    int material0 = 1;
    int material1 = 1;
    float filamentSize0 = 1.75f;
    float filamentSize1 = 1.75f;
    int supportExtruder = 0;
    QString qualityName = QStringLiteral("Standard");
};

// The expert slice dialog's choices for one machine and nozzle size.
struct CfgSliceExpert {
    int material0 = 1;
    int material1 = 1;
    float filamentSize0 = 1.75f;
    float filamentSize1 = 1.75f;
    QString qualityName = QStringLiteral("Standard");
};

// The settings store over the INI file "config" in the user folder: read once
// at creation, checked, reset when another version wrote it, and written back
// one group at a time. Values are read and assigned directly on the GUI thread;
// the sync operations then write their group.
class ConfigMgr {
public:
    // Reached through Singleton<ConfigMgr>::instance() (the file in the user folder).
    ConfigMgr();
    // The store over another file (tests).
    explicit ConfigMgr(const QString& file);

    static const char* const kVersion;  // "5.3.1"

    // Write one group from memory and flush the file.
    static void syncGeneral() { Singleton<ConfigMgr>::instance()->writeGeneral(); }
    static void syncHistory() { Singleton<ConfigMgr>::instance()->writeHistory(); }
    static void syncAd() { Singleton<ConfigMgr>::instance()->writeAd(); }
    static void syncSupport() { Singleton<ConfigMgr>::instance()->writeSupport(); }
    static void syncPrimeTower() { Singleton<ConfigMgr>::instance()->writePrimeTower(); }
    static void syncImg2Stl() { Singleton<ConfigMgr>::instance()->writeImg2Stl(); }
    // Throws std::out_of_range for a machine or nozzle size of no table row.
    static void syncSliceSimple(int machineId, float nozzleSize)
    {
        Singleton<ConfigMgr>::instance()->writeSliceSimple(machineId, nozzleSize);
    }
    static void syncSliceExpert(int machineId, float nozzleSize)
    {
        Singleton<ConfigMgr>::instance()->writeSliceExpert(machineId, nozzleSize);
    }
    // Write the one stored expert copy of a standard profile; same failures as
    // the look-ups below.
    static void syncSliceExpertProfile(int machineId, float nozzleSize, int material, float filamentSize,
                                       const QString& profileName)
    {
        Singleton<ConfigMgr>::instance()->writeSliceExpertProfile(machineId, nozzleSize, material, filamentSize,
                                                                  profileName);
    }
    static void syncSliceExpertProfile2(int machineId, float nozzleSize, const int* materials,
                                        const float* filamentSizes, const QString& profileName)
    {
        Singleton<ConfigMgr>::instance()->writeSliceExpertProfile2(machineId, nozzleSize, materials, filamentSizes,
                                                                   profileName);
    }
    void writeGeneral();
    void writeHistory();
    void writeAd();
    void writeSupport();
    void writePrimeTower();
    void writeImg2Stl();
    void writeSliceSimple(int machineId, float nozzleSize);
    void writeSliceExpert(int machineId, float nozzleSize);
    void writeSliceExpertProfile(int machineId, float nozzleSize, int material, float filamentSize,
                                 const QString& profileName);
    void writeSliceExpertProfile2(int machineId, float nozzleSize, const int* materials, const float* filamentSizes,
                                  const QString& profileName);

    // The record of a machine and nozzle size of the machine table (throws
    // std::out_of_range for others); change it, then write it with syncSliceSimple.
    static CfgSliceSimple& cfgSliceSimple(int machineId, float nozzleSize)
    {
        return Singleton<ConfigMgr>::instance()->sliceSimple(machineId, nozzleSize);
    }
    CfgSliceSimple& sliceSimple(int machineId, float nozzleSize);
    static CfgSliceExpert& cfgSliceExpert(int machineId, float nozzleSize)
    {
        return Singleton<ConfigMgr>::instance()->sliceExpert(machineId, nozzleSize);
    }
    CfgSliceExpert& sliceExpert(int machineId, float nozzleSize);

    // The user's edited copy of a standard profile, one per profile of the data
    // tables (std::out_of_range for any other); change it, then write it with
    // syncSliceExpertProfile.
    static SliceProfile& cfgSliceExpertProfile(int machineId, float nozzleSize, int material, float filamentSize,
                                               const QString& profileName)
    {
        return Singleton<ConfigMgr>::instance()->sliceExpertProfile(machineId, nozzleSize, material, filamentSize,
                                                                    profileName);
    }
    SliceProfile& sliceExpertProfile(int machineId, float nozzleSize, int material, float filamentSize,
                                     const QString& profileName);
    // The same for a two-material profile (both arrays hold two values). The
    // stored key keeps the diameters in the order of the table's group, so a
    // pair chosen the other way round is found under the swapped diameters.
    static SliceProfile& cfgSliceExpertProfile2(int machineId, float nozzleSize, const int* materials,
                                                const float* filamentSizes, const QString& profileName)
    {
        return Singleton<ConfigMgr>::instance()->sliceExpertProfile2(machineId, nozzleSize, materials, filamentSizes,
                                                                     profileName);
    }
    SliceProfile& sliceExpertProfile2(int machineId, float nozzleSize, const int* materials,
                                      const float* filamentSizes, const QString& profileName);
    // "%1_%2_%3": material id, diameter (six significant digits), profile name.
    static QString sliceProfileKey(int material, float filamentSize, const QString& profileName);
    // "%1_%2_%3_%4_%5": the smaller and the larger material id, the two
    // diameters in the order given, the profile name.
    static QString sliceProfileKey(const int* materials, const float* filamentSizes, const QString& profileName);
    // "%1_%2" of the per-machine group names: the id, the nozzle size with six
    // significant digits (0.4, 0.35).
    static QString machineNozzleSuffix(int machineId, float nozzleSize);

    // Makes code the language: stored in "language" (written by syncGeneral) and
    // handed, with its table row's colon rule, to the text table, which refills.
    static void useLanguage(const QString& code);
    // The code of the language table closest to the system locale.
    static QString defaultLanguage();
    static QString defaultLanguage(const QString& localeName);
    // Centred on the primary screen's available area, 16 pixels narrower.
    static QRect defaultWindowRect();
    // The folder file dialogs start in: loadFileDir when it exists, else the default
    // documents folder, made when missing (a missing folder would make the dialog start
    // in the current folder with the folder's name typed in as the file name).
    QString fileDialogDir() const;

    const QString& version() const { return m_version; }
    // Set when the file held no or another "version"; stays set for the run.
    bool versionChanged() const { return m_versionChanged; }
    QString fileName() const { return m_settings.fileName(); }

    // "general_"
    QString imaginaryVer;
    QString language;
    bool autoLayout = true;
    int defExtruder = 0;
    bool autoCheckUpdate = true;
    float overhangThresh = 45.0f;
    int fontSize = 1;
    bool showOpenGLExcept = true;
    bool hideScanTip = false;
    bool hideBoardTip = false;

    // "history"
    QRect windowRect;
    QString loadFileDir;
    QStringList recentFile;
    QStringList recentIpPort;
    int connectMode = 0;
    int machineId = 212;
    bool expertSliceMode = false;
    bool orthographicView = false;
    bool showOutline = false;
    bool showSliceOutline = false;
    bool showSteepOverhang = false;
    // One entry per machine of the machine table.
    std::map<int, float> nozzleSizes;

    // "ad"
    // The switched-off adverts kept, oldest dropped first.
    static constexpr int maxDisabledAds = 15;
    std::map<int, QDateTime> lastShowTimeMap;
    QList<int> disabledList;

    // "support", "primeTower" (defaults from the data tables), "img2stl".
    CfgSupport support;
    CfgPrimeTower primeTower;
    CfgImg2Stl img2stl;

private:
    void open();
    void initGeneral();
    void initHistory();
    void initAd();
    void checkValid();
    void checkResetConfig();
    void initSupport();
    void initPrimeTower();
    void initImg2Stl();
    void initSliceSimple();
    void initSliceExpert();
    void initSliceExpertProfile();
    // The stored key of a two-material profile: as given, else with the
    // diameters swapped; std::out_of_range when neither is stored.
    QString storedProfile2Key(int machineId, float nozzleSize, const int* materials, const float* filamentSizes,
                              const QString& profileName);
    void writeExpertProfile(int machineId, float nozzleSize, const QString& key);

    QString m_version;
    bool m_versionChanged = false;
    QSettings m_settings;
    // Machine id, then nozzle size (compared exactly): one entry for each.
    std::map<int, std::map<float, CfgSliceSimple>> m_sliceSimple;
    std::map<int, std::map<float, CfgSliceExpert>> m_sliceExpert;
    // Machine id, nozzle size, profile key: every standard profile of the tables.
    std::map<int, std::map<float, std::map<QString, SliceProfile>>> m_sliceExpertProfile;
};

#endif
