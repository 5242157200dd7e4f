/*
 * Tests the GraphMgr facade from the GUI side. Files reach the scene through the task manager, and
 * scene edits are made by direct calls or by work run on the worker. Each test connects the
 * facade's signals to an OrderLog, then checks the exact order of the signals, which thread they
 * arrive on, and that they come before taskFinished. Table-driven cases reset the scene with
 * newProj before each row and connect their log only after setup, so a row records just its own
 * operation. The suite shares one process, so singletons such as UiStateMgr and ConfigMgr keep
 * their state from one test to the next.
 */
#include <QSignalSpy>

#include "back/profile/DataMgr.h"
#include "EditManager.h"
#include "back/tasks/FileTasks.h"
#include "GraphFactory.h"
#include "SceneManager.h"
#include "back/core/UiStateMgr.h"
#include "back/tasks/ModelTasks.h"
#include "TaskTestKit.h"
#include "ViewTestKit.h"

namespace {

// The shared scene's steep angle, read through a service of the test's own.
float sceneSteepAngle()
{
    // The scene manager is made and deleted around the single read, so the helper leaves nothing
    // behind. The steep-angle rows pass this value back to get a call that must stay silent, and
    // this value plus 5 to get a real change.
    graph::GraphFactory factory;
    graph::SceneManager* scene = factory.createSceneManager();
    const float angle = scene->steepAngle();
    factory.deleteSceneManager(scene);
    return angle;
}

// Fixture whose load helper reuses one TaskLoadFile member for every load in a test, and whose
// runLogged helper wraps arbitrary work in an FnTask.
class GraphMgrTest : public ViewTest {
protected:
    // Loads the files through a load task of the test's own and waits for the
    // run's closing signals on the GUI thread.
    void load(const QStringList& files)
    {
        graph::GTimeParam param;
        // Time parameters come from machine 212, the same id that the dual-extruder case clones.
        DataMgr::getTimeParam(212, param);
        m_task.setArgs(files, param, false);
        // ASSERT_TRUE in a void helper returns only from the helper, so callers go on and usually
        // catch a failed load through their own model-count checks.
        ASSERT_TRUE(runTask(&m_task));
    }
    // Runs work on the application's worker as a task of the test's own and
    // logs the facade's signals and the run's end as they reach the GUI thread.
    void runLogged(OrderLog& log, const std::function<void()>& work)
    {
        // The lambda captures work by reference, which holds because the task is created, run and
        // awaited entirely inside this call.
        FnTask task(tasks(), [&work](FnTask&) { work(); });
        // taskFinished is connected before the run starts, so it lands in the log after any facade
        // signals the caller connected earlier and received in time.
        logRunEnd(log);
        ASSERT_TRUE(runTask(&task));
    }
    void logRunEnd(OrderLog& log)
    {
        // The log is the context object, so the connection ends when the log is destroyed at the
        // end of its test scope.
        QObject::connect(tasks(), &TaskMgr::taskFinished, &log, [&log](TaskBase*) { log.add("taskFinished"); });
    }
    // Returns a copy of the current pick so that tests can hold the models across later scene
    // changes.
    graph::ModelPtrs picked()
    {
        graph::ModelPtrs models;
        graph()->getPickedModelList(models);
        return models;
    }
    // Reused by every load() call in a test; setArgs replaces the files before each run.
    TaskLoadFile m_task;
};

TESTKIT_SUITE_SHARES_PROCESS(GraphMgrTest);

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
    // Asserted first so that the frame checks below really test a 150 mm plate.
    ASSERT_EQ(machine.platformSizeX, 150.0f);
    const QString fits = path("fits.stl");
    // The box spans -70..70 in X and Y, giving 140 mm, and 10 mm in Z.
    writeBoxStl(fits, -70, -70, 0, 70, 70, 10);
    load({fits});
    ASSERT_EQ(graph()->getModelCnt(), 1);
    EXPECT_TRUE(graph()->isModelInFrame(1, 1, 1, 0, 0, 0));
    // Scaling X by 160/140 turns the 140 mm width into 160 mm, past the 150 mm plate.
    EXPECT_FALSE(graph()->isModelInFrame(160.0f / 140.0f, 1, 1, 0, 0, 0));
}

