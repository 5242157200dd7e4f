#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "MeshLevel.h"
#include "Simple3DObject.h"

using namespace zqmesh;

namespace {

using Adjacency = std::vector<std::array<unsigned int, 3>>;
const unsigned int E = MeshLevel::kNoNeighbour;

// Appends an axis-aligned box with outward winding.
void addBox(Mesh& m, const Vector3& lo, const Vector3& hi)
{
    const uint32_t o = static_cast<uint32_t>(m.m_vertices.size());
    m.m_vertices.insert(m.m_vertices.end(),
                        {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z},
                         {lo.x, lo.y, hi.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z},
                         {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}});
    const uint32_t tris[12][3] = {{0, 1, 2}, {0, 2, 3}, {4, 6, 5}, {4, 7, 6},
                                  {3, 7, 4}, {0, 3, 4}, {1, 5, 2}, {2, 5, 6},
                                  {2, 6, 3}, {3, 6, 7}, {0, 5, 1}, {0, 4, 5}};
    for (const auto& t : tris)
        for (uint32_t i : t) m.m_indices.push_back(o + i);
}

Mesh box(const Vector3& lo, const Vector3& hi)
{
    Mesh m;
    addBox(m, lo, hi);
    m.generateNormal();
    return m;
}

Mesh meshOf(std::vector<Vector3> vertices, std::vector<uint32_t> indices)
{
    Mesh m;
    m.m_vertices = std::move(vertices);
    m.m_indices = std::move(indices);
    m.generateNormal();
    return m;
}

void expectPlane(const Plane& p, const Vector3& n, float d, float tol = 1e-4f)
{
    EXPECT_NEAR(p.normal.x, n.x, tol);
    EXPECT_NEAR(p.normal.y, n.y, tol);
    EXPECT_NEAR(p.normal.z, n.z, tol);
    EXPECT_NEAR(p.d, d, tol);
}

MeshLevel::PlaneInfo info(const Vector3& n, float d, float area)
{
    return MeshLevel::PlaneInfo{Plane(n, d), area};
}

std::vector<float> areasOf(const std::vector<MeshLevel::PlaneInfo>& planes)
{
    std::vector<float> a;
    for (const auto& p : planes) a.push_back(p.area);
    return a;
}

// The flat regions of `m`, one plane each.
std::vector<MeshLevel::PlaneInfo> regionsOf(const Mesh& m)
{
    Adjacency adj;
    MeshLevel::getAdjacents(m, adj);
    std::vector<MeshLevel::PlaneInfo> planes;
    MeshLevel::getPlanes(m, adj, planes);
    return planes;
}

// The regions left after thresholding and merging: the candidates the search tries in turn.
std::vector<MeshLevel::PlaneInfo> candidatesOf(const Mesh& m)
{
    std::vector<MeshLevel::PlaneInfo> planes = regionsOf(m);
    MeshLevel::selLargePlanes(planes);
    MeshLevel::mergePlanes(planes);
    return planes;
}

} // namespace

