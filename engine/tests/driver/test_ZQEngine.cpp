/*
 * Exercises the slicing driver end to end: each test builds small cube or SLC models, points the
 * profile's engine path at a generated shell script, runs slice, then checks the arguments the
 * script got, the temporary files it copied, the output file and the reported progress. The
 * recorder script logs every argument to args.txt, takes the value after -G or -X as its output
 * path, copies the run's ZQTemp files while the driver still holds them and writes one G-code
 * line. recorded() reads that log back and normalizes each --model entry, so expectations can be
 * literal strings. Threaded tests promise a Thumbnails object before slice, give the pictures
 * later and wait on marker files the scripts touch.
 */
#include <csignal>
#include <memory>
#include <thread>
#include <vector>

#include <QBuffer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QThread>

#include "DriverTestKit.h"
#include "Duvire.h"
#include "MeshLoader.h"
#include "MeshModel.h"
#include "ModelSceneTest.h"
#include "RenderSlcData.h"
#include "SlcData.h"
#include "SlcModel.h"
#include "Support.h"
#include "SupportStructure.h"
#include "Thumbnails.h"
#include "ZQEngine.h"
#include "base/Mesh.h"
#include "Simple3DObject.h"

using engine::SliceProfile;
using graph::Model;
using zqmesh::Matrix4;
using zqmesh::Vector3;

namespace {

// Model list in the order slice receives it; the order decides file naming and sequence numbers in
// the checks below.
typedef std::vector<std::shared_ptr<Model>> Models;

// Returns a new 10-unit cube on every call, so its index count is a fixed unit: a file holding two
// merged cubes must have exactly twice as many indices.
std::shared_ptr<zqmesh::Mesh> cubeMesh()
{
    std::shared_ptr<zqmesh::Mesh> mesh = zqmesh::Simple3DObject::makeCube(10.0f);
    mesh->m_drawBuffers.push_back(1); // never drawn: no context needed
    return mesh;
}

// The cube is moved along X by its initial matrix only; the tests use steps of 30 and pick the
// extruder per model, with _ET_NONE meaning unassigned.
std::shared_ptr<graph::MeshModel> cubeAt(float x, graph::ExtruderType extruder)
{
    auto model = std::make_shared<graph::MeshModel>(cubeMesh());
    model->setInitMatrix(Matrix4::translation(Vector3(x, 0, 0)));
    model->setName("cube");
    model->setExtruder(extruder);
    return model;
}

// Attaches one support whose mesh is a single cube raised 20 along Z, so each supported model adds
// one cube's worth of indices to the support file.
void addSupport(const std::shared_ptr<Model>& model)
{
    support::SupportStructure s;
    s.pieces.emplace_back(cubeMesh(), Matrix4::translation(Vector3(0, 0, 20)));
    auto support = std::make_shared<graph::Support>(s, graph::Support::Param());
    support->setParentModel(model, false);
    model->addSupport(support);
}

// One layer holding one triangular contour, starting at Z 0.5 with 0.25 thickness; the extruder
// picks the R or L part of its temporary file name (ZQTempSlcR0, ZQTempSlcL0).
std::shared_ptr<graph::SlcModel> slcModel(graph::ExtruderType extruder)
{
    auto data = std::make_shared<zqmesh::slc_data_t>();
    data->minZ = 0.5f;
    data->layerThickness = 0.25f;
    data->layers = {{{zqmesh::Vector2(0, 0), zqmesh::Vector2(2, 0), zqmesh::Vector2(2, 2)}}};
    auto model = std::make_shared<graph::SlcModel>();
    model->setData(std::make_shared<graph::RenderSlcData>(data));
    model->setExtruder(extruder);
    return model;
}

// What one engine run was given, read back from args.txt.
struct Recorded {
    // Every argument in order, one per line of args.txt.
    QStringList args;
    QStringList models;  // the "--model" entries with this process's temporary folder cut
};

} // namespace

// Slices the scene's real models with shell-script engines written into a test folder.
class SliceRunTest : public testutil::ModelSceneTest {
protected:
    // tmp is the driver's temporary folder, rec is where the script copies what it found there.
    // The config is saved to base.cfg so the driver has a parsable file, and the engine defaults
    // to the recorder ending with exit 0.
    void SetUp() override
    {
        ModelSceneTest::SetUp();
        tempDir = dir.filePath("tmp");
        recordDir = dir.filePath("rec");
        QDir().mkpath(recordDir);
        profile.tempDir = tempDir;
        profile.configPath = writeFile("base.cfg", "");
        dezeduri::ConfigParser().save(
            std::make_shared<dezeduri::DiskFile>(profile.configPath.toStdString()), profile.config);
        profile.enginePath = recorder();
    }

