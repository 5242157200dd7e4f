// The manipulation gizmo driven like the 3D view drives it: mouse positions
// are the viewport projections of plate points, the rings are drawn before a
// ring drag so they know their frame, and every drag ends on the undo stack.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "Command.h"
#include "CommandManager.h"
#include "CommandStack.h"
#include "EditCommand.h"
#include "GlTestUtil.h"
#include "Math.h"
#include "MatrixChecks.h"
#include "MeshModel.h"
#include "ModelManipulation.h"
#include "PickContainer.h"
#include "PublicFunc.h"
#include "RenderSlcData.h"
#include "Scene.h"
#include "Simple3DObject.h"
#include "Singleton.h"
#include "SlcData.h"
#include "SlcModel.h"
#include "base/Matrix4.h"

using graph::Command;
using graph::CommandManager;
using graph::Model;
using graph::ModelManipulation;
using graph::PickContainer;
using graph::Scene;
using graph::Singleton;
using zqmesh::Math;
using zqmesh::Vector2;
using zqmesh::Vector3;

namespace {

// The number of a label, whatever its unit.
double labelNumber(const QString& text)
{
    QString digits;
    for (QChar ch : text)
        if (ch.isDigit() || ch == '.' || ch == '-')
            digits += ch;
    return digits.toDouble();
}

// A 200 x 160 x 120 volume in an 800 x 600 view; one 20 mm cube picked, the
// gizmo installed in the scene, every undo history empty.
class ModelManipulationGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        gltest::saveGlState();
        scene = Singleton<Scene>::instance();
        gltest::setUpStandardView(*scene);
        scene->m_renderMode = graph::_RM_MODEL;
        commands()->clearAllCommand();
        picks()->clearModel();

        gizmo.reset(new ModelManipulation(nullptr));
        scene->setModelManipulation(gizmo.get());

        model = cubeAt(Vector3(30.0f, 20.0f, 0.0f));
        scene->addModel(model);
        picks()->addModel(model);
    }

    void TearDown() override
    {
        scene->setModelManipulation(nullptr);
        gizmo.reset();
        picks()->clearModel();
        scene->clearModel();
        commands()->clearAllCommand();
        scene->setProjectionMode(graph::_PRJ_PERSPECTIVE);
        useView(graph::_VM_HOME);
        gltest::restoreGlState();
    }

    static PickContainer* picks() { return Singleton<PickContainer>::instance(); }
    static CommandManager* commands() { return Singleton<CommandManager>::instance(); }

    // A 20 mm cube whose foot is centred at `foot`.
    static std::shared_ptr<Model> cubeAt(const Vector3& foot)
    {
        auto cube = std::make_shared<graph::MeshModel>(zqmesh::Simple3DObject::makeCube(20.0f));
        cube->translate(foot, true);
        return cube;
    }

    void useView(graph::ViewMode view)
    {
        scene->setView(view);
        scene->setFrustum();  // as the next frame drawn would
    }

    // Viewport position of a scene point: the main copy is drawn through the
    // view and frame matrices.
    Vector2 screenOf(const Vector3& p) const
    {
        const Vector3 w = scene->worldToViewport(scene->getViewMatrix() * (scene->m_frameMatrix * p));
        return Vector2(w.x, w.y);
    }

    // Draws the gizmo with the scene's projection and view, as a frame would:
    // the rings keep the matrices they were drawn with for the mouse.
    void drawGizmo()
    {
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixd(scene->m_projection);
        glMatrixMode(GL_MODELVIEW);
        double view[16];
        graph::PublicFunc::toGLMatrix(scene->getCameraViewMatrix(), view);
        glLoadMatrixd(view);
        gizmo->render();
    }

    // Point of the X ring at local angle `degrees`: the ring lies in the
    // plane x = centre x, its local x along scene z and local y along scene y.
    Vector3 xRingPoint(float degrees) const
    {
        const float r = gizmo->m_rotateCircle.getRadius();
        const float a = degrees * Math::pi / 180.0f;
        return gizmo->m_rotateCircle.getPosition() + Vector3(0.0f, r * std::sin(a), r * std::cos(a));
    }

    Vector3 zRingPoint(float degrees) const
    {
        const float r = gizmo->m_rotateCircle.getRadius();
        const float a = degrees * Math::pi / 180.0f;
        return gizmo->m_rotateCircle.getPosition() + Vector3(r * std::cos(a), r * std::sin(a), 0.0f);
    }

    // Rotate mode, rings drawn, the X (1) or Z (4) ring picked at local angle
    // `degrees` and the drag begun there.
    void beginRingDrag(int expectedAxis, float degrees)
    {
        gizmo->setDraggingMode(graph::DM_ROTATE);
        const Vector3 grip = expectedAxis == 1 ? xRingPoint(degrees) : zRingPoint(degrees);
        drawGizmo();
        ASSERT_EQ(gizmo->pickRotateAxis(screenOf(grip)), expectedAxis);
        drawGizmo();  // the picked ring in its full colour
        gizmo->beginDrag(screenOf(grip));
    }

    // The commands of the current undo history, oldest first; the history is left as found.
    static std::vector<Command*> undoEntries()
    {
        graph::CommandStack* stack = commands()->commandStack();
        std::vector<std::unique_ptr<Command>> newestFirst;
        while (std::unique_ptr<Command> c = stack->popUndoCommand())
            newestFirst.push_back(std::move(c));
        std::vector<Command*> oldestFirst;
        for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it) {
            oldestFirst.push_back(it->get());
            stack->pushUndoCommand(std::move(*it));
        }
        return oldestFirst;
    }

    Vector3 footCentre() const
    {
        const zqmesh::AABB& box = model->aabb();
        return Vector3((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f, box.min.z);
    }

    Scene* scene = nullptr;
    std::unique_ptr<ModelManipulation> gizmo;
    std::shared_ptr<Model> model;
};