TEST_F(GraphMgrTest, LoadSignalsReachTheGuiThreadInOrderBeforeTheRunFinishes)
{
    OrderLog log;
    logGraphSignals(log);
    QThread* signalThread = nullptr;
    // With the log as context, the slot runs on the log's thread, so signalThread shows where the
    // signal was delivered.
    QObject::connect(graph(), &GraphMgr::modelLoaded, &log,
                     [&signalThread](graph::ModelPtrs) { signalThread = QThread::currentThread(); });
    QObject::connect(tasks(), &TaskMgr::taskFinished, &log, [&log](TaskBase*) { log.add("taskFinished"); });
    QObject::connect(tasks(), &TaskMgr::taskStoped, &log, [&log](TaskBase*) { log.add("taskStoped"); });

    load({cube("a.stl")});

    // Every facade signal comes before taskFinished and taskStoped, so listeners of the run's end
    // see a finished scene.
    EXPECT_EQ(log.lines, (QStringList{"pickedModelChanged", "modelCntChanged", "projEdited", "projStateUpdated",
                                      "sceneUpdated", "modelLoaded", "taskFinished", "taskStoped"}));
    EXPECT_EQ(signalThread, qApp->thread());
    EXPECT_EQ(graph()->getModelCnt(), 1);
    EXPECT_EQ(graph()->getPickedModelCnt(), 1);
    // A successful load marks the project dirty.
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
    // The only vertex line has two coordinates instead of three, so the file cannot be parsed as
    // an STL.
    f.write("solid x\nfacet normal 0 0 1\nouter loop\nvertex 1 2\n");
    f.close();

    // One unparsable file and one missing file in a single run.
    load({broken, path("missing.obj")});

    // The whole run reports one error, not one per bad file.
    EXPECT_EQ(errors.count(), 1);
    // On failure, the unexpected signals are printed joined by spaces.
    EXPECT_TRUE(log.lines.isEmpty()) << log.lines.join(' ').toStdString();
    EXPECT_EQ(graph()->getModelCnt(), 0);
    EXPECT_FALSE(graph()->isDirty());
}

TEST_F(GraphMgrTest, NewModelsGoToTheExtruderChosenByMachineAndSetting)
{
    // Machine 212 is cloned under a new id with dualExtruder set, then registered so that
    // setMachineId can select it.
    DatMachine dual = DataMgr::machine(212);
    dual.id = 9001;
    dual.dualExtruder = true;
    DataMgr::addMachineForTest(dual);
    ConfigMgr* config = Singleton<ConfigMgr>::instance();
    // The new id gets machine 212's nozzle size so that the config has an entry for it.
    config->nozzleSizes[9001] = config->nozzleSizes.at(212);

    struct Case {
        int machine;
        int defExtruder;
        graph::ExtruderType expected;
    };
    // On the dual machine, defExtruder 1 picks the left extruder and 0 the right; the
    // single-extruder machine 212 ignores a setting of 1 and uses the right.
    const Case cases[] = {{9001, 1, graph::_ET_LEFT}, {9001, 0, graph::_ET_RIGHT}, {212, 1, graph::_ET_RIGHT}};
    int n = 0;
    for (const Case& c : cases) {
        // The index is traced before the load increments it, so a failure names its row.
        SCOPED_TRACE(n);
        Singleton<UiStateMgr>::instance()->setMachineId(c.machine, nullptr);
        config->defExtruder = c.defExtruder;
        load({cube(QString("c%1.stl").arg(n++))});
        graph::ModelPtrs picked;
        graph()->getPickedModelList(picked);
        // Earlier cases' models stay in the scene, yet the pick holds only the model just loaded.
        ASSERT_EQ(picked.size(), 1u);
        EXPECT_EQ(graph()->getModelExtruder(picked[0]), c.expected);
    }
}

