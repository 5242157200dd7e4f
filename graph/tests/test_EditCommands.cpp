// The undoable edits of the arrangement, run against the process-wide scene
// with mesh models whose meshes come marked as compiled, so nothing here needs
// an OpenGL context.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "BaseFrame.h"
#include "BindModel.h"
#include "DataCache.h"
#include "EditCommand.h"
#include "MatrixChecks.h"
#include "Math.h"
#include "MeshModel.h"
#include "ModelFunc.h"
#include "PickContainer.h"
#include "PrimeTower.h"
#include "Scene.h"
#include "Singleton.h"
#include "Support.h"
#include "SupportStructure.h"
#include "Simple3DObject.h"
#include "TestModels.h"
#include "base/Mesh.h"
#include "LogCapture.h"

using graph::BindModel;
using graph::Command;
using graph::MeshModel;
using graph::Model;
using graph::PickContainer;
using graph::Scene;
using graph::Singleton;
using graph::Support;
using testutil::compiledBoxModel;
using testutil::isFinite;
using zqmesh::AABB;
using zqmesh::Math;
using zqmesh::Matrix4;
using zqmesh::Vector2;
using zqmesh::Vector3;

namespace {


typedef std::vector<std::shared_ptr<Model>> Models;

// A support of one 2 mm cube standing with its foot at `foot`, hanging from `model`.
std::shared_ptr<Support> supportAt(const std::shared_ptr<Model>& model, const Vector3& foot)
{
    std::shared_ptr<zqmesh::Mesh> cube = zqmesh::Simple3DObject::makeCube(2.0f);
    // The draw-buffer entry marks the cube as already compiled, like the box models' meshes, so
    // the support needs no OpenGL context.
    cube->m_drawBuffers.push_back(1);
    support::SupportStructure structure;
    structure.pieces.push_back({cube, Matrix4::translation(foot)});
    auto s = std::make_shared<Support>(structure, Support::Param());
    s->setParentModel(model, true);
    return s;
}

::testing::AssertionResult matricesNear(const Matrix4& expected, const Matrix4& actual,
                                        float tolerance = 1e-3f)
{
    // Compares all sixteen entries. The negated <= makes a NaN entry fail, because every
    // comparison with NaN is false. The message names the first entry that is out of tolerance.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            if (!(std::fabs(expected.m[r][c] - actual.m[r][c]) <= tolerance))
                return ::testing::AssertionFailure()
                       << "entry [" << r << "][" << c << "]: expected " << expected.m[r][c]
                       << ", got " << actual.m[r][c];
        }
    return ::testing::AssertionSuccess();
}

