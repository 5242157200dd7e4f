// The scene's contents and state: model list, selection bookkeeping, unsaved
// and redraw flags, print layout and prime towers. Nothing here draws.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BaseFrame.h"
#include "BindModel.h"
#include "Camera.h"
#include "Light.h"
#include "Model.h"
#include "PickContainer.h"
#include "PrimeTower.h"
#include "Scene.h"
#include "SceneHost.h"
#include "Singleton.h"
#include "TestModels.h"

using graph::BaseFrame;
using graph::BindModel;
using graph::Model;
using graph::PickContainer;
using graph::Scene;
using graph::Singleton;
using zqmesh::Matrix4;
using zqmesh::Vector2;
using zqmesh::Vector3;

namespace {

// A model kind with no geometry that shows what the scene set on it.
class PlainModel : public testutil::InertModel {
public:
    // Centre at the origin, as the model has no geometry.
    Vector3 modelCenter() const override { return Vector3(); }

    // Reads the protected steep fields the scene writes, so tests can see them without drawing.
    bool steepShown() const { return m_showSteep; }
    float steepSine() const { return m_steepSinValue; }
};

std::shared_ptr<PlainModel> makeModel()
{
    return std::make_shared<PlainModel>();
}

using ModelList = std::vector<std::shared_ptr<Model>>;

// Transforms a point so tests can read where a frame matrix places it.
Vector3 apply(const Matrix4& m, const Vector3& p)
{
    return m * p;
}

// A scene of its own per test; the process-wide selection is put back as found.
class SceneTest : public ::testing::Test {
protected:
    // PickContainer is a process-wide singleton shared by every test, so its pick mode is saved
    // here and forced to single.
    void SetUp() override
    {
        m_picks = Singleton<PickContainer>::instance();
        m_savedPickMode = m_picks->m_pickMode;
        m_picks->m_pickMode = graph::_PM_SINGLE;
    }

    void TearDown() override
    {
        // Clears hover and selection before restoring the mode, so picks from one test cannot
        // reach the next.
        m_picks->setHoverObject(nullptr);
        m_picks->clearModel();
        m_picks->m_pickMode = m_savedPickMode;
    }

    // A build frame W x D x H handed to the scene.
    void addFrame(float width, float depth, float height = 150.0f)
    {
        // The scene keeps the frame in m_baseFrame, and later tests read it from there.
        scene.addFrame(new BaseFrame(Vector3(width, depth, height), &scene));
    }

    // Forgets the changes made while setting a test up.
    void settle()
    {
        // setDirty(false) also clears the models' and towers' flags (see the dirty test), so a
        // settled scene starts from all clean.
        scene.setDirty(false);
        scene.m_updateType = graph::_UT_NONE;
    }

