#include "back/core/ConfigMgr.h"

#include <QApplication>
#include <QLocale>
#include <QScreen>
#include <QStyle>

#include <algorithm>

#include "back/profile/DataMgr.h"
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

}  // namespace

ConfigMgr::ConfigMgr()
    : m_settings(Utils::joinPath(Singleton<PathMgr>::instance()->userDir(), "config"),
                 QSettings::IniFormat)
{
    open();
}

ConfigMgr::ConfigMgr(const QString& file) : m_settings(file, QSettings::IniFormat)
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
    // The groups of the tool and slice settings follow here once they exist.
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

QRect ConfigMgr::defaultWindowRect()
{
    QRect available;
    int titleBar = 0;
    screenMetrics(available, titleBar);
    const int w = std::min(available.width(), 1456);
    const int h = std::min(available.height() - 2 * titleBar, 1080);
    return QRect((available.width() - w + 16) / 2, (available.height() - h) / 2, w - 16, h);
}