TEST(MeshLevel, AdjacencyPairsOppositeEdgesInOrderFound)
{
    struct Case {
        const char* name;
        std::vector<uint32_t> indices;
        Adjacency expected;
    };
    const Case cases[] = {
        // Slots fill in discovery order: t3's three edges pair with t2, t0, t1 in that order.
        {"tetrahedron", {0, 1, 3, 1, 2, 3, 0, 2, 1, 2, 0, 3},
         {{1, 2, 3}, {0, 2, 3}, {1, 0, 3}, {2, 0, 1}}},
        // A fan around vertex 0 with its second triangle flipped.
        {"flipped triangle is no neighbour", {0, 1, 2, 0, 3, 2, 0, 3, 4, 0, 4, 1},
         {{3, E, E}, {E, E, E}, {3, E, E}, {2, 0, E}}},
        {"edge walked a-b, b-a, a-b, b-a", {0, 1, 2, 1, 0, 3, 0, 1, 4, 1, 0, 5},
         {{1, E, E}, {0, E, E}, {3, E, E}, {2, E, E}}},
        {"first unpaired copy pairs first", {0, 1, 2, 0, 1, 3, 1, 0, 4, 1, 0, 5},
         {{2, E, E}, {3, E, E}, {0, E, E}, {1, E, E}}},
        {"repeated corner pairs with itself", {0, 0, 1}, {{0, 0, E}}},
        {"trailing indices ignored", {0, 1, 2, 2, 1, 3, 0}, {{1, E, E}, {0, E, E}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh m;
        m.m_vertices.resize(6);
        m.m_indices = c.indices;
        Adjacency adj(7, {9, 9, 9});
        MeshLevel::getAdjacents(m, adj);
        EXPECT_EQ(adj, c.expected);
    }
}

// The pairing rule played plainly: the reverse edge pairs with the earliest waiting triangle.
Adjacency pairedByRule(const std::vector<std::array<uint32_t, 3>>& tris)
{
    Adjacency expected(tris.size(), {E, E, E});
    std::map<std::pair<uint32_t, uint32_t>, std::deque<unsigned>> waiting;
    for (unsigned t = 0; t < tris.size(); ++t)
        for (int c = 0; c < 3; ++c) {
            uint32_t a = tris[t][c], b = tris[t][(c + 1) % 3];
            auto it = waiting.find({b, a});
            if (it != waiting.end() && !it->second.empty()) {
                unsigned u = it->second.front();
                it->second.pop_front();
                *std::find(expected[t].begin(), expected[t].end(), E) = u;
                *std::find(expected[u].begin(), expected[u].end(), E) = t;
            } else {
                waiting[{a, b}].push_back(t);
            }
        }
    return expected;
}

void shuffle(std::vector<std::array<uint32_t, 3>>& tris, uint64_t state)
{
    for (size_t k = tris.size(); k > 1; --k) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        std::swap(tris[k - 1], tris[(state >> 33) % k]);
    }
}

TEST(MeshLevel, AdjacencyOfScrambledMeshesMatchesPairingRule)
{
    // Scrambled triangle order leaves tens of thousands of edges waiting at once; every 97th
    // triangle is repeated and every 89th flipped to add shared and mismatched edges. The fan
    // keeps hundreds of edges waiting around its apex, and the last mesh numbers corners past
    // its vertices: both are paired by other means than the plain grid, by the same rule.
    const unsigned n = 100;
    std::vector<std::array<uint32_t, 3>> grid;
    auto v = [&](unsigned i, unsigned j) { return j * (n + 1) + i; };
    for (unsigned j = 0; j < n; ++j)
        for (unsigned i = 0; i < n; ++i) {
            grid.push_back({v(i, j), v(i + 1, j), v(i + 1, j + 1)});
            grid.push_back({v(i, j), v(i + 1, j + 1), v(i, j + 1)});
        }
    std::vector<std::array<uint32_t, 3>> fan;
    for (uint32_t k = 0; k < 600; ++k) fan.push_back({0, 1 + k, 1 + (k + 1) % 600});
    struct Case {
        const char* name;
        std::vector<std::array<uint32_t, 3>> tris;
        size_t vertices;
    } cases[] = {
        {"grid", grid, (n + 1) * (n + 1)},
        {"fan", fan, 601},
        {"corners past the vertices", grid, 50},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        shuffle(c.tris, 12345);
        for (size_t k = 0; k < c.tris.size(); k += 97) c.tris.push_back(c.tris[k]);
        for (size_t k = 0; k < c.tris.size(); k += 89) std::swap(c.tris[k][1], c.tris[k][2]);
        Mesh m;
        m.m_vertices.resize(c.vertices);
        for (const auto& t : c.tris) m.m_indices.insert(m.m_indices.end(), t.begin(), t.end());
        Adjacency adj;
        MeshLevel::getAdjacents(m, adj);
        EXPECT_EQ(adj, pairedByRule(c.tris));
    }
}

TEST(MeshLevel, CubeHasSixRegionsAndRestsOnItsBottom)
{
    Mesh cube = box({0, 0, 0}, {10, 10, 10});
    std::vector<MeshLevel::PlaneInfo> planes = regionsOf(cube);
    ASSERT_EQ(planes.size(), 6u);
    for (const auto& p : planes) {
        EXPECT_FLOAT_EQ(p.area, 100.0f);
        // Each plane passes through its face: all eight corners lie on or behind it.
        for (const Vector3& v : cube.m_vertices) EXPECT_LE(p.plane.getDistance(v), 1e-4f);
    }

    Plane result(Vector3(7, 7, 7), 7);
    ASSERT_TRUE(MeshLevel::getLevelPlane(cube, result));
    expectPlane(result, {0, 0, -1}, 0);
}

TEST(MeshLevel, TurnedCubePicksTheFaceFacingFurthestDown)
{
    Mesh cube = box({0, 0, 0}, {10, 10, 10});
    const float c = std::cos(0.5235988f), s = std::sin(0.5235988f);
    for (Vector3& v : cube.m_vertices) v = Vector3(v.x, v.y * c - v.z * s, v.y * s + v.z * c);
    cube.generateNormal();
    Plane result;
    ASSERT_TRUE(MeshLevel::getLevelPlane(cube, result));
    // The former bottom face, through the origin.
    expectPlane(result, {0, 0.5f, -0.8660254f}, 0);
}

TEST(MeshLevel, TetrahedronRestsOnItsLargestFace)
{
    // Three right-angled faces of 50 (the bottom one weighted to 75) against a slanted 86.6.
    Mesh tet = meshOf({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}},
                      {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3});
    Plane result;
    ASSERT_TRUE(MeshLevel::getLevelPlane(tet, result));
    const float k = 1.0f / std::sqrt(3.0f);
    expectPlane(result, {k, k, k}, -10 * k);
}

