/*
 * Tests the ConfigMgr settings store against an INI file in a temporary folder, which a test may
 * fill through QSettings before constructing the store. The constructor reads the whole file. A
 * file of the current version is kept as it is. A file of another version keeps the general_,
 * history and ad values but loses every other group, and the current version is written back.
 * Values out of range or unreadable fall back to their defaults. Each write* call rewrites one
 * whole group, so tests check the result by reopening the file with QSettings or a second
 * ConfigMgr. Groups for one machine are named by machine id and nozzle size, and expert profiles
 * by materials, diameters and profile name.
 */
#include "back/core/ConfigMgr.h"

#include <QApplication>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include "back/base/PathMgr.h"
#include "back/profile/DataMgr.h"

namespace {

// A settings file of the test's own, written before the store opens it.
class ConfigMgrTest : public ::testing::Test {
protected:
    // Every file path in the test points into this folder, so a failed folder must stop the test
    // at once.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // Each test gets its own QTemporaryDir, so a test starts with no settings file unless it
    // writes one.
    QString file() const { return m_dir.filePath("config"); }
    // sync flushes the values to disk before the QSettings goes away, so the ConfigMgr constructed
    // next reads them.
    void write(const std::function<void(QSettings&)>& fill) const
    {
        QSettings s(file(), QSettings::IniFormat);
        fill(s);
        s.sync();
    }
    // The tests compare these key lists with sorted() lists, so the order in which keys were
    // written does not matter.
    QStringList keysOf(const char* group) const
    {
        QSettings s(file(), QSettings::IniFormat);
        s.beginGroup(group);
        return s.childKeys();
    }
    // The primary screen's usable area, from which the expected window rectangles are worked out.
    static QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    // The title bar height in pixels, the lowest top edge a stored window may keep.
    static int titleBar() { return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight); }

    QTemporaryDir m_dir;
};

// Sorts a copy, leaving the caller's list unchanged.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The keys writeGeneral always writes; the tests compare them after sorting.
const QStringList kGeneralKeys{"imaginaryVer", "language",        "autoLayout",  "defExtruder",
                               "autoCheckUpdate", "overhangThresh", "fontSize",
                               "showOpenGLExcept", "hideScanTip",   "hideBoardTip"};
// The keys writeHistory always writes. nozzleSize212 holds the nozzle size chosen for machine 212,
// the default machine.
const QStringList kHistoryKeys{"windowRect",       "loadFileDir",      "recentFile",
                               "recentIpPort",     "connectMode",      "machineId",
                               "expertSliceMode",  "orthographicView", "showOutline",
                               "showSliceOutline", "showSteepOverhang", "nozzleSize212"};

// With no file at all, versionChanged is true, every member holds its default, and exactly three
// groups are written.
TEST_F(ConfigMgrTest, FirstStartWritesTheVersionAndThreeGroupsOfDefaults)
{
    ConfigMgr config(file());
    EXPECT_TRUE(config.versionChanged());
    EXPECT_EQ(config.imaginaryVer, "5.3.1");
    EXPECT_TRUE(config.autoLayout);
    EXPECT_EQ(config.overhangThresh, 45.0f);
    EXPECT_EQ(config.fontSize, 1);
    EXPECT_EQ(config.machineId, 212);
    EXPECT_EQ(config.nozzleSizes, (std::map<int, float>{{212, 0.4f}}));
    EXPECT_EQ(config.loadFileDir, Singleton<PathMgr>::instance()->documentsDir());
    EXPECT_EQ(config.windowRect, ConfigMgr::defaultWindowRect());

    QSettings s(file(), QSettings::IniFormat);
    EXPECT_EQ(s.value("version").toString(), "5.3.1");
    // No group beyond these three is written at start, not even with defaults.
    EXPECT_EQ(s.childGroups(), (QStringList{"ad", "general_", "history"}));
    EXPECT_EQ(keysOf("general_"), sorted(kGeneralKeys));
    EXPECT_EQ(keysOf("history"), sorted(kHistoryKeys));
    EXPECT_EQ(keysOf("ad"), (QStringList{"disabledList", "lastShowTimeMap"}));
}

TEST_F(ConfigMgrTest, OtherVersionsFileKeepsItsValuesButLosesOtherGroups)
{
    const QRect mine(40, 60, 500, 400);
    write([&](QSettings& s) {
        s.setValue("version", "5.2.0");
        s.setValue("general_/language", "de_DE");
        s.setValue("general_/showOpenGLExcept", false);
        s.setValue("general_/autoLayout", false);
        s.setValue("history/recentFile", QStringList{"/a.stl", "/b.stl"});
        s.setValue("history/windowRect", mine);
        // These two groups are not among the three kept across versions, so the check below must
        // find them gone.
        s.setValue("support/type", 2);
        s.setValue("sliceSimple_212_0.4/quality", 1);
    });
    ConfigMgr config(file());
    EXPECT_TRUE(config.versionChanged());
    EXPECT_EQ(config.language, "de_DE");
    EXPECT_FALSE(config.autoLayout);
    EXPECT_EQ(config.recentFile, (QStringList{"/a.stl", "/b.stl"}));
    // Across versions, language, autoLayout and recentFile carry over. showOpenGLExcept and
    // windowRect come back as defaults, in the members and in the rewritten file.
    EXPECT_TRUE(config.showOpenGLExcept);
    EXPECT_EQ(config.windowRect, ConfigMgr::defaultWindowRect());

    QSettings s(file(), QSettings::IniFormat);
    EXPECT_EQ(s.value("version").toString(), "5.3.1");
    EXPECT_EQ(s.childGroups(), (QStringList{"ad", "general_", "history"}));
    EXPECT_EQ(s.value("general_/language").toString(), "de_DE");
    EXPECT_TRUE(s.value("general_/showOpenGLExcept").toBool());
}

// With the version unchanged, stored values that a version change resets survive, and groups
// outside the three are left in the file.
TEST_F(ConfigMgrTest, SameVersionsFileIsKeptAsItIs)
{
    const QRect mine(40, 60, 500, 400);
    write([&](QSettings& s) {
        s.setValue("version", "5.3.1");
        s.setValue("general_/showOpenGLExcept", false);
        s.setValue("history/windowRect", mine);
        s.setValue("support/type", 2);
    });
    ConfigMgr config(file());
    EXPECT_FALSE(config.versionChanged());
    EXPECT_FALSE(config.showOpenGLExcept);
    EXPECT_EQ(config.windowRect, mine);
    QSettings s(file(), QSettings::IniFormat);
    EXPECT_EQ(s.value("support/type").toInt(), 2);
}