void expectVectorNear(const Vector3& expected, const Vector3& actual, float tolerance = 1e-3f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// What an undo must give back: every tracked model's placement, naming,
// extruder, group and supports, the scene's list and the selection.
struct ModelState {
    // init and transformed are kept apart, so a command that shifts a placement from one matrix
    // into the other, even with the same product, still counts as a change.
    Matrix4 init;
    Matrix4 transformed;
    std::string name;
    int sequence = 0;
    graph::ExtruderType extruder = graph::_ET_NONE;
    std::shared_ptr<Model> parent;
    std::vector<std::shared_ptr<Support>> supports;
    // Each support's matrix, in the same order as supports, so a command that moves the supports
    // without the model is caught.
    std::vector<Matrix4> supportMatrices;
};

struct SceneState {
    std::vector<ModelState> models;
    Models sceneList;
    Models picked;
};

::testing::AssertionResult sameState(const SceneState& expected, const SceneState& actual)
{
    // The list and the selection are compared as ordered sequences, so a model that comes back at
    // another position counts as a difference.
    if (expected.sceneList != actual.sceneList)
        return ::testing::AssertionFailure() << "the scene's model list differs";
    if (expected.picked != actual.picked)
        return ::testing::AssertionFailure() << "the selection differs";
    // Both states are meant to be taken over the same tracked list, so their entries pair up by
    // index.
    for (size_t i = 0; i < expected.models.size(); ++i) {
        const ModelState& e = expected.models[i];
        const ModelState& a = actual.models[i];
        ::testing::AssertionResult r = matricesNear(e.init, a.init);
        if (!r)
            return r << " in the initial matrix of model " << i;
        r = matricesNear(e.transformed, a.transformed);
        if (!r)
            return r << " in the transformed matrix of model " << i;
        if (e.name != a.name || e.sequence != a.sequence)
            return ::testing::AssertionFailure() << "name of model " << i << ": " << e.name << "/"
                                                 << e.sequence << " vs " << a.name << "/"
                                                 << a.sequence;
        if (e.extruder != a.extruder)
            return ::testing::AssertionFailure() << "extruder of model " << i;
        if (e.parent != a.parent)
            return ::testing::AssertionFailure() << "group of model " << i;
        if (e.supports != a.supports)
            return ::testing::AssertionFailure() << "supports of model " << i;
        for (size_t k = 0; k < e.supportMatrices.size(); ++k) {
            r = matricesNear(e.supportMatrices[k], a.supportMatrices[k]);
            if (!r)
                return r << " in support " << k << " of model " << i;
        }
    }
    return ::testing::AssertionSuccess();
}

class EditCommandTest : public ::testing::Test {
protected:
    // Each test starts from an emptied shared scene and selection in single pick mode, with four
    // boxes. a, b and c are in the scene, and only a is picked. d stays out of the scene but is
    // tracked, so commands that add it are seen. a carries one support plus a scale, a rotation
    // and a translation that the resets can undo.
    void SetUp() override
    {
        scene = Singleton<Scene>::instance();
        picks = Singleton<PickContainer>::instance();
        clearScene();
        picks->m_pickMode = graph::_PM_SINGLE;

        a = compiledBoxModel(Vector3(0, 0, 0), Vector3(10, 10, 10), "a.stl");
        b = compiledBoxModel(Vector3(0, 0, 0), Vector3(20, 10, 5), "b.stl");
        c = compiledBoxModel(Vector3(0, 0, 0), Vector3(5, 5, 5), "c.obj");
        d = compiledBoxModel(Vector3(0, 0, 0), Vector3(4, 4, 4), "d.stl");

        // Placements on top of the initial matrices, so that resets have something to undo.
        a->scale(Vector3(1.5f, 1.0f, 1.0f), Vector3(5, 5, 0));
        a->rotate(Vector3(0, 0, 1), 0.3f, Vector3(7, 5, 5));
        a->translate(Vector3(20, 0, 5), true);
        b->translate(Vector3(-30, 10, 0), true);
        c->translate(Vector3(0, -40, 2), true);
        d->translate(Vector3(50, 50, 0), true);

        // a's name with sequence 3 shows as a-3.stl. a's initial and current extruders differ, so
        // an extruder reset has something to change. b has a left initial extruder and no current
        // one.
        a->setSequence(3);
        c->setSequence(1);
        a->setInitExtruder(graph::_ET_RIGHT);
        a->setExtruder(graph::_ET_LEFT);
        b->setInitExtruder(graph::_ET_LEFT);
        c->setExtruder(graph::_ET_RIGHT);

        aSupport = supportAt(a, Vector3(25, 5, 0));
        a->addSupport(aSupport);

        scene->addModel(a);
        scene->addModel(b);
        scene->addModel(c);
        picks->addModel(a);
        tracked = {a, b, c, d};
    }

    void TearDown() override { clearScene(); }

    // Clears the hover object and both selections first, then the scene's models.
    void clearScene()
    {
        picks->setHoverObject(nullptr);
        picks->clearModel();
        picks->clearSupport();
        scene->clearModel();
    }

    // Records each tracked model in tracking order, then the scene's list and the selection.
    SceneState state() const
    {
        SceneState s;
        for (const std::shared_ptr<Model>& m : tracked) {
            ModelState ms;
            ms.init = m->initMatrix();
            ms.transformed = m->transformedMatrix();
            ms.name = m->name();
            ms.sequence = m->sequence();
            ms.extruder = m->extruder();
            ms.parent = m->parentModel();
            ms.supports = m->allSupports();
            for (const std::shared_ptr<Support>& sp : ms.supports)
                ms.supportMatrices.push_back(sp->transform());
            s.models.push_back(ms);
        }
        s.sceneList = scene->getModels();
        s.picked = picks->m_pickedModels;
        return s;
    }

    // Binds b and c into a group in the scene's place of them, as an earlier edit would.
    std::shared_ptr<BindModel> bindBC()
    {
        // Builds the group as an earlier edit would: the scene puts it in place of b and c, so the
        // list becomes a, then the group. The group gets the right extruder and is appended to
        // tracked, so state() records it too.
        auto group = std::make_shared<BindModel>();
        group->addModel(b);
        group->addModel(c);
        group->setName("b-bind.stl");
        scene->bindModel(group, {b, c});
        group->setExtruder(graph::_ET_RIGHT);
        tracked.push_back(group);
        return group;
    }

    Scene* scene = nullptr;
    PickContainer* picks = nullptr;
    std::shared_ptr<MeshModel> a, b, c, d;
    std::shared_ptr<Support> aSupport;
    Models tracked;
};

TEST_F(EditCommandTest, EveryCommandUndoesAndRedoesExactly)
{
    struct Case {
        const char* name;
        std::function<Command*()> make;
    };
    const Vector3 top(20 + 7.5f, 5, 15);  // on a's top face
    // The case "delete the last model" uses c because undoing a delete appends the model at the
    // end of the scene's list, which restores the order only for the last model. The cases that
    // call bindBC group b and c while the command is made, which is before the starting state is
    // captured.
    const Case cases[] = {
        {"add", [&] { return new graph::AddCommand({d}); }},
        {"delete the last model", [&] { return new graph::DeleteCommand({c}); }},
        {"duplicate", [&] { return new graph::DuplicateCommand({d}); }},
        {"replace", [&] { return new graph::ReplaceModelCommand({d}, {c}); }},
        {"unify", [&] { return new graph::UnifyModelCommand({a, b, c}); }},
        {"rename", [&] { return new graph::ModelRenameCommand(a, "renamed.stl"); }},
        {"bind",
         [&] {
             // Undo leaves the group out of the scene with the extruder it got.
             auto group = std::make_shared<BindModel>(Models{b, c});
             return new graph::BindModelCommand(group, {b, c});
         }},
        {"unbind", [&] { return new graph::UnbindModelCommand({bindBC()}); }},
        {"move", [&] { return new graph::MoveCommand({a, b}, Vector3(10, -5, 2)); }},
        {"move a group", [&] { return new graph::MoveCommand({bindBC()}, Vector3(3, 4, 5)); }},
        {"reset position", [&] { return new graph::PositionResetCommand({a, b}); }},
        {"centre", [&] { return new graph::PositionCenterCommand({a, b}); }},
        {"onto the platform", [&] { return new graph::PositionPlatformCommand({c}); }},
        {"centre onto the platform",
         [&] { return new graph::PositionCenterAndPlatformCommand({a, c}); }},
        {"rotate and drop",
         [&] { return new graph::RotateCommand({a, b}, Vector3(1, 0, 0), Math::pi / 2); }},
        {"rotate only",
         [&] {
             auto* command = new graph::RotateCommand({a, b}, Vector3(0, 1, 0), 0.4f);
             command->m_toPlatform = false;
             return command;
         }},
        {"rotate a group",
         [&] { return new graph::RotateCommand({bindBC()}, Vector3(0, 0, 1), 1.0f); }},
        {"reset rotation", [&] { return new graph::RotationResetCommand({a, b}); }},
        {"scale", [&] { return new graph::ScaleCommand({a, b}, Vector3(2, 0.5f, 3)); }},
        {"scale with a mirroring factor",
         [&] { return new graph::ScaleCommand({a}, Vector3(-1, 1, 2)); }},
        {"reset scale", [&] { return new graph::ScaleResetCommand({a, c}); }},
        {"maximize",
         [&] {
             return new graph::ScaleMaximizeCommand({a, b}, Vector3(200, 200, 180), false, 5);
         }},
        {"maximize uniformly",
         [&] {
             return new graph::ScaleMaximizeCommand({a, b}, Vector3(200, 200, 180), true, 0);
         }},
        {"mirror", [&] { return new graph::MirrorCommand({a, b}, graph::_AT_Y); }},
        {"extruder", [&] { return new graph::ExtruderCommand({a, b, c}, graph::_ET_RIGHT); }},
        {"reset extruder", [&] { return new graph::ExtruderResetCommand({a, b, c}); }},
        {"lay a face flat",
         [&] { return new graph::ModelOrientationCommand(a, Vector3(1, 0, 0), Math::pi / 2, top); }},
        {"level", [&] { return new graph::LevelModelCommand(a, Vector3(0, 1, 0), 0.7f); }},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // TearDown and then SetUp rebuild every model and the scene, so no case sees what another
        // left behind.
        TearDown();
        SetUp();
        // The command is made before `before` is captured, so anything its construction does, as
        // bindBC does, belongs to the starting state.
        std::unique_ptr<Command> command(testCase.make());
        const SceneState before = state();

        // The order start, cancel, start, cancel checks three things: the first cancel restores
        // the starting state, the second start gives exactly the first result, and the last cancel
        // restores again. The first check also requires every command to change something.
        command->start();
        const SceneState done = state();
        EXPECT_FALSE(sameState(before, done)) << "the command changed nothing";
        command->cancel();
        EXPECT_TRUE(sameState(before, state()));
        command->start();
        EXPECT_TRUE(sameState(done, state()));
        command->cancel();
        EXPECT_TRUE(sameState(before, state()));
    }
}

TEST_F(EditCommandTest, CommandsOverNoModelsChangeNothing)
{
    // Each command gets an empty model list. Starting or cancelling it must leave the state from
    // SetUp as it was.
    const Models none;
    std::unique_ptr<Command> commands[] = {
        std::unique_ptr<Command>(new graph::AddCommand(none)),
        std::unique_ptr<Command>(new graph::PositionCenterAndPlatformCommand(none)),
        std::unique_ptr<Command>(new graph::RotateCommand(none, Vector3(1, 0, 0), 1.0f)),
        std::unique_ptr<Command>(new graph::ScaleCommand(none, Vector3(2, 2, 2))),
        std::unique_ptr<Command>(
            new graph::ScaleMaximizeCommand(none, Vector3(200, 200, 180), true, 0)),
        std::unique_ptr<Command>(new graph::MirrorCommand(none, graph::_AT_X)),
    };
    const SceneState before = state();
    for (auto& command : commands) {
        command->start();
        EXPECT_TRUE(sameState(before, state()));
        command->cancel();
        EXPECT_TRUE(sameState(before, state()));
    }
}

TEST_F(EditCommandTest, AddCommandAnnouncesItsEndEvenWhenEmpty)
{
    // Each command is built and destroyed inside its own block, so the captured log covers both
    // steps. The expected text is a single line even though the lists are empty.
    captureLog();
    { graph::AddCommand command({}); }
    EXPECT_EQ("Add Command\n", capturedLog());
    captureLog();
    { graph::DeleteCommand command({}); }
    EXPECT_EQ("~DeleteCommand\n", capturedLog());
}

TEST_F(EditCommandTest, UndoingDeleteOrReplaceAppendsTheModelsLast)
{
    // The scene starts as a, b, c. Deleting a leaves b, c and empties the selection, since a was
    // the only pick; undo appends a, giving b, c, a.
    graph::DeleteCommand remove({a});
    remove.start();
    EXPECT_EQ((Models{b, c}), scene->getModels());
    EXPECT_TRUE(picks->m_pickedModels.empty());
    remove.cancel();
    EXPECT_EQ((Models{b, c, a}), scene->getModels());

    // Replacing b by d turns c, a, b into c, a, d, and undo gives c, a, b, so the replaced model
    // also comes back at the end.
    graph::ReplaceModelCommand replace({d}, {b});
    replace.start();
    EXPECT_EQ((Models{c, a, d}), scene->getModels());
    replace.cancel();
    EXPECT_EQ((Models{c, a, b}), scene->getModels());
}

TEST_F(EditCommandTest, BindGivesGroupRightUnlessAllLeftAndUndoRestoresMembers)
{
    // The group's current and initial extruder is left only when every member is left; left with
    // unassigned and left with right both give right. Undo takes the group out of the scene and
    // gives each member back its own extruder.
    struct Case {
        const char* name;
        graph::ExtruderType first, second, group;
    } cases[] = {
        {"left and unassigned", graph::_ET_LEFT, graph::_ET_NONE, graph::_ET_RIGHT},
        {"both left", graph::_ET_LEFT, graph::_ET_LEFT, graph::_ET_LEFT},
        {"left and right", graph::_ET_LEFT, graph::_ET_RIGHT, graph::_ET_RIGHT},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        b->setExtruder(testCase.first);
        c->setExtruder(testCase.second);
        auto group = std::make_shared<BindModel>(Models{b, c});
        graph::BindModelCommand command(group, {b, c});
        command.start();
        EXPECT_EQ((Models{a, group}), scene->getModels());
        EXPECT_EQ(testCase.group, group->extruder());
        EXPECT_EQ(testCase.group, group->initExtruder());
        EXPECT_EQ(group, b->parentModel());
        command.cancel();
        EXPECT_EQ((Models{a, b, c}), scene->getModels());
        EXPECT_EQ(testCase.first, b->extruder());
        EXPECT_EQ(testCase.second, c->extruder());
    }
}

TEST_F(EditCommandTest, UnbindUndoBindsTheMembersOfConstructionTime)
{
    const std::shared_ptr<BindModel> group = bindBC();
    graph::UnbindModelCommand command({group});
    command.start();
    EXPECT_EQ((Models{a, b, c}), scene->getModels());
    group->clearModels();  // the group's own list no longer tells its members
    // Cancel still binds b and c into the group and makes it their parent, so the command uses the
    // members it was made with, not the group's current list.
    command.cancel();
    EXPECT_EQ((Models{a, group}), scene->getModels());
    EXPECT_EQ(group, b->parentModel());
    EXPECT_EQ(group, c->parentModel());
}

TEST_F(EditCommandTest, UnifyPlacesLaterModelsByTheFirstModelsFullTransform)
{
    // After unifying, b and c get an identity initial matrix and a transformed matrix equal to a's
    // full transform, so their full transforms equal a's. a's own matrix stays exactly as it was,
    // with tolerance 0.
    const Matrix4 first = a->fullTransformedMatrix();
    const Matrix4 firstOwn = a->transformedMatrix();
    graph::UnifyModelCommand command({a, b, c});
    command.start();
    EXPECT_TRUE(matricesNear(firstOwn, a->transformedMatrix(), 0));
    for (const auto& m : {b, c}) {
        EXPECT_TRUE(matricesNear(Matrix4::identity, m->initMatrix(), 0));
        EXPECT_TRUE(matricesNear(first, m->transformedMatrix()));
        EXPECT_TRUE(matricesNear(first, m->fullTransformedMatrix()));
    }
}

TEST_F(EditCommandTest, RenameStartsTheSequenceAgain)
{
    // After the rename the full name carries no sequence suffix. Undo brings back a.stl with
    // sequence 3, which shows as a-3.stl.
    graph::ModelRenameCommand command(a, "other.stl");
    command.start();
    EXPECT_EQ("other.stl", a->fullName());
    command.cancel();
    EXPECT_EQ("a-3.stl", a->fullName());
}

TEST_F(EditCommandTest, PositionCommandsMoveAllModelsByOneOffsetOfTheBoxWithSupports)
{
    // Raised by 10: a's own box starts at z = 15, c's at 12, a's support at 10.
    a->translate(Vector3(0, 0, 10), true);
    c->translate(Vector3(0, 0, 10), true);
    // The bottoms before the command, so each model's shift can be compared with the others'.
    const Vector3 aBefore = a->aabb().min;
    const Vector3 cBefore = c->aabb().min;
    const Vector3 supportBefore = aSupport->getAABB().min;
    ASSERT_NEAR(10.0f, supportBefore.z, 1e-4f);

    // The models are given with c first. The combined box with supports is centred in x and y, and
    // its bottom, the support's at 10, goes down to 0. That drop of 10 leaves c's bottom at 12 -
    // 10 = 2.
    graph::PositionCenterAndPlatformCommand centreAndPlatform({c, a});
    centreAndPlatform.start();
    const AABB after = graph::ModelFunc::getModelAABB(Models{a, c}, true);
    EXPECT_NEAR(0.0f, after.getCenter().x, 1e-3f);
    EXPECT_NEAR(0.0f, after.getCenter().y, 1e-3f);
    // The support sets the drop, not the lowest model box.
    EXPECT_NEAR(0.0f, aSupport->getAABB().min.z, 1e-3f);
    EXPECT_NEAR(2.0f, c->aabb().min.z, 1e-3f);
    // All three move by one offset: a, c and the support shift by the same vector.
    const Vector3 moved = a->aabb().min - aBefore;
    expectVectorNear(moved, c->aabb().min - cBefore);
    expectVectorNear(moved, aSupport->getAABB().min - supportBefore);
}

TEST_F(EditCommandTest, RotateDropsOntoThePlateOnceMeasuredAndLiftsOnUndo)
{
    // After SetUp b is 20 by 10 by 5 with its bottom at 0. Lifting it by 30 makes the drop onto
    // the plate visible.
    b->translate(Vector3(0, 0, 30), true);
    graph::RotateCommand command({b}, Vector3(1, 0, 0), Math::pi / 2);
    // The centre is measured before start; the turned box's x and y centre is compared against it,
    // and so is the centre after cancel.
    const Vector3 centre = b->allAABB().getCenter();
    command.start();
    // Turned about the centre of construction time, then dropped onto z = 0.
    const AABB turned = b->allAABB();
    EXPECT_NEAR(0.0f, turned.min.z, 1e-3f);
    EXPECT_NEAR(centre.x, turned.getCenter().x, 1e-3f);
    EXPECT_NEAR(centre.y, turned.getCenter().y, 1e-3f);
    // 10 deep by 5 high turns 5 deep by 10 high.
    EXPECT_NEAR(5.0f, turned.getSize().y, 1e-3f);
    EXPECT_NEAR(10.0f, turned.getSize().z, 1e-3f);

    command.cancel();
    expectVectorNear(centre, b->allAABB().getCenter());

    // Redo drops by the amount measured at the first start, wherever the model is
    // now: 7 along y before the quarter turn about x is 7 up after it.
    b->translate(Vector3(0, 7, 0), true);
    command.start();
    EXPECT_NEAR(7.0f, b->allAABB().min.z, 1e-3f);
}

TEST_F(EditCommandTest, RotateOffThePlatformOnlyTurnsAndMeasuresOnTheFirstDroppingStart)
{
    // The gizmo: drag steps without dropping, then the final start drops.
    b->translate(Vector3(0, 0, 30), true);
    // The command is made with angle 0 and no drop. Each loop pass undoes the previous step, sets
    // the next angle and starts again, and b's bottom stays above 20 throughout, so no step drops.
    graph::RotateCommand command({b}, Vector3(1, 0, 0), 0.0f);
    command.m_toPlatform = false;
    for (float angle : {0.2f, 0.8f, Math::pi / 2}) {
        command.cancel();
        command.m_angle = angle;
        command.start();
        EXPECT_GT(b->allAABB().min.z, 20.0f);
    }
    command.cancel();
    // Only the start with m_toPlatform set drops b onto z = 0. Cancelling it returns b's
    // transformed matrix exactly to the translation from SetUp, (-30, 10, 0), plus the lift of 30.
    command.m_toPlatform = true;
    command.start();
    EXPECT_NEAR(0.0f, b->allAABB().min.z, 1e-3f);
    command.cancel();
    EXPECT_TRUE(matricesNear(Matrix4::translation(Vector3(-30, 10, 30)), b->transformedMatrix()));
}

TEST_F(EditCommandTest, ScaleKeepsTheBottomCentreOfTheBoxInPlace)
{
    b->translate(Vector3(30, -20, 2), true);  // b: x 0..20, y -10..0, z 2..7
    c->translate(Vector3(10, 50, 0), true);   // c: x 10..15, y 10..15, z 2..7
    // The combined box of b and c includes supports; the pivot is its centre in x and y at its
    // bottom.
    const AABB box = graph::ModelFunc::getModelAABB(Models{b, c}, true);
    const Vector3 pivot(box.getCenter().x, box.getCenter().y, box.min.z);
    // Scaling by (2, 3, 0.5) multiplies each side of the box by its factor and keeps the pivot in
    // place. Each model's scale factor equals the command's factor. Cancel restores the box's
    // lower corner and factor 1.
    graph::ScaleCommand command({b, c}, Vector3(2, 3, 0.5f));
    ASSERT_TRUE(command.isValid());
    command.start();
    const AABB scaled = graph::ModelFunc::getModelAABB(Models{b, c}, true);
    expectVectorNear(pivot, Vector3(scaled.getCenter().x, scaled.getCenter().y, scaled.min.z));
    expectVectorNear(Vector3(box.getSize().x * 2, box.getSize().y * 3, box.getSize().z * 0.5f),
                     scaled.getSize());
    expectVectorNear(Vector3(2, 3, 0.5f), b->scaleFactor());
    command.cancel();
    expectVectorNear(box.min, graph::ModelFunc::getModelAABB(Models{b, c}, true).min);
    expectVectorNear(Vector3(1, 1, 1), b->scaleFactor());
}

TEST_F(EditCommandTest, ScaleWithZeroFactorDestroysModelOnUndo)
{
    // Factors smaller in magnitude than a limit between 9e-7 and 1e-6 are invalid whatever their
    // sign, as the tiny negative z shows, and so is NaN. 0.01 and a mirroring -1 are valid.
    const float tiny = 1e-7f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Vector3 factor;
        bool valid;
    } cases[] = {
        {"zero x", Vector3(0, 1, 1), false},
        {"tiny y", Vector3(1, tiny, 1), false},
        {"tiny negative z", Vector3(1, 1, -tiny), false},
        {"not a number", Vector3(nan, 1, 1), false},
        {"small", Vector3(0.01f, 1, 1), true},
        {"mirroring", Vector3(-1, 1, 1), true},
    };
    EXPECT_TRUE(graph::ScaleCommand({a}, Vector3(1, 1e-6f, 1)).isValid());
    EXPECT_FALSE(graph::ScaleCommand({a}, Vector3(1, 9e-7f, 1)).isValid());
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Each case builds a fresh command over a and b. An invalid factor leaves the state
        // untouched on start, and a valid one changes it. The matrix stays finite either way, and
        // cancel always restores the starting state.
        const SceneState before = state();
        graph::ScaleCommand command({a, b}, testCase.factor);
        EXPECT_EQ(testCase.valid, command.isValid());
        command.start();
        EXPECT_TRUE(isFinite(a->transformedMatrix()));
        if (!testCase.valid) {
            EXPECT_TRUE(sameState(before, state()));
        } else {
            EXPECT_FALSE(sameState(before, state()));
        }
        command.cancel();
        EXPECT_TRUE(sameState(before, state()));
    }
}

