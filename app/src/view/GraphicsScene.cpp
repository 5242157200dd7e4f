/*
 * Turns mouse, wheel, key and focus events on the 3D view into graph manager calls chosen by the
 * UI and edit modes in the UI state. A press picks or places something. A move continues or starts
 * one drag (model, cut line, pick rectangle, cut plane, tree support) or moves the camera, and a
 * release ends whatever drag the flags mark as running. Painting renders the 3D frame, reusing the
 * kept frame when nothing changed, then the 2D overlays. During slow camera moves, scene updates
 * are held and drawn after a rest timer or on release.
 */
#include "view/GraphicsScene.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QKeyEvent>
#include <QMetaObject>

#include <cmath>
#include <new>

#include "sidemenu/CutDlgAid.h"
#include "back/base/TaskMgr.h"
#include "back/base/TextMgr.h"
#include "back/core/ConfigMgr.h"
#include "back/core/GraphMgr.h"
#include "back/core/MainWndAid.h"
#include "back/core/UiStateMgr.h"
#include "back/tasks/ModelTasks.h"
#include "back/tasks/SliceRun.h"
#include "kit/MsgBox.h"

namespace {

bool isBusy()
{
    return Singleton<TaskMgr>::instance()->isBusy();
}

// Modifiers and buttons match only exactly: Ctrl+Shift is neither Ctrl nor Shift.
bool isCtrl(Qt::KeyboardModifiers m)
{
    return m == Qt::ControlModifier;
}

bool isShift(Qt::KeyboardModifiers m)
{
    return m == Qt::ShiftModifier;
}

}  // namespace

GraphicsScene::GraphicsScene()
    : QGraphicsScene(nullptr)
    , m_contextMenu(nullptr)
{
    GraphMgr* graph = graphMgr();
    // The rest timer fires once, kRestMs after the last held update, and draws the held frame.
    m_rest.setSingleShot(true);
    m_rest.setInterval(kRestMs);
    connect(&m_rest, &QTimer::timeout, this, &GraphicsScene::drawHeldFrame);
    // While a camera step holds frames, an update only marks the frame held and restarts the
    // timer, so a burst of steps ends in one redraw after the rest.
    connect(graph, &GraphMgr::sceneUpdated, this, [this]() {
        if (m_holdFrame) {
            m_frameHeld = true;
            m_rest.start();
        } else {
            update(QRectF());
        }
    });
    TaskMgr* tasks = Singleton<TaskMgr>::instance();
    // The graph's keep-frame flag follows the task manager: set on each task start, cleared on
    // each stop.
    connect(tasks, &TaskMgr::taskStarted, this, [graph](TaskBase*) { graph->setKeepFrame(true); });
    connect(tasks, &TaskMgr::taskStoped, this, [graph](TaskBase*) { graph->setKeepFrame(false); });
}

QPointF GraphicsScene::getGLPos(QPointF p) const
{
    // Scene y grows downward and GL y upward: in a scene 600 high, scene y 100 becomes 500.
    return QPointF(p.x(), sceneRect().height() - p.y());
}

support::SupportParam GraphicsScene::getSupportParam()
{
    return toSupportParam(Singleton<ConfigMgr>::instance()->support);
}

graph::PrimeTowerParam GraphicsScene::getPrimeTowerParam()
{
    const CfgPrimeTower& cfg = Singleton<ConfigMgr>::instance()->primeTower;
    graph::PrimeTowerParam param;
    param.size = float(cfg.size);
    param.baseSize = float(cfg.baseSize);
    param.thickness = float(cfg.thickness);
    return param;
}

float GraphicsScene::wheelFactor(int delta)
{
    // One wheel notch (120) scales by 1.1; a delta of -240 gives 1.1^-2, about 0.826.
    return powf(1.1f, float(delta) / 120.0f);
}

void GraphicsScene::renderScene()
{
    graphMgr()->render();
}

bool GraphicsScene::renderKeptScene()
{
    return graphMgr()->renderKeptFrame();
}