TEST_F(ConfigMgrTest, ValuesOutOfRangeAreCorrected)
{
    struct Case {
        const char* key;
        QVariant stored;
        std::function<QVariant(const ConfigMgr&)> read;
        QVariant expected;
    };
    const auto overhang = [](const ConfigMgr& c) { return QVariant(c.overhangThresh); };
    const auto extruder = [](const ConfigMgr& c) { return QVariant(c.defExtruder); };
    const auto font = [](const ConfigMgr& c) { return QVariant(c.fontSize); };
    const auto mode = [](const ConfigMgr& c) { return QVariant(c.connectMode); };
    const auto machine = [](const ConfigMgr& c) { return QVariant(c.machineId); };
    const auto nozzle = [](const ConfigMgr& c) { return QVariant(c.nozzleSizes.at(212)); };
    const auto language = [](const ConfigMgr& c) { return QVariant(c.language); };
    // The ranges the cases show: overhangThresh from 20 to 75 inclusive, else 45, where text that
    // is no number reads as 0 and so also becomes 45. defExtruder and connectMode are 0 or 1, else
    // 0. fontSize only 1. machineId must be a known machine, else 212. A nozzle size the machine
    // lacks becomes the machine's first size. An unknown language becomes defaultLanguage().
    const Case cases[] = {
        {"general_/overhangThresh", 20.0f, overhang, 20.0f},
        {"general_/overhangThresh", 75.0f, overhang, 75.0f},
        {"general_/overhangThresh", 19.9f, overhang, 45.0f},
        {"general_/overhangThresh", 75.1f, overhang, 45.0f},
        {"general_/overhangThresh", "steep", overhang, 45.0f},  // not a number: 0
        {"general_/defExtruder", 1, extruder, 1},
        {"general_/defExtruder", 2, extruder, 0},
        {"general_/defExtruder", -1, extruder, 0},
        {"general_/fontSize", 0, font, 1},
        {"general_/fontSize", 2, font, 1},
        {"history/connectMode", 1, mode, 1},
        {"history/connectMode", 2, mode, 0},
        {"history/connectMode", -1, mode, 0},
        {"history/machineId", 212, machine, 212},
        {"history/machineId", 999, machine, 212},
        {"history/nozzleSize212", 0.6f, nozzle, 0.6f},
        {"history/nozzleSize212", 0.5f, nozzle, 0.3f},  // not a size of the machine: its first
        {"general_/language", "ko_KR", language, "ko_KR"},
        {"general_/language", "xx_YY", language, ConfigMgr::defaultLanguage()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored.toString().toStdString());
        // Each case starts from an empty file at the current version, so only the one key under
        // test differs from the defaults.
        QFile::remove(file());
        write([&](QSettings& s) {
            s.setValue("version", "5.3.1");
            s.setValue(c.key, c.stored);
        });
        ConfigMgr config(file());
        EXPECT_EQ(c.read(config), c.expected);
    }
}

TEST_F(ConfigMgrTest, WindowRectangleIsPulledBackOnScreen)
{
    const QRect a = available();
    const int t = titleBar();
    struct Case {
        const char* name;
        QRect stored;
        QRect expected;
    };
    // A partly visible window keeps its far edges and only the offending edge moves. Stored left
    // a.width()+100 with width 300 puts the right edge at a.width()+399; the left edge is pulled
    // back to a.width()-64, leaving 64 pixels on screen. A window wholly off screen or larger than
    // any screen takes the default rectangle.
    const Case cases[] = {
        {"inside", QRect(10, t + 5, 300, 200), QRect(10, t + 5, 300, 200)},
        // Only the left edge moves: the window gets wider.
        {"right of the screen", QRect(a.width() + 100, t + 5, 300, 200),
         QRect(QPoint(a.width() - 64, t + 5), QPoint(a.width() + 399, t + 204))},
        // Only the top edge moves: the window gets lower.
        {"above the title bar", QRect(10, 0, 300, 200),
         QRect(QPoint(10, t), QPoint(309, 199))},
        {"wholly left", QRect(-800, t + 5, 300, 200), ConfigMgr::defaultWindowRect()},
        {"wholly above", QRect(10, -700, 300, 200), ConfigMgr::defaultWindowRect()},
        {"larger than every screen", QRect(10, t + 5, 100000, 100000), ConfigMgr::defaultWindowRect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file());
        write([&](QSettings& s) {
            s.setValue("version", "5.3.1");
            s.setValue("history/windowRect", c.stored);
        });
        ConfigMgr config(file());
        EXPECT_EQ(config.windowRect, c.expected);
        // Whatever the stored value, the result must have a positive width and height.
        EXPECT_TRUE(config.windowRect.isValid());
    }
}

// The bytes of a coded settings value as Qt's INI text holds them, every byte
// escaped.
QByteArray codedText(const char* prefix, const QByteArray& payload)
{
    // Qt's INI form writes a binary variant as a prefix, its bytes and a closing parenthesis. Each
    // byte is written as "\x" and its hex digits without padding, and the next backslash ends each
    // escape.
    QByteArray text = prefix;
    for (char c : payload)
        text += "\\x" + QByteArray::number(uchar(c), 16);
    return text + ")";
}

QByteArray configWord(quint32 v)
{
    // Most significant byte first, the byte order QDataStream uses by default: configWord(9) gives
    // the bytes 00 00 00 09.
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(bytes, 4);
}

TEST_F(ConfigMgrTest, ADamagedListFallsBackToItsDefaultAndTheRestIsKept)
{
    QByteArray nested;
    // 100000 repetitions of the same pair of words, which, going by the case name, form lists
    // nested 100000 deep.
    for (int i = 0; i < 100000; ++i)
        nested += configWord(9) + configWord(1);
    struct Case {
        const char* name;
        QByteArray value;
    } const cases[] = {
        {"a list claiming 2^31-1 entries", codedText("@Variant(", configWord(9) + configWord(0x7fffffff))},
        {"a list claiming 2^28 entries", codedText("@Variant(", configWord(9) + configWord(0x10000000))},
        {"a text list claiming 2^31-1 entries", codedText("@Variant(", configWord(11) + configWord(0x7fffffff))},
        {"lists nested 100000 deep", codedText("@Variant(", nested)},
        {"a date-time value holding a list of 2^28", codedText("@DateTime(", configWord(9) + '\0' + configWord(0x10000000))},
    };
    const QDateTime shown(QDate(2024, 5, 6), QTime(7, 8, 9));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file());
        write([&](QSettings& s) {
            s.setValue("version", "5.3.1");
            s.setValue("general_/overhangThresh", 40.0f);
            s.setValue("history/machineId", 212);
            s.setValue("ad/lastShowTimeMap", QVariantMap{{"7", shown}});
            s.setValue("ad/disabledList", QVariantList{3});
        });
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray text = f.readAll();
        f.close();
        // Only the disabledList line's value is replaced; everything from that line's newline on
        // is kept as QSettings wrote it.
        const int line = text.indexOf("disabledList=");
        ASSERT_GE(line, 0);
        text = text.left(line) + "disabledList=" + c.value + text.mid(text.indexOf('\n', line));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();

        ConfigMgr config(file());
        // The damage counts as neither a version change nor a reason to drop the other stored
        // values.
        EXPECT_FALSE(config.versionChanged());
        EXPECT_TRUE(config.disabledList.isEmpty());
        EXPECT_EQ(config.lastShowTimeMap, (std::map<int, QDateTime>{{7, shown}}));
        EXPECT_EQ(config.overhangThresh, 40.0f);
        // The next write of the group replaces the defused value.
        config.disabledList = {5};
        config.writeAd();
        QSettings s(file(), QSettings::IniFormat);
        EXPECT_EQ(s.value("ad/disabledList").toList(), QVariantList{5});
    }
}