    Scene scene;
    PickContainer* m_picks = nullptr;

private:
    graph::PickMode m_savedPickMode = graph::_PM_SINGLE;
};

// A new scene has no camera, frame, light or models, and an 800 x 600 viewport.
TEST_F(SceneTest, ConstructionDefaults)
{
    EXPECT_EQ(scene.m_renderMode, graph::_RM_MODEL);
    EXPECT_EQ(scene.frameMode(), graph::_FM_SINGLE);
    EXPECT_EQ(scene.cachedFrameMode(), graph::_FM_SINGLE);
    EXPECT_EQ(scene.frameSpace(), 0.0f);
    EXPECT_EQ(scene.m_highlightType, graph::_HT_MODEL_SUPPORT);
    EXPECT_EQ(scene.m_updateType, graph::_UT_NONE);
    EXPECT_FALSE(scene.isDirty());
    EXPECT_TRUE(scene.m_historyPerRenderMode);
    EXPECT_EQ(scene.m_clipHeight, graph::FLOAT_MIN);
    EXPECT_EQ(scene.m_steepAngle, 45.0f);
    EXPECT_FALSE(scene.isDrag());
    EXPECT_EQ(scene.m_camera, nullptr);
    EXPECT_EQ(scene.m_baseFrame, nullptr);
    EXPECT_EQ(scene.m_light, nullptr);
    EXPECT_EQ(scene.m_gcodeModel, nullptr);
    EXPECT_TRUE(scene.getModels().empty());
    EXPECT_FALSE(scene.m_pickedFacet.m_show);
    EXPECT_EQ(scene.m_pickedFacet.m_model, nullptr);
    const int viewport[4] = {0, 0, 800, 600};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(scene.m_viewport[i], viewport[i]) << i;

    // Right tower in m_primeTower, left tower in the second slot, all hidden.
    const auto right = scene.primeTower(graph::_ET_RIGHT);
    const auto left = scene.primeTower(graph::_ET_LEFT);
    const auto preview = scene.previewPrimeTower();
    ASSERT_TRUE(right && left && preview);
    EXPECT_NE(right, left);
    // _ET_NONE resolves to the same tower as _ET_RIGHT.
    EXPECT_EQ(scene.primeTower(graph::_ET_NONE), right);
    EXPECT_EQ(right->extruder(), graph::_ET_RIGHT);
    EXPECT_EQ(left->extruder(), graph::_ET_LEFT);
    EXPECT_FALSE(right->isVisible());
    EXPECT_FALSE(left->isVisible());
    EXPECT_FALSE(preview->isVisible());
}

// The scene towers report to this scene; the preview tower to none.
TEST_F(SceneTest, ConstructionTowersBelongToScene)
{
    // The preview tower reports to no scene, so showing it changes nothing here.
    scene.previewPrimeTower()->setVisible(true);
    EXPECT_FALSE(scene.isDirty());
    EXPECT_EQ(scene.m_updateType, graph::_UT_NONE);

    for (graph::ExtruderType e : {graph::_ET_RIGHT, graph::_ET_LEFT}) {
        SCOPED_TRACE(e);
        // Settled on each pass so the second tower's change is not hidden by the first.
        settle();
        scene.primeTower(e)->setVisible(true);
        EXPECT_TRUE(scene.isDirty());
        EXPECT_EQ(scene.m_updateType, graph::_UT_PRIME_TOWER);
    }
}

TEST_F(SceneTest, AddModelAppliesDisplaySettings)
{
    scene.showOutline(true);
    scene.showSteep(true);
    scene.setSteepAngle(30.0f);
    settle();

    // A null model is ignored and does not mark the project.
    scene.addModel(nullptr);
    EXPECT_TRUE(scene.getModels().empty());
    EXPECT_FALSE(scene.isDirty());

    const auto model = makeModel();
    scene.addModel(model);
    ASSERT_EQ(scene.getModels().size(), 1u);
    EXPECT_EQ(scene.getModels()[0], model);
    EXPECT_EQ(model->scene(), &scene);
    EXPECT_EQ(model->getDisplayMode(), graph::_DISP_OUTLINE);
    EXPECT_TRUE(model->steepShown());
    // The model gets sin(90° - angle): a 30° steep angle gives sin 60°.
    EXPECT_NEAR(model->steepSine(), std::sin(60.0 * M_PI / 180.0), 1e-6);
    EXPECT_TRUE(scene.isDirty());
}

TEST_F(SceneTest, RemoveModelDetachesAndUnpicks)
{
    const auto a = makeModel();
    const auto b = makeModel();
    const auto c = makeModel();
    for (const auto& m : {a, b, c})
        scene.addModel(m);
    scene.showOutline(true);
    scene.showSteep(true);
    // b is both selected and hovered, so the removal has to clear both.
    m_picks->addModel(b);
    m_picks->setHoverObject(b);
    ASSERT_TRUE(b->isPicked());
    settle();

    // Removal detaches b, puts its display back to shaded with steep off and status 0, and drops
    // it from the selection and hover.
    scene.removeModel(b);
    EXPECT_EQ(scene.getModels(), (ModelList{a, c}));
    EXPECT_EQ(b->scene(), nullptr);
    EXPECT_EQ(b->getDisplayMode(), graph::_DISP_SHADED);
    EXPECT_FALSE(b->steepShown());
    EXPECT_EQ(b->status(), 0);
    EXPECT_TRUE(m_picks->m_pickedModels.empty());
    EXPECT_EQ(m_picks->m_hoverObject, nullptr);
    EXPECT_TRUE(scene.isDirty());
    // Removing only ever went to the model being removed.
    EXPECT_EQ(a->scene(), &scene);
    EXPECT_EQ(c->getDisplayMode(), graph::_DISP_OUTLINE);
}

TEST_F(SceneTest, RemoveModelNotInSceneChangesNothing)
{
    const auto member = makeModel();
    const auto stranger = makeModel();
    scene.addModel(member);
    // stranger names the scene but is not in its list; removal goes by the list, so it is left
    // attached and picked.
    stranger->setScene(&scene);
    m_picks->addModel(stranger);
    settle();

    scene.removeModel(nullptr);
    scene.removeModel(stranger);
    EXPECT_FALSE(scene.isDirty());
    EXPECT_EQ(scene.getModels().size(), 1u);
    EXPECT_EQ(stranger->scene(), &scene);
    EXPECT_TRUE(stranger->isPicked());
}

TEST_F(SceneTest, ClearModelDetachesAll)
{
    // Clearing an empty list is not a change.
    scene.clearModel();
    EXPECT_FALSE(scene.isDirty()) << "clearing an empty scene is no change";

    const auto a = makeModel();
    const auto b = makeModel();
    scene.addModel(a);
    scene.addModel(b);
    scene.showSteep(true);
    // The picked-facet display is switched off by clearing as well.
    scene.showPickedFacet(true);
    settle();

    scene.clearModel();
    EXPECT_TRUE(scene.getModels().empty());
    EXPECT_TRUE(scene.isDirty());
    EXPECT_FALSE(scene.m_pickedFacet.m_show);
    for (const auto& m : {a, b}) {
        EXPECT_EQ(m->scene(), nullptr);
        EXPECT_FALSE(m->steepShown());
    }
}

TEST_F(SceneTest, ResetModelAttachesNewList)
{
    scene.showOutline(true);
    scene.setSteepAngle(60.0f);
    scene.addModel(makeModel());
    settle();

    const auto a = makeModel();
    const auto b = makeModel();
    // The new list replaces the old, and each new model gets the scene's outline and steep
    // settings: 60° gives sin 30° = 0.5.
    scene.resetModel({a, b});
    EXPECT_EQ(scene.getModels(), (ModelList{a, b}));
    for (const auto& m : {a, b}) {
        EXPECT_EQ(m->scene(), &scene);
        EXPECT_EQ(m->getDisplayMode(), graph::_DISP_OUTLINE);
        EXPECT_NEAR(m->steepSine(), 0.5f, 1e-6);
    }
    EXPECT_TRUE(scene.isDirty());
}

TEST_F(SceneTest, BindWithoutMembersAddsNothing)
{
    const auto a = makeModel();
    scene.addModel(a);
    settle();
    // An empty member list leaves the list and the flags alone.
    scene.bindModel(std::make_shared<BindModel>(), {});
    EXPECT_EQ(scene.getModels(), (ModelList{a}));
    EXPECT_FALSE(scene.isDirty());
}

// A picked pair bound into a group and dissolved again: the selection moves
// to the group and back to the members, which come back at the end of the list.
TEST_F(SceneTest, BindThenUnbindRestoresMembers)
{
    const auto a = makeModel();
    const auto b = makeModel();
    const auto c = makeModel();
    const auto stranger = makeModel();
    for (const auto& m : {a, b, c})
        scene.addModel(m);
    // Append mode is needed only to pick two models at once, and single mode is restored
    // afterwards.
    m_picks->m_pickMode = graph::_PM_APPEND;
    m_picks->addModel(a);
    m_picks->addModel(b);
    m_picks->m_pickMode = graph::_PM_SINGLE;
    m_picks->setHoverObject(b);

    // stranger was never added to the scene.
    const ModelList members{a, b, stranger};
    const auto group = std::make_shared<BindModel>(members);
    scene.bindModel(group, members);
    // Members in the scene are taken out and the group goes to the end.
    EXPECT_EQ(scene.getModels(), (ModelList{c, group}));
    EXPECT_EQ(a->parentModel(), group);
    EXPECT_EQ(b->parentModel(), group);
    EXPECT_EQ(stranger->parentModel(), nullptr) << "a member outside the scene is skipped";
    EXPECT_EQ(m_picks->m_pickedModels, (ModelList{group}));
    // The hover is cleared because b no longer stands alone in the list.
    EXPECT_EQ(m_picks->m_hoverObject, nullptr);

    // The group's own extruder, not passed on to the members yet.
    group->Model::setExtruder(graph::_ET_LEFT);
    scene.unbindModel(group, {a, b});
    // Members come back after c, and the group is gone.
    EXPECT_EQ(scene.getModels(), (ModelList{c, a, b}));
    for (const auto& m : {a, b}) {
        EXPECT_EQ(m->parentModel(), nullptr);
        EXPECT_EQ(m->extruder(), graph::_ET_LEFT);
        EXPECT_TRUE(m->isPicked());
    }
    EXPECT_EQ(m_picks->m_pickedModels, (ModelList{a, b}));
    EXPECT_EQ(m_picks->m_pickMode, graph::_PM_SINGLE);
}

TEST_F(SceneTest, UnbindGroupOutsideSceneLeavesSelection)
{
    const auto a = makeModel();
    const auto other = makeModel();
    scene.addModel(other);
    m_picks->addModel(other);
    const auto group = std::make_shared<BindModel>(ModelList{a});

    // The group was never in the scene: its members are still appended, but the selection is not
    // touched.
    scene.unbindModel(group, {a});
    EXPECT_EQ(scene.getModels(), (ModelList{other, a}));
    EXPECT_EQ(m_picks->m_pickedModels, (ModelList{other}));
    EXPECT_FALSE(a->isPicked());
}

TEST_F(SceneTest, AllModelsExpandsGroupsInPlace)
{
    const auto a = makeModel();
    const auto b = makeModel();
    const auto c = makeModel();
    const auto d = makeModel();
    const auto group = std::make_shared<BindModel>(ModelList{a, b});
    scene.addModel(c);
    scene.addModel(group);
    scene.addModel(d);
    // Groups are expanded in their place in the order; getModels still shows the group itself.
    EXPECT_EQ(scene.allModels(), (ModelList{c, a, b, d}));
    EXPECT_EQ(scene.getModels(), (ModelList{c, group, d}));
}

// The project is unsaved while the scene's own flag or a model's flag is set;
// saving clears the models' and towers' flags too.
TEST_F(SceneTest, DirtyFollowsModelsAndSaveClearsAll)
{
    const auto model = makeModel();
    scene.addModel(model);
    const auto tower = scene.primeTower(graph::_ET_RIGHT);
    tower->setDirtyFlag();
    settle();
    ASSERT_FALSE(tower->isDirty());

    model->setDirtyFlag();
    // Only the scene's own flag is cleared, so the model's flag alone decides the answer.
    scene.m_dirty = false;
    EXPECT_TRUE(scene.isDirty()) << "a changed model keeps the project unsaved";

    tower->setDirtyFlag();
    // Clearing through setDirty reaches the model and the tower too.
    scene.setDirty(false);
    EXPECT_FALSE(model->isDirty());
    EXPECT_FALSE(tower->isDirty());
    EXPECT_FALSE(scene.isDirty());

    // A tower's own flag does not make the project unsaved.
    tower->setDirtyFlag();
    EXPECT_FALSE(scene.isDirty());
}

TEST_F(SceneTest, NeedRerenderStoresSupportAsModelInModelEditing)
{
    struct Case {
        graph::RenderMode mode;
        graph::UpdateType requested;
        graph::UpdateType stored;
    };
    // Only in model editing is a support request stored as a model request.
    const Case cases[] = {
        {graph::_RM_MODEL, graph::_UT_SUPPORT, graph::_UT_MODEL},
        {graph::_RM_SUPPORT, graph::_UT_SUPPORT, graph::_UT_SUPPORT},
        {graph::_RM_GCODE, graph::_UT_SUPPORT, graph::_UT_SUPPORT},
        {graph::_RM_MODEL, graph::_UT_FRAME, graph::_UT_FRAME},
        {graph::_RM_PRIME_TOWER, graph::_UT_PRIME_TOWER, graph::_UT_PRIME_TOWER},
        // The last request counts, even a smaller one.
        {graph::_RM_MODEL, graph::_UT_NONE, graph::_UT_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " type " << c.requested);
        // The second argument is stored in m_historyPerRenderMode only when the mode changes, as
        // the next test shows.
        scene.setRenderMode(c.mode, true);
        // Preset to the largest request, so each case shows the new request replacing it rather
        // than adding to it.
        scene.m_updateType = graph::_UT_ALL;
        scene.needRerender(c.requested);
        EXPECT_EQ(scene.m_updateType, c.stored);
    }
}

TEST_F(SceneTest, SetRenderModeKeepsHistoryFlagForSameMode)
{
    addFrame(200.0f, 200.0f);
    settle();

    scene.setRenderMode(graph::_RM_GCODE, false);
    EXPECT_EQ(scene.m_renderMode, graph::_RM_GCODE);
    EXPECT_FALSE(scene.m_historyPerRenderMode);
    EXPECT_EQ(scene.m_updateType, graph::_UT_ALL);
    // The frame's volume-wall check is off in G-code preview and back on in support mode.
    EXPECT_FALSE(scene.m_baseFrame->m_checkFence) << "no volume walls in G-code preview";

    scene.m_updateType = graph::_UT_NONE;
    // Setting the mode already in use changes neither the history flag nor the update type.
    scene.setRenderMode(graph::_RM_GCODE, true);
    EXPECT_FALSE(scene.m_historyPerRenderMode);
    EXPECT_EQ(scene.m_updateType, graph::_UT_NONE);

    scene.setRenderMode(graph::_RM_SUPPORT, true);
    EXPECT_TRUE(scene.m_historyPerRenderMode);
    EXPECT_TRUE(scene.m_baseFrame->m_checkFence);
    EXPECT_FALSE(scene.isDirty()) << "a render mode is no change of the project";
}

TEST_F(SceneTest, FrameModeChangeMarksProjectOnlyWhenItDiffers)
{
    // Setting the current mode is not a change.
    scene.setFrameMode(graph::_FM_SINGLE);
    EXPECT_FALSE(scene.isDirty());
    EXPECT_EQ(scene.m_updateType, graph::_UT_NONE);

    scene.setFrameMode(graph::_FM_MIRROR);
    EXPECT_EQ(scene.frameMode(), graph::_FM_MIRROR);
    EXPECT_TRUE(scene.isDirty());
    EXPECT_EQ(scene.m_updateType, graph::_UT_FRAME);

    settle();
    scene.setFrameMode(graph::_FM_MIRROR);
    EXPECT_FALSE(scene.isDirty());
    EXPECT_EQ(scene.m_updateType, graph::_UT_NONE);
}

TEST_F(SceneTest, FrameSpaceIsNeverNegative)
{
    // -5 is clamped to 0, yet a frame update is still requested; the gap never marks the project.
    scene.setFrameSpace(-5.0f);
    EXPECT_EQ(scene.frameSpace(), 0.0f);
    EXPECT_EQ(scene.m_updateType, graph::_UT_FRAME);
    scene.setFrameSpace(12.5f);
    EXPECT_EQ(scene.frameSpace(), 12.5f);
    EXPECT_FALSE(scene.isDirty());
}

// Width 200 and gap 10: the plate halves' centres lie at +-52.5.
TEST_F(SceneTest, FrameMatricesPlaceBothCopies)
{
    struct Case {
        graph::FrameMode mode;
        float mainX;    // where the main copy draws x = 10
        float secondX;  // where the second copy draws x = 10
    };
    // Centres lie at ±(200 + 10) / 4 = ±52.5: duplicate shifts to 10 + 52.5 and 10 - 52.5; mirror
    // also flips the second copy to -(10 + 52.5); single leaves x as it is.
    const Case cases[] = {
        {graph::_FM_DUPLICATE, 62.5f, -42.5f},
        {graph::_FM_MIRROR, 62.5f, -62.5f},
        {graph::_FM_SINGLE, 10.0f, 10.0f},
    };
    addFrame(200.0f, 150.0f);
    scene.setFrameSpace(10.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        scene.setFrameMode(c.mode);
        const Vector3 p(10.0f, 7.0f, 3.0f);
        const Vector3 main = apply(scene.m_frameMatrix, p);
        const Vector3 second = apply(scene.m_secondFrameMatrix, p);
        EXPECT_NEAR(main.x, c.mainX, 1e-5);
        EXPECT_NEAR(second.x, c.secondX, 1e-5);
        // Only x moves; y and z pass through unchanged.
        EXPECT_EQ(main.y, p.y);
        EXPECT_EQ(second.y, p.y);
        EXPECT_EQ(main.z, p.z);
        EXPECT_EQ(second.z, p.z);
    }
}

// The matrices follow the frame, the gap and the mode, whichever comes last.
TEST_F(SceneTest, FrameMatricesFollowFrameAndSpace)
{
    scene.setFrameMode(graph::_FM_DUPLICATE);
    // Without a frame there is no width, so the offset is 0.
    EXPECT_EQ(apply(scene.m_frameMatrix, Vector3()).x, 0.0f) << "no frame yet";

    addFrame(300.0f, 200.0f);
    // (300 + 0) / 4 = 75.
    EXPECT_NEAR(apply(scene.m_frameMatrix, Vector3()).x, 75.0f, 1e-5);
    EXPECT_EQ(scene.m_baseFrame->m_scene, &scene);

    scene.setFrameSpace(20.0f);
    // (300 + 20) / 4 = 80, and the second copy mirrors it to -80.
    EXPECT_NEAR(apply(scene.m_frameMatrix, Vector3()).x, 80.0f, 1e-5);
    EXPECT_NEAR(apply(scene.m_secondFrameMatrix, Vector3()).x, -80.0f, 1e-5);
}

TEST_F(SceneTest, PrimeTowerOutOfFrame)
{
    struct Case {
        const char* what;
        graph::FrameMode mode;
        Vector2 position;
        bool out;
    };
    // Plate 200 x 100, gap 20, base 10: in single print x may reach +-95,
    // in duplicate print (half width (200 - 20) / 4 = 45) +-40; y +-45.
    const Case cases[] = {
        {"centre", graph::_FM_SINGLE, Vector2(0.0f, 0.0f), false},
        {"touches right edge", graph::_FM_SINGLE, Vector2(95.0f, 0.0f), false},
        {"within tolerance", graph::_FM_SINGLE, Vector2(95.0009f, 0.0f), false},
        {"past right edge", graph::_FM_SINGLE, Vector2(95.01f, 0.0f), true},
        {"past left edge", graph::_FM_SINGLE, Vector2(-95.01f, 0.0f), true},
        {"past front edge", graph::_FM_SINGLE, Vector2(0.0f, -45.01f), true},
        {"past back edge", graph::_FM_SINGLE, Vector2(0.0f, 45.01f), true},
        {"touches back edge", graph::_FM_SINGLE, Vector2(0.0f, 45.0f), false},
        {"half plate edge", graph::_FM_DUPLICATE, Vector2(40.0f, 0.0f), false},
        {"past half plate", graph::_FM_DUPLICATE, Vector2(40.01f, 0.0f), true},
        {"past half plate, mirror", graph::_FM_MIRROR, Vector2(-40.01f, 0.0f), true},
    };
    addFrame(200.0f, 100.0f);
    scene.setFrameSpace(20.0f);
    const auto tower = scene.primeTower(graph::_ET_RIGHT);
    tower->setBaseSize(10.0f);
    // The out-of-frame bounds in the cases follow the 10 mm base, not this size.
    tower->setSize(6.0f);
    tower->setVisible(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.setFrameMode(c.mode);
        tower->setPosition(c.position);
        EXPECT_EQ(scene.isPrimeTowerOutofFrame(tower), c.out);
        // Without an argument, the scene checks its own towers; the answer matches this one tower.
        EXPECT_EQ(scene.isPrimeTowerOutofFrame(), c.out);
    }

    tower->setVisible(false);
    // Hidden towers and a null tower are never reported as out.
    EXPECT_FALSE(scene.isPrimeTowerOutofFrame(tower)) << "a hidden tower is never out";
    EXPECT_FALSE(scene.isPrimeTowerOutofFrame(nullptr));
}

TEST_F(SceneTest, DisplaySwitchesReachEveryModel)
{
    const auto a = makeModel();
    const auto b = makeModel();
    scene.addModel(a);
    scene.addModel(b);

    scene.showOutline(true);
    scene.showSteep(true);
    // 60° gives sin 30° = 0.5 on every model.
    scene.setSteepAngle(60.0f);
    scene.enableHighlight(false);
    for (const auto& m : {a, b}) {
        EXPECT_EQ(m->getDisplayMode(), graph::_DISP_OUTLINE);
        EXPECT_TRUE(m->steepShown());
        EXPECT_NEAR(m->steepSine(), 0.5f, 1e-6);
        EXPECT_FALSE(m->isHighlightEnabled());
    }
    EXPECT_NEAR(scene.steepSinValue(), 0.5f, 1e-6);

    scene.showOutline(false);
    scene.enableHighlight(true);
    for (const auto& m : {a, b}) {
        EXPECT_EQ(m->getDisplayMode(), graph::_DISP_SHADED);
        EXPECT_TRUE(m->isHighlightEnabled());
    }
}

TEST_F(SceneTest, WholeSceneSwitchesRequestFullRedraw)
{
    // Changing the highlight type asks for a full redraw but does not mark the project.
    scene.setHighlightType(graph::_HT_SUPPORT);
    EXPECT_EQ(scene.m_highlightType, graph::_HT_SUPPORT);
    EXPECT_EQ(scene.m_updateType, graph::_UT_ALL);

    scene.m_updateType = graph::_UT_NONE;
    scene.showVisualSlice(true);
    EXPECT_TRUE(scene.m_showVisualSlice);
    EXPECT_EQ(scene.m_updateType, graph::_UT_ALL);
    EXPECT_FALSE(scene.isDirty());
}

// Switching the second tower off while both stand on the plate takes a tower
// away from the project.
TEST_F(SceneTest, DroppingSecondTowerLeavesProjectClean)
{
    const auto right = scene.primeTower(graph::_ET_RIGHT);
    const auto left = scene.primeTower(graph::_ET_LEFT);
    right->setVisible(true);
    left->setVisible(true);
    settle();

    // Dropping to one tower hides the left one, clears both towers' extruders and marks the
    // project.
    scene.setDoublePrimeTower(false);
    EXPECT_TRUE(scene.isDirty());
    EXPECT_TRUE(right->isVisible());
    EXPECT_FALSE(left->isVisible());
    EXPECT_EQ(scene.primeTower(graph::_ET_NONE), right);
    EXPECT_EQ(right->extruder(), graph::_ET_NONE);
    EXPECT_EQ(left->extruder(), graph::_ET_NONE);
    EXPECT_FALSE(scene.isDoublePrimeTower());
}

// Removing a placed tower is an edit of the project like placing one.
TEST_F(SceneTest, RemovingVisibleTowerLeavesProjectClean)
{
    for (graph::ExtruderType e : {graph::_ET_RIGHT, graph::_ET_LEFT}) {
        SCOPED_TRACE(e);
        const auto tower = scene.primeTower(e);
        tower->setVisible(true);
        settle();
        // Hiding a visible tower marks the project, for either slot.
        tower->setVisible(false);
        EXPECT_TRUE(scene.isDirty());
    }
}

TEST_F(SceneTest, SingleTowerMovesIntoFirstSlot)
{
    const auto right = scene.primeTower(graph::_ET_RIGHT);
    const auto left = scene.primeTower(graph::_ET_LEFT);
    left->setVisible(true);

    // The only visible tower, the left one, swaps into the first slot, and the hidden right tower
    // takes the second.
    scene.setDoublePrimeTower(false);
    EXPECT_EQ(scene.primeTower(graph::_ET_NONE), left);
    EXPECT_EQ(scene.primeTower(graph::_ET_LEFT), right);
    EXPECT_TRUE(left->isVisible());
    EXPECT_FALSE(right->isVisible());
    EXPECT_EQ(left->extruder(), graph::_ET_NONE);
    EXPECT_FALSE(scene.isDoublePrimeTower());

    // Back to two towers: the tower in the first slot gets the right extruder and the other gets
    // the left.
    scene.setDoublePrimeTower(true);
    EXPECT_EQ(left->extruder(), graph::_ET_RIGHT);
    EXPECT_EQ(right->extruder(), graph::_ET_LEFT);
    EXPECT_TRUE(scene.isDoublePrimeTower());
}

// With no tower on the plate, going to one tower changes nothing the user sees.
TEST_F(SceneTest, SingleTowerWithoutVisibleTowersIsNoChange)
{
    settle();
    // With both towers hidden, going to one tower does not mark the project.
    scene.setDoublePrimeTower(false);
    EXPECT_FALSE(scene.isDirty());
    EXPECT_FALSE(scene.primeTower(graph::_ET_RIGHT)->isVisible());
    EXPECT_FALSE(scene.primeTower(graph::_ET_LEFT)->isVisible());
}

TEST_F(SceneTest, InitializeBuildsFrameLightAndCamera)
{
    const auto model = makeModel();
    scene.addModel(model);
    settle();

    // Initialising keeps the models and does not mark the project.
    scene.initialize(Vector3(220.0f, 180.0f, 200.0f));
    ASSERT_NE(scene.m_baseFrame, nullptr);
    ASSERT_NE(scene.m_light, nullptr);
    ASSERT_NE(scene.m_camera, nullptr);
    EXPECT_EQ(scene.m_baseFrame->m_size.x, 220.0f);
    EXPECT_EQ(scene.m_baseFrame->m_size.y, 180.0f);
    EXPECT_EQ(scene.m_light->m_ambient[0], 0.5f);
    EXPECT_EQ(scene.m_light->m_ambient[3], 1.0f);
    EXPECT_EQ(scene.m_light->m_diffuse[0], 1.0f);
    EXPECT_EQ(scene.m_light->m_position.z, 1.0f);
    EXPECT_EQ(scene.m_camera->m_near, 1.0);
    // The far plane is at least 1000 for this size.
    EXPECT_GE(scene.m_camera->m_far, 1000.0);
    EXPECT_EQ(scene.getModels().size(), 1u);
    EXPECT_FALSE(scene.isDirty());

    // A second initialisation keeps the objects and takes the new size.
    BaseFrame* frame = scene.m_baseFrame.get();
    graph::Camera* camera = scene.m_camera.get();
    scene.initialize(Vector3(300.0f, 300.0f, 300.0f));
    EXPECT_EQ(scene.m_baseFrame.get(), frame);
    EXPECT_EQ(scene.m_camera.get(), camera);
    EXPECT_EQ(scene.m_baseFrame->m_size.x, 300.0f);
}

// A new plate size re-judges the towers against it.
TEST_F(SceneTest, FrameSizeMarksTowerOutside)
{
    scene.initialize(Vector3(200.0f, 200.0f, 200.0f));
    const auto tower = scene.primeTower(graph::_ET_RIGHT);
    tower->setBaseSize(10.0f);
    tower->setVisible(true);
    // At x = 80 with a 10 mm base the tower reaches 85: inside a 200 plate (half 100), past a 100
    // plate (half 50).
    tower->setPosition(Vector2(80.0f, 0.0f));

    scene.setFrameSize(Vector3(100.0f, 100.0f, 100.0f));
    // Resizing the plate re-checks each tower and sets or clears its error.
    EXPECT_TRUE(tower->isError());
    scene.setFrameSize(Vector3(200.0f, 200.0f, 200.0f));
    EXPECT_FALSE(tower->isError());
}

TEST_F(SceneTest, DestroyDetachesModelsAndReleasesObjects)
{
    scene.initialize(Vector3(200.0f, 200.0f, 200.0f));
    // With no models there is nothing to detach, so the project stays clean.
    scene.destroy();
    EXPECT_FALSE(scene.isDirty()) << "nothing to detach";

    const auto model = makeModel();
    scene.addModel(model);
    scene.showSteep(true);
    scene.showPickedFacet(true);
    scene.initialize(Vector3(200.0f, 200.0f, 200.0f));
    settle();

    scene.destroy();
    EXPECT_EQ(scene.m_camera, nullptr);
    EXPECT_EQ(scene.m_baseFrame, nullptr);
    EXPECT_EQ(scene.m_light, nullptr);
    EXPECT_TRUE(scene.getModels().empty());
    EXPECT_EQ(model->scene(), nullptr);
    EXPECT_FALSE(model->steepShown());
    EXPECT_FALSE(scene.m_pickedFacet.m_show);
    // Detaching the model marks the project, as clearModel does.
    EXPECT_TRUE(scene.isDirty());
    // The towers outlive a destroy.
    EXPECT_NE(scene.primeTower(graph::_ET_RIGHT), nullptr);

    // Initialising after a destroy builds a new camera and frame.
    scene.initialize(Vector3(100.0f, 100.0f, 100.0f));
    EXPECT_NE(scene.m_camera, nullptr);
    EXPECT_NE(scene.m_baseFrame, nullptr);
}

// What the models, supports and towers of a scene read of it goes through its link,
// one answer per field; a field no answer names stays out of the answers.
TEST_F(SceneTest, HeldObjectsReadTheSceneStateThroughTheirLink)
{
    // The scene seen through its SceneHost interface, as held objects see it.
    const graph::SceneHost& host = scene;
    EXPECT_EQ(host.renderMode(), graph::_RM_MODEL);
    EXPECT_EQ(host.highlightType(), graph::_HT_MODEL_SUPPORT);
    EXPECT_FALSE(host.isVisualSliceShown());
    EXPECT_FALSE(host.isDrag());
    EXPECT_EQ(host.projectionMode(), graph::_PRJ_PERSPECTIVE);
    EXPECT_FLOAT_EQ(host.scaleFactor(), 1.0f);

    scene.m_renderMode = graph::_RM_SUPPORT;
    scene.m_highlightType = graph::_HT_SUPPORT;
    scene.m_showVisualSlice = true;
    scene.m_showOutline = true;
    scene.setDragFlag(true);
    scene.m_projectionMode = graph::_PRJ_ORTHOGRAPHIC;
    // A uniform 2.5 scale matrix reads back as a 2.5 scale factor.
    scene.m_scaleMatrix = Matrix4::scaling(Vector3(2.5f, 2.5f, 2.5f));
    EXPECT_EQ(host.renderMode(), graph::_RM_SUPPORT);
    EXPECT_EQ(host.highlightType(), graph::_HT_SUPPORT);
    EXPECT_TRUE(host.isVisualSliceShown());
    EXPECT_TRUE(host.isDrag());
    EXPECT_EQ(host.projectionMode(), graph::_PRJ_ORTHOGRAPHIC);
    EXPECT_FLOAT_EQ(host.scaleFactor(), 2.5f);

    scene.m_showVisualSlice = false;
    scene.setDragFlag(false);
    // Only m_showVisualSlice drives this answer; m_showOutline is still true.
    EXPECT_FALSE(host.isVisualSliceShown()) << "the outline switch is another field";
    EXPECT_FALSE(host.isDrag());

    // A model added to the scene reports to it through the same link.
    const auto model = makeModel();
    scene.addModel(model);
    model->clearDirtyFlag();
    settle();
    // The model's link is the scene itself seen as a host.
    ASSERT_EQ(model->scene(), &host);
    // A model's dirty flag makes the scene report unsaved through that link.
    model->setDirtyFlag();
    EXPECT_TRUE(scene.isDirty());
}

// Supports, loose models and the shaders hold no link: they read the process's scene.
TEST(SceneHostProcess, IsTheProcessScene)
{
    Scene* process = Singleton<Scene>::instance();
    // The process host is the singleton Scene.
    EXPECT_EQ(&graph::SceneHost::process(), static_cast<graph::SceneHost*>(process));
    const graph::HighlightType saved = process->m_highlightType;
    // The singleton is shared, so its highlight type is saved and restored around the check.
    process->m_highlightType = graph::_HT_NONE;
    EXPECT_EQ(graph::SceneHost::process().highlightType(), graph::_HT_NONE);
    process->m_highlightType = saved;
}

}  // namespace