void GraphicsScene::drawBackground(QPainter* painter, const QRectF& rect)
{
    Q_UNUSED(painter);
    Q_UNUSED(rect);
    const quint64 changes = graphMgr()->sceneChanges();
    // The kept frame is reused only when no input marked the frame stale, the change count matches
    // the last render and the graph can redraw its kept frame. Otherwise a full render follows.
    if (!m_frameStale && changes == m_drawnChanges && renderKeptScene())
        return;
    // This frame shows the camera as it is: a held one is drawn with it.
    m_rest.stop();
    m_frameHeld = false;
    try {
        // Marked stale before rendering so that a render that throws leaves the next paint doing a
        // full render instead of reusing a frame.
        m_frameStale = true;
        QElapsedTimer clock;
        clock.start();
        renderScene();
        // The render time feeds cameraStep's choice to hold frames.
        m_frameMs = clock.elapsed();
        m_drawnChanges = changes;
        m_frameStale = false;
    } catch (const std::bad_alloc&) {
        // On memory exhaustion the model that could not be rendered is removed. The error box is
        // queued, at most one at a time, so it is not opened from inside painting.
        graphMgr()->removeUnrenderableModel();
        if (!m_oomBoxPending) {
            m_oomBoxPending = true;
            QMetaObject::invokeMethod(this, [this]() { showOutOfMemory(); }, Qt::QueuedConnection);
        }
    }
}

void GraphicsScene::drawForeground(QPainter* painter, const QRectF& rect)
{
    m_painter.draw(painter, rect);
}

void GraphicsScene::showOutOfMemory()
{
    MsgBox::critical(Singleton<MainWndAid>::instance()->mainWnd(), TextMgr::text(Tx13_Error),
                     TextMgr::text(Tx641_OutOfMemory));
    // Cleared only once the box returns, so failures meanwhile queue no further boxes.
    m_oomBoxPending = false;
}

// ---- press -----------------------------------------------------------------

void GraphicsScene::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mousePressEvent(event);
    // A press accepted by an item never reaches the 3D view.
    if (event->isAccepted())
        return;
    // Any press makes the next paint render fully.
    m_frameStale = true;
    if (event->button() == Qt::LeftButton)
        leftPress(event);
}

void GraphicsScene::leftPress(QGraphicsSceneMouseEvent* event)
{
    GraphMgr* graph = graphMgr();
    UiStateMgr* ui = uiState();
    const QPointF p = getGLPos(event->scenePos());
    const int x = int(p.x());
    const int y = int(p.y());
    const bool ctrl = isCtrl(event->modifiers());
    // Ctrl selects pick mode 1, otherwise 0, before any pick below.
    graph->setPickMode(graph::PickMode(ctrl ? 1 : 0));

    switch (ui->uiMode()) {
    case UiModeModel:
        // Whether the press hit something decides, on release, whether a still click clears the
        // selection, and on double click whether the view mode changes.
        m_pressHit = graph->pointPick(x, y, false);
        if (ui->modelEditMode() == EditRotate && ui->modelRotateMode() == RotateFace) {
            graph->highlightPickedFacet(x, y);
        } else if (m_pressHit && ui->modelEditMode() == EditCut) {
            // Only a press on something in cut mode can grab the cut plane; a failed grab leaves a
            // move free to draw a line or pan.
            if (graph->beginDragCutPlane(float(p.x()), float(p.y())))
                m_draggingCutPlane = true;
        }
        break;
    case UiModeGcode:
        break;
    case UiModeSupport: {
        // No support edits while a task runs.
        if (isBusy())
            break;
        const int mode = ui->supportEditMode();
        // Support type 1 is added on the press itself; type 0 is placed by the drag in doDrag.
        if (!ctrl && mode == SupportAdd && Singleton<ConfigMgr>::instance()->support.type == 1) {
            graph->addSupport(x, y, getSupportParam(), false);
        } else if (mode == SupportRemove && ctrl) {
            // Ctrl in remove mode only picks, ready for a rectangle pick; the support under the
            // point stays.
            m_pressHit = graph->pointPick(x, y, false);
        } else if (mode == SupportRemove) {
            graph->deleteSupport(x, y);
            // The hit flag is cleared after a delete, so an unmoved release counts as a still
            // click.
            m_pressHit = false;
        } else if (mode == SupportPick) {
            m_pressHit = graph->pointPickModel(x, y, false);
        }
        // Tree supports are placed by the drag rules.
        break;
    }
    case UiModePrimeTower:
        switch (ui->primeTowerEditMode()) {
        case TowerAdd:
            // The press passes false as the last argument where hover passes true for the same
            // call.
            graph->addPrimeTower(graph::_ET_NONE, x, y, getPrimeTowerParam(), false);
            break;
        case TowerAddRight:
            graph->addPrimeTower(graph::_ET_RIGHT, x, y, getPrimeTowerParam(), false);
            break;
        case TowerAddLeft:
            graph->addPrimeTower(graph::_ET_LEFT, x, y, getPrimeTowerParam(), false);
            break;
        default:
            // Any other tower mode deletes the tower under the point.
            graph->deletePrimeTower(x, y);
            break;
        }
        break;
    default:
        break;
    }
}

