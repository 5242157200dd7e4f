// Supports placed and removed by hand through the edit manager, where they go
// through the camera: picks of models, supports and the plate, drags that
// make tree supports, clicks that make line and pillar supports, removals,
// and one step in model editing once support editing ends.
#include <gtest/gtest.h>

#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "BindModel.h"
#include "ColorManager.h"
#include "CommandManager.h"
#include "DataCache.h"
#include "EditManagerImpl.h"
#include "GlTestUtil.h"
#include "MeshModel.h"
#include "PickContainer.h"
#include "Scene.h"
#include "SceneManagerImpl.h"
#include "Singleton.h"
#include "Support.h"
#include "TestModels.h"
#include "LogCapture.h"

// Allocations of the test's own thread fail while armed: a lack of memory in
// the middle of an edit, wherever the edit first allocates.
namespace {
thread_local bool t_failAllocations = false;
}  // namespace

void* operator new(size_t size)
{
    if (t_failAllocations)
        throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

using graph::EditManagerImpl;
using graph::Model;
using graph::PickInfo;
using graph::Scene;
using graph::Singleton;
using graph::Support;
using testutil::compiledBoxModel;
using zqmesh::Vector2;
using zqmesh::Vector3;

namespace {

typedef std::vector<std::shared_ptr<Support>> Supports;

// The standard volume seen from the front, its camera at half the volume's
// height (60 mm): a plate 80 mm up shows its underside, the plate below
// shows its top. The plate P spans x and y from -10 to 10, z from 80 to 82.
class EditManagerSupportGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        gltest::saveGlState();
        scene = Singleton<Scene>::instance();
        gltest::setUpStandardView(*scene);
        scene->setView(graph::_VM_FRONT);
        scene->setFrustum();
        cache = Singleton<graph::DataCache>::instance();
        savedParam = cache->m_lastSupportParam;
        reset();
        plate = compiledBoxModel(Vector3(-10, -10, 80), Vector3(10, 10, 82), "plate.stl");
        scene->addModel(plate);
        scene->m_renderMode = graph::_RM_SUPPORT;
        cache->initCachedSupport();
        tree.type = support::Tree;
        line.type = support::Line;
        line.pointSpacing = 0.2f;
        line.postSize = 1.5f;
        pillar.type = support::Pillar;
    }

    void TearDown() override
    {
        reset();
        cache->m_lastSupportParam = savedParam;
        gltest::restoreGlState();
    }

    void reset()
    {
        graph::PickContainer* picks = Singleton<graph::PickContainer>::instance();
        picks->setHoverObject(nullptr);
        picks->clearModel();
        picks->clearSupport();
        scene->clearModel();
        scene->setPreviewSupport(nullptr);
        scene->m_renderMode = graph::_RM_MODEL;
        cache->clearCachedSupport();
        Singleton<graph::CommandManager>::instance()->clearAllCommand();
    }

    // The pixel (x, y up) whose ray goes through p.
    Vector2 at(const Vector3& p) const
    {
        const Vector3 w = scene->sceneToViewport(p);
        return Vector2(std::round(w.x), std::round(w.y));
    }
    int px(const Vector3& p) const { return static_cast<int>(at(p).x); }
    int py(const Vector3& p) const { return static_cast<int>(at(p).y); }

    bool canUndo() { return Singleton<graph::CommandManager>::instance()->canUndo(); }
    bool undo() { return Singleton<graph::CommandManager>::instance()->undo(); }

    // A tree support dragged from the plate's underside at x straight to the plate below.
    void dragDown(float x)
    {
        const Vector3 top(x, 0, 80), bottom(x, 0, 0);
        ASSERT_TRUE(manager.beginAddSupport(px(top), py(top)));
        ASSERT_TRUE(manager.endAddSupport(px(bottom), py(bottom), tree));
    }

    Scene* scene = nullptr;
    graph::DataCache* cache = nullptr;
    support::SupportParam savedParam;
    EditManagerImpl manager;
    std::shared_ptr<graph::MeshModel> plate;
    support::SupportParam tree, line, pillar;
};

}  // namespace

