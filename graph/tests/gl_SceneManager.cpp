// The scene service driven as the application drives it: render modes with
// their undo records, print layouts, standard views, zoom and pan, picking
// and the preview model, all on the process-wide scene with a real context.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Command.h"
#include "CommandManager.h"
#include "DataCache.h"
#include "GcodeModel.h"
#include "GlTestUtil.h"
#include "MeshModel.h"
#include "slice/ModelSliceData.h"
#include "PickContainer.h"
#include "PrimeTower.h"
#include "Scene.h"
#include "SceneManagerImpl.h"
#include "Simple3DObject.h"
#include "Singleton.h"
#include "Support.h"
#include "SupportMesh.h"
#include "SupportSingleton.h"
#include "LogCapture.h"

using graph::Model;
using graph::PickContainer;
using graph::Scene;
using graph::SceneManagerImpl;
using graph::Singleton;
using zqmesh::Vector2;
using zqmesh::Vector3;

namespace {

// Counts its own deletion, to see which history an operation cleared.
class MarkerCommand : public graph::Command {
public:
    // Keeps a pointer to the test's counter and bumps it when destroyed, so the counter must
    // outlive the command; a history that drops it shows as a count of 1.
    explicit MarkerCommand(int* deleted) : m_deleted(deleted) {}
    ~MarkerCommand() override { ++*m_deleted; }
    // Nothing to do or undo; only its deletion matters.
    void start() override {}
    void cancel() override {}

private:
    int* m_deleted;
};

// A 200 x 160 x 120 volume in an 800 x 600 view, home view, model editing,
// single print; the process-wide state the tests touch is put back after each.
class SceneManagerGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        gltest::saveGlState();
        // The scene is the process-wide singleton, so leftovers of earlier tests are cleared
        // before the manager is set up on it.
        scene = Singleton<Scene>::instance();
        resetShared();
        // A volume 200 wide, 160 deep and 120 high; the frame tests below work their numbers from
        // these sizes.
        manager.initialize(200.0f, 160.0f, 120.0f);
        manager.setViewport(0, 0, 800, 600);
        manager.setViewMode(graph::_VM_HOME);
        scene->setFrustum();  // as the next frame drawn would
    }

    void TearDown() override
    {
        // Shared state is reset before the GL state goes back, so the next test starts from the
        // same scene.
        resetShared();
        gltest::restoreGlState();
    }

    // Called in SetUp, TearDown and at the start of each table case, so every case starts with an
    // empty scene, no selection and an empty history in which canUndo is false.
    void resetShared()
    {
        PickContainer* p = picks();
        p->clearModel();
        p->clearSupport();
        p->setHoverObject(nullptr);
        p->m_pickMode = graph::_PM_SINGLE;
        scene->setModelManipulation(nullptr);
        scene->clearModel();
        if (scene->m_gcodeModel)
            scene->clearGcodeModel();
        scene->m_renderMode = graph::_RM_MODEL;
        // The support and tower tests rely on each render mode having its own history, which
        // leaving the mode clears.
        scene->m_historyPerRenderMode = true;
        scene->setFrameMode(graph::_FM_SINGLE);
        scene->setFrameSpace(0.0f);
        // FLOAT_MIN is the no-clip value the support test expects to see again after leaving
        // support editing.
        scene->m_clipHeight = graph::FLOAT_MIN;
        scene->m_pickedFacet.m_show = false;
        scene->m_dirty = false;
        scene->m_updateType = graph::_UT_NONE;
        commands()->clearAllCommand();
        cache()->clearCachedSupport();
    }

    static PickContainer* picks() { return Singleton<PickContainer>::instance(); }
    static graph::CommandManager* commands() { return Singleton<graph::CommandManager>::instance(); }
    static graph::DataCache* cache() { return Singleton<graph::DataCache>::instance(); }

    // A cube of edge `size` whose foot is centred at `foot`, in the scene.
    std::shared_ptr<Model> addCube(float size, const Vector3& foot)
    {
        auto cube = std::make_shared<graph::MeshModel>(zqmesh::Simple3DObject::makeCube(size));
        // Returns the same model the scene holds, so moving or scaling it later changes the model
        // in the scene.
        cube->translate(foot, true);
        scene->addModel(cube);
        return cube;
    }

    // Where the main copy of a scene point shows in the viewport, in whole pixels.
    void screenOf(const Vector3& p, int& x, int& y) const
    {
        const Vector3 w = scene->sceneToViewport(p);
        // Rounded to the nearest pixel because the picking and view calls take whole pixels.
        x = static_cast<int>(std::lround(w.x));
        y = static_cast<int>(std::lround(w.y));
    }

    // The unit world direction that V turns towards the camera (view -Y).
    Vector3 viewDirectionOf(const Vector3& worldDirection) const
    {
        const zqmesh::Matrix4& v = scene->getViewMatrix();
        // Subtracting the image of the origin drops V's translation, leaving only how V turns the
        // direction; normalise removes any scale.
        Vector3 d = v * worldDirection - v * Vector3(0.0f, 0.0f, 0.0f);
        d.normalise();
        return d;
    }

    Scene* scene = nullptr;
    SceneManagerImpl manager;
};

}  // namespace

// ------------------------------------------------------------- render modes

