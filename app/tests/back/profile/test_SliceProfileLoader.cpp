/*
 * Checks SliceProfileLoader's three text forms of a SliceProfile. In the key-value form,
 * setStdConfig writes each field under its own QSettings key, with lists as compact JSON text.
 * toDuvirEangeCfgs, toLayerIdxValues and toLayerIdxs read such text back into a list. The standard
 * profile text is split into key-value pairs by splitStdProfileText and laid over a record by
 * loadStdProfile. The user profile file is an INI file written by saveCustomProfile and read by
 * loadCustomProfile. It holds the record's keys at the top level, the [General] section, and the
 * machine, nozzle, filament and name values under Custom.
 */
#include "back/profile/SliceProfileLoader.h"

#include <optional>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ProfileFixtures.h"

namespace {

// The file's bytes, or a marker no test expects when it cannot be read.
QByteArray fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// ---- key-value form: the list texts -------------------------------------------

TEST(ProfileKeyValueForm, ListsGoThroughTheSettingsAndBackUnchanged)
{
    // Each test gets its own temporary folder, removed with dir at the end of the test.
    QTemporaryDir dir;
    const QString path = dir.filePath("lists.ini");
    const SliceProfile written = changedProfile();
    {
        QSettings settings(path, QSettings::IniFormat);
        SliceProfileLoader::setStdConfig(settings, written);
    }
    QSettings settings(path, QSettings::IniFormat);
    // Only the three list kinds are checked; the other kinds fall through to default.
    for (const SliceProfile::Field& field : SliceProfile::fields()) {
        SCOPED_TRACE(field.key);
        const QVariant value = settings.value(field.key);
        SliceProfile read;
        switch (field.kind) {
        case SliceProfile::RangeList:
            SliceProfileLoader::toDuvirEangeCfgs(value, read.*field.r);
            EXPECT_EQ(read.*field.r, written.*field.r);
            break;
        case SliceProfile::PairList:
            SliceProfileLoader::toLayerIdxValues(value, read.*field.p);
            EXPECT_EQ(read.*field.p, written.*field.p);
            break;
        case SliceProfile::LayerList:
            SliceProfileLoader::toLayerIdxs(value, read.*field.l);
            EXPECT_EQ(read.*field.l, written.*field.l);
            break;
        default:
            break;
        }
    }
}

TEST(ProfileKeyValueForm, ListTextIsCompactJson)
{
    // Floats in pair lists are widened to double, so 0.2f prints as 0.20000000298023224. An empty
    // list prints as [].
    EXPECT_EQ(SliceProfileLoader::toVariant(DuvirEangeCfgs{{1, 10, 215}, {11, 20, 220}}).toString(),
              "[[1,10,215],[11,20,220]]");
    EXPECT_EQ(SliceProfileLoader::toVariant(LayerIdxValues{{5, 0.2f}}).toString(),
              "[[5,0.20000000298023224]]");
    EXPECT_EQ(SliceProfileLoader::toVariant(LayerIdxs{12, 40}).toString(), "[12,40]");
    EXPECT_EQ(SliceProfileLoader::toVariant(LayerIdxs{}).toString(), "[]");
}

TEST(ProfileKeyValueForm, ListReadersTakeAWholeListOrNothing)
{
    const DuvirEangeCfgs ranges{{7, 8, 9}};
    const LayerIdxValues pairs{{3, 30}};
    const LayerIdxs layers{4};
    const struct {
        const char* name;
        QVariant value;
        // The result, or nothing when the list must stay as it was.
        std::optional<DuvirEangeCfgs> ranges;
        std::optional<LayerIdxValues> pairs;
        std::optional<LayerIdxs> layers;
    } cases[] = {
        {"missing", QVariant(), {}, {}, {}},
        {"empty text", QString(""), {}, {}, {}},
        {"no brackets", QString("1,2,3"), {}, {}, {}},
        {"unterminated", QString("[[1,10,215]"), {}, {}, {}},
        {"in double quotes", QString("\"[[1,10,215]]\""), {}, {}, {}},
        {"empty array", QString("[]"), DuvirEangeCfgs{}, LayerIdxValues{}, LayerIdxs{}},
        {"object", QString("{}"), DuvirEangeCfgs{}, LayerIdxValues{}, LayerIdxs{}},
        {"range item too short", QString("[[1,10,215],[11,20]]"), {}, {}, {}},
        {"range item too long", QString("[[1,10,215,3]]"), {}, {}, {}},
        {"three numbers", QString("[[5,50,1]]"), DuvirEangeCfgs{{5, 50, 1}}, {}, {}},
        {"items not lists", QString("[5,50]"), {}, {}, LayerIdxs{5, 50}},
        {"two numbers", QString("[[5,50]]"), {}, LayerIdxValues{{5, 50}}, {}},
        {"numbers as strings", QString("[\"12\"]"), {}, {}, LayerIdxs{12}},
        {"reversed and negative ranges", QString("[[20,10,1],[-5,-1,2]]"),
         DuvirEangeCfgs{{20, 10, 1}, {-5, -1, 2}}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each reader starts from a non-empty list, so that leaving the list as it was and
        // emptying it give different results.
        DuvirEangeCfgs r = ranges;
        LayerIdxValues p = pairs;
        LayerIdxs l = layers;
        SliceProfileLoader::toDuvirEangeCfgs(c.value, r);
        SliceProfileLoader::toLayerIdxValues(c.value, p);
        SliceProfileLoader::toLayerIdxs(c.value, l);
        EXPECT_EQ(r, c.ranges.value_or(ranges));
        EXPECT_EQ(p, c.pairs.value_or(pairs));
        EXPECT_EQ(l, c.layers.value_or(layers));
    }
}

TEST(ProfileKeyValueForm, EachKeyHoldsItsOwnFieldUnscaled)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keys.ini");
    SliceProfile p;
    p.shellStartPosClosestX0 = 1;
    p.shellStartPosClosestX1 = 2;
    p.shellStartPosClosestY0 = 3;
    p.shellStartPosClosestY1 = 4;
    p.fillDensity = 0.15f;
    p.shellPrintOrder = 1;
    {
        QSettings settings(path, QSettings::IniFormat);
        SliceProfileLoader::setStdConfig(settings, p);
    }
    QSettings settings(path, QSettings::IniFormat);
    // Every field gets its own key at the top level, 160 in all.
    EXPECT_EQ(settings.childKeys().size(), 160);
    // The four shellStartPosClosest values come back as set, each under its own key, and
    // fillDensity keeps 0.15 without scaling.
    EXPECT_EQ(settings.value("shellStartPosClosestX0").toFloat(), 1.0f);
    EXPECT_EQ(settings.value("shellStartPosClosestX1").toFloat(), 2.0f);
    EXPECT_EQ(settings.value("shellStartPosClosestY0").toFloat(), 3.0f);
    EXPECT_EQ(settings.value("shellStartPosClosestY1").toFloat(), 4.0f);
    EXPECT_EQ(settings.value("fillDensity").toFloat(), 0.15f);
    EXPECT_EQ(settings.value("shellPrintOrder").toInt(), 1);
}

// ---- standard profile text ----------------------------------------------------

TEST(StdProfileText, LineRules)
{
    const struct {
        const char* name;
        QByteArray text;
        QMap<QString, QString> keys;
    } cases[] = {
        {"empty", "", {}},
        {"blank lines", "\n  \n\t\n", {}},
        {"three characters", "a=b", {{"a", "b"}}},
        {"two characters", "a=", {}},
        {"begins with =", "=a=b", {}},
        {"ends with =", "key=", {}},
        {"blanks and tabs trimmed", " \t key \t=\t value \t", {{"key", "value"}}},
        {"CR LF", "a=1\r\nb=2\r\n", {{"a", "1"}, {"b", "2"}}},
        {"CR alone ends no line", "a=1\rb=2", {{"a", "1\rb=2"}}},
        {"split at the first =", "k=v=w", {{"k", "v=w"}}},
        {"later line wins across sections", "[one]\nk=1\n[two]\nk=2", {{"k", "2"}}},
        {"section with = defines nothing", "[a=b]", {}},
        {"NUL ends the line", QByteArray("k=abc\0def\nm=1", 13), {{"k", "abc"}, {"m", "1"}}},
        // The line is cut at its NUL before it is trimmed: no value is ever empty.
        {"CR before a NUL", QByteArray("key=\r\0junk\nm=1", 14), {{"m", "1"}}},
        {"blanks before a NUL", QByteArray("k = v \t\0 x", 10), {{"k", "v"}}},
        {"NUL right after =", QByteArray("k=\0v", 4), {}},
        {"quotes are part of the value", "k=\"x\"", {{"k", "\"x\""}}},
        {"UTF-8", "n\xc3\xa4me=\xe6\x97\xa5", {{QString::fromUtf8("n\xc3\xa4me"), QString::fromUtf8("\xe6\x97\xa5")}}},
        {"no =", "just words", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Values come back as QVariant; comparing their text checks keys and values together.
        const QMap<QString, QVariant> got = SliceProfileLoader::splitStdProfileText(c.text);
        QMap<QString, QString> asText;
        for (auto it = got.begin(); it != got.end(); ++it)
            asText.insert(it.key(), it.value().toString());
        EXPECT_EQ(asText, c.keys);
    }
}

TEST(StdProfileText, ValuesConvertByFieldType)
{
    const struct {
        const char* line;
        const char* key;
        QVariant expected;  // float, bool or int
    } cases[] = {
        {"layerHeight=0.25", "layerHeight", 0.25f},
        {"zTranslate=-2e1", "zTranslate", -20.0f},
        {"layerHeight=thick", "layerHeight", 0.0f},
        {"layerHeight=0,25", "layerHeight", 0.0f},
        {"layerHeight=0.25 mm", "layerHeight", 0.0f},
        {"vaseMode=true", "vaseMode", true},
        {"vaseMode=1", "vaseMode", true},
        {"vaseMode=yes", "vaseMode", true},
        {"vaseMode=0.0", "vaseMode", true},
        {"bridgeEnable=FALSE", "bridgeEnable", false},
        {"bridgeEnable=False", "bridgeEnable", false},
        {"bridgeEnable=0", "bridgeEnable", false},
        {"fillPattern=2", "fillPattern", 2},
        {"fillPattern=-1", "fillPattern", -1},
        {"fillPattern=2.0", "fillPattern", 0},
        {"LayerHeight=9", "layerHeight", 0.18f},  // other letter case: not the key
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        SliceProfile p;
        // loadStdProfile returns true for each of these lines, even where the value does not
        // convert.
        EXPECT_TRUE(SliceProfileLoader::loadStdProfile(c.line, p));
        expectField(p, c.key, c.expected);
    }
}

TEST(StdProfileText, TextIsLaidOverTheRecord)
{
    SliceProfile p = changedProfile();
    const SliceProfile before = p;
    // An empty text leaves every field as it was.
    ASSERT_TRUE(SliceProfileLoader::loadStdProfile("", p));
    EXPECT_TRUE(p == before);

    // Only keys present in the text are written and unknown keys are skipped. An empty array
    // empties a list, while a list value the reader refuses leaves its list unchanged.
    ASSERT_TRUE(SliceProfileLoader::loadStdProfile(
        "extruderTemp0=230\n"
        "layerPlatTemps=\"[[1,2,3]]\"\n"  // quoted: refused, the list stays
        "fanLayerSpeeds0=[]\n"
        "layerPauses=[5,6]\n"
        "layerLHeights=[[2,50]]\n"
        "unknownKey=5\n",
        p));
    EXPECT_EQ(p.extruderTemp0, 230.0f);
    EXPECT_EQ(p.layerPlatTemps, before.layerPlatTemps);
    EXPECT_TRUE(p.fanLayerSpeeds0.empty());
    EXPECT_EQ(p.layerPauses, (LayerIdxs{5, 6}));
    EXPECT_EQ(p.layerLHeights, (LayerIdxValues{{2, 50}}));
    EXPECT_EQ(p.extruderTemp1, before.extruderTemp1);
    EXPECT_EQ(p.vaseMode, before.vaseMode);
}

TEST(StdProfileText, EveryKeyOfAFullTextIsRead)
{
    // A full text as the archive holds it: every key, lists as JSON text.
    const SliceProfile want = changedProfile();
    QByteArray text;
    for (const SliceProfile::Field& field : SliceProfile::fields()) {
        QString value;
        switch (field.kind) {
        // Nine significant digits are enough for any float to read back as the same float.
        case SliceProfile::Float: value = QString::number(double(want.*field.f), 'g', 9); break;
        case SliceProfile::Bool: value = want.*field.b ? "true" : "false"; break;
        case SliceProfile::Enum: value = QString::number(want.*field.e); break;
        case SliceProfile::RangeList: value = SliceProfileLoader::toVariant(want.*field.r).toString(); break;
        case SliceProfile::PairList: value = SliceProfileLoader::toVariant(want.*field.p).toString(); break;
        case SliceProfile::LayerList: value = SliceProfileLoader::toVariant(want.*field.l).toString(); break;
        }
        // Blanks around '=' and CR LF endings are added so the split must trim them.
        text += QByteArray(field.key) + " = " + value.toUtf8() + "\r\n";
    }
    SliceProfile got;
    // The return value is not checked here; the test is that every key reaches its field.
    SliceProfileLoader::loadStdProfile(text, got);
    EXPECT_TRUE(got == want) << profileDifferences(got, want).toStdString();
}

// ---- user profile file ----------------------------------------------------------

class UserProfileFile : public ::testing::Test {
protected:
    QString path(const char* name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

TEST_F(UserProfileFile, RoundTripOfAllFieldsAndAnOddName)
{
    const SliceProfile written = changedProfile();
    // The name holds outer blanks, a comma, a semicolon, '=', quotes, a backslash and non-ASCII
    // letters, all of which must survive the INI form unchanged.
    const QString oddName = QString::fromUtf8(" a,b; c=\"d\" \\ é日本 ");
    const float sizes[2] = {1.75f, 2.85f};
    // Saving takes the machine id, nozzle size, two filament sizes and name alongside the record,
    // and loading fills each back through its references.
    ASSERT_TRUE(SliceProfileLoader::saveCustomProfile(path("p.cfg"), written, 212, 0.4f, sizes, oddName));

    SliceProfile read;
    int machineId = 0;
    float nozzle = 0;
    float readSizes[2] = {0, 0};
    QString name;
    ASSERT_TRUE(SliceProfileLoader::loadCustomProfile(path("p.cfg"), read, machineId, nozzle,
                                                      readSizes, name));
    EXPECT_TRUE(read == written) << profileDifferences(read, written).toStdString();
    EXPECT_EQ(machineId, 212);
    EXPECT_EQ(nozzle, 0.4f);
    EXPECT_EQ(readSizes[0], 1.75f);
    EXPECT_EQ(readSizes[1], 2.85f);
    EXPECT_EQ(name, oddName);
}

TEST_F(UserProfileFile, HandWrittenFileWithPlainDecimals)
{
    // Written by hand rather than by QSettings: one list unquoted and one quoted, plain decimals,
    // and values that do not convert.
    ASSERT_TRUE(writeBytes(path("hand.cfg"),
                          "[General]\n"
                          "layerHeight=0.25\n"
                          "pathWidth=abc\n"
                          "vaseMode=0.0\n"
                          "bridgeEnable=no\n"
                          "raftEnable=false\n"
                          "shellPrintOrder=2.5\n"
                          "fillPattern=3\n"
                          "layerExtruderTemps0=[[1,5,210],[6,10,215]]\n"
                          "layerPauses=\"[3,4]\"\n"
                          "[Custom]\n"
                          "machineId=212\n"
                          "nozzleSize=0.4\n"
                          "filamentSizes0=1.75\n"
                          "profileName=Hand\n"));
    SliceProfile p;
    p.layerExtruderTemps0 = {{1, 1, 1}};
    int machineId = 0;
    float nozzle = 0;
    float sizes[2] = {9, 9};
    QString name;
    ASSERT_TRUE(SliceProfileLoader::loadCustomProfile(path("hand.cfg"), p, machineId, nozzle, sizes, name));
    EXPECT_EQ(machineId, 212);
    EXPECT_EQ(nozzle, 0.4f);  // the same float the program writes
    EXPECT_EQ(sizes[0], 1.75f);
    EXPECT_EQ(sizes[1], 9.0f);  // absent: the preset stays
    EXPECT_EQ(name, "Hand");
    EXPECT_EQ(p.layerHeight, 0.25f);
    // abc does not convert to a float and gives 0.
    EXPECT_EQ(p.pathWidth, 0.0f);
    EXPECT_TRUE(p.vaseMode);
    // As in the standard text, vaseMode=0.0 and bridgeEnable=no read as true, since only 0 or
    // false mean false.
    EXPECT_TRUE(p.bridgeEnable);
    EXPECT_FALSE(p.raftEnable);
    // 2.5 is not a whole number and gives 0.
    EXPECT_EQ(p.shellPrintOrder, 0);
    EXPECT_EQ(p.fillPattern, 3);
    // Unquoted, the list's commas split it into pieces: it keeps its content.
    EXPECT_EQ(p.layerExtruderTemps0, (DuvirEangeCfgs{{1, 1, 1}}));
    // Quoted, the list reaches the reader as one text and is read.
    EXPECT_EQ(p.layerPauses, (LayerIdxs{3, 4}));
    // extruderTemp0 is absent from the file and keeps the value the record already had.
    EXPECT_EQ(p.extruderTemp0, 210.0f);
}

TEST_F(UserProfileFile, MissingSectionsKeepPresets)
{
    ASSERT_TRUE(writeBytes(path("custom-only.cfg"), "[Custom]\nmachineId=212\n"));
    ASSERT_TRUE(writeBytes(path("general-only.cfg"), "[General]\nlayerHeight=0.3\n"));
    const SliceProfile before = changedProfile();
    {
        SliceProfile p = before;
        int machineId = 0;
        float nozzle = 0.6f, sizes[2] = {1, 2};
        QString name = "preset";
        ASSERT_TRUE(SliceProfileLoader::loadCustomProfile(path("custom-only.cfg"), p, machineId, nozzle, sizes, name));
        // Without a General section the record stays as it was; only the Custom values present in
        // the file are set.
        EXPECT_TRUE(p == before);
        EXPECT_EQ(machineId, 212);
        EXPECT_EQ(nozzle, 0.6f);
        EXPECT_EQ(name, "preset");
    }
    for (const char* file : {"general-only.cfg", "does-not-exist.cfg"}) {
        SCOPED_TRACE(file);
        SliceProfile p;
        int machineId = 7;
        float nozzle = 0.6f, sizes[2] = {1, 2};
        QString name = "preset";
        // With no Custom section, or no file at all, loading still succeeds. machineId becomes -1,
        // while the nozzle, filament sizes and name keep their presets.
        ASSERT_TRUE(SliceProfileLoader::loadCustomProfile(path(file), p, machineId, nozzle, sizes, name));
        EXPECT_EQ(machineId, -1);
        EXPECT_EQ(nozzle, 0.6f);
        EXPECT_EQ(sizes[1], 2.0f);
        EXPECT_EQ(name, "preset");
    }
}

TEST_F(UserProfileFile, UnreadableFilesChangeNothing)
{
    // The section header lacks its closing bracket, so the file cannot be parsed as INI.
    const QByteArray malformed = "[Custom\nmachineId=212\n";
    ASSERT_TRUE(writeBytes(path("bad.cfg"), malformed));
    // A folder where the file is expected cannot be read as a profile.
    ASSERT_TRUE(QDir().mkpath(path("folder.cfg")));
    const SliceProfile before = changedProfile();
    for (const char* file : {"bad.cfg", "folder.cfg"}) {
        SCOPED_TRACE(file);
        SliceProfile p = before;
        int machineId = 5;
        float nozzle = 0.3f, sizes[2] = {1, 2};
        QString name = "kept";
        // A failed load returns false and changes none of the outputs.
        EXPECT_FALSE(SliceProfileLoader::loadCustomProfile(path(file), p, machineId, nozzle, sizes, name));
        EXPECT_TRUE(p == before);
        EXPECT_EQ(machineId, 5);
        EXPECT_EQ(nozzle, 0.3f);
        EXPECT_EQ(name, "kept");
    }
}

TEST_F(UserProfileFile, SavingOverAMalformedFileLeavesIt)
{
    // A file this process has not read before (the settings class caches files
    // it has parsed, and would not see the damage again).
    const QByteArray malformed = "[Custom\nmachineId=212\n";
    ASSERT_TRUE(writeBytes(path("bad-to-save.cfg"), malformed));
    const float sizes[2] = {1.75f, 1.75f};
    EXPECT_FALSE(SliceProfileLoader::saveCustomProfile(path("bad-to-save.cfg"), SliceProfile(),
                                                       212, 0.4f, sizes, "x"));
    // The refused save leaves the file's bytes exactly as they were.
    EXPECT_EQ(fileText(path("bad-to-save.cfg")), malformed);
}

TEST_F(UserProfileFile, SavingOverAFileKeepsItsOtherKeys)
{
    ASSERT_TRUE(writeBytes(path("p.cfg"), "[Custom]\nnote=mine\n[Other]\nx=1\n"));
    const float sizes[2] = {1.75f, 1.75f};
    // Saving writes into the existing file, so keys it does not set remain, whether in its own
    // Custom section or in other sections.
    ASSERT_TRUE(SliceProfileLoader::saveCustomProfile(path("p.cfg"), SliceProfile(), 212, 0.4f, sizes, "n"));
    QSettings settings(path("p.cfg"), QSettings::IniFormat);
    EXPECT_EQ(settings.value("Custom/note").toString(), "mine");
    EXPECT_EQ(settings.value("Other/x").toInt(), 1);
    EXPECT_EQ(settings.value("Custom/profileName").toString(), "n");
}

TEST_F(UserProfileFile, SaveThatCannotWriteReportsFailure)
{
    // A regular file where the folder should be: nothing can be created there,
    // whoever runs the test.
    ASSERT_TRUE(writeBytes(path("not-a-folder"), "x"));
    const float sizes[2] = {1.75f, 1.75f};
    // A path that cannot be written makes the save return false.
    EXPECT_FALSE(SliceProfileLoader::saveCustomProfile(path("not-a-folder/p.cfg"), SliceProfile(),
                                                       212, 0.4f, sizes, "n"));
}

}  // namespace