TEST_F(ModelManipulationGl, TranslateDragAlongXIsOneUndoEntryWithALiveLabel)
{
    gizmo->setDraggingMode(graph::DM_TRANSLATE);
    const zqmesh::Matrix4 before = model->transformedMatrix();

    gizmo->beginDrag(screenOf(Vector3(30, 20, 0)));
    gizmo->drag(screenOf(Vector3(34, 20, 0)), false);
    gizmo->drag(screenOf(Vector3(40, 20, 0)), false);

    // Live: the cube follows the pointer, nothing is recorded yet.
    EXPECT_NEAR(footCentre().x, 40.0f, 1e-2f);
    EXPECT_NEAR(footCentre().y, 20.0f, 1e-2f);
    EXPECT_FALSE(commands()->canUndo());
    EXPECT_EQ(gizmo->m_xText.text, QString("X = 10.00mm"));
    EXPECT_TRUE(gizmo->m_yText.text.isEmpty());
    EXPECT_TRUE(gizmo->m_zText.text.isEmpty());
    EXPECT_FLOAT_EQ(gizmo->m_xText.r, 1.0f);
    EXPECT_FLOAT_EQ(gizmo->m_xText.g, 0.0f);
    // The label sits at the tip of the X arrow: the drag origin moved by 10 mm.
    const Vector2 tip = screenOf(Vector3(40, 20, 0));
    EXPECT_NEAR(gizmo->m_xText.x, tip.x, 1.0f);
    EXPECT_NEAR(gizmo->m_xText.y, tip.y, 1.0f);
    EXPECT_TRUE(gizmo->m_axisArrow.m_dragging);
    EXPECT_NEAR(gizmo->m_axisArrow.m_offset.x, 10.0f, 1e-2f);

    gizmo->endDrag();
    const std::vector<Command*> entries = undoEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NE(dynamic_cast<graph::MoveCommand*>(entries[0]), nullptr);
    EXPECT_NEAR(footCentre().x, 40.0f, 1e-2f);
    EXPECT_TRUE(gizmo->m_xText.text.isEmpty());
    EXPECT_FALSE(gizmo->m_axisArrow.m_dragging);

    ASSERT_TRUE(commands()->undo());
    EXPECT_LT(testutil::maxDifference(model->transformedMatrix(), before), 1e-4f);
}

