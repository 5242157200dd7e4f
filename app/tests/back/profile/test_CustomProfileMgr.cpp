/*
 * These tests check CustomProfileStore against a private temporary folder, and CustomProfileMgr's
 * validity rules and process-wide instance. The fixture writes profile files straight into the
 * folder through SliceProfileLoader. Each test then builds a store on that folder, and the store
 * scans it on construction. A store keeps profiles keyed by machine id, nozzle and name, alongside
 * a fileMap from the same keys to the file each profile came from or was saved to. Saves and
 * removals act on the folder at once, so constructing a fresh store afterwards shows what
 * persisted.
 */
#include "back/profile/CustomProfileMgr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "back/profile/DataMgr.h"
#include "back/profile/SliceProfileLoader.h"

namespace {

// Both diameters are 1.75, which machine 212 offers; the second matters only on a dual-extruder
// machine.
const float kSizes[2] = {1.75f, 1.75f};

// Each test gets a new, empty QTemporaryDir, which is deleted with the fixture.
class CustomProfiles : public ::testing::Test {
protected:
    QString path(const QString& fileName) const { return m_dir.path() + '/' + fileName; }

    // A user profile file written directly into the folder.
    void writeProfile(const QString& fileName, int machineId, float nozzle, const QString& name,
                      float layerHeight, const float* sizes = kSizes)
    {
        // Only layerHeight is set, and it is the value the assertions use to tell files apart;
        // every other field keeps its default.
        SliceProfile p;
        p.layerHeight = layerHeight;
        // An ASSERT in a void helper returns from the helper only, so the calling test goes on
        // after a failed write.
        ASSERT_TRUE(SliceProfileLoader::saveCustomProfile(path(fileName), p, machineId, nozzle,
                                                          sizes, name));
    }

