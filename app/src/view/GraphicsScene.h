#ifndef APP_GRAPHICSSCENE_H
#define APP_GRAPHICSSCENE_H

#include <QGraphicsScene>
#include <QTimer>

#include <functional>

#include "GraphTypes.h"
#include "SupportParam.h"
#include "view/GScenePainter.h"
#include "view/MainContextMenu.h"

class QFocusEvent;
class QGraphicsSceneMouseEvent;
class QGraphicsSceneWheelEvent;
class QKeyEvent;

// The 3D view's scene: its background is the 3D arrangement drawn by GraphMgr,
// its foreground the drag labels, cut line and pick rectangle, and its mouse,
// wheel, key and focus handlers the whole mouse interface of the workspace.
// Events that a floating panel of the overlay accepts never reach the 3D
// input. While a task runs (its progress repaints the overlay up to ten times a
// second) the last 3D frame is kept and put back for every repaint that comes
// with no change to the scene since it was drawn. In a scene whose frames are
// too slow to follow the pointer, a camera drag (orbit or pan) moves the camera
// at every step but draws only when the pointer rests or the button goes up:
// the steps that come meanwhile are drawn together, at their last position,
// instead of each waiting for a frame of its own. Constructing it creates
// GraphMgr, so the view's OpenGL context must be current.
class GraphicsScene : public QGraphicsScene {
    Q_OBJECT
public:
    GraphicsScene();

    // (x, scene height - y): OpenGL window coordinates of a scene position.
    QPointF getGLPos(QPointF p) const;
    // The support generator's parameters from the support settings.
    static support::SupportParam getSupportParam();
    // Size, base size and thickness of the wiping-tower settings.
    static graph::PrimeTowerParam getPrimeTowerParam();
    // Zoom of a vertical wheel turn: 1.1 per notch of 120, in single precision.
    static float wheelFactor(int delta);

    // A frame that takes longer than this (ms) does not follow each step of a
    // camera drag; the drag is drawn once the pointer has rested kRestMs.
    static constexpr int kFollowFrameMs = 100;
    static constexpr int kRestMs = 200;
    // How long the last 3D frame drawn took (ms; 0 before the first).
    qint64 lastFrameMs() const { return m_frameMs; }
    // The frame time above which a camera drag stops following each step
    // (kFollowFrameMs unless set; a machine whose frames are all fast is told
    // a lower one to show what a slow machine does).
    void setFollowFrameMs(qint64 ms) { m_followFrameMs = ms; }

    MainContextMenu& contextMenu() { return m_contextMenu; }
    const GScenePainter& painter() const { return m_painter; }
    bool isDraggingModel() const { return m_draggingModel; }
    bool isDraggingCutPlane() const { return m_draggingCutPlane; }
    bool isAddingSupport() const { return m_addingSupport; }

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    // The drag rules; true when the move was consumed.
    bool doDrag(QGraphicsSceneMouseEvent* event);
    // The 3D drawing itself (GraphMgr::render).
    virtual void renderScene();
    // The last 3D frame put back (GraphMgr::renderKeptFrame); false when none fits.
    virtual bool renderKeptScene();

private:
    friend struct GraphicsSceneTestAccess;

    void leftPress(QGraphicsSceneMouseEvent* event);
    void leftRelease(QGraphicsSceneMouseEvent* event);
    void hover(QGraphicsSceneMouseEvent* event);
    // Runs a camera move of a drag; in a slow scene its frame is held.
    void cameraStep(const std::function<void()>& step);
    // Asks for the frame a camera drag held back, if any.
    void drawHeldFrame();
    // A modal box inside a paint event would re-enter painting: the
    // out-of-memory box is shown after painting, once per failure.
    void showOutOfMemory();

    MainContextMenu m_contextMenu;
    bool m_draggingModel = false;
    bool m_draggingCutPlane = false;
    bool m_addingSupport = false;
    bool m_pressHit = false;
    GScenePainter m_painter;
    bool m_oomBoxPending = false;
    // The scene's change count when the frame last drawn began; input to the 3D
    // view takes the frame for stale whatever the count says.
    quint64 m_drawnChanges = 0;
    bool m_frameStale = true;
    qint64 m_frameMs = 0;
    qint64 m_followFrameMs = kFollowFrameMs;
    bool m_holdFrame = false;
    bool m_frameHeld = false;
    QTimer m_rest;
};

#endif