TEST_F(ModelManipulationGl, VerticalDragMovesOnlyInZAndKeepsZWhenHorizontalAgain)
{
    gizmo->setDraggingMode(graph::DM_TRANSLATE);
    const Vector2 press = screenOf(Vector3(30, 20, 0));
    gizmo->beginDrag(press);

    // The first vertical event only takes the reference height.
    gizmo->drag(press, true);
    EXPECT_NEAR(footCentre().x, 30.0f, 1e-3f);
    EXPECT_NEAR(footCentre().z, 0.0f, 1e-3f);

    gizmo->drag(Vector2(press.x, press.y + 60.0f), true);
    const float lifted = footCentre().z;
    EXPECT_GT(lifted, 5.0f);
    EXPECT_NEAR(footCentre().x, 30.0f, 1e-3f);
    EXPECT_NEAR(footCentre().y, 20.0f, 1e-3f);
    EXPECT_TRUE(gizmo->m_xText.text.isEmpty());
    EXPECT_TRUE(gizmo->m_zText.text.startsWith("Z = "));
    EXPECT_NEAR(labelNumber(gizmo->m_zText.text), lifted, 0.006);

    // Horizontal again: x follows the pointer on the plate, the lift stays.
    gizmo->drag(screenOf(Vector3(45, 20, 0)), false);
    EXPECT_NEAR(footCentre().z, lifted, 1e-3f);
    EXPECT_GT(std::hypot(footCentre().x - 30.0f, footCentre().y - 20.0f), 1.0f);

    gizmo->endDrag();
    EXPECT_EQ(undoEntries().size(), 1u);
    EXPECT_NEAR(footCentre().z, lifted, 1e-3f);
}

TEST_F(ModelManipulationGl, ScaleDragFollowsThePixelsUpOrDown)
{
    gizmo->setDraggingMode(graph::DM_SCALE);
    const struct {
        float pixels;
        float factor;
        const char* xLabel;
    } cases[] = {
        {100.0f, 2.0f, "X = 40.00mm"},
        {-100.0f, 0.5f, "X = 10.00mm"},
        {50.0f, 1.5f, "X = 30.00mm"},
        {-1.0e6f, 0.001f, "X = 0.02mm"},  // never below a thousandth
    };
    const Vector2 press = screenOf(Vector3(30, 20, 0));
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pixels << " px");
        commands()->clearAllCommand();
        const zqmesh::Matrix4 before = model->transformedMatrix();

        gizmo->beginDrag(press);
        EXPECT_TRUE(gizmo->m_scaleBox.m_show);
        gizmo->drag(Vector2(press.x + 17.0f, press.y + c.pixels * 0.5f), false);
        gizmo->drag(Vector2(press.x - 5.0f, press.y + c.pixels), false);

        const zqmesh::AABB& box = model->aabb();
        EXPECT_NEAR(box.getSize().x, 20.0f * c.factor, 1e-3f);
        EXPECT_NEAR(box.getSize().z, 20.0f * c.factor, 1e-3f);
        // About the middle of the bottom face.
        EXPECT_NEAR(footCentre().x, 30.0f, 1e-3f);
        EXPECT_NEAR(footCentre().y, 20.0f, 1e-3f);
        EXPECT_NEAR(box.min.z, 0.0f, 1e-4f);
        EXPECT_EQ(gizmo->m_xText.text, QString(c.xLabel));
        EXPECT_EQ(gizmo->m_zText.text, QString(c.xLabel).replace('X', 'Z'));
        EXPECT_EQ(gizmo->m_scaleBox.m_box.getSize().y, box.getSize().y);

        gizmo->endDrag();
        EXPECT_FALSE(gizmo->m_scaleBox.m_show);
        EXPECT_TRUE(gizmo->m_xText.text.isEmpty());
        const std::vector<Command*> entries = undoEntries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_NE(dynamic_cast<graph::ScaleCommand*>(entries[0]), nullptr);
        EXPECT_NEAR(model->aabb().getSize().y, 20.0f * c.factor, 1e-3f);

        ASSERT_TRUE(commands()->undo());
        EXPECT_LT(testutil::maxDifference(model->transformedMatrix(), before), 1e-3f);
    }
}