// ---- move ------------------------------------------------------------------

void GraphicsScene::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mouseMoveEvent(event);
    // A move that continues or starts a drag or camera step skips hover picking.
    if (!event->isAccepted() && doDrag(event))
        return;
    hover(event);
}

void GraphicsScene::hover(QGraphicsSceneMouseEvent* event)
{
    GraphMgr* graph = graphMgr();
    UiStateMgr* ui = uiState();
    const QPointF p = getGLPos(event->scenePos());
    const int x = int(p.x());
    const int y = int(p.y());
    const int mode = ui->uiMode();
    const int supportMode = ui->supportEditMode();
    // Remove mode hovers over supports as model mode hovers over models.
    if (mode == UiModeModel || (mode == UiModeSupport && supportMode == SupportRemove)) {
        graph->pointPick(x, y, true);
    } else if (mode == UiModeSupport && supportMode == SupportPick) {
        graph->pointPickModel(x, y, true);
    } else if (mode == UiModeSupport && supportMode == SupportAdd && !isBusy()) {
        // Ctrl turns the support preview off, as does support type 0.
        const bool preview =
            Singleton<ConfigMgr>::instance()->support.type != 0 && !isCtrl(event->modifiers());
        graph->mouseMoveForSupport(x, y, getSupportParam(), true, preview);
    } else if (mode == UiModePrimeTower) {
        switch (ui->primeTowerEditMode()) {
        case TowerAdd:
            graph->addPrimeTower(graph::_ET_NONE, x, y, getPrimeTowerParam(), true);
            break;
        case TowerAddRight:
            graph->addPrimeTower(graph::_ET_RIGHT, x, y, getPrimeTowerParam(), true);
            break;
        case TowerAddLeft:
            graph->addPrimeTower(graph::_ET_LEFT, x, y, getPrimeTowerParam(), true);
            break;
        // Delete mode highlights what is under the cursor, as model mode does.
        case TowerDelete:
            graph->pointPick(x, y, true);
            break;
        default:
            break;
        }
    }
}