TEST_F(EditCommandTest, ScaleMaximizeFillsTheVolumeInsideTheMargin)
{
    // For the 40 by 20 by 90 box in the 200 by 200 by 180 volume with margin 5, the per-axis
    // factors match (200 - 2*5)/40 = 4.75 and 190/20 = 9.5 in x and y. In z the factor is 180/90 =
    // 2, with no margin. The uniform factor is the smallest of the three, 2. A negative margin is
    // expected to give factors just under 5 and 10.
    struct Case {
        const char* name;
        Vector3 size;
        bool uniform;
        float margin;
        Vector3 factor;
    } cases[] = {
        {"per axis", Vector3(40, 20, 90), false, 5, Vector3(4.75f, 9.5f, 2)},
        {"uniform", Vector3(40, 20, 90), true, 5, Vector3(2, 2, 2)},
        {"negative margin", Vector3(40, 20, 90), false, -1, Vector3(4.9995f, 9.999f, 2)},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The box starts away from the origin, at (3, 4, 1). Its bottom and its x centre stay in
        // place through the scaling, and cancel restores factor 1 and the box's upper corner.
        auto model = compiledBoxModel(Vector3(3, 4, 1), Vector3(3, 4, 1) + testCase.size, "m.stl");
        const AABB box = model->allAABB();
        graph::ScaleMaximizeCommand command({model}, Vector3(200, 200, 180), testCase.uniform,
                                            testCase.margin);
        command.start();
        expectVectorNear(testCase.factor, model->scaleFactor());
        const AABB scaled = model->allAABB();
        EXPECT_NEAR(box.min.z, scaled.min.z, 1e-3f);
        EXPECT_NEAR(box.getCenter().x, scaled.getCenter().x, 1e-3f);
        command.cancel();
        expectVectorNear(Vector3(1, 1, 1), model->scaleFactor());
        expectVectorNear(box.max, model->allAABB().max);
    }
}

