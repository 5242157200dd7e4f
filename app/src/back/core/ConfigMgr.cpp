/*
 * Loads the application's persisted settings from an INI file into the ConfigMgr members and into
 * tool records and per-machine, per-nozzle slice records, keeping stored values within what the
 * editors allow. Tables of field rows tie each key to a record member, so one generic reader and
 * writer serve every simple group. open reads general, history and advert groups, validates them,
 * wipes and rewrites the file when the version changed, and then reads the tool and slice groups.
 * Each write method saves one group and syncs; the machine and language lists come from DataMgr.
 */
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
#include <variant>

#include "back/profile/DataMgr.h"
#include "back/base/IniGuard.h"
#include "back/base/PathMgr.h"
#include "back/base/TextMgr.h"
#include "back/base/Utils.h"

// A stored "version" that differs from this text, including none at all on a first run, clears the
// whole file in checkResetConfig.
const char* const ConfigMgr::kVersion = "5.3.1";

namespace {

// Codes stay in DataMgr's order, which decides ties among equally good matches in defaultLanguage.
QStringList languageCodes()
{
    QStringList codes;
    for (const DatLanguage& language : Singleton<DataMgr>::instance()->m_languages)
        codes << language.code;
    return codes;
}

// The pointer refers into DataMgr's machine list; null when no machine has the id.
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
    // Without a primary screen the area is an empty rectangle, and every placement based on it
    // collapses towards the origin.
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
    // Example: "1.5" is not whole and "7" against [1, 6] is out of range, so both give fallback;
    // "3" gives 3.
    return std::isfinite(value) && value == std::floor(value) && value >= low && value <= high ? int(value)
                                                                                            : fallback;
}

// How a stored number reads back besides its conversion: kept within
// [low, high] (see inRange), and for Number also text that is no number at
// all reads as the default.
enum class CfgCheck { None, Range, Number };

// One stored setting of a group: its key and the member of the record that
// holds it. The same row reads and writes it, so the key, the stored type
// (the member's) and the default (the record's) cannot drift apart.
template <typename R>
struct CfgField {
    const char* key;
    std::variant<bool R::*, int R::*, float R::*, double R::*, QString R::*, QStringList R::*, QRect R::*> member;
    CfgCheck check = CfgCheck::None;
    // low and high are read only when check is not None.
    double low = 0;
    double high = 0;
};

// The store's own groups: the members' values at creation are the defaults.
const CfgField<ConfigMgr> kGeneralFields[] = {
    {"imaginaryVer", &ConfigMgr::imaginaryVer},
    {"language", &ConfigMgr::language},
    {"autoLayout", &ConfigMgr::autoLayout},
    {"defExtruder", &ConfigMgr::defExtruder},
    {"autoCheckUpdate", &ConfigMgr::autoCheckUpdate},
    {"overhangThresh", &ConfigMgr::overhangThresh},
    {"fontSize", &ConfigMgr::fontSize},
    {"showOpenGLExcept", &ConfigMgr::showOpenGLExcept},
    {"hideScanTip", &ConfigMgr::hideScanTip},
    {"hideBoardTip", &ConfigMgr::hideBoardTip},
};

// Followed in the group by one "nozzleSize<id>" per machine.
const CfgField<ConfigMgr> kHistoryFields[] = {
    {"windowRect", &ConfigMgr::windowRect},
    {"loadFileDir", &ConfigMgr::loadFileDir},
    {"recentFile", &ConfigMgr::recentFile},
    {"recentIpPort", &ConfigMgr::recentIpPort},
    {"connectMode", &ConfigMgr::connectMode},
    {"machineId", &ConfigMgr::machineId},
    {"expertSliceMode", &ConfigMgr::expertSliceMode},
    {"orthographicView", &ConfigMgr::orthographicView},
    {"showOutline", &ConfigMgr::showOutline},
    {"showSliceOutline", &ConfigMgr::showSliceOutline},
    {"showSteepOverhang", &ConfigMgr::showSteepOverhang},
};