TEST_F(EditManagerSupportGl, PicksFindTheNearerOfModelSupportAndPlate)
{
    PickInfo info;
    ASSERT_TRUE(manager.pointPickModel(info, at(Vector3(0, 0, 80)), false));
    EXPECT_EQ(info.model, plate);
    EXPECT_NEAR(info.point.z, 80.0f, 0.05f);
    EXPECT_LT(info.normal.z, -0.99f) << "the underside";

    // Beside every model: nothing, or the plate when asked.
    const Vector2 bedOnly = at(Vector3(40, 0, 0));
    EXPECT_FALSE(manager.pointPickModel(info, bedOnly, false));
    ASSERT_TRUE(manager.pointPickModel(info, bedOnly, true));
    EXPECT_FALSE(info.object);
    EXPECT_NEAR(info.point.z, 0.0f, 1e-3f);
    EXPECT_EQ(info.normal, Vector3(0, 0, 1));
    ASSERT_TRUE(manager.pointPickModelSupport(info, bedOnly));
    EXPECT_FALSE(info.object || info.support);
    EXPECT_NEAR(info.point.x, 40.0f, 0.5f);

    // A support in front of the plate wins over it.
    dragDown(0);
    ASSERT_EQ(plate->supports().size(), 1u);
    ASSERT_TRUE(manager.pointPickModelSupport(info, at(Vector3(0, 0, 40))));
    EXPECT_EQ(info.support, plate->supports()[0]);
    EXPECT_EQ(EditManagerImpl::convertSupportPoint(info.support, info.point).x, plate->supports()[0]->points().back().x);
}

TEST_F(EditManagerSupportGl, DraggingFromAnUndersideToThePlateAddsATreeSupport)
{
    const Vector3 top(0, 0, 80), bottom(0, 0, 0);
    ASSERT_TRUE(manager.beginAddSupport(px(top), py(top)));
    ASSERT_TRUE(manager.dragPreviewSupport(px(bottom), py(bottom), tree));
    ASSERT_TRUE(scene->m_previewSupport);
    EXPECT_EQ(scene->m_previewSupport->kind(), 0) << "drawn as valid";
    EXPECT_TRUE(plate->supports().empty()) << "a preview only";
    ASSERT_TRUE(manager.endAddSupport(px(bottom), py(bottom), tree));
    EXPECT_FALSE(scene->m_previewSupport);
    ASSERT_EQ(plate->supports().size(), 1u);
    const std::shared_ptr<Support> s = plate->supports()[0];
    EXPECT_EQ(s->parentModel(), plate);
    EXPECT_TRUE(s->isTopOnModel());
    EXPECT_NEAR(s->points().front().z, 80.0f, 0.05f);
    EXPECT_NEAR(s->points().back().z, 0.0f, 0.05f);
    EXPECT_EQ(cache->m_addedSupports, Supports{s});
    ASSERT_TRUE(undo());
    EXPECT_TRUE(plate->supports().empty());
}