TEST_F(EditCommandTest, MaximizeFlatModelDividesByZeroExtent)
{
    // An axis with zero extent is left out. Per axis its factor stays 1, and a uniform factor is
    // the smallest over the other axes: 4.75 of 4.75 and 9.5 when z is flat, 2 of 9.5 and 2 when x
    // is flat. An extent of 0.0005 also counts as flat, and a box flat in every axis keeps factor
    // 1.
    struct Case {
        const char* name;
        Vector3 size;
        bool uniform;
        Vector3 factor;
    } cases[] = {
        {"flat in z", Vector3(40, 20, 0), false, Vector3(4.75f, 9.5f, 1)},
        {"flat in z, uniform", Vector3(40, 20, 0), true, Vector3(4.75f, 4.75f, 4.75f)},
        {"thinner than the tolerance", Vector3(40, 20, 0.0005f), false, Vector3(4.75f, 9.5f, 1)},
        {"flat in x, uniform", Vector3(0, 20, 90), true, Vector3(2, 2, 2)},
        {"flat everywhere", Vector3(0, 0, 0), true, Vector3(1, 1, 1)},
        {"flat everywhere, per axis", Vector3(0, 0, 0), false, Vector3(1, 1, 1)},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        auto model = compiledBoxModel(Vector3(3, 4, 1), Vector3(3, 4, 1) + testCase.size, "flat.stl");
        const Matrix4 before = model->transformedMatrix();
        graph::ScaleMaximizeCommand command({model}, Vector3(200, 200, 180), testCase.uniform, 5);
        command.start();
        EXPECT_TRUE(isFinite(model->transformedMatrix()));
        expectVectorNear(testCase.factor, model->scaleFactor());
        command.cancel();
        EXPECT_TRUE(matricesNear(before, model->transformedMatrix()));
    }
}

