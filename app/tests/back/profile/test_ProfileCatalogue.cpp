// The standard profile catalogue. DataMgr reads the archive beside the running
// program once per process, so every archive of a test's making is read by
// datamgr_probe, copied beside that archive into a folder of its own.
#include <map>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "AppTestEnv.h"
#include "back/profile/DataMgr.h"
#include "ProfileDatPack.h"

namespace {

using Archive = std::map<QByteArray, QByteArray>;

// exitCode stays -1 when the program timed out or did not exit normally. The output is split on
// newlines, and empty lines are dropped.
struct ToolRun {
    int exitCode = -1;
    QStringList lines;  // standard output
    QString errors;     // standard error
};

// Runs a program of the build to its end (bounded), HOME set as given.
ToolRun runProcess(const QString& program, const QStringList& args, const QString& home = QString())
{
    QProcess process;
    // With an empty home, the child inherits the whole environment unchanged.
    if (!home.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home);
        process.setProcessEnvironment(env);
    }
    process.start(program, args);
    ToolRun run;
    // A run is capped at 30 seconds. On timeout the process is killed and given 5 more seconds,
    // and the run returns with exitCode -1 and no lines.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
        ADD_FAILURE() << program.toStdString() << " did not finish";
        return run;
    }
    // A crash also yields -1, so it can never match the expected exit codes 0 or 1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // SkipEmptyParts keeps the final newline from adding an empty last line.
    run.lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QByteArray pack(const Archive& archive)
{
    // std::map hands the entries over sorted by key bytes, so the same archive always packs the
    // same way.
    return packProfileDat({archive.begin(), archive.end()});
}

// Runs the probe beside `archiveBytes` (none when null) with the commands.
ToolRun runProbe(const QByteArray& archiveBytes, const QStringList& commands)
{
    // Each call gets a fresh folder holding the probe, the optional profile.dat beside it, and an
    // empty home folder. runProcess waits for the probe to end before returning, so the folder
    // outlives the run.
    QTemporaryDir dir;
    EXPECT_TRUE(dir.isValid());
    const QString probe = dir.filePath("datamgr_probe");
    EXPECT_TRUE(QFile::copy(DATAMGR_PROBE, probe));
    // A null array writes no archive, which is the absent case; an empty but non-null array would
    // still write an empty profile.dat.
    if (!archiveBytes.isNull()) {
        EXPECT_TRUE(writeBytes(dir.filePath("profile.dat"), archiveBytes));
    }
    EXPECT_TRUE(QDir().mkpath(dir.filePath("home")));

    return runProcess(probe, commands, dir.filePath("home"));
}

// An archive whose three nozzle indexes offer nothing.
Archive emptyCatalogue()
{
    // Machine 212 offers nozzles 0.3, 0.4 and 0.6, and construction needs an index for each one.
    // "{}" gives an index with nothing in it.
    Archive archive;
    for (const char* nozzle : {"0.3", "0.4", "0.6"})
        archive[QByteArray("Tessor Dunmar 3D-") + nozzle + "/.info"] = "{}";
    return archive;
}

const QByteArray kPrefix = "Tessor Dunmar 3D-0.4/";

