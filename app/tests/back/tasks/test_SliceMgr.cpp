/*
 * Tests SliceMgr::slice, which runs an engine executable on the scene models, writes the output
 * file, reports progress through a callback and keeps an error text for the last run. SetUp fills
 * a default engine profile and loads a 20 mm cube; most tests then point enginePath at small shell
 * scripts that fail, write one G-code line, or sleep until aborted. They check the return code,
 * errorString, abort handling and the .gx header and thumbnail, calling slice in a form with one
 * thumbnail and a form with two; the last test runs the real engine and reads its output back with
 * the preview loader.
 */
#include "back/tasks/SliceMgr.h"

#include <cstring>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ConfigParser.h"
#include "back/profile/DataMgr.h"
#include "DiskFile.h"
#include "EngineUtils.h"
#include "GcodeModel.h"
#include "GraphFactory.h"
#include "MeshLoader.h"
#include "ModelManager.h"
#include "Simple3DObject.h"
#include "base/Mesh.h"

namespace {

typedef std::vector<std::shared_ptr<graph::Model>> Models;

// A missing or unreadable file gives an empty array.
QByteArray readFile(const QString& path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Zero-filled first; a file shorter than the header leaves it all zeros instead of reading past
// the data.
engine::GXFileHeader gxHeader(const QByteArray& bytes)
{
    engine::GXFileHeader h;
    std::memset(&h, 0, sizeof(h));
    if (bytes.size() >= int(sizeof(h)))
        std::memcpy(&h, bytes.constData(), sizeof(h));
    return h;
}

// Progress callback for slice: data is the std::vector<int> that collects each reported percentage
// in order.
void recordProgress(int percent, void* data)
{
    static_cast<std::vector<int>*>(data)->push_back(percent);
}

} // namespace

class SliceMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The slicer's temporary files go in a subfolder of the test directory, which the last
        // test scans.
        profile.tempDir = dir.filePath("tmp");
        dezeduri::ConfigParser::set_default(profile.config);
        profile.configPath = DEZEDURI_DEFAULT_CONFIG;
        // A scene model: a 20 mm cube read from an STL file the way the user's files are.
        const QString stl = dir.filePath("cube.stl");
        std::shared_ptr<zqmesh::Mesh> cube = zqmesh::Simple3DObject::makeCube(20.0f);
        ASSERT_EQ(zqmesh::MeshLoader::saveMesh(stl.toStdString(), {{cube, zqmesh::Matrix4()}},
                                               true, nullptr, nullptr),
                  0);
        graph::GraphFactory factory;
        graph::ModelManager* manager = factory.createModelManager();
        bool hasError = false;
        // The cube is loaded as a user's STL would be; the manager is released once models holds
        // the result.
        ASSERT_EQ(manager->loadModel(models, hasError, stl, nullptr, nullptr), 0);
        factory.deleteModelManager(manager);
        ASSERT_EQ(models.size(), 1u);
    }

    // Each call rewrites engine.sh and makes it executable by its owner, so the latest script is
    // the engine.
    QString engineScript(const QByteArray& body)
    {
        const QString file = dir.filePath("engine.sh");
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write("#!/bin/sh\n" + body);
        out.close();
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
        return file;
    }

    // Writes "G1 X1 E1" to the file named after -G, then runs `after`.
    QString writingEngine(const QByteArray& after = "exit 0\n")
    {
        // The loop remembers the previous argument, so the path after -G or -X receives the line.
        return engineScript("prev=''\nfor a in \"$@\"; do\n"
                            "  case \"$prev\" in -G|-X) printf 'G1 X1 E1\\n' > \"$a\";; esac\n"
                            "  prev=\"$a\"\ndone\n" + after);
    }

    QTemporaryDir dir;
    engine::SliceProfile profile;
    graph::GTimeParam timeParam;
    Models models;
};

// One SliceMgr runs every step in order, so each errorString must come from the latest slice
// alone, including after a success.
TEST_F(SliceMgrTest, ErrorStringFollowsTheLastResult)
{
    SliceMgr mgr;
    mgr.abortSlice(); // before any slice: nothing happens
    EXPECT_EQ(mgr.errorString(), QString());
    const QString existing = dir.filePath("existing.gcode");
    QFile(existing).open(QIODevice::WriteOnly);
    // An engine exiting non-zero gives -1, an output that already exists gives 2, an engine path
    // with no file gives 4, and success gives 0 with an empty error text.
    const struct {
        const char* name;
        QByteArray engine;
        QString output;
        int code;
        const char* text;
    } steps[] = {
        {"engine fails", "exit 3\n", dir.filePath("a.gx"), -1, "Unknown Fail"},
        {"done", "", dir.filePath("b.gx"), 0, ""},
        {"output exists", "", existing, 2, "Gcode Converter Fail"},
        {"missing engine", "", dir.filePath("c.gx"), 4, "Process Operation Fail"},
        {"done again", "", dir.filePath("d.gcode"), 0, ""},
    };
    for (const auto& s : steps) {
        profile.enginePath = s.code == 4 ? dir.filePath("no-engine")
                                         : (s.engine.isEmpty() ? writingEngine()
                                                               : engineScript(s.engine));
        QString output = s.output;
        EXPECT_EQ(mgr.slice(models, profile, timeParam, nullptr, nullptr, output, nullptr,
                            nullptr),
                  s.code)
            << s.name;
        EXPECT_EQ(mgr.errorString(), QString(s.text)) << s.name;
    }
}