TEST_F(EditCommandTest, MirrorTwiceRestoresAndMirrorsTheSupports)
{
    // The box includes the support. Its x centre is the mirror line, so a support centred at x_s
    // comes to 2*centre - x_s.
    const AABB box = graph::ModelFunc::getModelAABB(Models{a}, true);
    const Vector3 supportCentre = aSupport->getAABB().getCenter();
    graph::MirrorCommand command({a}, graph::_AT_X);
    command.start();
    // A negative determinant shows that the mirror took effect; after cancel it is positive again.
    EXPECT_LT(a->transformedMatrix().determinant(), 0.0f);
    // The support swaps to the other side of the box centre.
    EXPECT_NEAR(2 * box.getCenter().x - supportCentre.x, aSupport->getAABB().getCenter().x, 1e-3f);
    command.cancel();
    EXPECT_GT(a->transformedMatrix().determinant(), 0.0f);
    expectVectorNear(supportCentre, aSupport->getAABB().getCenter());
}

TEST_F(EditCommandTest, ExtruderUndoRestoresEachModelsOwn)
{
    // Cancel gives each model back its own extruder, left for a and unset for b, not one shared
    // value.
    graph::ExtruderCommand command({a, b}, graph::_ET_RIGHT);
    command.start();
    EXPECT_EQ(graph::_ET_RIGHT, a->extruder());
    EXPECT_EQ(graph::_ET_RIGHT, b->extruder());
    command.cancel();
    EXPECT_EQ(graph::_ET_LEFT, a->extruder());
    EXPECT_EQ(graph::_ET_NONE, b->extruder());

    // The reset sets each model to its initial extruder from SetUp: right for a, left for b.
    graph::ExtruderResetCommand reset({a, b});
    reset.start();
    EXPECT_EQ(graph::_ET_RIGHT, a->extruder());  // a's initial extruder
    EXPECT_EQ(graph::_ET_LEFT, b->extruder());
}

TEST_F(EditCommandTest, LayFaceFlatPutsThePickedPointOnThePlate)
{
    // A point on a's side face x = max, turned down about y.
    const AABB box = a->aabb();
    const Vector3 point(box.max.x, box.getCenter().y, box.getCenter().z + 2);
    Vector3 axis;
    float angle = 0;
    // A face whose normal is +x needs a quarter turn about y to face down onto the plate.
    graph::ModelOrientationCommand::platformAxisAngle(Vector3(1, 0, 0), axis, angle);
    expectVectorNear(Vector3(0, 1, 0), axis);
    EXPECT_NEAR(Math::pi / 2, angle, 1e-5f);

    const Matrix4 before = a->transformedMatrix();
    // The point in model coordinates before the turn. After start, the new full transform must map
    // it to z = 0.
    const Vector3 local = a->fullTransformedMatrix().inverse() * point;
    graph::ModelOrientationCommand command(a, axis, angle, point);
    command.start();
    EXPECT_NEAR(0.0f, (a->fullTransformedMatrix() * local).z, 1e-3f);
    // The picked facet is shown before cancel, so the check that follows shows that cancel hides
    // it.
    scene->showPickedFacet(true);
    command.cancel();
    EXPECT_FALSE(scene->m_pickedFacet.m_show);
    EXPECT_TRUE(matricesNear(before, a->transformedMatrix()));
}