// The materials list is kept as given, including the duplicate PLA and the unknown name, which
// maps to -1. Single-material groups with the same material and size merge in index order: PLA
// gets d1's Fine,Std and then d2's Std,Draft. The Unobtainium group is dropped but still needs its
// files. The reversed pairs p1 and p2 stay two groups, and the unknown "ignored" key is accepted.
TEST(ProfileCatalogue, GroupsMergeReversedPairsStayApartAliasesFindTheirRow)
{
    Archive archive = emptyCatalogue();
    archive[kPrefix + ".info"] = R"({
        "materials": [
            {"name": "PLA", "filamentSizes": [1.75, 2.85]},
            {"name": "PA", "filamentSizes": [1.75]},
            {"name": "Unobtainium", "filamentSizes": [1.75]},
            {"name": "PLA", "filamentSizes": [1.75]}],
        "datProfiles": [
            {"name": "PLA", "filamentSize": 1.75, "directory": "d1"},
            {"name": "PLA", "filamentSize": 1.75, "directory": "d2"},
            {"name": "PA", "filamentSize": 1.75, "directory": "d1"},
            {"name": "Unobtainium", "filamentSize": 1.75, "directory": "d3"}],
        "datProfile2s": [
            {"name0": "PLA", "name1": "PVA", "filamentSize0": 1.75, "filamentSize1": 1.75, "directory": "p1"},
            {"name0": "PVA", "name1": "PLA", "filamentSize0": 1.75, "filamentSize1": 1.75, "directory": "p2"}],
        "ignored": true})";
    archive[kPrefix + "d1/.info"] = R"(["Fine", "Std"])";
    archive[kPrefix + "d1/Fine"] = "layerHeight=0.1\nextruderTemp0=205\n";
    archive[kPrefix + "d1/Std"] = "layerHeight=0.2\n";
    archive[kPrefix + "d2/.info"] = R"(["Std", "Draft"])";
    archive[kPrefix + "d2/Std"] = "layerHeight=0.22\n";
    archive[kPrefix + "d2/Draft"] = "layerHeight=0.3\n";
    archive[kPrefix + "d3/.info"] = R"(["X"])";
    archive[kPrefix + "d3/X"] = "";
    archive[kPrefix + "p1/.info"] = R"(["A"])";
    archive[kPrefix + "p1/A"] = "";
    archive[kPrefix + "p2/.info"] = R"(["B"])";
    archive[kPrefix + "p2/B"] = "";

    // Each command writes one line. get for material 4 fails because the solution has no group for
    // it. Nozzle 0.5 is absent from the solutions map, so map::at throws. Machine 5 is unknown to
    // the probe. text prints the first profile of PLA 1.75 as a string.
    const ToolRun run = runProbe(pack(archive), {
        "dump",
        "get2", "212", "0.4", "8", "1.75", "1", "1.75",
        "get2", "212", "0.4", "1", "1.75", "8", "1.75",
        "mix", "212", "0.4", "1", "1.75",
        "mix", "212", "0.4", "8", "1.75",
        "get", "212", "0.4", "6", "1.75",
        "get", "212", "0.4", "4", "1.75",
        "get", "212", "0.5", "1", "1.75",
        "get", "5", "0.4", "1", "1.75",
        "text", "212", "0.4", "1", "1.75", "0",
    });
    ASSERT_EQ(run.exitCode, 0) << run.lines.join('\n').toStdString();
    // mix on PLA yields its own group followed by PVA once per pair group. On PVA, which has no
    // group of its own, it yields PLA twice.
    const QStringList want = {
        "solution 212 0.3",
        "solution 212 0.4",
        "  material 1 1.75 2.85",
        "  material 6 1.75",
        "  material -1 1.75",
        "  material 1 1.75",
        "  profile 1 1.75: Fine,Std,Std,Draft",
        "  profile 6 1.75: Fine,Std",
        "  profile2 1 1.75 8 1.75: A",
        "  profile2 8 1.75 1 1.75: B",
        "solution 212 0.6",
        // Either order finds the first group, returned as stored.
        "get2 1 1.75 8 1.75: A",
        "get2 1 1.75 8 1.75: A",
        "mix: 1 1.75, 8 1.75, 8 1.75",
        "mix: 1 1.75, 1 1.75",
        "get 6 1.75: Fine,Std",
        "throw runtime_error: invalid material id",
        "throw out_of_range: map::at:  key not found",
        "throw runtime_error: invalid machine id",
    };
    // The extra line is the output of text, which is parsed below.
    ASSERT_EQ(run.lines.size(), want.size() + 1) << run.lines.join('\n').toStdString();
    for (int k = 0; k < want.size(); ++k)
        EXPECT_EQ(run.lines[k], want[k]);

    // The first profile is the defaults overlaid with its text.
    SliceProfile fine;
    ASSERT_TRUE(fine.fromString(run.lines.last()));
    SliceProfile expected;
    expected.layerHeight = 0.1f;
    expected.extruderTemp0 = 205;
    // Fine's text sets only layerHeight and extruderTemp0, so every other field must equal a
    // default profile.
    EXPECT_TRUE(fine == expected);
}