TEST_F(GraphMgrTest, NewProjectEmptiesTheSceneAndNamesItAfterTheLastLoadedFile)
{
    // On a fresh scene, the scene name and the project name agree.
    EXPECT_EQ(graph()->getSceneName(), graph()->getProjectName());
    const QString file = cube("part.stl");
    load({file});
    // After a load, the scene is named after the file path, while the project keeps its untitled
    // name.
    EXPECT_EQ(graph()->getSceneName(), file);
    EXPECT_TRUE(graph()->getProjectName().endsWith("untitled.kvx"));

    OrderLog log;
    logGraphSignals(log);
    graph()->newProj();
    // newProj emits modelCntChanged before pickedModelChanged, the opposite order to a load.
    EXPECT_EQ(log.lines, (QStringList{"modelCntChanged", "pickedModelChanged", "projEdited", "projStateUpdated",
                                      "sceneUpdated"}));
    EXPECT_EQ(graph()->getModelCnt(), 0);
    EXPECT_FALSE(graph()->isDirty());
}

TEST_F(GraphMgrTest, SavedProjectReopensWithItsModelsAndPlacements)
{
    load({cube("a.stl")});
    load({cube("b.stl")});
    // Moving the second cube 35 mm in X keeps the two cubes apart, so the bounding box records a
    // real placement to compare after reopening.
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
    // Run with doTask and settle instead of runTask; the spy catches any save error.
    ASSERT_TRUE(tasks()->doTask(&save));
    ASSERT_TRUE(settle());
    ASSERT_EQ(errors.count(), 0);
    // Saving clears the dirty flag and adopts the saved path as the project name.
    EXPECT_FALSE(graph()->isDirty());
    EXPECT_EQ(graph()->getProjectName(), project);

    graph()->newProj();
    ASSERT_EQ(graph()->getModelCnt(), 0);
    OrderLog log;
    logGraphSignals(log);
    // The project file is opened through the same load task as meshes.
    load({project});
    // Opening a project leads with frameModeChanged and projLoaded, before the usual model and
    // edit signals.
    EXPECT_EQ(log.lines, (QStringList{"frameModeChanged", "projLoaded", "modelCntChanged", "pickedModelChanged",
                                      "projEdited", "projStateUpdated", "sceneUpdated"}));
    EXPECT_EQ(graph()->getModelCnt(), 2);
    QVector3D low2, high2;
    graph()->getModelAabb(low2, high2, false);
    // Bounds must match within 1e-3 mm on both corners.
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
    // The three signals that close most editing operations.
    const QStringList tail{"projEdited", "projStateUpdated", "sceneUpdated"};
    GraphMgr* g = graph();
    // Rows with withModel false run on an empty scene. Most of them must stay silent, but ending a
    // drag and duplicating still announce.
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
        // Render mode is reset before newProj, so the same-render-mode row finds _RM_MODEL and the
        // change row makes a real change.
        g->setRenderMode(graph::_RM_MODEL);
        g->newProj();
        if (c.withModel) {
            // Each loaded cube gets a new file name.
            load({cube(QString("m%1.stl").arg(n++))});
            ASSERT_EQ(g->getPickedModelCnt(), 1);
        }
        // The undo row needs an edit in its history; this move happens before the log is
        // connected, so only undo's own signals are recorded.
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
    // The dragging modes are built from their integer values 1 to 3; mode 0 is not dragged.
    const Case cases[] = {{graph::DraggingMode(1), {"pickedModelMoved"}},
                          {graph::DraggingMode(2), {"pickedModelRotated", "pickedModelScaled"}},
                          {graph::DraggingMode(3), {"pickedModelScaled"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        graph()->setDraggingMode(c.mode);
        OrderLog log;
        logGraphSignals(log);
        // Each row drags the same loaded cube from where the previous row left it.
        graph()->dragPickedModel(300, 200, false);
        EXPECT_EQ(log.lines, (c.first + QStringList{"projEdited", "projStateUpdated", "sceneUpdated"}));
    }
}

TEST_F(GraphMgrTest, GcodePreviewEntersTheSceneBeforeTheRunFinishes)
{
    // Without a preview every query is neutral and the setters do nothing.
    EXPECT_EQ(graph()->getGcodeLayerCnt(), 0);
    EXPECT_TRUE(graph()->getGcodeFileName().isEmpty());
    // A negative layer is passed with no preview loaded.
    graph()->setGcodeCurLayer(-4);
    EXPECT_EQ(graph()->getGcodeCurHeight(), 0.0f);
    // The outputs start at -1, so reading 0 proves that the call wrote them.
    float time = -1, right = -1, left = -1;
    graph()->getGcodeEstimated(time, right, left, 5);
    EXPECT_EQ(time, 0.0f);
    EXPECT_EQ(right, 0.0f);

    const QString file = path("part.gcode");
    // The written G-code has three layers.
    writeGcode(file, 3);
    OrderLog log;
    logGraphSignals(log);
    logRunEnd(log);
    load({file});

    // A G-code load emits no model signals, and its three signals come before taskFinished.
    EXPECT_EQ(log.lines, (QStringList{"gcodeLoaded", "projStateUpdated", "sceneUpdated", "taskFinished"}));
    EXPECT_EQ(graph()->getGcodeLayerCnt(), 3);
    EXPECT_EQ(graph()->getGcodeFileName(), file);
    graph()->getGcodeEstimated(time, right, left, 5);
    EXPECT_GT(time, 0.0f);
    EXPECT_GT(right, 0.0f);
    EXPECT_EQ(left, 0.0f);
    // Both the on and off values of travel visibility are read back, so a setter that ignores its
    // argument would fail.
    graph()->setGcodeTravelVisible(true);
    EXPECT_TRUE(graph()->isGcodeTravelVisible());
    graph()->setGcodeTravelVisible(false);
    EXPECT_FALSE(graph()->isGcodeTravelVisible());
}

TEST_F(GraphMgrTest, PreviewLayerShowsLayersOneToItClampedToTheLayersThereAre)
{
    const QString file = path("layers.gcode");
    writeGcode(file, 4);
    load({file});
    ASSERT_EQ(graph()->getGcodeLayerCnt(), 4);
    // Layer l of the file lies at 0.2 * l mm.
    struct Case {
        int layer;
        float height;
    };
    // Values above 4 and below 0 both show every layer (0.8 mm), and 0 gives height 0. The last
    // row checks that a valid layer still applies after the clamped rows.
    const Case cases[] = {{0, 0.0f},  {1, 0.2f},  {2, 0.4f},    {4, 0.8f},
                          {99, 0.8f}, {-1, 0.8f}, {-1000, 0.8f}, {3, 0.6f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        graph()->setGcodeCurLayer(c.layer);
        EXPECT_NEAR(graph()->getGcodeCurHeight(), c.height, 1e-5);
    }
}

TEST_F(GraphMgrTest, RepairedMeshesReachTheModelsBeforeTheRunFinishes)
{
    const QString broken = path("holes.stl");
    // Writes a sphere mesh that the scene flags as erroneous, as the assertion below requires.
    writeSphereStl(broken, 10, 10, 12, {20, 51});
    load({broken});
    const graph::ModelPtrs models = picked();
    ASSERT_EQ(models.size(), 1u);
    ASSERT_TRUE(graph()->isModelError(models[0]));

    TaskRepairModel repair;
    repair.setModelList(models);
    OrderLog log;
    logGraphSignals(log);
    logRunEnd(log);
    QSignalSpy progress(tasks(), &TaskMgr::taskUpdated);
    ASSERT_TRUE(runTask(&repair));

    // modelRepaired leads, the edit signals follow, and all come before taskFinished.
    EXPECT_EQ(log.lines, (QStringList{"modelRepaired", "pickedModelChanged", "projEdited", "projStateUpdated",
                                      "sceneUpdated", "taskFinished"}));
    EXPECT_FALSE(graph()->isModelError(models[0]));
    // The idle task keeps nothing alive.
    EXPECT_TRUE(repair.modelList().empty());
    ASSERT_FALSE(progress.isEmpty());
    // The second argument of the first progress update carries the task's status text.
    EXPECT_EQ(progress.first()[1].value<TaskStatus>().text, "Repairing model...");
}

TEST_F(GraphMgrTest, CutPiecesReplaceTheModelBeforeTheRunFinishes)
{
    load({cube("c.stl")});
    const graph::ModelPtrs models = picked();
    ASSERT_EQ(models.size(), 1u);
    // The plane is placed across X through the picked cube.
    graph()->addCutPlane(graph::CPT_AXIS_X);
    OrderLog log;
    logGraphSignals(log);
    int result = -1;
    // The cut runs on the worker; its signals still must reach the log before taskFinished.
    runLogged(log, [&] { result = graph()->cutPickedModel(models, true, nullptr, nullptr); });

    // A result of 0 is what every successful cut in this suite returns.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(log.lines, (QStringList{"modelCntChanged", "pickedModelChanged", "projEdited", "projStateUpdated",
                                      "sceneUpdated", "taskFinished"}));
    EXPECT_EQ(graph()->getModelCnt(), 2);
    // Neither piece is left picked after the cut.
    EXPECT_EQ(graph()->getPickedModelCnt(), 0);
    // One undo brings the whole model back.
    graph()->undoEdit();
    EXPECT_EQ(graph()->getModelCnt(), 1);
}