bool GraphicsScene::doDrag(QGraphicsSceneMouseEvent* event)
{
    GraphMgr* graph = graphMgr();
    UiStateMgr* ui = uiState();
    const QPointF p = getGLPos(event->scenePos());
    const QPointF l = getGLPos(event->lastScenePos());
    // Positions are truncated to whole pixels for the graph calls; the cut plane and cut line keep
    // floats.
    const int px = int(p.x()), py = int(p.y());
    const int lx = int(l.x()), ly = int(l.y());

    // Buttons and modifiers compare exactly, so two buttons held together match none of the cases
    // below.
    const Qt::MouseButtons buttons = event->buttons();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool busy = isBusy();
    const bool slicing = Singleton<SliceRun>::instance()->running();
    const int mode = ui->uiMode();
    const int editMode = ui->modelEditMode();
    const int rotateMode = ui->modelRotateMode();
    const int cutDir = ui->modelCutDir();
    const int supportMode = ui->supportEditMode();
    const int towerMode = ui->primeTowerEditMode();
    const int supportType = Singleton<ConfigMgr>::instance()->support.type;
    const int picked = graph->getPickedModelCnt();
    const int supports = graph->getPickedModelSupportCnt();

    const bool left = buttons == Qt::LeftButton;
    const bool right = buttons == Qt::RightButton;
    const bool ctrl = isCtrl(modifiers);
    const bool shift = isShift(modifiers);
    // modelDrag, cutLine, treeAdd and towerAdd mark the modes in which a left drag belongs to a
    // tool rather than the camera.
    const bool modelDrag = mode == UiModeModel &&
                           (editMode == EditMove || editMode == EditScale ||
                            (editMode == EditRotate && rotateMode == RotateFree));
    const bool cutLine = mode == UiModeModel && editMode == EditCut && cutDir == CutManual;
    const bool treeAdd = mode == UiModeSupport && supportMode == SupportAdd && supportType == 0;
    const bool towerAdd = mode == UiModePrimeTower && (towerMode == TowerAddRight || towerMode == TowerAddLeft);

    // A drag already running takes every move until release or focus loss, and is checked before
    // any new drag can start.
    if (m_draggingModel) {
        // Shift is honoured in a drag only when the picked models have no supports or the edit
        // mode is not move.
        graph->dragPickedModel(px, py, shift && (supports == 0 || editMode != EditMove));
        return true;
    }
    if (m_painter.isDrawingCutLine()) {
        m_painter.moveCutLine(p);
        update(QRectF());
        return true;
    }
    if (m_painter.isDrawingPickRect()) {
        m_painter.movePickRect(p);
        update(QRectF());
        return true;
    }
    if (m_draggingCutPlane) {
        graph->dragCutPlane(float(p.x()), float(p.y()));
        return true;
    }
    if (m_addingSupport) {
        graph->dragPreviewSupport(px, py, getSupportParam());
        return true;
    }
    // The rectangle starts at the previous position, so the first step of the drag is not lost.
    if (ctrl && left && (mode == UiModeModel || (mode == UiModeSupport && supportMode == SupportRemove))) {
        m_painter.beginDrawPickRect(l);
        m_painter.movePickRect(p);
        return true;
    }
    // A model drag needs a picked model or hasSlc() true, and no slice running. It begins at the
    // previous position and catches up to the current one at once.
    if (left && modelDrag && !slicing && (picked > 0 || graph->hasSlc())) {
        graph->setPickMode(graph::PickMode(2));
        graph->beginDragPickedModel(lx, ly);
        graph->dragPickedModel(px, py, shift);
        m_draggingModel = true;
        return true;
    }
    // The manual cut line needs a picked model and no slice running.
    if (left && cutLine && picked > 0 && !slicing) {
        m_painter.beginDrawCutLine(l);
        m_painter.moveCutLine(p);
        return true;
    }
    if (left && treeAdd && !busy) {
        // The move is taken even when beginAddSupport fails, so a failed tree support start does
        // not pan the camera.
        if (graph->beginAddSupport(lx, ly)) {
            graph->dragPreviewSupport(px, py, getSupportParam());
            m_addingSupport = true;
        }
        return true;
    }
    // Orbit yaws by the x step and pitches by the inverted y step: from (100,200) to (110,195) it
    // yaws 10 and pitches 5.
    const auto pan = [=]() { graph->translate(px, py, lx, ly); };
    const auto orbit = [=]() {
        graph->yaw(float(px - lx));
        graph->pitch(float(ly - py));
    };
    // A middle drag always pans.
    if (buttons == Qt::MiddleButton) {
        cameraStep(pan);
        return true;
    }
    // A plain left drag pans, except in the tool modes.
    if (left && !shift && !modelDrag && !cutLine && !treeAdd && !towerAdd) {
        cameraStep(pan);
        return true;
    }
    if (right && shift) {
        cameraStep(pan);
        return true;
    }
    // Shift with left orbits, except where shift belongs to a model drag or cut line.
    if (left && shift && !modelDrag && !cutLine) {
        cameraStep(orbit);
        return true;
    }
    // Any other shift combination is left to hover.
    if (shift)
        return false;
    // A plain right drag orbits.
    if (right) {
        cameraStep(orbit);
        return true;
    }
    return false;
}

