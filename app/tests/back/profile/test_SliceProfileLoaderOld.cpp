/*
 * Tests the importer of old-format profile files: each case writes key=value text to its own file
 * in a temporary directory, runs SliceProfileLoaderOld::loadProfile, and checks the filled
 * profile, machine id, nozzle size, filament sizes and name. The import helper starts every call
 * from a default record; tests that need a changed incoming record or a rejected file call the
 * loader themselves. Together they cover defaults for an empty file, untouched fields for absent
 * keys, key renames and code remaps, machine id folding, and failure on a malformed file.
 */
#include "back/profile/SliceProfileLoaderOld.h"

#include <cmath>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ProfileFixtures.h"

namespace {

// Starts from the values the direct-call tests pass in, with a default SliceProfile.
struct Imported {
    bool ok = false;
    SliceProfile profile;
    int machineId = -1;
    float nozzleSize = 0;
    float filamentSizes[2] = {0, 0};
    QString name;
};

class OldProfileImport : public ::testing::Test {
protected:
    // Imports the text as the import command does: fresh record and presets.
    // Each import gets a file of its own: the settings class caches what it read
    // by path, size and time, and would not see a rewrite within the same second.
    Imported import(const QByteArray& text, const QString& fileName = QString())
    {
        // Unnamed files are numbered old1.kprofile, old2.kprofile and so on; a given name lets a
        // test check the name derived from it.
        const QString path = m_dir.filePath(
            fileName.isEmpty() ? QStringLiteral("old%1.kprofile").arg(++m_count) : fileName);
        QFile file(path);
        // EXPECT rather than ASSERT: gtest's fatal assertions only work in functions returning
        // void, and this one returns the record.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        Imported out;
        out.ok = SliceProfileLoaderOld::loadProfile(path, out.profile, out.machineId,
                                                    out.nozzleSize, out.filamentSizes, out.name);
        return out;
    }

