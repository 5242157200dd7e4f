#include <QSignalSpy>

#include "back/profile/DataMgr.h"
#include "EditManager.h"
#include "back/tasks/FileTasks.h"
#include "GraphFactory.h"
#include "SceneManager.h"
#include "back/core/UiStateMgr.h"
#include "ViewTestKit.h"

namespace {

// The shared scene's steep angle, read through a service of the test's own.
float sceneSteepAngle()
{
    graph::GraphFactory factory;
    graph::SceneManager* scene = factory.createSceneManager();
    const float angle = scene->steepAngle();
    factory.deleteSceneManager(scene);
    return angle;
}

class GraphMgrTest : public ViewTest {
protected:
    // Loads the files through a load task of the test's own and waits for the
    // run's closing signals on the GUI thread.
    void load(const QStringList& files)
    {
        m_task.setArgs(files, graph::GTimeParam(), false);
        ASSERT_TRUE(tasks()->doTask(&m_task));
        ASSERT_TRUE(settle());
    }
    TaskLoadFile m_task;
};

TEST_F(GraphMgrTest, StartsWithTheStartUpColoursOfBothExtruders)
{
    // Components times 255, truncated: 0.5 gives 127, 0.3 gives 76.
    EXPECT_EQ(graph()->getModelColor(graph::_ET_RIGHT), QColor(127, 127, 127, 255));
    EXPECT_EQ(graph()->getModelColor(graph::_ET_LEFT), QColor(0, 76, 63, 255));
    EXPECT_EQ(graph()->getModelCnt(), 0);
    EXPECT_TRUE(graph()->isProjNew());
    EXPECT_FALSE(graph()->isDirty());
}

TEST_F(GraphMgrTest, StartsWithTheFrameOfTheCurrentMachine)
{
    // The configured machine's plate is 150 mm wide: a 140 mm box fits, 160 mm does not.
    const DatMachine& machine = DataMgr::machine(Singleton<ConfigMgr>::instance()->machineId);
    ASSERT_EQ(machine.platformSizeX, 150.0f);
    const QString fits = path("fits.stl");
    writeBoxStl(fits, -70, -70, 0, 70, 70, 10);
    load({fits});
    ASSERT_EQ(graph()->getModelCnt(), 1);
    EXPECT_TRUE(graph()->isModelInFrame(1, 1, 1, 0, 0, 0));
    EXPECT_FALSE(graph()->isModelInFrame(160.0f / 140.0f, 1, 1, 0, 0, 0));
}

TEST_F(GraphMgrTest, LoadSignalsReachTheGuiThreadInOrderBeforeTheRunFinishes)
{
    OrderLog log;
    logGraphSignals(log);
    QThread* signalThread = nullptr;
    QObject::connect(graph(), &GraphMgr::modelLoaded, &log,
                     [&signalThread](graph::ModelPtrs) { signalThread = QThread::currentThread(); });
    QObject::connect(tasks(), &TaskMgr::taskFinished, &log, [&log](TaskBase*) { log.add("taskFinished"); });
    QObject::connect(tasks(), &TaskMgr::taskStoped, &log, [&log](TaskBase*) { log.add("taskStoped"); });

    load({cube("a.stl")});

    EXPECT_EQ(log.lines, (QStringList{"pickedModelChanged", "modelCntChanged", "projEdited", "projStateUpdated",
                                      "sceneUpdated", "modelLoaded", "taskFinished", "taskStoped"}));
    EXPECT_EQ(signalThread, qApp->thread());
    EXPECT_EQ(graph()->getModelCnt(), 1);
    EXPECT_EQ(graph()->getPickedModelCnt(), 1);
    EXPECT_TRUE(graph()->isDirty());
}

TEST_F(GraphMgrTest, FailedLoadLeavesTheSceneAsItWas)
{
    OrderLog log;
    logGraphSignals(log);
    QSignalSpy errors(tasks(), &TaskMgr::taskErrored);
    const QString broken = path("broken.stl");
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("solid x\nfacet normal 0 0 1\nouter loop\nvertex 1 2\n");
    f.close();

    load({broken, path("missing.obj")});

    EXPECT_EQ(errors.count(), 1);
    EXPECT_TRUE(log.lines.isEmpty()) << log.lines.join(' ').toStdString();
    EXPECT_EQ(graph()->getModelCnt(), 0);
    EXPECT_FALSE(graph()->isDirty());
}

TEST_F(GraphMgrTest, NewModelsGoToTheExtruderChosenByMachineAndSetting)
{
    DatMachine dual = DataMgr::machine(212);
    dual.id = 9001;
    dual.dualExtruder = true;
    DataMgr::addMachineForTest(dual);
    ConfigMgr* config = Singleton<ConfigMgr>::instance();
    config->nozzleSizes[9001] = config->nozzleSizes.at(212);

    struct Case {
        int machine;
        int defExtruder;
        graph::ExtruderType expected;
    };
    const Case cases[] = {{9001, 1, graph::_ET_LEFT}, {9001, 0, graph::_ET_RIGHT}, {212, 1, graph::_ET_RIGHT}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        Singleton<UiStateMgr>::instance()->setMachineId(c.machine, nullptr);
        config->defExtruder = c.defExtruder;
        load({cube(QString("c%1.stl").arg(n++))});
        graph::ModelPtrs picked;
        graph()->getPickedModelList(picked);
        ASSERT_EQ(picked.size(), 1u);
        EXPECT_EQ(graph()->getModelExtruder(picked[0]), c.expected);
    }
}

TEST_F(GraphMgrTest, NewProjectEmptiesTheSceneAndNamesItAfterTheLastLoadedFile)
{
    EXPECT_EQ(graph()->getSceneName(), graph()->getProjectName());
    const QString file = cube("part.stl");
    load({file});
    EXPECT_EQ(graph()->getSceneName(), file);
    EXPECT_TRUE(graph()->getProjectName().endsWith("untitled.kvx"));

    OrderLog log;
    logGraphSignals(log);
    graph()->newProj();
    EXPECT_EQ(log.lines, (QStringList{"modelCntChanged", "pickedModelChanged", "projEdited", "projStateUpdated",
                                      "sceneUpdated"}));
    EXPECT_EQ(graph()->getModelCnt(), 0);
    EXPECT_FALSE(graph()->isDirty());
}

TEST_F(GraphMgrTest, SavedProjectReopensWithItsModelsAndPlacements)
{
    load({cube("a.stl")});
    load({cube("b.stl")});
    graph()->movePickedModel(35, 10, 0);
    QVector3D low, high;
    graph()->getModelAabb(low, high, false);
    ASSERT_EQ(graph()->getModelCnt(), 2);

    const QString project = path("two.kvx");
    TaskSaveFile save;
    QImage thumb(32, 32, QImage::Format_ARGB32);
    thumb.fill(Qt::red);
    save.setFileName(thumb, project, true);
    QSignalSpy errors(tasks(), &TaskMgr::taskErrored);
    ASSERT_TRUE(tasks()->doTask(&save));
    ASSERT_TRUE(settle());
    ASSERT_EQ(errors.count(), 0);
    EXPECT_FALSE(graph()->isDirty());
    EXPECT_EQ(graph()->getProjectName(), project);

    graph()->newProj();
    ASSERT_EQ(graph()->getModelCnt(), 0);
    OrderLog log;
    logGraphSignals(log);
    load({project});
    EXPECT_EQ(log.lines, (QStringList{"frameModeChanged", "projLoaded", "modelCntChanged", "pickedModelChanged",
                                      "projEdited", "projStateUpdated", "sceneUpdated"}));
    EXPECT_EQ(graph()->getModelCnt(), 2);
    QVector3D low2, high2;
    graph()->getModelAabb(low2, high2, false);
    EXPECT_LT((low2 - low).length(), 1e-3f);
    EXPECT_LT((high2 - high).length(), 1e-3f);
    EXPECT_EQ(graph()->getProjectName(), project);
    EXPECT_FALSE(graph()->isProjNew());
    EXPECT_FALSE(graph()->isDirty());
}

// Each operation signals only when the forwarded call reports a change.
TEST_F(GraphMgrTest, OperationsSignalOnlyWhenTheSceneReportsAChange)
{
    struct Case {
        const char* name;
        bool withModel;  // a picked cube in the scene first
        std::function<void()> op;
        QStringList expected;
    };
    const QStringList tail{"projEdited", "projStateUpdated", "sceneUpdated"};
    GraphMgr* g = graph();
    const Case cases[] = {
        {"move without pick", false, [g] { g->movePickedModel(5, 0, 0); }, {}},
        {"move", true, [g] { g->movePickedModel(5, 0, 0); }, QStringList{"pickedModelMoved"} + tail},
        {"rotate", true, [g] { g->rotatePickedModel(0, 0, 1, 30); },
         QStringList{"pickedModelMoved", "pickedModelRotated", "pickedModelScaled"} + tail},
        {"scale without pick", false, [g] { g->scalePickedModel(2, 2, 2); }, {}},
        {"scale", true, [g] { g->scalePickedModel(2, 2, 2); }, QStringList{"pickedModelScaled"} + tail},
        {"reset position without pick", false, [g] { g->resetPickedModelPos(); }, {}},
        {"reset position", true, [g] { g->resetPickedModelPos(); },
         {"projEdited", "pickedModelMoved", "projStateUpdated", "sceneUpdated"}},
        {"delete without pick", false, [g] { g->deletePickedModel(); }, {}},
        {"delete", true, [g] { g->deletePickedModel(); },
         QStringList{"modelCntChanged", "pickedModelChanged"} + tail},
        {"undo with empty history", false, [g] { g->undoEdit(); }, {}},
        {"undo", true, [g] { g->undoEdit(); },
         {"pickedModelChanged", "pickedSupportChanged", "projEdited", "projStateUpdated", "undoRedoEdit",
          "sceneUpdated"}},
        {"same frame mode", false, [g] { g->setFrameMode(graph::_FM_SINGLE); }, {}},
        {"same steep angle", false, [g] { g->setSteepAngle(sceneSteepAngle()); }, {}},
        {"steep angle change", false, [g] { g->setSteepAngle(sceneSteepAngle() + 5); }, {"sceneUpdated"}},
        {"same render mode", false, [g] { g->setRenderMode(graph::_RM_MODEL); }, {}},
        {"render mode change", false, [g] { g->setRenderMode(graph::_RM_SUPPORT); }, {"projStateUpdated"}},
        {"clear picks", true, [g] { g->clearPickedModel(); },
         {"modelCntChanged", "pickedModelChanged", "sceneUpdated"}},
        {"clear picks without pick", false, [g] { g->clearPickedModel(); }, {}},
        {"rectangle pick of nothing", false, [g] { g->rectanglePick(1, 1, 3, 3); }, {}},
        {"end of a drag", false, [g] { g->endDragPickedModel(); }, tail},
        {"duplicate three", false, [g] { g->duplicatePickedModel(3); }, QStringList{"modelCntChanged"} + tail},
        {"layout without pick", false, [g] { g->layoutModel(5); }, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g->setRenderMode(graph::_RM_MODEL);
        g->newProj();
        if (c.withModel) {
            load({cube(QString("m%1.stl").arg(n++))});
            ASSERT_EQ(g->getPickedModelCnt(), 1);
        }
        if (QString(c.name) == "undo")
            g->movePickedModel(5, 0, 0);
        OrderLog log;
        logGraphSignals(log);
        c.op();
        EXPECT_EQ(log.lines, c.expected);
    }
}

TEST_F(GraphMgrTest, DragSignalsFollowTheDraggingMode)
{
    load({cube("d.stl")});
    struct Case {
        graph::DraggingMode mode;
        QStringList first;
    };
    const Case cases[] = {{graph::DraggingMode(1), {"pickedModelMoved"}},
                          {graph::DraggingMode(2), {"pickedModelRotated", "pickedModelScaled"}},
                          {graph::DraggingMode(3), {"pickedModelScaled"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        graph()->setDraggingMode(c.mode);
        OrderLog log;
        logGraphSignals(log);
        graph()->dragPickedModel(300, 200, false);
        EXPECT_EQ(log.lines, (c.first + QStringList{"projEdited", "projStateUpdated", "sceneUpdated"}));
    }
}

}  // namespace