// An index that is a JSON array still builds, with exit code 0, but its solution holds no
// materials, so the lookup fails on the material.
TEST(ProfileCatalogue, IndexThatIsAnArrayGivesAnEmptySolution)
{
    Archive archive = emptyCatalogue();
    archive[kPrefix + ".info"] = "[1, 2]";
    const ToolRun run = runProbe(pack(archive), {"get", "212", "0.4", "1", "1.75"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.lines, QStringList{"throw runtime_error: invalid material id"});
}

// Each damaged archive makes construction throw. The probe then prints that one line and exits
// with code 1.
TEST(ProfileCatalogue, EachMissingOrDamagedPieceEndsTheConstruction)
{
    const QByteArray oneGroup = R"({"datProfiles": [
        {"name": "Unobtainium", "filamentSize": 1.75, "directory": "d"}]})";
    Archive noIndex = emptyCatalogue();
    noIndex.erase("Tessor Dunmar 3D-0.6/.info");
    Archive noList = emptyCatalogue();
    noList[kPrefix + ".info"] = oneGroup;
    Archive noProfile = noList;  // a group that is dropped still needs its profiles
    noProfile[kPrefix + "d/.info"] = R"(["Gone"])";
    Archive indexNotJson = emptyCatalogue();
    indexNotJson[kPrefix + ".info"] = "";
    Archive listNotJson = noList;
    listNotJson[kPrefix + "d/.info"] = "[\"a\",";
    QByteArray badMagic = pack(emptyCatalogue());
    // Changing the byte at offset 8 makes the archive unreadable, which produces the fixed message
    // below.
    badMagic[8] = '!';

    const struct {
        const char* name;
        QByteArray bytes;
        QString line;  // the whole line, or its start when it ends in "*"
    } cases[] = {
        {"index of one nozzle missing", pack(noIndex), "throw out_of_range: map::at:  key not found"},
        {"directory list missing", pack(noList), "throw out_of_range: map::at:  key not found"},
        {"listed profile missing", pack(noProfile), "throw out_of_range: map::at:  key not found"},
        {"index not JSON", pack(indexNotJson), "throw runtime_error: *"},
        {"directory list not JSON", pack(listNotJson), "throw runtime_error: *"},
        {"archive damaged", badMagic, "throw runtime_error: invalid profile data."},
        {"archive absent", QByteArray(), "throw runtime_error: *"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = runProbe(c.bytes, {"dump"});
        EXPECT_EQ(run.exitCode, 1);
        ASSERT_EQ(run.lines.size(), 1) << run.lines.join('\n').toStdString();
        // A pattern ending in "*" checks the prefix and demands at least four characters after it,
        // so the message cannot be empty.
        if (c.line.endsWith('*')) {
            EXPECT_TRUE(run.lines[0].startsWith(c.line.chopped(1))) << run.lines[0].toStdString();
            EXPECT_GT(run.lines[0].size(), c.line.size() + 2);
        } else {
            EXPECT_EQ(run.lines[0], c.line);
        }
    }
    // With no archive and no commands, the first line ends with the missing archive's path. The
    // exit code is not checked here.
    const ToolRun absent = runProbe(QByteArray(), {});
    ASSERT_FALSE(absent.lines.isEmpty());
    EXPECT_TRUE(absent.lines[0].endsWith("/profile.dat")) << absent.lines[0].toStdString();
}

// The first access fails because no archive lies beside the probe. retry then builds from
// later.dat, which shows the failure was not cached. Its one machine is 212.
TEST(ProfileCatalogue, FailedConstructionIsRetriedOnTheNextCall)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath("later.dat");
    ASSERT_TRUE(writeBytes(archive, pack(emptyCatalogue())));
    const ToolRun run = runProbe(QByteArray(), {"retry", archive});
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 2) << run.lines.join('\n').toStdString();
    EXPECT_TRUE(run.lines[0].startsWith("throw runtime_error: "));
    EXPECT_EQ(run.lines[1], "built, 1 machine(s)");
}