void GraphicsScene::cameraStep(const std::function<void()>& step)
{
    // A frame asked for at once would be drawn before the next step is even
    // read, and every step that came meanwhile would wait for it; the camera
    // itself moves at no cost.
    m_holdFrame = m_frameMs > m_followFrameMs;
    // Updates raised during the step see m_holdFrame and wait for the rest timer; clearing it
    // right after lets other updates draw at once.
    step();
    m_holdFrame = false;
}

void GraphicsScene::drawHeldFrame()
{
    // Nothing to do unless an update was held.
    if (!m_frameHeld)
        return;
    m_rest.stop();
    m_frameHeld = false;
    update(QRectF());
}

// ---- release ---------------------------------------------------------------

void GraphicsScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // A held frame is drawn first, so the final camera position shows without waiting for the
    // timer.
    drawHeldFrame();
    QGraphicsScene::mouseReleaseEvent(event);
    if (event->isAccepted())
        return;
    m_frameStale = true;
    if (event->button() == Qt::LeftButton) {
        leftRelease(event);
    } else if (event->button() == Qt::RightButton && uiState()->uiMode() == UiModeModel &&
               event->scenePos() == event->buttonDownScenePos(Qt::RightButton)) {
        // The menu opens only for a right click that did not move, so a right drag that orbits
        // does not open it.
        m_contextMenu.popup(QCursor::pos());
    }
}

void GraphicsScene::leftRelease(QGraphicsSceneMouseEvent* event)
{
    GraphMgr* graph = graphMgr();
    const int mode = uiState()->uiMode();
    const bool ctrl = isCtrl(event->modifiers());
    // Any real movement counts (the fuzzy comparison of QPointF).
    const bool moved = event->scenePos() != event->buttonDownScenePos(Qt::LeftButton);
    // A still click is a press that hit nothing and a release at the press point.
    const bool stillClick = !m_pressHit && !moved;

    // In support pick mode a still click clears model picks even with Ctrl; in model mode Ctrl
    // keeps them.
    if (mode == UiModeSupport && uiState()->supportEditMode() == SupportPick && stillClick)
        graph->clearPickedModel();
    else if (mode == UiModeModel && !ctrl && stillClick)
        graph->clearPickedModel();
    // Support picks are cleared by a still click without Ctrl in any support edit mode.
    if (mode == UiModeSupport && !ctrl && stillClick)
        graph->clearPickedSupports();

    if (m_draggingModel) {
        graph->endDragPickedModel();
        m_draggingModel = false;
    }
    if (m_painter.isDrawingCutLine()) {
        // A cut line of zero length is dropped without adding a plane.
        if (m_painter.endDrawCutLine()) {
            const QPointF a = m_painter.cutLineStart();
            const QPointF b = m_painter.cutLineEnd();
            graph->addCutPlane(float(a.x()), float(a.y()), float(b.x()), float(b.y()));
            Singleton<CutDlgAid>::instance()->setReadyDrawPlane(true);
        }
        update(QRectF());
    }
    if (m_painter.isDrawingPickRect()) {
        if (m_painter.endDrawPickRect()) {
            const QPointF a = m_painter.pickRectStart();
            const QPointF b = m_painter.pickRectEnd();
            // Corners are passed as dragged, in either order, truncated to pixels.
            graph->rectanglePick(int(a.x()), int(a.y()), int(b.x()), int(b.y()));
        }
        update(QRectF());
    }
    if (m_draggingCutPlane) {
        graph->endDragCutPlane();
        m_draggingCutPlane = false;
    }
    if (m_addingSupport) {
        const QPointF p = getGLPos(event->scenePos());
        // The tree support ends at the release point.
        graph->endAddSupport(int(p.x()), int(p.y()), getSupportParam());
        m_addingSupport = false;
    }
}