TEST_F(EditManagerSupportGl, DragsThatCannotStandMakeNothingAndSayWhy)
{
    using graph::PlacementRefusal;
    struct Case {
        const char* name;
        Vector3 from, to;
        support::SupportParam* param;
        bool previewValid;
        PlacementRefusal refusal;
    };
    const Case cases[] = {
        {"pressed and released at one point", {0, 0, 80}, {0, 0, 80}, &tree, false, PlacementRefusal::SupportTooShort},
        // Released on the plate's front face above the press: the upper end faces sideways.
        {"ending on a face that does not face down", {0, 0, 80}, {0, -10, 81.5f}, &tree, false,
         PlacementRefusal::SupportStartNotDownward},
        {"from the plate to the plate", {40, 0, 0}, {-40, 0, 0}, &tree, false,
         PlacementRefusal::SupportStartNotDownward},
        {"a line support dragged", {0, 0, 80}, {0, 0, 0}, &line, true, PlacementRefusal::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(manager.beginAddSupport(px(c.from), py(c.from)));
        ASSERT_TRUE(manager.dragPreviewSupport(px(c.to), py(c.to), *c.param));
        ASSERT_TRUE(scene->m_previewSupport);
        EXPECT_EQ(scene->m_previewSupport->kind(), c.previewValid ? 0 : 1);
        ASSERT_TRUE(manager.endAddSupport(px(c.to), py(c.to), *c.param));
        EXPECT_TRUE(plate->supports().empty());
        EXPECT_FALSE(canUndo());
        EXPECT_EQ(manager.lastPlacementRefusal(), c.refusal);
    }
}

// Seen from the front (or from above), the plate under a pointer moved down the screen
// lies far out in front of the model: the foot is drawn in under the start, leaning
// towards the pointer by no more than the overhang angle.
TEST_F(EditManagerSupportGl, ReleasedOnThePlateFarOutTheFootComesInUnderTheStart)
{
    const float reach = 80.0f * std::tan(tree.overhangAngle * 0.017453292f);
    struct Case {
        const char* name;
        Vector3 releasedAt;  // on the plate
        Vector2 towards;     // the foot's direction from under the start
    };
    const Case cases[] = {
        {"far out to the side", {90, 0, 0}, {1, 0}},
        {"far out in front, as the pointer moved down the screen", {0, -200, 0}, {0, -1}},
        {"within reach: where it was released", {20, -10, 0}, {2, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 top(0, 0, 80);
        ASSERT_TRUE(manager.beginAddSupport(px(top), py(top)));
        ASSERT_TRUE(manager.dragPreviewSupport(px(c.releasedAt), py(c.releasedAt), tree));
        ASSERT_TRUE(scene->m_previewSupport);
        EXPECT_EQ(scene->m_previewSupport->kind(), 0) << "drawn as valid";
        ASSERT_TRUE(manager.endAddSupport(px(c.releasedAt), py(c.releasedAt), tree));
        EXPECT_EQ(manager.lastPlacementRefusal(), graph::PlacementRefusal::None);
        ASSERT_EQ(plate->supports().size(), 1u);
        const Vector3 foot = plate->supports()[0]->points().back();
        EXPECT_NEAR(foot.z, 0.0f, 0.05f);
        const float d = std::hypot(foot.x, foot.y);
        EXPECT_LT(d, reach) << "within the overhang angle";
        EXPECT_GT(foot.x * c.towards.x + foot.y * c.towards.y, 0.0f) << "towards the pointer";
        if (std::hypot(c.releasedAt.x, c.releasedAt.y) < reach * 0.9f) {
            EXPECT_NEAR(foot.x, c.releasedAt.x, 1.0f);
            EXPECT_NEAR(foot.y, c.releasedAt.y, 1.0f);
        }
        ASSERT_TRUE(undo());
    }
}

TEST_F(EditManagerSupportGl, ASupportThatWouldRunThroughAModelIsRefusedWithItsReason)
{
    // A block under the plate P, in the way of a support straight down from its underside.
    auto block = compiledBoxModel(Vector3(-6, -6, 30), Vector3(6, 6, 40), "block.stl");
    scene->addModel(block);
    const Vector3 top(0, 0, 80), bottom(0, 0, 0);
    ASSERT_TRUE(manager.beginAddSupport(px(top), py(top)));
    ASSERT_TRUE(manager.endAddSupport(px(bottom), py(bottom), tree));
    EXPECT_TRUE(plate->supports().empty());
    EXPECT_EQ(manager.lastPlacementRefusal(), graph::PlacementRefusal::SupportNotMade);
    EXPECT_FALSE(canUndo());
}

TEST_F(EditManagerSupportGl, DraggingOntoASupportStandsTheNewOneOnIt)
{
    dragDown(0);
    ASSERT_EQ(plate->supports().size(), 1u);
    const std::shared_ptr<Support> base = plate->supports()[0];
    const Vector3 top(6, 0, 80), onBase(0, 0, 40);
    ASSERT_TRUE(manager.beginAddSupport(px(top), py(top)));
    ASSERT_TRUE(manager.endAddSupport(px(onBase), py(onBase), tree));
    ASSERT_EQ(base->children().size(), 1u);
    const std::shared_ptr<Support> branch = base->children()[0];
    EXPECT_EQ(branch->parentSupport(), base);
    EXPECT_FALSE(branch->isBottomOnModel());
    // It ends on the base's centre line at the height where it was released.
    EXPECT_NEAR(branch->points().back().x, 0.0f, 0.05f);
    EXPECT_NEAR(branch->points().back().z, 40.0f, 1.0f);
    EXPECT_EQ(plate->supports(), Supports{base});
    ASSERT_TRUE(undo());
    EXPECT_TRUE(base->children().empty());
    EXPECT_EQ(plate->supports(), Supports{base});
}

TEST_F(EditManagerSupportGl, ClicksMakeLineAndPillarSupportsWhereTheyCanStand)
{
    // A line from the plate below up to the underside, kept by the model it reached.
    const Vector3 below(0, 0, 0);
    ASSERT_TRUE(manager.addSupport(px(below), py(below), line, false));
    ASSERT_EQ(plate->supports().size(), 1u);
    EXPECT_NEAR(plate->supports()[0]->points().front().z, 80.0f, 0.01f);
    EXPECT_NEAR(plate->supports()[0]->points().back().z, 0.0f, 0.01f);

    // Far in front of the plate and off the build plate: nothing.
    const Vector3 away(0, -150, 0);
    ASSERT_TRUE(manager.addSupport(px(away), py(away), line, false));
    EXPECT_EQ(plate->supports().size(), 1u);

    // A pillar under the underside; on the bed a pillar has nothing to stand under.
    const Vector3 under(5, 0, 80);
    ASSERT_TRUE(manager.addSupport(px(under), py(under), pillar, false));
    ASSERT_EQ(plate->supports().size(), 2u);
    EXPECT_TRUE(plate->supports()[1]->isTopOnModel());
    EXPECT_NEAR(plate->supports()[1]->points().back().z, 0.0f, 0.01f);
    ASSERT_TRUE(manager.addSupport(px(Vector3(40, 0, 0)), py(Vector3(40, 0, 0)), pillar, false));
    EXPECT_EQ(plate->supports().size(), 2u);
    EXPECT_EQ(cache->m_lastSupportParam.type, support::Pillar);
}

TEST_F(EditManagerSupportGl, ClickOnAGroupMemberPutsThePillarOnTheMember)
{
    auto low = compiledBoxModel(Vector3(20, -5, 90), Vector3(30, 5, 92), "high.stl");
    auto group = std::make_shared<graph::BindModel>();
    group->addModel(plate);
    group->addModel(low);
    scene->bindModel(group, {plate});
    scene->m_models = {group};
    const Vector3 under(25, 0, 90);
    ASSERT_TRUE(manager.addSupport(px(under), py(under), pillar, false));
    ASSERT_EQ(low->supports().size(), 1u);
    EXPECT_EQ(low->supports()[0]->parentModel(), low);
    EXPECT_TRUE(plate->supports().empty());
}

TEST_F(EditManagerSupportGl, VerticalFacesGetNoPreviewButAClickStillAddsTheLine)
{
    PickInfo onWall;
    onWall.object = plate;
    onWall.model = plate;
    onWall.point = Vector3(0, -12, 81);  // beside the plate, nothing below
    onWall.normal = Vector3(0, -1, 0);
    ASSERT_TRUE(manager.addSupport(onWall, line, true));
    EXPECT_FALSE(scene->m_previewSupport);
    ASSERT_TRUE(manager.addSupport(onWall, line, false));
    ASSERT_EQ(plate->supports().size(), 1u);
    EXPECT_NEAR(plate->supports()[0]->points().back().z, 0.0f, 1e-4f);

    // The hover preview of a line on the underside, and the height band there.
    const Vector3 under(3, 0, 80);
    ASSERT_TRUE(manager.mouseMoveForSupport(px(under), py(under), line, true, true));
    ASSERT_TRUE(scene->m_previewSupport);
    EXPECT_EQ(plate->supports().size(), 1u);
    float height = 0;
    graph::Color colour;
    Singleton<graph::ColorManager>::instance()->modelCurrentHeightColor(height, colour);
    EXPECT_NEAR(height, 80.0f, 0.05f);
    EXPECT_FALSE(manager.mouseMoveForSupport(px(under), py(under), line, false, false));
    // Away from every model: no preview, no band.
    ASSERT_TRUE(manager.mouseMoveForSupport(px(Vector3(40, 0, 0)), py(Vector3(40, 0, 0)), tree, true, false));
    EXPECT_FALSE(scene->m_previewSupport);
    Singleton<graph::ColorManager>::instance()->modelCurrentHeightColor(height, colour);
    EXPECT_EQ(height, -FLT_MAX);
}

TEST_F(EditManagerSupportGl, ASupportBehindAModelIsNotRemovedByAClickOnTheModel)
{
    dragDown(0);
    ASSERT_EQ(plate->supports().size(), 1u);
    // A block in front of the support's lower half.
    auto block = compiledBoxModel(Vector3(-10, -40, 0), Vector3(10, -30, 50), "block.stl");
    scene->addModel(block);
    const Vector3 hidden(0, 0, 20), shown(0, 0, 65);
    EXPECT_TRUE(manager.removeSupport(px(hidden), py(hidden)));
    EXPECT_EQ(plate->supports().size(), 1u);
    EXPECT_TRUE(manager.removeSupport(px(shown), py(shown)));
    EXPECT_TRUE(plate->supports().empty());
    ASSERT_TRUE(undo());
    EXPECT_EQ(plate->supports().size(), 1u);
    scene->m_renderMode = graph::_RM_MODEL;
    EXPECT_FALSE(manager.removeSupport(px(shown), py(shown)));
}

TEST_F(EditManagerSupportGl, ClearingSupportsOfModelsOrOfTheScene)
{
    EXPECT_TRUE(manager.removeModelSupport({}, true));
    EXPECT_FALSE(canUndo()) << "no supports anywhere: no step";
    dragDown(0);
    dragDown(5);
    Singleton<graph::CommandManager>::instance()->clearCommand();
    EXPECT_TRUE(manager.removeModelSupport({}, true));
    EXPECT_TRUE(plate->supports().empty());
    ASSERT_TRUE(undo());
    EXPECT_EQ(plate->supports().size(), 2u);
    // Not undoable: gone at once, and recorded as removed for the period.
    EXPECT_TRUE(manager.removeModelSupport({plate}, false));
    EXPECT_TRUE(plate->supports().empty());
    EXPECT_FALSE(manager.removePickedModelSupport(true)) << "nothing picked";
    EXPECT_FALSE(manager.hasSupportPicked());
    EXPECT_FALSE(manager.removePickedSupport());
}

TEST_F(EditManagerSupportGl, LackOfMemoryDuringAnEditMakesNothing)
{
    const Vector3 top(0, 0, 80), bottom(0, 0, 0);
    ASSERT_TRUE(manager.beginAddSupport(px(top), py(top)));
    captureLog();
    t_failAllocations = true;
    const bool ended = manager.endAddSupport(px(bottom), py(bottom), tree);
    const bool clicked = manager.addSupport(px(top), py(top), pillar, false);
    const bool previewed = manager.dragPreviewSupport(px(bottom), py(bottom), tree);
    t_failAllocations = false;
    const std::string out = capturedLog();
    EXPECT_TRUE(ended);
    EXPECT_TRUE(clicked);
    EXPECT_FALSE(previewed);
    EXPECT_NE(out.find("Bad Alloc: std::bad_alloc"), std::string::npos) << out;
    EXPECT_TRUE(plate->supports().empty());
    EXPECT_FALSE(canUndo());
    // The next drag works as ever.
    dragDown(0);
    EXPECT_EQ(plate->supports().size(), 1u);
}

TEST_F(EditManagerSupportGl, LeavingSupportEditingRecordsOneStep)
{
    graph::SceneManagerImpl scenes;
    scene->m_renderMode = graph::_RM_MODEL;
    cache->clearCachedSupport();
    ASSERT_TRUE(scenes.setRenderMode(graph::_RM_SUPPORT, true));
    dragDown(0);
    dragDown(5);
    ASSERT_TRUE(manager.addSupport(px(Vector3(-5, 0, 80)), py(Vector3(-5, 0, 80)), pillar, false));
    ASSERT_EQ(plate->supports().size(), 3u);
    ASSERT_TRUE(scenes.setRenderMode(graph::_RM_MODEL, true));
    EXPECT_EQ(plate->supports().size(), 3u);
    ASSERT_TRUE(undo());
    EXPECT_TRUE(plate->supports().empty());
    EXPECT_FALSE(canUndo()) << "one step for the whole period";
    ASSERT_TRUE(Singleton<graph::CommandManager>::instance()->redo());
    EXPECT_EQ(plate->supports().size(), 3u);
}