TEST(ProfileCatalogue, ThreadsAskingAtOnceShareOneInstance)
{
    // The probe prints "one instance" when every thread got the same pointer.
    const ToolRun run = runProbe(pack(emptyCatalogue()), {"threads"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.lines, QStringList{"one instance"});
}

// ---- the shipped archive (beside this test program) ---------------------------

TEST(ShippedProfiles, EveryMaterialOfEveryNozzleHasSoundProfiles)
{
    // This test runs in this process against the archive shipped beside it. Each profile's
    // pathWidth must equal the nozzle. Both layer heights must stay within three quarters of the
    // nozzle, at most 0.3 on a 0.4 nozzle. Temperatures and speeds must stay within the machine's
    // limits.
    const DatMachine& m = DataMgr::machine(212);
    ASSERT_EQ(m.solutions.size(), m.nozzleSizes.size());
    for (float nozzle : m.nozzleSizes) {
        SCOPED_TRACE(nozzle);
        const DatSolution& solution = m.solutions.at(nozzle);
        EXPECT_GE(solution.materials.size(), 3u);
        EXPECT_TRUE(solution.datProfile2s.empty());  // one extruder
        for (const DatSolutionMaterial& material : solution.materials) {
            ASSERT_NE(material.materialId, -1);
            SCOPED_TRACE(DataMgr::material(material.materialId).name.toStdString());
            for (float size : material.filamentSizes) {
                EXPECT_EQ(size, 1.75f);
                const DatProfile& group = DataMgr::getDatProfile(212, nozzle, material.materialId, size);
                EXPECT_GE(group.profiles.size(), 2u);
                for (const auto& named : group.profiles) {
                    SCOPED_TRACE(named.first.toStdString());
                    const SliceProfile& p = named.second;
                    EXPECT_EQ(p.pathWidth, nozzle);
                    EXPECT_LE(p.layerHeight, 0.75f * nozzle);
                    EXPECT_LE(p.firstLayerHeight, 0.75f * nozzle);
                    EXPECT_LE(p.extruderTemp0, m.maxExtruderTemp);
                    EXPECT_LE(p.platformTemp, m.maxPlatformTemp);
                    EXPECT_LE(p.baseSpeed, m.maxPrintSpeed);
                    EXPECT_LE(p.travelSpeed, m.maxTravelSpeed);
                }
            }
        }
    }
}

// ---- the generator ------------------------------------------------------------

ToolRun runGenerator(const QStringList& args)
{
    // The generator's path comes from the build as PROFILE_DAT_GEN.
    return runProcess(PROFILE_DAT_GEN, args);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty, so a missing output fails the comparisons.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ProfileDatGenerator, PacksTheSourcesTheSameWayEveryTime)
{
    QTemporaryDir dir;
    const QString first = dir.filePath("one.dat");
    const QString second = dir.filePath("two.dat");
    // One source folder is packed into two outputs in a single run.
    ASSERT_EQ(runGenerator({PROFILE_SOURCES_DIR, first, second}).exitCode, 0);
    const QByteArray bytes = readAll(first);
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_EQ(readAll(second), bytes);
    // The archive the build put beside this program came from the same sources.
    EXPECT_EQ(readAll(QCoreApplication::applicationDirPath() + "/profile.dat"), bytes);
}

// Each case builds a source tree under src. The generator must exit non-zero, name the problem on
// standard error, and leave no output file behind. The index offers PLA 1.75 in directory PLA and
// nothing else.
TEST(ProfileDatGenerator, RefusesSourcesTheApplicationWouldMisread)
{
    const QString index = R"({"materials": [{"name": "PLA", "filamentSizes": [1.75]}],
        "datProfiles": [{"name": "PLA", "filamentSize": 1.75, "directory": "PLA"}]})";
    const struct {
        const char* name;
        std::map<QString, QByteArray> files;
        const char* error;  // a piece of the message
    } cases[] = {
        {"misspelt key",
         {{"M-0.4/.info", index.toUtf8()}, {"M-0.4/PLA/.info", "[\"Fine\"]"},
          {"M-0.4/PLA/Fine", "layerHieght=0.2\n"}},
         "\"layerHieght\" is no profile key"},
        {"line without =",
         {{"M-0.4/.info", index.toUtf8()}, {"M-0.4/PLA/.info", "[\"Fine\"]"},
          {"M-0.4/PLA/Fine", "layerHeight 0.2\n"}},
         "not a key=value line"},
        {"listed profile missing",
         {{"M-0.4/.info", index.toUtf8()}, {"M-0.4/PLA/.info", "[\"Fine\", \"Draft\"]"},
          {"M-0.4/PLA/Fine", "layerHeight=0.2\n"}},
         "M-0.4/PLA/Draft"},
        {"directory list missing",
         {{"M-0.4/.info", index.toUtf8()}, {"M-0.4/PLA/Fine", "layerHeight=0.2\n"}},
         "M-0.4/PLA/.info"},
        {"file named by nothing",
         {{"M-0.4/.info", index.toUtf8()}, {"M-0.4/PLA/.info", "[\"Fine\"]"},
          {"M-0.4/PLA/Fine", "layerHeight=0.2\n"}, {"M-0.4/PLA/Fien", "layerHeight=0.2\n"}},
         "M-0.4/PLA/Fien: named by no index"},
        {"index not an object",
         {{"M-0.4/.info", "[]"}},
         "not a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        for (const auto& file : c.files) {
            // mkpath creates the nested directories a path needs before its file is written.
            const QString path = dir.filePath("src/" + file.first);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            ASSERT_TRUE(writeBytes(path, file.second));
        }
        const QString out = dir.filePath("out.dat");
        const ToolRun run = runGenerator({dir.filePath("src"), out});
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.errors.contains(c.error)) << run.errors.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out));
    }
}

}  // namespace
