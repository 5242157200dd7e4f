#include "back/core/ConfigMgr.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLocale>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "back/profile/DataMgr.h"
#include "back/base/IniGuard.h"
#include "back/base/PathMgr.h"
#include "back/base/Utils.h"

const char* const ConfigMgr::kVersion = "5.3.1";

namespace {

QStringList languageCodes()
{
    QStringList codes;
    for (const DatLanguage& language : Singleton<DataMgr>::instance()->m_languages)
        codes << language.code;
    return codes;
}

const DatMachine* findMachine(int id)
{
    for (const DatMachine& machine : Singleton<DataMgr>::instance()->m_machines)
        if (machine.id == id)
            return &machine;
    return nullptr;
}

// The primary screen's available area and the style's title-bar height.
void screenMetrics(QRect& available, int& titleBar)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    available = screen ? screen->availableGeometry() : QRect();
    titleBar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
}

// A stored number the editors could not have produced (outside [low, high], or
// not finite) reads as the default: the scene and the support generator would
// otherwise get sizes no dialog allows.
double inRange(const QVariant& stored, double low, double high, double fallback)
{
    const double value = stored.toDouble();
    return std::isfinite(value) && value >= low && value <= high ? value : fallback;
}

int inRange(const QVariant& stored, int low, int high, int fallback)
{
    // Through double, so "1.5" or "inf" is not silently truncated into range.
    const double value = stored.toDouble();
    return std::isfinite(value) && value == std::floor(value) && value >= low && value <= high ? int(value)
                                                                                            : fallback;
}

// The file the store opens: path with its damaged coded values defused. When
// path cannot be rewritten, a defused copy in the temporary folder, so that the
// start goes on (the settings of that run are then not kept).
QString openable(const QString& path)
{
    if (IniGuard::defuseFile(path))
        return path;
    QFile file(path);
    QByteArray text;
    if (file.open(QIODevice::ReadOnly))
        text = file.readAll();
    IniGuard::defuse(text);
    const QString copy = Utils::joinPath(Singleton<PathMgr>::instance()->tempDir(),
                                         QStringLiteral("config_%1").arg(QCoreApplication::applicationPid()));
    QFile out(copy);
    const bool written = out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(text) == text.size() &&
                         out.flush();
    out.close();
    if (!written)
        QFile::remove(copy);  // all defaults rather than a part of the file
    return copy;
}

}  // namespace

ConfigMgr::ConfigMgr()
    : m_settings(openable(Utils::joinPath(Singleton<PathMgr>::instance()->userDir(), "config")),
                 QSettings::IniFormat)
{
    open();
}

ConfigMgr::ConfigMgr(const QString& file) : m_settings(openable(file), QSettings::IniFormat)
{
    open();
}

void ConfigMgr::open()
{
    m_version = kVersion;
    m_versionChanged = m_settings.value("version").toString() != m_version;
    initGeneral();
    initHistory();
    initAd();
    checkValid();
    checkResetConfig();
    // After the reset: a new version starts these from their defaults.
    initSupport();
    initPrimeTower();
    initImg2Stl();
    initSliceSimple();
    initSliceExpert();
    initSliceExpertProfile();
}

void ConfigMgr::initGeneral()
{
    m_settings.beginGroup("general_");
    imaginaryVer = m_settings.value("imaginaryVer", QString(kVersion)).toString();
    language = m_settings.value("language", defaultLanguage()).toString();
    autoLayout = m_settings.value("autoLayout", true).toBool();
    defExtruder = m_settings.value("defExtruder", 0).toInt();
    autoCheckUpdate = m_settings.value("autoCheckUpdate", true).toBool();
    overhangThresh = m_settings.value("overhangThresh", 45.0f).toFloat();
    fontSize = m_settings.value("fontSize", 1).toInt();
    showOpenGLExcept = m_settings.value("showOpenGLExcept", true).toBool();
    hideScanTip = m_settings.value("hideScanTip", false).toBool();
    hideBoardTip = m_settings.value("hideBoardTip", false).toBool();
    m_settings.endGroup();
}

