// The library's two process-wide caches and their emptying when support
// editing ends.
#include <gtest/gtest.h>

#include <memory>

#include "slice/ModelSliceData.h"
#include "SupportSingleton.h"
#include "SupportGenerator.h"
#include "SupportMesh.h"
#include "base/Mesh.h"

using support::ModelSliceData;
using support::Singleton;
using support::SupportMesh;

namespace {

// A slice cache holding two layers of one model, as a slicing would leave it.
void fillSliceCache(ModelSliceData& cache, const std::shared_ptr<zqmesh::Mesh>& mesh)
{
    // These scalar settings stay after clearing; the per-layer vectors filled below are emptied.
    cache.m_layerHeight = 0.2f;
    cache.m_expandDistance = 1300;
    cache.m_baseExpandDistance = 1800;
    cache.m_baseLayerCount = 2;
    support::ModelData square;
    square.polygons.push_back({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
    // Two identical layers, each holding the one 1000-unit square.
    cache.m_sliceData.layers.assign(2, support::LayerData{{square}});
    cache.m_layerBoxes.assign(2, support::AABB2i{0, 0, 1000, 1000});
    support::ModelPathPolygons prepared;
    prepared.polygons.push_back({support::PathRing{support::AABB2i{0, 0, 1000, 1000}, square.polygons[0]}});
    cache.m_modelPolygons.assign(2, {prepared});
    cache.m_expandedPolygons.assign(2, {prepared});
    // The cache now holds a second reference to the test's mesh, which the test counts to see that
    // the cache releases it.
    cache.m_modelInfo.meshes.push_back({mesh, zqmesh::Matrix4(), zqmesh::AABB()});
    cache.m_modelInfo.box = zqmesh::AABB(zqmesh::Vector3(-1, -2, 0), zqmesh::Vector3(1, 2, 3));
}

// Every dimension is set non-zero so the reset to zero is visible. The sphere radius and the type
// are set too, but clearing keeps them.
void fillShapeCache(SupportMesh& shapes)
{
    shapes.m_type = support::Pillar;
    shapes.m_segments = 16;
    shapes.m_postRadius = 1.0f;
    shapes.m_tipRadius = 0.3f;
    shapes.m_sphereRadius = 0.4f;
    shapes.m_baseRadius = 1.8f;
    shapes.m_angleStep = 0.39269908f;
    shapes.m_cuboidHalfSize = 1.0f;
    // Each shape slot gets its own fresh mesh, so an emptied slot reads as null.
    for (auto& shape : shapes.m_shapes)
        shape = std::make_shared<zqmesh::Mesh>();
}

}  // namespace

TEST(SupportCaches, ClearingEmptiesBothCachesAndKeepsWhatTheNextSlicingCompares)
{
    auto mesh = std::make_shared<zqmesh::Mesh>();
    ModelSliceData* slices = Singleton<ModelSliceData>::instance();
    SupportMesh* shapes = Singleton<SupportMesh>::instance();
    // Repeated instance() calls must return the same object.
    ASSERT_EQ(slices, Singleton<ModelSliceData>::instance()) << "one cache per process";
    fillSliceCache(*slices, mesh);
    fillShapeCache(*shapes);
    // A render piece of an existing support still holds the post shape.
    std::shared_ptr<zqmesh::Mesh> piece = shapes->getData(support::Cylinder);
    std::weak_ptr<zqmesh::Mesh> tip = shapes->getData(support::FrustumConeTip);
    // One reference is held by the test and one by the slice cache.
    ASSERT_EQ(mesh.use_count(), 2);

    // A fresh generator clears the process-wide singletons, not state of its own.
    support::SupportGenerator().clearCachedData();

    EXPECT_TRUE(slices->m_sliceData.layers.empty());
    EXPECT_TRUE(slices->m_layerBoxes.empty());
    EXPECT_TRUE(slices->m_modelPolygons.empty());
    EXPECT_TRUE(slices->m_expandedPolygons.empty());
    EXPECT_TRUE(slices->m_modelInfo.meshes.empty());
    // Only the test's own reference remains after the mesh entries are emptied.
    EXPECT_EQ(mesh.use_count(), 1) << "the cache must let go of the last sliced mesh";
    // Kept: the next slicing compares against them.
    EXPECT_FLOAT_EQ(slices->m_layerHeight, 0.2f);
    EXPECT_EQ(slices->m_expandDistance, 1300);
    EXPECT_EQ(slices->m_baseExpandDistance, 1800);
    EXPECT_EQ(slices->m_baseLayerCount, 2);
    EXPECT_FLOAT_EQ(slices->m_modelInfo.box.max.z, 3.0f);

    // Every shape slot must now read as empty.
    for (int i = 0; i < SupportMesh::kShapeCount; ++i)
        EXPECT_FALSE(shapes->getData(static_cast<support::SupportDateType>(i))) << "shape " << i;
    // Only the cache owned the tip shape, so it is gone. The post shape lives on in the piece the
    // test still holds.
    EXPECT_TRUE(tip.expired());
    EXPECT_TRUE(piece) << "a support keeps drawing with the shape it holds";
    EXPECT_EQ(shapes->m_segments, 0);
    EXPECT_EQ(shapes->m_postRadius, 0.0f);
    EXPECT_EQ(shapes->m_tipRadius, 0.0f);
    EXPECT_EQ(shapes->m_baseRadius, 0.0f);
    EXPECT_EQ(shapes->m_angleStep, 0.0f);
    EXPECT_EQ(shapes->m_cuboidHalfSize, 0.0f);
    EXPECT_FLOAT_EQ(shapes->m_sphereRadius, 0.4f);
    EXPECT_EQ(shapes->m_type, support::Pillar);

    // Clearing empty caches again is harmless.
    support::SupportGenerator().clearCachedData();
    EXPECT_TRUE(slices->m_sliceData.layers.empty());
}
