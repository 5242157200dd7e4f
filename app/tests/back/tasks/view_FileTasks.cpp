/*
 * Runs the file load and save tasks on the application's worker against the real scene, then
 * checks the signals, the scene's model or G-code layer count, and what is on disk. run() hands a
 * task to the worker, waits for its stop and drains queued events, so the log and the scene are
 * current before any check. stlFacets turns a binary STL into a sorted list of normalized facets,
 * so a saved file can be compared with its source even if vertex order, facet order or position
 * differ. The save tests cover round trips, a size limit that must leave the old file untouched,
 * unknown extensions and the swap of thumbnails.
 */
#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>

#include <cmath>

#include <algorithm>
#include <array>
#include <cstring>

#include "back/tasks/FileTasks.h"
#include "FileSizeLimit.h"
#include "TaskTestKit.h"
#include "ViewTestKit.h"

namespace {

class FileTaskTest : public ViewTest {
protected:
    // Runs a task on the application's worker and returns the run's signals.
    QStringList run(TaskBase* task)
    {
        // The log is attached before doTask, so no signal from the run is missed.
        SignalLog log(*tasks());
        EXPECT_TRUE(tasks()->doTask(task));
        EXPECT_TRUE(log.waitStops(1, 20000));
        // Drains signals and scene updates queued to this thread after the stop, before the caller
        // checks them.
        QCoreApplication::processEvents();
        return log.lines;
    }
};

// The facets of a binary STL, each as its three corners relative to the
// file's lowest corner, sorted, so that files of one shape at different
// places compare equal.
std::vector<std::array<float, 9>> stlFacets(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = f.readAll();
    // A binary STL has an 80-byte header and a 4-byte facet count; anything shorter is not one.
    if (data.size() < 84)
        return {};
    uint32_t count = 0;
    std::memcpy(&count, data.constData() + 80, 4);
    // Each facet takes 50 bytes, so the size must match the count exactly. An ASCII or truncated
    // file gives an empty list.
    if (data.size() != qsizetype(84 + 50 * qsizetype(count)))
        return {};
    std::vector<std::array<float, 9>> facets(count);
    // The lows start far above any coordinate, so the first corner read replaces them.
    float low[3] = {1e30f, 1e30f, 1e30f};
    for (uint32_t i = 0; i < count; ++i) {
        // Skips the 12-byte normal, copies the nine vertex floats and ignores the 2-byte
        // attribute.
        std::memcpy(facets[i].data(), data.constData() + 84 + 50 * i + 12, 36);
        for (int k = 0; k < 9; ++k)
            low[k % 3] = std::min(low[k % 3], facets[i][k]);
    }
    for (auto& facet : facets) {
        for (int k = 0; k < 9; ++k)
            facet[k] = std::round((facet[k] - low[k % 3]) * 1000.0f) / 1000.0f;
        // Start each facet at its smallest corner, keeping the winding.
        std::array<float, 9> best = facet;
        // Rotation r starts at corner r: for corners A B C, r=1 gives B C A and r=2 gives C A B.
        // The smallest of the three becomes the facet's fixed start. A reversed winding is never
        // one of these rotations, so it still compares unequal.
        for (int r = 1; r < 3; ++r) {
            std::array<float, 9> rotated;
            for (int k = 0; k < 9; ++k)
                rotated[k] = facet[(k + 3 * r) % 9];
            best = std::min(best, rotated);
        }
        facet = best;
    }
    // Sorting makes the order of facets in the file irrelevant.
    std::sort(facets.begin(), facets.end());
    return facets;
}

TESTKIT_SUITE_SHARES_PROCESS(FileTaskTest);

TEST_F(FileTaskTest, LoadAnnouncesEveryFileAndSkipsUnknownSuffixes)
{
    const QString upper = path("part.STL");
    writeBoxStl(upper, 0, 0, 0, 10, 10, 10);
    const QString text = path("notes.txt");
    TaskLoadFile task;
    task.setArgs({upper, text}, graph::GTimeParam(), false);

    const QStringList lines = run(&task);

    // The "updated -1" lines announce each file, including the .txt file, which is then skipped.
    const QStringList steps = lines.filter(QRegularExpression("^updated -1 "));
    EXPECT_EQ(steps, (QStringList{"updated -1 Loading file " + upper, "updated -1 Loading file " + text}));
    EXPECT_TRUE(lines.contains("updated 100 Loading file " + upper));
    EXPECT_EQ(lines.last(), "stoped");
    EXPECT_TRUE(lines.contains("finished"));
    // Only the upper-case .STL file became a model.
    EXPECT_EQ(graph()->getModelCnt(), 1);
}

TEST_F(FileTaskTest, FailedLoadsReportCodeFiveWithTheLastFailedFile)
{
    struct Case {
        const char* name;
        QStringList files;
        QString message;
        int models;
    };
    const QString missing = path("y.obj");
    const QString gcode = path("slice.gcode");
    const QString good = cube("good.stl");
    const QString dented = path("dented.obj");
    QFile text(dented);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("v 0 0 0\nv 20 0 0\nv 20 20 nan\nf 1 2 3\n");
    text.close();
    const Case cases[] = {
        {"missing model", {missing}, "errored 5 Load file failed " + missing, 0},
        {"missing G-code", {gcode}, "errored 5 Load file failed " + gcode, 0},
        {"two failures, one good", {missing, good, gcode}, "errored 5 Load file failed " + gcode, 1},
        // The reader's reason follows the name; a later failure of no reason has none.
        {"coordinate no number", {dented},
         "errored 5 Load file failed " + dented + ": line 3: 'nan' is not a number", 0},
        {"no number, then missing", {dented, missing}, "errored 5 Load file failed " + missing, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene is shared across tests, so each case clears it and model counts start from
        // zero.
        graph()->newProj();
        TaskLoadFile task;
        task.setArgs(c.files, graph::GTimeParam(), false);
        const QStringList lines = run(&task);
        EXPECT_EQ(lines.filter(QRegularExpression("^errored")), QStringList{c.message});
        // Any failed file suppresses finished, even when another file loaded.
        EXPECT_FALSE(lines.contains("finished"));
        EXPECT_EQ(graph()->getModelCnt(), c.models);
    }
}

TEST_F(FileTaskTest, GcodeFilesLoadAsThePreviewUnderTheirDisplayName)
{
    const QString scene = cube("part.stl");
    TaskLoadFile load;
    load.setArgs({scene}, graph::GTimeParam(), false);
    run(&load);
    const QString sliced = path("slice_1.GCODE");
    writeGcode(sliced, 2);

    TaskLoadFile task;
    // With the last argument true, the G-code is announced under the scene's name, "part.gcode",
    // not its own.
    task.setArgs({sliced}, graph::GTimeParam(), true);
    const QStringList lines = run(&task);

    EXPECT_TRUE(lines.contains("updated -1 Loading file part.gcode"));
    EXPECT_TRUE(lines.contains("finished"));
    EXPECT_EQ(graph()->getGcodeLayerCnt(), 2);
    // The scene still keeps the real file path behind the display name.
    EXPECT_EQ(graph()->getGcodeFileName(), sliced);
    EXPECT_EQ(task.files(), QStringList{sliced});
}

TEST_F(FileTaskTest, SceneNamedGcodeIsShownUnderTheScenesName)
{
    const QString scene = cube("part.stl");
    TaskLoadFile load;
    load.setArgs({scene}, graph::GTimeParam(), false);
    run(&load);
    ASSERT_EQ(graph()->getSceneName(), scene);

    TaskLoadFile task;
    task.setArgs({path("slice_1.gx"), path("other.stl")}, graph::GTimeParam(), true);
    // Only the first name takes the scene's base name with its own suffix. other.stl keeps its
    // full path, and with false nothing is renamed.
    EXPECT_EQ(task.displayNames(), (QStringList{"part.gx", path("other.stl")}));
    TaskLoadFile plain;
    plain.setArgs({path("slice_1.gx")}, graph::GTimeParam(), false);
    EXPECT_EQ(plain.displayNames(), QStringList{path("slice_1.gx")});
}

TEST_F(FileTaskTest, SavedStlReadsBackWithTheSameFacets)
{
    const QString source = path("in.stl");
    writeBoxStl(source, 0, 0, 0, 20, 10, 5);
    TaskLoadFile load;
    load.setArgs({source}, graph::GTimeParam(), false);
    run(&load);
    ASSERT_EQ(graph()->getModelCnt(), 1);

    const QString target = path("out.stl");
    TaskSaveFile save;
    QImage none;
    // An empty image means the save carries no thumbnail.
    save.setFileName(none, target, true);
    const QStringList lines = run(&save);

    EXPECT_EQ(lines.filter(QRegularExpression("^updated -1 ")), QStringList{"updated -1 Saving file " + target});
    EXPECT_TRUE(lines.contains("finished"));
    const auto written = stlFacets(target);
    // A box has six faces of two triangles each, so 12 facets.
    EXPECT_EQ(written.size(), 12u);
    EXPECT_EQ(written, stlFacets(source));
}

TEST_F(FileTaskTest, ASaveThatCannotFinishKeepsTheOldFileAndSaysWhy)
{
    const QString source = path("in.stl");
    writeBoxStl(source, 0, 0, 0, 20, 10, 5);
    TaskLoadFile load;
    load.setArgs({source}, graph::GTimeParam(), false);
    run(&load);
    ASSERT_EQ(graph()->getModelCnt(), 1);

    for (const char* name : {"out.stl", "out.obj", "out.3mf", "out.kvx"}) {
        SCOPED_TRACE(name);
        const QString target = path(name);
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old file");
        old.close();
        TaskSaveFile save;
        QImage none;
        save.setFileName(none, target, true);
        QStringList lines;
        {
            // The limit lives only for the run, so the reads and checks after it are not limited.
            FileSizeLimit limit(200);
            lines = run(&save);
        }
        EXPECT_EQ(lines.filter(QRegularExpression("^errored")),
                  QStringList{"errored 7 Save file failed " + target + "\nFile too large"});
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("the old file"));
        old.close();
        // Nothing is left beside it.
        EXPECT_EQ(QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("^\\.")),
                  QStringList());
    }
}