// The tools' records, each value within the range of the editor that sets it.
const CfgField<CfgSupport> kSupportFields[] = {
    {"type", &CfgSupport::type, CfgCheck::Range, 0, 1},
    {"overhagThresh", &CfgSupport::overhagThresh, CfgCheck::Range, 20, 85},
    {"treePostSize", &CfgSupport::treePostSize, CfgCheck::Range, 1, 6},
    {"treeBaseSize", &CfgSupport::treeBaseSize, CfgCheck::Range, 3, 10},
    {"treeBaseHeight", &CfgSupport::treeBaseHeight, CfgCheck::Range, 0, 10},
    {"linePillarSize", &CfgSupport::linePillarSize, CfgCheck::Range, 1, 8},
    {"touchPlatOnly", &CfgSupport::touchPlatOnly},
};

const CfgField<CfgPrimeTower> kPrimeTowerFields[] = {
    {"number", &CfgPrimeTower::number, CfgCheck::Range, 1, 2},
    {"size", &CfgPrimeTower::size, CfgCheck::Range, 10, 100},
    {"baseSize", &CfgPrimeTower::baseSize, CfgCheck::Range, 10, 100},
    {"thickness", &CfgPrimeTower::thickness, CfgCheck::Range, 1, 5},
};

const CfgField<CfgImg2Stl> kImg2StlFields[] = {
    {"shape", &CfgImg2Stl::shape, CfgCheck::Number, 0, 5},
    {"baseThickness", &CfgImg2Stl::baseThickness, CfgCheck::Number, 0.01, 10},
    {"maxThickness", &CfgImg2Stl::maxThickness, CfgCheck::Number, 1, 20},
    {"patternThickness", &CfgImg2Stl::patternThickness, CfgCheck::Number, 0.5, 10},
    {"topThickness", &CfgImg2Stl::topThickness, CfgCheck::Number, 0.5, 10},
    {"bottomThickness", &CfgImg2Stl::bottomThickness, CfgCheck::Number, 0.5, 10},
    {"darkBulge", &CfgImg2Stl::darkBulge},
    {"enableEllipsoid", &CfgImg2Stl::enableEllipsoid},
};

// One group per machine and nozzle size.
const CfgField<CfgSliceSimple> kSliceSimpleFields[] = {
    {"material0", &CfgSliceSimple::material0},
    {"material1", &CfgSliceSimple::material1},
    {"filamentSize0", &CfgSliceSimple::filamentSize0},
    {"filamentSize1", &CfgSliceSimple::filamentSize1},
    {"supportExtruder", &CfgSliceSimple::supportExtruder},
    {"qualityName", &CfgSliceSimple::qualityName},
};

const CfgField<CfgSliceExpert> kSliceExpertFields[] = {
    {"material0", &CfgSliceExpert::material0},
    {"material1", &CfgSliceExpert::material1},
    {"filamentSize0", &CfgSliceExpert::filamentSize0},
    {"filamentSize1", &CfgSliceExpert::filamentSize1},
    {"qualityName", &CfgSliceExpert::qualityName},
};

// The overload follows the type of the default, that is, of the member; these five ignore check
// and its bounds.
template <typename R>
bool readStored(QSettings& s, const CfgField<R>& f, bool def)
{
    return s.value(f.key, def).toBool();
}

template <typename R>
float readStored(QSettings& s, const CfgField<R>& f, float def)
{
    return s.value(f.key, def).toFloat();
}

template <typename R>
QString readStored(QSettings& s, const CfgField<R>& f, const QString& def)
{
    return s.value(f.key, def).toString();
}

template <typename R>
QStringList readStored(QSettings& s, const CfgField<R>& f, const QStringList& def)
{
    return s.value(f.key, def).toStringList();
}

template <typename R>
QRect readStored(QSettings& s, const CfgField<R>& f, const QRect& def)
{
    return s.value(f.key, def).toRect();
}