TEST_F(EditCommandTest, OrientNormalPastUnitGivesNanAngle)
{
    // Rounding can leave a unit normal's z just beyond +-1.
    const float up = std::nextafter(1.0f, 2.0f);
    struct Case {
        const char* name;
        Vector3 normal;
        float angle;
    } cases[] = {
        {"facing up", Vector3(0, 0, up), Math::pi},
        {"facing down", Vector3(0, 0, -up), 0.0f},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Vector3 axis;
        float angle = -1;
        // The normal's z lies one float step beyond the unit range. The angle must still come out
        // finite: pi for a face pointing up and 0 for one pointing down, with the x axis in both
        // cases.
        graph::ModelOrientationCommand::platformAxisAngle(testCase.normal, axis, angle);
        ASSERT_FALSE(std::isnan(angle));
        EXPECT_NEAR(testCase.angle, angle, 1e-5f);
        expectVectorNear(Vector3(1, 0, 0), axis);

        const AABB box = a->aabb();
        // Both commands, run with that axis and angle, must keep a's matrix finite. The level
        // command also drops a onto z = 0, and each cancel restores a's box.
        graph::ModelOrientationCommand orient(a, axis, angle, box.max);
        orient.start();
        EXPECT_TRUE(isFinite(a->transformedMatrix()));
        orient.cancel();
        graph::LevelModelCommand level(a, axis, angle);
        level.start();
        EXPECT_TRUE(isFinite(a->transformedMatrix()));
        EXPECT_NEAR(0.0f, a->allAABB().min.z, 1e-3f);
        level.cancel();
        expectVectorNear(box.min, a->aabb().min);
    }
}

TEST_F(EditCommandTest, LevelTurnsAndDropsTheModelWithItsSupports)
{
    // b is 20 wide in x. Raised by 12 and turned a quarter about y, that width becomes its height
    // and its bottom comes to 0; cancel puts the bottom back at 12.
    b->translate(Vector3(0, 0, 12), true);
    graph::LevelModelCommand command(b, Vector3(0, 1, 0), Math::pi / 2);
    command.start();
    EXPECT_NEAR(0.0f, b->allAABB().min.z, 1e-3f);
    EXPECT_NEAR(20.0f, b->allAABB().getSize().z, 1e-3f);  // 20 wide turns 20 high
    command.cancel();
    EXPECT_NEAR(12.0f, b->allAABB().min.z, 1e-3f);
}

TEST_F(EditCommandTest, ResetsReturnToNeutralAndUndoRestores)
{
    // The three resets stack on a: rotation, then scale, then position, each checked against its
    // neutral value. They are undone in reverse order. After the scale's undo a's x factor is 1.5
    // again, and after the rotation's undo the turn of 0.3 about z from SetUp returns.
    graph::RotationResetCommand rotation({a});
    rotation.start();
    EXPECT_TRUE(matricesNear(Matrix4(zqmesh::Matrix3::identity),
                             Matrix4(a->rotation()), 1e-5f));
    graph::ScaleResetCommand scale({a});
    scale.start();
    expectVectorNear(Vector3(1, 1, 1), a->scaleFactor());
    graph::PositionResetCommand position({a});
    position.start();
    expectVectorNear(Vector3(0, 0, 0), a->translation());
    position.cancel();
    scale.cancel();
    expectVectorNear(Vector3(1.5f, 1, 1), a->scaleFactor());
    rotation.cancel();
    zqmesh::Matrix3 turned;
    turned.fromAngleAxis(Vector3(0, 0, 1), 0.3f);
    EXPECT_TRUE(matricesNear(Matrix4(turned), Matrix4(a->rotation()), 1e-5f));
}

// ------------------------------------------------------------ supports and towers

class SupportUpdateCommandTest : public EditCommandTest {
protected:
    void SetUp() override
    {
        // The editing cache is process-wide. Both parameter records are saved here and restored in
        // TearDown, and the support lists are emptied at both ends, so no test inherits another's
        // bookkeeping.
        EditCommandTest::SetUp();
        cache = Singleton<graph::DataCache>::instance();
        savedParam = cache->m_supportParam;
        savedLastParam = cache->m_lastSupportParam;
        cache->clearCachedSupport();
    }

    void TearDown() override
    {
        cache->clearCachedSupport();
        cache->m_supportParam = savedParam;
        cache->m_lastSupportParam = savedLastParam;
        EditCommandTest::TearDown();
    }

    graph::DataCache* cache = nullptr;
    support::SupportParam savedParam;
    support::SupportParam savedLastParam;
};

TEST_F(SupportUpdateCommandTest, UndoAndRedoOfOneSupportEditingPeriod)
{
    // Support editing begins: a carries two supports, b none; floors recorded.
    const std::shared_ptr<Support> kept = supportAt(b, Vector3(-25, 15, 0));
    const std::shared_ptr<Support> removed = supportAt(b, Vector3(-20, 15, 0));
    b->addSupport(kept);
    b->addSupport(removed);
    // Records b's two supports as pre-existing, together with every model's floor, before any
    // editing.
    cache->initCachedSupport();
    const float bFloor = b->aabb().min.z;
    const float cFloor = c->aabb().min.z;

    // The editing: one support removed, one added on b, one branch under a kept
    // support, b lifted by 2 mm with its supports; then the parameters in use
    // become the ones in effect.
    support::SupportParam before, used;
    // Here the current record holds post size 1 and the saved one 3. setSupportParam of the saved
    // record swaps them, so after the editing the current record holds 3 and the saved one 1;
    // these are the values redo and undo are expected to show.
    before.postSize = 1.0f;
    used.postSize = 3.0f;
    cache->m_supportParam = before;
    cache->m_lastSupportParam = used;
    b->removeSupport(removed);
    const std::shared_ptr<Support> added = supportAt(b, Vector3(-15, 15, 0));
    b->addSupport(added);
    const std::shared_ptr<Support> branch = supportAt(b, Vector3(-25, 15, 3));
    branch->setParentSupport(kept);
    kept->addChild(branch);
    b->translate(Vector3(0, 0, 2), true);
    cache->setSupportParam(cache->m_lastSupportParam);

    // The command is made after the scene already shows the editing, so its first start changes
    // nothing visible. b keeps kept and added, stays 2 up, and the current record keeps 3.
    graph::SupportUpdateCommand command({added, branch}, {removed});
    command.start();  // the scene already shows all of it
    EXPECT_EQ((std::vector<std::shared_ptr<Support>>{kept, added}), b->supports());
    EXPECT_NEAR(bFloor + 2, b->aabb().min.z, 1e-4f);
    EXPECT_EQ(3.0f, cache->m_supportParam.postSize);

    // Cancel puts removed back after kept, takes branch off kept, returns b to its recorded floor
    // and brings back record 1. Only the model moves, so kept's bottom stays at 2, where the lift
    // left it.
    command.cancel();
    EXPECT_EQ((std::vector<std::shared_ptr<Support>>{kept, removed}), b->supports());
    EXPECT_TRUE(kept->children().empty());
    EXPECT_NEAR(bFloor, b->aabb().min.z, 1e-4f);
    EXPECT_EQ(1.0f, cache->m_supportParam.postSize);
    // The model went down alone: its supports stay where the editing left them.
    EXPECT_NEAR(2.0f, kept->getAABB().min.z, 1e-4f);

    // Redo puts the floor at the recorded height wherever the model stands now.
    b->translate(Vector3(0, 0, 5), true);
    // b was lifted another 5 before redo, yet it comes to bFloor + 2, not + 7, so redo sets the
    // recorded height instead of adding an offset.
    command.start();
    EXPECT_NEAR(bFloor + 2, b->aabb().min.z, 1e-4f);
    EXPECT_EQ((std::vector<std::shared_ptr<Support>>{kept, added}), b->supports());
    EXPECT_EQ(branch, kept->children().at(0));
    EXPECT_EQ(3.0f, cache->m_supportParam.postSize);
    // Models that were not lifted do not move.
    EXPECT_NEAR(cFloor, c->aabb().min.z, 1e-4f);
}

