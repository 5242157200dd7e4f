/*
 * Checks how GraphicsScene reacts to mouse, wheel and focus events by sending synthetic Qt events
 * to the shared view's viewport, then reading back the graph manager's picks, model positions, cut
 * planes, towers and emitted signals. The SceneInputTest helpers build press, move, release, drag
 * and wheel events. modelBox measures what the camera shows by pick-sampling the viewport, so pan,
 * orbit and model moves are told apart by how that box and the picked model's position change.
 * Each test loads cubes through TaskLoadFile and switches UI and edit modes on UiStateMgr before
 * driving input. Some tests keep the task worker busy with blocking tasks to check which input
 * waits for it.
 */
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QWheelEvent>

#include <atomic>
#include <functional>

#include "sidemenu/CutDlgAid.h"
#include "TaskTestKit.h"
#include "back/tasks/FileTasks.h"
#include "back/tasks/SliceRun.h"
#include "back/tasks/TaskSlice.h"
#include "back/core/UiStateMgr.h"
#include "view/GraphicsScene.h"
#include "ViewTestKit.h"

// Reaches the scene's state where no input can lead yet.
struct GraphicsSceneTestAccess {
    // Writes the private flag directly, so a focus-loss test can start from the support-adding
    // state without a real drag.
    static void setAddingSupport(GraphicsScene* scene, bool on) { scene->m_addingSupport = on; }
};