// A factor the scale command refuses changes nothing, so it leaves no empty
// step in the history either.
TEST_F(ModelManipulationGl, RefusedScaleFactorLeavesNoUndoEntry)
{
    gizmo->setDraggingMode(graph::DM_SCALE);
    const zqmesh::Matrix4 before = model->transformedMatrix();
    const Vector2 press = screenOf(Vector3(30, 20, 0));
    gizmo->beginDrag(press);
    gizmo->drag(Vector2(press.x, press.y + 50.0f), false);
    gizmo->drag(Vector2(press.x, std::numeric_limits<float>::infinity()), false);
    EXPECT_LT(testutil::maxDifference(model->transformedMatrix(), before), 1e-4f);
    gizmo->endDrag();
    EXPECT_FALSE(commands()->canUndo());
    EXPECT_LT(testutil::maxDifference(model->transformedMatrix(), before), 1e-4f);
}

TEST_F(ModelManipulationGl, RingDragTurnsLiveAndRecordsOneRotationDroppedOntoThePlate)
{
    beginRingDrag(1, 45.0f);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_TRUE(gizmo->m_rotateCircle.isAngleArcShown());
    gizmo->drag(screenOf(xRingPoint(70.0f)), false);
    gizmo->drag(screenOf(xRingPoint(90.0f)), false);

    // Live: turned 45 degrees about the ring's axis through the box centre,
    // not yet dropped, so a corner hangs below the plate.
    const float hang = 10.0f - 10.0f * std::sqrt(2.0f);
    EXPECT_NEAR(model->aabb().min.z, hang, 0.05f);
    EXPECT_NEAR(model->aabb().getSize().x, 20.0f, 1e-3f);
    EXPECT_FALSE(commands()->canUndo());
    EXPECT_TRUE(gizmo->m_xText.text.endsWith(QChar(0x00B0)));
    EXPECT_NEAR(labelNumber(gizmo->m_xText.text), 45.0, 0.05);
    EXPECT_FLOAT_EQ(gizmo->m_xText.r, 1.0f);
    EXPECT_FLOAT_EQ(gizmo->m_xText.b, 0.0f);
    // At the ring point under the pointer.
    const Vector2 grip = screenOf(xRingPoint(90.0f));
    EXPECT_NEAR(gizmo->m_xText.x, grip.x, 1.5f);
    EXPECT_NEAR(gizmo->m_xText.y, grip.y, 1.5f);

    gizmo->endDrag();
    const std::vector<Command*> entries = undoEntries();
    ASSERT_EQ(entries.size(), 1u);
    const auto* rotation = dynamic_cast<graph::RotateCommand*>(entries[0]);
    ASSERT_NE(rotation, nullptr);
    EXPECT_TRUE(rotation->m_toPlatform);
    EXPECT_NEAR(rotation->m_angle, 45.0f * Math::pi / 180.0f, 1e-3f);
    EXPECT_NEAR(model->aabb().min.z, 0.0f, 1e-3f);
    EXPECT_NEAR(model->aabb().getSize().z, 20.0f * std::sqrt(2.0f), 0.05f);
    EXPECT_FALSE(gizmo->m_rotateCircle.isAngleArcShown());
    EXPECT_TRUE(gizmo->m_xText.text.isEmpty());
}

TEST_F(ModelManipulationGl, RingDragWithNoRingUnderThePointerDoesNothing)
{
    gizmo->setDraggingMode(graph::DM_ROTATE);
    drawGizmo();
    const zqmesh::Matrix4 before = model->transformedMatrix();
    const Vector2 empty = screenOf(Vector3(-90, -70, 0));
    ASSERT_EQ(gizmo->pickRotateAxis(empty), 0);
    gizmo->beginDrag(empty);
    gizmo->drag(Vector2(empty.x + 40.0f, empty.y + 40.0f), false);
    gizmo->endDrag();
    EXPECT_FALSE(commands()->canUndo());
    EXPECT_EQ(testutil::maxDifference(model->transformedMatrix(), before), 0.0f);
}