TEST_F(GraphMgrTest, CutByACopiedPlaneIgnoresLaterChangesOfTheShownPlane)
{
    load({cube("c.stl")});
    const graph::ModelPtrs models = picked();
    ASSERT_EQ(models.size(), 1u);
    CutPlaneInfo plane;
    // With no plane shown, getCutPlaneInfo returns false.
    EXPECT_FALSE(graph()->getCutPlaneInfo(plane));
    graph()->addCutPlane(graph::CPT_AXIS_X);
    ASSERT_TRUE(graph()->getCutPlaneInfo(plane));
    EXPECT_EQ(plane.nx, 1.0f);
    float x0 = 0, y0 = 0, z0 = 0;
    graph()->getPickedModelPos(x0, y0, z0);
    // A new X plane starts at the picked model's X position.
    EXPECT_NEAR(plane.dist, x0, 1e-3f);
    // Meanwhile the user moves the plane and then turns it across Y.
    graph()->setCutPlaneDist(x0 + 5);
    graph()->addCutPlane(graph::CPT_AXIS_Y);

    int result = -1;
    OrderLog log;
    // This overload is given the plane captured before the later moves.
    runLogged(log, [&] { result = graph()->cutPickedModel(models, plane, true, nullptr, nullptr); });
    ASSERT_EQ(result, 0);
    graph::ModelPtrs pieces;
    graph()->getModelList(pieces);
    ASSERT_EQ(pieces.size(), 2u);
    for (const graph::ModelPtr& piece : pieces) {
        graph()->setModelSelected({piece});
        float x = 0, y = 0, z = 0;
        graph()->getPickedModelSize(x, y, z);
        EXPECT_NEAR(x, 10.0f, 1e-3f);  // halves of the 20 mm cube at the copied plane
        EXPECT_NEAR(y, 20.0f, 1e-3f);
    }
}

