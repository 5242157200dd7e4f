// Frames the running view does not draw again: G-code layer steps that start from
// a kept picture of the layers below, and repaints during a task that put the last
// 3D frame back. Both in the real view, which this display gives four samples per
// pixel: a picture must keep every sample to go back into it.
#include <QGLWidget>
#include <QImage>
#include <QKeyEvent>

#include <GL/gl.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "GcodeLayerCache.h"
#include "GcodeModel.h"
#include "TaskTestKit.h"
#include "ViewTestKit.h"
#include "back/tasks/FileTasks.h"
#include "view/GraphicsScene.h"

namespace {

// Counts the frames drawn and the ones put back.
class CountingScene : public GraphicsScene {
public:
    int renders = 0;
    int kept = 0;

protected:
    void renderScene() override
    {
        ++renders;
        GraphicsScene::renderScene();
    }
    bool renderKeptScene() override
    {
        const bool put = GraphicsScene::renderKeptScene();
        kept += put ? 1 : 0;
        return put;
    }
};

class KeptFramesTest : public ViewTest {
protected:
    static QImage frame()
    {
        s_view->viewport()->repaint();
        return s_view->glWidget()->grabFrameBuffer();
    }
    static int samples()
    {
        s_view->glWidget()->makeCurrent();
        GLint sampleBuffers = 0, count = 0;
        glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
        glGetIntegerv(GL_SAMPLES, &count);
        return sampleBuffers > 0 ? count : 0;
    }
};

TESTKIT_SUITE_SHARES_PROCESS(KeptFramesTest);

TEST_F(KeptFramesTest, GcodeLayerStepsInTheMultisampledViewMatchAFullDrawing)
{
    ASSERT_GT(samples(), 1) << "the view is not multisampled on this display";
    std::atomic<graph::GcodeModel*> loaded{nullptr};
    QObject context;
    QObject::connect(
        graph(), &GraphMgr::_gcodeLoaded, &context, [&loaded](graph::GcodeId id) { loaded = id.model; },
        Qt::DirectConnection);
    const QString file = path("steps.gcode");
    writeGcode(file, 60);
    TaskLoadFile load;
    load.setArgs({file}, graph::GTimeParam(), false);
    ASSERT_TRUE(runTask(&load));
    ASSERT_NE(loaded.load(), nullptr);
    graph()->setRenderMode(graph::_RM_GCODE);
    const graph::GcodeLayerCache& cache = loaded.load()->layerCache();

    struct Step {
        const char* what;
        int layer;
        bool fromPicture;
    };
    const Step steps[] = {{"first frame", 30, false}, {"up", 31, true},       {"up", 32, true},
                          {"jump up", 45, true},      {"down", 44, true},     {"down", 43, true},
                          {"far down", 5, false},     {"up from there", 6, true}};
    // Updates still queued are painted before the change, never between it and the
    // frame: the frame grabbed, and the layer cache's record of it, are then those of
    // the first paint after the change, whenever the queue would have had its turn.
    // forget: a change of colouring and back, which forgets every kept picture.
    auto show = [](int layer, bool forget = false) {
        QCoreApplication::processEvents();
        if (forget) {
            graph()->setGcodeRenderMode(graph::_GRM_SPEED);
            graph()->setGcodeRenderMode(graph::_GRM_STRUCTURE);
        }
        graph()->setGcodeCurLayer(layer);
        graph()->setGcodeCurrentLayerPath(1000);
        return frame();
    };
    std::vector<QImage> stepped;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.what << " to " << step.layer);
        // The first frame forgets what the load may have kept already.
        stepped.push_back(show(step.layer, &step == steps));
        EXPECT_EQ(step.layer - 1, cache.lastDrawn());
        EXPECT_EQ(step.fromPicture, cache.lastStart() > 0);
        if (step.fromPicture) {
            EXPECT_LE(cache.lastDrawn() - cache.lastStart(), 13) << "drawn from too far below";
        }
    }
    // The same layers drawn whole, every kept picture forgotten first.
    for (size_t i = 0; i < stepped.size(); ++i) {
        SCOPED_TRACE(testing::Message() << steps[i].what << " to " << steps[i].layer);
        const QImage whole = show(steps[i].layer, true);
        EXPECT_EQ(0, cache.lastStart());
        ASSERT_EQ(whole.size(), stepped[i].size());
        int differing = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                if ((whole.pixel(x, y) & 0xffffff) != (stepped[i].pixel(x, y) & 0xffffff)) ++differing;
        EXPECT_EQ(0, differing) << "pixels unlike the whole drawing's";
        if (i > 0) {
            EXPECT_NE(stepped[i], stepped[i - 1]) << "the step changed nothing to compare";
        }
    }
}

TEST_F(KeptFramesTest, RepaintsDuringATaskPutTheLastFrameBackUntilTheSceneChanges)
{
    ASSERT_GT(samples(), 1) << "the view is not multisampled on this display";
    {
        TaskLoadFile load;
        load.setArgs({cube("c.stl")}, graph::GTimeParam(), false);
        ASSERT_TRUE(runTask(&load));
    }
    CountingScene scene;
    scene.setSceneRect(s_view->sceneRect());
    s_view->setScene(&scene);

    // A task that runs until the test lets it end (or a minute has gone).
    std::atomic<bool> release{false};
    FnTask task(tasks(), [&release](FnTask& t) {
        t.reportProgress(10);
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!release && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    bool started = false, stopped = false;
    QObject context;
    QObject::connect(tasks(), &TaskMgr::taskStarted, &context, [&started](TaskBase*) { started = true; });
    QObject::connect(tasks(), &TaskMgr::taskStoped, &context, [&stopped](TaskBase*) { stopped = true; });
    ASSERT_TRUE(tasks()->doTask(&task));
    ASSERT_TRUE(spinUntil([&started] { return started; }, 30000));

    const QImage drawn = frame();
    const int drawnFrames = scene.renders;
    const int keptBefore = scene.kept;
    EXPECT_GE(drawnFrames, 1);
    // Whatever the buffer holds before the repaint, the kept frame covers it.
    s_view->glWidget()->makeCurrent();
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "repaint " << i);
        EXPECT_EQ(drawn, frame());
    }
    EXPECT_EQ(drawnFrames, scene.renders);
    // The task's progress may repaint the view in between too.
    EXPECT_GE(scene.kept - keptBefore, 3);

    struct Change {
        const char* what;
        std::function<void()> apply;
        bool visible;
    };
    const Change changes[] = {
        {"view turned (asks for a frame)", [] { graph()->yaw(20.0f); }, true},
        {"highlight changed (asks for none)", [] { graph()->setHighlightType(graph::HighlightType(0)); }, false},
        {"key pressed in the view", [] {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
             QCoreApplication::sendEvent(s_view->scene(), &key);
         }, false},
    };
    QImage last = drawn;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const int renders = scene.renders;
        change.apply();
        const QImage changed = frame();
        EXPECT_EQ(renders + 1, scene.renders) << "a stale frame was put back";
        if (change.visible) {
            EXPECT_NE(last, changed);
        }
        last = changed;
        EXPECT_EQ(last, frame()) << "the new frame is kept in turn";
        EXPECT_EQ(renders + 1, scene.renders);
    }

    release = true;
    ASSERT_TRUE(spinUntil([&stopped] { return stopped; }, 30000));
    const int kept = scene.kept, renders = scene.renders;
    frame();
    frame();
    EXPECT_LE(renders + 2, scene.renders) << "frames kept after the task";
    EXPECT_EQ(kept, scene.kept);
    s_view->setScene(s_view->graphicsScene());
}

}  // namespace