bool storedIsNumber(const QVariant& stored)
{
    bool ok = false;
    stored.toDouble(&ok);
    return ok;
}

template <typename R>
int readStored(QSettings& s, const CfgField<R>& f, int def)
{
    switch (f.check) {
    // With None a stored non-number reads as 0.
    case CfgCheck::None: return s.value(f.key, def).toInt();
    // With Range an absent key passes the default itself through the check, and stored text such
    // as "abc" reads as 0, kept when 0 lies in range.
    case CfgCheck::Range: return inRange(s.value(f.key, def), int(f.low), int(f.high), def);
    case CfgCheck::Number: break;
    }
    // With Number an absent key is an invalid variant and text that is no number fails
    // storedIsNumber; both give the default, unlike Range.
    const QVariant stored = s.value(f.key);
    return storedIsNumber(stored) ? inRange(stored, int(f.low), int(f.high), def) : def;
}

template <typename R>
double readStored(QSettings& s, const CfgField<R>& f, double def)
{
    switch (f.check) {
    case CfgCheck::None: return s.value(f.key, def).toDouble();
    case CfgCheck::Range: return inRange(s.value(f.key, def), f.low, f.high, def);
    case CfgCheck::Number: break;
    }
    const QVariant stored = s.value(f.key);
    return storedIsNumber(stored) ? inRange(stored, f.low, f.high, def) : def;
}

// Reads the rows of the open group into record; an absent or unreadable
// value takes the member's value in defaults (which may be record itself).
template <typename R, size_t N>
void readCfgFields(QSettings& s, const CfgField<R> (&fields)[N], R& record, const R& defaults)
{
    for (const CfgField<R>& f : fields) {
        std::visit(
            [&](auto member) {
                // The value is read into a local first, so defaults may alias record without an
                // assignment changing a later default.
                auto value = readStored(s, f, defaults.*member);
                record.*member = std::move(value);
            },
            f.member);
    }
}

// Writes the rows into the open group, each as its member's type.
template <typename R, size_t N>
void writeCfgFields(QSettings& s, const CfgField<R> (&fields)[N], const R& record)
{
    for (const CfgField<R>& f : fields)
        std::visit([&](auto member) { s.setValue(f.key, QVariant::fromValue(record.*member)); }, f.member);
}

// The file the store opens: path with its damaged coded values defused. When
// path cannot be rewritten, a defused copy in the temporary folder, so that the
// start goes on (the settings of that run are then not kept).
QString openable(const QString& path)
{
    // When the file can be defused in place, the store works on the real file and keeps its
    // changes.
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
    // The version is compared before anything is read; every later step depends on
    // m_versionChanged.
    m_version = kVersion;
    m_versionChanged = m_settings.value("version").toString() != m_version;
    // These three groups are read before checkValid so that validation covers the stored values,
    // and before the reset so that it rewrites the corrected ones.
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
    // The defaults that are no constant initial values.
    imaginaryVer = kVersion;
    language = defaultLanguage();
    m_settings.beginGroup("general_");
    // record and defaults are both this object, so the values just set, together with the members'
    // initial ones, serve as the defaults.
    readCfgFields(m_settings, kGeneralFields, *this, *this);
    m_settings.endGroup();
}

void ConfigMgr::initHistory()
{
    windowRect = defaultWindowRect();
    loadFileDir = Singleton<PathMgr>::instance()->documentsDir();
    m_settings.beginGroup("history");
    readCfgFields(m_settings, kHistoryFields, *this, *this);
    nozzleSizes.clear();
    // One entry per machine in DataMgr, stored values or 0.4; writeHistory later relies on every
    // machine having one.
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
    // The unsigned cast also turns a negative index into a huge one, so only 0 and 1 survive.
    if (unsigned(defExtruder) > 1u)
        defExtruder = 0;
    if (overhangThresh < 20.0f || overhangThresh > 75.0f)
        overhangThresh = 45.0f;
    // Whatever was stored, the font size is forced back to 1.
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
    // The comparison is exact on floats, so a size read back from the same float text matches; any
    // other size falls back to the machine's first listed one.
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
    // clear removes the tool, slice and profile groups too, so all per-machine choices return to
    // their defaults.
    m_settings.clear();
    // The new version is written first, so the next start no longer resets.
    m_settings.setValue("version", m_version);
    writeGeneral();
    writeHistory();
    writeAd();
}