TEST_F(SupportUpdateCommandTest, EmptyListsLeaveTheParametersAlone)
{
    cache->initCachedSupport();
    const std::shared_ptr<Support> added = supportAt(c, Vector3(0, -40, 0));
    c->addSupport(added);
    support::SupportParam mark;
    mark.postSize = 7.0f;
    cache->m_supportParam = mark;

    // With no removed supports, cancel leaves the current record at 7, although it still takes the
    // added support off c. With no added supports, start also leaves the record alone.
    graph::SupportUpdateCommand onlyAdded({added}, {});
    onlyAdded.cancel();
    EXPECT_EQ(7.0f, cache->m_supportParam.postSize);  // nothing removed: undo keeps them
    EXPECT_TRUE(c->supports().empty());

    graph::SupportUpdateCommand onlyRemoved({}, {added});
    onlyRemoved.start();
    EXPECT_EQ(7.0f, cache->m_supportParam.postSize);  // nothing added: redo keeps them
}

TEST_F(SupportUpdateCommandTest, FloorsAreReadPerTopLevelModelAndMissingOnesMoveNothing)
{
    // The group of b and c comes first; one floor is recorded for it.
    bindBC();
    scene->removeModel(a);
    scene->addModel(a);
    cache->initCachedSupport();
    const Models models = scene->getModels();
    ASSERT_EQ(models.size(), 2u);
    ASSERT_EQ(cache->getSupportModelZCached().size(), 2u);
    const float groupFloor = models[0]->aabb().min.z;
    const float aFloor = a->aabb().min.z;
    // The editing lifted the group by 3 mm; a stayed.
    models[0]->translate(Vector3(0, 0, 3), true);
    // The command is made after the group was lifted by 3 and before d joins the scene.
    graph::SupportUpdateCommand command({}, {});
    // A model that came after the command was made has no entry: it does not move.
    scene->addModel(d);
    const float dFloor = d->aabb().min.z;
    // Cancel puts the group back at its recorded floor, leaves a where it is, and leaves d, which
    // has no recorded floor, where it was. Redo after a further lift of 7 gives the group its
    // floor plus 3 again.
    command.cancel();
    EXPECT_NEAR(groupFloor, models[0]->aabb().min.z, 1e-4f);
    EXPECT_NEAR(aFloor, a->aabb().min.z, 1e-4f);
    EXPECT_NEAR(dFloor, d->aabb().min.z, 1e-4f);
    models[0]->translate(Vector3(0, 0, 7), true);
    command.start();
    EXPECT_NEAR(groupFloor + 3, models[0]->aabb().min.z, 1e-4f);
    EXPECT_NEAR(aFloor, a->aabb().min.z, 1e-4f);
    EXPECT_NEAR(dFloor, d->aabb().min.z, 1e-4f);
}