namespace {

struct Abort {
    SliceMgr* mgr;
    int calls = 0;
};

void abortAtFirstReport(int, void* data)
{
    auto* a = static_cast<Abort*>(data);
    // Only the first progress report aborts; later ones just count.
    if (a->calls++ == 0)
        a->mgr->abortSlice();
}

} // namespace

// A stopped slice returns 1, empties the error left by the failed run before it, and leaves no
// output file.
TEST_F(SliceMgrTest, StoppedSliceClearsTheLastError)
{
    SliceMgr mgr;
    QString output = dir.filePath("x.gx");
    profile.enginePath = engineScript("exit 3\n");
    ASSERT_EQ(mgr.slice(models, profile, timeParam, nullptr, output, nullptr, nullptr), -1);
    ASSERT_FALSE(mgr.errorString().isEmpty());
    // exec makes sleep replace the shell, so stopping the engine process stops the sleep itself.
    profile.enginePath = engineScript("exec sleep 30\n");  // runs until it is stopped
    Abort abort{&mgr};
    EXPECT_EQ(mgr.slice(models, profile, timeParam, nullptr, output, &abortAtFirstReport, &abort),
              1);
    EXPECT_EQ(mgr.errorString(), QString());
    EXPECT_FALSE(QFileInfo::exists(output));
}

TEST_F(SliceMgrTest, OneThumbnailOverloadWrapsOnlyTheFirstThumbnail)
{
    SliceMgr mgr;
    QImage thumb(80, 60, QImage::Format_RGB32);
    thumb.fill(Qt::white);
    profile.enginePath = writingEngine();
    QString output = dir.filePath("one.gx");
    ASSERT_EQ(mgr.slice(models, profile, timeParam, &thumb, output, nullptr, nullptr), 0);
    const QByteArray file = readFile(output);
    const engine::GXFileHeader h = gxHeader(file);
    // In these files the first thumbnail starts at byte 58 and ends at thumb1Offset; gcodeOffset
    // equal to it shows no second thumbnail was written.
    EXPECT_GT(h.thumb1Offset, 58u);
    EXPECT_EQ(h.gcodeOffset, h.thumb1Offset);
    EXPECT_EQ(QImage::fromData(file.mid(58, h.thumb1Offset - 58), "BMP").size(), thumb.size());
    EXPECT_EQ(file.mid(h.gcodeOffset), QByteArray("G1 X1 E1\n"));
}

// The whole road: a cube through the real engine into a ".gx" that the preview reads back.
TEST_F(SliceMgrTest, RealEngineSlicesACubeIntoAGxFileThePreviewReads)
{
    profile.enginePath = DEZEDURI_EXE;
    profile.materialIdR = 0;
    DataMgr::getTimeParam(212, timeParam);
    QImage thumb(80, 60, QImage::Format_RGB32);
    thumb.fill(Qt::gray);
    QString output = dir.filePath("cube.gx");
    std::vector<int> progress;
    const int result = Singleton<SliceMgr>::instance()->slice(
        models, profile, timeParam, &thumb, nullptr, output, &recordProgress, &progress);
    ASSERT_EQ(result, 0) << Singleton<SliceMgr>::instance()->errorString().toStdString();
    EXPECT_EQ(Singleton<SliceMgr>::instance()->errorString(), QString());

    ASSERT_GE(progress.size(), 3u);
    // The last two reports are 99 then 100; every earlier report is strictly above the one before
    // it.
    EXPECT_EQ(progress[progress.size() - 2], 99);
    EXPECT_EQ(progress.back(), 100);
    for (size_t i = 1; i + 2 < progress.size(); ++i)
        EXPECT_LT(progress[i - 1], progress[i]);

    const engine::GXFileHeader h = gxHeader(readFile(output));
    // The header stores layer height in thousandths of a millimetre, so a 0.2 mm layer is 200.
    EXPECT_EQ(h.layerHeight, uint16_t(profile.config.layerHeight * 1000.0f));
    EXPECT_EQ(h.flags & 1, 1) << "the right extruder prints the cube";
    EXPECT_GT(h.printTime, 0u) << "the estimate reaches the header";
    EXPECT_GT(h.rightLength, 0u);

    graph::GraphFactory factory;
    graph::ModelManager* manager = factory.createModelManager();
    graph::GcodeId id{};
    ASSERT_EQ(manager->loadGcode(id, output, timeParam, QString(), nullptr, nullptr), 0);
    // No scene takes the preview here: the test owns it.
    std::unique_ptr<graph::GcodeModel> preview(id.model);
    EXPECT_NE(preview, nullptr);
    factory.deleteModelManager(manager);

    // No temporary file of this process is left.
    const QString pid = QString::number(QCoreApplication::applicationPid());
    for (const QString& name : QDir(profile.tempDir).entryList(QDir::Files))
        EXPECT_FALSE(name.contains("_" + pid)) << name.toStdString();
}