    QTemporaryDir m_dir;
    int m_count = 0;
};

// An empty file still loads, and the name drops only the last suffix: my.old.kprofile gives
// my.old.
TEST_F(OldProfileImport, EmptyFileGivesDefaultsAndTheBaseName)
{
    const Imported got = import("", "my.old.kprofile");
    ASSERT_TRUE(got.ok);
    EXPECT_EQ(got.machineId, -1);
    EXPECT_EQ(got.nozzleSize, 0.4f);
    EXPECT_EQ(got.filamentSizes[0], 1.75f);
    EXPECT_EQ(got.filamentSizes[1], 1.75f);
    EXPECT_EQ(got.name, "my.old");
    // Absent raft and brim codes both mean automatic.
    EXPECT_EQ(got.profile.raftExtruderType, 0);
    EXPECT_EQ(got.profile.brimExtruderType, 0);
    const SliceProfile defaults;
    EXPECT_TRUE(got.profile == defaults) << profileDifferences(got.profile, defaults).toStdString();
}

// The loader writes only the keys it finds: fed a changed record and an empty file, every field
// should come back as it went in.
TEST_F(OldProfileImport, AbsentKeysKeepTheIncomingRecord)
{
    const QString path = m_dir.filePath("empty.kprofile");
    QFile(path).open(QIODevice::WriteOnly);
    SliceProfile p = changedProfile();
    // Absent raft and brim codes become 0, so the record must already hold 0 there to compare
    // equal.
    p.raftExtruderType = 0;
    p.brimExtruderType = 0;
    const SliceProfile before = p;
    int machineId = -1;
    float nozzle = 0, sizes[2] = {0, 0};
    QString name;
    ASSERT_TRUE(SliceProfileLoaderOld::loadProfile(path, p, machineId, nozzle, sizes, name));
    // Percentage fields go through x100 and /100: equal up to float rounding.
    for (const SliceProfile::Field& field : SliceProfile::fields()) {
        if (field.kind != SliceProfile::Float)
            continue;
        // Tolerance is relative, 1e-5 of the value: a percentage like 0.95 may differ in its last
        // bits after going to 95 and back.
        EXPECT_NEAR(p.*field.f, before.*field.f, 1e-5f * std::abs(before.*field.f)) << field.key;
        // Copying the exact value back leaves the == below to check the fields that are not
        // floats.
        p.*field.f = before.*field.f;
    }
    EXPECT_TRUE(p == before) << profileDifferences(p, before).toStdString();
}

// Each text goes alone into a default record and the field named by key is compared: percentage
// keys are divided by 100 (20 gives 0.2), one old key may fill two fields, an unreadable number
// gives 0, and extruder and fan codes are remapped, with some codes leaving the default and
// negative ones passing through.
TEST_F(OldProfileImport, KeysAndCodes)
{
    const struct {
        const char* text;
        const char* key;
        QVariant expected;
    } cases[] = {
        {"infillDensity=20", "fillDensity", 0.2f},
        {"raftAboveExtrusionRatio=95", "raftAboveExtrusionRatio", 0.95f},
        {"extrusionRatio=105", "extrusionRatio", 1.05f},
        {"raftBottomDensity=40", "raftBottomDensity", 40.0f},  // not a percentage key
        {"retractSpeed0=25", "retractInSpeed0", 25.0f},
        {"retractSpeed0=25", "retractOutSpeed0", 25.0f},
        {"rightTemp=230", "extruderTemp0", 230.0f},
        {"leftTemp=199", "extruderTemp1", 199.0f},
        {"perimeterStartMode=2", "shellStartPosMode", 2},
        {"perimeterStartClosestY1=7", "shellStartPosClosestY1", 7.0f},
        {"voltageB=55", "voltageE1", 55.0f},
        {"layerHeight=abc", "layerHeight", 0.0f},
        {"wallExcludeInterior=true", "wallGenInner", false},
        {"wallExcludeInterior=false", "wallGenInner", true},
        {"wallEnable=1", "wallEnable", true},
        {"wallEnable=true", "wallEnable", true},
        {"wallEnable=0", "wallEnable", false},
        {"wallEnable=", "wallEnable", false},
        {"supportExtruder=0", "supportExtruderType", 0},
        {"supportExtruder=1", "supportExtruderType", 0},  // keeps the current value
        {"supportExtruder=2", "supportExtruderType", 1},
        {"supportExtruder=3", "supportExtruderType", 2},
        {"supportExtruder=9", "supportExtruderType", 0},
        {"supportExtruder=-5", "supportExtruderType", -5},
        {"raftExtruder=0", "raftExtruderType", 1},
        {"raftExtruder=1", "raftExtruderType", 2},
        {"raftExtruder=5", "raftExtruderType", 0},
        {"brimExtruder=0", "brimExtruderType", 1},
        {"brimExtruder=1", "brimExtruderType", 2},
        {"fanMode0=4", "fanMode0", 3},
        {"fanMode0=1", "fanMode0", 1},
        {"fanMode0=3", "fanMode0", 2},  // keeps the current value
        {"fanMode0=-7", "fanMode0", -7},
        {"fanMode1=0", "fanMode1", 0},
        {"fanMode=4\nfanMode0=1", "fanMode0", 3},  // "fanMode" wins for both fans
        {"fanMode=4\nfanMode0=1", "fanMode1", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Imported got = import(c.text);
        ASSERT_TRUE(got.ok);
        expectField(got.profile, c.key, c.expected);
    }
}

// Old machine ids 13, 18 and 22 all come out as 212; any other id, such as 7, passes through.
TEST_F(OldProfileImport, MachineIdsNozzleAndName)
{
    const struct {
        const char* text;
        int machineId;
    } machines[] = {{"machineId=13", 212}, {"machineId=18", 212}, {"machineId=22", 212},
                    {"machineId=212", 212}, {"machineId=7", 7}};
    for (const auto& c : machines)
        EXPECT_EQ(import(c.text).machineId, c.machineId) << c.text;

    const Imported got = import("nozzleSize=0.6\nprofileName=\n");
    EXPECT_EQ(got.nozzleSize, 0.6f);
    EXPECT_EQ(got.name, "");  // present but empty: not the base name
    EXPECT_EQ(import("profileName=Mine").name, "Mine");
}

// A section header without its closing bracket makes the file unreadable: the loader returns false
// and writes none of its outputs.
TEST_F(OldProfileImport, InvalidFileChangesNothing)
{
    const QString path = m_dir.filePath("bad.kprofile");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[General\nrightTemp=230\n");
    file.close();
    SliceProfile p;
    int machineId = -1;
    float nozzle = 0, sizes[2] = {0, 0};
    QString name;
    EXPECT_FALSE(SliceProfileLoaderOld::loadProfile(path, p, machineId, nozzle, sizes, name));
    EXPECT_EQ(machineId, -1);
    EXPECT_EQ(nozzle, 0.0f);
    EXPECT_EQ(sizes[0], 0.0f);
    EXPECT_EQ(name, "");
    EXPECT_TRUE(p == SliceProfile());
}

}  // namespace