TEST_F(ConfigMgrTest, OnlyTheNewestSwitchedOffAdvertsAreKept)
{
    QVariantList stored;
    for (int id = 1; id <= 40; ++id)
        stored << id;
    write([&](QSettings& s) {
        s.setValue("version", "5.3.1");
        s.setValue("ad/disabledList", stored);
    });
    ConfigMgr config(file());
    QList<int> newest;
    for (int id = 26; id <= 40; ++id)
        newest << id;
    // Of 40 stored ids only the last 15 are kept, in stored order, so the list keeps the newest
    // ids at its end.
    EXPECT_EQ(config.disabledList, newest);
}

TEST_F(ConfigMgrTest, DefaultWindowIsCentredAndSixteenPixelsNarrower)
{
    const QRect a = available();
    // Stops the test unless the screen is 800 by 600, the size the numbers below assume.
    ASSERT_EQ(a.size(), QSize(800, 600));  // Qt's offscreen screen
    const int t = titleBar();
    // For 800 by 600, x is 8 and the width is 784, 16 pixels narrower and centred. The top is the
    // title bar height t, and the height is 600 - 2t.
    EXPECT_EQ(ConfigMgr::defaultWindowRect(), QRect(8, t, 784, 600 - 2 * t));
}

TEST_F(ConfigMgrTest, DefaultLanguageFollowsTheSystemLocale)
{
    struct Case {
        const char* locale;
        const char* code;
    };
    // The system locale maps to a code of the table: the same code when present, else the same
    // language in another region (de_AT to de_DE, zh_HK to zh_CN, es_MX to es_CL), else en_US,
    // also for "C".
    const Case cases[] = {{"ja_JP", "ja_JP"}, {"de_AT", "de_DE"}, {"pt_PT", "pt_BR"},
                          {"nl_NL", "en_US"}, {"zh_HK", "zh_CN"}, {"es_MX", "es_CL"},
                          {"en_GB", "en_US"}, {"C", "en_US"}};
    for (const Case& c : cases)
        EXPECT_EQ(ConfigMgr::defaultLanguage(c.locale), c.code) << c.locale;
}

TEST_F(ConfigMgrTest, EachSyncWritesItsWholeGroup)
{
    {
        // The first store lives inside the block, so it is destroyed before the file is read back.
        ConfigMgr config(file());
        config.language = "fr_FR";
        config.overhangThresh = 30.5f;
        config.hideBoardTip = true;
        config.recentIpPort = QStringList{"192.0.2.7:8899"};
        config.nozzleSizes[212] = 0.6f;
        config.orthographicView = true;
        config.lastShowTimeMap[7] = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
        config.lastShowTimeMap[12] = QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6));
        config.disabledList = {12, 3};
        config.writeGeneral();
        config.writeHistory();
        config.writeAd();
    }
    EXPECT_EQ(keysOf("general_"), sorted(kGeneralKeys));
    EXPECT_EQ(keysOf("history"), sorted(kHistoryKeys));
    QSettings raw(file(), QSettings::IniFormat);
    // The map is stored with its integer ids as text keys.
    EXPECT_EQ(sorted(raw.value("ad/lastShowTimeMap").toMap().keys()), (QStringList{"12", "7"}));

    ConfigMgr again(file());
    EXPECT_FALSE(again.versionChanged());
    EXPECT_EQ(again.language, "fr_FR");
    EXPECT_EQ(again.overhangThresh, 30.5f);
    EXPECT_TRUE(again.hideBoardTip);
    EXPECT_EQ(again.recentIpPort, QStringList{"192.0.2.7:8899"});
    EXPECT_EQ(again.nozzleSizes.at(212), 0.6f);
    EXPECT_TRUE(again.orthographicView);
    EXPECT_EQ(again.lastShowTimeMap.size(), 2u);
    EXPECT_EQ(again.lastShowTimeMap.at(7), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    // The list comes back in the order it was set, not sorted.
    EXPECT_EQ(again.disabledList, (QList<int>{12, 3}));
}