void ConfigMgr::initHistory()
{
    m_settings.beginGroup("history");
    windowRect = m_settings.value("windowRect", defaultWindowRect()).toRect();
    loadFileDir =
        m_settings.value("loadFileDir", Singleton<PathMgr>::instance()->documentsDir()).toString();
    recentFile = m_settings.value("recentFile").toStringList();
    recentIpPort = m_settings.value("recentIpPort").toStringList();
    connectMode = m_settings.value("connectMode", 0).toInt();
    machineId = m_settings.value("machineId", 212).toInt();
    expertSliceMode = m_settings.value("expertSliceMode", false).toBool();
    orthographicView = m_settings.value("orthographicView", false).toBool();
    showOutline = m_settings.value("showOutline", false).toBool();
    showSliceOutline = m_settings.value("showSliceOutline", false).toBool();
    showSteepOverhang = m_settings.value("showSteepOverhang", false).toBool();
    nozzleSizes.clear();
    for (const DatMachine& machine : Singleton<DataMgr>::instance()->m_machines)
        nozzleSizes[machine.id] =
            m_settings.value(QStringLiteral("nozzleSize%1").arg(machine.id), 0.4f).toFloat();
    m_settings.endGroup();
}

void ConfigMgr::initAd()
{
    m_settings.beginGroup("ad");
    lastShowTimeMap.clear();
    const QVariantMap shown = m_settings.value("lastShowTimeMap").toMap();
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        lastShowTimeMap[it.key().toInt()] = it.value().toDateTime();
    disabledList.clear();
    for (const QVariant& id : m_settings.value("disabledList").toList())
        disabledList << id.toInt();
    // The advert dialog never keeps more; the newest are last.
    while (disabledList.size() > maxDisabledAds)
        disabledList.removeFirst();
    m_settings.endGroup();
}

void ConfigMgr::checkValid()
{
    if (!languageCodes().contains(language))
        language = defaultLanguage();
    if (unsigned(defExtruder) > 1u)
        defExtruder = 0;
    if (overhangThresh < 20.0f || overhangThresh > 75.0f)
        overhangThresh = 45.0f;
    if (fontSize != 1)
        fontSize = 1;

    QRect available;
    int titleBar = 0;
    screenMetrics(available, titleBar);
    // A window larger than all screens together was never the user's: its
    // backing store alone could exhaust the memory.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize desktop = screen ? screen->virtualSize() : available.size();
    if (windowRect.width() > desktop.width() || windowRect.height() > desktop.height())
        windowRect = defaultWindowRect();
    // Only the left and top edges move back on screen; a rectangle that then
    // has no area (it lay wholly left of or above the screen) is replaced.
    windowRect.setLeft(std::max(0, std::min(windowRect.left(), available.width() - 64)));
    windowRect.setTop(std::max(titleBar, std::min(windowRect.top(), available.height() - 64)));
    if (!windowRect.isValid())
        windowRect = defaultWindowRect();

    if (unsigned(connectMode) > 1u)
        connectMode = 0;
    if (!findMachine(machineId))
        machineId = 212;
    for (auto& [id, size] : nozzleSizes) {
        const DatMachine* machine = findMachine(id);
        const std::vector<float>& sizes = machine->nozzleSizes;
        if (std::find(sizes.begin(), sizes.end(), size) == sizes.end())
            size = sizes.front();
    }
}

void ConfigMgr::checkResetConfig()
{
    if (!m_versionChanged)
        return;
    showOpenGLExcept = true;
    windowRect = defaultWindowRect();
    m_settings.clear();
    m_settings.setValue("version", m_version);
    writeGeneral();
    writeHistory();
    writeAd();
}

void ConfigMgr::writeGeneral()
{
    m_settings.beginGroup("general_");
    m_settings.setValue("imaginaryVer", imaginaryVer);
    m_settings.setValue("language", language);
    m_settings.setValue("autoLayout", autoLayout);
    m_settings.setValue("defExtruder", defExtruder);
    m_settings.setValue("autoCheckUpdate", autoCheckUpdate);
    m_settings.setValue("overhangThresh", overhangThresh);
    m_settings.setValue("fontSize", fontSize);
    m_settings.setValue("showOpenGLExcept", showOpenGLExcept);
    m_settings.setValue("hideScanTip", hideScanTip);
    m_settings.setValue("hideBoardTip", hideBoardTip);
    m_settings.endGroup();
    m_settings.sync();
}