    // Truncates any earlier file of that name; a failed open is a test failure but the path is
    // still returned.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile out(dir.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        return out.fileName();
    }

    // Owner-only read, write and execute bits are enough for the driver to start the script as a
    // process.
    QString engineScript(const QString& name, const QByteArray& body)
    {
        const QString file = writeFile(name, "#!/bin/sh\n" + body);
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
        return file;
    }

    // Records its arguments, keeps copies of the run's temporary files, writes the output.
    QString recorder(const QByteArray& after = "exit 0\n")
    {
        // The argument log is emptied first with ': >' so every run starts a fresh record. The
        // value following -G or -X becomes out, and the copy of ZQTemp* must happen during the run
        // because the tests expect the driver to delete those files afterwards. `after` runs once
        // the output line is written, so callers can add progress lines, marker files or another
        // exit code.
        const QByteArray rec = recordDir.toUtf8();
        return engineScript("recorder.sh",
                            "rec='" + rec + "'\n"
                            ": > \"$rec/args.txt\"\n"
                            "out=''; prev=''\n"
                            "for a in \"$@\"; do\n"
                            "  printf '%s\\n' \"$a\" >> \"$rec/args.txt\"\n"
                            "  case \"$prev\" in -G|-X) out=\"$a\";; esac\n"
                            "  prev=\"$a\"\n"
                            "done\n"
                            "cp '" + tempDir.toUtf8() + "'/ZQTemp* \"$rec/\"\n"
                            "printf 'G1 X1 Y1 E1\\n' > \"$out\"\n" + after);
    }

    // A missing args.txt, as when the engine never started, yields an empty record.
    Recorded recorded() const
    {
        Recorded r;
        QFile in(recordDir + "/args.txt");
        if (!in.open(QIODevice::ReadOnly))
            return r;
        r.args = QString::fromUtf8(in.readAll()).split('\n', Qt::SkipEmptyParts);
        // Example: "file:/…/tmp/ZQTemp0_1234.zqm*extruder:0…" becomes
        // "file:ZQTemp0_PID.zqm*extruder:0…". The bound i + 1 < size ignores a trailing "--model"
        // with no value, and replace works on the list element itself, so r.args holds the
        // normalized text too.
        const QString prefix = QDir(tempDir).absolutePath() + "/";
        for (int i = 0; i + 1 < r.args.size(); ++i) {
            if (r.args[i] == "--model")
                r.models << r.args[i + 1].replace(prefix, "").replace("_" + pid(), "_PID");
        }
        return r;
    }

    // The driver's temporary names carry "_" plus this process id, which the checks search for or
    // replace with "_PID".
    static QString pid() { return QString::number(QCoreApplication::applicationPid()); }

    // Files of this process left in the temporary folder.
    QStringList ownTempFiles() const
    {
        // Only names containing this process's id count, so leftovers of other ids are ignored; an
        // empty list after a run means the driver removed every temporary file it made.
        QStringList own;
        for (const QString& name : QDir(tempDir).entryList(QDir::Files))
            if (name.contains("_" + pid()))
                own << name;
        return own;
    }

    // A new Duvire per call keeps no state from earlier runs. progress is cleared first so each
    // run's reports start fresh; a return of 0 means success.
    int slice(const Models& models, const QString& output, const QImage* t0 = nullptr,
              const QImage* t1 = nullptr)
    {
        progress.clear();
        std::unique_ptr<engine::Duvire> duvire(engine::EngineFactory().createDuvire());
        return duvire->slice(output, models, profile, timeParam, t0, t1, &record, this);
    }

    // Static with a void* because the driver takes a plain callback plus user data; slice passes
    // this as that data.
    static void record(int percent, void* self)
    {
        auto* test = static_cast<SliceRunTest*>(self);
        test->progress.push_back(percent);
        // Tells an engine that waits for it that this value was seen.
        if (!test->ackDir.isEmpty())
            QFile(test->ackDir + "/" + QString::number(percent)).open(QIODevice::WriteOnly);
    }

    // Temporary folder removed with everything in it when the fixture ends.
    QTemporaryDir dir;
    QString tempDir;
    QString recordDir;
    // Tests change fields of this profile; changes persist through the loop cases of one test.
    SliceProfile profile = DriverTest::defaultProfile();
    graph::GTimeParam timeParam;
    // Every percentage the driver reported for the latest slice, in order.
    std::vector<int> progress;
    QString ackDir;  // where record() marks each value it saw, when set
};