TEST(MeshLevel, ConcaveLargestFaceIsPassedOver)
{
    // A channel along y whose groove floor (16 x 10, facing up) is the largest flat area, but
    // its rims stand 4 above it. Its V-shaped underside has a 13 x 10 and a 9.4 x 10 facet.
    const float xz[9][2] = {{0, 5},   {12, 0}, {20, 5}, {20, 10}, {18, 10},
                            {18, 6},  {2, 6},  {2, 10}, {0, 10}};
    const uint32_t cap[7][3] = {{0, 1, 6}, {6, 1, 5}, {5, 1, 2}, {5, 2, 3},
                                {5, 3, 4}, {0, 6, 7}, {0, 7, 8}};
    Mesh m;
    for (float y : {0.0f, 10.0f})
        for (const auto& p : xz) m.m_vertices.emplace_back(p[0], y, p[1]);
    for (const auto& t : cap) {
        m.m_indices.insert(m.m_indices.end(), {t[0], t[1], t[2]});
        m.m_indices.insert(m.m_indices.end(), {t[0] + 9, t[2] + 9, t[1] + 9});
    }
    for (uint32_t i = 0; i < 9; ++i) {
        uint32_t j = (i + 1) % 9;
        m.m_indices.insert(m.m_indices.end(), {i, i + 9, j + 9, i, j + 9, j});
    }
    m.generateNormal();

    std::vector<MeshLevel::PlaneInfo> planes = candidatesOf(m);
    int index = MeshLevel::findLevelPlane(m, planes);
    ASSERT_GT(index, 0);
    expectPlane(planes[0].plane, {0, 0, 1}, -6);
    EXPECT_FLOAT_EQ(planes[0].area, 160.0f);
    EXPECT_FLOAT_EQ(planes[index].area, 130.0f);

    Plane result;
    ASSERT_TRUE(MeshLevel::getLevelPlane(m, result));
    expectPlane(result, {-5.0f / 13, 0, -12.0f / 13}, 60.0f / 13);
}