TEST_F(FileTaskTest, SaveToAnUnknownExtensionFailsWithCodeSeven)
{
    cube("in.stl");
    TaskLoadFile load;
    load.setArgs({path("in.stl")}, graph::GTimeParam(), false);
    run(&load);

    for (const char* name : {"out.slc", "out.txt"}) {
        SCOPED_TRACE(name);
        TaskSaveFile save;
        QImage none;
        save.setFileName(none, path(name), true);
        const QStringList lines = run(&save);
        EXPECT_EQ(lines.filter(QRegularExpression("^errored")),
                  QStringList{"errored 7 Save file failed " + path(name)});
        EXPECT_FALSE(QFile::exists(path(name)));
    }
}

TEST_F(FileTaskTest, SaveHandsBackThePreviousThumbnail)
{
    TaskSaveFile save;
    QImage first(4, 4, QImage::Format_ARGB32);
    // setFileName swaps images: the caller's image goes into the task, and the caller gets back
    // what the task held, which is empty on the first call.
    save.setFileName(first, path("a.kvx"), true);
    EXPECT_TRUE(first.isNull());
    QImage second(8, 8, QImage::Format_ARGB32);
    save.setFileName(second, path("b.kvx"), true);
    // The second call hands back the 4×4 image from the first call.
    EXPECT_EQ(second.size(), QSize(4, 4));
}

}  // namespace
