#ifndef GRAPH_MODELMANIPULATION_H
#define GRAPH_MODELMANIPULATION_H

#include <memory>
#include <vector>

#include "AxisArrow.h"
#include "GraphTypes.h"
#include "RotateCircle.h"
#include "ScaleBox.h"
#include "base/AABB.h"
#include "base/Vector.h"

namespace graph {

class Scene;
class Model;
class MoveCommand;
class RotateCommand;
class ScaleCommand;

// The mouse gizmo that moves, rotates and scales the picked models. A drag
// works on one pending command: every mouse event cancels it, gives it the
// new total and starts it again, so the models follow live; the end of the
// drag cancels it once more and hands it to the undo manager, which starts it
// for good. Positions are viewport pixels, origin bottom-left, y up.
//
// The fields are public: the scene sets its own pointer when it installs the
// gizmo, and the edit manager copies the three labels.
class ModelManipulation {
public:
    // The edit manager passes null; the scene sets itself when installing.
    explicit ModelManipulation(Scene* scene);
    ~ModelManipulation();
    ModelManipulation(const ModelManipulation&) = delete;
    ModelManipulation& operator=(const ModelManipulation&) = delete;

    void render();
    void beginRender();
    void endRender();
    zqmesh::AABB layeredAABB(const zqmesh::AABB& box) const;
    // Re-places the rings after undo and redo.
    void update();
    void showRotateCircle();
    void hideRotateCircle();
    void setDraggingMode(const DraggingMode& mode);
    // The mode last set, whether or not anything is picked.
    DraggingMode getDraggingMode() const { return m_draggingMode; }

    void beginDrag(const zqmesh::Vector2& pos);
    void drag(const zqmesh::Vector2& pos, bool vertical);
    void endDrag();
    void beginTranslating(const zqmesh::Vector2& pos);
    void beginRotating(const zqmesh::Vector2& pos);
    void beginScaling();
    void dragTranslating(const zqmesh::Vector2& pos, bool vertical);
    void dragRotating(const zqmesh::Vector2& pos);
    void dragScaling(const zqmesh::Vector2& pos);
    void endTranslating();
    void endRotating();
    void endScaling();

    void clearDragText();
    zqmesh::Vector3 get3DPositionOnXYPlane(const zqmesh::Vector2& pos) const;
    zqmesh::Vector3 get3DPositionOnXZPlane(const zqmesh::Vector2& pos) const;
    void updateTranslateText(const zqmesh::Vector3& offset);
    void updateRotateText(const zqmesh::Vector3& point, float angle);
    void updateScalingText();

    // Returns the ring angle under `pos` where the arc starts.
    float beginArc(const zqmesh::Vector2& pos);
    // Returns the unwrapped ring angle under `pos`.
    float updateArc(const zqmesh::Vector2& pos, zqmesh::Vector3& point);
    void endArc();
    // Axis code of the ring under `pos` (0 none, 1 X, 2 Y, 4 Z).
    int pickRotateAxis(const zqmesh::Vector2& pos);
    bool isRotateCircleShown() const;
    bool needRereaderRotateCircle() const;

    Scene* m_mainScene = nullptr;
    DraggingMode m_draggingMode = DM_NONE;
    AxisArrow m_axisArrow;
    RotateCircle m_rotateCircle;
    ScaleBox m_scaleBox;
    zqmesh::Vector2 m_lastMousePos;
    // Pending commands, owned here until endDrag hands them over.
    std::unique_ptr<MoveCommand> m_moveCommand;
    std::unique_ptr<RotateCommand> m_rotateCommand;
    std::unique_ptr<ScaleCommand> m_scaleCommand;
    TextInfo m_xText;
    TextInfo m_yText;
    TextInfo m_zText;
    bool m_isZMoving = false;
    zqmesh::Vector3 m_startPoint;
    zqmesh::Vector3 m_lastPoint;
    double m_beginAngle = 0.0;  // degrees
    // Ring point under the mouse relative to the ring centre, kept across the
    // events of a rotation drag: where the ring gives no point (seen edge-on)
    // the previous one stands.
    zqmesh::Vector3 m_rotatePoint;
    // The models of the pending command: at the end of a drag it is recorded
    // only while some of them are still in the scene.
    std::vector<std::shared_ptr<Model>> m_dragModels;
};

}  // namespace graph

#endif