TEST_F(GraphMgrTest, CutThatMissesClearsThePickOnTheGuiThreadBeforeTheRunFinishes)
{
    load({cube("c.stl")});
    const graph::ModelPtrs models = picked();
    ASSERT_EQ(models.size(), 1u);
    graph()->addCutPlane(graph::CPT_AXIS_X);
    // A distance of 500 puts the plane far outside the 20 mm cube.
    graph()->setCutPlaneDist(500);
    OrderLog log;
    logGraphSignals(log);
    QThread* announcedOn = nullptr;
    // A direct connection runs the slot on the emitting thread, so announcedOn proves the signal
    // was emitted on the GUI thread and not only delivered there.
    QObject::connect(
        graph(), &GraphMgr::pickedModelChanged, &log, [&announcedOn] { announcedOn = QThread::currentThread(); },
        Qt::DirectConnection);
    int result = -1;
    runLogged(log, [&] { result = graph()->cutPickedModel(models, true, nullptr, nullptr); });

    EXPECT_EQ(result, 0);
    // A missed cut only clears the pick: no count or edit signals are emitted.
    EXPECT_EQ(log.lines, (QStringList{"pickedModelChanged", "taskFinished"}));
    EXPECT_EQ(announcedOn, qApp->thread());
    EXPECT_EQ(graph()->getModelCnt(), 1);
    EXPECT_EQ(graph()->getPickedModelCnt(), 0);
}