void ConfigMgr::writeHistory()
{
    m_settings.beginGroup("history");
    m_settings.setValue("windowRect", windowRect);
    m_settings.setValue("loadFileDir", loadFileDir);
    m_settings.setValue("recentFile", recentFile);
    m_settings.setValue("recentIpPort", recentIpPort);
    m_settings.setValue("connectMode", connectMode);
    m_settings.setValue("machineId", machineId);
    m_settings.setValue("expertSliceMode", expertSliceMode);
    m_settings.setValue("orthographicView", orthographicView);
    m_settings.setValue("showOutline", showOutline);
    m_settings.setValue("showSliceOutline", showSliceOutline);
    m_settings.setValue("showSteepOverhang", showSteepOverhang);
    for (const DatMachine& machine : Singleton<DataMgr>::instance()->m_machines)
        m_settings.setValue(QStringLiteral("nozzleSize%1").arg(machine.id),
                            nozzleSizes.at(machine.id));
    m_settings.endGroup();
    m_settings.sync();
}

void ConfigMgr::writeAd()
{
    m_settings.beginGroup("ad");
    QVariantMap shown;
    for (const auto& [id, time] : lastShowTimeMap)
        shown.insert(QString::number(id), time);
    m_settings.setValue("lastShowTimeMap", shown);
    QVariantList disabled;
    for (int id : disabledList)
        disabled << id;
    m_settings.setValue("disabledList", disabled);
    m_settings.endGroup();
    m_settings.sync();
}

QString ConfigMgr::defaultLanguage()
{
    return defaultLanguage(QLocale::system().name());
}

QString ConfigMgr::defaultLanguage(const QString& localeName)
{
    return Utils::matchLanStr(languageCodes(), QString(), localeName, QString());
}

QString ConfigMgr::fileDialogDir() const
{
    if (!loadFileDir.isEmpty() && QFileInfo(loadFileDir).isDir())
        return loadFileDir;
    const QString documents = Singleton<PathMgr>::instance()->documentsDir();
    QDir().mkpath(documents);
    return documents;
}

QRect ConfigMgr::defaultWindowRect()
{
    QRect available;
    int titleBar = 0;
    screenMetrics(available, titleBar);
    const int w = std::min(available.width(), 1456);
    const int h = std::min(available.height() - 2 * titleBar, 1080);
    return QRect((available.width() - w + 16) / 2, (available.height() - h) / 2, w - 16, h);
}

void ConfigMgr::initSupport()
{
    const CfgSupport& def = Singleton<DataMgr>::instance()->m_supportCfg;
    m_settings.beginGroup("support");
    support.type = inRange(m_settings.value("type", def.type), 0, 1, def.type);
    support.overhagThresh = inRange(m_settings.value("overhagThresh", def.overhagThresh), 20.0, 85.0,
                                    def.overhagThresh);
    support.treePostSize = inRange(m_settings.value("treePostSize", def.treePostSize), 1.0, 6.0, def.treePostSize);
    support.treeBaseSize = inRange(m_settings.value("treeBaseSize", def.treeBaseSize), 3.0, 10.0, def.treeBaseSize);
    support.treeBaseHeight =
        inRange(m_settings.value("treeBaseHeight", def.treeBaseHeight), 0.0, 10.0, def.treeBaseHeight);
    support.linePillarSize =
        inRange(m_settings.value("linePillarSize", def.linePillarSize), 1.0, 8.0, def.linePillarSize);
    support.touchPlatOnly = m_settings.value("touchPlatOnly", def.touchPlatOnly).toBool();
    m_settings.endGroup();
}