TEST(MeshLevel, RegionsCompareWithTheSeedNotTheNeighbour)
{
    // A flat zigzag strip of six triangles, each sharing an edge with the next, whose stored
    // normals turn 0.002 rad per triangle: one or two steps are flat enough, three are not.
    Mesh m;
    for (int k = 0; k < 8; ++k) m.m_vertices.emplace_back(float(k / 2), float(k % 2), 0.0f);
    for (uint32_t i = 0; i < 6; ++i) {
        if (i % 2 == 0)
            m.m_indices.insert(m.m_indices.end(), {i, i + 1, i + 2});
        else
            m.m_indices.insert(m.m_indices.end(), {i + 1, i, i + 2});
        m.m_normals.emplace_back(0.0f, std::sin(0.002f * i), std::cos(0.002f * i));
    }

    std::vector<MeshLevel::PlaneInfo> planes = regionsOf(m);
    ASSERT_EQ(planes.size(), 2u);
    EXPECT_FLOAT_EQ(planes[0].area, 1.5f);
    EXPECT_FLOAT_EQ(planes[1].area, 1.5f);
}

TEST(MeshLevel, RegionPlaneUsesLargestTriangle)
{
    // Two triangles of one flat square region; the second is larger and tilted slightly in its
    // stored normal, so both the normal and d of the result tell which one was used.
    Mesh m;
    m.m_vertices = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 10, 0}};
    m.m_indices = {0, 1, 2, 2, 3, 0};
    Vector3 tilted(0, 0.003f, 1);
    tilted.normalise();
    m.m_normals = {Vector3::unitZ, tilted};
    std::vector<MeshLevel::PlaneInfo> planes = regionsOf(m);
    ASSERT_EQ(planes.size(), 1u);
    EXPECT_FLOAT_EQ(planes[0].area, 8.0f + 20.0f);
    EXPECT_EQ(planes[0].plane.normal, tilted);
    // Through the larger triangle's first corner (4, 4, 0).
    EXPECT_FLOAT_EQ(planes[0].plane.d, -tilted.y * 4);
    EXPECT_FLOAT_EQ(MeshLevel::getTriArea(m.m_vertices, m.m_indices, 1), 20.0f);
}