// ---- double click, wheel, keys, focus --------------------------------------

void GraphicsScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mouseDoubleClickEvent(event);
    // Only unaccepted left double clicks are handled.
    if (event->isAccepted() || event->button() != Qt::LeftButton)
        return;
    m_frameStale = true;
    GraphMgr* graph = graphMgr();
    UiStateMgr* ui = uiState();
    const QPointF p = getGLPos(event->scenePos());
    const int x = int(p.x());
    const int y = int(p.y());
    const int mode = ui->uiMode();
    if (mode == UiModeModel && ui->modelEditMode() == EditRotate && ui->modelRotateMode() == RotateFace) {
        bool hasSupports = false;
        // snapModel reports through hasSupports that the model has supports, and the user is
        // warned.
        graph->snapModel(x, y, hasSupports);
        if (hasSupports)
            MsgBox::warning(Singleton<MainWndAid>::instance()->mainWnd(), TextMgr::text(Tx35_Warning),
                            TextMgr::text(Tx676_ModleWithSupportsCannot));
    } else if (mode == UiModeModel && ui->modelEditMode() == EditCut && graph->getPickedModelCnt() > 0) {
        // In cut mode a double click with picked models starts the cut.
        Singleton<CutDlgAid>::instance()->processStartCut();
    }
    // The view mode changes at the point unless the press hit something in model mode, so double
    // clicking a model acts only on the model.
    if (!(mode == UiModeModel && m_pressHit))
        graph->setViewMode(x, y);
}

void GraphicsScene::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    QGraphicsScene::wheelEvent(event);
    // Horizontal wheel turns are ignored.
    if (!event->isAccepted() && event->orientation() == Qt::Vertical) {
        m_frameStale = true;
        const QPointF p = getGLPos(event->scenePos());
        graphMgr()->mouseScale(int(p.x()), int(p.y()), wheelFactor(event->delta()));
    }
    // Accepted in every case, so the wheel event goes no further.
    event->accept();
}

void GraphicsScene::keyPressEvent(QKeyEvent* event)
{
    m_frameStale = true;
    // Pressing Ctrl drops the support preview, matching hover, which shows none while Ctrl is
    // held.
    if (event->key() == Qt::Key_Control)
        graphMgr()->resetPreviewedSupport();
    QGraphicsScene::keyPressEvent(event);
}

void GraphicsScene::focusOutEvent(QFocusEvent* event)
{
    Q_UNUSED(event);
    m_frameStale = true;
    GraphMgr* graph = graphMgr();
    // Losing focus ends every running drag, since the release that would end it may come
    // elsewhere.
    if (m_draggingModel) {
        graph->endDragPickedModel();
        m_draggingModel = false;
    }
    // The cut line and pick rectangle are dropped without adding a plane or picking.
    if (m_painter.isDrawingCutLine())
        m_painter.endDrawCutLine();
    if (m_painter.isDrawingPickRect())
        m_painter.endDrawPickRect();
    if (m_draggingCutPlane) {
        graph->endDragCutPlane();
        m_draggingCutPlane = false;
    }
    // A support begun before the focus left is dropped: the next left release
    // would otherwise add it wherever that release happens.
    if (m_addingSupport) {
        graph->resetPreviewedSupport();
        m_addingSupport = false;
    }
    // Repaints so the dropped overlays disappear.
    update(QRectF());
}