namespace {

// Synthetic input to the real view's viewport; positions are widget pixels
// (the scene's own coordinates), GL positions have y up.
class SceneInputTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // The suite shares one process and view, so each test starts back in model mode whatever
        // mode the previous test left.
        ui()->setUiMode(UiModeModel, nullptr);
    }
    static UiStateMgr* ui() { return Singleton<UiStateMgr>::instance(); }
    static GraphicsScene* scene() { return s_view->graphicsScene(); }
    static int height() { return int(s_view->sceneRect().height()); }
    // Flips y between GL and widget pixels, for example with a 600-pixel-high scene the GL point
    // (10, 100) becomes widget (10, 500).
    static QPoint toWidget(QPoint gl) { return QPoint(gl.x(), height() - gl.y()); }

    static void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
                      Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* vp = s_view->viewport();
        // The event carries both the viewport-local position and its global mapping. sendEvent
        // delivers it synchronously, so the scene has handled it before the helper returns.
        QMouseEvent event(type, QPointF(at), QPointF(vp->mapToGlobal(at)), button, buttons, mods);
        QCoreApplication::sendEvent(vp, &event);
    }
    static void press(Qt::MouseButton b, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // On a press the triggering button is also the only held button.
        mouse(QEvent::MouseButtonPress, at, b, b, mods);
    }
    static void release(Qt::MouseButton b, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // After a release no button is held any more.
        mouse(QEvent::MouseButtonRelease, at, b, Qt::NoButton, mods);
    }
    static void moveTo(QPoint at, Qt::MouseButtons held = Qt::NoButton, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // A move has no triggering button. The held set is what marks it as part of a drag rather
        // than a hover.
        mouse(QEvent::MouseMove, at, Qt::NoButton, held, mods);
    }
    static void click(Qt::MouseButton b, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        press(b, at, mods);
        release(b, at, mods);
    }
    // Press, four moves to the target, release.
    static void drag(Qt::MouseButton b, QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        press(b, from, mods);
        // Steps at a quarter, half, three quarters and all of the offset, so the last move lands
        // exactly on the target.
        for (int i = 1; i <= 4; ++i)
            moveTo(from + (to - from) * i / 4, b, mods);
        release(b, to, mods);
        // Runs anything the release queued, such as a context menu or deferred edits, before the
        // caller asserts.
        QCoreApplication::processEvents();
    }
    static void wheel(QPoint at, int delta)
    {
        QWidget* vp = s_view->viewport();
        // Only the angle delta is set, with no pixel delta. One standard wheel notch is 120.
        QWheelEvent event(QPointF(at), QPointF(vp->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(vp, &event);
    }

    // The widget box of the view's pixels where a hover pick hits a model
    // (an 8-pixel grid): how the camera shows the models.
    static QRect modelBox()
    {
        const int w = s_view->viewport()->width();
        const int h = s_view->viewport()->height();
        QRect box;
        // Samples every 8th pixel in GL coordinates and unions 1x1 widget rectangles at the hits.
        // The box edges are therefore only accurate to about 8 pixels, which sets the drag
        // tolerances below. With no hit the result stays an empty QRect.
        for (int y = 0; y < h; y += 8)
            for (int x = 0; x < w; x += 8)
                if (graph()->pointPick(x, y, true))
                    box |= QRect(toWidget(QPoint(x, y)), QSize(1, 1));
        return box;
    }
    // A widget point on a model, and one on empty space.
    QPoint onModel() const
    {
        const QPoint gl = findModelPoint();
        // The GL point found is expected to have a non-negative x before it is flipped to widget
        // coordinates.
        EXPECT_GE(gl.x(), 0);
        return toWidget(gl);
    }
    // A fixed point near the top-left corner that the tests treat as empty space.
    static QPoint empty() { return QPoint(12, 12); }
    // Lets the view draw the frames asked for so far.
    static void paintNow()
    {
        // repaint draws synchronously, and processEvents then delivers whatever that frame posted.
        s_view->viewport()->repaint();
        QCoreApplication::processEvents();
    }

    // One cube on the plate, picked.
    void loadCube(float x = -10, float y = -10)
    {
        TaskLoadFile load;
        // The running counter gives each cube its own file name (c0.stl, c1.stl, …), so loads in
        // one test do not reuse a path.
        load.setArgs({cube(QString("c%1.stl").arg(m_cubes++), x, y)}, graph::GTimeParam(), false);
        ASSERT_TRUE(runTask(&load));
    }
    static QVector3D pickedPos()
    {
        float x = 0, y = 0, z = 0;
        // Reads the picked model's position through out-parameters.
        graph()->getPickedModelPos(x, y, z);
        return QVector3D(x, y, z);
    }

    int m_cubes = 0;
};

TESTKIT_SUITE_SHARES_PROCESS(SceneInputTest);

TEST_F(SceneInputTest, ClicksPickAndAStillClickOnEmptySpaceUnpicks)
{
    loadCube();
    const QPoint model = onModel();
    struct Case {
        const char* name;
        std::function<void()> input;
        int picked;
    };
    // The cases run in order on one shared state, and each expectation depends on the ones before
    // it. For example, the Ctrl-click case keeps the pick made by the plain click just before it.
    const Case cases[] = {
        {"click on empty space", [] { click(Qt::LeftButton, empty()); }, 0},
        {"click on the model", [&] { click(Qt::LeftButton, model); }, 1},
        {"Ctrl click on empty space keeps the pick", [] { click(Qt::LeftButton, empty(), Qt::ControlModifier); },
         1},
        {"press and release elsewhere on empty space keeps the pick",
         [] {
             press(Qt::LeftButton, empty());
             // The release is one pixel away from the press, so it is not a still click and must
             // not unpick.
             release(Qt::LeftButton, empty() + QPoint(0, 1));
         },
         1},
        {"right click on empty space keeps the pick", [] { click(Qt::RightButton, empty()); }, 1},
        {"click on empty space again", [] { click(Qt::LeftButton, empty()); }, 0},
        {"Ctrl click on the model adds it", [&] { click(Qt::LeftButton, model, Qt::ControlModifier); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.input();
        // A right click may open the context menu. It is hidden so it cannot swallow the next
        // case's events.
        scene()->contextMenu().hide();
        EXPECT_EQ(graph()->getPickedModelCnt(), c.picked);
    }
}

TEST_F(SceneInputTest, DragsFollowTheFirstMatchingRuleByModeToolAndModifiers)
{
    enum Outcome { Pan, Orbit, MoveModel, LiftModel, Nothing };
    struct Case {
        const char* name;
        int uiMode;
        int editMode;
        Qt::MouseButton button;
        Qt::KeyboardModifiers mods;
        bool fromModel;
        Outcome outcome;
    };
    // The "move tool, left from empty space" case expects the picked model to move even though the
    // drag starts off it.
    const Case cases[] = {
        {"view tool, left", UiModeModel, EditView, Qt::LeftButton, Qt::NoModifier, false, Pan},
        {"view tool, Shift left", UiModeModel, EditView, Qt::LeftButton, Qt::ShiftModifier, false, Orbit},
        {"view tool, Ctrl Shift left is no Shift", UiModeModel, EditView, Qt::LeftButton,
         Qt::ControlModifier | Qt::ShiftModifier, false, Pan},
        {"right", UiModeModel, EditView, Qt::RightButton, Qt::NoModifier, false, Orbit},
        {"Shift right", UiModeModel, EditView, Qt::RightButton, Qt::ShiftModifier, false, Pan},
        {"Ctrl right", UiModeModel, EditMove, Qt::RightButton, Qt::ControlModifier, false, Orbit},
        {"middle", UiModeModel, EditMove, Qt::MiddleButton, Qt::NoModifier, false, Pan},
        {"Shift middle", UiModeModel, EditMove, Qt::MiddleButton, Qt::ShiftModifier, false, Pan},
        {"move tool, left on the model", UiModeModel, EditMove, Qt::LeftButton, Qt::NoModifier, true, MoveModel},
        {"move tool, Shift left lifts", UiModeModel, EditMove, Qt::LeftButton, Qt::ShiftModifier, true, LiftModel},
        {"move tool, left from empty space", UiModeModel, EditMove, Qt::LeftButton, Qt::NoModifier, false,
         MoveModel},
        {"cut tool across X, left", UiModeModel, EditCut, Qt::LeftButton, Qt::NoModifier, false, Pan},
        {"cut tool across X, Shift left", UiModeModel, EditCut, Qt::LeftButton, Qt::ShiftModifier, false, Orbit},
        {"G-code preview, left", UiModeGcode, EditMove, Qt::LeftButton, Qt::NoModifier, false, Pan},
        {"wiping-tower editing, right", UiModePrimeTower, EditView, Qt::RightButton, Qt::NoModifier, false, Orbit},
    };
    loadCube();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case resets the camera, mode, pick and edit tool. Measurements are taken in model
        // mode before switching to the case's own UI mode.
        graph()->setHomeView();
        ui()->setUiMode(UiModeModel, nullptr);
        graph()->pickAll();
        ui()->setModelEditMode(c.editMode, nullptr);
        // Move cases start on the cube. The others start at a fixed point the tests treat as empty
        // space.
        const QPoint from = c.fromModel ? onModel() : QPoint(150, 380);
        const QRect before = modelBox();
        const QVector3D pos = pickedPos();
        ASSERT_EQ(graph()->getPickedModelCnt(), 1);
        ui()->setUiMode(c.uiMode, nullptr);
        // Redraws are counted for every case but are checked only for the Nothing outcome.
        QSignalSpy redraws(graph(), &GraphMgr::sceneUpdated);

        // Every drag has the same offset of (60, -30), a Manhattan length of 90, well above the
        // 30-pixel pan threshold below.
        drag(c.button, from, from + QPoint(60, -30), c.mods);

        // Switches back to model mode first, because the box and the pick are measured there in
        // every case.
        ui()->setUiMode(UiModeModel, nullptr);
        scene()->contextMenu().hide();
        const QVector3D moved = pickedPos() - pos;
        const QRect after = modelBox();
        switch (c.outcome) {
        case Pan:
            // The whole picture shifts with the pointer, keeping its size.
            EXPECT_LE(std::abs(after.width() - before.width()), 8) << before.width() << " " << after.width();
            EXPECT_LE(std::abs(after.height() - before.height()), 8);
            EXPECT_GT((after.center() - before.center()).manhattanLength(), 30);
            EXPECT_LT(moved.length(), 1e-3f);
            break;
        case Orbit:
            // Turned about the middle of the plate: the cube stays in place
            // and shows another silhouette.
            EXPECT_NE(after.size(), before.size());
            // An orbit about the plate middle may shift the silhouette's centre a little, so up to
            // 16 pixels (two grid steps) is allowed.
            EXPECT_LT((after.center() - before.center()).manhattanLength(), 16);
            EXPECT_LT(moved.length(), 1e-3f);
            break;
        case MoveModel:
            // A plain move stays on the plate: it changes x and y but not z.
            EXPECT_GT(QVector2D(moved.x(), moved.y()).length(), 1.0f);
            EXPECT_LT(std::abs(moved.z()), 1e-3f);
            break;
        // The Shift variant changes height instead.
        case LiftModel:
            EXPECT_GT(std::abs(moved.z()), 1.0f);
            break;
        case Nothing:
            EXPECT_EQ(after, before);
            EXPECT_LT(moved.length(), 1e-3f);
            EXPECT_TRUE(redraws.isEmpty());
            break;
        }
    }
}

TEST_F(SceneInputTest, LeftDragInTheMoveToolWithNothingPickedDoesNothing)
{
    loadCube();
    ui()->setModelEditMode(EditMove, nullptr);
    click(Qt::LeftButton, empty());
    // The still click on empty space has unpicked the cube, so the move tool has nothing to carry.
    ASSERT_EQ(graph()->getPickedModelCnt(), 0);
    const QRect before = modelBox();
    QSignalSpy edits(graph(), &GraphMgr::projEdited);
    drag(Qt::LeftButton, QPoint(150, 380), QPoint(210, 350));
    EXPECT_EQ(modelBox(), before);
    EXPECT_TRUE(edits.isEmpty());
    // No model drag may be left running after the release.
    EXPECT_FALSE(scene()->isDraggingModel());
}

TEST_F(SceneInputTest, CtrlDragPicksByRectangleAndAnEmptyRectanglePicksNothing)
{
    loadCube();
    const QRect box = modelBox();
    click(Qt::LeftButton, empty());
    ASSERT_EQ(graph()->getPickedModelCnt(), 0);
    // A rectangle that starts and ends where it began picks nothing.
    press(Qt::LeftButton, empty(), Qt::ControlModifier);
    // The first move away from the press starts drawing the pick rectangle.
    moveTo(box.bottomRight() + QPoint(10, 10), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_TRUE(scene()->painter().isDrawingPickRect());
    // Returning to the press point makes the rectangle zero-sized before it is released.
    moveTo(empty(), Qt::LeftButton, Qt::ControlModifier);
    release(Qt::LeftButton, empty(), Qt::ControlModifier);
    EXPECT_FALSE(scene()->painter().isDrawingPickRect());
    EXPECT_EQ(graph()->getPickedModelCnt(), 0);
    // Dragged from right to left over the model.
    drag(Qt::LeftButton, box.bottomRight() + QPoint(15, 15), box.topLeft() - QPoint(15, 15), Qt::ControlModifier);
    EXPECT_EQ(graph()->getPickedModelCnt(), 1);
}

TEST_F(SceneInputTest, CutToolDrawsALineIntoACutPlaneAndADoubleClickStartsTheCut)
{
    loadCube();
    ui()->setModelEditMode(EditCut, nullptr);
    // Manual cut direction is what lets a drawn line define the plane.
    ui()->setModelCutDir(CutManual, nullptr);
    const QRect box = modelBox();
    QSignalSpy cutMoved(graph(), &GraphMgr::cutPosChanged);
    // An unmoved line adds no plane.
    press(Qt::LeftButton, QPoint(box.center().x(), box.top() - 30));
    release(Qt::LeftButton, QPoint(box.center().x(), box.top() - 30));
    EXPECT_TRUE(cutMoved.isEmpty());
    // That still click on empty space unpicked the model.
    EXPECT_EQ(graph()->getPickedModelCnt(), 0);
    // The still click above unpicked the cube, and a line only becomes a plane with a picked
    // model.
    graph()->pickAll();
    // A vertical line from 30 pixels above the model box to 30 below crosses the whole cube.
    drag(Qt::LeftButton, QPoint(box.center().x(), box.top() - 30), QPoint(box.center().x(), box.bottom() + 30));
    EXPECT_EQ(cutMoved.count(), 1);
    EXPECT_FALSE(scene()->painter().isDrawingCutLine());
    EXPECT_TRUE(Singleton<CutDlgAid>::instance()->isReadyDrawPlane());

    // A double click on the picked model starts the cut: the model gives way to its parts.
    graph()->pickAll();
    // The double-click event is followed by its release, as a real double click ends.
    mouse(QEvent::MouseButtonDblClick, onModel(), Qt::LeftButton, Qt::LeftButton);
    release(Qt::LeftButton, onModel());
    // The cut runs as a task, so the part count is only checked once the worker has settled.
    ASSERT_TRUE(settle());
    EXPECT_EQ(graph()->getModelCnt(), 2);
    EXPECT_FALSE(Singleton<CutDlgAid>::instance()->isReadyDrawPlane());
    // Not without a picked model.
    graph()->clearPickedModel();
    // Watches for any task starting, since with nothing picked the double click must not start the
    // cut at all.
    QSignalSpy started(tasks(), &TaskMgr::taskStarted);
    mouse(QEvent::MouseButtonDblClick, empty(), Qt::LeftButton, Qt::LeftButton);
    release(Qt::LeftButton, empty());
    ASSERT_TRUE(settle());
    EXPECT_TRUE(started.isEmpty());
}

TEST_F(SceneInputTest, WheelZoomsAtTheCursorByPowersOfOnePointOne)
{
    struct Case {
        int delta;
        float factor;
    };
    // The factor is 1.1 raised to delta/120. For example, 60 is half a notch, giving the square
    // root of 1.1 ≈ 1.0488088, and -240 gives 1/1.21.
    const Case cases[] = {{120, 1.1f}, {-120, 1.0f / 1.1f}, {-240, 1.0f / 1.21f}, {240, 1.21f}, {60, 1.0488088f}};
    for (const Case& c : cases)
        EXPECT_NEAR(GraphicsScene::wheelFactor(c.delta), c.factor, 1e-6f) << c.delta;
    // One notch must give exactly 1.1 with no rounding error.
    EXPECT_EQ(GraphicsScene::wheelFactor(120), 1.1f);

    const QString big = path("big.stl");
    // A 60 mm box fills much of the view, so a zoom changes its sampled width by far more than the
    // 8-pixel grid.
    writeBoxStl(big, -30, -30, 0, 30, 30, 60);
    TaskLoadFile load;
    load.setArgs({big}, graph::GTimeParam(), false);
    ASSERT_TRUE(runTask(&load));
    const QRect before = modelBox();
    wheel(before.center(), 240);
    const QRect closer = modelBox();
    EXPECT_GT(closer.width(), before.width());
    // Zooming out four notches from the twice-zoomed view leaves a net factor of 1.21/1.4641 =
    // 1/1.21, so the box ends smaller than at the start.
    wheel(before.center(), -480);
    EXPECT_LT(modelBox().width(), before.width());
}

TEST_F(SceneInputTest, RightClickOpensTheContextMenuButARightDragDoesNot)
{
    loadCube();
    click(Qt::RightButton, empty());
    // The menu may appear only after queued events run, so the test spins for it instead of
    // checking once.
    EXPECT_TRUE(spinUntil([] { return scene()->contextMenu().isVisible(); }, 30000));
    scene()->contextMenu().hide();
    // A right drag orbits and must not open the menu on release.
    drag(Qt::RightButton, QPoint(200, 300), QPoint(260, 300));
    QCoreApplication::processEvents();
    EXPECT_FALSE(scene()->contextMenu().isVisible());
    // Nor in another mode.
    ui()->setUiMode(UiModeGcode, nullptr);
    click(Qt::RightButton, empty());
    QCoreApplication::processEvents();
    EXPECT_FALSE(scene()->contextMenu().isVisible());
}

TEST_F(SceneInputTest, HoverRedrawsOnlyWhenTheHighlightChanges)
{
    loadCube();
    const QPoint model = onModel();
    // A picked model looks the same under the pointer: hover an unpicked one.
    click(Qt::LeftButton, empty());
    // Each move is followed by the frames it asked for.
    const auto hoverAt = [](QPoint at) {
        moveTo(at);
        paintNow();
    };
    // The hover starts on empty space before the spy, so the first counted move is the one
    // entering the model.
    hoverAt(empty());
    QSignalSpy redraws(graph(), &GraphMgr::sceneUpdated);
    hoverAt(model);
    EXPECT_EQ(redraws.count(), 1);
    // Moving within the model and back keeps the same highlight, so the count stays at one.
    hoverAt(model + QPoint(1, 0));
    hoverAt(model);
    EXPECT_EQ(redraws.count(), 1);
    // Leaving the model removes the highlight, which is the second redraw.
    hoverAt(empty());
    EXPECT_EQ(redraws.count(), 2);
    // Nothing is hovered in the preview.
    ui()->setUiMode(UiModeGcode, nullptr);
    redraws.clear();
    hoverAt(model);
    hoverAt(empty());
    EXPECT_TRUE(redraws.isEmpty());
}

TEST_F(SceneInputTest, TowerToolsPreviewAddAndDeleteAndNeverPan)
{
    loadCube();
    const QPoint spot = onModel();
    // The towers take the models' height: the cube stays, away from the spot.
    graph()->movePickedModel(45, 45, 0);
    const QRect before = modelBox();
    ui()->setUiMode(UiModePrimeTower, nullptr);
    ui()->setPrimeTowerEditMode(TowerAddRight, nullptr);
    QSignalSpy redraws(graph(), &GraphMgr::sceneUpdated);
    moveTo(spot);
    // Entering the view with a tower tool redraws once to show the tower preview.
    EXPECT_EQ(redraws.count(), 1);  // the preview follows the pointer
    // A drag with a tower tool places a tower where it was pressed; it does not pan.
    drag(Qt::LeftButton, spot, spot + QPoint(40, 0));
    EXPECT_EQ(graph()->getPrimeTowerCnt(), 1);
    // The view is compared in model mode, where the box was first measured: an unchanged box means
    // the drag did not pan.
    ui()->setUiMode(UiModeModel, nullptr);
    EXPECT_EQ(modelBox(), before);
    ui()->setUiMode(UiModePrimeTower, nullptr);
    // Lets the view draw the new tower before the delete click.
    paintNow();
    ui()->setPrimeTowerEditMode(TowerDelete, nullptr);
    click(Qt::LeftButton, spot);
    EXPECT_EQ(graph()->getPrimeTowerCnt(), 0);
    // Towers do not wait for the worker.
    ui()->setPrimeTowerEditMode(TowerAddLeft, nullptr);
    std::atomic<bool> release{false};
    FnTask blocker(tasks(), [&release](FnTask&) {
        while (!release)
            QThread::msleep(1);  // pacing until released
    });
    // The blocker holds the worker until the flag is set, so the next click happens while a task
    // is running.
    ASSERT_TRUE(tasks()->doTask(&blocker));
    click(Qt::LeftButton, spot);
    release = true;
    // The flag is set before settling, otherwise the blocker would never finish and settle would
    // fail.
    ASSERT_TRUE(settle());
    EXPECT_EQ(graph()->getPrimeTowerCnt(), 1);
}

TEST_F(SceneInputTest, FocusLossEndsEveryDragWithoutItsEffect)
{
    loadCube();
    ui()->setModelEditMode(EditMove, nullptr);
    const QPoint model = onModel();
    QSignalSpy edits(graph(), &GraphMgr::projEdited);
    press(Qt::LeftButton, model);
    moveTo(model + QPoint(20, 0), Qt::LeftButton);
    // Two steps are needed: the press on the picked model and a move, before the scene reports a
    // model drag.
    ASSERT_TRUE(scene()->isDraggingModel());
    // Drops edits emitted while the drag started, so only the focus loss's effect is counted.
    edits.clear();
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    // Focus events go to the scene object itself, not the viewport.
    QCoreApplication::sendEvent(scene(), &out);
    EXPECT_FALSE(scene()->isDraggingModel());
    EXPECT_EQ(edits.count(), 1);  // the drag's end
    // This release arrives after the drag has already ended, and the test does not expect it to
    // count as one.
    release(Qt::LeftButton, model + QPoint(20, 0));

    // A rectangle being drawn is dropped without a pick.
    click(Qt::LeftButton, empty());
    press(Qt::LeftButton, empty(), Qt::ControlModifier);
    moveTo(modelBox().bottomRight() + QPoint(20, 20), Qt::LeftButton, Qt::ControlModifier);
    ASSERT_TRUE(scene()->painter().isDrawingPickRect());
    QCoreApplication::sendEvent(scene(), &out);
    EXPECT_FALSE(scene()->painter().isDrawingPickRect());
    release(Qt::LeftButton, modelBox().bottomRight() + QPoint(20, 20), Qt::ControlModifier);
    // The release after the focus loss must not pick with the dropped rectangle.
    EXPECT_EQ(graph()->getPickedModelCnt(), 0);
}

TEST_F(SceneInputTest, FocusLossDropsATreeSupportBeingPlaced)
{
    ui()->setUiMode(UiModeSupport, nullptr);
    // No mouse input can put the scene into support adding at this point, so the test-access
    // helper sets the state directly.
    GraphicsSceneTestAccess::setAddingSupport(scene(), true);
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(scene(), &out);
    EXPECT_FALSE(scene()->isAddingSupport());
}

TEST_F(SceneInputTest, FocusLossDuringATreeDragLeavesTheNextReleaseWithoutEffect)
{
    loadCube();
    const QPoint at = onModel();
    // Support type 0 maps to tree supports, as the parameter test below checks.
    Singleton<ConfigMgr>::instance()->support.type = 0;
    ui()->setUiMode(UiModeSupport, nullptr);
    ui()->setSupportEditMode(SupportAdd, nullptr);
    QSignalSpy edits(graph(), &GraphMgr::projEdited);

    // A drag kept whole ends by trying to place the tree support.
    drag(Qt::LeftButton, at, at + QPoint(0, 40));
    EXPECT_FALSE(scene()->isAddingSupport());
    EXPECT_EQ(edits.count(), 1);

    // Broken by a focus loss (a dialog, say): the next release anywhere places nothing.
    edits.clear();
    press(Qt::LeftButton, at);
    moveTo(at + QPoint(0, 20), Qt::LeftButton);
    // A press on the model plus a move puts the scene into the adding state.
    ASSERT_TRUE(scene()->isAddingSupport());
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(scene(), &out);
    EXPECT_FALSE(scene()->isAddingSupport());
    release(Qt::LeftButton, at + QPoint(0, 40));
    // Runs anything the release queued before the counts are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(edits.count(), 0);
    EXPECT_EQ(graph()->getModelSupportCnt(), 0);
}

TEST_F(SceneInputTest, ParameterRecordsComeFromTheSettings)
{
    ConfigMgr* config = Singleton<ConfigMgr>::instance();
    // Sets every support setting in one record. The checks below compare each resulting parameter
    // field with these settings.
    config->support = CfgSupport{0, 50, 1.5, 7, 0.3, 2, true};
    support::SupportParam tree = GraphicsScene::getSupportParam();
    EXPECT_EQ(tree.type, support::Tree);
    EXPECT_EQ(tree.overhangAngle, 50.0f);
    EXPECT_EQ(tree.postSize, 1.5f);
    EXPECT_EQ(tree.baseSize, 7.0f);
    EXPECT_EQ(tree.tipLayers, 3);
    EXPECT_EQ(tree.baseLayers, 1);
    EXPECT_TRUE(tree.touchPlatOnly);
    // Switching only the type to 1 selects line supports. Their point spacing is not among the
    // values set above.
    config->support.type = 1;
    const support::SupportParam line = GraphicsScene::getSupportParam();
    EXPECT_EQ(line.type, support::Line);
    EXPECT_EQ(line.pointSpacing, 0.2f);
    EXPECT_EQ(line.postSize, 2.0f);

    // The first tower setting is not among the fields checked.
    config->primeTower = CfgPrimeTower{2, 12.5, 30, 1.5};
    const graph::PrimeTowerParam tower = GraphicsScene::getPrimeTowerParam();
    EXPECT_EQ(tower.size, 12.5f);
    EXPECT_EQ(tower.baseSize, 30.0f);
    EXPECT_EQ(tower.thickness, 1.5f);
}

// The labels the edit manager gives for the running drag, painted over black.
int labelPixels()
{
    // A fresh GScenePainter is used, not the scene's. Any lit pixel therefore comes from the drag
    // state the labels are read from, not from the painter's own state.
    QImage image(640, 480, QImage::Format_ARGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        GScenePainter labels;
        labels.drawText(&painter, QRectF(0, 0, 640, 480));
    }
    int lit = 0;
    // Counts every pixel that is not pure black, which means any drawn label text.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            lit += image.pixel(x, y) != qRgb(0, 0, 0);
    return lit;
}

TEST_F(SceneInputTest, DragLabelsArePaintedOnlyDuringADrag)
{
    loadCube();
    ui()->setModelEditMode(EditMove, nullptr);
    EXPECT_EQ(labelPixels(), 0);
    const QPoint model = onModel();
    press(Qt::LeftButton, model);
    // Two moves make sure the drag is under way and has labels before measuring.
    moveTo(model + QPoint(10, 0), Qt::LeftButton);
    moveTo(model + QPoint(30, 0), Qt::LeftButton);
    ASSERT_TRUE(scene()->isDraggingModel());
    QVector<graph::TextInfo> texts;
    graph()->getDragText(texts);
    EXPECT_FALSE(texts.isEmpty());
    EXPECT_GT(labelPixels(), 20);
    release(Qt::LeftButton, model + QPoint(30, 0));
    // After the release the same drawing must leave the image all black.
    EXPECT_EQ(labelPixels(), 0);
}

// A slice that runs until the test lets it end.
class HeldSlice : public TaskSlice {
public:
    explicit HeldSlice(TaskMgr* worker) : TaskSlice(worker) {}
    void run() override
    {
        while (!release)
            QThread::msleep(1);  // pacing until released
    }
    // Atomic because run polls it on the worker thread while the test thread sets it.
    std::atomic<bool> release{false};
};

TEST_F(SceneInputTest, ModelDragsAndCutLinesWaitForARunningSlice)
{
    loadCube();
    const QPoint model = onModel();
    struct Case {
        const char* name;
        bool slicing;
        int editMode;
        bool moves;
        bool drawsCutLine;
    };
    // The cases vary whether the busy worker is running a slice or another task. Model moves wait
    // only for a slice, while cut lines wait for any running task.
    const Case cases[] = {
        {"move tool, another task running", false, EditMove, true, false},
        {"move tool, slicing", true, EditMove, false, false},
        {"cut line, another task running", false, EditCut, false, true},
        {"cut line, slicing", true, EditCut, false, false},
    };
    ui()->setModelCutDir(CutManual, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        graph()->pickAll();
        ui()->setModelEditMode(c.editMode, nullptr);
        // Both tasks are rebuilt for each case. Only the one chosen by the case is handed to the
        // worker.
        HeldSlice slice(tasks());
        std::atomic<bool> done{false};
        FnTask other(tasks(), [&done](FnTask&) {
            while (!done)
                QThread::msleep(1);  // pacing until released
        });
        ASSERT_TRUE(tasks()->doTask(c.slicing ? static_cast<TaskBase*>(&slice) : &other));
        // SliceRun reports a running slice only when the held task is a TaskSlice.
        EXPECT_EQ(Singleton<SliceRun>::instance()->running(), c.slicing);
        const QVector3D before = pickedPos();
        press(Qt::LeftButton, model);
        moveTo(model + QPoint(20, 0), Qt::LeftButton);
        moveTo(model + QPoint(40, 0), Qt::LeftButton);
        EXPECT_EQ(scene()->painter().isDrawingCutLine(), c.drawsCutLine);
        release(Qt::LeftButton, model + QPoint(40, 0));
        EXPECT_EQ((pickedPos() - before).length() > 1.0f, c.moves);
        // Both flags are set because only one of the two tasks was started. settle must then
        // finish before the loop ends the locals the worker is running.
        slice.release = true;
        done = true;
        ASSERT_TRUE(settle());
        // Removes any cut plane and undoes the move, so the next case starts with the cube where
        // this one found it.
        graph()->removeCutPlane();
        if (c.moves)
            graph()->undoEdit();
    }
}

TEST_F(SceneInputTest, PressesAndDoubleClicksActByTool)
{
    loadCube();
    const QPoint model = onModel();
    // Reproduces a real double click: a press and release, then the double-click event and its
    // release.
    const auto doubleClick = [](QPoint at) {
        press(Qt::LeftButton, at);
        release(Qt::LeftButton, at);
        mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        release(Qt::LeftButton, at);
    };

    // A double click on a model in model editing keeps the view.
    const QRect box = modelBox();
    // In model editing the double click must not refocus or move the camera.
    doubleClick(model);
    EXPECT_EQ(modelBox(), box);

    // The lay-flat tool marks the face under a press and lays it down on a
    // double click.
    ui()->setModelRotateMode(RotateFace, nullptr);
    ui()->setModelEditMode(EditRotate, nullptr);
    {
        // Logs the graph manager's signals by name, so the checks can look for particular ones.
        OrderLog log;
        logGraphSignals(log);
        press(Qt::LeftButton, model);
        release(Qt::LeftButton, model);
        EXPECT_TRUE(log.lines.contains("sceneUpdated"));
        // Clears the log so the double-click checks see only its own signals.
        log.lines.clear();
        mouse(QEvent::MouseButtonDblClick, model, Qt::LeftButton, Qt::LeftButton);
        release(Qt::LeftButton, model);
        EXPECT_TRUE(log.lines.contains("pickedModelScaled")) << log.lines.join(' ').toStdString();
        EXPECT_TRUE(log.lines.contains("projEdited"));
    }
    ui()->setModelRotateMode(RotateFree, nullptr);

    // With a plane across the model, a press on it drags the plane.
    ui()->setModelEditMode(EditCut, nullptr);
    ui()->setModelCutDir(CutX, nullptr);
    graph()->pickAll();
    graph()->addCutPlane(graph::CPT_AXIS_X);
    // Draws the new plane before the press looks for a spot on the model.
    paintNow();
    const QPoint onPlane = onModel();
    QSignalSpy cutMoved(graph(), &GraphMgr::cutPosChanged);
    press(Qt::LeftButton, onPlane);
    ASSERT_TRUE(scene()->isDraggingCutPlane());
    // Moving the pressed plane emits at least one position change.
    moveTo(onPlane + QPoint(25, 0), Qt::LeftButton);
    EXPECT_GE(cutMoved.count(), 1);
    release(Qt::LeftButton, onPlane + QPoint(25, 0));
    EXPECT_FALSE(scene()->isDraggingCutPlane());
    // After the drag the plane no longer sits at distance zero.
    EXPECT_NE(graph()->getCutPlaneDist(), 0.0f);
}

}  // namespace
