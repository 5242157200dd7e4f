/*
 * Runs the move, rotate and scale gizmo for the picked models. A drag is beginDrag, any number of
 * drag calls, then endDrag, and the mode from setDraggingMode picks the begin, drag and end
 * methods. Each begin creates a pending command. Each drag event cancels it, sets the total change
 * since the press and starts it again, so the models follow the mouse under one command. The end
 * methods cancel it and hand it to the command manager, which applies it and records it for undo.
 * Arrows, ring, scale box and three labels show the drag.
 */
#include "ModelManipulation.h"

#include <QChar>
#include <QString>

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>

#include "BaseFrame.h"
#include "ColorManager.h"
#include "CommandManager.h"
#include "EditCommand.h"
#include "Math.h"
#include "Model.h"
#include "PickContainer.h"
#include "Scene.h"
#include "SceneSingletons.h"
#include "Singleton.h"
#include "SlcModel.h"

namespace graph {

namespace {

constexpr int kAxisX = RotateCircle::kAxisX;
constexpr int kAxisY = RotateCircle::kAxisY;
constexpr int kAxisZ = RotateCircle::kAxisZ;

constexpr float kEpsilon = 0.001f;

bool hasPickedModel()
{
    return !picks()->m_pickedModels.empty();
}

const zqmesh::AABB& pickedBox()
{
    return picks()->getModelAABB();
}

// The edit manager builds the gizmo without a scene and installs it only when
// a mode is chosen; until then the process's one scene is the one meant.
Scene& sceneOf(const ModelManipulation& gizmo)
{
    return gizmo.m_mainScene ? *gizmo.m_mainScene : *Singleton<Scene>::instance();
}

// Truncated toward zero; a point projected from near the eye plane can lie
// far outside the int range, where a plain cast is undefined.
int toPixel(float v)
{
    if (!std::isfinite(v))
        return 0;
    // Clamps to about plus or minus 1.07e9, so 3e10 gives that limit and -2.5 gives -2; NaN or
    // infinity gives 0.
    const float limit = static_cast<float>(INT_MAX / 2);
    return static_cast<int>(std::max(-limit, std::min(limit, v)));
}

void setLabel(TextInfo& label, const Scene& scene, const zqmesh::Vector3& at, const QString& text,
              float r, float g, float b)
{
    const zqmesh::Vector3 w = scene.sceneToViewport(at);
    label.x = toPixel(w.x);
    label.y = toPixel(w.y);
    label.text = text;
    label.r = r;
    label.g = g;
    label.b = b;
}

// Prints two decimals: fixed2("X = %1mm", 3.5f) gives X = 3.50mm.
QString fixed2(const char* pattern, float value)
{
    return QString(pattern).arg(static_cast<double>(value), 0, 'f', 2);
}

bool anyInScene(const std::vector<std::shared_ptr<Model>>& models)
{
    return std::any_of(models.begin(), models.end(),
                       [](const std::shared_ptr<Model>& m) { return m && m->scene(); });
}

// The last step of a pending drag command, already cancelled back to where
// the drag began: recorded (the undo manager starts it for good) while some of
// its models are still in the scene, else dropped. Either way the models keep
// no change without an undo entry and the command does not outlive the drag.
void handOver(std::unique_ptr<Command> command, const std::vector<std::shared_ptr<Model>>& models,
              bool record)
{
    if (record && anyInScene(models))
        Singleton<CommandManager>::instance()->callCommand(std::move(command), true);
}

}  // namespace

// Out of line: the pending commands' types are complete only here.
ModelManipulation::~ModelManipulation() = default;

// The ring starts with radius 0 and hidden; showRotateCircle sizes it from the picked box once
// rotate mode is entered.
ModelManipulation::ModelManipulation(Scene* scene)
    : m_mainScene(scene),
      m_axisArrow(zqmesh::Vector3(0.0f, 0.0f, 0.0f), zqmesh::Vector3(0.0f, 0.0f, 0.0f)),
      m_rotateCircle(0.0f)
{
    m_rotateCircle.initRotateAxis();
    m_rotateCircle.hide();
    m_scaleBox.m_show = false;
}

void ModelManipulation::render()
{
    if (!hasPickedModel())
        return;
    switch (m_draggingMode) {
    case DM_TRANSLATE:
        m_axisArrow.render();
        break;
    case DM_ROTATE:
        // Size and centre are set again at every frame, so the ring follows the models as they
        // move and the configured ball radius as it changes.
        m_rotateCircle.setSize(Singleton<ColorManager>::instance()->m_rotationBallRadius);
        m_rotateCircle.setPosition(pickedBox().getCenter());
        m_rotateCircle.render();
        break;
    case DM_SCALE:
        m_scaleBox.render();
        break;
    default:
        break;
    }
}

void ModelManipulation::beginRender() {}

void ModelManipulation::endRender() {}

zqmesh::AABB ModelManipulation::layeredAABB(const zqmesh::AABB& box) const
{
    return box;
}

void ModelManipulation::update()
{
    if (m_draggingMode == DM_ROTATE)
        showRotateCircle();
}

void ModelManipulation::showRotateCircle()
{
    // With nothing picked the box is empty and would give no sensible ring.
    if (m_draggingMode != DM_ROTATE || !hasPickedModel())
        return;
    const zqmesh::AABB& box = pickedBox();
    const zqmesh::Vector3 centre = box.getCenter();
    const float diagonal = box.getSize().length();

    // Slice-layer models turn only about z.
    int mask = 0;
    for (const std::shared_ptr<Model>& model : picks()->m_pickedModels) {
        if (std::dynamic_pointer_cast<SlcModel>(model)) {
            mask = kAxisZ;
            break;
        }
    }

    // The radius leaves room for the models and the ball. A box diagonal of 40 and a ball of 2
    // give 22, but a 300 by 200 base frame raises it to 50. Without a base frame only the box
    // counts.
    const float ball = Singleton<ColorManager>::instance()->m_rotationBallRadius;
    float frame = 0.0f;
    const BaseFrame* baseFrame = sceneOf(*this).m_baseFrame.get();
    if (baseFrame)
        frame = std::max(baseFrame->m_size.x, baseFrame->m_size.y) / 6.0f;
    const float radius = std::max(frame, 0.5f * diagonal + ball);

    m_rotateCircle.setRadius(radius);
    m_rotateCircle.setPosition(centre);
    m_rotateCircle.show(mask);
}

void ModelManipulation::hideRotateCircle()
{
    if (m_draggingMode == DM_ROTATE)
        m_rotateCircle.hide();
}

void ModelManipulation::setDraggingMode(const DraggingMode& mode)
{
    // The mode is stored even with nothing picked. The ring is shown when rotate mode is entered
    // and hidden only when it is left.
    const DraggingMode previous = m_draggingMode;
    m_draggingMode = mode;
    if (!hasPickedModel())
        return;
    if (mode == DM_ROTATE)
        showRotateCircle();
    else if (previous == DM_ROTATE)
        m_rotateCircle.hide();
}

void ModelManipulation::beginDrag(const zqmesh::Vector2& pos)
{
    // A drag that never saw its end (the release lost) is finished first, so
    // its command is neither leaked nor left applied without an undo entry.
    if (m_moveCommand)
        endTranslating();
    if (m_rotateCommand)
        endRotating();
    if (m_scaleCommand)
        endScaling();

    if (!hasPickedModel())
        return;
    // The models of this drag are kept, so the end decides about recording by them even if the
    // selection changes meanwhile.
    m_dragModels = picks()->m_pickedModels;
    // This is the press position. Translation moves it at each event, while scaling measures from
    // it until the end.
    m_lastMousePos = pos;
    switch (m_draggingMode) {
    case DM_TRANSLATE:
        beginTranslating(pos);
        break;
    case DM_ROTATE:
        beginRotating(pos);
        break;
    case DM_SCALE:
        beginScaling();
        break;
    default:
        break;
    }
}

void ModelManipulation::drag(const zqmesh::Vector2& pos, bool vertical)
{
    // With the selection emptied, events are ignored, but a pending command still waits for
    // endDrag.
    if (!hasPickedModel())
        return;
    switch (m_draggingMode) {
    case DM_TRANSLATE:
        dragTranslating(pos, vertical);
        break;
    case DM_ROTATE:
        dragRotating(pos);
        break;
    case DM_SCALE:
        dragScaling(pos);
        break;
    default:
        break;
    }
}

void ModelManipulation::endDrag()
{
    // Whatever the selection has become meanwhile: a pending command is always
    // finished here, and the labels belong to the drag that ends.
    endTranslating();
    endRotating();
    endScaling();
    m_dragModels.clear();
    clearDragText();
}

void ModelManipulation::beginTranslating(const zqmesh::Vector2& pos)
{
    // The command starts at a zero offset and is not applied until the first drag event.
    m_moveCommand = std::make_unique<MoveCommand>(picks()->m_pickedModels, zqmesh::Vector3(0.0f, 0.0f, 0.0f));
    const zqmesh::Vector3 q = get3DPositionOnXYPlane(pos);
    m_startPoint = zqmesh::Vector3(q.x, q.y, 0.0f);
    m_lastPoint = m_startPoint;
    m_isZMoving = false;

    const zqmesh::AABB& box = pickedBox();
    const zqmesh::Vector3 centre = box.getCenter();
    // The arrows grow from the bottom centre of the picked box.
    m_axisArrow.m_origin = zqmesh::Vector3(centre.x, centre.y, box.min.z);
    m_axisArrow.m_offset = zqmesh::Vector3(0.0f, 0.0f, 0.0f);
    m_axisArrow.m_needRebuild = true;
    m_axisArrow.m_dragging = true;
}

void ModelManipulation::dragTranslating(const zqmesh::Vector2& pos, bool vertical)
{
    zqmesh::Vector3 current;
    zqmesh::Vector3 offset;
    // Offsets are totals since the press, since each event replaces the command's offset rather
    // than adding to it. A vertical drag keeps x and y and takes z from the pointer unprojected at
    // the depth of the box centre. A horizontal drag keeps the z offset reached: start (10, 10),
    // pointer (15, 7) and a lift of 4 give (5, -3, 4).
    if (vertical) {
        const zqmesh::Vector3 q = get3DPositionOnXZPlane(pos);
        // The first vertical event only sets the reference height.
        if (!m_isZMoving) {
            m_startPoint.z = q.z;
            m_lastPoint.z = q.z;
            m_isZMoving = true;
        }
        current = zqmesh::Vector3(m_lastPoint.x, m_lastPoint.y, q.z);
        // The step's size comes from the projected height and its sign from the pointer's vertical
        // direction; no vertical movement counts as -1.
        const float sign = pos.y - m_lastMousePos.y > kEpsilon ? 1.0f : -1.0f;
        offset = zqmesh::Vector3(m_lastPoint.x - m_startPoint.x, m_lastPoint.y - m_startPoint.y,
                                 (m_lastPoint.z - m_startPoint.z) + sign * std::fabs(q.z - m_lastPoint.z));
    } else {
        const zqmesh::Vector3 q = get3DPositionOnXYPlane(pos);
        current = zqmesh::Vector3(q.x, q.y, m_lastPoint.z);
        offset = zqmesh::Vector3(q.x - m_startPoint.x, q.y - m_startPoint.y,
                                 m_lastPoint.z - m_startPoint.z);
    }

    // Every event is applied, wherever on the plate the pointer is: skipping
    // one would leave the models behind the pointer.
    if (m_moveCommand) {
        // Cancelling first undoes the previous offset, so start applies only the new total.
        m_moveCommand->cancel();
        m_moveCommand->m_offset = offset;
        m_moveCommand->start();
        updateTranslateText(offset);
    }

    m_lastPoint = current;
    m_lastMousePos = pos;
    m_axisArrow.m_offset = offset;
    m_axisArrow.m_needRebuild = true;
}

void ModelManipulation::endTranslating()
{
    if (m_moveCommand) {
        m_moveCommand->cancel();
        handOver(std::move(m_moveCommand), m_dragModels, true);
    }
    m_axisArrow.m_dragging = false;
}

void ModelManipulation::beginRotating(const zqmesh::Vector2& pos)
{
    const int axis = m_rotateCircle.getRotateAxis();
    // Axis 0 means no ring axis is selected: no command is made, and later drag events do nothing.
    if (axis == 0)
        return;
    zqmesh::Vector3 vector;
    switch (axis) {
    case kAxisX:
        vector = zqmesh::Vector3(-1.0f, 0.0f, 0.0f);
        break;
    case kAxisY:
        vector = zqmesh::Vector3(0.0f, 1.0f, 0.0f);
        break;
    case kAxisZ:
        vector = zqmesh::Vector3(0.0f, 0.0f, 1.0f);
        break;
    default:
        assert(false);
        return;
    }
    m_rotatePoint = zqmesh::Vector3(0.0f, 0.0f, 0.0f);
    // beginArc shows the angle arc, writes the ring point under the mouse to m_rotatePoint and
    // returns its angle in degrees.
    m_beginAngle = beginArc(pos);
    m_rotateCommand = std::make_unique<RotateCommand>(picks()->m_pickedModels, vector, 0.0f);
    m_rotateCommand->m_toPlatform = false;
}

void ModelManipulation::dragRotating(const zqmesh::Vector2& pos)
{
    if (!m_rotateCommand)
        return;
    // Where the ring gives no crossing the angle and m_rotatePoint keep their
    // previous values, so the turn simply stays.
    const float a = updateArc(pos, m_rotatePoint);
    float d = static_cast<float>(static_cast<double>(a) - m_beginAngle);
    if (!std::isfinite(d))
        return;
    // Ring angles lie from -90 up to 360, so a difference can pass a full turn: a start at -90 and
    // a current 300 give 390, folded to 30. Smaller differences stay as they are, so 350 to 10
    // stays -340.
    if (d > 360.0f)
        d -= 360.0f;
    else if (d < -360.0f)
        d += 360.0f;
    m_rotateCommand->cancel();
    m_rotateCommand->m_angle = d * zqmesh::Math::deg2Rad;
    m_rotateCommand->start();
    // The label sits at the ring point in scene coordinates, the ring centre plus the local point.
    updateRotateText(m_rotateCircle.getPosition() + m_rotatePoint, d);
}

void ModelManipulation::endRotating()
{
    if (m_rotateCommand) {
        // Undone with the drop off, as it was applied during the drag; the
        // recorded start then turns and drops the models onto the plate.
        m_rotateCommand->cancel();
        m_rotateCommand->m_toPlatform = true;
        handOver(std::move(m_rotateCommand), m_dragModels, true);
    }
    endArc();
}

void ModelManipulation::beginScaling()
{
    // The box starts as the picked box at factor 1; dragScaling refreshes it after each change.
    m_scaleBox.m_box = pickedBox();
    m_scaleCommand = std::make_unique<ScaleCommand>(picks()->m_pickedModels, zqmesh::Vector3(1.0f, 1.0f, 1.0f));
    m_scaleBox.m_show = true;
}

void ModelManipulation::dragScaling(const zqmesh::Vector2& pos)
{
    if (!m_scaleCommand)
        return;
    m_scaleCommand->cancel();
    // Measured from the press position: the scale drag never moves it.
    const float d = pos.y - m_lastMousePos.y;
    // Positive and negative moves give reciprocal factors: 50 gives 1.5 and -50 gives 1 / 1.5,
    // about 0.67. Moves within kEpsilon below zero use the first form, and the floor of 0.001
    // keeps the factor positive.
    float s = d >= -kEpsilon ? 1.0f + 0.01f * d : 1.0f / (1.0f - 0.01f * d);
    s = std::max(s, 0.001f);
    m_scaleCommand->m_scale = zqmesh::Vector3(s, s, s);
    m_scaleCommand->start();
    // Read after start, so the box and the labels show the scaled size.
    m_scaleBox.m_box = pickedBox();
    updateScalingText();
}

void ModelManipulation::endScaling()
{
    if (m_scaleCommand) {
        m_scaleCommand->cancel();
        // A refused factor changed nothing: there is nothing to undo.
        const bool valid = m_scaleCommand->isValid();
        handOver(std::move(m_scaleCommand), m_dragModels, valid);
    }
    m_scaleBox.m_show = false;
}

void ModelManipulation::clearDragText()
{
    for (TextInfo* label : {&m_xText, &m_yText, &m_zText}) {
        label->x = 0;
        label->y = 0;
        label->text.clear();
        label->r = 0.0f;
        label->g = 0.0f;
        label->b = 0.0f;
    }
}

// Projects the pointer onto the horizontal plane at the height of the picked box's bottom.
zqmesh::Vector3 ModelManipulation::get3DPositionOnXYPlane(const zqmesh::Vector2& pos) const
{
    return sceneOf(*this).getPointOnXYPlane(pos, pickedBox().min.z, true).first;
}

zqmesh::Vector3 ModelManipulation::get3DPositionOnXZPlane(const zqmesh::Vector2& pos) const
{
    const Scene& scene = sceneOf(*this);
    const zqmesh::Vector3 centre = scene.sceneToViewport(pickedBox().getCenter());
    // The pointer is truncated to whole pixels and unprojected at the viewport depth of the picked
    // box's centre.
    return scene.viewportToScene(static_cast<int>(pos.x), static_cast<int>(pos.y), centre.z);
}

void ModelManipulation::updateTranslateText(const zqmesh::Vector3& offset)
{
    const Scene& scene = sceneOf(*this);
    const zqmesh::Vector3& origin = m_axisArrow.m_origin;
    const Color& xc = m_axisArrow.m_xColor;
    const Color& yc = m_axisArrow.m_yColor;
    const Color& zc = m_axisArrow.m_zColor;
    // Each label sits at the tip of its arrow; an axis within kEpsilon leaves its label as it was.
    if (std::fabs(offset.x) > kEpsilon)
        setLabel(m_xText, scene, origin + zqmesh::Vector3(offset.x, 0.0f, 0.0f),
                 fixed2("X = %1mm", offset.x), xc.r, xc.g, xc.b);
    if (std::fabs(offset.y) > kEpsilon)
        setLabel(m_yText, scene, origin + zqmesh::Vector3(0.0f, offset.y, 0.0f),
                 fixed2("Y = %1mm", offset.y), yc.r, yc.g, yc.b);
    if (std::fabs(offset.z) > kEpsilon)
        setLabel(m_zText, scene, origin + zqmesh::Vector3(0.0f, 0.0f, offset.z),
                 fixed2("Z = %1mm", offset.z), zc.r, zc.g, zc.b);
}

void ModelManipulation::updateRotateText(const zqmesh::Vector3& point, float angle)
{
    TextInfo* label = nullptr;
    switch (m_rotateCircle.getRotateAxis()) {
    case kAxisX:
        label = &m_xText;
        break;
    case kAxisY:
        label = &m_yText;
        break;
    case kAxisZ:
        label = &m_zText;
        break;
    default:
        return;
    }
    const Color c = m_rotateCircle.getRotateAxisColor();
    // Two decimals and a degree sign: 45 gives 45.00 followed by the sign.
    const QString text = fixed2("%1", angle) + QChar(0x00B0);
    setLabel(*label, sceneOf(*this), point, text, c.r, c.g, c.b);
}

void ModelManipulation::updateScalingText()
{
    const Scene& scene = sceneOf(*this);
    const zqmesh::AABB& box = m_scaleBox.m_box;
    const zqmesh::Vector3 size = box.getSize();
    const Color& xc = m_axisArrow.m_xColor;
    const Color& yc = m_axisArrow.m_yColor;
    const Color& zc = m_axisArrow.m_zColor;
    // Each size label sits at the middle of a box edge along its axis. The x and y labels are on
    // the top face, and the z label is on the vertical edge at the minimum x and y corner.
    setLabel(m_xText, scene,
             zqmesh::Vector3((box.min.x + box.max.x) * 0.5f, box.min.y, box.max.z),
             fixed2("X = %1mm", size.x), xc.r, xc.g, xc.b);
    setLabel(m_yText, scene,
             zqmesh::Vector3(box.min.x, (box.min.y + box.max.y) * 0.5f, box.max.z),
             fixed2("Y = %1mm", size.y), yc.r, yc.g, yc.b);
    setLabel(m_zText, scene,
             zqmesh::Vector3(box.min.x, box.min.y, (box.min.z + box.max.z) * 0.5f),
             fixed2("Z = %1mm", size.z), zc.r, zc.g, zc.b);
}

float ModelManipulation::beginArc(const zqmesh::Vector2& pos)
{
    m_rotateCircle.showAngleArc();
    return m_rotateCircle.setBeginAngleArc(pos, m_rotatePoint);
}

float ModelManipulation::updateArc(const zqmesh::Vector2& pos, zqmesh::Vector3& point)
{
    return m_rotateCircle.setEndAngleArc(pos, point);
}

void ModelManipulation::endArc()
{
    m_rotateCircle.hideAngleArc();
}

// Returns 0 outside rotate mode or with the ring hidden. Otherwise it returns the ring's pick
// result for the pointer, using the camera view matrix, the scene projection and the viewport.
int ModelManipulation::pickRotateAxis(const zqmesh::Vector2& pos)
{
    if (m_draggingMode != DM_ROTATE || !m_rotateCircle.isShown())
        return 0;
    // Unlike the other methods, this one needs m_mainScene and does not fall back to the scene
    // singleton.
    assert(m_mainScene);
    int viewport[4];
    m_mainScene->getViewport(viewport);
    const zqmesh::Matrix4 view = m_mainScene->getCameraViewMatrix();
    return m_rotateCircle.pointPick(pos, view, m_mainScene->m_projection, viewport);
}

bool ModelManipulation::isRotateCircleShown() const
{
    return m_rotateCircle.isShown();
}

bool ModelManipulation::needRereaderRotateCircle() const
{
    return m_draggingMode == DM_ROTATE && m_rotateCircle.isNeedRerender();
}

}  // namespace graph