    QStringList files() const
    {
        // Hidden is included so that .hidden.cfg is counted. Name order makes list comparisons
        // order-sensitive.
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir m_dir;
};

// Of the twelve entries, the scan loads four files for three names. c.kcfg has another extension,
// and d.cfg names an unknown machine. e.cfg uses an unoffered nozzle, f.cfg has an empty name, and
// h.cfg has an unoffered first diameter. The hidden file, the folder and the malformed file are
// also skipped. A.CFG and b.cfg both define "Same" at 0.4. The result is machine 212 with nozzles
// 0.3, 0.4 and 0.6.
TEST_F(CustomProfiles, ScanKeepsValidFilesInNameOrderAndLeavesTheRest)
{
    writeProfile("b.cfg", 212, 0.4f, "Same", 0.1f);
    writeProfile("A.CFG", 212, 0.4f, "Same", 0.2f);  // sorts before b.cfg, case ignored
    writeProfile("c.kcfg", 212, 0.4f, "Exported", 0.1f);
    writeProfile("d.cfg", 999, 0.4f, "NoMachine", 0.1f);
    writeProfile("e.cfg", 212, 0.5f, "NoNozzle", 0.1f);
    writeProfile("f.cfg", 212, 0.4f, "", 0.1f);
    writeProfile("g.cfg", 212, 0.6f, "   ", 0.15f);
    writeProfile(".hidden.cfg", 212, 0.4f, "Hidden", 0.1f);
    const float oddDiameter[2] = {2.85f, 1.75f};
    writeProfile("h.cfg", 212, 0.4f, "Diameter", 0.1f, oddDiameter);
    writeProfile("zz-hand-named.cfg", 212, 0.3f, "Fine", 0.12f);
    // A directory whose name ends in .cfg must be skipped, not opened as a profile.
    ASSERT_TRUE(QDir().mkpath(path("folder.cfg")));
    QFile malformed(path("i.cfg"));
    ASSERT_TRUE(malformed.open(QIODevice::WriteOnly));
    // The section header is never closed, so the file cannot be parsed.
    malformed.write("[Custom\nmachineId=212\n");
    malformed.close();
    // This snapshot lets the last check prove that scanning neither deletes nor renames rejected
    // files.
    const QStringList before = files();

    CustomProfileStore store(m_dir.path());
    const auto& profiles = store.profiles();
    ASSERT_EQ(profiles.size(), 1u);
    const auto& byNozzle = profiles.at(212);
    ASSERT_EQ(byNozzle.size(), 3u);
    ASSERT_EQ(byNozzle.at(0.4f).size(), 1u);
    // Files are read in case-insensitive name order, so A.CFG loads first and b.cfg then
    // overwrites the entry.
    EXPECT_EQ(byNozzle.at(0.4f).at("Same").layerHeight, 0.1f);  // b.cfg, the later file
    EXPECT_EQ(store.fileMap().at(212).at(0.4f).at("Same"), path("b.cfg"));
    // A name made only of blanks is accepted, unlike the empty name in f.cfg.
    EXPECT_EQ(byNozzle.at(0.6f).at("   ").layerHeight, 0.15f);
    EXPECT_EQ(store.fileMap().at(212).at(0.3f).at("Fine"), path("zz-hand-named.cfg"));
    EXPECT_EQ(files(), before);  // nothing moved or deleted
}

TEST_F(CustomProfiles, CheckValidRules)
{
    // Starting from initMachineBase gives this machine the default nozzle list of 0.4 alone; the
    // two diameters are set here. The row is added to DataMgr's shared table.
    DatMachine dual;
    DataMgr::initMachineBase(dual);
    dual.id = 9100;
    dual.dualExtruder = true;
    dual.filamentSizes = {1.75f, 2.85f};
    DataMgr::addMachineForTest(dual);

    // The nozzle must equal an offered size exactly: 0.40001 fails. Each diameter in use must be
    // offered. The second diameter counts only on a dual-extruder machine, so 3.0 passes on 212
    // but fails on 9100. An empty name is refused, while a single blank passes.
    const struct {
        const char* name;
        int machineId;
        float nozzle;
        float sizes[2];
        const char* profileName;
        bool valid;
    } cases[] = {
        {"built-in machine", 212, 0.4f, {1.75f, 0}, "p", true},
        {"second diameter ignored on one extruder", 212, 0.3f, {1.75f, 3.0f}, "p", true},
        {"unknown machine", 999, 0.4f, {1.75f, 1.75f}, "p", false},
        {"nozzle not offered", 212, 0.5f, {1.75f, 1.75f}, "p", false},
        {"nozzle close but not equal", 212, 0.40001f, {1.75f, 1.75f}, "p", false},
        {"first diameter not offered", 212, 0.4f, {2.85f, 1.75f}, "p", false},
        {"empty name", 212, 0.4f, {1.75f, 1.75f}, "", false},
        {"blank name", 212, 0.4f, {1.75f, 1.75f}, " ", true},
        {"two extruders, both offered", 9100, 0.4f, {2.85f, 1.75f}, "p", true},
        {"two extruders, second not offered", 9100, 0.4f, {1.75f, 3.0f}, "p", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CustomProfileMgr::checkValid(c.machineId, c.nozzle, c.sizes, c.profileName), c.valid)
            << c.name;
}

TEST_F(CustomProfiles, FileNamesReplaceTheTenCharacters)
{
    // getProfileFileName works on a const store; it computes a path and touches no file.
    const CustomProfileStore store(m_dir.path());
    const struct {
        QString name;
        float nozzle;
        const char* file;
    } cases[] = {
        {"PLA/fine?", 0.4f, "212_0.4_PLA47fine63.cfg"},
        {"a\\b:c*d\"e<f>g|h", 0.4f, "212_0.4_a92b58c42d34e60f62g124h.cfg"},
        {QString("nul") + QChar(0) + "x", 0.25f, "212_0.25_nul0x.cfg"},
        {" two  blanks. ", 1.0f, "212_1_ two  blanks. .cfg"},
        {QString::fromUtf8("日本"), 0.6f, "212_0.6_日本.cfg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(store.getProfileFileName(212, c.nozzle, c.name), path(QString::fromUtf8(c.file)))
            << c.file;
}

// Three stores read the same folder in turn. Each inner block destroys its store before the next
// store scans, so every later check sees only what reached disk.
TEST_F(CustomProfiles, NewRewriteAndRemoveReachTheFolder)
{
    {
        CustomProfileStore store(m_dir.path());
        SliceProfile p;
        p.layerHeight = 0.2f;
        store.saveNewProfile(212, 0.4f, kSizes, "Mine", p);
        ASSERT_TRUE(QFileInfo::exists(path("212_0.4_Mine.cfg")));

        // profileMap returns the store's own entry. saveProfile takes no profile argument: it
        // writes the in-memory entry, edited here to 0.22, to the recorded file.
        store.profileMap(212, 0.4f).at("Mine").layerHeight = 0.22f;
        store.saveProfile(212, 0.4f, kSizes, "Mine");
        p.layerHeight = 0.25f;
        store.saveNewProfile(212, 0.4f, kSizes, "Other", p);
        EXPECT_EQ(files(), (QStringList{"212_0.4_Mine.cfg", "212_0.4_Other.cfg"}));
    }
    {
        CustomProfileStore again(m_dir.path());
        EXPECT_EQ(again.profileMap(212, 0.4f).at("Mine").layerHeight, 0.22f);
        EXPECT_EQ(again.profileMap(212, 0.4f).at("Other").layerHeight, 0.25f);
        SliceProfile replaced;
        replaced.layerHeight = 0.1f;
        // Saving a new profile under an existing name overwrites its recorded file instead of
        // adding a second one. The file list below still shows a single Other file.
        again.saveNewProfile(212, 0.4f, kSizes, "Other", replaced);  // same file again
        // Removal deletes the file and drops the name from the profile map.
        again.removeProfile(212, 0.4f, "Mine");
        EXPECT_EQ(files(), QStringList{"212_0.4_Other.cfg"});
        EXPECT_EQ(again.profileMap(212, 0.4f).count("Mine"), 0u);
    }
    CustomProfileStore last(m_dir.path());
    EXPECT_EQ(last.profileMap(212, 0.4f).size(), 1u);
    EXPECT_EQ(last.profileMap(212, 0.4f).at("Other").layerHeight, 0.1f);
}

// Removal deletes the path recorded during the scan, even when that path is not the generated file
// name.
TEST_F(CustomProfiles, RemoveDeletesTheRecordedHandNamedFile)
{
    writeProfile("my own name.cfg", 212, 0.4f, "Hand", 0.1f);
    CustomProfileStore store(m_dir.path());
    store.removeProfile(212, 0.4f, "Hand");
    EXPECT_TRUE(files().isEmpty());
}

// Saving a profile loaded from a hand-named file writes it under the generated name and deletes
// the old file. fileMap is then pointed at the new path, so exactly one file remains.
TEST_F(CustomProfiles, SavingAHandNamedProfileLeavesOneFile)
{
    writeProfile("my own name.cfg", 212, 0.4f, "Hand", 0.1f);
    {
        CustomProfileStore store(m_dir.path());
        store.profileMap(212, 0.4f).at("Hand").layerHeight = 0.3f;
        store.saveProfile(212, 0.4f, kSizes, "Hand");
        EXPECT_EQ(files(), QStringList{"212_0.4_Hand.cfg"});
        EXPECT_EQ(store.fileMap().at(212).at(0.4f).at("Hand"), path("212_0.4_Hand.cfg"));
    }
    CustomProfileStore next(m_dir.path());
    EXPECT_EQ(next.profileMap(212, 0.4f).at("Hand").layerHeight, 0.3f);
}

// "a/b" and "a47b" both produce 212_0.4_a47b.cfg. The first save takes that name, and the second
// gets a _2 suffix. Saving "a/b" again reuses the file recorded for it. "a\\b" becomes a92b, which
// clashes with nothing. The next store recovers all three names from the files' contents, not from
// the file names.
TEST_F(CustomProfiles, NamesSharingAFileNameGetFilesOfTheirOwn)
{
    SliceProfile slash, code, third;
    slash.layerHeight = 0.1f;
    code.layerHeight = 0.2f;
    third.layerHeight = 0.3f;
    {
        CustomProfileStore store(m_dir.path());
        store.saveNewProfile(212, 0.4f, kSizes, "a/b", slash);
        store.saveNewProfile(212, 0.4f, kSizes, "a47b", code);
        store.saveNewProfile(212, 0.4f, kSizes, "a/b", slash);  // keeps its own file
        store.saveNewProfile(212, 0.4f, kSizes, "a\\b", third);  // "a92b": no clash
        EXPECT_EQ(files(), (QStringList{"212_0.4_a47b.cfg", "212_0.4_a47b_2.cfg", "212_0.4_a92b.cfg"}));
    }
    CustomProfileStore next(m_dir.path());
    const auto& names = next.profileMap(212, 0.4f);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names.at("a/b").layerHeight, 0.1f);
    EXPECT_EQ(names.at("a47b").layerHeight, 0.2f);
    EXPECT_EQ(names.at("a\\b").layerHeight, 0.3f);
}

// Each remove or save below names an unknown machine, nozzle or name, or a profile with no
// recorded file. None of them throws, and keep.cfg is never touched.
TEST_F(CustomProfiles, AbsentProfilesAreLeftAlone)
{
    writeProfile("keep.cfg", 212, 0.4f, "Keep", 0.1f);
    CustomProfileStore store(m_dir.path());
    // Known to the profile map only (no file recorded): no file is touched.
    store.profileMap(212, 0.6f)["Unsaved"] = SliceProfile();
    EXPECT_NO_THROW(store.removeProfile(999, 0.4f, "Keep"));
    EXPECT_NO_THROW(store.removeProfile(212, 0.3f, "Keep"));
    EXPECT_NO_THROW(store.removeProfile(212, 0.4f, "Nobody"));
    EXPECT_NO_THROW(store.removeProfile(212, 0.6f, "Unsaved"));
    EXPECT_NO_THROW(store.saveProfile(999, 0.4f, kSizes, "Keep"));
    EXPECT_NO_THROW(store.saveProfile(212, 0.4f, kSizes, "Nobody"));
    EXPECT_EQ(files(), QStringList{"keep.cfg"});
    // Removing an unsaved profile still drops it from the profile map.
    EXPECT_EQ(store.profileMap(212, 0.6f).count("Unsaved"), 0u);
    // Failed lookups leave no empty entries behind in fileMap, either for the name or for machine
    // 999.
    EXPECT_EQ(store.fileMap().at(212).at(0.4f).count("Nobody"), 0u);
    EXPECT_EQ(store.fileMap().count(999), 0u);
}

// profileMap on a nozzle with no profiles returns an empty map held by the store. Later saves, to
// this nozzle or another one, move neither that map nor its entries, so references taken earlier
// stay usable.
TEST_F(CustomProfiles, ProfileMapOfANewNozzleIsEmptyAndStable)
{
    CustomProfileStore store(m_dir.path());
    std::map<QString, SliceProfile>& empty = store.profileMap(212, 0.3f);
    EXPECT_TRUE(empty.empty());
    SliceProfile p;
    store.saveNewProfile(212, 0.3f, kSizes, "One", p);
    const SliceProfile* one = &store.profileMap(212, 0.3f).at("One");
    store.saveNewProfile(212, 0.4f, kSizes, "Two", p);
    store.saveNewProfile(212, 0.3f, kSizes, "Three", p);
    EXPECT_EQ(&store.profileMap(212, 0.3f), &empty);
    EXPECT_EQ(&store.profileMap(212, 0.3f).at("One"), one);
}

// This test runs on the real home folder, not the fixture's directory, and it removes its own file
// at the end.
TEST_F(CustomProfiles, ManagerReadsTheUserProfileFolder)
{
    // The process-wide manager reads HOME's "slice_profile" folder once.
    const SliceProfile p;
    CustomProfileMgr::saveNewProfile(212, 0.4f, kSizes, "Through the manager", p);
    const QString file = CustomProfileMgr::getProfileFileName(212, 0.4f, "Through the manager");
    // The manager's folder is a fixed path under the home directory.
    EXPECT_TRUE(file.startsWith(QDir::homePath() + "/.Tessor Duvire/slice_profile/")) << file.toStdString();
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(CustomProfileMgr::profileMap(212, 0.4f).count("Through the manager"), 1u);
    CustomProfileMgr::removeProfile(212, 0.4f, "Through the manager");
    EXPECT_FALSE(QFileInfo::exists(file));
}

}  // namespace
