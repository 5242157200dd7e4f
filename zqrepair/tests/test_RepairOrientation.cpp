// Windings after a repair, judged by the test's own edge count: filled holes follow their
// rim, each piece gets one winding, closed pieces face out, and the verdict is the mesh's.
#include <array>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "RepairTestUtil.h"

using namespace zqrepair;

namespace {

TestMesh withoutFaces(TestMesh m, std::vector<size_t> faces)
{
    std::sort(faces.rbegin(), faces.rend());
    for (size_t f : faces) m.removeFace(f);
    return m;
}

TestMesh reversed(TestMesh m)
{
    for (size_t f = 0; f < m.faceCount(); ++f) m.flipFace(f);
    return m;
}

// Faces of makeCube: two per side, in the order -z, +z, -y, +y, -x, +x.
const size_t kTop[] = {2, 3};
const size_t kSide[] = {8, 9};

void expectSameTally(const EdgeErrors& library, const EdgeTally& own)
{
    EXPECT_EQ(library.boundary, own.boundary);
    EXPECT_EQ(library.manyFaces, own.manyFaces);
    EXPECT_EQ(library.disagreeing, own.disagreeing);
}

} // namespace

TEST(RepairOrientation, BrokenBoxesComeOutClosedConsistentAndOutward)
{
    const TestMesh box = makeCube(20.0f);
    TestMesh oneTurned = box;
    oneTurned.flipFace(5);
    struct Case {
        const char* name;
        TestMesh mesh;
    } cases[] = {
        {"top removed", withoutFaces(box, {kTop[0], kTop[1]})},
        {"a side removed", withoutFaces(box, {kSide[0], kSide[1]})},
        {"every face reversed", reversed(box)},
        {"one face turned", oneTurned},
        {"reversed with its top removed", withoutFaces(reversed(box), {kTop[0], kTop[1]})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(!tallyEdges(c.mesh.indices).none() || signedVolume(c.mesh.vertices, c.mesh.indices) < 0.0);
        RepairModel model(c.mesh.record());
        _s_mesh_data out;
        ASSERT_EQ(model.repairAuto(out, nullptr, nullptr), 0);
        const EdgeTally tally = tallyEdges(out.indices);
        EXPECT_EQ(tally.boundary, 0u);
        EXPECT_EQ(tally.manyFaces, 0u);
        EXPECT_EQ(tally.disagreeing, 0u);
        EXPECT_EQ(out.indices.size() / 3, box.faceCount());
        EXPECT_NEAR(signedVolume(out.vertices, out.indices), 8000.0, 1e-3);
        EXPECT_TRUE(model.report().sound());
        expectSameTally(model.report().after, tally);
        // The normals written are those of the new windings.
        for (size_t f = 0; f < out.indices.size() / 3; ++f) {
            const float* a = &out.vertices[3 * out.indices[3 * f]];
            const float* b = &out.vertices[3 * out.indices[3 * f + 1]];
            const float* d = &out.vertices[3 * out.indices[3 * f + 2]];
            const double u[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
            const double w[3] = {double(d[0]) - a[0], double(d[1]) - a[1], double(d[2]) - a[2]};
            const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
            const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            const double agree = (n[0] * out.normals[3 * f] + n[1] * out.normals[3 * f + 1] + n[2] * out.normals[3 * f + 2]) / len;
            EXPECT_NEAR(agree, 1.0, 1e-5) << "face " << f;
        }
    }
}

// The hole filler alone, before any orientation pass: the faces it adds run each rim edge
// against the rim face, so a box wound inward is closed inward as well.
TEST(RepairOrientation, HoleFacesTakeTheirWindingFromTheRim)
{
    const TestMesh box = makeCube(20.0f);
    struct Case {
        const char* name;
        TestMesh mesh;
        size_t added;
    } cases[] = {
        {"four-edge hole", withoutFaces(box, {kTop[0], kTop[1]}), 2},
        {"three-edge hole", withoutFaces(box, {kSide[0]}), 1},
        {"four-edge hole in an inward box", withoutFaces(reversed(box), {kTop[0], kTop[1]}), 2},
        {"three-edge hole in an inward box", withoutFaces(reversed(box), {kSide[1]}), 1},
        {"two holes in a sphere", withoutFaces(makeSphere(12, 16, 5.0f), {0, 1, 2, 3, 60, 61}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = repairModelOf(c.mesh);
        const uint32_t before = m->getFacesCount();
        m->findHole();
        EXPECT_EQ(m->fillHole(), 0u);
        if (c.added) {
            EXPECT_EQ(m->getFacesCount(), before + c.added);
        }
        const EdgeTally tally = tallyEdges(liveIndices(*m));
        EXPECT_TRUE(tally.none()) << tally.boundary << " " << tally.manyFaces << " " << tally.disagreeing;
    }
}

TEST(RepairOrientation, EachPieceGetsOneWindingClosedOnesFacingOut)
{
    TestMesh twoBoxes = makeCube(2.0f);
    TestMesh inward = reversed(makeCube(3.0f));
    for (size_t i = 0; i < inward.vertices.size(); i += 3) inward.vertices[i] += 10.0f;
    appendMesh(twoBoxes, inward);
    twoBoxes.flipFace(4);

    // An open grid with a patch turned: the winding most of its faces have wins.
    TestMesh grid = makeGrid(6);
    for (size_t f : {14u, 15u, 20u, 21u}) grid.flipFace(f);

    auto boxes = repairModelOf(twoBoxes);
    EdgeErrors left;
    EXPECT_EQ(boxes->orientPieces(&left), 0u);
    EXPECT_TRUE(left.none());
    const std::vector<uint32_t> b = liveIndices(*boxes);
    EXPECT_TRUE(closedAndOriented(b));
    EXPECT_NEAR(signedVolume(twoBoxes.vertices, b), 8.0 + 27.0, 1e-4);

    // A box inside a box: the inner one is the wall of a cavity and faces into it, whichever
    // way it came.
    for (bool innerReversed : {false, true}) {
        SCOPED_TRACE(innerReversed ? "cavity wound inward" : "cavity wound outward");
        TestMesh hollow = reversed(makeCube(20.0f));
        TestMesh inner = makeCube(12.0f);
        if (innerReversed) inner = reversed(inner);
        for (float& c : inner.vertices) c += 4.0f;
        appendMesh(hollow, inner);
        auto h = repairModelOf(hollow);
        EXPECT_EQ(h->orientPieces(), 0u);
        const std::vector<uint32_t> faces = liveIndices(*h);
        EXPECT_TRUE(closedAndOriented(faces));
        EXPECT_NEAR(signedVolume(hollow.vertices, faces), 8000.0 - 1728.0, 1e-3);
    }

    auto open = repairModelOf(grid);
    EXPECT_EQ(open->orientPieces(), 0u);
    const std::vector<uint32_t> g = liveIndices(*open);
    EXPECT_EQ(tallyEdges(g).disagreeing, 0u);
    // Every face again counter-clockwise seen from above, as the grid was made.
    for (size_t f = 0; f < g.size() / 3; ++f) {
        const float* p = &grid.vertices[3 * g[3 * f]];
        const float* q = &grid.vertices[3 * g[3 * f + 1]];
        const float* r = &grid.vertices[3 * g[3 * f + 2]];
        EXPECT_GT((q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]), 0.0f) << "face " << f;
    }
}

TEST(RepairOrientation, NonOrientableBandIsReportedAndLeftAsItWas)
{
    const TestMesh band = makeMoebiusBand();
    auto m = repairModelOf(band);
    const std::vector<uint32_t> before = liveIndices(*m);
    EdgeErrors left;
    EXPECT_EQ(m->orientPieces(&left), 1u);
    EXPECT_EQ(liveIndices(*m), before);
    expectSameTally(left, tallyEdges(before));
    EXPECT_GT(left.disagreeing, 0u);

    RepairModel model(band.record());
    _s_mesh_data out;
    ASSERT_EQ(model.repairAuto(out, nullptr, nullptr), 0);
    EXPECT_FALSE(tallyEdges(out.indices).none());
    EXPECT_FALSE(model.report().sound());
    EXPECT_GE(model.report().nonOrientablePieces, 1u);
    expectSameTally(model.report().after, tallyEdges(out.indices));
}

TEST(RepairOrientation, ScanWithHolesTurnedPatchesAndTwinFacesComesOutConsistent)
{
    const TestMesh scan = makeScan();
    const EdgeTally damaged = tallyEdges(scan.indices);
    ASSERT_GT(damaged.boundary, 50u);
    ASSERT_GT(damaged.disagreeing, 50u);
    ASSERT_GT(damaged.manyFaces, 0u);
    RepairModel model(scan.record());
    _s_mesh_data out;
    ASSERT_EQ(model.repairAuto(out, nullptr, nullptr), 0);
    const EdgeTally tally = tallyEdges(out.indices);
    EXPECT_EQ(tally.disagreeing, 0u);
    EXPECT_EQ(tally.boundary, 0u);
    EXPECT_EQ(tally.manyFaces, 0u);
    EXPECT_EQ(model.report().nonOrientablePieces, 0u);
    EXPECT_TRUE(model.report().sound());
    EXPECT_GT(signedVolume(out.vertices, out.indices), 0.0);
}

// A fin detached onto an edge record of its own still shares its two vertices with two
// other faces in the mesh written out: the count goes by vertex pairs, as the mesh does.
TEST(RepairOrientation, ErrorCountFollowsTheWrittenMeshNotTheEdgeRecords)
{
    TestMesh fan;
    fan.addVertex(0, 0, 0);
    fan.addVertex(1, 0, 0);
    const std::array<float, 3> corners[] = {{0.5f, 1, 0}, {0.5f, -1, 0}, {0.5f, 0, 1}};
    for (const std::array<float, 3>& c : corners) {
        const uint32_t t = fan.addVertex(c[0], c[1], c[2]);
        const uint32_t u = fan.addVertex(c[0] + 1.0f, c[1] * 1.5f, c[2] * 1.5f);
        fan.addFace(0, 1, t);
        fan.addFace(1, u, t);
    }
    auto m = repairModelOf(fan);
    m->removeEdgeErr3Face();
    ASSERT_TRUE(m->m_edges.back()->flags & EDGE_SPLIT);
    const EdgeErrors counted = m->countErrorEdges();
    EdgeErrors afterTurns;
    m->orientPieces(&afterTurns);
    const EdgeTally own = tallyEdges(liveIndices(*m));
    expectSameTally(counted, own);
    expectSameTally(afterTurns, own);
    EXPECT_EQ(counted.manyFaces, 1u);
}