TEST(MeshLevel, ThresholdKeepsPlanesAboveShareOfSurface)
{
    struct Case {
        const char* name;
        std::vector<float> areas;
        std::vector<float> kept;
    };
    const Case cases[] = {
        // S = 3084: T = 25 lies between 0.2% and 1%.
        {"fixed 25", {5, 3000, 24, 30, 25}, {3000, 30, 25}},
        // S = 600: T = 1% = 6.
        {"one percent", {100, 100, 5.5f, 100, 88, 100, 6.5f, 100},
         {100, 100, 100, 100, 100, 88, 6.5f}},
        // S = 20070: T = 0.2% = 40.14.
        {"two per mille", {40, 20000, 30}, {20000}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MeshLevel::PlaneInfo> planes;
        for (float a : c.areas) planes.push_back(info(Vector3::unitZ, 0, a));
        MeshLevel::selLargePlanes(planes);
        EXPECT_EQ(areasOf(planes), c.kept);
    }
}

// A closed block whose top is a grid of n x n cells at heights z(i, j): walls and a flat
// bottom close it.
Mesh heightBlock(unsigned n, const std::function<float(unsigned, unsigned)>& z)
{
    Mesh m;
    const unsigned row = n + 1;
    for (int layer = 0; layer < 2; ++layer)
        for (unsigned j = 0; j <= n; ++j)
            for (unsigned i = 0; i <= n; ++i)
                m.m_vertices.emplace_back(0.5f * i, 0.5f * j, layer ? 10.0f + z(i, j) : 0.0f);
    auto idx = [row](int layer, unsigned i, unsigned j) { return static_cast<uint32_t>(layer * row * row + j * row + i); };
    auto& ix = m.m_indices;
    for (unsigned j = 0; j < n; ++j)
        for (unsigned i = 0; i < n; ++i) {
            ix.insert(ix.end(), {idx(1, i, j), idx(1, i + 1, j), idx(1, i + 1, j + 1)});
            ix.insert(ix.end(), {idx(1, i, j), idx(1, i + 1, j + 1), idx(1, i, j + 1)});
            ix.insert(ix.end(), {idx(0, i, j), idx(0, i + 1, j + 1), idx(0, i + 1, j)});
            ix.insert(ix.end(), {idx(0, i, j), idx(0, i, j + 1), idx(0, i + 1, j + 1)});
        }
    for (unsigned k = 0; k < n; ++k) {
        ix.insert(ix.end(), {idx(0, k, 0), idx(0, k + 1, 0), idx(1, k + 1, 0)});
        ix.insert(ix.end(), {idx(0, k, 0), idx(1, k + 1, 0), idx(1, k, 0)});
        ix.insert(ix.end(), {idx(0, k + 1, n), idx(0, k, n), idx(1, k, n)});
        ix.insert(ix.end(), {idx(0, k + 1, n), idx(1, k, n), idx(1, k + 1, n)});
        ix.insert(ix.end(), {idx(0, 0, k + 1), idx(0, 0, k), idx(1, 0, k)});
        ix.insert(ix.end(), {idx(0, 0, k + 1), idx(1, 0, k), idx(1, 0, k + 1)});
        ix.insert(ix.end(), {idx(0, n, k), idx(0, n, k + 1), idx(1, n, k + 1)});
        ix.insert(ix.end(), {idx(0, n, k), idx(1, n, k + 1), idx(1, n, k)});
    }
    m.generateNormal();
    return m;
}

// Step 2 played plainly over the adjacency: a stack from each unvisited seed, slots in order.
std::vector<MeshLevel::PlaneInfo> regionsWalkedPlainly(const Mesh& m)
{
    Adjacency adj;
    MeshLevel::getAdjacents(m, adj);
    std::vector<bool> visited(adj.size(), false);
    std::vector<MeshLevel::PlaneInfo> planes;
    for (unsigned s = 0; s < adj.size(); ++s) {
        if (visited[s]) continue;
        std::vector<unsigned> stack{s};
        visited[s] = true;
        float area = 0.0f, largest = 0.0f;
        unsigned representative = s;
        while (!stack.empty()) {
            const unsigned f = stack.back();
            stack.pop_back();
            const float a = MeshLevel::getTriArea(m.m_vertices, m.m_indices, f);
            if (a > largest) representative = f;
            area += a;
            largest = std::max(largest, a);
            for (unsigned n : adj[f])
                if (n != E && !visited[n] && m.m_normals[s].dotProduct(m.m_normals[n]) > 0.99999f) {
                    stack.push_back(n);
                    visited[n] = true;
                }
        }
        MeshLevel::PlaneInfo p;
        p.plane.redefine(m.m_normals[representative], m.m_vertices[m.m_indices[3 * representative]]);
        p.area = area;
        planes.push_back(p);
    }
    return planes;
}

// Which triangle stands for a region and how its areas add up follow the walk's order, to
// the bit: regions of many equal triangles, regions cut by earlier ones, repeated faces.
TEST(MeshLevel, RegionsAreWalkedInTheOrderTheirNeighboursWereFound)
{
    Mesh terraces = heightBlock(40, [](unsigned i, unsigned) { return static_cast<float>(i / 3); });
    Mesh squares = heightBlock(32, [](unsigned i, unsigned j) { return ((i / 2 + j / 2) % 2) * 0.5f; });
    Mesh wavy = heightBlock(40, [](unsigned i, unsigned j) { return 0.01f * std::sin(0.7f * i) * std::cos(0.5f * j); });
    Mesh repeated = squares;
    for (size_t k = 0; k + 2 < squares.m_indices.size(); k += 3 * 37)
        repeated.m_indices.insert(repeated.m_indices.end(), {squares.m_indices[k], squares.m_indices[k + 2], squares.m_indices[k + 1]});
    repeated.generateNormal();
    const struct {
        const char* name;
        const Mesh& mesh;
    } cases[] = {{"terraces", terraces}, {"equal squares", squares}, {"nearly flat waves", wavy}, {"flipped copies", repeated}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<MeshLevel::PlaneInfo> expected = regionsWalkedPlainly(c.mesh);
        const std::vector<MeshLevel::PlaneInfo> planes = regionsOf(c.mesh);
        ASSERT_EQ(planes.size(), expected.size());
        for (size_t i = 0; i < planes.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(planes[i].area, expected[i].area);
            EXPECT_EQ(planes[i].plane.normal, expected[i].plane.normal);
            EXPECT_EQ(planes[i].plane.d, expected[i].plane.d);
        }
    }
}

// The whole search keeps only what it needs of each region; it must find what the steps
// find one by one, also where thousands of regions are alike.
TEST(MeshLevel, SearchFindsWhatItsStepsFind)
{
    struct Case {
        const char* name;
        Mesh mesh;
    } cases[] = {
        {"curved top", heightBlock(120, [](unsigned i, unsigned j) { return std::sin(0.1f * i) * std::cos(0.13f * j); })},
        {"terraces", heightBlock(120, [](unsigned i, unsigned) { return static_cast<float>(i / 3); })},
        {"a thousand equal squares", heightBlock(64, [](unsigned i, unsigned j) { return ((i / 2 + j / 2) % 2) * 0.5f; })},
        {"flat", heightBlock(40, [](unsigned, unsigned) { return 0.0f; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MeshLevel::PlaneInfo> steps = candidatesOf(c.mesh);
        const int index = MeshLevel::findLevelPlane(c.mesh, steps);
        Plane found(Vector3(9, 9, 9), 9);
        ASSERT_EQ(MeshLevel::getLevelPlane(c.mesh, found), index >= 0);
        if (index < 0) continue;
        EXPECT_EQ(found.normal, steps[static_cast<size_t>(index)].plane.normal);
        EXPECT_EQ(found.d, steps[static_cast<size_t>(index)].plane.d);
    }
}

TEST(MeshLevel, MergeFoldsIntoFirstPlaneOnly)
{
    std::vector<MeshLevel::PlaneInfo> planes = {
        info(Vector3::unitZ, 0, 100),
        info(Vector3::negativeUnitZ, 0, 90),     // opposite facing: kept apart
        info(Vector3::unitZ, 0.00008f, 50),       // within 0.0001 of the first: absorbed
        info(Vector3::unitZ, 0.00016f, 40),       // near the absorbed one only: stays
        info(Vector3::unitX, 0, 30),
        info(Vector3::unitX, 0.00005f, 80),       // absorbed into the earlier x plane
    };
    MeshLevel::mergePlanes(planes);
    ASSERT_EQ(planes.size(), 4u);
    EXPECT_EQ(areasOf(planes), (std::vector<float>{150, 110, 90, 40}));
    expectPlane(planes[0].plane, Vector3::unitZ, 0, 0);
    expectPlane(planes[1].plane, Vector3::unitX, 0, 0);
    expectPlane(planes[3].plane, Vector3::unitZ, 0.00016f, 0);
}

TEST(MeshLevel, CoplanarFeetMergeOnlyWhenEachPassesThreshold)
{
    struct Case {
        float footX, footY;
        bool merged;
    };
    const Case cases[] = {{5, 6, true}, {4, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.footX * c.footY);
        // A 40 x 40 x 5 body on two feet; total surface between 2,500 and 12,500, so T = 25.
        Mesh m;
        addBox(m, {0, 0, 5}, {40, 40, 10});
        addBox(m, {0, 0, 0}, {c.footX, c.footY, 5});
        addBox(m, {30, 30, 0}, {30 + c.footX, 30 + c.footY, 5});
        m.generateNormal();
        std::vector<MeshLevel::PlaneInfo> planes = candidatesOf(m);
        auto ground = std::find_if(planes.begin(), planes.end(), [](const auto& p) {
            return p.plane.normal.z < -0.999f && std::fabs(p.plane.d) < 1e-4f;
        });
        if (c.merged) {
            ASSERT_NE(ground, planes.end());
            EXPECT_FLOAT_EQ(ground->area, 2 * c.footX * c.footY);
        } else {
            EXPECT_EQ(ground, planes.end());
        }
    }
}

TEST(MeshLevel, ChoiceOrderPrefersAreaThenDownwardFacing)
{
    const Vector3 down = Vector3::negativeUnitZ;
    Vector3 almostDown(0.0045f, 0, -0.99999f);
    almostDown.normalise();
    struct Case {
        const char* name;
        std::vector<MeshLevel::PlaneInfo> planes;
        float firstArea; // area of the chosen plane after weighting
    };
    const Case cases[] = {
        {"clearly larger wins", {info(Vector3::unitX, 0, 90), info(Vector3::unitZ, 0, 100)},
         100},
        {"within 5%: lower normal wins", {info(Vector3::unitZ, 0, 104), info(Vector3::unitX, 0, 100)},
         100},
        {"straight down weighted 1.5", {info(Vector3::unitX, 0, 100), info(down, 0, 80)}, 120},
        {"nearly down is not weighted", {info(Vector3::unitX, 0, 100), info(almostDown, 0, 80)},
         100},
    };
    Mesh origin;
    origin.m_vertices = {Vector3(0, 0, 0)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto planes = c.planes;
        EXPECT_EQ(MeshLevel::findLevelPlane(origin, planes), 0);
        EXPECT_FLOAT_EQ(planes[0].area, c.firstArea);
    }
}

TEST(MeshLevel, VertexTestAllowsFiveMicronsInFront)
{
    struct Case {
        float z;
        int expected;
    };
    for (const Case& c : {Case{0.004f, 0}, Case{0.006f, 1}}) {
        SCOPED_TRACE(c.z);
        Mesh m;
        m.m_vertices = {{0, 0, -5}, {1, 1, c.z}, {2, 0, -1}};
        std::vector<MeshLevel::PlaneInfo> planes = {info(Vector3::unitZ, 0, 100),
                                                    info(Vector3::negativeUnitZ, -10, 10)};
        EXPECT_EQ(MeshLevel::findLevelPlane(m, planes), c.expected);
    }
    Mesh m;
    m.m_vertices = {{0, 0, 1}, {0, 0, -1}};
    std::vector<MeshLevel::PlaneInfo> planes = {info(Vector3::unitZ, 0, 100)};
    EXPECT_EQ(MeshLevel::findLevelPlane(m, planes), -1);
    planes.clear();
    EXPECT_EQ(MeshLevel::findLevelPlane(m, planes), -1);
}

TEST(MeshLevel, CyclicPreferenceKeepsEveryPlane)
{
    // a before b and b before c by the downward rule, c before a by area.
    std::vector<MeshLevel::PlaneInfo> planes;
    for (int copy = 0; copy < 20; ++copy) {
        planes.push_back(info(Vector3(0, 0.866f, -0.5f), 0, 100));
        planes.push_back(info(Vector3::unitY, 0, 104));
        planes.push_back(info(Vector3(0, 0.866f, 0.5f), 0, 108));
    }
    auto before = areasOf(planes);
    Mesh origin;
    origin.m_vertices = {Vector3(0, 0, 0)};
    EXPECT_EQ(MeshLevel::findLevelPlane(origin, planes), 0);
    auto after = areasOf(planes);
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
}

TEST(MeshLevel, NoPlaneLeavesResultUntouched)
{
    Mesh empty;
    Mesh twoIndices = meshOf({{0, 0, 0}, {1, 0, 0}}, {0, 1});
    // Thousands of small facets, each below 0.2% of the surface.
    auto sphere = Simple3DObject::makeSphere(10, 64, 32);
    for (const Mesh* m : {&empty, &twoIndices, sphere.get()}) {
        Plane result(Vector3(1, 2, 3), 4);
        EXPECT_FALSE(MeshLevel::getLevelPlane(*m, result));
        EXPECT_EQ(result.normal, Vector3(1, 2, 3));
        EXPECT_EQ(result.d, 4.0f);
    }
}
