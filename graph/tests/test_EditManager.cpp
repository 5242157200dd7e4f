// The edit service on the process-wide scene, selection and undo histories,
// with mesh models whose meshes come marked as compiled, so nothing here needs
// an OpenGL context.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "BaseFrame.h"
#include "BindModel.h"
#include "CommandManager.h"
#include "DataCache.h"
#include "EditCommand.h"
#include "EditManagerImpl.h"
#include "MatrixChecks.h"
#include "MeshModel.h"
#include "ModelFunc.h"
#include "PickContainer.h"
#include "Scene.h"
#include "Simple3DObject.h"
#include "Singleton.h"
#include "TestModels.h"
#include "base/Mesh.h"
#include "LogCapture.h"

using graph::BindModel;
using graph::EditManagerImpl;
using graph::MeshModel;
using graph::Model;
using graph::PickContainer;
using graph::Scene;
using graph::Singleton;
using testutil::compiledBoxModel;
using testutil::isFinite;
using testutil::maxDifference;
using zqmesh::AABB;
using zqmesh::Matrix4;
using zqmesh::Vector3;

namespace {

// Equality on these lists compares the shared pointers element by element, so the tests check both
// which objects are in a list and their order.
typedef std::vector<std::shared_ptr<Model>> Models;

// Distance between two footprints; negative when they overlap.
float footprintGap(const AABB& a, const AABB& b)
{
    // For each axis the larger one-sided gap is positive only when the boxes are apart on it, and
    // the max of x and y is positive if they are apart on either. For a [-5, 5] and b [30, 50] on
    // x: gx = max(-55, 25) = 25, gy = max(-10, -10) = -10, so the gap is 25. z is ignored, so
    // stacked models count as overlapping.
    const float gx = std::max(a.min.x - b.max.x, b.min.x - a.max.x);
    const float gy = std::max(a.min.y - b.max.y, b.min.y - a.max.y);
    return std::max(gx, gy);
}

// A 200 x 200 plate, model editing with one history per render mode, two
// models in the scene (a picked), every history, the selection and the name
// cache empty.
class EditManagerTest : public ::testing::Test {
protected:
    // The scene, selection, histories and name cache are process-wide singletons that keep state
    // between tests. ownFrame records whether this fixture added the base frame, so TearDown drops
    // only a frame it created itself.
    void SetUp() override
    {
        scene = Singleton<Scene>::instance();
        picks = Singleton<PickContainer>::instance();
        commands = Singleton<graph::CommandManager>::instance();
        cache = Singleton<graph::DataCache>::instance();
        ownFrame = !scene->m_baseFrame;
        if (ownFrame)
            scene->addFrame(new graph::BaseFrame(Vector3(200, 200, 180), scene));
        // reset clears the scene, so it must run before a and b are added.
        reset();

        // a is a 10 mm cube on the plate centred on the origin; b is 20 x 10 x 5 lifted to z = 2,
        // 25 mm to a's right.
        a = compiledBoxModel(Vector3(-5, -5, 0), Vector3(5, 5, 10), "a.stl");
        b = compiledBoxModel(Vector3(30, -5, 2), Vector3(50, 5, 7), "b.stl");
        scene->addModel(a);
        scene->addModel(b);
        // Picks were cleared and the mode is single, so a is the only picked model. Registering
        // both names here makes later copies take sequences 1, 2 and so on.
        picks->addModel(a);
        // As loading does: the originals hold sequence 0 of their names.
        cache->getModelNameSequence(a->name());
        cache->getModelNameSequence(b->name());
    }

    void TearDown() override
    {
        // The scene must not keep pointing into the manager.
        manager.setDraggingMode(graph::DM_NONE);
        // DM_NONE takes the gizmo and the cut plane out of the scene before the singleton outlives
        // this manager; then reset runs, and the frame is dropped last.
        reset();
        if (ownFrame) {
            scene->m_baseFrame.reset();
        }
    }

    // Puts back every singleton setting the tests change: hover, picks, pick mode, models, render
    // mode, per-mode histories, drag flag, frame mode, pending update, all histories and the name
    // cache.
    void reset()
    {
        picks->setHoverObject(nullptr);
        picks->clearModel();
        picks->clearSupport();
        picks->m_pickMode = graph::_PM_SINGLE;
        scene->clearModel();
        scene->m_renderMode = graph::_RM_MODEL;
        // Gives each render mode its own undo history, which undoDepth and the preview tests rely
        // on.
        scene->m_historyPerRenderMode = true;
        scene->m_drag = false;
        scene->setFrameMode(graph::_FM_SINGLE);
        scene->m_updateType = graph::_UT_NONE;
        commands->clearAllCommand();
        cache->resetModelNameCache({});
    }

    // Undo entries of the history of `mode`, counted by undoing and redoing them all.
    int undoDepth(graph::RenderMode mode)
    {
        // Switching the render mode makes undo and redo act on that mode's history. Every entry is
        // undone, then the same number is redone, so the history and the models end where they
        // began. After one translate the depth is 1, and the model briefly moves back and forth.
        const graph::RenderMode saved = scene->m_renderMode;
        scene->m_renderMode = mode;
        int depth = 0;
        while (commands->undo())
            ++depth;
        for (int i = 0; i < depth; ++i)
            commands->redo();
        scene->m_renderMode = saved;
        return depth;
    }

