/*
 * Tests the UiStateMgr singleton. Its setters store a value, emit a change signal carrying the new
 * value, the old value and the caller's source object, and push the effect into the GraphMgr
 * facade: render mode, dragging mode, plate size and G-code display. The facade has no
 * dragging-mode query here, so draggingModeSeen infers the mode by dragging the loaded cube and
 * reading which signals lead the drag's closing three. The suite shares one process, so values set
 * in one test are the starting state of the next.
 */
#include <QSignalSpy>

#include <functional>

#include "back/profile/DataMgr.h"
#include "EditManager.h"
#include "back/tasks/FileTasks.h"
#include "GraphFactory.h"
#include "files/LoadDlgMgr.h"
#include "back/core/UiStateMgr.h"
#include "ViewTestKit.h"

namespace {

class UiStateTest : public ViewTest {
protected:
    static UiStateMgr* ui() { return Singleton<UiStateMgr>::instance(); }
    // The scene's dragging mode as a drag of the picked models shows it: the
    // signals that lead a drag's tail (1 moved, 2 rotated and scaled, 3
    // scaled). The scene refuses drags in mode 0, so that one is not probed.
    static int draggingModeSeen()
    {
        OrderLog log;
        logGraphSignals(log);
        graph()->dragPickedModel(320, 240, false);
        // The last three lines are the drag's closing signals; what comes before them identifies
        // the mode.
        const QStringList lead = log.lines.mid(0, log.lines.size() - 3);
        if (lead == QStringList{"pickedModelMoved"})
            return 1;
        if (lead == QStringList{"pickedModelRotated", "pickedModelScaled"})
            return 2;
        if (lead == QStringList{"pickedModelScaled"})
            return 3;
        // Any other lead, including an empty log when no drag took place, gives -1.
        return -1;
    }
    void loadCube()
    {
        TaskLoadFile load;
        // A default GTimeParam is enough to load a plain cube.
        load.setArgs({cube("c.stl")}, graph::GTimeParam(), false);
        ASSERT_TRUE(tasks()->doTask(&load));
        ASSERT_TRUE(settle());
    }
};

TESTKIT_SUITE_SHARES_PROCESS(UiStateTest);

TEST_F(UiStateTest, SettingTheCurrentValueEmitsNothing)
{
    QObject source;
    QSignalSpy spies[] = {
        QSignalSpy(ui(), &UiStateMgr::cutKeepPartsPosChanged), QSignalSpy(ui(), &UiStateMgr::machineIdChanged),
        QSignalSpy(ui(), &UiStateMgr::nozzleSizeChanged),      QSignalSpy(ui(), &UiStateMgr::modelEditModeChanged),
        QSignalSpy(ui(), &UiStateMgr::modelRotateModeChanged), QSignalSpy(ui(), &UiStateMgr::modelCutModeChanged),
        QSignalSpy(ui(), &UiStateMgr::uiModeChanged),          QSignalSpy(ui(), &UiStateMgr::fontSizeChanged),
    };
    loadCube();
    // Dragging mode 3 is set directly, so a setter that wrongly forwarded an unchanged edit or
    // rotate mode would show as a different drag.
    graph()->setDraggingMode(graph::DraggingMode(3));
    ui()->setCutKeepPartsPos(ui()->cutKeepPartsPos(), &source);
    ui()->setMachineId(ui()->machineId(), &source);
    ui()->setNozzleSize(ui()->nozzleSize(), &source);
    ui()->setModelEditMode(ui()->modelEditMode(), &source);
    ui()->setModelRotateMode(ui()->modelRotateMode(), &source);
    ui()->setModelCutDir(ui()->modelCutDir(), &source);
    ui()->setUiMode(ui()->uiMode(), &source);
    ui()->setFontSize(ui()->fontSize(), &source);
    for (const QSignalSpy& spy : spies)
        EXPECT_EQ(spy.count(), 0) << spy.signal().constData();
    // Nothing reached the scene either.
    EXPECT_EQ(draggingModeSeen(), 3);
}

TEST_F(UiStateTest, UiModeSetsTheRenderMode)
{
    QObject source;
    QSignalSpy spy(ui(), &UiStateMgr::uiModeChanged);
    // The test compares each UI mode with the render mode as integers, and ends on model mode for
    // the tests that follow.
    for (int mode : {UiModeSupport, UiModePrimeTower, UiModeModel}) {
        SCOPED_TRACE(mode);
        const int last = ui()->uiMode();
        ui()->setUiMode(mode, &source);
        EXPECT_EQ(int(graph()->getRenderMode()), mode);
        ASSERT_FALSE(spy.isEmpty());
        // takeLast removes the entry, so each pass reads its own signal, whose arguments are the
        // new mode, the previous mode and the source.
        const QList<QVariant> args = spy.takeLast();
        EXPECT_EQ(args[0].toInt(), mode);
        EXPECT_EQ(args[1].toInt(), last);
        EXPECT_EQ(args[2].value<QObject*>(), &source);
    }
}

TEST_F(UiStateTest, EditAndRotateModesChooseTheDraggingMode)
{
    struct Case {
        int rotateMode;
        int editMode;
        int dragging;
    };
    // Each step from the state the previous one left; 0 steps are not probed
    // but their successors show that they changed the mode.
    const Case steps[] = {
        {RotateFree, EditMove, 1}, {RotateFree, EditRotate, 2}, {RotateFree, EditScale, 3},
        {RotateFree, EditCut, 0},  {RotateFree, EditMove, 1},   {RotateFace, EditRotate, 0},
        {RotateFree, EditRotate, 2},
    };
    loadCube();
    for (const Case& c : steps) {
        SCOPED_TRACE(QString("rotate %1 edit %2").arg(c.rotateMode).arg(c.editMode).toStdString());
        // The rotate mode is set before the edit mode in each step; the cut step and the
        // face-rotate step are the ones not probed.
        ui()->setModelRotateMode(c.rotateMode, nullptr);
        ui()->setModelEditMode(c.editMode, nullptr);
        if (c.dragging != 0) {
            EXPECT_EQ(draggingModeSeen(), c.dragging);
        }
    }
}

TEST_F(UiStateTest, MachineChangeResizesTheFrameAndAnnouncesANewNozzleFirst)
{
    ConfigMgr* config = Singleton<ConfigMgr>::instance();
    DatMachine small = DataMgr::machine(212);
    small.id = 9002;
    // A 15 mm plate in every axis, too small for the 20 mm box.
    small.platformSizeX = small.platformSizeY = small.platformSizeZ = 15;
    DataMgr::addMachineForTest(small);
    config->nozzleSizes[9002] = 0.6f;
    // A clone of machine 212 with the same plate but a 0.6 mm nozzle.
    DatMachine same = DataMgr::machine(212);
    same.id = 9003;
    DataMgr::addMachineForTest(same);
    config->nozzleSizes[9003] = 0.6f;
    const QString file = path("box.stl");
    writeBoxStl(file, -10, -10, 0, 10, 10, 10);
    // A 20 mm box fits the 150 mm plate, not the 15 mm one.
    TaskLoadFile load;
    load.setArgs({file}, graph::GTimeParam(), false);
    ASSERT_TRUE(tasks()->doTask(&load));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(graph()->isModelInFrame(1, 1, 1, 0, 0, 0));

    QObject caller;
    QStringList order;
    QObject::connect(ui(), &UiStateMgr::nozzleSizeChanged, &caller, [&](float size, QObject* source) {
        order << QString("nozzle %1 %2").arg(double(size)).arg(source == ui() ? "ui" : "other");
    });
    QObject::connect(ui(), &UiStateMgr::machineIdChanged, &caller, [&](int id, int last, QObject* source) {
        order << QString("machine %1 %2 %3").arg(id).arg(last).arg(source == &caller ? "caller" : "other");
    });
    const float oldNozzle = ui()->nozzleSize();
    // The starting nozzle must differ from 0.6, otherwise the first switch would have no nozzle
    // change to announce.
    ASSERT_NE(oldNozzle, 0.6f);

    ui()->setMachineId(9002, &caller);
    // The nozzle signal comes first, with UiStateMgr itself as source; the machine signal follows
    // with the caller as source and 212 as the old id.
    EXPECT_EQ(order, (QStringList{"nozzle 0.6 ui", "machine 9002 212 caller"}));
    EXPECT_FALSE(graph()->isModelInFrame(1, 1, 1, 0, 0, 0));
    EXPECT_EQ(config->machineId, 9002);
    EXPECT_EQ(ui()->nozzleSize(), 0.6f);

    order.clear();
    ui()->setMachineId(9003, &caller);
    // 9002 and 9003 share a 0.6 mm nozzle, so only the machine change is announced.
    EXPECT_EQ(order, QStringList{"machine 9003 9002 caller"});
    // Switching back to a 150 mm plate puts the box in frame again.
    EXPECT_TRUE(graph()->isModelInFrame(1, 1, 1, 0, 0, 0));

    // An unknown id throws and leaves the current machine unchanged.
    EXPECT_THROW(ui()->setMachineId(-77, &caller), std::runtime_error);
    EXPECT_EQ(ui()->machineId(), 9003);
}

TEST_F(UiStateTest, ToolModeSettersSignalOnlyOnChange)
{
    QObject source;
    QSignalSpy support(ui(), &UiStateMgr::supportEditModeChanged);
    QSignalSpy tower(ui(), &UiStateMgr::primeTowerEditModeChanged);
    struct Case {
        const char* name;
        std::function<void()> set;
        std::function<int()> read;
        QSignalSpy* spy;
        int value;
        int emitted;
    };
    // Rows run in order; each "again" row sets the value the row before it left, and must emit
    // nothing.
    const Case cases[] = {
        {"support remove", [&] { ui()->setSupportEditMode(SupportRemove, &source); },
         [] { return ui()->supportEditMode(); }, &support, SupportRemove, 1},
        {"support remove again", [&] { ui()->setSupportEditMode(SupportRemove, &source); },
         [] { return ui()->supportEditMode(); }, &support, SupportRemove, 0},
        {"support pick", [&] { ui()->setSupportEditMode(SupportPick, &source); },
         [] { return ui()->supportEditMode(); }, &support, SupportPick, 1},
        {"support add", [&] { ui()->setSupportEditMode(SupportAdd, &source); },
         [] { return ui()->supportEditMode(); }, &support, SupportAdd, 1},
        {"tower left", [&] { ui()->setPrimeTowerEditMode(TowerAddLeft, &source); },
         [] { return ui()->primeTowerEditMode(); }, &tower, TowerAddLeft, 1},
        {"tower left again", [&] { ui()->setPrimeTowerEditMode(TowerAddLeft, &source); },
         [] { return ui()->primeTowerEditMode(); }, &tower, TowerAddLeft, 0},
        {"tower delete", [&] { ui()->setPrimeTowerEditMode(TowerDelete, &source); },
         [] { return ui()->primeTowerEditMode(); }, &tower, TowerDelete, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The spy is cleared per row, so first() is that row's signal.
        c.spy->clear();
        c.set();
        EXPECT_EQ(c.read(), c.value);
        ASSERT_EQ(c.spy->count(), c.emitted);
        if (c.emitted) {
            EXPECT_EQ(c.spy->first()[0].toInt(), c.value);
            EXPECT_EQ(c.spy->first()[1].value<QObject*>(), &source);
        }
    }
}

TEST_F(UiStateTest, TheDeleteTowerToolDropsThePreviewedTowerFirst)
{
    ui()->setUiMode(UiModePrimeTower, nullptr);
    QObject probe;
    QStringList order;
    QObject::connect(graph(), &GraphMgr::sceneUpdated, &probe, [&] { order << "sceneUpdated"; });
    QObject::connect(ui(), &UiStateMgr::primeTowerEditModeChanged, &probe,
                     [&](int mode, QObject*) { order << QString("mode %1").arg(mode); });
    for (int mode : {TowerAdd, TowerAddLeft, TowerDelete, TowerAddRight})
        ui()->setPrimeTowerEditMode(mode, nullptr);
    // Read by value, the modes logged are TowerAdd 0, TowerAddLeft 2, TowerDelete 3 and
    // TowerAddRight 1. The preview is dropped, with a sceneUpdated, before the delete mode is
    // announced.
    EXPECT_EQ(order, (QStringList{"mode 0", "mode 2", "sceneUpdated", "mode 3", "mode 1"}));
}

TEST_F(UiStateTest, PreviewDisplaySettersReachThePreviewModel)
{
    const QString file = path("p.gcode");
    writeGcode(file, 2);
    TaskLoadFile load;
    load.setArgs({file}, graph::GTimeParam(), false);
    ASSERT_TRUE(tasks()->doTask(&load));
    ASSERT_TRUE(settle());
    ASSERT_EQ(graph()->getGcodeLayerCnt(), 2);

    // The show mode is stored, forwarded and announced on every call.
    QSignalSpy shown(ui(), &UiStateMgr::gcodeShowModeChanged);
    ui()->setGcodeShowMode(graph::_GRM_SPEED);
    ui()->setGcodeShowMode(graph::_GRM_SPEED);
    // Unlike the other setters, the show mode emits on every call, even with an equal value.
    EXPECT_EQ(shown.count(), 2);
    EXPECT_EQ(ui()->gcodeShowMode(), graph::_GRM_SPEED);
    EXPECT_EQ(graph()->getGcodeRenderMode(), graph::_GRM_SPEED);

    ui()->setGcodeRetractionVisible(true);
    ui()->setGcodeTravelVisible(true);
    EXPECT_TRUE(ui()->gcodeRetractionVisible());
    EXPECT_TRUE(graph()->isGcodeRetractionVisible());
    EXPECT_TRUE(graph()->isGcodeTravelVisible());
    // An equal value is not forwarded: the scene keeps what it was given since.
    graph()->setGcodeTravelVisible(false);
    ui()->setGcodeTravelVisible(true);
    EXPECT_FALSE(graph()->isGcodeTravelVisible());
    ui()->setGcodeTravelVisible(false);
    ui()->setGcodeRetractionVisible(false);
    EXPECT_FALSE(graph()->isGcodeRetractionVisible());
    // The visibility setters never emit gcodeShowModeChanged.
    EXPECT_EQ(shown.count(), 2);
}

}  // namespace