// Every stored key as the store has always written it (floats as floats,
// lists, rectangles): a file of that form reads into the members and is written
// back unchanged, so settings files from earlier runs keep their meaning.
TEST_F(ConfigMgrTest, StoredSettingsReadIntoTheirMembersAndWriteBackUnchanged)
{
    using Read = std::function<QVariant(ConfigMgr&)>;
    struct Row {
        const char* key;
        QVariant stored;
        Read member;
    };
    // Each key holds a value other than its default, so reading it into the member and writing it
    // back both show up.
    const Row rows[] = {
        {"general_/imaginaryVer", QString("5.0.2"), [](ConfigMgr& c) { return QVariant(c.imaginaryVer); }},
        {"general_/language", QString("de_DE"), [](ConfigMgr& c) { return QVariant(c.language); }},
        {"general_/autoLayout", false, [](ConfigMgr& c) { return QVariant(c.autoLayout); }},
        {"general_/defExtruder", 1, [](ConfigMgr& c) { return QVariant(c.defExtruder); }},
        {"general_/autoCheckUpdate", false, [](ConfigMgr& c) { return QVariant(c.autoCheckUpdate); }},
        {"general_/overhangThresh", 30.5f, [](ConfigMgr& c) { return QVariant(c.overhangThresh); }},
        {"general_/fontSize", 1, [](ConfigMgr& c) { return QVariant(c.fontSize); }},
        {"general_/showOpenGLExcept", false, [](ConfigMgr& c) { return QVariant(c.showOpenGLExcept); }},
        {"general_/hideScanTip", true, [](ConfigMgr& c) { return QVariant(c.hideScanTip); }},
        {"general_/hideBoardTip", true, [](ConfigMgr& c) { return QVariant(c.hideBoardTip); }},
        {"history/windowRect", QRect(40, 60, 500, 400), [](ConfigMgr& c) { return QVariant(c.windowRect); }},
        {"history/loadFileDir", QString("/data/models"), [](ConfigMgr& c) { return QVariant(c.loadFileDir); }},
        {"history/recentFile", QStringList{"/a.stl", "/b.stl"},
         [](ConfigMgr& c) { return QVariant(c.recentFile); }},
        {"history/recentIpPort", QStringList{"192.0.2.7:8899", "192.0.2.8:8899"},
         [](ConfigMgr& c) { return QVariant(c.recentIpPort); }},
        {"history/connectMode", 1, [](ConfigMgr& c) { return QVariant(c.connectMode); }},
        {"history/machineId", 212, [](ConfigMgr& c) { return QVariant(c.machineId); }},
        {"history/expertSliceMode", true, [](ConfigMgr& c) { return QVariant(c.expertSliceMode); }},
        {"history/orthographicView", true, [](ConfigMgr& c) { return QVariant(c.orthographicView); }},
        {"history/showOutline", true, [](ConfigMgr& c) { return QVariant(c.showOutline); }},
        {"history/showSliceOutline", true, [](ConfigMgr& c) { return QVariant(c.showSliceOutline); }},
        {"history/showSteepOverhang", true, [](ConfigMgr& c) { return QVariant(c.showSteepOverhang); }},
        {"history/nozzleSize212", 0.6f, [](ConfigMgr& c) { return QVariant(c.nozzleSizes.at(212)); }},
        {"support/type", 0, [](ConfigMgr& c) { return QVariant(c.support.type); }},
        {"support/overhagThresh", 60.5, [](ConfigMgr& c) { return QVariant(c.support.overhagThresh); }},
        {"support/treePostSize", 2.5, [](ConfigMgr& c) { return QVariant(c.support.treePostSize); }},
        {"support/treeBaseSize", 5.5, [](ConfigMgr& c) { return QVariant(c.support.treeBaseSize); }},
        {"support/treeBaseHeight", 1.5, [](ConfigMgr& c) { return QVariant(c.support.treeBaseHeight); }},
        {"support/linePillarSize", 3.5, [](ConfigMgr& c) { return QVariant(c.support.linePillarSize); }},
        {"support/touchPlatOnly", true, [](ConfigMgr& c) { return QVariant(c.support.touchPlatOnly); }},
        {"primeTower/number", 1, [](ConfigMgr& c) { return QVariant(c.primeTower.number); }},
        {"primeTower/size", 20.5, [](ConfigMgr& c) { return QVariant(c.primeTower.size); }},
        {"primeTower/baseSize", 30.5, [](ConfigMgr& c) { return QVariant(c.primeTower.baseSize); }},
        {"primeTower/thickness", 3.5, [](ConfigMgr& c) { return QVariant(c.primeTower.thickness); }},
        {"img2stl/shape", 3, [](ConfigMgr& c) { return QVariant(c.img2stl.shape); }},
        {"img2stl/baseThickness", 1.25, [](ConfigMgr& c) { return QVariant(c.img2stl.baseThickness); }},
        {"img2stl/maxThickness", 5.5, [](ConfigMgr& c) { return QVariant(c.img2stl.maxThickness); }},
        {"img2stl/patternThickness", 2.5,
         [](ConfigMgr& c) { return QVariant(c.img2stl.patternThickness); }},
        {"img2stl/topThickness", 3.5, [](ConfigMgr& c) { return QVariant(c.img2stl.topThickness); }},
        {"img2stl/bottomThickness", 4.5, [](ConfigMgr& c) { return QVariant(c.img2stl.bottomThickness); }},
        {"img2stl/darkBulge", false, [](ConfigMgr& c) { return QVariant(c.img2stl.darkBulge); }},
        {"img2stl/enableEllipsoid", true, [](ConfigMgr& c) { return QVariant(c.img2stl.enableEllipsoid); }},
        {"sliceSimple_212_0.4/material0", 2, [](ConfigMgr& c) { return QVariant(c.sliceSimple(212, 0.4f).material0); }},
        {"sliceSimple_212_0.4/material1", 3, [](ConfigMgr& c) { return QVariant(c.sliceSimple(212, 0.4f).material1); }},
        {"sliceSimple_212_0.4/filamentSize0", 2.85f,
         [](ConfigMgr& c) { return QVariant(c.sliceSimple(212, 0.4f).filamentSize0); }},
        {"sliceSimple_212_0.4/filamentSize1", 2.5f,
         [](ConfigMgr& c) { return QVariant(c.sliceSimple(212, 0.4f).filamentSize1); }},
        {"sliceSimple_212_0.4/supportExtruder", 1,
         [](ConfigMgr& c) { return QVariant(c.sliceSimple(212, 0.4f).supportExtruder); }},
        {"sliceSimple_212_0.4/qualityName", QString("Fine"),
         [](ConfigMgr& c) { return QVariant(c.sliceSimple(212, 0.4f).qualityName); }},
        {"sliceExpert_212_0.4/material0", 4, [](ConfigMgr& c) { return QVariant(c.sliceExpert(212, 0.4f).material0); }},
        {"sliceExpert_212_0.4/material1", 5, [](ConfigMgr& c) { return QVariant(c.sliceExpert(212, 0.4f).material1); }},
        {"sliceExpert_212_0.4/filamentSize0", 2.85f,
         [](ConfigMgr& c) { return QVariant(c.sliceExpert(212, 0.4f).filamentSize0); }},
        {"sliceExpert_212_0.4/filamentSize1", 3.0f,
         [](ConfigMgr& c) { return QVariant(c.sliceExpert(212, 0.4f).filamentSize1); }},
        {"sliceExpert_212_0.4/qualityName", QString("Draft"),
         [](ConfigMgr& c) { return QVariant(c.sliceExpert(212, 0.4f).qualityName); }},
    };
    write([&rows](QSettings& s) {
        // The current version keeps every group, including those a version change would drop.
        s.setValue("version", ConfigMgr::kVersion);
        for (const Row& row : rows)
            s.setValue(row.key, row.stored);
    });
    // The file text as QSettings wrote it, compared below with the text after the store's own
    // writes.
    QString before;
    {
        QFile in(file());
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        before = QString::fromUtf8(in.readAll());
    }
    {
        ConfigMgr config(file());
        EXPECT_FALSE(config.versionChanged());
        for (const Row& row : rows) {
            SCOPED_TRACE(row.key);
            EXPECT_EQ(row.member(config), row.stored);
        }
        // Each group in the table is written once, so every key is written again by the store.
        config.writeGeneral();
        config.writeHistory();
        config.writeSupport();
        config.writePrimeTower();
        config.writeImg2Stl();
        config.writeSliceSimple(212, 0.4f);
        config.writeSliceExpert(212, 0.4f);
    }
    QSettings raw(file(), QSettings::IniFormat);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        const QVariant value = raw.value(row.key);
        // The INI form keeps floats, rectangles and lists typed; the rest is text.
        if (row.stored.userType() == QMetaType::Float || row.stored.userType() == QMetaType::QRect ||
            row.stored.userType() == QMetaType::QStringList) {
            EXPECT_EQ(value.userType(), row.stored.userType());
        }
        EXPECT_EQ(value.toString(), row.stored.toString());
    }
    // The groups written hold the keys of the table and nothing else.
    QFile out(file());
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // Lines are sorted because the store may order groups and keys differently. Equal sorted text
    // means no key was added, lost or changed.
    QStringList lines = QString::fromUtf8(out.readAll()).split('\n');
    QStringList old = before.split('\n');
    lines.sort();
    old.sort();
    EXPECT_EQ(lines.join('\n').toStdString(), old.join('\n').toStdString());
}

