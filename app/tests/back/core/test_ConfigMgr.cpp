#include "back/core/ConfigMgr.h"

#include <QApplication>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include "back/base/PathMgr.h"

namespace {

// A settings file of the test's own, written before the store opens it.
class ConfigMgrTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString file() const { return m_dir.filePath("config"); }
    void write(const std::function<void(QSettings&)>& fill) const
    {
        QSettings s(file(), QSettings::IniFormat);
        fill(s);
        s.sync();
    }
    QStringList keysOf(const char* group) const
    {
        QSettings s(file(), QSettings::IniFormat);
        s.beginGroup(group);
        return s.childKeys();
    }
    static QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    static int titleBar() { return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight); }

    QTemporaryDir m_dir;
};

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

const QStringList kGeneralKeys{"imaginaryVer", "language",        "autoLayout",  "defExtruder",
                               "autoCheckUpdate", "overhangThresh", "fontSize",
                               "showOpenGLExcept", "hideScanTip",   "hideBoardTip"};
const QStringList kHistoryKeys{"windowRect",       "loadFileDir",      "recentFile",
                               "recentIpPort",     "connectMode",      "machineId",
                               "expertSliceMode",  "orthographicView", "showOutline",
                               "showSliceOutline", "showSteepOverhang", "nozzleSize212"};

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
        s.setValue("support/type", 2);
        s.setValue("sliceSimple_212_0.4/quality", 1);
    });
    ConfigMgr config(file());
    EXPECT_TRUE(config.versionChanged());
    EXPECT_EQ(config.language, "de_DE");
    EXPECT_FALSE(config.autoLayout);
    EXPECT_EQ(config.recentFile, (QStringList{"/a.stl", "/b.stl"}));
    EXPECT_TRUE(config.showOpenGLExcept);
    EXPECT_EQ(config.windowRect, ConfigMgr::defaultWindowRect());

    QSettings s(file(), QSettings::IniFormat);
    EXPECT_EQ(s.value("version").toString(), "5.3.1");
    EXPECT_EQ(s.childGroups(), (QStringList{"ad", "general_", "history"}));
    EXPECT_EQ(s.value("general_/language").toString(), "de_DE");
    EXPECT_TRUE(s.value("general_/showOpenGLExcept").toBool());
}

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
        EXPECT_TRUE(config.windowRect.isValid());
    }
}

TEST_F(ConfigMgrTest, DefaultWindowIsCentredAndSixteenPixelsNarrower)
{
    const QRect a = available();
    ASSERT_EQ(a.size(), QSize(800, 600));  // Qt's offscreen screen
    const int t = titleBar();
    EXPECT_EQ(ConfigMgr::defaultWindowRect(), QRect(8, t, 784, 600 - 2 * t));
}

TEST_F(ConfigMgrTest, DefaultLanguageFollowsTheSystemLocale)
{
    struct Case {
        const char* locale;
        const char* code;
    };
    const Case cases[] = {{"ja_JP", "ja_JP"}, {"de_AT", "de_DE"}, {"pt_PT", "pt_BR"},
                          {"nl_NL", "en_US"}, {"zh_HK", "zh_CN"}, {"es_MX", "es_CL"},
                          {"en_GB", "en_US"}, {"C", "en_US"}};
    for (const Case& c : cases)
        EXPECT_EQ(ConfigMgr::defaultLanguage(c.locale), c.code) << c.locale;
}

TEST_F(ConfigMgrTest, EachSyncWritesItsWholeGroup)
{
    {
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
    EXPECT_EQ(again.disabledList, (QList<int>{12, 3}));
}

}  // namespace