TEST_F(SliceRunTest, MergedRunWritesOneFilePerExtruderSlcModelsAndOneSupportFile)
{
    // Three mesh cubes, two on the right (one unassigned) and one on the left, plus three SLC
    // models mixed into the list.
    auto r1 = cubeAt(0, graph::_ET_RIGHT);
    auto r2 = cubeAt(30, graph::_ET_NONE); // unassigned goes right
    auto l1 = cubeAt(60, graph::_ET_LEFT);
    auto slcR = slcModel(graph::_ET_NONE);
    auto slcL = slcModel(graph::_ET_LEFT);
    auto slcR2 = slcModel(graph::_ET_RIGHT);
    addSupport(r2);
    addSupport(l1);
    // SLC entries come first in the expected lists, numbered per side in list order: slcR and
    // slcR2 become R0 and R1, slcL becomes L0. All right meshes share ZQTemp0 with extruder 0, the
    // left one goes in ZQTemp1 with extruder 1.
    const Models models{slcR, r1, slcL, r2, l1, slcR2};
    const QString output = dir.filePath("out.gx");

    // Both supports, from r2 and l1, land in one file: with support extruder 3 it is Sup1 on
    // extruder 1, with 2 it is Sup0 on extruder 0, and with 0 no support file is passed.
    const struct {
        int supportExtruder;
        QStringList expected;
    } cases[] = {
        {3, {"file:ZQTempSlcR0_PID.slc*extruder:0*type:model*format:slc*sequence:0",
             "file:ZQTempSlcL0_PID.slc*extruder:1*type:model*format:slc*sequence:0",
             "file:ZQTempSlcR1_PID.slc*extruder:0*type:model*format:slc*sequence:0",
             "file:ZQTemp0_PID.zqm*extruder:0*type:model*format:zqm*sequence:0",
             "file:ZQTemp1_PID.zqm*extruder:1*type:model*format:zqm*sequence:0",
             "file:ZQTempSup1_PID.zqm*extruder:1*type:tree-support*format:zqm*sequence:0"}},
        {2, {"file:ZQTempSlcR0_PID.slc*extruder:0*type:model*format:slc*sequence:0",
             "file:ZQTempSlcL0_PID.slc*extruder:1*type:model*format:slc*sequence:0",
             "file:ZQTempSlcR1_PID.slc*extruder:0*type:model*format:slc*sequence:0",
             "file:ZQTemp0_PID.zqm*extruder:0*type:model*format:zqm*sequence:0",
             "file:ZQTemp1_PID.zqm*extruder:1*type:model*format:zqm*sequence:0",
             "file:ZQTempSup0_PID.zqm*extruder:0*type:tree-support*format:zqm*sequence:0"}},
        {0, {"file:ZQTempSlcR0_PID.slc*extruder:0*type:model*format:slc*sequence:0",
             "file:ZQTempSlcL0_PID.slc*extruder:1*type:model*format:slc*sequence:0",
             "file:ZQTempSlcR1_PID.slc*extruder:0*type:model*format:slc*sequence:0",
             "file:ZQTemp0_PID.zqm*extruder:0*type:model*format:zqm*sequence:0",
             "file:ZQTemp1_PID.zqm*extruder:1*type:model*format:zqm*sequence:0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.supportExtruder);
        // An existing output makes the driver fail with code 2, so the file from the previous case
        // must go.
        QFile::remove(output);
        profile.supportExtruder = c.supportExtruder;
        ASSERT_EQ(slice(models, output), 0);
        QStringList entries;
        for (const QString& m : recorded().models)
            entries << m.section('*', 0, 4);
        EXPECT_EQ(entries, c.expected);
        EXPECT_TRUE(ownTempFiles().isEmpty()) << ownTempFiles().join(' ').toStdString();

        // The engine saw every right mesh placed in one file, the left one in another.
        auto right = zqmesh::MeshLoader::loadMesh(
            (recordDir + "/ZQTemp0_" + pid() + ".zqm").toStdString(), nullptr, nullptr);
        auto left = zqmesh::MeshLoader::loadMesh(
            (recordDir + "/ZQTemp1_" + pid() + ".zqm").toStdString(), nullptr, nullptr);
        ASSERT_TRUE(right && left);
        // ZQTemp0 merges r1 and r2, so it holds two cubes' indices; ZQTemp1 holds only l1.
        EXPECT_EQ(right->m_indices.size(), 2 * cubeMesh()->m_indices.size());
        EXPECT_EQ(left->m_indices.size(), cubeMesh()->m_indices.size());
        if (c.supportExtruder != 0) {
            // Support extruder 3 wrote Sup1 and 2 wrote Sup0, as in the expected lists.
            const QString sup = QString("/ZQTempSup%1_").arg(c.supportExtruder == 3 ? 1 : 0);
            auto supports = zqmesh::MeshLoader::loadMesh(
                (recordDir + sup + pid() + ".zqm").toStdString(), nullptr, nullptr);
            ASSERT_TRUE(supports);
            EXPECT_EQ(supports->m_indices.size(), 2 * cubeMesh()->m_indices.size());
        }
        // Clears the copies so a file kept from one case cannot be loaded in a later one.
        QDir(recordDir).removeRecursively();
        QDir().mkpath(recordDir);

        // The header flags follow the engine inputs.
        const engine::GXFileHeader h = DriverTest::gxHeader(DriverTest::read(output));
        // Worked values: supportExtruder 3 or 2 gives 11, supportExtruder 0 gives 3.
        EXPECT_EQ(h.flags, 1 | 2 | (c.supportExtruder != 0 ? 8 : 0));
    }
}

TEST_F(SliceRunTest, SequentialRunWritesEachModelWithItsOwnSupports)
{
    // c is unassigned and, like a, ends on extruder 0; b alone is on the left.
    auto a = cubeAt(0, graph::_ET_RIGHT);
    auto b = cubeAt(30, graph::_ET_LEFT);
    auto c = cubeAt(60, graph::_ET_NONE);
    addSupport(b);
    // Sequential runs give every model its own file and a sequence number; b's support follows b
    // with sequence 1 on extruder 0, as support extruder 2 gives.
    profile.isSequential = true;
    profile.supportExtruder = 2;
    // Only the first entry keeps the configured 120; every later entry shows 50.
    profile.config.preExtrude.length0 = 120;
    ASSERT_EQ(slice({a, b, c}, dir.filePath("seq.gcode")), 0);
    const QStringList models = recorded().models;
    ASSERT_EQ(models.size(), 4);
    const struct {
        const char* start;
        const char* rest;
    } expected[] = {
        {"file:ZQTemp0", "*extruder:0*type:model*format:zqm*sequence:0*preExtrudeLen0:120"},
        {"file:ZQTemp1", "*extruder:1*type:model*format:zqm*sequence:1*preExtrudeLen0:50"},
        {"file:ZQTempSup0", "*extruder:0*type:tree-support*format:zqm*sequence:1*preExtrudeLen0:50"},
        {"file:ZQTemp0", "*extruder:0*type:model*format:zqm*sequence:2*preExtrudeLen0:50"},
    };
    QStringList files;
    for (int i = 0; i < 4; ++i) {
        // Only the name's prefix is fixed, since sequential files of one extruder cannot share a
        // name; the ending is checked on the next lines.
        EXPECT_TRUE(models[i].startsWith(expected[i].start)) << models[i].toStdString();
        const QString file = models[i].section('*', 0, 0);
        EXPECT_TRUE(file.endsWith("_PID.zqm")) << file.toStdString();
        files << file;
        EXPECT_EQ("*" + models[i].section('*', 1, 5), QString(expected[i].rest));
    }
    // Four distinct names after removing duplicates prove a and c, both ZQTemp0-prefixed, got
    // separate files.
    files.removeDuplicates();
    EXPECT_EQ(files.size(), 4) << "every sequential file has a name of its own";
    EXPECT_TRUE(ownTempFiles().isEmpty());
}

// With no models the engine still runs, getting only its output option and the config file.
TEST_F(SliceRunTest, EmptyModelListStillRunsTheEngineWithoutModels)
{
    ASSERT_EQ(slice({}, dir.filePath("empty.gcode")), 0);
    const Recorded r = recorded();
    EXPECT_TRUE(r.models.isEmpty());
    ASSERT_EQ(r.args.size(), 4);
    EXPECT_EQ(r.args[0], "-G");
    EXPECT_EQ(r.args[1], QDir(tempDir).absolutePath() + "/ZQTemp_" + pid() + ".gcode");
    EXPECT_EQ(r.args[2], "--config");
    EXPECT_EQ(r.args[3], QDir(tempDir).absolutePath() + "/ZQTempConf_" + pid() + ".cfg");
    // The driver copies the engine's temporary output to the requested path unchanged.
    EXPECT_EQ(DriverTest::read(dir.filePath("empty.gcode")), QByteArray("G1 X1 Y1 E1\n"));
}

TEST_F(SliceRunTest, OutputKindChoosesTheEngineOutputEnding)
{
    // The output name's ending picks the engine's ending and the wrapping: ".SVGX" in capitals
    // still gives .svg and a "DLP-II 1.0" header, .gx gives an "xgcode 1.0" header, and x3g uses
    // -X with the engine's bytes as written.
    const struct {
        const char* output;
        bool x3g;
        const char* option;
        const char* ending;
        QByteArray start;
    } cases[] = {
        {"a.SVGX", false, "-G", ".svg", "DLP-II 1.0\n"},
        {"b.x3g", true, "-X", ".x3g", "G1 X1 Y1 E1"},
        {"c.gx", false, "-G", ".gcode", "xgcode 1.0\n"},
    };
    for (const auto& c : cases) {
        // Set in every case because profile changes persist through the loop.
        profile.isX3g = c.x3g;
        const QString output = dir.filePath(c.output);
        ASSERT_EQ(slice({cubeAt(0, graph::_ET_RIGHT)}, output), 0) << c.output;
        const Recorded r = recorded();
        EXPECT_EQ(r.args.value(0), c.option);
        EXPECT_TRUE(r.args.value(1).endsWith("/ZQTemp_" + pid() + c.ending)) << c.output;
        EXPECT_EQ(DriverTest::read(output).left(c.start.size()), c.start) << c.output;
    }
}

TEST_F(SliceRunTest, ThumbnailsAreWrappedIntoTheGxFileAndTheirFilesRemoved)
{
    // The first picture is wrapped as BMP and the second as PNG; the checks compare decoded sizes,
    // not pixels.
    QImage first(80, 60, QImage::Format_RGB32);
    first.fill(Qt::red);
    QImage second(32, 32, QImage::Format_ARGB32);
    second.fill(Qt::blue);
    const QString output = dir.filePath("thumbs.gx");
    ASSERT_EQ(slice({cubeAt(0, graph::_ET_RIGHT)}, output, &first, &second), 0);
    const QByteArray file = DriverTest::read(output);
    const engine::GXFileHeader h = DriverTest::gxHeader(file);
    // The header offsets split the file into the BMP part, the PNG part and the G-code, which must
    // follow them unchanged.
    const QByteArray bmp = file.mid(h.thumb0Offset, h.thumb1Offset - h.thumb0Offset);
    const QByteArray png = file.mid(h.thumb1Offset, h.gcodeOffset - h.thumb1Offset);
    EXPECT_EQ(QImage::fromData(bmp, "BMP").size(), first.size());
    EXPECT_EQ(QImage::fromData(png, "PNG").size(), second.size());
    EXPECT_EQ(file.mid(h.gcodeOffset), QByteArray("G1 X1 Y1 E1\n"));
    EXPECT_TRUE(ownTempFiles().isEmpty());
}

namespace {

// Encodes into memory with Qt's writer for the format, giving the bytes the byte-for-byte checks
// compare against.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Bounded wait for a file another process writes; false when it never came.
bool fileAppears(const QString& path)
{
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(path)) {
        // Polls every 5 ms and gives up after 30000 ms.
        if (clock.elapsed() > 30000)
            return false;
        QThread::msleep(5);
    }
    return true;
}

} // namespace

// The window draws the pictures while the engine runs: given before the
// engine ends or only after it, they are wrapped the same, byte for byte.
TEST_F(SliceRunTest, ThumbnailsGivenWhileTheRunGoesOnAreWrappedByteForByte)
{
    QImage small(80, 60, QImage::Format_RGB888);
    small.fill(QColor(200, 40, 10));
    QImage large(320, 320, QImage::Format_RGB888);
    large.fill(QColor(10, 40, 200));
    const QString ended = dir.filePath("ended");
    // The marker is touched after the output line is written and before exit, so its presence
    // shows the engine's work is done.
    profile.enginePath = recorder("touch '" + ended.toUtf8() + "'\nexit 0\n");
    const struct {
        const char* name;
        bool afterTheEngine;
        bool withLarge;
    } cases[] = {
        {"after the engine ended", true, true},
        {"while the engine runs", false, true},
        {"only the small one", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(ended);
        const QString output = dir.filePath("late.gx");
        QFile::remove(output);
        engine::Thumbnails thumbnails;
        // promise() comes before the run so the driver knows pictures are still to come.
        thumbnails.promise();
        std::unique_ptr<engine::Duvire> duvire(engine::EngineFactory().createDuvire());
        // A value slice does not return in these tests, so a run that never set code shows up as a
        // failure.
        int code = -2;
        std::thread run([&] {
            code = duvire->slice(output, {cubeAt(0, graph::_ET_RIGHT)}, profile, timeParam, thumbnails,
                                 nullptr, nullptr);
        });
        // Waiting for the marker puts give() after the engine ended; without it give() races with
        // the running engine.
        if (c.afterTheEngine) {
            EXPECT_TRUE(fileAppears(ended));
        }
        // Without the large picture the PNG part between thumb1Offset and gcodeOffset must be
        // empty.
        thumbnails.give(&small, c.withLarge ? &large : nullptr);
        run.join();
        ASSERT_EQ(code, 0);
        const QByteArray file = DriverTest::read(output);
        const engine::GXFileHeader h = DriverTest::gxHeader(file);
        EXPECT_EQ(file.mid(h.thumb0Offset, h.thumb1Offset - h.thumb0Offset), encoded(small, "BMP"));
        EXPECT_EQ(file.mid(h.thumb1Offset, h.gcodeOffset - h.thumb1Offset),
                  c.withLarge ? encoded(large, "PNG") : QByteArray());
        EXPECT_EQ(file.mid(h.gcodeOffset), QByteArray("G1 X1 Y1 E1\n"));
        EXPECT_TRUE(ownTempFiles().isEmpty()) << ownTempFiles().join(' ').toStdString();
    }
}

// A run whose engine has ended waits for the promised pictures; a stop then
// ends it with nothing written.
TEST_F(SliceRunTest, StopWhileThePicturesAreAwaitedLeavesNoFile)
{
    const QString ended = dir.filePath("ended");
    profile.enginePath = recorder("touch '" + ended.toUtf8() + "'\nexit 0\n");
    const QString output = dir.filePath("awaited.gx");
    engine::Thumbnails thumbnails;
    thumbnails.promise();
    std::unique_ptr<engine::Duvire> duvire(engine::EngineFactory().createDuvire());
    int code = -2;
    std::thread run([&] {
        code = duvire->slice(output, {cubeAt(0, graph::_ET_RIGHT)}, profile, timeParam, thumbnails,
                             nullptr, nullptr);
    });
    // The stop is raised only once the engine has ended, so the run is waiting for pictures that
    // never come.
    EXPECT_TRUE(fileAppears(ended));
    duvire->stopSlice();
    run.join();
    // Code 1 marks a stopped run; neither the output nor its ".tmp" file may remain.
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(QFileInfo::exists(output));
    EXPECT_FALSE(QFileInfo::exists(output + ".tmp"));
    EXPECT_TRUE(ownTempFiles().isEmpty()) << ownTempFiles().join(' ').toStdString();
}

TEST_F(SliceRunTest, ProgressRunsFromOneToNinetyNineThenNinetyNineAndOneHundred)
{
    // Each line waits until the driver has reported the one before (at most 30 s, looking
    // every 10 ms): however slow the machine, no value is passed over.
    ackDir = dir.filePath("seen");
    QDir().mkpath(ackDir);
    // seen waits up to 3000 × 10 ms for the file record() makes for a value. Reports are clamped
    // into 1..99 while running, so progress:0 is awaited as 1 and progress:1 as 99; 100 only comes
    // after the engine exits.
    profile.enginePath = recorder("seen() { i=0; while [ ! -e '" + ackDir.toUtf8() + "'/$1 ] && [ $i -lt 3000 ]; do\n"
                                  "  sleep 0.01; i=$((i + 1)); done; }\n"
                                  "echo progress:0; seen 1\n"
                                  "echo progress:0.5; seen 50\n"
                                  "echo 'slice finished'\n"
                                  "echo progress:1; seen 99\n"
                                  "exit 0\n");
    ASSERT_EQ(slice({cubeAt(0, graph::_ET_RIGHT)}, dir.filePath("p.gcode")), 0);
    EXPECT_EQ(progress, (std::vector<int>{1, 50, 99, 99, 100}));
}

TEST_F(SliceRunTest, EngineEndingBeforeTheFirstPollReportsOnlyTheEnd)
{
    // The plain recorder prints no progress and exits at once, so only the closing 99 and 100 are
    // reported.
    ASSERT_EQ(slice({cubeAt(0, graph::_ET_RIGHT)}, dir.filePath("quick.gcode")), 0);
    EXPECT_EQ(progress, (std::vector<int>{99, 100}));
}

TEST_F(SliceRunTest, FailuresGiveTheirCodeAndLeaveNoFile)
{
    const QString existing = writeFile("existing.gx", "mine");
    // A folder where the right extruder's mesh file must go.
    const QString blocked = QDir(tempDir).absolutePath() + "/ZQTemp0_" + pid() + ".zqm";
    const struct {
        const char* name;
        QString engine;
        QString output;
        bool blockMesh;
        int code;
        const char* text;
    } cases[] = {
        {"exit code 3", engineScript("exit3.sh", "echo progress:0.5\nexit 3\n"),
         dir.filePath("f1.gx"), false, -1, "Unknown Fail"},
        {"killed from outside", engineScript("crash.sh", "kill -9 $$\n"), dir.filePath("f2.gx"),
         false, -1, "Unknown Fail"},
        {"missing engine", dir.filePath("no-engine"), dir.filePath("f3.gx"), false, 4,
         "Process Operation Fail"},
        {"output exists", recorder(), existing, false, 2, "Gcode Converter Fail"},
        {"mesh not written", recorder(), dir.filePath("f4.gx"), true, 3, "File Operation Fail"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        profile.enginePath = c.engine;
        if (c.blockMesh) {
            ASSERT_TRUE(QDir().mkpath(blocked));
        }
        std::unique_ptr<engine::Duvire> duvire(engine::EngineFactory().createDuvire());
        const int code = duvire->slice(c.output, {cubeAt(0, graph::_ET_RIGHT)}, profile,
                                       timeParam, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(duvire->getErrorString(code), QString(c.text));
        if (c.output == existing)
            EXPECT_EQ(DriverTest::read(existing), QByteArray("mine"));
        else
            EXPECT_FALSE(QFileInfo::exists(c.output));
        // Removed again so later cases can write the mesh file; the check lists plain files only,
        // so the folder would not count anyway.
        if (c.blockMesh)
            QDir(blocked).removeRecursively();
        EXPECT_TRUE(ownTempFiles().isEmpty()) << ownTempFiles().join(' ').toStdString();
    }
}

TEST_F(SliceRunTest, TheFailuresReasonIsTheEnginesLastLineThatIsNoWarning)
{
    // The engine names itself ("dezeduri: ...", here the script's name) in front of what it
    // says; a warning of a run that then fails is not why it failed.
    const QByteArray warning = "echo 'warner: warning: holes in the mesh leave outlines open on 2 layers (3-4)' >&2\n";
    const struct {
        const char* name;
        QByteArray body;
        std::string reason;
    } cases[] = {
        {"a warning, then a failure", warning + "echo 'warner: the output could not be written' >&2\nexit 5\n",
         "the output could not be written"},
        {"a warning, then a crash", warning + "kill -9 $$\n", ""},
        {"a failure, then a warning", "echo 'warner: cannot read model' >&2\n" + warning + "exit 3\n",
         "cannot read model"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The script is named warner to match the prefix its lines print.
        profile.enginePath = engineScript("warner", c.body);
        std::unique_ptr<engine::Duvire> duvire(engine::EngineFactory().createDuvire());
        EXPECT_EQ(duvire->slice(dir.filePath("w.gx"), {cubeAt(0, graph::_ET_RIGHT)}, profile, timeParam,
                                nullptr, nullptr, nullptr, nullptr),
                  -1);
        EXPECT_EQ(duvire->lastFailure().toStdString(), c.reason);
    }
}

TEST_F(SliceRunTest, ErrorTextsOfTheResultCodes)
{
    std::unique_ptr<engine::Duvire> duvire(engine::EngineFactory().createDuvire());
    const struct {
        int code;
        const char* text;
    } cases[] = {{0, ""},
                 {1, ""},
                 {-1, "Unknown Fail"},
                 {2, "Gcode Converter Fail"},
                 {3, "File Operation Fail"},
                 {4, "Process Operation Fail"},
                 {5, "Parse Config File Fail"},
                 {6, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(duvire->getErrorString(c.code), QString(c.text)) << c.code;
    EXPECT_EQ(duvire->stopSlice(), 0); // before any run: nothing to stop
}

namespace {

// Data for the callback below: the driver to stop and every value it reported.
struct StopOnFirstReport {
    engine::Duvire* duvire;
    std::vector<int> seen;
};

// Stops the run from inside its own progress callback at the first report; the test then expects
// exactly {1}, so nothing is reported after the stop.
void stopOnFirstReport(int percent, void* data)
{
    auto* s = static_cast<StopOnFirstReport*>(data);
    s->seen.push_back(percent);
    if (s->seen.size() == 1)
        s->duvire->stopSlice();
}

// Linux only: the process is gone when its /proc entry is missing or its state, after the name in
// parentheses, is Z. Polls every 10 ms, at most 3000 times.
bool processGone(qint64 pid)
{
    for (int i = 0; i < 3000; ++i) {
        QFile stat(QString("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        if (stat.readAll().contains(") Z "))
            return true; // killed, waiting to be reaped
        QThread::msleep(10);  // pacing, 30 s at most
    }
    return false;
}

} // namespace

TEST_F(SliceRunTest, StopKillsTheEngineAndLeavesNoFile)
{
    const QString pidFile = dir.filePath("engine.pid");
    // $$ is written before exec, and exec keeps the shell's pid, so the file holds the pid of the
    // sleeping process the stop must kill.
    profile.enginePath =
        engineScript("hang.sh", "echo $$ > '" + pidFile.toUtf8() + "'\nexec sleep 30\n");  // runs until stopped
    std::unique_ptr<engine::Duvire> duvire(engine::EngineFactory().createDuvire());
    StopOnFirstReport stop{duvire.get(), {}};
    const QString output = dir.filePath("stopped.gx");
    QImage thumb(8, 8, QImage::Format_RGB32);
    thumb.fill(Qt::green);
    const int code = duvire->slice(output, {cubeAt(0, graph::_ET_RIGHT)}, profile, timeParam,
                                   &thumb, &thumb, &stopOnFirstReport, &stop);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(stop.seen, std::vector<int>{1});
    EXPECT_EQ(duvire->getErrorString(code), QString());
    EXPECT_FALSE(QFileInfo::exists(output));
    EXPECT_TRUE(ownTempFiles().isEmpty()) << ownTempFiles().join(' ').toStdString();
    // Read after the run, when the script has long written its pid.
    const qint64 enginePid = DriverTest::read(pidFile).trimmed().toLongLong();
    ASSERT_GT(enginePid, 0);
    EXPECT_TRUE(processGone(enginePid));
}

TEST_F(SliceRunTest, StopRaisedBeforeTheRunBeginsIsKept)
{
    profile.enginePath = engineScript("hang.sh", "exec sleep 30\n");  // runs until stopped
    // The engine class is used directly here; terminal() is called before any run starts.
    engine::ZQEngine run;
    run.terminal();
    // The stop raised earlier must still count: the run returns 1 instead of running the 30-second
    // script to its end.
    EXPECT_EQ(run.slice(dir.filePath("early.gx"), {cubeAt(0, graph::_ET_RIGHT)}, profile,
                        timeParam, nullptr, nullptr),
              1);
    EXPECT_TRUE(ownTempFiles().isEmpty());
}

TEST_F(SliceRunTest, StaleFilesOfEndedRunsAreRemovedAtTheStart)
{
    QDir().mkpath(tempDir);
    // The id 99999 differs from this process, so ownTempFiles would not notice the file; the check
    // is its absence after a run.
    const QString stale = QDir(tempDir).filePath("ZQTemp0_99999.zqm");
    QFile f(stale);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_EQ(slice({cubeAt(0, graph::_ET_RIGHT)}, dir.filePath("s.gcode")), 0);
    EXPECT_FALSE(QFileInfo::exists(stale));
}

TEST_F(SliceRunTest, GxFlagsCarryTheScenesFrameModeAndTheRaft)
{
    const struct {
        graph::FrameMode mode;
        bool raft;
        uint16_t flags;
    } cases[] = {
        {graph::_FM_SINGLE, false, 1},
        {graph::_FM_DUPLICATE, false, 1 | 16},
        {graph::_FM_MIRROR, true, 1 | 4 | 32},
    };
    for (const auto& c : cases) {
        scene->setFrameMode(c.mode);
        profile.config.raft.enable = c.raft;
        const QString output = dir.filePath(QString("frame%1.gx").arg(int(c.mode)));
        ASSERT_EQ(slice({cubeAt(0, graph::_ET_RIGHT)}, output), 0);
        EXPECT_EQ(DriverTest::gxHeader(DriverTest::read(output)).flags, c.flags) << c.mode;
    }
    // Puts the scene back in single mode after the cases.
    scene->setFrameMode(graph::_FM_SINGLE);
}
