// The slicing task on the worker thread with the real slice manager: the
// engine of the build, or a shell-script engine written by the test.
#include "back/tasks/TaskSlice.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "EngineUtils.h"
#include "SliceTestKit.h"
#include "TaskTestKit.h"
#include "back/base/TextMgr.h"

namespace {

// Pumps this thread's event loop in 10 ms slices until the condition holds or the time runs out,
// so the worker's queued signals reach the log. It returns the condition checked once more, so a
// success that arrives right at the deadline still counts.
bool waitFor(const std::function<bool()>& done, int ms = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Each test gets a fresh manager, temporary directory, default profile and one cube model written
// into that directory. Tests that need another engine change m_profile.enginePath before calling
// setArgs.
class TaskSliceTest : public ::testing::Test {
protected:
    // The manager is initialised in the constructor, before SetUp and any test body hands it a
    // task.
    TaskSliceTest() { m_mgr.init(nullptr); }
    void SetUp() override
    {
        // An unusable temporary directory stops the test here, before the profile or the model is
        // written into it.
        ASSERT_TRUE(m_dir.isValid());
        m_profile = defaultSliceProfile(m_dir.path(), DEZEDURI_EXE);
        m_models = cubeModels(m_dir.path());
        // The tests take the front of this list, so exactly one model is required.
        ASSERT_EQ(m_models.size(), 1u);
    }
    // Reads the leading bytes of a written file as its header. The header is zeroed first, so a
    // missing or short file gives thumb1Offset 0, and the checks against 58 then fail instead of
    // reading stale bytes.
    static engine::GXFileHeader header(const QString& path)
    {
        QFile in(path);
        engine::GXFileHeader h;
        std::memset(&h, 0, sizeof(h));
        if (in.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = in.read(sizeof(h));
            // Only a read of the full header size is copied; a partial read leaves the zeros.
            if (bytes.size() == int(sizeof(h)))
                std::memcpy(&h, bytes.constData(), sizeof(h));
        }
        return h;
    }

    TaskMgr m_mgr;
    QTemporaryDir m_dir;
    engine::SliceProfile m_profile;
    graph::GTimeParam m_timeParam;
    graph::ModelPtrs m_models;
};

TEST_F(TaskSliceTest, SliceWritesTheOutputWithProgressAndKeepsNoModel)
{
    TaskSlice task(&m_mgr);
    EXPECT_EQ(task.description(), "Slicing model...");
    EXPECT_TRUE(task.canAbort());
    EXPECT_FALSE(task.isModelTask());
    QImage thumbnail(64, 64, QImage::Format_RGB32);
    thumbnail.fill(Qt::green);
    const QString out = m_dir.filePath("cube.gx");
    // The weak pointer observes the model without holding it. Once m_models is cleared, expired()
    // at the end shows that the task also let go of its models after the run.
    std::weak_ptr<graph::Model> model = m_models.front();
    task.setArgs(m_models, m_profile, m_timeParam, out, &thumbnail, nullptr);
    m_models.clear();
    // The thumbnail moved into the task; the caller got the slot's empty image.
    EXPECT_TRUE(thumbnail.isNull());

    SignalLog log(m_mgr);
    ASSERT_TRUE(m_mgr.doTask(&task));
    ASSERT_TRUE(log.waitStops(1, 60000));
    // The last two signals come in a fixed order: the result signal, then the worker's stop,
    // spelled "stoped" in the log.
    EXPECT_EQ(log.lines.mid(log.lines.size() - 2), (QStringList{"finished", "stoped"}));
    const QStringList updates = log.lines.filter("updated");
    ASSERT_FALSE(updates.isEmpty());
    // Progress runs from 0 to 100, with the task's description as the text of each update.
    EXPECT_EQ(updates.first(), "updated 0 Slicing model...");
    EXPECT_EQ(updates.last(), "updated 100 Slicing model...");
    EXPECT_TRUE(QFile::exists(out));
    // An offset above 58 is the sign that a thumbnail was written; a run without one expects
    // exactly 58.
    EXPECT_GT(header(out).thumb1Offset, 58u);
    EXPECT_TRUE(model.expired());
}

TEST_F(TaskSliceTest, SliceWithoutFirstThumbnailWritesNone)
{
    TaskSlice task(&m_mgr);
    QImage thumbnail(64, 64, QImage::Format_RGB32);
    thumbnail.fill(Qt::green);
    const QString first = m_dir.filePath("first.gx");
    task.setArgs(m_models, m_profile, m_timeParam, first, &thumbnail, nullptr);
    SignalLog log(m_mgr);
    ASSERT_TRUE(m_mgr.doTask(&task));
    ASSERT_TRUE(log.waitStops(1, 60000));
    ASSERT_GT(header(first).thumb1Offset, 58u);

    // The earlier run's image is still in the task's slot: it must not be used.
    const QString second = m_dir.filePath("second.gx");
    // With nullptr here, the image kept in the task's slot from the first run must not be written,
    // or the offset would again exceed 58.
    task.setArgs(m_models, m_profile, m_timeParam, second, nullptr, nullptr);
    ASSERT_TRUE(m_mgr.doTask(&task));
    ASSERT_TRUE(log.waitStops(2, 60000));
    EXPECT_TRUE(log.lines.contains("finished"));
    EXPECT_EQ(header(second).thumb1Offset, 58u);
}

TEST_F(TaskSliceTest, StoppedSliceIsAbortedNeverErrored)
{
    // An engine that runs until it is stopped.
    m_profile.enginePath = scriptEngine(m_dir.path(), "sleep 30\n");
    TaskSlice task(&m_mgr);
    task.setArgs(m_models, m_profile, m_timeParam, m_dir.filePath("stopped.gx"), nullptr, nullptr);
    SignalLog log(m_mgr);
    ASSERT_TRUE(m_mgr.doTask(&task));
    // Stopped from the GUI thread once the engine reports.
    ASSERT_TRUE(waitFor([&log] { return log.lines.filter("updated").size() >= 2; }));
    EXPECT_TRUE(m_mgr.canAbortTask());
    // The stop comes from the GUI thread while the worker waits on the engine.
    m_mgr.abortTask();
    ASSERT_TRUE(log.waitStops(1, 20000));
    EXPECT_EQ(log.lines.mid(log.lines.size() - 2), (QStringList{"aborted", "stoped"}));
    // A stopped slice ends as aborted only, with no errored signal beside it.
    EXPECT_TRUE(log.lines.filter("errored").isEmpty());
}

// A stop given right after the hand-over, before the worker has started the
// engine, still stops the slice (the engine here would run for 30 s).
TEST_F(TaskSliceTest, StopBeforeTheEngineStartsStopsTheSlice)
{
    m_profile.enginePath = scriptEngine(m_dir.path(), "sleep 30\n");
    TaskSlice task(&m_mgr);
    task.setArgs(m_models, m_profile, m_timeParam, m_dir.filePath("early.gx"), nullptr, nullptr);
    SignalLog log(m_mgr);
    ASSERT_TRUE(m_mgr.doTask(&task));
    // This runs right after the hand-over. The 15 s wait is shorter than the script's 30 s sleep,
    // so passing shows that the stop ended the run, not the engine finishing.
    m_mgr.abortTask();
    ASSERT_TRUE(log.waitStops(1, 15000));
    EXPECT_EQ(log.lines.mid(log.lines.size() - 2), (QStringList{"aborted", "stoped"}));
    // An aborted slice leaves no output file behind.
    EXPECT_FALSE(QFile::exists(m_dir.filePath("early.gx")));

    // The next run of the same task is not stopped by the earlier request.
    m_profile.enginePath = DEZEDURI_EXE;
    // The same task object is reused: the earlier stop must not carry over, or this run would end
    // aborted instead of finished.
    task.setArgs(m_models, m_profile, m_timeParam, m_dir.filePath("next.gx"), nullptr, nullptr);
    ASSERT_TRUE(m_mgr.doTask(&task));
    ASSERT_TRUE(log.waitStops(2, 60000));
    EXPECT_EQ(log.lines.mid(log.lines.size() - 2), (QStringList{"finished", "stoped"}));
}

// Continue slicing with a model larger than the platform: the failure says
// why, in the engine's words, without the names of its temporary files.
TEST_F(TaskSliceTest, AFailedSliceSaysTheEnginesReason)
{
    // Each case changes the fixture through prepare, then names a piece of text that the error
    // must contain.
    struct Case {
        const char* name;
        std::function<void()> prepare;
        QString reason;
    };
    const Case cases[] = {
        {"a model off the platform",
         [this]() { m_models = cubeModels(m_dir.path(), 1000.0f); },
         "does not fit the platform: it overhangs"},
        {"an engine that says why on its error output",
         [this]() {
             // The script writes two lines to its error output and exits with 3. The expected
             // reason leaves out the expansion of its second argument, and the error must also not
             // contain the profile's tempDir.
             m_profile.enginePath = scriptEngine(m_dir.path(), "echo \"early words\" >&2\n"
                                                               "echo \"model $2 was refused\" >&2\nexit 3\n");
         },
         "model was refused"},
    };
    // Changes made by prepare persist across cases, so the second case still slices the oversized
    // cube from the first, now with the script engine.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        TaskSlice task(&m_mgr);
        task.setArgs(m_models, m_profile, m_timeParam, m_dir.filePath("off.gx"), nullptr, nullptr);
        SignalLog log(m_mgr);
        ASSERT_TRUE(m_mgr.doTask(&task));
        ASSERT_TRUE(log.waitStops(1, 60000));
        const QStringList errors = log.lines.filter("errored");
        ASSERT_EQ(errors.size(), 1);
        // The error message starts with the fixed text of code 8 and a newline; the engine's
        // reason follows.
        EXPECT_TRUE(errors[0].startsWith("errored 8 Something went wrong during slicing!\n")) << errors[0].toStdString();
        EXPECT_TRUE(errors[0].contains(c.reason)) << errors[0].toStdString();
        EXPECT_FALSE(errors[0].contains(m_profile.tempDir)) << errors[0].toStdString();
        // A failed slice leaves no output file behind.
        EXPECT_FALSE(QFile::exists(m_dir.filePath("off.gx")));
    }
}

TEST_F(TaskSliceTest, FailedSliceIsCodeEight)
{
    // The engine path names a file that is never created, so the engine cannot start.
    m_profile.enginePath = m_dir.filePath("missing-engine");
    TaskSlice task(&m_mgr);
    task.setArgs(m_models, m_profile, m_timeParam, m_dir.filePath("failed.gx"), nullptr, nullptr);
    SignalLog log(m_mgr);
    ASSERT_TRUE(m_mgr.doTask(&task));
    ASSERT_TRUE(log.waitStops(1, 60000));
    // With no engine output, the error is the bare text with no reason after it.
    EXPECT_EQ(log.lines.mid(log.lines.size() - 2),
              (QStringList{"errored 8 Something went wrong during slicing!", "stoped"}));
    // The message in the error signal matches the text table's entry for it.
    EXPECT_EQ(TextMgr::text(Tx662_SomethingWentWrongDuring), "Something went wrong during slicing!");
}

}  // namespace