TEST_F(SceneManagerGl, RenderModeCountIsRefusedWithItsMessage)
{
    // The facet outline is switched on first so the test can see that the refused mode leaves it
    // and the accepted no-op removes it.
    scene->showPickedFacet(true);
    captureLog();
    // _RM_COUNT is no real mode: it is refused, logged, and the mode stays model editing.
    EXPECT_FALSE(manager.setRenderMode(graph::_RM_COUNT, true));
    const std::string out = capturedLog();
    EXPECT_NE(out.find("setRenderMode\xEF\xBC\x9A not available render mode (_RM_COUNT)"), std::string::npos)
        << out;
    EXPECT_EQ(manager.getRenderMode(), graph::_RM_MODEL);
    EXPECT_TRUE(scene->m_pickedFacet.m_show) << "a refused mode changes nothing";

    // The mode the scene is in already: nothing to do, but the facet goes.
    EXPECT_FALSE(manager.setRenderMode(graph::_RM_MODEL, true));
    EXPECT_FALSE(scene->m_pickedFacet.m_show);
}

// The scene singleton is shared: a manager that was never initialised (the
// slicing engine driver's) may ask questions but must not draw or steer.
TEST_F(SceneManagerGl, UninitialisedManagerStopsOnOperationsThatNeedTheView)
{
    // Never initialised, yet frameMode and the model count come from the shared scene, so they
    // match the fixture's manager.
    SceneManagerImpl fresh;
    EXPECT_EQ(fresh.frameMode(), manager.frameMode());
    EXPECT_EQ(fresh.getModelCount(), 0);
    // Each call must stop on the m_initialize check; death tests run the call in a child process,
    // so the shared scene in this process is left as it was.
    EXPECT_DEATH(fresh.render(), "m_initialize");
    EXPECT_DEATH(fresh.scale(2.0f), "m_initialize");
    EXPECT_DEATH(fresh.setPickMode(graph::_PM_TOGGLE), "m_initialize");
    EXPECT_DEATH(fresh.clearGcodeModel(), "m_initialize");
}

TEST_F(SceneManagerGl, SupportEditingWithoutChangesLeavesNoUndoEntryAndRestoresState)
{
    const std::shared_ptr<Model> cube = addCube(20.0f, Vector3(0, 0, 0));
    // Current and last parameters differ so the copy made on entry shows as last becoming 2.5.
    cache()->m_supportParam.postSize = 2.5f;
    cache()->m_lastSupportParam.postSize = 1.0f;
    auto* slices = support::Singleton<support::ModelSliceData>::instance();
    auto* shapes = support::Singleton<support::SupportMesh>::instance();

    EXPECT_TRUE(manager.setRenderMode(graph::_RM_SUPPORT, true));
    EXPECT_FALSE(cube->isHighlightEnabled());
    EXPECT_FLOAT_EQ(cache()->m_lastSupportParam.postSize, 2.5f) << "parameters saved on entry";
    // What support editing leaves behind: new panel values, a clip height,
    // slices and shapes in the support library's caches.
    cache()->m_supportParam.postSize = 3.0f;
    // A clip height set while editing, which leaving must clear back to FLOAT_MIN.
    manager.setClipPlane(10.0f);
    slices->m_sliceData.layers.resize(3);
    shapes->m_shapes[support::Cylinder] = zqmesh::Simple3DObject::makeCube(1.0f);

    // Leaving with the base unmoved records nothing and throws the edits away: the panel value
    // goes back to the saved 2.5, the highlight returns and both support caches are emptied.
    EXPECT_TRUE(manager.setRenderMode(graph::_RM_MODEL, true));
    EXPECT_FALSE(commands()->canUndo()) << "nothing was changed";
    EXPECT_FLOAT_EQ(cache()->m_supportParam.postSize, 2.5f) << "the parameters from before editing";
    EXPECT_EQ(scene->m_clipHeight, graph::FLOAT_MIN);
    EXPECT_TRUE(cube->isHighlightEnabled());
    EXPECT_TRUE(slices->m_sliceData.layers.empty());
    EXPECT_FALSE(shapes->getData(support::Cylinder));
}

TEST_F(SceneManagerGl, SupportEditingThatMovedTheBaseLeavesOneUndoEntry)
{
    // Lifts of up to 0.001 mm count as no move, while 0.002 up or 0.5 down leave one undo record,
    // so the threshold lies between 0.001 and 0.002.
    const struct {
        float lift;
        bool recorded;
    } cases[] = {{0.0f, false}, {0.0005f, false}, {0.001f, false}, {0.002f, true}, {-0.5f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "lift " << c.lift);
        // Reset per case so canUndo reflects this case alone.
        resetShared();
        const std::shared_ptr<Model> cube = addCube(20.0f, Vector3(0, 0, 0));
        manager.setRenderMode(graph::_RM_SUPPORT, true);
        cube->translate(Vector3(0, 0, c.lift), false);
        manager.setRenderMode(graph::_RM_MODEL, true);
        EXPECT_EQ(commands()->canUndo(), c.recorded);
    }
}

TEST_F(SceneManagerGl, SupportAddedDuringEditingIsOneUndoableStepOfModelEditing)
{
    const std::shared_ptr<Model> cube = addCube(20.0f, Vector3(0, 0, 0));
    manager.setRenderMode(graph::_RM_SUPPORT, true);
    int deleted = 0;
    // An edit of support editing's own history, which leaving must drop.
    commands()->callCommand(std::make_unique<MarkerCommand>(&deleted), false);
    // The support goes both onto the model and into the data cache; the record made on leaving
    // must take it away on undo and bring it back on redo.
    auto added = std::make_shared<graph::Support>();
    added->setParentModel(cube, false);
    cube->addSupport(added);
    cache()->addCachedSupport({added});

    manager.setRenderMode(graph::_RM_MODEL, true);
    EXPECT_EQ(deleted, 1) << "support editing's history is cleared on leaving";
    ASSERT_TRUE(commands()->canUndo()) << "recorded in model editing's history";
    ASSERT_EQ(cube->supports().size(), 1u) << "executing the record keeps the support";
    commands()->undo();
    EXPECT_TRUE(cube->supports().empty());
    commands()->redo();
    EXPECT_EQ(cube->supports().size(), 1u);
}