void ConfigMgr::initPrimeTower()
{
    const CfgPrimeTower& def = Singleton<DataMgr>::instance()->m_primeTowerCfg;
    m_settings.beginGroup("primeTower");
    primeTower.number = inRange(m_settings.value("number", def.number), 1, 2, def.number);
    primeTower.size = inRange(m_settings.value("size", def.size), 10.0, 100.0, def.size);
    primeTower.baseSize = inRange(m_settings.value("baseSize", def.baseSize), 10.0, 100.0, def.baseSize);
    primeTower.thickness = inRange(m_settings.value("thickness", def.thickness), 1.0, 5.0, def.thickness);
    m_settings.endGroup();
}

void ConfigMgr::initImg2Stl()
{
    // Each value within the range of the relief dialog's field that edits it;
    // anything else (a hand edit, not a number) reads as the default.
    const CfgImg2Stl def;
    m_settings.beginGroup("img2stl");
    const auto isNumber = [this](const char* key) {
        bool ok = false;
        m_settings.value(key).toDouble(&ok);
        return ok;
    };
    const auto number = [this, &isNumber](const char* key, double low, double high, double fallback) {
        return isNumber(key) ? inRange(m_settings.value(key), low, high, fallback) : fallback;
    };
    img2stl.shape = isNumber("shape") ? inRange(m_settings.value("shape"), 0, 5, def.shape) : def.shape;
    img2stl.baseThickness = number("baseThickness", 0.01, 10, def.baseThickness);
    img2stl.maxThickness = number("maxThickness", 1, 20, def.maxThickness);
    img2stl.patternThickness = number("patternThickness", 0.5, 10, def.patternThickness);
    img2stl.topThickness = number("topThickness", 0.5, 10, def.topThickness);
    img2stl.bottomThickness = number("bottomThickness", 0.5, 10, def.bottomThickness);
    img2stl.darkBulge = m_settings.value("darkBulge", def.darkBulge).toBool();
    img2stl.enableEllipsoid = m_settings.value("enableEllipsoid", def.enableEllipsoid).toBool();
    m_settings.endGroup();
}

QString ConfigMgr::machineNozzleSuffix(int machineId, float nozzleSize)
{
    return QStringLiteral("%1_%2").arg(machineId).arg(double(nozzleSize));
}

void ConfigMgr::initSliceSimple()
{
    const CfgSliceSimple def;
    m_sliceSimple.clear();
    for (const DatMachine& machine : Singleton<DataMgr>::instance()->m_machines) {
        std::map<float, CfgSliceSimple>& byNozzle = m_sliceSimple[machine.id];
        for (float nozzle : machine.nozzleSizes) {
            CfgSliceSimple& cfg = byNozzle[nozzle];
            m_settings.beginGroup("sliceSimple_" + machineNozzleSuffix(machine.id, nozzle));
            cfg.material0 = m_settings.value("material0", def.material0).toInt();
            cfg.material1 = m_settings.value("material1", def.material1).toInt();
            cfg.filamentSize0 = m_settings.value("filamentSize0", def.filamentSize0).toFloat();
            cfg.filamentSize1 = m_settings.value("filamentSize1", def.filamentSize1).toFloat();
            cfg.supportExtruder = m_settings.value("supportExtruder", def.supportExtruder).toInt();
            cfg.qualityName = m_settings.value("qualityName", def.qualityName).toString();
            m_settings.endGroup();
        }
    }
}

CfgSliceSimple& ConfigMgr::sliceSimple(int machineId, float nozzleSize)
{
    return m_sliceSimple.at(machineId).at(nozzleSize);
}

void ConfigMgr::writeSupport()
{
    m_settings.beginGroup("support");
    m_settings.setValue("type", support.type);
    m_settings.setValue("overhagThresh", support.overhagThresh);
    m_settings.setValue("treePostSize", support.treePostSize);
    m_settings.setValue("treeBaseSize", support.treeBaseSize);
    m_settings.setValue("treeBaseHeight", support.treeBaseHeight);
    m_settings.setValue("linePillarSize", support.linePillarSize);
    m_settings.setValue("touchPlatOnly", support.touchPlatOnly);
    m_settings.endGroup();
    m_settings.sync();
}

