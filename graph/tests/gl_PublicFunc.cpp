/*
 * Checks the helpers that sort and cast models and bound them in a box, and how wide the copy
 * frame is for each frame layout. The mesh kind check matches the exact type, so a subclass fails
 * it while the cast to a mesh model still accepts it. The list cast keeps its input order. The
 * frame test works on the process-wide scene: it saves the scene's state and puts it back by hand
 * at the end.
 */
#include <cfloat>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "BaseFrame.h"
#include "MeshModel.h"
#include "ModelFunc.h"
#include "PublicFunc.h"
#include "Scene.h"
#include "Singleton.h"
#include "base/Mesh.h"

using graph::ModelFunc;
using zqmesh::AABB;
using zqmesh::Vector2;
using zqmesh::Vector3;

namespace {

// A unit tetrahedron; mesh models build their display lists from it.
std::shared_ptr<zqmesh::Mesh> tetrahedron()
{
    // Its bounding box spans 0 to 1 on every axis, which the box test below relies on.
    auto mesh = std::make_shared<zqmesh::Mesh>();
    mesh->m_vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    mesh->m_indices = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
    mesh->generateNormal();
    mesh->updateBoundingBox();
    return mesh;
}

// Adds nothing to MeshModel; it only exists as a distinct subclass type for the kind checks.
class DerivedMeshModel : public graph::MeshModel {
public:
    using graph::MeshModel::MeshModel;
};

}  // namespace

TEST(PublicFuncGlTest, MeshKindIsExactAndListCastKeepsOrder)
{
    auto mesh = tetrahedron();
    // a and b share one mesh, so only the model objects tell them apart.
    std::shared_ptr<graph::Model> a = std::make_shared<graph::MeshModel>(mesh);
    std::shared_ptr<graph::Model> b = std::make_shared<graph::MeshModel>(mesh);
    std::shared_ptr<graph::Model> derived = std::make_shared<DerivedMeshModel>(mesh);

    EXPECT_TRUE(ModelFunc::isMeshModel(a));
    EXPECT_FALSE(ModelFunc::isMeshModel(derived));
    EXPECT_FALSE(ModelFunc::isBindModel(a));
    EXPECT_FALSE(ModelFunc::isSlcModel(a));
    EXPECT_EQ(a.get(), ModelFunc::modelToMeshModel(a).get());
    EXPECT_EQ(derived.get(), ModelFunc::modelToMeshModel(derived).get());

    const auto meshes = ModelFunc::modelToMeshModel(std::vector<std::shared_ptr<graph::Model>>{b, derived, a});
    ASSERT_EQ(3u, meshes.size());
    EXPECT_EQ(b.get(), meshes[0].get());
    EXPECT_EQ(derived.get(), meshes[1].get());
    EXPECT_EQ(a.get(), meshes[2].get());
}

TEST(PublicFuncGlTest, MeshModelListBoxCoversThePlacedModels)
{
    auto mesh = tetrahedron();
    auto a = std::make_shared<graph::MeshModel>(mesh);
    auto b = std::make_shared<graph::MeshModel>(mesh);
    // b's box moves from 0..1 to x 5..6, y -3..-2 and z 2..3. Joined with a's box, that gives min
    // (0, -3, 0) and max (6, 1, 3).
    b->translate(Vector3(5, -3, 2), true);
    const AABB box = ModelFunc::getModelAABB(std::vector<std::shared_ptr<graph::MeshModel>>{a, b});
    EXPECT_NEAR(0.0f, box.min.x, 1e-5f);
    EXPECT_NEAR(-3.0f, box.min.y, 1e-5f);
    EXPECT_NEAR(0.0f, box.min.z, 1e-5f);
    EXPECT_NEAR(6.0f, box.max.x, 1e-5f);
    EXPECT_NEAR(1.0f, box.max.y, 1e-5f);
    EXPECT_NEAR(3.0f, box.max.z, 1e-5f);
}

// The scene is process-wide: the test installs its own frame and puts back
// whatever frame, layout and gap it found.
TEST(PublicFuncGlTest, FrameSizeLeavesOneCopyHalfTheWidthAfterTheGap)
{
    graph::Scene* scene = graph::Singleton<graph::Scene>::instance();
    std::unique_ptr<graph::BaseFrame> saved = std::move(scene->m_baseFrame);
    const graph::FrameMode savedMode = scene->frameMode();
    const float savedSpace = scene->frameSpace();
    const bool savedDirty = scene->m_dirty;
    const graph::UpdateType savedUpdate = scene->m_updateType;
    const zqmesh::Matrix4 savedFrameMatrix = scene->m_frameMatrix;
    const zqmesh::Matrix4 savedSecondFrameMatrix = scene->m_secondFrameMatrix;
    // A 220 wide, 150 deep frame; the depth stays 150 in every case below.
    scene->m_baseFrame = std::make_unique<graph::BaseFrame>(Vector3(220, 150, 200), scene);

    // Each copy gets (width - gap) / 2. For example, a duplicate with gap 20 gives (220 - 20) / 2
    // = 100, a mirror with gap 30 gives 95, and a duplicate with gap 0 gives 110.
    const struct {
        graph::FrameMode mode;
        float space;
        float width;
    } cases[] = {
        {graph::_FM_SINGLE, 0.0f, 220.0f},
        {graph::_FM_SINGLE, 20.0f, 220.0f},  // the gap matters only for two copies
        {graph::_FM_DUPLICATE, 20.0f, 100.0f},
        {graph::_FM_MIRROR, 30.0f, 95.0f},
        {graph::_FM_DUPLICATE, 0.0f, 110.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.space);
        scene->setFrameMode(c.mode);
        scene->setFrameSpace(c.space);
        const Vector2 size = scene->copyFrameSize();
        EXPECT_FLOAT_EQ(c.width, size.x);
        EXPECT_FLOAT_EQ(150.0f, size.y);
    }

    // The fields are written directly rather than through the setters, together with the matrices,
    // dirty flag and update request saved above.
    scene->m_baseFrame = std::move(saved);
    scene->m_frameMode = savedMode;
    scene->m_frameSpace = savedSpace;
    scene->m_frameMatrix = savedFrameMatrix;
    scene->m_secondFrameMatrix = savedSecondFrameMatrix;
    scene->m_dirty = savedDirty;
    scene->m_updateType = savedUpdate;
}
