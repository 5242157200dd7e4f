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
    void writeGeneral();
    void writeHistory();
    void writeAd();

    // The code of the language table closest to the system locale.
    static QString defaultLanguage();
    static QString defaultLanguage(const QString& localeName);
    // Centred on the primary screen's available area, 16 pixels narrower.
    static QRect defaultWindowRect();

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
    std::map<int, QDateTime> lastShowTimeMap;
    QList<int> disabledList;

private:
    void open();
    void initGeneral();
    void initHistory();
    void initAd();
    void checkValid();
    void checkResetConfig();

    QString m_version;
    bool m_versionChanged = false;
    QSettings m_settings;
};

#endif