bool sameSupport(const CfgSupport& a, const CfgSupport& b)
{
    // Compares all seven fields field by field.
    return a.type == b.type && a.overhagThresh == b.overhagThresh && a.treePostSize == b.treePostSize &&
           a.treeBaseSize == b.treeBaseSize && a.treeBaseHeight == b.treeBaseHeight &&
           a.linePillarSize == b.linePillarSize && a.touchPlatOnly == b.touchPlatOnly;
}

TEST_F(ConfigMgrTest, ToolSettingsStartFromTheDataTablesAndTheReliefDefaults)
{
    ConfigMgr config(file());
    const DataMgr* data = Singleton<DataMgr>::instance();
    EXPECT_TRUE(sameSupport(config.support, data->m_supportCfg));
    EXPECT_EQ(config.support.type, 1);
    EXPECT_EQ(config.support.overhagThresh, 55);
    EXPECT_EQ(config.primeTower.number, 2);
    EXPECT_EQ(config.primeTower.size, 15);
    EXPECT_EQ(config.primeTower.baseSize, 25);
    EXPECT_EQ(config.primeTower.thickness, 2.5);
    EXPECT_EQ(config.img2stl.shape, 0);
    EXPECT_EQ(config.img2stl.baseThickness, 0.6);
    EXPECT_EQ(config.img2stl.maxThickness, 4);
    EXPECT_EQ(config.img2stl.patternThickness, 1.5);
    EXPECT_TRUE(config.img2stl.darkBulge);
    EXPECT_FALSE(config.img2stl.enableEllipsoid);
    // One simple-slice record for every nozzle size of every machine.
    for (const DatMachine& machine : data->m_machines) {
        for (float nozzle : machine.nozzleSizes) {
            const CfgSliceSimple& simple = config.sliceSimple(machine.id, nozzle);
            EXPECT_EQ(simple.material0, 1);
            EXPECT_EQ(simple.material1, 1);
            EXPECT_EQ(simple.filamentSize0, 1.75f);
            EXPECT_EQ(simple.supportExtruder, 0);
            EXPECT_EQ(simple.qualityName, "Standard");
        }
    }
    // A nozzle size the machine lacks, or an unknown machine id, throws std::out_of_range.
    EXPECT_THROW(config.sliceSimple(212, 0.45f), std::out_of_range);
    EXPECT_THROW(config.sliceSimple(-5, 0.4f), std::out_of_range);
    // Nothing of them is written until asked.
    QSettings s(file(), QSettings::IniFormat);
    // Building the tool settings writes nothing; their groups appear only after their write calls.
    EXPECT_EQ(s.childGroups(), (QStringList{"ad", "general_", "history"}));
}

TEST_F(ConfigMgrTest, PerMachineGroupsAreNamedByIdAndNozzle)
{
    struct Case {
        int machine;
        float nozzle;
        const char* suffix;
    };
    // The nozzle size is printed to six significant digits with trailing zeros dropped: 1.0f gives
    // "1" and 0.123456789f gives "0.123457".
    const Case cases[] = {{212, 0.4f, "212_0.4"}, {212, 0.35f, "212_0.35"}, {7, 0.6f, "7_0.6"},
                          {212, 1.0f, "212_1"}, {212, 0.123456789f, "212_0.123457"}};
    for (const Case& c : cases)
        EXPECT_EQ(ConfigMgr::machineNozzleSuffix(c.machine, c.nozzle), c.suffix);

    ConfigMgr config(file());
    CfgSliceSimple& simple = config.sliceSimple(212, 0.4f);
    simple.material0 = 3;
    simple.filamentSize1 = 2.85f;
    simple.supportExtruder = 1;
    simple.qualityName = "Fine";
    // The write stores all six keys of the record, the unchanged ones too.
    config.writeSliceSimple(212, 0.4f);
    QSettings s(file(), QSettings::IniFormat);
    EXPECT_TRUE(s.childGroups().contains("sliceSimple_212_0.4"));
    EXPECT_EQ(keysOf("sliceSimple_212_0.4"), sorted({"material0", "material1", "filamentSize0", "filamentSize1",
                                                     "supportExtruder", "qualityName"}));

    ConfigMgr again(file());
    const CfgSliceSimple& read = again.sliceSimple(212, 0.4f);
    EXPECT_EQ(read.material0, 3);
    // material1 was not set, so it reads back as the default 1.
    EXPECT_EQ(read.material1, 1);
    EXPECT_EQ(read.filamentSize1, 2.85f);
    EXPECT_EQ(read.supportExtruder, 1);
    EXPECT_EQ(read.qualityName, "Fine");
    // The other nozzle sizes keep their defaults.
    for (float nozzle : DataMgr::machine(212).nozzleSizes) {
        // Exact float comparison is meaningful here because both values come from the same machine
        // table.
        if (nozzle != 0.4f) {
            EXPECT_EQ(again.sliceSimple(212, nozzle).qualityName, "Standard");
        }
    }
}