TEST_F(GraphMgrTest, ReliefFromAnImageJoinsTheSceneAsOneModel)
{
    QImage image(32, 24, QImage::Format_RGB32);
    // A horizontal grey ramp, x * 8 for x from 0 to 31, so values run from 0 to 248 and stay
    // within 255.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 8, x * 8, x * 8));
    graph::AnaglyphParam param;
    param.type = 0;
    param.width = 40;
    param.depth = 30;
    param.height = 4;
    param.reliefThickness = 3;
    param.baseThickness = 1;
    param.pixelSize = 1.25f;
    QSignalSpy loaded(graph(), &GraphMgr::modelLoaded);
    OrderLog log;
    int result = -1;
    runLogged(log, [&] { result = graph()->loadAnaglyphImage(image, "face.png", param); });

    EXPECT_EQ(result, 0);
    ASSERT_EQ(loaded.count(), 1);
    // The single modelLoaded carries a list of exactly one model.
    EXPECT_EQ(loaded.first()[0].value<graph::ModelPtrs>().size(), 1u);
    EXPECT_EQ(graph()->getModelCnt(), 1);
}

// Supports are made on the worker in support editing and join the scene on
// the GUI thread as one step; the hand edits announce by their results.
TEST_F(GraphMgrTest, SupportOperationsSignalByTheirRules)
{
    const QString tee = path("tee.stl");
    writeTeeStl(tee);
    load({tee});
    ASSERT_EQ(graph()->getModelCnt(), 1);
    GraphMgr* g = graph();
    const QStringList tail{"projEdited", "projStateUpdated", "sceneUpdated"};
    support::SupportParam param;
    graph::ModelPtrs models;
    // Every model in the scene, here the one tee.
    g->getModelList(models);

    // Outside support editing nothing is made and nothing announced.
    {
        OrderLog log;
        logGraphSignals(log);
        int generated = -1;
        runLogged(log, [&] { generated = g->generateSupport(models, param, nullptr, nullptr); });
        // Outside support editing, generateSupport returns 1 instead of 0.
        EXPECT_EQ(generated, 1);
        EXPECT_FALSE(g->beginAddSupport(320, 240));
        EXPECT_FALSE(g->deleteSupport(320, 240));
        // Only the run's end is logged: nothing was made, added or deleted.
        EXPECT_EQ(log.lines, QStringList{"taskFinished"});
    }
    Singleton<UiStateMgr>::instance()->setUiMode(UiModeSupport, nullptr);
    {
        OrderLog log;
        logGraphSignals(log);
        int generated = -1;
        runLogged(log, [&] { generated = g->generateSupport(models, param, nullptr, nullptr); });
        EXPECT_EQ(generated, 0);
        // The supports arrive before the run's end is announced.
        EXPECT_EQ(log.lines, tail + QStringList{"taskFinished"});
        EXPECT_GT(g->getModelSupportCnt(), 0);
        EXPECT_EQ(g->getCurrentSupportType(), support::Tree);
        EXPECT_TRUE(g->canUndoEdit());
    }
    {
        OrderLog log;
        logGraphSignals(log);
        // Dropping a support preview only redraws.
        g->resetPreviewedSupport();
        EXPECT_EQ(log.lines, QStringList{"sceneUpdated"});
        log.lines.clear();
        g->removeModelSupport(true);
        EXPECT_EQ(g->getModelSupportCnt(), 0);
        EXPECT_EQ(log.lines, tail);
        log.lines.clear();
        g->removeModelSupport(true);  // nothing left: still announced
        EXPECT_EQ(log.lines, tail);
        log.lines.clear();
        g->removePickedModelSupport(true);  // the loaded model is picked
        EXPECT_EQ(log.lines, tail);
        g->clearPickedModel();
        log.lines.clear();
        g->removePickedModelSupport(true);  // nothing picked: silent
        g->deletePickedSupport();           // no support picked: silent
        EXPECT_TRUE(log.lines.isEmpty());
        EXPECT_FALSE(g->hasSupportPicked());
    }
    // Model mode is restored so that later tests in the shared process start from it.
    Singleton<UiStateMgr>::instance()->setUiMode(UiModeModel, nullptr);
}