void ConfigMgr::writeGeneral()
{
    m_settings.beginGroup("general_");
    writeCfgFields(m_settings, kGeneralFields, *this);
    m_settings.endGroup();
    m_settings.sync();
}

void ConfigMgr::writeHistory()
{
    m_settings.beginGroup("history");
    writeCfgFields(m_settings, kHistoryFields, *this);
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

void ConfigMgr::useLanguage(const QString& code)
{
    // Only the member changes; nothing is stored until writeGeneral runs.
    Singleton<ConfigMgr>::instance()->language = code;
    bool noColon = false;
    try {
        // DataMgr::language throws for a code missing from its table.
        noColon = DataMgr::language(code).noColon;
    } catch (...) {
        noColon = false;  // a code the table lacks (a catalogue of a test, say)
    }
    TextMgr::setLanguage(code, noColon);
}

QString ConfigMgr::defaultLanguage()
{
    return defaultLanguage(QLocale::system().name());
}

QString ConfigMgr::defaultLanguage(const QString& localeName)
{
    // Empty prefix and suffix make the bare codes the names. Example: locale "de_AT" picks
    // "de_AT", else "de_DE", else the first "de_" code, else "en_US", else a null string.
    return Utils::matchLanStr(languageCodes(), QString(), localeName, QString());
}

QString ConfigMgr::fileDialogDir() const
{
    // A folder that no longer exists gives way to the documents folder, which is created when
    // missing.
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
    // Example on a 1920 by 1040 area with a 30 pixel title bar: w 1456, h 980, giving a 1440 by
    // 980 window at 240, 30; the 16 pixels come off the width while the left edge moves by half of
    // them.
    return QRect((available.width() - w + 16) / 2, (available.height() - h) / 2, w - 16, h);
}

void ConfigMgr::initSupport()
{
    // Defaults come from DataMgr's record, not from the member's own initial values.
    const CfgSupport& def = Singleton<DataMgr>::instance()->m_supportCfg;
    m_settings.beginGroup("support");
    readCfgFields(m_settings, kSupportFields, support, def);
    m_settings.endGroup();
}

void ConfigMgr::initPrimeTower()
{
    const CfgPrimeTower& def = Singleton<DataMgr>::instance()->m_primeTowerCfg;
    m_settings.beginGroup("primeTower");
    readCfgFields(m_settings, kPrimeTowerFields, primeTower, def);
    m_settings.endGroup();
}

void ConfigMgr::initImg2Stl()
{
    // Each value within the range of the relief dialog's field that edits it;
    // anything else (a hand edit, not a number) reads as the default.
    const CfgImg2Stl def;
    m_settings.beginGroup("img2stl");
    readCfgFields(m_settings, kImg2StlFields, img2stl, def);
    m_settings.endGroup();
}

QString ConfigMgr::machineNozzleSuffix(int machineId, float nozzleSize)
{
    // Example: machine 7 with nozzle 0.4f gives "7_0.4", since the number is printed in shortest
    // form.
    return QStringLiteral("%1_%2").arg(machineId).arg(double(nozzleSize));
}

void ConfigMgr::initSliceSimple()
{
    const CfgSliceSimple def;
    m_sliceSimple.clear();
    for (const DatMachine& machine : Singleton<DataMgr>::instance()->m_machines) {
        // Maps exist for every machine and each of its nozzle sizes, so sliceSimple throws
        // std::out_of_range for any other pair.
        std::map<float, CfgSliceSimple>& byNozzle = m_sliceSimple[machine.id];
        for (float nozzle : machine.nozzleSizes) {
            CfgSliceSimple& cfg = byNozzle[nozzle];
            m_settings.beginGroup("sliceSimple_" + machineNozzleSuffix(machine.id, nozzle));
            readCfgFields(m_settings, kSliceSimpleFields, cfg, def);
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
    writeCfgFields(m_settings, kSupportFields, support);
    m_settings.endGroup();
    m_settings.sync();
}

void ConfigMgr::writePrimeTower()
{
    m_settings.beginGroup("primeTower");
    writeCfgFields(m_settings, kPrimeTowerFields, primeTower);
    m_settings.endGroup();
    m_settings.sync();
}

void ConfigMgr::writeImg2Stl()
{
    m_settings.beginGroup("img2stl");
    writeCfgFields(m_settings, kImg2StlFields, img2stl);
    m_settings.endGroup();
    m_settings.sync();
}

void ConfigMgr::writeSliceSimple(int machineId, float nozzleSize)
{
    const CfgSliceSimple& cfg = sliceSimple(machineId, nozzleSize);
    m_settings.beginGroup("sliceSimple_" + machineNozzleSuffix(machineId, nozzleSize));
    writeCfgFields(m_settings, kSliceSimpleFields, cfg);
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
            readCfgFields(m_settings, kSliceExpertFields, cfg, def);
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
            // The nozzle's map exists even when the machine has no solution for it; it then stays
            // empty.
            auto& byKey = byNozzle[nozzle];
            const auto solution = machine.solutions.find(nozzle);
            if (solution == machine.solutions.end())
                continue;
            m_settings.beginGroup("sliceExpertProfile_" + machineNozzleSuffix(machine.id, nozzle));
            // A stored text that does not read whole leaves the standard profile.
            const auto take = [this, &byKey](const QString& key, const SliceProfile& standard) {
                SliceProfile& entry = byKey[key];
                // The entry starts as the standard profile, so an absent key or a failed parse
                // leaves it there.
                entry = standard;
                if (!m_settings.contains(key))
                    return;
                // Parsing into a copy keeps the entry untouched by a text that reads only in part.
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
    // The materials are ordered, so either order gives one key; the filament sizes keep the given
    // order. Example: materials 5 and 2 with sizes 1.75 and 2.85 give "2_5_1.75_2.85_name".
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
    // Because sizes keep their order in the key, the given order is tried first and then the
    // swapped one.
    const auto& byKey = m_sliceExpertProfile.at(machineId).at(nozzleSize);
    const QString key = sliceProfileKey(materials, filamentSizes, profileName);
    if (byKey.count(key))
        return key;
    const float swapped[2] = {filamentSizes[1], filamentSizes[0]};
    const QString other = sliceProfileKey(materials, swapped, profileName);
    if (byKey.count(other))
        return other;
    // Neither order being stored throws as a missing map key would, so callers see the same
    // exception type as from at.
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
    writeCfgFields(m_settings, kSliceExpertFields, cfg);
    m_settings.endGroup();
    m_settings.sync();
}

void ConfigMgr::writeExpertProfile(int machineId, float nozzleSize, const QString& key)
{
    // The key must already exist; at throws otherwise, before anything is written.
    const SliceProfile& profile = m_sliceExpertProfile.at(machineId).at(nozzleSize).at(key);
    m_settings.beginGroup("sliceExpertProfile_" + machineNozzleSuffix(machineId, nozzleSize));
    // The whole profile is stored as one text under its key, the form initSliceExpertProfile
    // parses back.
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
    // The key is resolved the same way as in sliceExpertProfile2, so the profile is written under
    // whichever filament order it was stored.
    writeExpertProfile(machineId, nozzleSize,
                       storedProfile2Key(machineId, nozzleSize, materials, filamentSizes, profileName));
}