// Without a model, or without a base height recorded when editing began,
// there is no first model to compare: the base counts as unchanged.
TEST_F(SceneManagerGl, LeavingSupportEditingOnAnEmptySceneReadsAModelThatIsNotThere)
{
    const struct {
        const char* what;
        bool modelBefore;
        bool modelAfter;
    } cases[] = {
        {"empty throughout", false, false},
        {"the only model removed while editing", true, false},
        {"a lifted model added while editing", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetShared();
        std::shared_ptr<Model> model;
        if (c.modelBefore)
            model = addCube(20.0f, Vector3(0, 0, 0));
        manager.setRenderMode(graph::_RM_SUPPORT, true);
        if (model)
            scene->removeModel(model);
        if (c.modelAfter)
            addCube(20.0f, Vector3(0, 0, 5));
        // Leaving must still succeed, record nothing and land in model editing, even with the cube
        // added 5 mm up.
        EXPECT_TRUE(manager.setRenderMode(graph::_RM_MODEL, true));
        EXPECT_FALSE(commands()->canUndo());
        EXPECT_EQ(manager.getRenderMode(), graph::_RM_MODEL);
    }
}

TEST_F(SceneManagerGl, TowerEditingRecordsOnlyTheTowersThatChanged)
{
    // The towers belong to the process-wide scene and resetShared leaves them alone, so their
    // starting positions are kept for the checks and the clean-up at the end.
    const std::shared_ptr<graph::PrimeTower> right = scene->primeTower(graph::_ET_RIGHT);
    const std::shared_ptr<graph::PrimeTower> left = scene->primeTower(graph::_ET_LEFT);
    const Vector2 rightAt = right->position();
    const Vector2 leftAt = left->position();

    // Neither moved: nothing recorded.
    manager.setRenderMode(graph::_RM_PRIME_TOWER, true);
    // The preview tower shown during editing must be hidden again on leaving.
    scene->previewPrimeTower()->show();
    manager.setRenderMode(graph::_RM_MODEL, true);
    EXPECT_FALSE(commands()->canUndo());
    EXPECT_FALSE(scene->previewPrimeTower()->isVisible());

    manager.setRenderMode(graph::_RM_PRIME_TOWER, true);
    int deleted = 0;
    commands()->callCommand(std::make_unique<MarkerCommand>(&deleted), false);
    // Only the left tower moves, by (30, -20).
    left->setPosition(Vector2(leftAt.x + 30.0f, leftAt.y - 20.0f));
    manager.setRenderMode(graph::_RM_MODEL, true);
    EXPECT_EQ(deleted, 1) << "tower editing's history is cleared on leaving";
    ASSERT_TRUE(commands()->canUndo());
    EXPECT_FLOAT_EQ(left->position().x, leftAt.x + 30.0f) << "recorded, not executed again";

    // A single undo brings the left tower back and leaves the right one where it was; nothing
    // remains to undo after it.
    commands()->undo();
    EXPECT_FLOAT_EQ(left->position().x, leftAt.x);
    EXPECT_FLOAT_EQ(left->position().y, leftAt.y);
    EXPECT_FLOAT_EQ(right->position().x, rightAt.x);
    EXPECT_FALSE(commands()->canUndo()) << "one record for the whole period";
    commands()->redo();
    EXPECT_FLOAT_EQ(left->position().x, leftAt.x + 30.0f);
    // Put back by hand since resetShared does not touch the towers and later tests share them.
    left->setPosition(leftAt);
}

TEST_F(SceneManagerGl, TowerChangeIsAnyDifferenceFromTheSavedState)
{
    const std::shared_ptr<graph::PrimeTower> tower = scene->primeTower(graph::_ET_RIGHT);
    // A copy, taken from the tower itself, of each field the cases below change, so the first
    // answer must be no change.
    graph::PrimeTowerData saved;
    saved.visible = tower->isVisible();
    saved.size = tower->size();
    saved.baseSize = tower->baseSize();
    saved.thickness = tower->thickness();
    saved.extruder = tower->extruder();
    saved.position = tower->position();
    EXPECT_FALSE(manager.isPrimeTowerChanged(tower, saved));

    // Each case changes one field of a fresh copy; a thousandth of a millimetre in x or y, a
    // flipped flag, the other extruder and a NaN size must all count as a change.
    const struct {
        const char* what;
        void (*change)(graph::PrimeTowerData&);
    } cases[] = {
        {"x", [](graph::PrimeTowerData& d) { d.position.x += 0.001f; }},
        {"y", [](graph::PrimeTowerData& d) { d.position.y -= 0.001f; }},
        {"size", [](graph::PrimeTowerData& d) { d.size += 1.0f; }},
        {"base size", [](graph::PrimeTowerData& d) { d.baseSize += 1.0f; }},
        {"thickness", [](graph::PrimeTowerData& d) { d.thickness += 0.1f; }},
        {"visibility", [](graph::PrimeTowerData& d) { d.visible = !d.visible; }},
        {"extruder",
         [](graph::PrimeTowerData& d) { d.extruder = d.extruder == graph::_ET_LEFT ? graph::_ET_RIGHT : graph::_ET_LEFT; }},
        {"NaN", [](graph::PrimeTowerData& d) { d.size = NAN; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        graph::PrimeTowerData data = saved;
        c.change(data);
        EXPECT_TRUE(manager.isPrimeTowerChanged(tower, data));
    }
}

// ------------------------------------------------------- layouts and queries

TEST_F(SceneManagerGl, FrameSpaceAndModeDecideWhatFitsOneCopy)
{
    // Worked from the 200 mm width: a copy reaches (200 - gap) / 4 either side of its centre, and
    // a 20 mm cube reaches 10 beyond its own. Single: 85 + 10 = 95 fits 100. Duplicate, gap 20:
    // 45, so x = 30 reaches 40 and fits, x = 40 reaches 50 and does not. Mirror, gap 30: 42.5 <
    // 45. A gap of -5 is stored as 0, leaving 50, which x = 41 at 51 overshoots.
    const struct {
        graph::FrameMode mode;
        float space;
        float storedSpace;
        float cubeX;  // a 20 mm cube centred here
        bool inFrame;
    } cases[] = {
        {graph::_FM_SINGLE, 0.0f, 0.0f, 85.0f, true},
        {graph::_FM_DUPLICATE, 0.0f, 0.0f, 85.0f, false},  // one copy is 100 wide
        {graph::_FM_DUPLICATE, 20.0f, 20.0f, 30.0f, true},
        {graph::_FM_DUPLICATE, 20.0f, 20.0f, 40.0f, false},
        {graph::_FM_MIRROR, 0.0f, 0.0f, 35.0f, true},
        {graph::_FM_MIRROR, 30.0f, 30.0f, 35.0f, false},
        // A negative gap is no gap: the copy stays 100 wide, not 102.5.
        {graph::_FM_DUPLICATE, -5.0f, 0.0f, 41.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", space " << c.space << ", x " << c.cubeX);
        resetShared();
        manager.setFrameMode(c.mode);
        manager.setFrameSpace(c.space);
        EXPECT_EQ(manager.frameMode(), c.mode);
        EXPECT_FLOAT_EQ(manager.frameSpace(), c.storedSpace);
        const std::shared_ptr<Model> cube = addCube(20.0f, Vector3(c.cubeX, 0.0f, 0.0f));
        bool centred = true;
        // Both overloads must agree; the one with scale and margins also reports centred, which
        // comes back false in every case, where no cube sits at the plate centre.
        EXPECT_EQ(manager.isModelInFrame(centred, 1, 1, 1, 0, 0, 0), c.inFrame);
        EXPECT_FALSE(centred);
        EXPECT_EQ(manager.isModelInFrame(centred, {cube}), c.inFrame);
    }
}

TEST_F(SceneManagerGl, FrameMarginsRaiseOnlyTheTopAndScaleAboutThePlateCentre)
{
    const std::shared_ptr<Model> cube = addCube(20.0f, Vector3(0, 0, 0));
    // 117 mm tall, its top 3 mm under the 120 mm volume top, so a top margin of 5 pushes it out
    // while the others leave it in.
    cube->scale(Vector3(1.0f, 1.0f, 117.0f / 20.0f), Vector3(0, 0, 0));  // top 3 mm under the volume's
    bool centred = false;
    EXPECT_TRUE(manager.isModelInFrame(centred, 1, 1, 1, 0, 0, 0));
    EXPECT_TRUE(centred);
    EXPECT_FALSE(manager.isModelInFrame(centred, 1, 1, 1, 0, 0, 5));
    // Margins on x and y apply on both sides: 10 + 89 = 99 fits the 100 half width and 10 + 69 =
    // 79 the 80 half depth, while 10 + 91 = 101 does not.
    EXPECT_TRUE(manager.isModelInFrame(centred, 1, 1, 1, 89, 69, 0)) << "x and y widened on both sides";
    EXPECT_FALSE(manager.isModelInFrame(centred, 1, 1, 1, 91, 0, 0));
    // Scaling about the plate centre: 20 x 10.1 = 202 exceeds the 200 width, while 20 x 9.9 = 198
    // and 20 x 7.9 = 158 fit 200 and 160.
    EXPECT_FALSE(manager.isModelInFrame(centred, 10.1f, 1, 1, 0, 0, 0));
    EXPECT_TRUE(manager.isModelInFrame(centred, 9.9f, 7.9f, 1, 0, 0, 0));

    // isPointAtCenter allows half a millimetre on x and y and ignores z: 0.5 passes, 0.51 fails.
    const struct {
        Vector3 p;
        bool centred;
    } centres[] = {{{0.5f, -0.5f, 9}, true}, {{-0.5f, 0.5f, 0}, true}, {{0.51f, 0, 0}, false}, {{0, -0.51f, 0}, false}};
    for (const auto& c : centres)
        EXPECT_EQ(manager.isPointAtCenter(c.p), c.centred) << c.p.x << ", " << c.p.y;
}

TEST_F(SceneManagerGl, BoxesOfAnEmptySceneAreTheEmptyAccumulation)
{
    float v[6] = {0, 0, 0, 0, 0, 0};
    // An empty scene gives a count of 0 and the untouched accumulation start on every axis:
    // FLT_MAX as minimum and -FLT_MAX as maximum.
    EXPECT_EQ(manager.getAllModelAABB(v[0], v[1], v[2], v[3], v[4], v[5], true), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(v[i], FLT_MAX);
        EXPECT_EQ(v[i + 3], -FLT_MAX);
    }
    EXPECT_EQ(manager.getAllSupportAABB(v[0], v[1], v[2], v[3], v[4], v[5]), 0);
    EXPECT_EQ(v[0], FLT_MAX);
    EXPECT_EQ(v[5], -FLT_MAX);
    EXPECT_EQ(manager.getModelCount(), 0);
    EXPECT_EQ(manager.getSupportCount(), 0);
    bool centred = false;
    // With no supports the support check passes.
    EXPECT_TRUE(manager.isSupportInFrame(1, 1, 1, 0, 0, 0));

    // The 20 mm cube with its foot at (30, -10, 0) spans x 20 to 40, y -20 to 0 and z 0 to 20.
    addCube(20.0f, Vector3(30, -10, 0));
    EXPECT_EQ(manager.getAllModelAABB(v[0], v[1], v[2], v[3], v[4], v[5], false), 1);
    EXPECT_FLOAT_EQ(v[0], 20.0f);
    EXPECT_FLOAT_EQ(v[1], -20.0f);
    EXPECT_FLOAT_EQ(v[2], 0.0f);
    EXPECT_FLOAT_EQ(v[3], 40.0f);
    EXPECT_FLOAT_EQ(v[5], 20.0f);
    EXPECT_TRUE(manager.isModelInFrame(centred, 1, 1, 1, 0, 0, 0));
}

TEST_F(SceneManagerGl, SortModelsReportsSpacingHeightAndOrder)
{
    const std::shared_ptr<Model> left = addCube(20.0f, Vector3(-60, 0, 0));
    const std::shared_ptr<Model> tall = addCube(20.0f, Vector3(0, 0, 0));
    tall->scale(Vector3(1, 1, 4), Vector3(0, 0, 0));
    const std::shared_ptr<Model> right = addCube(20.0f, Vector3(60, 0, 0));
    // The cubes at -60, 0 and 60 leave 40 mm between neighbours; the middle one is scaled to 80 mm
    // high.
    std::vector<std::shared_ptr<Model>> models = {left, tall, right};
    float gap = 0.0f;
    // Returns 1 with a spacing of 45, 2 with a last argument of 15, which all three exceed, and 0
    // with 30, which only the tall one exceeds; only the 0 call reorders the list and reports the
    // 40 mm gap.
    EXPECT_EQ(manager.sortModels(models, gap, 45.0f, 45.0f, 30.0f), 1) << "40 mm apart, 45 needed";
    EXPECT_EQ(models, (std::vector<std::shared_ptr<Model>>{left, tall, right}));
    EXPECT_EQ(manager.sortModels(models, gap, 5.0f, 5.0f, 15.0f), 2) << "all three above 15 mm";
    EXPECT_EQ(manager.sortModels(models, gap, 5.0f, 5.0f, 30.0f), 0);
    EXPECT_EQ(models, (std::vector<std::shared_ptr<Model>>{right, left, tall}));
    EXPECT_FLOAT_EQ(gap, 40.0f);
}

// --------------------------------------------------------- views and camera

TEST_F(SceneManagerGl, StandardViewsFaceTheCameraAndForgetZoomAndPan)
{
    const struct {
        graph::ViewMode view;
        Vector3 towardsCamera;
    } cases[] = {
        {graph::_VM_TOP, Vector3(0, 0, 1)},    {graph::_VM_BOTTOM, Vector3(0, 0, -1)},
        {graph::_VM_FRONT, Vector3(0, -1, 0)}, {graph::_VM_BACK, Vector3(0, 1, 0)},
        {graph::_VM_LEFT, Vector3(-1, 0, 0)},  {graph::_VM_RIGHT, Vector3(1, 0, 0)},
        {graph::_VM_HOME, Vector3(0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view);
        manager.setViewMode(c.view);
        const zqmesh::Matrix4 fresh = scene->getViewMatrix();
        if (c.view != graph::_VM_HOME) {
            // Each standard view must turn its outward axis into view -Y, the direction towards
            // the camera; home has no single axis and is skipped.
            const Vector3 d = viewDirectionOf(c.towardsCamera);
            EXPECT_NEAR(d.x, 0.0f, 1e-5f);
            EXPECT_NEAR(d.y, -1.0f, 1e-5f);
            EXPECT_NEAR(d.z, 0.0f, 1e-5f);
        }

        // Zoom, pan and yaw, then the same view again: the scale must be back to 1 and the matrix
        // equal the fresh one within a thousandth.
        manager.scale(1.5f);
        manager.translate(400, 300, 470, 260);
        manager.yaw(10.0f);
        manager.setViewMode(c.view);
        EXPECT_FLOAT_EQ(scene->scaleFactor(), 1.0f);
        const zqmesh::Matrix4 again = scene->getViewMatrix();
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(again.m[r][k], fresh.m[r][k], 1e-3f) << r << "," << k;
    }
}

TEST_F(SceneManagerGl, ClickOnTheFrameChoosesItsViewButNotOverAModel)
{
    const std::shared_ptr<Model> cube = addCube(30.0f, Vector3(0, 0, 0));
    int x = 0, y = 0;
    // A click on the cube's centre must not change the view, so the 1.3 zoom survives.
    screenOf(cube->aabb().getCenter(), x, y);
    manager.scale(1.3f);
    EXPECT_FALSE(manager.setViewMode(x, y)) << "a click on a model";
    EXPECT_FLOAT_EQ(scene->scaleFactor(), 1.3f) << "the view stays";

    // A point of the plate far from the cube.
    screenOf(Vector3(80.0f, -60.0f, 0.0f), x, y);
    graph::ViewMode face = graph::_VM_HOME;
    // The frame face under that point, found directly, is the view the click must choose; choosing
    // it also resets the zoom.
    ASSERT_TRUE(scene->pointPickFrame(face, Vector2(static_cast<float>(x), static_cast<float>(y))));
    EXPECT_TRUE(manager.setViewMode(x, y));
    const zqmesh::Matrix4 chosen = scene->getViewMatrix();
    manager.setViewMode(face);
    const zqmesh::Matrix4& expected = scene->getViewMatrix();
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(chosen.m[r][k], expected.m[r][k], 1e-4f);
    EXPECT_FLOAT_EQ(scene->scaleFactor(), 1.0f);
}

TEST_F(SceneManagerGl, ZoomStopsAtItsLimitsAndZoomsAboutTheMouse)
{
    manager.scale(2.0f);
    EXPECT_FLOAT_EQ(scene->scaleFactor(), 2.0f);
    // Factors that would overshoot are refused whole rather than clamped, leaving 2.
    manager.scale(1e6f);
    EXPECT_FLOAT_EQ(scene->scaleFactor(), 2.0f) << "too far in: refused";
    manager.scale(1e-6f);
    EXPECT_FLOAT_EQ(scene->scaleFactor(), 2.0f) << "too far out: refused";

    // A hundred halvings reach the lower limit, above 0 and below 0.01; one more halving must
    // leave it exactly unchanged. The upper limit, above 10 and finite, is found the same way.
    for (int i = 0; i < 100; ++i)
        manager.scale(0.5f);
    const float farthest = scene->scaleFactor();
    EXPECT_GT(farthest, 0.0f);
    EXPECT_LT(farthest, 0.01f);
    manager.scale(0.5f);
    EXPECT_EQ(scene->scaleFactor(), farthest);
    for (int i = 0; i < 100; ++i)
        manager.scale(2.0f);
    const float nearest = scene->scaleFactor();
    EXPECT_GT(nearest, 10.0f);
    EXPECT_TRUE(std::isfinite(nearest));
    manager.scale(2.0f);
    EXPECT_EQ(scene->scaleFactor(), nearest);

    // The home view resets the zoom to 1, so mouseScale's factor of 2 gives exactly 2.
    manager.setViewMode(graph::_VM_HOME);
    manager.mouseScale(400.0f, 300.0f, 2.0f);  // the factor is the last argument
    EXPECT_FLOAT_EQ(scene->scaleFactor(), 2.0f);
}

// Turning about the picked models keeps them in view; in duplicate and
// mirror print the copies share the view, so yaw and pitch keep the origin.
TEST_F(SceneManagerGl, ViewRotationsTurnAboutThePickedModelsOnlyWhereTheyShould)
{
    // Per the table, yaw and pitch turn about the picked cube only in single print, roll does so
    // in duplicate print too, and with nothing picked the origin stays put.
    const struct {
        const char* what;
        void (SceneManagerImpl::*turn)(float);
        graph::FrameMode mode;
        bool picked;
        bool aboutPicked;
    } cases[] = {
        {"yaw, nothing picked", &SceneManagerImpl::yaw, graph::_FM_SINGLE, false, false},
        {"yaw, single", &SceneManagerImpl::yaw, graph::_FM_SINGLE, true, true},
        {"yaw, duplicate", &SceneManagerImpl::yaw, graph::_FM_DUPLICATE, true, false},
        {"pitch, single", &SceneManagerImpl::pitch, graph::_FM_SINGLE, true, true},
        {"pitch, mirror", &SceneManagerImpl::pitch, graph::_FM_MIRROR, true, false},
        {"roll, nothing picked", &SceneManagerImpl::roll, graph::_FM_SINGLE, false, false},
        {"roll, duplicate", &SceneManagerImpl::roll, graph::_FM_DUPLICATE, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetShared();
        manager.setViewMode(graph::_VM_HOME);
        manager.setFrameMode(c.mode);
        const std::shared_ptr<Model> cube = addCube(20.0f, Vector3(30.0f, 25.0f, 0.0f));
        if (c.picked)
            picks()->addModel(cube);
        const Vector3 centre = cube->aabb().getCenter();
        const Vector3 fixed = c.aboutPicked ? centre : Vector3(0, 0, 0);
        const Vector3 other = c.aboutPicked ? Vector3(0, 0, 0) : centre;
        // A copy, so the matrix taken after the turn is compared with the old one.
        const zqmesh::Matrix4 before = scene->getViewMatrix();

        (manager.*c.turn)(20.0f);
        const zqmesh::Matrix4& after = scene->getViewMatrix();
        // The fixed point may move less than a thousandth, the other point must move more than 1.
        EXPECT_LT((after * fixed - before * fixed).length(), 1e-3f);
        EXPECT_GT((after * other - before * other).length(), 1.0f);
    }
}

// The content under the second point comes under the first: the 3D view
// passes the current pointer first and the previous one second.
TEST_F(SceneManagerGl, PanBringsTheSecondPointsContentUnderTheFirst)
{
    const Vector3 before = scene->m_translate;
    // Two equal points mean no pan.
    manager.translate(400, 300, 400, 300);
    EXPECT_FLOAT_EQ(scene->m_translate.x, before.x);
    EXPECT_FLOAT_EQ(scene->m_translate.z, before.z);

    // A scene point under (500, 250) at the depth of the plate under (400, 300).
    const Vector3 plate = scene->getPointOnXYPlane(Vector2(400, 300), 0.0f, false).first;
    const float depth = scene->sceneToViewport(plate).z;
    const Vector3 q = scene->viewportToScene(500, 250, depth);
    manager.translate(400, 300, 500, 250);
    EXPECT_FLOAT_EQ(scene->m_translate.y, before.y) << "no pan along the viewing direction";
    EXPECT_NE(scene->m_translate.x, before.x);
    const Vector3 now = scene->sceneToViewport(q);
    EXPECT_NEAR(now.x, 400.0f, 0.5f);
    EXPECT_NEAR(now.y, 300.0f, 0.5f);
}

// ------------------------------------------------------------------ picking

TEST_F(SceneManagerGl, ClickPicksAModelAndControlClickTogglesIt)
{
    const std::shared_ptr<Model> a = addCube(20.0f, Vector3(-40, 0, 0));
    const std::shared_ptr<Model> b = addCube(20.0f, Vector3(40, 0, 0));
    int ax = 0, ay = 0, bx = 0, by = 0;
    screenOf(a->aabb().getCenter(), ax, ay);
    screenOf(b->aabb().getCenter(), bx, by);
    // Preset to _UT_ALL so the pick is seen to overwrite it.
    graph::UpdateType update = graph::_UT_ALL;

    manager.setPickMode(graph::_PM_SINGLE);
    EXPECT_TRUE(manager.pointPick(update, ax, ay, false));
    EXPECT_EQ(update, graph::_UT_MODEL);
    EXPECT_EQ(manager.getPickedModel(), std::vector<std::shared_ptr<Model>>{a});
    EXPECT_TRUE(manager.isModelSelected(a));

    manager.setPickMode(graph::_PM_TOGGLE);
    EXPECT_TRUE(manager.pointPick(update, bx, by, false));
    EXPECT_EQ(manager.getPickedModel(), (std::vector<std::shared_ptr<Model>>{a, b}));
    // The scene's pending update is cleared so the _UT_MODEL that follows comes from this pick.
    scene->m_updateType = graph::_UT_NONE;
    // A second toggle on a removes it, leaving only b.
    EXPECT_TRUE(manager.pointPick(update, ax, ay, false));
    EXPECT_EQ(update, graph::_UT_MODEL);
    EXPECT_EQ(manager.getPickedModel(), std::vector<std::shared_ptr<Model>>{b});
    EXPECT_FALSE(manager.isModelSelected(a));

    // A single click elsewhere replaces the selection.
    manager.setPickMode(graph::_PM_SINGLE);
    EXPECT_TRUE(manager.pointPick(update, ax, ay, false));
    EXPECT_EQ(manager.getPickedModel(), std::vector<std::shared_ptr<Model>>{a});
}

TEST_F(SceneManagerGl, ClickOnEmptySpaceKeepsTheSelectionAndAMoveThereDropsTheHover)
{
    const std::shared_ptr<Model> a = addCube(20.0f, Vector3(0, 0, 0));
    int x = 0, y = 0;
    screenOf(a->aabb().getCenter(), x, y);
    graph::UpdateType update = graph::_UT_NONE;
    manager.setPickMode(graph::_PM_SINGLE);
    ASSERT_TRUE(manager.pointPick(update, x, y, false));
    // The true flag is a hover pass: the cube under the pointer becomes the hover object.
    ASSERT_TRUE(manager.pointPick(update, x, y, true));
    EXPECT_EQ(picks()->m_hoverObject, a);

    scene->m_updateType = graph::_UT_NONE;
    // A click at (5, 5) hits nothing: false, no update, selection and hover kept.
    EXPECT_FALSE(manager.pointPick(update, 5, 5, false));
    EXPECT_EQ(update, graph::_UT_NONE);
    EXPECT_EQ(manager.getPickedModel(), std::vector<std::shared_ptr<Model>>{a});
    EXPECT_EQ(picks()->m_hoverObject, a) << "a click changes the selection, not the hover";

    // A hover pass over empty space clears the hover but not the selection.
    EXPECT_FALSE(manager.pointPick(update, 5, 5, true));
    EXPECT_FALSE(picks()->m_hoverObject);
    EXPECT_TRUE(manager.isModelSelected(a));
}

TEST_F(SceneManagerGl, RectangleOnlyAddsAndPutsThePickModelBack)
{
    const std::shared_ptr<Model> a = addCube(20.0f, Vector3(-40, 0, 0));
    const std::shared_ptr<Model> b = addCube(20.0f, Vector3(40, 0, 0));
    // The window rectangle around a model's projected box, 10 pixels wider.
    auto around = [this](const std::vector<std::shared_ptr<Model>>& models, int r[4]) {
        r[0] = r[1] = 100000;
        r[2] = r[3] = -100000;
        for (const auto& m : models) {
            const zqmesh::AABB& box = m->aabb();
            for (int i = 0; i < 8; ++i) {
                int x = 0, y = 0;
                screenOf(Vector3(i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y,
                                 i & 4 ? box.max.z : box.min.z),
                         x, y);
                r[0] = std::min(r[0], x - 10);
                r[1] = std::min(r[1], y - 10);
                r[2] = std::max(r[2], x + 10);
                r[3] = std::max(r[3], y + 10);
            }
        }
    };
    manager.setModelSelected({a});
    manager.setPickMode(graph::_PM_TOGGLE);
    graph::UpdateType update = graph::_UT_NONE;
    int r[4];

    around({a}, r);
    // In toggle mode a rectangle still only adds: a stays picked, and the pick mode is back to
    // toggle afterwards.
    EXPECT_TRUE(manager.rectanglePick(update, r[0], r[1], r[2], r[3]));
    EXPECT_EQ(update, graph::_UT_MODEL);
    EXPECT_EQ(manager.getPickedModel(), std::vector<std::shared_ptr<Model>>{a}) << "no toggle";
    EXPECT_EQ(picks()->m_pickMode, graph::_PM_TOGGLE);

    around({a, b}, r);
    EXPECT_TRUE(manager.rectanglePick(update, r[0], r[1], r[2], r[3]));
    EXPECT_EQ(manager.getPickedModel(), (std::vector<std::shared_ptr<Model>>{a, b}));

    update = graph::_UT_ALL;
    // A rectangle with no model in it picks nothing, reports no update and keeps both models.
    EXPECT_FALSE(manager.rectanglePick(update, 2, 2, 12, 12));
    EXPECT_EQ(update, graph::_UT_NONE);
    EXPECT_EQ(manager.getPickedModel().size(), 2u);
    EXPECT_EQ(picks()->m_pickMode, graph::_PM_TOGGLE);
}

TEST_F(SceneManagerGl, PickAllAndPickModelsReplaceOrExtendTheSelection)
{
    graph::UpdateType update = graph::_UT_NONE;
    // A pending frame update on the scene is what pickAll reports even when it has no model to
    // pick.
    scene->m_updateType = graph::_UT_FRAME;
    EXPECT_FALSE(manager.pickAll(update)) << "no model";
    EXPECT_EQ(update, graph::_UT_FRAME) << "the scene's pending update is still reported";

    const std::shared_ptr<Model> a = addCube(20.0f, Vector3(-40, 0, 0));
    const std::shared_ptr<Model> b = addCube(20.0f, Vector3(40, 0, 0));
    manager.setPickMode(graph::_PM_TOGGLE);
    manager.setModelSelected({a});
    EXPECT_TRUE(manager.pickAll(update));
    EXPECT_EQ(manager.getPickedModel(), (std::vector<std::shared_ptr<Model>>{a, b})) << "a stays picked";
    EXPECT_EQ(picks()->m_pickMode, graph::_PM_TOGGLE);

    update = graph::_UT_ALL;
    EXPECT_FALSE(manager.pickModels(update, {}));
    EXPECT_EQ(update, graph::_UT_NONE);
    // The duplicate b is picked once and replaces a; the mode is then left as append.
    EXPECT_TRUE(manager.pickModels(update, {b, b}));
    EXPECT_EQ(update, graph::_UT_MODEL);
    EXPECT_EQ(manager.getPickedModel(), std::vector<std::shared_ptr<Model>>{b});
    EXPECT_FALSE(manager.isModelSelected(a));
    EXPECT_EQ(picks()->m_pickMode, graph::_PM_APPEND) << "left for the drag that follows";

    manager.setPickMode(graph::_PM_SINGLE);
    // An empty list clears the selection.
    manager.setModelSelected({});
    EXPECT_TRUE(manager.getPickedModel().empty());
    EXPECT_FALSE(manager.isModelSelected(b));
    EXPECT_EQ(picks()->m_pickMode, graph::_PM_SINGLE);
}

TEST_F(SceneManagerGl, FacetUnderThePointerIsOutlinedOnlyInModelEditing)
{
    const std::shared_ptr<Model> a = addCube(20.0f, Vector3(0, 0, 0));
    int x = 0, y = 0;
    screenOf(a->aabb().getCenter(), x, y);
    // Over the cube the facet of a is outlined; over empty space at (5, 5) the outline goes.
    EXPECT_TRUE(manager.highlightPickedFacet(static_cast<float>(x), static_cast<float>(y)));
    EXPECT_TRUE(scene->m_pickedFacet.m_show);
    EXPECT_EQ(scene->m_pickedFacet.m_model, a);

    EXPECT_FALSE(manager.highlightPickedFacet(5.0f, 5.0f));
    EXPECT_FALSE(scene->m_pickedFacet.m_show);

    scene->showPickedFacet(true);
    // In support editing the call refuses and leaves the outline as it was.
    scene->m_renderMode = graph::_RM_SUPPORT;
    EXPECT_FALSE(manager.highlightPickedFacet(static_cast<float>(x), static_cast<float>(y)));
    EXPECT_TRUE(scene->m_pickedFacet.m_show) << "left as it was";
}

TEST_F(SceneManagerGl, NothingIsPickedInThePreview)
{
    const std::shared_ptr<Model> a = addCube(20.0f, Vector3(0, 0, 0));
    int x = 0, y = 0;
    screenOf(a->aabb().getCenter(), x, y);
    // In the preview mode a click reports true but no update and no selection, and pickModels
    // refuses.
    manager.setRenderMode(graph::_RM_GCODE, true);
    graph::UpdateType update = graph::_UT_ALL;
    EXPECT_TRUE(manager.pointPick(update, x, y, false));
    EXPECT_EQ(update, graph::_UT_NONE);
    EXPECT_TRUE(manager.getPickedModel().empty());
    EXPECT_FALSE(manager.pickModels(update, {a}));
}

// ------------------------------------------------------------ preview model

TEST_F(SceneManagerGl, SecondPreviewOverwritesTheRememberedFrameMode)
{
    manager.setFrameMode(graph::_FM_DUPLICATE);
    // Type 1 while the user's layout is duplicate, 0 once a preview is shown.
    EXPECT_EQ(manager.getGcodeModelType(), 1);

    // Each preview carries its file's layout, which replaces the user's while it is shown.
    const graph::GcodeId first{new graph::GcodeModel("first.gx"), 0, graph::_FM_SINGLE};
    manager.addGcodeModel(first);
    EXPECT_EQ(manager.getGcodeModelType(), 0);
    EXPECT_EQ(manager.frameMode(), graph::_FM_SINGLE) << "the file's own layout is shown";

    const graph::GcodeId second{new graph::GcodeModel("second.gx"), 0, graph::_FM_MIRROR};
    manager.addGcodeModel(second);
    EXPECT_EQ(scene->m_gcodeModel.get(), second.model);
    EXPECT_EQ(manager.frameMode(), graph::_FM_MIRROR);
    manager.addGcodeModel(second);  // the same preview again
    EXPECT_EQ(manager.frameMode(), graph::_FM_MIRROR);

    // An id with no model and type 1 is ignored, so the second preview stays.
    const graph::GcodeId other{nullptr, 1, graph::_FM_SINGLE};
    manager.addGcodeModel(other);
    EXPECT_EQ(scene->m_gcodeModel.get(), second.model) << "only preview models are taken";

    // Clearing goes back to the layout remembered before the first preview; a second clear also
    // reports true and keeps it.
    EXPECT_TRUE(manager.clearGcodeModel());
    EXPECT_EQ(manager.frameMode(), graph::_FM_DUPLICATE) << "the user's layout, not the first file's";
    EXPECT_EQ(manager.getGcodeModelType(), 1);
    EXPECT_TRUE(manager.clearGcodeModel());
    EXPECT_EQ(manager.frameMode(), graph::_FM_DUPLICATE);
}