    Scene* scene = nullptr;
    PickContainer* picks = nullptr;
    graph::CommandManager* commands = nullptr;
    graph::DataCache* cache = nullptr;
    bool ownFrame = false;
    // Built anew for each test, while the singletons it edits live on; this is why TearDown
    // detaches it from the scene.
    EditManagerImpl manager;
    std::shared_ptr<MeshModel> a, b;
};

// ------------------------------------------------------------ duplication

TEST_F(EditManagerTest, DuplicateThreeBatchesOfTwoPickedModelsPlacesEveryCopyApart)
{
    // Append mode keeps a picked while b joins, giving picks {a, b} in that order.
    picks->m_pickMode = graph::_PM_APPEND;
    picks->addModel(b);
    const AABB aBox = a->aabb();
    const AABB bBox = b->aabb();

    // 0 means success. Three batches of two picked models give six copies, which with a and b
    // makes 8 models.
    ASSERT_EQ(manager.duplicatePickedModel(3), 0);
    const Models models = scene->getModels();
    ASSERT_EQ(models.size(), 8u);
    // The originals keep the first places and the copies are appended after them.
    EXPECT_EQ(models[0], a);
    EXPECT_EQ(models[1], b);

    // Every pair, originals included, must be at least half a millimetre apart on x or y.
    for (size_t i = 0; i < models.size(); ++i)
        for (size_t k = i + 1; k < models.size(); ++k)
            EXPECT_GT(footprintGap(models[i]->aabb(), models[k]->aabb()), 0.5f)
                << "models " << i << " and " << k;

    // Batch after batch, each in pick order; the names count on; the copies
    // keep the originals' size and height and carry their placement in the
    // initial matrix.
    for (int batch = 0; batch < 3; ++batch) {
        SCOPED_TRACE(batch);
        // Batch k's copy of a sits at 2 + 2k and its copy of b at 3 + 2k, following the pick
        // order.
        const std::shared_ptr<Model>& ca = models[2 + 2 * batch];
        const std::shared_ptr<Model>& cb = models[3 + 2 * batch];
        EXPECT_EQ(ca->name(), "a.stl");
        // The originals hold sequence 0 from SetUp, so batch 0 gets 1, batch 1 gets 2 and batch 2
        // gets 3.
        EXPECT_EQ(ca->sequence(), batch + 1);
        EXPECT_EQ(cb->name(), "b.stl");
        EXPECT_EQ(cb->sequence(), batch + 1);
        EXPECT_NEAR(ca->aabb().min.z, aBox.min.z, 1e-4f);
        EXPECT_NEAR(cb->aabb().min.z, bBox.min.z, 1e-4f);
        EXPECT_NEAR(cb->aabb().getSize().x, bBox.getSize().x, 1e-4f);
        // The pair moved together: b's copy stands where b does beside a.
        EXPECT_NEAR(cb->aabb().min.x - ca->aabb().min.x, bBox.min.x - aBox.min.x, 1e-3f);
        EXPECT_NEAR(cb->aabb().min.y - ca->aabb().min.y, bBox.min.y - aBox.min.y, 1e-3f);
        // An identity transformed matrix means the placement shows only in the copy's box, not in
        // a transform the user could reset.
        EXPECT_LT(maxDifference(ca->transformedMatrix(), Matrix4::identity), 1e-6f);
    }

    // The copies are not picked; the originals stay.
    EXPECT_EQ(picks->m_pickedModels, (Models{a, b}));

    // One step for all six.
    ASSERT_TRUE(manager.undo());
    // The single undo removed all six copies, and since the fixture started with an empty history
    // nothing is left to undo.
    EXPECT_EQ(scene->getModels(), (Models{a, b}));
    EXPECT_FALSE(manager.canUndo());
    ASSERT_TRUE(manager.redo());
    // Redo brings back the same copy objects in the same order, because the list is compared by
    // pointer.
    EXPECT_EQ(scene->getModels(), models);
}

TEST_F(EditManagerTest, DuplicateMakesOneCopyEachForCountsBelowOne)
{
    // 0 and -3 must act like 1; 1 is included as the baseline. With only a picked, each count adds
    // one copy of a.
    const int counts[] = {0, -3, 1};
    for (int count : counts) {
        SCOPED_TRACE(count);
        ASSERT_EQ(manager.duplicatePickedModel(count), 0);
        const Models models = scene->getModels();
        ASSERT_EQ(models.size(), 3u);
        EXPECT_EQ(models[2]->name(), "a.stl");
        EXPECT_GT(footprintGap(models[2]->aabb(), a->aabb()), 0.5f);
        EXPECT_GT(footprintGap(models[2]->aabb(), b->aabb()), 0.5f);
        ASSERT_TRUE(manager.undo());
        // Undo leaves a redo entry; clearing it lets the next count start from the two originals
        // and an empty history.
        commands->clearAllCommand();
    }
}

TEST_F(EditManagerTest, DuplicateWithNothingPickedRecordsAnEmptyStep)
{
    picks->clearModel();
    // With nothing picked the call still reports success and records one step that changes no
    // model.
    EXPECT_EQ(manager.duplicatePickedModel(2), 0);
    EXPECT_EQ(scene->getModels(), (Models{a, b}));
    EXPECT_EQ(undoDepth(graph::_RM_MODEL), 1);
}

// A model whose copy fails the way the callback says.
class FailingCopy : public testutil::BoxModel {
public:
    // duplicate runs the callback first; every case below throws there, so the null return is
    // never reached.
    FailingCopy(const AABB& box, std::function<void()> fail) : BoxModel(box), m_fail(std::move(fail)) {}
    std::shared_ptr<Model> duplicate() const override
    {
        m_fail();
        return nullptr;
    }

private:
    std::function<void()> m_fail;
};

TEST_F(EditManagerTest, DuplicateThatFailsReportsTheCodeAndChangesNothing)
{
    // Each case pairs a thrown value with the code the call returns and the line it logs: 2 for
    // bad_alloc, 3 for runtime_error and any other std::exception, and 1 for a thrown value that
    // is no exception.
    struct Case {
        const char* name;
        std::function<void()> fail;
        int code;
        const char* line;
    } cases[] = {
        {"out of memory", [] { throw std::bad_alloc(); }, 2, "Bad Alloc: std::bad_alloc\n"},
        {"runtime error", [] { throw std::runtime_error("disk"); }, 3, "Runtime Error: disk\n"},
        {"other exception", [] { throw std::logic_error("odd"); }, 3, "Unknown Error: odd\n"},
        {"not an exception", [] { throw 7; }, 1, "Unknown Error!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // `a` is copied first; the second picked model's copy then fails.
        auto failing = std::make_shared<FailingCopy>(AABB(Vector3(-50, 40, 0), Vector3(-40, 50, 5)), c.fail);
        // Its box is [-50, -40] x [40, 50], clear of a and b.
        scene->addModel(failing);
        picks->m_pickMode = graph::_PM_APPEND;
        // In append mode the failing model joins the picks after a, so a's copy is made before the
        // failure.
        picks->addModel(failing);
        // Clearing the history lets undoDepth count only what the failing call records.
        commands->clearAllCommand();

        // Bracketing the single call keeps earlier output out of the text that is searched.
        captureLog();
        const int result = manager.duplicatePickedModel(2);
        const std::string out = capturedLog();
        EXPECT_EQ(result, c.code);
        EXPECT_NE(out.find(c.line), std::string::npos) << out;
        // a's copy, made before the failure, is not left in the scene, and no step is recorded.
        EXPECT_EQ(scene->getModels(), (Models{a, b, failing}));
        EXPECT_EQ(undoDepth(graph::_RM_MODEL), 0);

        scene->removeModel(failing);
        picks->m_pickMode = graph::_PM_SINGLE;
    }
}

// ------------------------------------------------------------- refusals

TEST_F(EditManagerTest, PickedModelEditsAreRefusedOutsideModelEditingOrOnAnEmptyScene)
{
    // Every edit is reduced to accepted or refused. For duplicate, a result of 1 counts as
    // refused, so a refusal must return 1.
    struct Operation {
        const char* name;
        std::function<bool()> run;
    };
    const Operation operations[] = {
        {"translate", [&] { return manager.translatePickedModel(10, 0, 0); }},
        {"rotate", [&] { return manager.rotatePickedModel(0, 0, 1, 45); }},
        {"platform", [&] { return manager.platformPickedModel(); }},
        {"center", [&] { return manager.centerPickedModel(); }},
        {"maximize", [&] { return manager.maximizePickedModel(true, 0); }},
        {"scale", [&] { return manager.scalePickedModel(2, 2, 2); }},
        {"reset position", [&] { return manager.resetPickedModelPosition(); }},
        {"reset rotation", [&] { return manager.resetPickedModelRotation(); }},
        {"reset scale", [&] { return manager.resetPickedModelScale(); }},
        {"extruder", [&] { return manager.setPickedModelExtruder(graph::_ET_LEFT); }},
        {"reset extruder", [&] { return manager.resetPickedModelExtruder(); }},
        {"delete", [&] { return manager.deletePickedModel(); }},
        {"duplicate", [&] { return manager.duplicatePickedModel(1) != 1; }},
    };
    // The move uses the model's own method, which records no step, and it makes the matrix differ
    // from identity, so a reset would show.
    a->translate(Vector3(3, 4, 5), true);
    const Matrix4 before = a->transformedMatrix();

    // Each render mode other than model editing.
    const graph::RenderMode refusing[] = {graph::_RM_GCODE, graph::_RM_SUPPORT,
                                          graph::_RM_PRIME_TOWER};
    for (graph::RenderMode mode : refusing) {
        for (const Operation& op : operations) {
            SCOPED_TRACE(std::string(op.name) + " in render mode " + std::to_string(mode));
            scene->m_renderMode = mode;
            EXPECT_FALSE(op.run());
            EXPECT_EQ(scene->getModels(), (Models{a, b}));
            EXPECT_LT(maxDifference(a->transformedMatrix(), before), 1e-6f);
            EXPECT_EQ(a->extruder(), graph::_ET_NONE);
            // Both the current mode's history and the model history must stay empty.
            EXPECT_EQ(undoDepth(mode), 0);
            EXPECT_EQ(undoDepth(graph::_RM_MODEL), 0);
        }
    }

    // Model editing, but nothing in the scene: the selection alone is not enough.
    scene->m_renderMode = graph::_RM_MODEL;
    const Models saved = scene->getModels();
    // Emptying the scene's list directly leaves a picked, so the refusal must come from the empty
    // scene. The list is put back afterwards for TearDown.
    scene->m_models.clear();
    for (const Operation& op : operations) {
        SCOPED_TRACE(std::string(op.name) + " on an empty scene");
        EXPECT_FALSE(op.run());
        EXPECT_EQ(undoDepth(graph::_RM_MODEL), 0);
    }
    scene->m_models = saved;
}

TEST_F(EditManagerTest, QueriesOutsideModelEditingLeaveTheOutputsAlone)
{
    // -1 is a sentinel that shows whether the queries wrote to the outputs.
    float x = -1, y = -1, z = -1;
    scene->m_renderMode = graph::_RM_SUPPORT;
    EXPECT_EQ(manager.getPickedModelSize(x, y, z), 0);
    EXPECT_EQ(manager.getPickedModelPosition(x, y, z), 0);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    EXPECT_EQ(z, -1);

    scene->m_renderMode = graph::_RM_MODEL;
    picks->m_pickMode = graph::_PM_APPEND;
    picks->addModel(b);
    // With a and b picked both queries return 2. The union box is x from -5 to 50 (55), y from -5
    // to 5 (10) and z from 0 to 10 (10).
    EXPECT_EQ(manager.getPickedModelSize(x, y, z), 2);
    EXPECT_NEAR(x, 55.0f, 1e-4f);
    EXPECT_NEAR(y, 10.0f, 1e-4f);
    EXPECT_NEAR(z, 10.0f, 1e-4f);
    // Position: the centre of the box's bottom.
    EXPECT_EQ(manager.getPickedModelPosition(x, y, z), 2);
    // The bottom centre is x = (-5 + 50) / 2 = 22.5, y = 0, z = 0.
    EXPECT_NEAR(x, 22.5f, 1e-4f);
    EXPECT_NEAR(y, 0.0f, 1e-4f);
    EXPECT_NEAR(z, 0.0f, 1e-4f);
}

TEST_F(EditManagerTest, UndoAndRedoAreRefusedInThePreviewEvenWithHistory)
{
    // The step goes into the model-editing history.
    ASSERT_TRUE(manager.translatePickedModel(10, 0, 0));
    const Matrix4 moved = a->transformedMatrix();
    scene->m_renderMode = graph::_RM_GCODE;
    // The preview's own history has an entry too.
    ASSERT_TRUE(commands->callCommand(std::make_unique<graph::MoveCommand>(Models{b}, Vector3(0, 1, 0)), true));
    ASSERT_TRUE(manager.canUndo());

    EXPECT_FALSE(manager.undo());
    EXPECT_FALSE(manager.redo());
    // The preview history still holds its entry and a is still moved, so the refusal happened
    // before any history was touched.
    EXPECT_EQ(undoDepth(graph::_RM_GCODE), 1);
    EXPECT_LT(maxDifference(a->transformedMatrix(), moved), 1e-6f);

    scene->m_renderMode = graph::_RM_MODEL;
    EXPECT_TRUE(manager.undo());
    // The undo moved a back 10 mm: min x goes from 5 to -5, and redo returns it to 5.
    EXPECT_NEAR(a->aabb().min.x, -5.0f, 1e-4f);
    EXPECT_TRUE(manager.canRedo());
    EXPECT_TRUE(manager.redo());
    EXPECT_NEAR(a->aabb().min.x, 5.0f, 1e-4f);
}

TEST_F(EditManagerTest, ScaleWithAVanishingFactorIsRefusedAndNotRecorded)
{
    // Each factor has a component that is zero or 1e-7 in size, positive or negative.
    const Vector3 refused[] = {Vector3(0, 1, 1), Vector3(1, 1e-7f, 1), Vector3(1, 1, -1e-7f),
                               Vector3(0, 0, 0)};
    const Matrix4 before = a->transformedMatrix();
    for (const Vector3& factor : refused) {
        SCOPED_TRACE(testing::Message() << factor.x << ", " << factor.y << ", " << factor.z);
        EXPECT_FALSE(manager.scalePickedModel(factor.x, factor.y, factor.z));
        EXPECT_FALSE(manager.canUndo());
        EXPECT_LT(maxDifference(a->transformedMatrix(), before), 1e-6f);
    }

    // A small or mirroring factor is an ordinary scale.
    ASSERT_TRUE(manager.scalePickedModel(-0.5f, 1, 1));
    EXPECT_NEAR(a->aabb().getSize().x, 5.0f, 1e-4f);
    EXPECT_EQ(undoDepth(graph::_RM_MODEL), 1);
}

TEST_F(EditManagerTest, ListEditsRefuseEmptyListsAndTooFewModels)
{
    // Each list edit is refused on an empty list, and binding needs more than one model.
    // layoutModel reports the refusal as -1.
    EXPECT_FALSE(manager.addModel({}, graph::_ET_LEFT, true));
    EXPECT_FALSE(manager.deleteModel({}));
    EXPECT_FALSE(manager.replaceModel({}, {a}));
    EXPECT_FALSE(manager.centerModel({}));
    EXPECT_FALSE(manager.centerAndPlatformModel({}));
    EXPECT_FALSE(manager.bindModels({a}));
    EXPECT_FALSE(manager.unbindModels({}));
    EXPECT_EQ(manager.layoutModel({}), -1);
    // Neither this nor the rename of a null model may record a step.
    manager.unifyPickedModels();  // one picked model
    manager.setModelName(nullptr, "x.stl");
    picks->clearModel();
    // With no picks, mirror returns -1.
    EXPECT_EQ(manager.mirrorPickedModel(graph::_AT_X), -1);
    EXPECT_FALSE(manager.canUndo());
}

// A mesh whose numbers span almost the whole float range (made here, as a reader
// would refuse it) is no place to move from: centring or laying it out leaves it where
// it is instead of pushing its box to infinity.
TEST_F(EditManagerTest, ModelsWithoutAPlaceStayWhereTheyAre)
{
    // The vertices run in z from -3e38 to 3e38, so the height 6e38 is above the largest float
    // (about 3.4e38). Setting it on the plate would move min z to 0 and max z to infinity.
    auto mesh = std::make_shared<zqmesh::Mesh>("huge");
    mesh->m_vertices = {{0, 0, -3e38f}, {1, 0, 3e38f}, {0, 1, 3e38f}};
    mesh->m_indices = {0, 1, 2};
    mesh->generateNormal();
    mesh->updateBoundingBox();
    mesh->m_drawBuffers.push_back(0);  // never drawn
    auto huge = std::make_shared<MeshModel>(mesh);
    scene->addModel(huge);
    const Models both{huge, a};
    // Each edit runs on the model left by the one before, so every edit must leave it finite. A
    // max z still at 3e38 shows it was never moved along z.
    for (const std::function<void()>& edit : std::vector<std::function<void()>>{
             [&] { manager.centerAndPlatformModel({huge}); },
             [&] { manager.centerAndPlatformModel(both); },
             [&] { manager.centerModel({huge}); },
             [&] { manager.layoutModels(5.0f, graph::_LT_DEFAULT); },
             [&] { manager.layoutModels(5.0f, graph::_LT_HIGH_CENTER); },
             [&] { manager.layoutModel({huge}); }}) {
        edit();
        EXPECT_TRUE(isFinite(huge->transformedMatrix()));
        const AABB box = huge->aabb();
        for (float v : {box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z})
            EXPECT_TRUE(std::isfinite(v)) << v;
        EXPECT_FLOAT_EQ(box.max.z, 3e38f);
    }
}

// ------------------------------------------------------------- model list

TEST_F(EditManagerTest, AddModelWithPickKeepsEarlierPicksAndThePickMode)
{
    // c and d stand at y 40 to 65, clear of a and b.
    auto c = compiledBoxModel(Vector3(0, 40, 0), Vector3(5, 45, 5), "c.stl");
    auto d = compiledBoxModel(Vector3(0, 60, 0), Vector3(5, 65, 5), "d.stl");
    const graph::PickMode modes[] = {graph::_PM_SINGLE, graph::_PM_TOGGLE};
    // In single and in toggle mode alike, adding with pick appends c and d after a and then puts
    // back the pick mode the caller set. After the undo, a is picked alone again for the next
    // mode.
    for (graph::PickMode mode : modes) {
        SCOPED_TRACE(mode);
        picks->m_pickMode = mode;
        ASSERT_TRUE(manager.addModel({c, d}, graph::_ET_LEFT, true));
        EXPECT_EQ(picks->m_pickedModels, (Models{a, c, d}));
        EXPECT_EQ(picks->m_pickMode, mode);
        EXPECT_EQ(scene->getModels(), (Models{a, b, c, d}));
        EXPECT_EQ(c->extruder(), graph::_ET_LEFT);
        EXPECT_EQ(d->extruder(), graph::_ET_LEFT);
        ASSERT_TRUE(manager.undo());
        EXPECT_EQ(scene->getModels(), (Models{a, b}));
        picks->m_pickMode = graph::_PM_SINGLE;
        picks->addModel(a);
    }

    // Without pick the selection is left alone.
    ASSERT_TRUE(manager.addModel({c}, graph::_ET_RIGHT, false));
    EXPECT_EQ(picks->m_pickedModels, (Models{a}));
    EXPECT_EQ(c->extruder(), graph::_ET_RIGHT);
}

// -------------------------------------------------------------------- level

TEST_F(EditManagerTest, LevelModelTurnsOntoTheStoredPlane)
{
    // b is 20 x 10 x 5 at z = 2; its +x face goes down.
    b->m_renderMesh.m_mesh->setMaxPlane(Vector3(1, 0, 0), -0.5f);
    // With the stored +x face as base, b's 20 mm length becomes its height and its bottom goes to
    // the plate. The undo restores z = 2 and the height of 5.
    ASSERT_EQ(manager.levelModel(b), 0);
    EXPECT_NEAR(b->aabb().min.z, 0.0f, 1e-3f);
    EXPECT_NEAR(b->aabb().getSize().z, 20.0f, 1e-3f);
    EXPECT_EQ(undoDepth(graph::_RM_MODEL), 1);
    ASSERT_TRUE(manager.undo());
    EXPECT_NEAR(b->aabb().min.z, 2.0f, 1e-3f);
    EXPECT_NEAR(b->aabb().getSize().z, 5.0f, 1e-3f);
}

TEST_F(EditManagerTest, LevelModelWithoutAPlaneOrMeshIsRefused)
{
    // The cube mesh was made without a lay-flat plane.
    EXPECT_EQ(manager.levelModel(a), -1);
    // A null model is refused, and so is a box model that has no mesh.
    EXPECT_EQ(manager.levelModel(nullptr), -1);
    auto box = std::make_shared<testutil::BoxModel>(AABB(Vector3(0, 0, 0), Vector3(1, 1, 1)));
    EXPECT_EQ(manager.levelModel(box), -1);
    EXPECT_FALSE(manager.canUndo());
}

TEST_F(EditManagerTest, LevelModelWithANormalRoundedPastUnitStaysFinite)
{
    // This is the smallest float above 1, so both normals are a hair longer than unit length.
    const float past = std::nextafter(1.0f, 2.0f);
    const Vector3 normals[] = {Vector3(0, 0, past), Vector3(0, 0, -past)};
    for (const Vector3& normal : normals) {
        SCOPED_TRACE(normal.z);
        b->m_renderMesh.m_mesh->setMaxPlane(normal, 0.0f);
        // Whether the plane faces up or down, the turn keeps b's 5 mm height and sets it on the
        // plate.
        ASSERT_EQ(manager.levelModel(b), 0);
        EXPECT_TRUE(isFinite(b->transformedMatrix()));
        EXPECT_NEAR(b->aabb().min.z, 0.0f, 1e-3f);
        EXPECT_NEAR(b->aabb().getSize().z, 5.0f, 1e-3f);
        ASSERT_TRUE(manager.undo());
    }
    // Facing up, the model was turned over: its top is now below.
    b->m_renderMesh.m_mesh->setMaxPlane(normals[0], 0.0f);
    // With the plane facing up, the model's own +z, mapped through its full transform, now points
    // down.
    ASSERT_EQ(manager.levelModel(b), 0);
    const Vector3 up = b->fullTransformedMatrix().linear() * Vector3(0, 0, 1);
    EXPECT_LT(up.z, 0.0f);
}

TEST_F(EditManagerTest, LevelModelNeverTurnsAModelOutOfTheVolumeOrToItsTallest)
{
    // A 200 x 200 plate under a 120 mm high volume; every model's +x face is its flat base.
    std::unique_ptr<graph::BaseFrame> saved = std::move(scene->m_baseFrame);
    // The fixture's frame is moved aside so that a frame with a 120 mm high volume can stand in
    // for this test, and it is put back at the end.
    scene->addFrame(new graph::BaseFrame(Vector3(200, 200, 120), scene));
    struct Case {
        const char* name;
        Vector3 min, max;
        Vector3 size;  // after levelling
    };
    // Each slab rests on its +x face when turned, so its turned height is its x length. Case 1: 10
    // high stored, 150 turned, above 120, so it is kept and only dropped from z = 3 to 0. Case 3:
    // 125 stored, 20 turned, so it is turned. Case 4: 125 stored and 130 turned both exceed 120,
    // and the lower one is kept.
    const Case cases[] = {
        {"fits, would stand 150 high: kept as stored, on the plate", Vector3(0, 0, 3), Vector3(150, 20, 13),
         Vector3(150, 20, 10)},
        {"fits, stands 100 high: turned", Vector3(0, 0, 3), Vector3(100, 20, 13), Vector3(10, 20, 100)},
        {"too tall as stored, fits turned: turned", Vector3(0, 0, 0), Vector3(20, 20, 125), Vector3(125, 20, 20)},
        {"fits in neither, taller turned: kept as stored", Vector3(0, 0, 0), Vector3(130, 20, 125),
         Vector3(130, 20, 125)},
        {"fits in neither, lower turned: turned", Vector3(0, 0, 0), Vector3(30, 20, 250), Vector3(250, 20, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = compiledBoxModel(c.min, c.max, "slab.stl");
        scene->addModel(model);
        model->m_renderMesh.m_mesh->setMaxPlane(Vector3(1, 0, 0), 0.0f);
        ASSERT_EQ(manager.levelModel(model), 0);
        const Vector3 size = model->aabb().getSize();
        EXPECT_NEAR(size.x, c.size.x, 1e-2f);
        EXPECT_NEAR(size.y, c.size.y, 1e-2f);
        EXPECT_NEAR(size.z, c.size.z, 1e-2f);
        EXPECT_NEAR(model->aabb().min.z, 0.0f, 1e-3f);
        // One step, undone to where it was.
        ASSERT_TRUE(manager.undo());
        EXPECT_NEAR(model->aabb().min.z, c.min.z, 1e-3f);
        EXPECT_NEAR(model->aabb().getSize().z, c.max.z - c.min.z, 1e-3f);
        // Each slab is removed, so later cases see only a, b and their own slab.
        scene->removeModel(model);
    }
    if (saved)
        scene->addFrame(saved.release());
    else
        scene->m_baseFrame.reset();
}

// ------------------------------------------------------------ bound groups

TEST_F(EditManagerTest, BindModelsNamesTheGroupAfterTheFirstModel)
{
    // The group's name is the first model's name with "-bind" put before the text after its last
    // dot, or at the end when there is no dot.
    struct Case {
        const char* first;
        const char* group;
    } cases[] = {
        {"part.v2.stl", "part.v2-bind.stl"},
        {"block", "block-bind"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.first);
        // Each round makes new models under the same names, so the group name is entered a second
        // time and its sequence goes from 0 to 1.
        for (int sequence = 0; sequence < 2; ++sequence) {
            auto x = compiledBoxModel(Vector3(0, 40, 0), Vector3(5, 45, 5), testCase.first);
            auto y = compiledBoxModel(Vector3(10, 40, 0), Vector3(15, 45, 5), "y.stl");
            auto z = compiledBoxModel(Vector3(20, 40, 0), Vector3(25, 45, 5), "z.stl");
            scene->addModel(x);
            scene->addModel(y);
            scene->addModel(z);
            ASSERT_TRUE(manager.bindModels({x, y, z}));
            const Models models = scene->getModels();
            const std::shared_ptr<BindModel> group = graph::ModelFunc::modelToBindModel(models.back());
            ASSERT_TRUE(group);
            EXPECT_EQ(group->name(), testCase.group);
            EXPECT_EQ(group->sequence(), sequence);
            // The group is appended last to the scene and becomes each member's parent.
            EXPECT_EQ(x->parentModel(), models.back());
        }
    }
}

TEST_F(EditManagerTest, UnbindTakesOnlyTheGroupsOfTheList)
{
    // Neither model is bound, so there is nothing to unbind and no step is recorded.
    EXPECT_FALSE(manager.unbindModels({a, b}));
    EXPECT_FALSE(manager.canUndo());

    ASSERT_TRUE(manager.bindModels({a, b}));
    const std::shared_ptr<Model> group = scene->getModels().back();
    ASSERT_TRUE(graph::ModelFunc::isBindModel(group));
    // Single pick mode, so the group replaces a as the only pick.
    picks->addModel(group);
    EXPECT_TRUE(manager.hasBindModelPicked());

    auto c = compiledBoxModel(Vector3(0, 40, 0), Vector3(5, 45, 5), "c.stl");
    scene->addModel(c);
    // c is no group and is passed over; the group leaves the scene, a and b return, and bind and
    // unbind make two steps.
    ASSERT_TRUE(manager.unbindModels({c, group}));
    const Models models = scene->getModels();
    EXPECT_EQ(std::count(models.begin(), models.end(), group), 0);
    EXPECT_EQ(std::count(models.begin(), models.end(), a), 1);
    EXPECT_EQ(std::count(models.begin(), models.end(), b), 1);
    EXPECT_FALSE(manager.hasBindModelPicked());
    EXPECT_EQ(undoDepth(graph::_RM_MODEL), 2);
}

TEST_F(EditManagerTest, RenameEntersTheNameAndUndoes)
{
    a->setSequence(4);
    // The new name's sequence starts again at 0 and the name enters the cache; undo restores both
    // the name and sequence 4.
    manager.setModelName(a, QString::fromUtf8("gear\xc3\xa9.stl"));
    EXPECT_EQ(a->name(), "gear\xc3\xa9.stl");
    EXPECT_EQ(a->sequence(), 0);
    EXPECT_EQ(cache->modelNameCache().count("gear\xc3\xa9.stl"), 1u);
    ASSERT_TRUE(manager.undo());
    EXPECT_EQ(a->name(), "a.stl");
    EXPECT_EQ(a->sequence(), 4);
}

// ----------------------------------------------------------------- dragging

TEST_F(EditManagerTest, DraggingModeSwapsTheGizmoAndTheCutPlaneInTheScene)
{
    // The cut-plane mode installs the plane but no gizmo, and draggingMode still reports DM_NONE.
    manager.setDraggingMode(graph::DM_CUT_PLANE);
    ASSERT_NE(scene->m_cutPlane, nullptr);
    EXPECT_EQ(scene->m_modelManipulation, nullptr);
    EXPECT_EQ(manager.draggingMode(), graph::DM_NONE);
    graph::CutPlane* plane = scene->m_cutPlane;
    // m_show is set so the test can see that switching modes leaves the plane object itself
    // unchanged.
    plane->m_show = true;

    const graph::DraggingMode gizmoModes[] = {graph::DM_TRANSLATE, graph::DM_ROTATE,
                                              graph::DM_SCALE};
    for (graph::DraggingMode mode : gizmoModes) {
        SCOPED_TRACE(mode);
        // Each gizmo mode removes the plane and installs the gizmo, set to that mode.
        manager.setDraggingMode(mode);
        EXPECT_EQ(scene->m_cutPlane, nullptr);
        ASSERT_NE(scene->m_modelManipulation, nullptr);
        EXPECT_EQ(scene->m_modelManipulation->m_draggingMode, mode);
        EXPECT_EQ(manager.draggingMode(), mode);
    }
    EXPECT_TRUE(plane->m_show);  // only taken out of the scene

    manager.setDraggingMode(graph::DM_CUT_PLANE);
    // Switching back installs the same plane object.
    EXPECT_EQ(scene->m_cutPlane, plane);
    manager.setDraggingMode(graph::DM_NONE);
    EXPECT_EQ(scene->m_cutPlane, nullptr);
    EXPECT_EQ(scene->m_modelManipulation, nullptr);
    EXPECT_EQ(manager.draggingMode(), graph::DM_NONE);
}

TEST_F(EditManagerTest, PressAndReleaseWithoutAMoveRecordsNothing)
{
    manager.setDraggingMode(graph::DM_TRANSLATE);
    const Matrix4 before = a->transformedMatrix();
    // Press and release alone must clear a drag flag left over from before, record no step and
    // leave a unmoved.
    scene->m_drag = true;  // left over from an earlier drag
    manager.beginDragPickedModel(400, 300);
    EXPECT_FALSE(scene->isDrag());
    manager.endDragPickedModel();
    EXPECT_FALSE(scene->isDrag());
    EXPECT_FALSE(manager.canUndo());
    EXPECT_LT(maxDifference(a->transformedMatrix(), before), 1e-6f);
}

TEST_F(EditManagerTest, DragLabelsAreCopiedOnlyWithAGizmo)
{
    graph::TextInfo x, y, z;
    x.text = "kept";
    // With no gizmo installed, the labels stay as they were.
    manager.getDragTextInfo(x, y, z);
    EXPECT_EQ(x.text, QString("kept"));

    manager.setDraggingMode(graph::DM_SCALE);
    // With the scale gizmo all three labels are copied, including the empty x label over the kept
    // text and the colour with the y text.
    scene->m_modelManipulation->m_yText.text = "Y = 2.00mm";
    scene->m_modelManipulation->m_yText.g = 1.0f;
    manager.getDragTextInfo(x, y, z);
    EXPECT_TRUE(x.text.isEmpty());
    EXPECT_EQ(y.text, QString("Y = 2.00mm"));
    EXPECT_FLOAT_EQ(y.g, 1.0f);
}

// ------------------------------------------------------------------- layout

TEST_F(EditManagerTest, LayoutOfAllModelsIsOneUndoStep)
{
    // c stands inside a's footprint, stacked from z = 3 to 8.
    auto c = compiledBoxModel(Vector3(-5, -5, 3), Vector3(5, 5, 8), "c.stl");  // on top of a
    scene->addModel(c);
    const Models models = scene->getModels();
    std::vector<Matrix4> before;
    for (const auto& m : models)
        before.push_back(m->transformedMatrix());

    // Every model ends on the plate and at least the 5 mm spacing away from every other.
    ASSERT_TRUE(manager.layoutModels(5.0f, graph::_LT_DEFAULT));
    for (size_t i = 0; i < models.size(); ++i) {
        EXPECT_NEAR(models[i]->aabb().min.z, 0.0f, 1e-3f) << i;
        for (size_t k = i + 1; k < models.size(); ++k)
            EXPECT_GT(footprintGap(models[i]->aabb(), models[k]->aabb()), 4.99f) << i << ", " << k;
    }
    ASSERT_TRUE(manager.undo());
    // The whole layout is one step, and undoing it restores each matrix within 1e-4.
    EXPECT_FALSE(manager.canUndo());
    for (size_t i = 0; i < models.size(); ++i)
        EXPECT_LT(maxDifference(models[i]->transformedMatrix(), before[i]), 1e-4f) << i;
}

TEST_F(EditManagerTest, LayoutOfAnEmptySceneIsRefused)
{
    scene->clearModel();
    // Nothing to lay out: refused, and no step is recorded.
    EXPECT_FALSE(manager.layoutModels(5.0f, graph::_LT_DEFAULT));
    EXPECT_FALSE(manager.canUndo());
}

TEST_F(EditManagerTest, LayoutModelMovesNewModelsToAFreePlaceOnce)
{
    // c lands on a; it is moved aside and set on the plate.
    auto c = compiledBoxModel(Vector3(-2, -2, 4), Vector3(2, 2, 6), "c.stl");
    // c sits inside a's footprint at z = 4 to 6; it is moved at least 3 mm clear of a and b and
    // set on the plate, returning 0 with one step.
    scene->addModel(c);
    ASSERT_EQ(manager.layoutModel({c}), 0);
    EXPECT_NEAR(c->aabb().min.z, 0.0f, 1e-3f);
    EXPECT_GT(footprintGap(c->aabb(), a->aabb()), 2.99f);
    EXPECT_GT(footprintGap(c->aabb(), b->aabb()), 2.99f);
    EXPECT_EQ(undoDepth(graph::_RM_MODEL), 1);

    // Where it stands now is where it would go: nothing to do.
    EXPECT_EQ(manager.layoutModel({c}), -1);
    EXPECT_EQ(undoDepth(graph::_RM_MODEL), 1);

    // Alone on the plate, centred and standing on it: nothing to do either.
    scene->clearModel();
    commands->clearAllCommand();
    // d is centred on the origin and stands on the plate; it is alone, so it needs no move and
    // gets -1.
    auto d = compiledBoxModel(Vector3(-5, -3, 0), Vector3(5, 3, 4), "d.stl");
    scene->addModel(d);
    EXPECT_EQ(manager.layoutModel({d}), -1);
    EXPECT_FALSE(manager.canUndo());
}

// ------------------------------------------------------ extruders, mirror

TEST_F(EditManagerTest, ExtruderEditsReportThePendingRedraw)
{
    // b's initial extruder is the right one, and resetting returns each model to its initial
    // extruder.
    b->setInitExtruder(graph::_ET_RIGHT);
    picks->m_pickMode = graph::_PM_APPEND;
    picks->addModel(b);
    // Cleared before each edit, so each call starts with no redraw pending.
    scene->m_updateType = graph::_UT_NONE;
    EXPECT_TRUE(manager.setPickedModelExtruder(graph::_ET_LEFT));
    EXPECT_EQ(a->extruder(), graph::_ET_LEFT);
    EXPECT_EQ(b->extruder(), graph::_ET_LEFT);

    scene->m_updateType = graph::_UT_NONE;
    // The reset acts on every model, picked or not: a returns to none and b to right, and the two
    // edits make two steps.
    EXPECT_TRUE(manager.resetModelExtruder());
    EXPECT_EQ(a->extruder(), graph::_ET_NONE);
    EXPECT_EQ(b->extruder(), graph::_ET_RIGHT);
    EXPECT_EQ(undoDepth(graph::_RM_MODEL), 2);

    scene->clearModel();
    // With an empty scene the reset is refused.
    EXPECT_FALSE(manager.resetModelExtruder());
}

TEST_F(EditManagerTest, MirrorAndUnifyWorkOnThePickedModels)
{
    // a is turned about z around its own centre, so its matrix differs from b's.
    a->rotate(Vector3(0, 0, 1), 0.5f, a->aabb().getCenter());
    picks->m_pickMode = graph::_PM_APPEND;
    picks->addModel(b);
    // Mirroring both picked models returns 0 and records one step, which is then undone.
    EXPECT_EQ(manager.mirrorPickedModel(graph::_AT_Z), 0);
    EXPECT_EQ(undoDepth(graph::_RM_MODEL), 1);
    ASSERT_TRUE(manager.undo());

    // Unify makes b's full transform match a's within 1e-4, recording one step.
    manager.unifyPickedModels();
    EXPECT_LT(maxDifference(a->fullTransformedMatrix(), b->fullTransformedMatrix()), 1e-4f);
    EXPECT_EQ(undoDepth(graph::_RM_MODEL), 1);
}

}  // namespace

// ------------------------------------------------------------ support type

TEST_F(EditManagerTest, CurrentSupportTypeIsTheEditedOneOnlyWhileSupportsAreEdited)
{
    // Both parameter sets live in the process-wide cache, so they are saved here and restored at
    // the end.
    const support::SupportParam savedLast = cache->m_lastSupportParam;
    const support::SupportParam savedCurrent = cache->m_supportParam;
    cache->m_supportParam.type = support::Line;
    cache->m_lastSupportParam.type = support::Pillar;
    const struct {
        graph::RenderMode mode;
        support::SupportType expected;
    } cases[] = {
        {graph::_RM_MODEL, support::Line},
        {graph::_RM_GCODE, support::Line},
        {graph::_RM_SUPPORT, support::Pillar},
        {graph::_RM_PRIME_TOWER, support::Line},
    };
    for (const auto& c : cases) {
        scene->m_renderMode = c.mode;
        EXPECT_EQ(manager.getCurrentSupportType(), c.expected) << "render mode " << c.mode;
    }
    cache->m_lastSupportParam = savedLast;
    cache->m_supportParam = savedCurrent;
}