// Without a kept ring point a ring seen edge-on gives no crossing: the turn
// and the label must stay where the last usable event put them.
TEST_F(ModelManipulationGl, EdgeOnRingNeitherTurnsModelsToNaNNorMovesTheLabel)
{
    beginRingDrag(4, 45.0f);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    gizmo->drag(screenOf(zRingPoint(15.0f)), false);
    const zqmesh::Matrix4 turned = model->transformedMatrix();
    const QString label = gizmo->m_zText.text;
    EXPECT_NEAR(labelNumber(label), -30.0, 0.05);
    const Vector3 heldPoint = gizmo->m_rotatePoint;

    // Now seen from the front without perspective: the Z ring lies edge-on.
    scene->setProjectionMode(graph::_PRJ_ORTHOGRAPHIC);
    useView(graph::_VM_FRONT);
    drawGizmo();
    const Vector2 pointer = screenOf(zRingPoint(0.0f));
    {
        Vector3 point(7.0f, 8.0f, 9.0f);
        float degree = 123.0f;
        gizmo->m_rotateCircle.m_zCircle.getIntersectPointAndDegree(pointer, point, degree);
        ASSERT_EQ(degree, 123.0f) << "the ring is not seen edge-on";
    }

    gizmo->drag(pointer, false);
    gizmo->drag(Vector2(pointer.x - 30.0f, pointer.y + 3.0f), false);
    EXPECT_TRUE(testutil::isFinite(model->transformedMatrix()));
    EXPECT_LT(testutil::maxDifference(model->transformedMatrix(), turned), 1e-4f);
    EXPECT_EQ(gizmo->m_zText.text, label);
    // The label stays at the last ring point, not at the ring centre.
    const Vector2 expected = screenOf(gizmo->m_rotateCircle.getPosition() + heldPoint);
    EXPECT_NEAR(gizmo->m_zText.x, expected.x, 1.0f);
    EXPECT_NEAR(gizmo->m_zText.y, expected.y, 1.0f);
    const Vector2 centre = screenOf(gizmo->m_rotateCircle.getPosition());
    EXPECT_GT(std::fabs(gizmo->m_zText.x - centre.x), 10.0f);

    gizmo->endDrag();
    const std::vector<Command*> entries = undoEntries();
    ASSERT_EQ(entries.size(), 1u);
    const auto* rotation = dynamic_cast<graph::RotateCommand*>(entries[0]);
    ASSERT_NE(rotation, nullptr);
    EXPECT_NEAR(rotation->m_angle, -30.0f * Math::pi / 180.0f, 1e-3f);
    EXPECT_TRUE(testutil::isFinite(model->transformedMatrix()));
}