TEST_F(ConfigMgrTest, ToolSettingsSurviveTheirSyncs)
{
    {
        ConfigMgr config(file());
        config.support = CfgSupport{0, 60, 2.5, 8, 1.2, 3, true};
        config.primeTower = CfgPrimeTower{1, 20, 30, 4};
        config.img2stl.shape = 3;
        config.img2stl.topThickness = 2.5;
        config.img2stl.darkBulge = false;
        config.writeSupport();
        config.writePrimeTower();
        config.writeImg2Stl();
        EXPECT_EQ(keysOf("support"), sorted({"type", "overhagThresh", "treePostSize", "treeBaseSize",
                                             "treeBaseHeight", "linePillarSize", "touchPlatOnly"}));
        EXPECT_EQ(keysOf("primeTower"), sorted({"number", "size", "baseSize", "thickness"}));
        // The relief group holds all 8 of its keys even though only three fields were changed.
        EXPECT_EQ(keysOf("img2stl").size(), 8);
    }
    ConfigMgr config(file());
    EXPECT_TRUE(sameSupport(config.support, CfgSupport{0, 60, 2.5, 8, 1.2, 3, true}));
    EXPECT_EQ(config.primeTower.number, 1);
    EXPECT_EQ(config.primeTower.size, 20);
    EXPECT_EQ(config.primeTower.baseSize, 30);
    EXPECT_EQ(config.primeTower.thickness, 4);
    EXPECT_EQ(config.img2stl.shape, 3);
    EXPECT_EQ(config.img2stl.topThickness, 2.5);
    EXPECT_FALSE(config.img2stl.darkBulge);
}

TEST_F(ConfigMgrTest, AnotherVersionsToolSettingsAreDropped)
{
    write([](QSettings& s) {
        s.setValue("version", "5.2.0");
        s.setValue("support/type", 0);
        s.setValue("primeTower/number", 1);
        s.setValue("img2stl/shape", 4);
        s.setValue("sliceSimple_212_0.4/qualityName", "Fine");
    });
    ConfigMgr config(file());
    // Each value is the default, not the stored one, because the file's version differs from the
    // current one.
    EXPECT_EQ(config.support.type, 1);
    EXPECT_EQ(config.primeTower.number, 2);
    EXPECT_EQ(config.img2stl.shape, 0);
    EXPECT_EQ(config.sliceSimple(212, 0.4f).qualityName, "Standard");
}

TEST_F(ConfigMgrTest, StoredToolValuesOutsideTheirEditorsRangeReadAsTheDefault)
{
    struct Case {
        const char* key;
        QVariant stored;
        std::function<double(const ConfigMgr&)> read;
        double expected;
    };
    const auto type = [](const ConfigMgr& c) { return double(c.support.type); };
    const auto overhang = [](const ConfigMgr& c) { return c.support.overhagThresh; };
    const auto post = [](const ConfigMgr& c) { return c.support.treePostSize; };
    const auto base = [](const ConfigMgr& c) { return c.support.treeBaseSize; };
    const auto baseHeight = [](const ConfigMgr& c) { return c.support.treeBaseHeight; };
    const auto pillar = [](const ConfigMgr& c) { return c.support.linePillarSize; };
    const auto number = [](const ConfigMgr& c) { return double(c.primeTower.number); };
    const auto size = [](const ConfigMgr& c) { return c.primeTower.size; };
    const auto baseSize = [](const ConfigMgr& c) { return c.primeTower.baseSize; };
    const auto thickness = [](const ConfigMgr& c) { return c.primeTower.thickness; };
    const auto shape = [](const ConfigMgr& c) { return double(c.img2stl.shape); };
    const auto maxThick = [](const ConfigMgr& c) { return c.img2stl.maxThickness; };
    // The ranges the cases show: support.type 0 or 1, else 1, and "0.5" is not taken.
    // overhagThresh from 20 to 85, else 55. treePostSize 6.5 and 0 give 3. treeBaseSize 2.9 gives
    // 6. treeBaseHeight from 0 to 10, else 6. linePillarSize below 1 gives 1.5. primeTower.number
    // 1 or 2, else 2. size 9.5 gives 15. baseSize 1e9 gives 25. thickness above 5 gives 2.5. shape
    // from 0 to 5, else 0. nan and inf always give the default.
    const Case cases[] = {
        {"support/type", 0, type, 0},
        {"support/type", 2, type, 1},
        {"support/type", -1, type, 1},
        {"support/type", "0.5", type, 1},
        {"support/overhagThresh", 20, overhang, 20},
        {"support/overhagThresh", 85, overhang, 85},
        {"support/overhagThresh", 19.9, overhang, 55},
        {"support/overhagThresh", 85.1, overhang, 55},
        {"support/overhagThresh", "nan", overhang, 55},
        {"support/overhagThresh", "inf", overhang, 55},
        {"support/treePostSize", 1, post, 1},
        {"support/treePostSize", 6.5, post, 3},
        {"support/treePostSize", 0, post, 3},
        {"support/treeBaseSize", 10, base, 10},
        {"support/treeBaseSize", 2.9, base, 6},
        {"support/treeBaseHeight", 0, baseHeight, 0},
        {"support/treeBaseHeight", -0.1, baseHeight, 6},
        {"support/treeBaseHeight", 10.5, baseHeight, 6},
        {"support/linePillarSize", 8, pillar, 8},
        {"support/linePillarSize", 0.9, pillar, 1.5},
        {"support/linePillarSize", "-inf", pillar, 1.5},
        {"primeTower/number", 1, number, 1},
        {"primeTower/number", 3, number, 2},
        {"primeTower/number", 0, number, 2},
        {"primeTower/size", 100, size, 100},
        {"primeTower/size", 9.5, size, 15},
        {"primeTower/baseSize", 10, baseSize, 10},
        {"primeTower/baseSize", 1e9, baseSize, 25},
        {"primeTower/thickness", 1, thickness, 1},
        {"primeTower/thickness", 5.01, thickness, 2.5},
        {"primeTower/thickness", "nan", thickness, 2.5},
        {"img2stl/shape", 5, shape, 5},
        {"img2stl/shape", 6, shape, 0},
        {"img2stl/shape", -1, shape, 0},
        {"img2stl/maxThickness", "inf", maxThick, 4},
        {"img2stl/maxThickness", 7, maxThick, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 = %2").arg(c.key, c.stored.toString()).toStdString());
        QFile::remove(file());
        write([&c](QSettings& s) {
            s.setValue("version", "5.3.1");
            s.setValue(c.key, c.stored);
        });
        ConfigMgr config(file());
        EXPECT_EQ(c.read(config), c.expected);
    }
}

}  // namespace