void ConfigMgr::writePrimeTower()
{
    m_settings.beginGroup("primeTower");
    m_settings.setValue("number", primeTower.number);
    m_settings.setValue("size", primeTower.size);
    m_settings.setValue("baseSize", primeTower.baseSize);
    m_settings.setValue("thickness", primeTower.thickness);
    m_settings.endGroup();
    m_settings.sync();
}

void ConfigMgr::writeImg2Stl()
{
    m_settings.beginGroup("img2stl");
    m_settings.setValue("shape", img2stl.shape);
    m_settings.setValue("baseThickness", img2stl.baseThickness);
    m_settings.setValue("maxThickness", img2stl.maxThickness);
    m_settings.setValue("patternThickness", img2stl.patternThickness);
    m_settings.setValue("topThickness", img2stl.topThickness);
    m_settings.setValue("bottomThickness", img2stl.bottomThickness);
    m_settings.setValue("darkBulge", img2stl.darkBulge);
    m_settings.setValue("enableEllipsoid", img2stl.enableEllipsoid);
    m_settings.endGroup();
    m_settings.sync();
}

void ConfigMgr::writeSliceSimple(int machineId, float nozzleSize)
{
    const CfgSliceSimple& cfg = sliceSimple(machineId, nozzleSize);
    m_settings.beginGroup("sliceSimple_" + machineNozzleSuffix(machineId, nozzleSize));
    m_settings.setValue("material0", cfg.material0);
    m_settings.setValue("material1", cfg.material1);
    m_settings.setValue("filamentSize0", cfg.filamentSize0);
    m_settings.setValue("filamentSize1", cfg.filamentSize1);
    m_settings.setValue("supportExtruder", cfg.supportExtruder);
    m_settings.setValue("qualityName", cfg.qualityName);
    m_settings.endGroup();
    m_settings.sync();
}

void ConfigMgr::initSliceExpert()
{
    const CfgSliceExpert def;
    m_sliceExpert.clear();
    for (const DatMachine& machine : Singleton<DataMgr>::instance()->m_machines) {
        std::map<float, CfgSliceExpert>& byNozzle = m_sliceExpert[machine.id];
        for (float nozzle : machine.nozzleSizes) {
            CfgSliceExpert& cfg = byNozzle[nozzle];
            m_settings.beginGroup("sliceExpert_" + machineNozzleSuffix(machine.id, nozzle));
            cfg.material0 = m_settings.value("material0", def.material0).toInt();
            cfg.material1 = m_settings.value("material1", def.material1).toInt();
            cfg.filamentSize0 = m_settings.value("filamentSize0", def.filamentSize0).toFloat();
            cfg.filamentSize1 = m_settings.value("filamentSize1", def.filamentSize1).toFloat();
            cfg.qualityName = m_settings.value("qualityName", def.qualityName).toString();
            m_settings.endGroup();
        }
    }
}

void ConfigMgr::initSliceExpertProfile()
{
    m_sliceExpertProfile.clear();
    for (const DatMachine& machine : Singleton<DataMgr>::instance()->m_machines) {
        auto& byNozzle = m_sliceExpertProfile[machine.id];
        for (float nozzle : machine.nozzleSizes) {
            auto& byKey = byNozzle[nozzle];
            const auto solution = machine.solutions.find(nozzle);
            if (solution == machine.solutions.end())
                continue;
            m_settings.beginGroup("sliceExpertProfile_" + machineNozzleSuffix(machine.id, nozzle));
            // A stored text that does not read whole leaves the standard profile.
            const auto take = [this, &byKey](const QString& key, const SliceProfile& standard) {
                SliceProfile& entry = byKey[key];
                entry = standard;
                if (!m_settings.contains(key))
                    return;
                SliceProfile stored = standard;
                if (stored.fromString(m_settings.value(key).toString()))
                    entry = stored;
            };
            for (const DatProfile& group : solution->second.datProfiles)
                for (const auto& named : group.profiles)
                    take(sliceProfileKey(group.materialId, group.filamentSize, named.first), named.second);
            for (const DatProfile2& group : solution->second.datProfile2s)
                for (const auto& named : group.profiles)
                    take(sliceProfileKey(group.materialIds, group.filamentSizes, named.first), named.second);
            m_settings.endGroup();
        }
    }
}