// A drag whose selection empties before the release: the pending command is
// still finished, recorded while its model is in the scene and dropped (with
// the model put back) once the model has left it.
TEST_F(ModelManipulationGl, SelectionEmptiedDuringDragLeavesNoUnrecordedMoveNorLeak)
{
    enum Mode { Translate, Scale, Rotate };
    const struct {
        const char* what;
        Mode mode;
        bool removeFromScene;
    } cases[] = {
        {"move, model removed", Translate, true},  {"move, model unpicked", Translate, false},
        {"scale, model removed", Scale, true},     {"scale, model unpicked", Scale, false},
        {"rotate, model removed", Rotate, true},   {"rotate, model unpicked", Rotate, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        commands()->clearAllCommand();
        scene->clearModel();
        picks()->clearModel();
        model = cubeAt(Vector3(30.0f, 20.0f, 0.0f));
        scene->addModel(model);
        picks()->addModel(model);
        const zqmesh::Matrix4 before = model->transformedMatrix();

        const Vector2 press = screenOf(Vector3(30, 20, 0));
        switch (c.mode) {
        case Translate:
            gizmo->setDraggingMode(graph::DM_TRANSLATE);
            gizmo->beginDrag(press);
            gizmo->drag(screenOf(Vector3(40, 25, 0)), false);
            break;
        case Scale:
            gizmo->setDraggingMode(graph::DM_SCALE);
            gizmo->beginDrag(press);
            gizmo->drag(Vector2(press.x, press.y + 50.0f), false);
            break;
        case Rotate:
            beginRingDrag(1, 45.0f);
            ASSERT_FALSE(testing::Test::HasFatalFailure());
            gizmo->drag(screenOf(xRingPoint(80.0f)), false);
            break;
        }
        const zqmesh::Matrix4 dragged = model->transformedMatrix();
        ASSERT_GT(testutil::maxDifference(dragged, before), 0.1f);

        if (c.removeFromScene)
            scene->removeModel(model);  // also unpicks it
        else
            picks()->clearModel();
        ASSERT_TRUE(picks()->m_pickedModels.empty());
        gizmo->endDrag();

        EXPECT_TRUE(gizmo->m_xText.text.isEmpty());
        EXPECT_TRUE(gizmo->m_yText.text.isEmpty());
        EXPECT_TRUE(gizmo->m_zText.text.isEmpty());
        if (c.removeFromScene) {
            EXPECT_FALSE(commands()->canUndo());
            EXPECT_LT(testutil::maxDifference(model->transformedMatrix(), before), 1e-3f);
            EXPECT_EQ(model.use_count(), 1) << "the dropped command still holds the model";
        } else {
            const std::vector<Command*> entries = undoEntries();
            ASSERT_EQ(entries.size(), 1u);
            if (c.mode == Rotate)
                EXPECT_NEAR(model->aabb().min.z, 0.0f, 1e-3f);  // recorded with the drop
            else
                EXPECT_LT(testutil::maxDifference(model->transformedMatrix(), dragged), 1e-3f);
            ASSERT_TRUE(commands()->undo());
            EXPECT_LT(testutil::maxDifference(model->transformedMatrix(), before), 1e-3f);
        }
    }
}

// A drag that never saw its release: the next drag finishes it first, so
// both steps are undoable and the first command is not leaked.
TEST_F(ModelManipulationGl, UnfinishedDragIsNotLeakedByTheNextOne)
{
    gizmo->setDraggingMode(graph::DM_TRANSLATE);
    const zqmesh::Matrix4 before = model->transformedMatrix();
    const long owners = model.use_count();  // the test, the scene and the selection

    gizmo->beginDrag(screenOf(Vector3(30, 20, 0)));
    gizmo->drag(screenOf(Vector3(40, 20, 0)), false);
    gizmo->beginDrag(screenOf(Vector3(40, 20, 0)));
    gizmo->drag(screenOf(Vector3(40, 30, 0)), false);
    gizmo->endDrag();

    EXPECT_NEAR(footCentre().x, 40.0f, 1e-2f);
    EXPECT_NEAR(footCentre().y, 30.0f, 1e-2f);
    ASSERT_EQ(undoEntries().size(), 2u);
    ASSERT_TRUE(commands()->undo());
    EXPECT_NEAR(footCentre().x, 40.0f, 1e-2f);
    EXPECT_NEAR(footCentre().y, 20.0f, 1e-2f);
    ASSERT_TRUE(commands()->undo());
    EXPECT_LT(testutil::maxDifference(model->transformedMatrix(), before), 1e-4f);

    commands()->clearAllCommand();
    EXPECT_EQ(model.use_count(), owners);
}

// Skipping events whose plate point lies at the origin leaves the model
// behind the pointer there.
TEST_F(ModelManipulationGl, DragEventAtThePlateOriginStillMovesTheModel)
{
    gizmo->setDraggingMode(graph::DM_TRANSLATE);
    gizmo->beginDrag(screenOf(Vector3(30, 20, 0)));
    gizmo->drag(screenOf(Vector3(12, 8, 0)), false);
    const Vector2 origin = screenOf(Vector3(0, 0, 0));
    ASSERT_LT(gizmo->get3DPositionOnXYPlane(origin).length(), 0.001f);
    gizmo->drag(origin, false);

    EXPECT_NEAR(footCentre().x, 0.0f, 1e-2f);
    EXPECT_NEAR(footCentre().y, 0.0f, 1e-2f);
    EXPECT_EQ(gizmo->m_xText.text, QString("X = -30.00mm"));
    EXPECT_EQ(gizmo->m_yText.text, QString("Y = -20.00mm"));
    gizmo->endDrag();
    EXPECT_NEAR(footCentre().x, 0.0f, 1e-2f);
}

TEST_F(ModelManipulationGl, RingsFollowTheModeAndTheSelection)
{
    const float frameRadius = 200.0f / 6.0f;
    gizmo->setDraggingMode(graph::DM_ROTATE);
    EXPECT_TRUE(gizmo->isRotateCircleShown());
    EXPECT_NEAR(gizmo->m_rotateCircle.getRadius(), frameRadius, 1e-3f);
    EXPECT_TRUE(gizmo->m_rotateCircle.m_xCircle.m_show);

    // A large model: half its diagonal plus the tube radius.
    model->scale(Vector3(5, 5, 5), footCentre());
    gizmo->update();
    const float diagonal = model->aabb().getSize().length();
    EXPECT_NEAR(gizmo->m_rotateCircle.getRadius(), 0.5f * diagonal + 0.5f, 1e-2f);
    EXPECT_NEAR(gizmo->m_rotateCircle.getPosition().z, model->aabb().getCenter().z, 1e-3f);

    gizmo->setDraggingMode(graph::DM_TRANSLATE);
    EXPECT_FALSE(gizmo->isRotateCircleShown());
    EXPECT_EQ(gizmo->pickRotateAxis(screenOf(zRingPoint(45.0f))), 0);

    // Nothing picked: entering rotate mode shows no rings.
    picks()->clearModel();
    gizmo->setDraggingMode(graph::DM_ROTATE);
    EXPECT_FALSE(gizmo->isRotateCircleShown());
}

// The edit manager checks the mode before every drag, selection or not.
TEST_F(ModelManipulationGl, ModeIsKeptWithAndWithoutPickedModels)
{
    const graph::DraggingMode modes[] = {graph::DM_TRANSLATE, graph::DM_ROTATE, graph::DM_SCALE, graph::DM_NONE};
    for (bool picked : {true, false}) {
        if (!picked)
            picks()->clearModel();
        ASSERT_EQ(picks()->m_pickedModels.empty(), !picked);
        for (graph::DraggingMode mode : modes) {
            SCOPED_TRACE(::testing::Message() << "picked " << picked << ", mode " << mode);
            gizmo->setDraggingMode(mode);
            EXPECT_EQ(gizmo->getDraggingMode(), mode);
        }
    }
}

// Slice-layer models turn only about z: with one among the picked models
// only the Z ring is shown, and only it can be picked.
TEST_F(ModelManipulationGl, SliceModelInTheSelectionLeavesOnlyTheZRing)
{
    auto data = std::make_shared<zqmesh::slc_data_t>();
    data->minZ = 0.0f;
    data->layerThickness = 0.5f;
    const std::vector<Vector2> square = {{-45, -5}, {-35, -5}, {-35, 5}, {-45, 5}, {-45, -5}};
    data->layers.assign(12, {square});
    auto slc = std::make_shared<graph::SlcModel>();
    slc->setData(std::make_shared<graph::RenderSlcData>(data));
    scene->addModel(slc);
    picks()->m_pickMode = graph::_PM_APPEND;
    picks()->addModel(slc);
    picks()->m_pickMode = graph::_PM_SINGLE;

    gizmo->setDraggingMode(graph::DM_ROTATE);
    EXPECT_FALSE(gizmo->m_rotateCircle.m_xCircle.m_show);
    EXPECT_FALSE(gizmo->m_rotateCircle.m_yCircle.m_show);
    EXPECT_TRUE(gizmo->m_rotateCircle.m_zCircle.m_show);
    drawGizmo();
    EXPECT_EQ(gizmo->pickRotateAxis(screenOf(xRingPoint(45.0f))), 0);
    EXPECT_EQ(gizmo->pickRotateAxis(screenOf(zRingPoint(45.0f))), 4);
}

}  // namespace
