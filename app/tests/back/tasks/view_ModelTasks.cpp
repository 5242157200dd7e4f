// The model tasks on the application's worker, against the real scene.
#include "back/tasks/ModelTasks.h"

#include <QImage>

#include "TaskTestKit.h"
#include "ViewTestKit.h"
#include "back/core/ConfigMgr.h"
#include "back/tasks/FileTasks.h"

namespace {

class ModelTaskTest : public ViewTest {
protected:
    // A small grey ramp: a relief of a few hundred faces.
    static QImage ramp()
    {
        QImage image(24, 16, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x * 10, x * 10, x * 10));
        return image;
    }
    static graph::AnaglyphParam reliefParam()
    {
        graph::AnaglyphParam param;  // a plate
        param.width = 24.0f;
        param.depth = 16.0f;
        param.reliefThickness = 2.0f;
        param.baseThickness = 1.0f;
        param.pixelSize = 1.0f;
        return param;
    }
};

TESTKIT_SUITE_SHARES_PROCESS(ModelTaskTest);

TEST_F(ModelTaskTest, ReliefTakesTheImageAndAddsOneModel)
{
    static TaskLoadAnaglyph task;
    EXPECT_EQ(task.description(), "Converting image to stl...");
    EXPECT_TRUE(task.isModelTask());
    EXPECT_FALSE(task.canAbort());
    QImage image = ramp();
    task.setArgs(image, "ramp.png", reliefParam());
    // The image moved into the task: the caller's is left empty.
    EXPECT_TRUE(image.isNull());
    EXPECT_TRUE(task.hasImage());
    SignalLog log(*tasks());
    ASSERT_TRUE(runTask(&task));
    EXPECT_EQ(log.lines, (QStringList{"started", "finished", "stoped"}));
    EXPECT_EQ(graph()->getModelCnt(), 1);
    EXPECT_FALSE(task.hasImage());
}

// A run without an image (the image of the last run is given away) converts
// nothing and says so.
TEST_F(ModelTaskTest, ReliefWithoutAnImageIsAnError)
{
    static TaskLoadAnaglyph task;
    SignalLog log(*tasks());
    ASSERT_TRUE(runTask(&task));
    QImage image = ramp();
    task.setArgs(image, "ramp.png", reliefParam());
    ASSERT_TRUE(runTask(&task));
    ASSERT_TRUE(runTask(&task));
    const QString failed = "errored 6 Convert image to stl failed!";
    EXPECT_EQ(log.lines, (QStringList{"started", failed, "stoped", "started", "finished", "stoped", "started", failed,
                                      "stoped"}));
    EXPECT_EQ(graph()->getModelCnt(), 1);
}

TEST_F(ModelTaskTest, SupportRunReportsItsProgressTextAndKeepsNoModel)
{
    static TaskLoadFile load;
    graph::GTimeParam param;
    load.setArgs({cube("a.stl")}, param, false);
    ASSERT_TRUE(runTask(&load));
    graph::ModelPtrs models;
    graph()->getModelList(models);
    ASSERT_EQ(models.size(), 1u);
    std::weak_ptr<graph::Model> model = models.front();

    static TaskGenSupport task;
    EXPECT_EQ(task.description(), "Generating support structures...");
    EXPECT_TRUE(task.isModelTask());
    task.setArgs(models, Singleton<ConfigMgr>::instance()->support);
    models.clear();
    SignalLog log(*tasks());
    ASSERT_TRUE(runTask(&task));
    ASSERT_GE(log.lines.size(), 3);
    EXPECT_EQ(log.lines[1], "updated 0 Generating support structures...");
    // The scene library does not generate supports yet: the run fails, and says so.
    EXPECT_EQ(log.lines.filter("errored"),
              QStringList{"errored 4 Something went wrong during generating supports!"});
    EXPECT_TRUE(task.modelList().empty());
    // Only the scene holds the model now.
    graph()->newProj();
    QCoreApplication::processEvents();
    EXPECT_TRUE(model.expired());
}

// The cut goes by the plane shown when its arguments were set, also when
// the plane is taken away right after (as the cut panel does); with no plane
// shown then, nothing is cut, not even by the plane of an earlier cut.
TEST_F(ModelTaskTest, CutGoesByThePlaneShownAtTheHandOver)
{
    static TaskLoadFile load;
    load.setArgs({cube("a.stl")}, graph::GTimeParam(), false);
    ASSERT_TRUE(runTask(&load));
    ASSERT_EQ(graph()->getPickedModelCnt(), 1);
    graph::ModelPtrs picked;
    graph()->getPickedModelList(picked);
    std::weak_ptr<graph::Model> original = picked.front();

    static TaskCut task;
    EXPECT_EQ(task.description(), "Cutting model...");
    EXPECT_TRUE(task.isModelTask());
    graph()->addCutPlane(graph::CutPlaneType(1));  // across X through the middle
    task.setArgs(picked, true);
    picked.clear();
    ASSERT_TRUE(task.hasPlane());
    graph()->removeCutPlane();
    SignalLog log(*tasks());
    ASSERT_TRUE(runTask(&task));
    EXPECT_EQ(log.lines.filter("errored"), QStringList());
    EXPECT_EQ(graph()->getModelCnt(), 2);
    EXPECT_TRUE(task.modelList().empty());
    EXPECT_TRUE(original.expired() || !graph()->isModelSelected(original.lock()));

    // No plane at the hand-over.
    graph()->pickAll();
    graph()->getPickedModelList(picked);
    task.setArgs(picked, true);
    EXPECT_FALSE(task.hasPlane());
    log.lines.clear();
    ASSERT_TRUE(runTask(&task));
    EXPECT_EQ(log.lines.filter("errored"), QStringList{"errored 11 Something went wrong during Cutting model!"});
    EXPECT_EQ(graph()->getModelCnt(), 2);
}

}  // namespace