TEST_F(GraphMgrTest, TowerCutPlaneAndGroupOperationsSignalByTheirRules)
{
    struct Case {
        const char* name;
        int models;  // picked cubes in the scene first
        std::function<void()> setup;
        std::function<void()> op;
        QStringList expected;
    };
    const QStringList tail{"projEdited", "projStateUpdated", "sceneUpdated"};
    GraphMgr* g = graph();
    // A spot on the plate: where a cube standing on its centre is seen.
    load({cube("spot.stl", -10, -10)});
    // A negative x means the cube was not found on screen; the spot is reused as a plate position
    // for the towers.
    const QPoint spot = findModelPoint();
    ASSERT_GE(spot.x(), 0);
    graph::PrimeTowerParam tower;
    tower.size = 15;
    tower.baseSize = 25;
    tower.thickness = 2.5f;
    // The last argument false places a real tower; the preview row passes true.
    const auto addTower = [g, tower, spot] { g->addPrimeTower(graph::_ET_RIGHT, spot.x(), spot.y(), tower, false); };
    const Case cases[] = {
        {"tower clear with none", 0, {}, [g] { g->clearPrimeTower(true); }, {}},
        {"tower clear with one", 0, addTower, [g] { g->clearPrimeTower(true); }, tail},
        {"tower preview", 0, {}, [g, tower, spot] { g->addPrimeTower(graph::_ET_RIGHT, spot.x(), spot.y(), tower, true); },
         {"sceneUpdated"}},
        {"tower added", 0, {}, addTower, tail},
        {"preview reset", 0, {}, [g] { g->resetPreviewedPrimeTower(); }, {"sceneUpdated"}},
        {"double on while off", 0, [g] { g->setDoublePrimeTower(false); }, [g] { g->setDoublePrimeTower(true); },
         tail},
        {"double off while on", 0, [g] { g->setDoublePrimeTower(true); }, [g] { g->setDoublePrimeTower(false); },
         {}},
        {"double off while off", 0, [g] { g->setDoublePrimeTower(false); },
         [g] { g->setDoublePrimeTower(false); }, tail},
        {"cut plane across X", 1, {}, [g] { g->addCutPlane(graph::CPT_AXIS_X); },
         {"cutPosChanged", "sceneUpdated"}},
        {"cut plane moved", 1, [g] { g->addCutPlane(graph::CPT_AXIS_Y); }, [g] { g->setCutPlaneDist(3); },
         {"cutPosChanged", "sceneUpdated"}},
        {"cut plane removed", 1, [g] { g->addCutPlane(graph::CPT_AXIS_Y); }, [g] { g->removeCutPlane(); },
         {"sceneUpdated"}},
        {"bind two", 2, {}, [g] { g->bindPickedModels(); },
         {"projStateUpdated", "projEdited", "sceneUpdated", "modelCntChanged", "pickedModelChanged"}},
        {"bind one", 1, {}, [g] { g->bindPickedModels(); }, {}},
        {"unbind a group", 2, [g] { g->bindPickedModels(); }, [g] { g->unbindPickedModels(); },
         {"projStateUpdated", "projEdited", "sceneUpdated", "modelCntChanged", "pickedModelChanged"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g->newProj();
        // Towers are cleared before each row as well, since newProj is not relied on to remove
        // them.
        g->clearPrimeTower(false);
        for (int i = 0; i < c.models; ++i)
            load({cube(QString("m%1.stl").arg(n++), 30.0f * i)});
        // Each load picks only the newest model, so two-model rows pick all before binding.
        if (c.models > 1)
            g->pickAll();
        if (c.setup)
            c.setup();
        OrderLog log;
        logGraphSignals(log);
        c.op();
        EXPECT_EQ(log.lines, c.expected);
    }
    g->newProj();
    addTower();
    EXPECT_EQ(g->getPrimeTowerCnt(), 1);
    // The double flag and the group query read back what was set.
    g->setDoublePrimeTower(true);
    EXPECT_TRUE(g->isDoublePrimeTower());
    g->newProj();
    load({cube("x.stl")});
    load({cube("y.stl", 40)});
    g->pickAll();
    // Binding two cubes leaves one group, which counts as one model.
    g->bindPickedModels();
    EXPECT_TRUE(g->hasBindModelPicked());
    EXPECT_EQ(g->getModelCnt(), 1);
}

}  // namespace
