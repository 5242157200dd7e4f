// Pillar supports: surface normals of the seeds, the tip, the plumb line, the
// foot, pillars hugging the model, the straight-path check.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "SupportFixtures.h"
#include "Simple3DObject.h"
#include "pillar/PillarSupport.h"
#include "pillar/SupportNormal.h"
#include "slice/ModelSliceData.h"

using support::ModelSliceData;
using support::PathNode;
using support::PillarSupport;
using support::SupportNormal;
using support::SupportParam;
using support::SupportPath;
using support::SupportPoint;

namespace {

SupportPath seed(int64_t x, int64_t y, int layer, zqmesh::Vector3 normal = {0, 0, -1})
{
    SupportPath p;
    p.points.emplace_back(x, y, layer);
    p.normal = normal;
    p.topContact = true;
    p.modelIndex = 0;
    return p;
}

class Pillars : public ::testing::Test {
protected:
    // A far cube keeps the slices 60 layers high; further blocks as given.
    void slice(std::vector<std::shared_ptr<zqmesh::Mesh>> blocks)
    {
        std::vector<support::MeshInfo> meshes{fixture::meshEntry(fixture::box(200, 200, 0, 201, 201, 12))};
        for (const auto& b : blocks)
            meshes.push_back(fixture::meshEntry(b));
        cache.clear();
        cache.sliceModel(fixture::models(meshes), param, nullptr, nullptr, 0, 100);
    }
    std::vector<std::shared_ptr<PathNode>> run(const std::vector<SupportPath>& seeds)
    {
        std::vector<std::shared_ptr<PathNode>> nodes;
        PillarSupport(&cache).generatePaths(nodes, seeds, param, nullptr, nullptr, 40, 100);
        return nodes;
    }
    SupportParam param;
    ModelSliceData cache;
};

TEST_F(Pillars, TipLeavesAlongTheSurfaceNormal)
{
    slice({});
    struct Case {
        const char* name;
        SupportPath seed;
        bool kept;
        SupportPoint tip;
    };
    const Case cases[] = {
        {"facing straight down", seed(1000, 2000, 50), true, {1000, 2000, 47}},
        {"on a face tilted 45 degrees", seed(1000, 2000, 50, {0.707f, 0, -0.707f}), true, {1424, 2000, 47}},
        // 0.6 x 4 is beyond the 2 mm post: the run is cut to 2 / 4 = 0.5 mm.
        {"a sideways run beyond the post", seed(0, 0, 50, {4, 0, -0.5f}), true, {2000, 0, 47}},
        {"an almost vertical face", seed(0, 0, 50, {1, 0, -0.0005f}), false, {}},
        {"a face turned up", seed(0, 0, 50, {0, 0, 1}), false, {}},
        {"a seed on the plate", seed(0, 0, 0), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SupportPath> paths{c.seed};
        PillarSupport(&cache).makeSupportTop(paths, param);
        ASSERT_EQ(paths.size(), c.kept ? 1u : 0u);
        if (!c.kept)
            continue;
        ASSERT_EQ(paths[0].points.size(), 2u);
        EXPECT_EQ(paths[0].points[1], c.tip);
    }
}

TEST_F(Pillars, PillarsEndOnThePlateOrOnTheModelBelow)
{
    // A block under the origin whose slices reach layer 15, a wall 0.2 mm
    // beside x = 10 mm up to layer 39, and open plate at x = -10 mm.
    slice({fixture::box(-3, -3, 0, 3, 3, 3.2f), fixture::box(10.2f, -3, 0, 15, 3, 8)});
    struct Case {
        const char* name;
        SupportPath seed;
        std::vector<SupportPoint> points;
        bool bottomContact;
    };
    const Case cases[] = {
        {"over open plate: contact, tip, foot top, plate", seed(-10000, 0, 50),
         {{-10000, 0, 50}, {-10000, 0, 47}, {-10000, 0, 2}, {-10000, 0, 0}}, true},
        {"a tip within the base layers repeats as the foot top", seed(-10000, 0, 4),
         {{-10000, 0, 4}, {-10000, 0, 1}, {-10000, 0, 1}, {-10000, 0, 0}}, true},
        {"over the block: lands two layers above its top, then on it", seed(0, 0, 50),
         {{0, 0, 50}, {0, 0, 47}, {0, 0, 17}, {0, 0, 15}}, true},
        {"the point above the landing only when below the tip", seed(0, 0, 19),
         {{0, 0, 19}, {0, 0, 16}, {0, 0, 15}}, true},
        // The tip-radius probes find the wall from layer 39; the sixth layer
        // of the run ends the pillar at the point found on the first.
        {"grazing the wall for six layers", seed(10000, 0, 50),
         {{10000, 0, 50}, {10000, 0, 47}, {10000, 0, 36}, {10300, 0, 34}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto nodes = run({c.seed});
        ASSERT_EQ(nodes.size(), 1u);
        EXPECT_EQ(nodes[0]->points, c.points);
        EXPECT_EQ(nodes[0]->bottomContact, c.bottomContact);
    }
}

TEST_F(Pillars, PillarsHuggingTheModelAllTheWayAreDropped)
{
    // Walls 0.5 mm and 1.5 mm beside two seeds: within and beyond the half
    // post (1 mm) by which the cross-sections are grown for this test. Both
    // stay out of reach of the tip-radius probes (0.3 mm).
    slice({fixture::box(0.5f, -3, 0, 5, 3, 12), fixture::box(-16, 20, 0, -11.5f, 26, 12)});
    const auto nodes = run({seed(0, 0, 30), seed(-10000, 23000, 30)});
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0]->points.front().X, -10000);
    // Within the clearance of the model the kept pillar reaches the plate without a foot.
    EXPECT_EQ(nodes[0]->points.size(), 3u);
    EXPECT_FALSE(nodes[0]->bottomContact);
}

TEST_F(Pillars, StraightPathCheckTestsEveryLayerBetweenTheEnds)
{
    slice({fixture::box(-3, -3, 4, 3, 3, 6)});  // layers 20 to 29
    PillarSupport pillars(&cache);
    struct Case {
        const char* name;
        std::vector<SupportPoint> points;
        bool passes;
    };
    const Case cases[] = {
        {"through the block", {{0, 0, 40}, {0, 0, 10}}, false},
        {"beside it", {{5000, 0, 40}, {5000, 0, 10}}, true},
        {"slanting into it", {{10000, 0, 50}, {0, 0, 25}, {0, 0, 22}}, false},
        {"ending right above it", {{0, 0, 40}, {0, 0, 29}}, true},
        {"ending one layer into it", {{0, 0, 40}, {0, 0, 28}}, false},
        {"a repeated point", {{5000, 0, 40}, {5000, 0, 31}, {5000, 0, 31}, {5000, 0, 0}}, true},
        {"no points", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SupportPath path;
        path.points = c.points;
        EXPECT_EQ(pillars.checkPath(path), c.passes);
    }
}

TEST_F(Pillars, ProgressOfTheLinksOnlyWhenTwoPillarsCanBeLinked)
{
    slice({});
    param.linkPillars = true;
    struct Reports {
        std::vector<int> values;
        static void record(int percent, void* self) { static_cast<Reports*>(self)->values.push_back(percent); }
    };
    Reports one, two;
    std::vector<std::shared_ptr<PathNode>> nodes;
    PillarSupport(&cache).generatePaths(nodes, {seed(0, 0, 50)}, param, &Reports::record, &one, 40, 100);
    EXPECT_EQ(one.values, (std::vector<int>{42, 87, 87})) << "the plumb-line reports of 40 to 90 only";
    EXPECT_EQ(nodes.size(), 1u);
    PillarSupport(&cache).generatePaths(nodes, {seed(0, 0, 50), seed(5000, 0, 50)}, param, &Reports::record, &two,
                                        40, 100);
    ASSERT_FALSE(two.values.empty());
    EXPECT_EQ(two.values.back(), 100);
    EXPECT_GT(nodes.size(), 2u) << "braces before the two pillars";
}

TEST(SurfaceNormals, IndexedPickGivesTheSameHitsAsEveryTriangle)
{
    const std::shared_ptr<zqmesh::Mesh> mesh = zqmesh::Simple3DObject::makeSphere(20.0f, 48, 24);
    std::vector<zqmesh::Vector3> world;
    const zqmesh::Matrix4 m = zqmesh::Matrix4::translation(zqmesh::Vector3(3, -2, 20));
    for (const zqmesh::Vector3& v : mesh->m_vertices)
        world.push_back(m * v);
    const support::TriangleGrid grid(world, mesh->m_indices);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> xy(-20, 25), z(0, 40);
    int hits = 0;
    for (int k = 0; k < 3000; ++k) {
        // Points on and around the surface, and exactly on vertices.
        zqmesh::Vector3 p(xy(random), xy(random), z(random));
        if (k % 10 == 0)
            p = world[static_cast<size_t>(k) % world.size()];
        zqmesh::Vector3 h1, n1, h2, n2;
        const bool a = SupportNormal::pointPick(p, mesh, world, 2.0f, h1, n1);
        const bool b = SupportNormal::pointPick(p, mesh, world, grid, 2.0f, h2, n2);
        ASSERT_EQ(a, b) << p.x << " " << p.y << " " << p.z;
        if (!a)
            continue;
        ++hits;
        EXPECT_EQ(h1, h2);
        EXPECT_EQ(n1, n2);
    }
    EXPECT_GT(hits, 300);
}

TEST(SurfaceNormals, SeedsTakeTheWorldNormalOfTheFaceTheyLieOn)
{
    // A block whose underside rises 45 degrees along x (z = 10 + x), turned
    // a quarter about z: model (x, y) lies at world (-y, x).
    const auto wedge = fixture::loft({{0, 0, 10, 10, 10}, {0, 0, 10, 10, 25}});
    wedge->m_vertices[1].z = 20;
    wedge->m_vertices[2].z = 20;
    wedge->generateNormal();
    const zqmesh::Matrix4 turn(zqmesh::Matrix3(0, -1, 0, 1, 0, 0, 0, 0, 1));
    SupportParam param;
    const auto info = fixture::models({fixture::meshEntry(wedge, turn)});
    // World (-5, 3) lies under model (3, 5), where the slope is at 13 mm.
    std::vector<SupportPath> paths{seed(-5000, 3000, 65), seed(-5000, 3000, 65)};
    paths[1].modelIndex = 1;  // no such mesh: left as it is
    SupportNormal::generatePathNormal(paths, info, param);
    EXPECT_NEAR(paths[0].normal.x, 0.0f, 1e-5f);
    EXPECT_NEAR(paths[0].normal.y, 0.7071f, 1e-4f);
    EXPECT_NEAR(paths[0].normal.z, -0.7071f, 1e-4f);
    // The hit goes back to micrometres by adding half and truncating toward zero.
    EXPECT_EQ(paths[0].points[0], SupportPoint(-4999, 3000, 65));
    EXPECT_EQ(paths[1].normal, zqmesh::Vector3(0, 0, -1));
}

TEST(SurfaceNormals, SingularModelMatrixKeepsTheSeedPointingDown)
{
    // A box flattened to z = 5: its faces are still hit, but the matrix has
    // no inverse, so no normal can be carried into the world.
    zqmesh::Matrix4 flat = zqmesh::Matrix4::identity;
    flat.m[2][2] = 0.0f;
    flat.m[2][3] = 5.0f;
    const auto info = fixture::models({fixture::meshEntry(fixture::box(-5, -5, 0, 5, 5, 2), flat)});
    std::vector<SupportPath> paths{seed(1000, 1000, 25)};
    SupportNormal::generatePathNormal(paths, info, SupportParam());
    EXPECT_EQ(paths[0].normal, zqmesh::Vector3(0, 0, -1));
    EXPECT_EQ(paths[0].points[0], SupportPoint(1000, 1000, 25));
}

} // namespace