TEST_F(SupportUpdateCommandTest, AdditionLiftsEveryModelToThePillarLiftOnlyWhenAsked)
{
    // c is moved by minus its own bottom, so its bottom sits at 0.
    c->translate(Vector3(0, 0, -c->aabb().min.z), true);  // c on the plate
    const std::shared_ptr<Support> existing = supportAt(c, Vector3(0, -40, 0));
    c->addSupport(existing);
    const std::shared_ptr<Support> added = supportAt(c, Vector3(1, -40, 0));
    cache->initCachedSupport();
    const float bFloor = b->aabb().min.z;

    struct Case {
        const char* name;
        float lift;
        bool liftModels;
        float rise;
    };
    // The rise equals the lift only when lifting is asked for and the lift is large enough: 2 mm
    // without asking gives 0, and 0.001 with asking also gives 0. When c rises its supports go
    // with it, and b, whose bottom starts at 0, also comes to 2. Cancel lowers both again and
    // takes the added support off c and out of the additions.
    const Case cases[] = {
        {"no lift asked", 2.0f, false, 0.0f},
        {"a lift of a micrometre", 0.001f, true, 0.0f},
        {"a lift of 2 mm", 2.0f, true, 2.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        cache->m_lastSupportParam.modelLift = k.lift;
        // Each case builds a new command over the same support. The cancel at the end of the case
        // takes the support off again, so the next case starts from the same state.
        graph::SupportAddCommand command({added}, k.liftModels);
        command.start();
        EXPECT_NEAR(k.rise, c->aabb().min.z, 1e-4f);
        EXPECT_NEAR(k.rise, existing->getAABB().min.z, 1e-4f) << "the supports go with the model";
        EXPECT_EQ(c->supports(), (std::vector<std::shared_ptr<Support>>{existing, added}));
        EXPECT_EQ(cache->m_addedSupports, (std::vector<std::shared_ptr<Support>>{added}));
        if (k.rise > 0) {
            EXPECT_NEAR(2.0f, b->aabb().min.z, 1e-4f) << "every model comes to the lift height";
        }
        command.cancel();
        EXPECT_NEAR(0.0f, c->aabb().min.z, 1e-4f);
        EXPECT_NEAR(bFloor, b->aabb().min.z, 1e-4f);
        EXPECT_EQ(c->supports(), (std::vector<std::shared_ptr<Support>>{existing}));
        EXPECT_TRUE(cache->m_addedSupports.empty());
    }
}

TEST_F(SupportUpdateCommandTest, UndoingAnAdditionOnASupportTakesItFromThatSupportOnly)
{
    const std::shared_ptr<Support> base = supportAt(c, Vector3(0, -40, 0));
    c->addSupport(base);
    cache->initCachedSupport();
    // onTop names base as its parent support but is not yet among base's children. Start puts it
    // there, not among c's direct supports.
    const std::shared_ptr<Support> onTop = supportAt(c, Vector3(0, -40, 3));
    onTop->setParentSupport(base);
    graph::SupportAddCommand command({onTop}, false);
    command.start();
    EXPECT_EQ(base->children(), (std::vector<std::shared_ptr<Support>>{onTop}));
    EXPECT_EQ(c->supports(), (std::vector<std::shared_ptr<Support>>{base}));
    EXPECT_EQ(cache->m_addedSupports, (std::vector<std::shared_ptr<Support>>{onTop}))
        << "not a child of a pre-existing support when it was added";
    command.cancel();
    EXPECT_TRUE(base->children().empty());
    EXPECT_EQ(c->supports(), (std::vector<std::shared_ptr<Support>>{base}));
    EXPECT_TRUE(cache->m_addedSupports.empty());
}

TEST_F(SupportUpdateCommandTest, UndoingARemovalRestoresTheParametersOfItsTime)
{
    const std::shared_ptr<Support> first = supportAt(c, Vector3(0, -40, 0));
    const std::shared_ptr<Support> second = supportAt(c, Vector3(2, -40, 0));
    c->addSupport(first);
    c->addSupport(second);
    cache->initCachedSupport();
    // The saved record holds post size 1 when the removal is made and started. It is changed to 4
    // afterwards, and cancel brings back 1. The removed support returns at the end of c's list,
    // after second.
    cache->m_lastSupportParam.postSize = 1.0f;
    graph::SupportRemoveCommand removal({first});
    removal.start();
    EXPECT_EQ(c->supports(), (std::vector<std::shared_ptr<Support>>{second}));
    EXPECT_EQ(cache->m_removedSupports, (std::vector<std::shared_ptr<Support>>{first}));
    cache->m_lastSupportParam.postSize = 4.0f;  // supports made with other parameters meanwhile
    removal.cancel();
    EXPECT_EQ(1.0f, cache->m_lastSupportParam.postSize);
    EXPECT_EQ(c->supports(), (std::vector<std::shared_ptr<Support>>{second, first}));
    EXPECT_TRUE(cache->m_removedSupports.empty());
}

TEST_F(SupportUpdateCommandTest, ClearingTakesEveryDirectSupportWithItsBranches)
{
    const std::shared_ptr<Support> trunk = supportAt(c, Vector3(0, -40, 0));
    const std::shared_ptr<Support> branch = supportAt(c, Vector3(0, -40, 3));
    branch->setParentSupport(trunk);
    trunk->addChild(branch);
    c->addSupport(trunk);
    cache->initCachedSupport();
    cache->m_lastSupportParam.postSize = 1.5f;
    // Clearing c and d records only trunk as removed; branch goes with it. Cancel restores trunk
    // with branch under it, along with the saved post size of 1.5.
    graph::ModelSupportClearCommand clear({c, d});  // d has none
    clear.start();
    EXPECT_TRUE(c->supports().empty());
    EXPECT_EQ(cache->m_removedSupports, (std::vector<std::shared_ptr<Support>>{trunk}));
    cache->m_lastSupportParam.postSize = 4.0f;
    clear.cancel();
    EXPECT_EQ(c->supports(), (std::vector<std::shared_ptr<Support>>{trunk}));
    EXPECT_EQ(trunk->children(), (std::vector<std::shared_ptr<Support>>{branch}));
    EXPECT_EQ(1.5f, cache->m_lastSupportParam.postSize);

    // Models without supports: nothing on start, the parameters still come back on undo.
    cache->m_lastSupportParam.postSize = 2.5f;
    // The value 2.5, set before this command, is the one its cancel brings back, even though start
    // found no supports on d.
    graph::ModelSupportClearCommand none({d});
    none.start();
    cache->m_lastSupportParam.postSize = 3.5f;
    none.cancel();
    EXPECT_EQ(2.5f, cache->m_lastSupportParam.postSize);
}

class PrimeTowerUpdateCommandTest : public EditCommandTest {
protected:
    void SetUp() override
    {
        EditCommandTest::SetUp();
        // The out-of-frame test needs a plate: 200 x 200 mm, taken away again afterwards.
        ownFrame = !scene->m_baseFrame;
        // A frame is added only when the scene has none, and ownFrame remembers that, so TearDown
        // removes only a frame that SetUp added.
        if (ownFrame)
            scene->addFrame(new graph::BaseFrame(Vector3(200, 200, 180), scene));
        tower = scene->primeTower(graph::_ET_RIGHT);
        // The right tower belongs to the shared scene, so its fields are saved here and written
        // back in TearDown.
        saved = dataOf(tower);
    }

    void TearDown() override
    {
        apply(tower, saved);
        if (ownFrame) {
            scene->m_baseFrame.reset();
        }
        EditCommandTest::TearDown();
    }

    // dataOf and apply handle the same six fields, and expectData compares them exactly, so a
    // round trip through the tower must give back unchanged values.
    static graph::PrimeTowerData dataOf(const std::shared_ptr<graph::PrimeTower>& t)
    {
        graph::PrimeTowerData data;
        data.visible = t->isVisible();
        data.size = t->size();
        data.baseSize = t->baseSize();
        data.thickness = t->thickness();
        data.extruder = t->extruder();
        data.position = t->position();
        return data;
    }

    static void apply(const std::shared_ptr<graph::PrimeTower>& t, const graph::PrimeTowerData& d)
    {
        t->setVisible(d.visible);
        t->setSize(d.size);
        t->setBaseSize(d.baseSize);
        t->setThickness(d.thickness);
        t->setExtruder(d.extruder);
        t->setPosition(d.position);
    }

    static void expectData(const graph::PrimeTowerData& e, const graph::PrimeTowerData& a)
    {
        EXPECT_EQ(e.visible, a.visible);
        EXPECT_EQ(e.size, a.size);
        EXPECT_EQ(e.baseSize, a.baseSize);
        EXPECT_EQ(e.thickness, a.thickness);
        EXPECT_EQ(e.extruder, a.extruder);
        EXPECT_EQ(e.position.x, a.position.x);
        EXPECT_EQ(e.position.y, a.position.y);
    }

    std::shared_ptr<graph::PrimeTower> tower;
    graph::PrimeTowerData saved;
    bool ownFrame = false;
};

TEST_F(PrimeTowerUpdateCommandTest, SwapsBetweenTheCachedAndTheEditedState)
{
    const graph::PrimeTowerData cached{false, 10, 20, 1, graph::_ET_NONE, Vector2(0, 0)};
    // Edited: shown across the right edge of the 200 mm plate.
    const graph::PrimeTowerData edited{true, 12, 20, 2, graph::_ET_RIGHT, Vector2(95, 10)};
    apply(tower, edited);
    // The first call is cancel, before any start, and it writes the cached data into the tower.
    // Start then writes back the data the tower had when the command was made. The error flag
    // follows the state: off for the hidden cached state, on for the edited one.
    graph::PrimeTowerUpdateCommand command({{cached, tower}});

    command.cancel();
    expectData(cached, dataOf(tower));
    EXPECT_FALSE(tower->isError());  // a hidden tower is never in error
    command.start();
    expectData(edited, dataOf(tower));
    EXPECT_TRUE(tower->isError());
    command.cancel();
    expectData(cached, dataOf(tower));
}

}  // namespace