namespace {

// The relief dialog's fields clamp what they show: a stored value outside a
// field's range, or not a number, would reach the relief builder unchecked.
TEST_F(ConfigMgrTest, ReliefSettingsOutsideTheirFieldsReadAsTheDefault)
{
    struct Case {
        const char* key;
        QVariant stored;
        // A pointer to one double member of CfgImg2Stl, so a single loop can read any of them
        // through .*.
        double CfgImg2Stl::*field;
        double expected;
    };
    // The ranges the cases show: baseThickness from 0.01 to 10, else 0.6. maxThickness from 1 to
    // 20, else 4. patternThickness below 0.5 gives 1.5. topThickness above 10 gives 2.
    // bottomThickness below 0.5, or nan, gives 2. Text with letters, such as "12mm", reads as not
    // a number and gives the default.
    const Case cases[] = {
        {"baseThickness", 0.01, &CfgImg2Stl::baseThickness, 0.01},
        {"baseThickness", 10, &CfgImg2Stl::baseThickness, 10},
        {"baseThickness", 0, &CfgImg2Stl::baseThickness, 0.6},
        {"baseThickness", 10.5, &CfgImg2Stl::baseThickness, 0.6},
        {"baseThickness", "thin", &CfgImg2Stl::baseThickness, 0.6},
        {"maxThickness", 20, &CfgImg2Stl::maxThickness, 20},
        {"maxThickness", 0.9, &CfgImg2Stl::maxThickness, 4},
        {"maxThickness", 25, &CfgImg2Stl::maxThickness, 4},
        {"maxThickness", "12mm", &CfgImg2Stl::maxThickness, 4},
        {"patternThickness", 0.5, &CfgImg2Stl::patternThickness, 0.5},
        {"patternThickness", 0.4, &CfgImg2Stl::patternThickness, 1.5},
        {"patternThickness", -3, &CfgImg2Stl::patternThickness, 1.5},
        {"topThickness", 10, &CfgImg2Stl::topThickness, 10},
        {"topThickness", 11, &CfgImg2Stl::topThickness, 2},
        {"bottomThickness", 0.49, &CfgImg2Stl::bottomThickness, 2},
        {"bottomThickness", "nan", &CfgImg2Stl::bottomThickness, 2},
        {"bottomThickness", 7.5, &CfgImg2Stl::bottomThickness, 7.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 = %2").arg(c.key, c.stored.toString()).toStdString());
        QFile::remove(file());
        write([&c](QSettings& s) {
            s.setValue("version", "5.3.1");
            s.setValue(QString("img2stl/") + c.key, c.stored);
        });
        ConfigMgr config(file());
        EXPECT_EQ(config.img2stl.*c.field, c.expected);
    }
    const struct {
        QVariant stored;
        int expected;
    } shapes[] = {{0, 0}, {5, 5}, {3, 3}, {6, 0}, {-1, 0}, {"2.5", 0}, {"lamp", 0}};
    for (const auto& s : shapes) {
        SCOPED_TRACE(s.stored.toString().toStdString());
        QFile::remove(file());
        write([&s](QSettings& settings) {
            settings.setValue("version", "5.3.1");
            settings.setValue("img2stl/shape", s.stored);
        });
        ConfigMgr config(file());
        EXPECT_EQ(config.img2stl.shape, s.expected);
    }
}


// A machine of the tests' own whose 0.4 mm set holds PLA alone (two profiles)
// and PETG of 1.75 mm with ABS of 2.85 mm, the group stored PETG first.
const DatMachine& expertStoreMachine()
{
    const int id = 9351;
    // The machine stays in the data store between tests, so it is added only the first time.
    if (const DatMachine* known = DataMgr::findMachine(id))
        return *known;
    DatMachine m;
    // initMachineBase fills the machine's base fields before the lines below set the ones these
    // tests depend on.
    DataMgr::initMachineBase(m);
    m.id = id;
    m.dualExtruder = true;
    m.nozzleSizes = {0.4f};
    m.filamentSizes = {1.75f, 2.85f};
    SliceProfile standard, fine;
    fine.layerHeight = 0.1f;
    DatSolution s;
    s.materials = {{1, {1.75f}}, {7, {1.75f}}, {0, {2.85f}}};
    // One single-material group with two profiles. Standard is a default-constructed profile and
    // Fine differs only in its layer height.
    s.datProfiles.push_back({1, 1.75f, {{"Standard", standard}, {"Fine", fine}}});
    // The pair is stored as material 7 at 1.75 first and material 0 at 2.85 second.
    DatProfile2 pair;
    pair.materialIds[0] = 7;
    pair.materialIds[1] = 0;
    pair.filamentSizes[0] = 1.75f;
    pair.filamentSizes[1] = 2.85f;
    SliceProfile mixed;
    mixed.extruderTemp0 = 230;
    mixed.extruderTemp1 = 245;
    pair.profiles = {{"Standard", mixed}};
    s.datProfile2s.push_back(pair);
    m.solutions[0.4f] = s;
    DataMgr::addMachineForTest(m);
    // Returns the store's entry, not the local m, so the reference stays valid after this function
    // returns.
    return DataMgr::machine(id);
}

TEST_F(ConfigMgrTest, ExpertProfileKeysNameMaterialsDiametersAndProfile)
{
    // Material id, diameter and profile name joined by '_'; a name with blanks is kept as it is.
    EXPECT_EQ(ConfigMgr::sliceProfileKey(1, 1.75f, "Standard"), "1_1.75_Standard");
    EXPECT_EQ(ConfigMgr::sliceProfileKey(12, 2.85f, "my fine"), "12_2.85_my fine");
    struct Case {
        int materials[2];
        float diameters[2];
        const char* key;
    };
    // The two material ids are sorted ascending while the diameters stay in the order given: ids
    // {7, 3} with diameters 1.75 and 2.85 give "3_7_1.75_2.85". The same material twice is kept
    // twice.
    const Case cases[] = {
        {{7, 3}, {1.75f, 2.85f}, "3_7_1.75_2.85_Standard"},
        {{3, 7}, {1.75f, 2.85f}, "3_7_1.75_2.85_Standard"},
        {{3, 7}, {2.85f, 1.75f}, "3_7_2.85_1.75_Standard"},
        {{1, 1}, {1.75f, 2.85f}, "1_1_1.75_2.85_Standard"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConfigMgr::sliceProfileKey(c.materials, c.diameters, "Standard"), c.key);
}

TEST_F(ConfigMgrTest, ExpertChoicesStartFromDefaultsAndSurviveTheirSync)
{
    {
        ConfigMgr config(file());
        for (const DatMachine& machine : Singleton<DataMgr>::instance()->m_machines) {
            for (float nozzle : machine.nozzleSizes) {
                const CfgSliceExpert& expert = config.sliceExpert(machine.id, nozzle);
                EXPECT_EQ(expert.material0, 1);
                EXPECT_EQ(expert.material1, 1);
                EXPECT_EQ(expert.filamentSize0, 1.75f);
                EXPECT_EQ(expert.filamentSize1, 1.75f);
                EXPECT_EQ(expert.qualityName, "Standard");
            }
        }
        // 0.45 is not a nozzle size of machine 212.
        EXPECT_THROW(config.sliceExpert(212, 0.45f), std::out_of_range);
        CfgSliceExpert& expert = config.sliceExpert(212, 0.6f);
        expert.material0 = 7;
        expert.filamentSize1 = 2.85f;
        expert.qualityName = "Draft";
        config.writeSliceExpert(212, 0.6f);
        // Unlike the simple record, the expert record has no supportExtruder key.
        EXPECT_EQ(keysOf("sliceExpert_212_0.6"),
                  sorted({"material0", "material1", "filamentSize0", "filamentSize1", "qualityName"}));
    }
    ConfigMgr again(file());
    const CfgSliceExpert& read = again.sliceExpert(212, 0.6f);
    EXPECT_EQ(read.material0, 7);
    EXPECT_EQ(read.filamentSize1, 2.85f);
    EXPECT_EQ(read.qualityName, "Draft");
    // Changing one nozzle's record leaves the other nozzles' records at their defaults.
    EXPECT_EQ(again.sliceExpert(212, 0.4f).qualityName, "Standard");
}

TEST_F(ConfigMgrTest, ExpertProfilesStartAsTheStandardAndReadBackTheSavedCopy)
{
    const DatMachine& machine = expertStoreMachine();
    const int id = machine.id;
    {
        ConfigMgr config(file());
        // Every standard profile of every machine has its copy, equal to it.
        for (const DatMachine& m : Singleton<DataMgr>::instance()->m_machines)
            for (const auto& [nozzle, solution] : m.solutions)
                for (const DatProfile& group : solution.datProfiles)
                    for (const auto& named : group.profiles)
                        EXPECT_TRUE(config.sliceExpertProfile(m.id, nozzle, group.materialId, group.filamentSize,
                                                              named.first) == named.second)
                            << m.id << " " << named.first.toStdString();
        // Both an unknown profile name and a nozzle size without a solution throw.
        EXPECT_THROW(config.sliceExpertProfile(id, 0.4f, 1, 1.75f, "Missing"), std::out_of_range);
        EXPECT_THROW(config.sliceExpertProfile(id, 0.6f, 1, 1.75f, "Standard"), std::out_of_range);
        SliceProfile& fine = config.sliceExpertProfile(id, 0.4f, 1, 1.75f, "Fine");
        fine.layerHeight = 0.12f;
        fine.layerPauses = {4, 9};
        config.writeSliceExpertProfile(id, 0.4f, 1, 1.75f, "Fine");
        // The pair key "0_7_1.75_2.85_Standard" checked below is built from these ids and
        // diameters.
        const int pair[2] = {7, 0};
        const float diameters[2] = {1.75f, 2.85f};
        config.sliceExpertProfile2(id, 0.4f, pair, diameters, "Standard").extruderTemp1 = 250;
        config.writeSliceExpertProfile2(id, 0.4f, pair, diameters, "Standard");
        // Only the written keys are in the file.
        EXPECT_EQ(keysOf("sliceExpertProfile_9351_0.4"), sorted({"1_1.75_Fine", "0_7_1.75_2.85_Standard"}));
    }
    ConfigMgr again(file());
    const SliceProfile& fine = again.sliceExpertProfile(id, 0.4f, 1, 1.75f, "Fine");
    EXPECT_FLOAT_EQ(fine.layerHeight, 0.12f);
    EXPECT_EQ(fine.layerPauses, (LayerIdxs{4, 9}));
    // Standard was never written, so it reads back equal to the machine's standard, which is
    // default-constructed.
    EXPECT_TRUE(again.sliceExpertProfile(id, 0.4f, 1, 1.75f, "Standard") == SliceProfile());
    const int pair[2] = {7, 0};
    const float diameters[2] = {1.75f, 2.85f};
    EXPECT_EQ(again.sliceExpertProfile2(id, 0.4f, pair, diameters, "Standard").extruderTemp1, 250);
}

TEST_F(ConfigMgrTest, UnreadableStoredExpertProfileReadsAsTheStandardOne)
{
    const int id = expertStoreMachine().id;
    SliceProfile changed;
    changed.layerHeight = 0.3f;
    const QString whole = changed.toString();
    // The first half of a valid profile text, which cannot be read.
    const QString cut = whole.left(whole.size() / 2);
    for (const QString& text : {cut, QString("not a profile"), QString("[]")}) {
        SCOPED_TRACE(text.toStdString());
        QFile::remove(file());
        write([&text, &whole](QSettings& s) {
            s.setValue("version", ConfigMgr::kVersion);
            s.setValue("sliceExpertProfile_9351_0.4/1_1.75_Standard", text);
            s.setValue("sliceExpertProfile_9351_0.4/1_1.75_Fine", whole);
        });
        ConfigMgr config(file());
        // The unreadable Standard falls back to the machine's standard. Fine's valid text in the
        // same group still reads, so one bad key spoils only itself.
        EXPECT_TRUE(config.sliceExpertProfile(id, 0.4f, 1, 1.75f, "Standard") == SliceProfile());
        EXPECT_FLOAT_EQ(config.sliceExpertProfile(id, 0.4f, 1, 1.75f, "Fine").layerHeight, 0.3f);
    }
}

TEST_F(ConfigMgrTest, TwoMaterialProfileIsFoundWithThePairChosenEitherWayRound)
{
    const int id = expertStoreMachine().id;
    ConfigMgr config(file());
    // The group is PETG 1.75 with ABS 2.85; chosen ABS first, the diameters come
    // in the other order.
    const int abs_petg[2] = {0, 7};
    const float absDiameters[2] = {2.85f, 1.75f};
    // Chosen ABS first with the diameters in that order, the look-up still finds the one stored
    // entry for the pair.
    SliceProfile& stored = config.sliceExpertProfile2(id, 0.4f, abs_petg, absDiameters, "Standard");
    // Values keep the stored group's order: extruder 0 is PETG's side with 230.
    EXPECT_EQ(stored.extruderTemp0, 230) << "the group's order";
    stored.fanSpeed1 = 40;
    config.writeSliceExpertProfile2(id, 0.4f, abs_petg, absDiameters, "Standard");
    // Writing through the reversed choice stores under the group's own key, not a second key.
    EXPECT_EQ(keysOf("sliceExpertProfile_9351_0.4"), QStringList{"0_7_1.75_2.85_Standard"});
    const int petg_abs[2] = {7, 0};
    const float petgDiameters[2] = {1.75f, 2.85f};
    // The same object is returned either way round, so both choices share one stored profile.
    EXPECT_EQ(&config.sliceExpertProfile2(id, 0.4f, petg_abs, petgDiameters, "Standard"), &stored);
    // Neither order stored: the look-up still throws, for the caller to fall back.
    const float none[2] = {1.75f, 1.75f};
    EXPECT_THROW(config.sliceExpertProfile2(id, 0.4f, petg_abs, none, "Standard"), std::out_of_range);
    // A diameter pair matching neither order throws on look-up and on write alike.
    EXPECT_THROW(config.writeSliceExpertProfile2(id, 0.4f, petg_abs, none, "Standard"), std::out_of_range);
}

}  // namespace