CfgSliceExpert& ConfigMgr::sliceExpert(int machineId, float nozzleSize)
{
    return m_sliceExpert.at(machineId).at(nozzleSize);
}

QString ConfigMgr::sliceProfileKey(int material, float filamentSize, const QString& profileName)
{
    return QStringLiteral("%1_%2_%3").arg(material).arg(double(filamentSize)).arg(profileName);
}

QString ConfigMgr::sliceProfileKey(const int* materials, const float* filamentSizes, const QString& profileName)
{
    return QStringLiteral("%1_%2_%3_%4_%5")
        .arg(std::min(materials[0], materials[1]))
        .arg(std::max(materials[0], materials[1]))
        .arg(double(filamentSizes[0]))
        .arg(double(filamentSizes[1]))
        .arg(profileName);
}

SliceProfile& ConfigMgr::sliceExpertProfile(int machineId, float nozzleSize, int material, float filamentSize,
                                            const QString& profileName)
{
    return m_sliceExpertProfile.at(machineId).at(nozzleSize).at(sliceProfileKey(material, filamentSize, profileName));
}

QString ConfigMgr::storedProfile2Key(int machineId, float nozzleSize, const int* materials,
                                     const float* filamentSizes, const QString& profileName)
{
    const auto& byKey = m_sliceExpertProfile.at(machineId).at(nozzleSize);
    const QString key = sliceProfileKey(materials, filamentSizes, profileName);
    if (byKey.count(key))
        return key;
    const float swapped[2] = {filamentSizes[1], filamentSizes[0]};
    const QString other = sliceProfileKey(materials, swapped, profileName);
    if (byKey.count(other))
        return other;
    throw std::out_of_range("map::at:  key not found");
}

SliceProfile& ConfigMgr::sliceExpertProfile2(int machineId, float nozzleSize, const int* materials,
                                             const float* filamentSizes, const QString& profileName)
{
    const QString key = storedProfile2Key(machineId, nozzleSize, materials, filamentSizes, profileName);
    return m_sliceExpertProfile.at(machineId).at(nozzleSize).at(key);
}

void ConfigMgr::writeSliceExpert(int machineId, float nozzleSize)
{
    const CfgSliceExpert& cfg = sliceExpert(machineId, nozzleSize);
    m_settings.beginGroup("sliceExpert_" + machineNozzleSuffix(machineId, nozzleSize));
    m_settings.setValue("material0", cfg.material0);
    m_settings.setValue("material1", cfg.material1);
    m_settings.setValue("filamentSize0", cfg.filamentSize0);
    m_settings.setValue("filamentSize1", cfg.filamentSize1);
    m_settings.setValue("qualityName", cfg.qualityName);
    m_settings.endGroup();
    m_settings.sync();
}

void ConfigMgr::writeExpertProfile(int machineId, float nozzleSize, const QString& key)
{
    const SliceProfile& profile = m_sliceExpertProfile.at(machineId).at(nozzleSize).at(key);
    m_settings.beginGroup("sliceExpertProfile_" + machineNozzleSuffix(machineId, nozzleSize));
    m_settings.setValue(key, profile.toString());
    m_settings.endGroup();
    m_settings.sync();
}

void ConfigMgr::writeSliceExpertProfile(int machineId, float nozzleSize, int material, float filamentSize,
                                        const QString& profileName)
{
    writeExpertProfile(machineId, nozzleSize, sliceProfileKey(material, filamentSize, profileName));
}

void ConfigMgr::writeSliceExpertProfile2(int machineId, float nozzleSize, const int* materials,
                                         const float* filamentSizes, const QString& profileName)
{
    writeExpertProfile(machineId, nozzleSize,
                       storedProfile2Key(machineId, nozzleSize, materials, filamentSizes, profileName));
}
