// The stages of the automatic repair, each on the small meshes that show its rule.
#include <cmath>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "RepairTestUtil.h"
#include "core/EdgeGraph.h"
#include "core/FillHole.h"

using namespace zqrepair;

namespace {

// A strip of `faces` triangles in a row along x at height z.
TestMesh makeStrip(int faces, float z)
{
    TestMesh m;
    const int columns = faces / 2 + 1;
    for (int i = 0; i <= columns; ++i) {
        m.addVertex(static_cast<float>(i), 0, z);
        m.addVertex(static_cast<float>(i), 1, z);
    }
    for (int f = 0; f < faces; ++f) {
        const uint32_t i = static_cast<uint32_t>(f / 2);
        // Each square's second face holds the side it shares with the next square.
        if (f % 2 == 0)
            m.addFace(2 * i, 2 * i + 3, 2 * i + 1);
        else
            m.addFace(2 * i, 2 * i + 2, 2 * i + 3);
    }
    return m;
}

Face* faceWithCorner(ModelRepairData& m, int32_t v)
{
    for (Face* f : m.m_faces)
        if (f->hasVertex(v)) return f;
    return nullptr;
}

} // namespace

// ---- small fragments ----------------------------------------------------------------

TEST(RepairFragments, SmallPiecesGoWholeAndEveryPieceIsNumbered)
{
    TestMesh mesh = makeSphere(21, 25, 5.0f); // 1000 faces
    ASSERT_EQ(mesh.faceCount(), 1000u);
    const uint32_t a = mesh.addVertex(20, 0, 0), b = mesh.addVertex(21, 0, 0), c = mesh.addVertex(20, 1, 0);
    mesh.addFace(a, b, c);
    auto m = repairModelOf(mesh);
    EXPECT_EQ(m->removeIsolateFace(10), 1);
    EXPECT_EQ(m->m_message, "del isolate face:1");
    const Face* lone = m->m_faces.back();
    EXPECT_EQ(lone->flags & 0x42u, 0x42u);
    EXPECT_EQ(m->getFacesCount(), 1000u);
    EXPECT_EQ(m->m_positions.size(), mesh.vertexCount());

    struct Case {
        int faces;
        int min;
        int deleted;
    } cases[] = {{10, 10, 0}, {9, 10, 9}, {9, 0, 0}, {9, 1, 0}};
    for (const Case& cs : cases) {
        auto strip = repairModelOf(makeStrip(cs.faces, 0));
        EXPECT_EQ(strip->removeIsolateFace(cs.min), cs.deleted) << cs.faces << " faces, minimum " << cs.min;
    }

    ModelRepairData empty;
    EXPECT_EQ(empty.removeIsolateFace(10), 0);
    EXPECT_EQ(empty.m_message, "del isolate face:0");
}

// A closed piece (each of its edges used by exactly two of its faces) is a part, never a
// fragment, however few its faces; an open piece or one with an edge of three faces goes.
TEST(RepairFragments, ClosedPiecesStayWhateverTheirSize)
{
    TestMesh mesh = makeSphere(6, 6, 1.0f);
    const size_t sphereFaces = mesh.faceCount();
    TestMesh tetra = makeTetrahedron();
    for (size_t i = 0; i < tetra.vertices.size(); i += 3) tetra.vertices[i] += 10.0f;
    appendMesh(mesh, tetra);
    TestMesh strip = makeStrip(3, 20.0f);
    appendMesh(mesh, strip);
    // A tetrahedron with a fin on one edge: every edge has two faces but one has three.
    TestMesh finned = makeTetrahedron();
    for (size_t i = 0; i < finned.vertices.size(); i += 3) finned.vertices[i] += 30.0f;
    const uint32_t tip = finned.addVertex(34, 3, 3);
    finned.addFace(0, 1, tip);
    appendMesh(mesh, finned);
    auto m = repairModelOf(mesh);
    EXPECT_EQ(m->removeIsolateFace(10), 3 + 5);
    EXPECT_EQ(m->getFacesCount(), sphereFaces + 4);
    for (size_t f = sphereFaces; f < sphereFaces + 4; ++f)
        EXPECT_FALSE(m->m_faces[f]->deleted()) << f;
}

TEST(RepairFragments, PiecesAreJoinedThroughEdgesOnly)
{
    // Shell, a 3-face piece, shell: numbered 0, 1, 2 by their first faces; the piece goes.
    TestMesh mesh = makeSphere(6, 6, 1.0f);
    TestMesh three = makeStrip(3, 0);
    for (size_t i = 0; i < three.vertices.size(); i += 3) three.vertices[i] += 5000.0f;
    appendMesh(mesh, three);
    TestMesh second = makeSphere(6, 6, 1.0f, 0, 0, 9000);
    appendMesh(mesh, second);
    auto m = repairModelOf(mesh);
    EXPECT_EQ(m->removeIsolateFace(10), 3);
    std::set<int32_t> live, gone;
    for (const Face* f : m->m_faces) (f->deleted() ? gone : live).insert(f->subModelId);
    EXPECT_EQ(live, (std::set<int32_t>{0, 2}));
    EXPECT_EQ(gone, (std::set<int32_t>{1}));

    // Two triangles meeting at one vertex are two pieces; three on one edge are one.
    TestMesh bow;
    bow.addVertex(0, 0, 0);
    bow.addVertex(1, 0, 0);
    bow.addVertex(0, 1, 0);
    bow.addVertex(-1, 0, 0);
    bow.addVertex(0, -1, 0);
    bow.addVertex(0, 0, 1);
    bow.addFace(0, 1, 2);
    bow.addFace(0, 3, 4);
    auto b = repairModelOf(bow);
    b->subModel();
    EXPECT_NE(b->m_faces[0]->subModelId, b->m_faces[1]->subModelId);
    TestMesh fan = bow;
    fan.indices.clear();
    fan.addFace(0, 1, 2);
    fan.addFace(1, 0, 4);
    fan.addFace(0, 1, 5);
    auto f = repairModelOf(fan);
    f->subModel();
    for (const Face* x : f->m_faces) EXPECT_EQ(x->subModelId, 0);
}

// ---- error edges and folded faces -------------------------------------------------

TEST(RepairErrorEdges, ClosedCubeHasNoErrorEdge)
{
    auto m = repairModelOf(makeCube());
    EXPECT_EQ(m->detectErrEdge(), 0);
    std::vector<float> lines{1, 2};
    EXPECT_EQ(m->detectErrEdge(lines), 0);
    EXPECT_TRUE(lines.empty());
}

TEST(RepairErrorEdges, LoneTriangleHasThreeBoundaryEdges)
{
    TestMesh t = makeTriangle();
    auto m = repairModelOf(t);
    EXPECT_EQ(m->detectErrEdge(), 3);
    EXPECT_EQ(m->m_boundaryEdges.size(), 3u);
    for (const Edge* e : m->m_edges) EXPECT_TRUE(e->flags & EDGE_BOUNDARY);
    std::vector<float> lines;
    EXPECT_EQ(m->detectErrEdge(lines), 9);
    EXPECT_EQ(lines.size(), 18u);
}

TEST(RepairErrorEdges, FoldedEdgeNeedsExactlyParallelNormalsAndThirdCornersOnOneSide)
{
    struct Case {
        const char* name;
        Vector3 p, q;
        bool folded;
    } cases[] = {
        {"same side in an axis plane", {0.5f, 1, 0}, {0.2f, 0.5f, 0}, true},
        {"opposite sides", {0.5f, 1, 0}, {0.2f, -0.5f, 0}, false},
        {"a real bend", {0.5f, 1, 0}, {0.2f, 0.5f, 0.3f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestMesh t;
        t.addVertex(0, 0, 0);
        t.addVertex(1, 0, 0);
        t.addVertex(c.p.x, c.p.y, c.p.z);
        t.addVertex(c.q.x, c.q.y, c.q.z);
        t.addFace(0, 1, 2);
        t.addFace(1, 0, 3);
        auto m = repairModelOf(t);
        m->detectErrEdge2();
        EXPECT_EQ(m->m_errEdges2.size(), c.folded ? 1u : 0u);
        const int removed = m->removeEdgeErr2Face();
        EXPECT_EQ(removed, c.folded ? 1 : 0);
        if (c.folded) {
            // The face reaching farther from the edge (cosine 0.6 against about 0.18) goes.
            const Face* far = faceWithCorner(*m, 2);
            EXPECT_TRUE(far->deleted());
            EXPECT_FALSE(faceWithCorner(*m, 3)->deleted());
            for (const Edge* e : m->m_edges) EXPECT_FALSE(e->flags & EDGE_FOLDED);
        }
    }
}

TEST(RepairErrorEdges, TwoCopiesOfATriangleLoseTheSecondThreeTimesOver)
{
    TestMesh t = makeTriangle(2.0f, 1.0f, 2);
    auto m = repairModelOf(t);
    EXPECT_EQ(m->removeEdgeErr2Face(), 3);
    EXPECT_EQ(m->getFacesCount(), 1u);
    EXPECT_TRUE(m->m_faces[1]->deleted());
}

TEST(RepairErrorEdges, EdgeWithoutFacesIsDrawnButListedNowhere)
{
    TestMesh t = makeTriangle();
    auto m = repairModelOf(t);
    m->m_faces[0]->flags |= FLAG_DELETED;
    m->updateAdjFaceForDelFace({0});
    EXPECT_EQ(m->detectErrEdge(), 0);
    std::vector<float> lines;
    EXPECT_EQ(m->detectErrEdge(lines), 9);
}

// ---- hang-up faces --------------------------------------------------------------------

TEST(RepairHangUp, OnlyThinFlapsOnTwoFaceEdgesGo)
{
    struct Case {
        float degrees;
        bool removed;
    } cases[] = {{10.0f, true}, {30.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        TestMesh grid = makeGrid(4);
        // A flap on the boundary edge (1,0)-(2,0), standing below the grid's edge, with the
        // given angle at its free corner.
        const float half = 0.5f, length = half / std::tan(c.degrees * 3.14159265f / 360.0f);
        const uint32_t tip = grid.addVertex(1.5f, 0, -length);
        grid.addFace(2, 1, tip);
        auto m = repairModelOf(grid);
        EXPECT_EQ(m->removeHangUpFace(), c.removed ? 1 : 0);
        EXPECT_EQ(m->m_faces.back()->deleted(), c.removed);
    }
}

TEST(RepairHangUp, OnlyTheFirstFaceIsExaminedWhenItIsAFlapItself)
{
    TestMesh t;
    t.addVertex(0, 0, 0);
    t.addVertex(1, 0, 0);
    t.addVertex(0.5f, 0.6f, 0); // a broad first face
    t.addVertex(0.5f, -20, 0);  // a thin spike
    t.addFace(0, 1, 2);
    t.addFace(1, 0, 3);
    auto m = repairModelOf(t);
    EXPECT_EQ(m->removeHangUpFace(), 0);
}

TEST(RepairHangUp, ErrorEdgeLosesItsFirstHangingFaceAndLeavesTheList)
{
    // Edge 0-1 carries a grid face and flaps; with three faces two of them hang.
    TestMesh grid = makeGrid(3);
    const uint32_t a = grid.addVertex(0.5f, 0.2f, 1), b = grid.addVertex(0.5f, 0.2f, -1);
    grid.addFace(1, 0, a);
    grid.addFace(0, 1, b);
    auto m = repairModelOf(grid);
    m->detectErrEdge3();
    ASSERT_EQ(m->m_errEdges3.size(), 1u);
    IdVector deleted;
    m->removeHangUpFaceForErrEdge(m->m_errEdges3, deleted);
    EXPECT_EQ(deleted.size(), 1u);
    EXPECT_TRUE(m->m_errEdges3.empty());
    EXPECT_TRUE(m->face(deleted[0])->hasVertex(static_cast<int32_t>(a)) ||
                m->face(deleted[0])->hasVertex(static_cast<int32_t>(b)));

    // Five faces of which only the fourth hangs: only the first three are looked at.
    TestMesh five;
    five.addVertex(0, 0, 0);
    five.addVertex(1, 0, 0);
    for (int k = 0; k < 3; ++k) {
        const uint32_t t = five.addVertex(0.5f, std::cos(k * 2.0f), std::sin(k * 2.0f));
        const uint32_t u = five.addVertex(0.5f, 2 * std::cos(k * 2.0f), 2 * std::sin(k * 2.0f));
        five.addFace(0, 1, t);
        five.addFace(1, u, t); // gives the first three faces a neighbour beyond the edge
    }
    const uint32_t lone = five.addVertex(0.5f, 0, -3);
    five.addFace(0, 1, lone);
    const uint32_t last = five.addVertex(0.5f, 3, 3);
    const uint32_t lastOut = five.addVertex(0.5f, 6, 6);
    five.addFace(0, 1, last);
    five.addFace(1, lastOut, last);
    auto f = repairModelOf(five);
    f->detectErrEdge4();
    ASSERT_EQ(f->m_errEdges4.size(), 1u);
    deleted.clear();
    f->removeHangUpFaceForErrEdge(f->m_errEdges4, deleted);
    EXPECT_TRUE(deleted.empty());
    EXPECT_EQ(f->m_errEdges4.size(), 1u);
}

// ---- non-manifold edges -----------------------------------------------------------------

namespace {
// Faces on the edge (0,0,0)-(1,0,0), one per third corner; each also gets an outer
// neighbour so that none hangs.
TestMesh edgeFan(const std::vector<Vector3>& corners)
{
    TestMesh m;
    m.addVertex(0, 0, 0);
    m.addVertex(1, 0, 0);
    for (const Vector3& c : corners) {
        const uint32_t t = m.addVertex(c.x, c.y, c.z);
        const uint32_t u = m.addVertex(c.x + 1.0f, c.y * 1.5f, c.z * 1.5f);
        m.addFace(0, 1, t);
        m.addFace(1, u, t);
    }
    return m;
}
} // namespace

TEST(RepairNonManifoldEdges, FinIsDetachedOntoASplitEdge)
{
    TestMesh m = edgeFan({{0.5f, 1, 0}, {0.5f, -1, 0}, {0.5f, 0, 1}});
    auto r = repairModelOf(m);
    const size_t edges = r->m_edges.size();
    EXPECT_EQ(r->removeEdgeErr3Face(), 0);
    ASSERT_EQ(r->m_edges.size(), edges + 1);
    const Edge* split = r->m_edges.back();
    EXPECT_TRUE(split->flags & EDGE_SPLIT);
    ASSERT_EQ(split->faceIds.size(), 1u);
    EXPECT_TRUE(r->face(split->faceIds[0])->hasVertex(6)); // the fin's third corner
    const Edge* old = r->m_edges[0];
    EXPECT_EQ(old->faceIds.size(), 2u);
    for (int32_t g : old->faceIds) EXPECT_FALSE(r->face(g)->adjFaceIds.contains(split->faceIds[0]));
    EXPECT_TRUE(r->vertex(0)->edgeIds.contains(split->id));
    EXPECT_TRUE(r->vertex(1)->edgeIds.contains(split->id));
}

TEST(RepairNonManifoldEdges, EvenlySpreadFacesDetachTheSecond)
{
    const float c = std::cos(2.0943951f), s = std::sin(2.0943951f);
    TestMesh m = edgeFan({{0.5f, 1, 0}, {0.5f, c, s}, {0.5f, c, -s}});
    auto r = repairModelOf(m);
    r->removeEdgeErr3Face();
    const Edge* split = r->m_edges.back();
    ASSERT_TRUE(split->flags & EDGE_SPLIT);
    // The edge's faces in attachment order are those of corners 2, 4 and 6.
    EXPECT_TRUE(r->face(split->faceIds[0])->hasVertex(4));
}

TEST(RepairNonManifoldEdges, CoplanarPairLosesTheSharperFaceWithoutSplit)
{
    TestMesh m = edgeFan({{0.5f, 1, 0}, {0.3f, 0.4f, 0}, {0.5f, 0, 1}});
    auto r = repairModelOf(m);
    const size_t edges = r->m_edges.size();
    EXPECT_EQ(r->removeEdgeErr3Face(), 0); // the pair rule is not counted
    EXPECT_EQ(r->m_edges.size(), edges);
    EXPECT_TRUE(faceWithCorner(*r, 2)->deleted());
    EXPECT_EQ(r->m_edges[0]->faceIds.size(), 2u);
}

TEST(RepairNonManifoldEdges, FiveFacesAreRankedDownToThreeThenSplit)
{
    std::vector<Vector3> corners;
    for (int k = 0; k < 5; ++k)
        corners.push_back({0.5f, std::cos(k * 1.2566371f + 0.3f), std::sin(k * 1.2566371f + 0.3f)});
    auto r = repairModelOf(edgeFan(corners));
    EXPECT_EQ(r->m_edges[0]->faceIds.size(), 5u);
    EXPECT_EQ(r->removeEdgeErr4Face(), 2);
    EXPECT_EQ(r->m_edges[0]->faceIds.size(), 3u);
    r->removeEdgeErr3Face();
    EXPECT_EQ(r->m_edges[0]->faceIds.size(), 2u);
    EXPECT_TRUE(r->m_edges.back()->flags & EDGE_SPLIT);
}

TEST(RepairNonManifoldEdges, NeedlesAreKeptWhenEveryFaceIsOne)
{
    TestMesh m;
    m.addVertex(0, 0, 0);
    m.addVertex(0.001f, 0, 0);
    for (int k = 0; k < 3; ++k) {
        const uint32_t t = m.addVertex(0.0005f, 50 * std::cos(k * 2.0f), 50 * std::sin(k * 2.0f));
        m.addFace(0, 1, t);
    }
    auto r = repairModelOf(m);
    r->detectErrEdge3();
    IdVector deleted;
    r->removeNarrowFaceErrEdge(r->m_errEdges3, 0.9995f, deleted);
    EXPECT_TRUE(deleted.empty());
}

TEST(RepairNonManifoldEdges, EqualCosinesNameTheSecondFace)
{
    // Two faces whose third corners stand at one place: equal cosines, same side.
    auto r = repairModelOf(edgeFan({{0.5f, 1, 0}, {0.5f, 1, 0}}));
    Edge* e = r->m_edges[0];
    Face* a = r->face(e->faceIds[0]);
    Face* b = r->face(e->faceIds[1]);
    Face* out = nullptr;
    EXPECT_TRUE(r->is2FaceOnSamePlaneAndEdgeIntersect(e, a, b, &out));
    EXPECT_EQ(out, b);
    out = nullptr;
    EXPECT_TRUE(r->is2FaceOnSamePlaneAndEdgeIntersect(e, b, a, &out));
    EXPECT_EQ(out, a);
    // Third corners on opposite sides: false, and `out` is left alone.
    auto flat = repairModelOf(edgeFan({{0.5f, 1, 0}, {0.5f, -1, 0}}));
    Edge* fe = flat->m_edges[0];
    out = nullptr;
    EXPECT_FALSE(flat->is2FaceOnSamePlaneAndEdgeIntersect(fe, flat->face(fe->faceIds[0]), flat->face(fe->faceIds[1]), &out));
    EXPECT_EQ(out, nullptr);
}

// ---- holes ----------------------------------------------------------------------------

TEST(RepairHoles, ClosedMeshHasNoHole)
{
    auto m = repairModelOf(makeSphere(8, 8, 1.0f));
    EXPECT_EQ(m->findHole(), 0u);
    std::vector<float> segments;
    EXPECT_FALSE(m->checkHole(segments));
    EXPECT_TRUE(segments.empty());
}

TEST(RepairHoles, ThreeEdgeHolesCloseInTheFirstPassWithTheirNeighboursOrientation)
{
    TestMesh sphere = makeSphere(10, 12, 3.0f);
    TestMesh one = sphere;
    one.removeFace(50);
    auto m = repairModelOf(one);
    const size_t before = m->m_faces.size();
    EXPECT_EQ(m->findHole(), 0u);
    EXPECT_EQ(m->m_faces.size(), before + 1);
    EXPECT_TRUE(closedAndOriented(liveIndices(*m)));

    TestMesh two = sphere;
    const size_t f = 12 + 2 * 12 * 3 + 4; // a face in the fourth band
    const uint32_t corner = two.indices[3 * f];
    // Another face around the same corner that shares no edge with the first.
    size_t g = 0;
    for (size_t k = 0; k < two.faceCount(); ++k) {
        if (k == f) continue;
        int shared = 0;
        bool hasCorner = false;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (two.indices[3 * k + i] == two.indices[3 * f + j]) ++shared;
        for (int i = 0; i < 3; ++i) hasCorner = hasCorner || two.indices[3 * k + i] == corner;
        if (hasCorner && shared == 1) {
            g = k;
            break;
        }
    }
    ASSERT_NE(g, 0u);
    two.removeFace(std::max(f, g));
    two.removeFace(std::min(f, g));
    auto t = repairModelOf(two);
    EXPECT_EQ(t->findHole(), 0u);
    EXPECT_EQ(t->getFacesCount(), sphere.faceCount());
    EXPECT_TRUE(closedAndOriented(liveIndices(*t)));
}

TEST(RepairHoles, OpenChainOfTwoEdgesCountsAsATriangle)
{
    TestMesh t = makeTriangle();
    auto m = repairModelOf(t);
    m->m_faces[0]->flags |= FLAG_DELETED;
    m->updateAdjFaceForDelFace({0});
    // Build the graph by hand: c - i - d, with c and d on no other edge.
    EdgeGraph graph(3, 2, &m->m_positions);
    for (int v = 0; v < 3; ++v) graph.addVertex(v);
    EXPECT_TRUE(graph.addEdge(0, 1, 0, 0));
    EXPECT_TRUE(graph.addEdge(1, 2, 1, 0));
    EXPECT_FALSE(graph.addEdge(0, 7, 2, 0));
    std::vector<IdVector> loops;
    EXPECT_TRUE(findTriangleHoles(graph, loops));
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0], (IdVector{1, 0, 2}));
    EXPECT_EQ(graph.nodeCount(), 0u);
}

// Vertex indices that crowd a hash table (powers of two apart, both signs, the extremes)
// are each found at their entry, none is added twice, and the graph takes no more than
// its capacity.
TEST(RepairHoles, BoundaryGraphFindsEachVertexAmongCrowdedIndices)
{
    const int32_t capacity = 1000;
    EdgeGraph graph(capacity, 2, nullptr);
    std::vector<int32_t> ids;
    for (int32_t k = 0; k < 990; ++k) ids.push_back((k % 2 ? -1 : 1) * (k / 2) * 1024);
    ids.insert(ids.end(), {1, -1, 2147483647, -2147483647 - 1, 4096 * 1024, 7});
    std::map<int32_t, int32_t> expected;
    for (int32_t id : ids) {
        graph.addVertex(id);
        expected.emplace(id, static_cast<int32_t>(expected.size()));
    }
    graph.addVertex(1024);  // already there
    ASSERT_EQ(graph.m_vertexCount, static_cast<int32_t>(expected.size()));
    for (int32_t extra = 0; extra < 20; ++extra) graph.addVertex(3 + 1024 * extra);
    EXPECT_EQ(graph.m_vertexCount, capacity);
    for (const auto& e : expected) {
        EXPECT_EQ(graph.entryOf(e.first), e.second) << e.first;
        EXPECT_EQ(graph.m_entries[static_cast<size_t>(e.second)].vertex, e.first);
    }
    EXPECT_EQ(graph.entryOf(3 + 1024 * 19), -1);  // past the capacity
    EXPECT_EQ(graph.entryOf(1025), -1);
    EXPECT_TRUE(graph.addEdge(-2147483647 - 1, 2147483647, 0, 0));
    EXPECT_FALSE(graph.addEdge(1025, 1024, 1, 0));
    EXPECT_NE(graph.findNode(graph.entryOf(2147483647), graph.entryOf(-2147483647 - 1)), nullptr);
}

// A search after the model changed sees the rims of the earlier search too: the marks the
// first boundary walk left do not hide their vertices.
TEST(RepairHoles, SecondSearchAfterAnEditFindsEveryRim)
{
    const int segments = 12;
    TestMesh sphere = makeSphere(10, segments, 3.0f);
    for (int s = segments - 1; s >= 0; --s) sphere.removeFace(static_cast<size_t>(s));  // the top cap
    auto m = repairModelOf(sphere);
    ASSERT_EQ(m->findHole(), 1u);
    EXPECT_EQ(m->m_holes[0].size(), static_cast<size_t>(segments));
    // Two neighbouring faces away from the first rim: a hole of four corners.
    Face* f = nullptr;
    for (Face* g : m->m_faces)
        if (g->vertexIds[0] > 4 * segments && g->vertexIds[1] > 4 * segments && g->vertexIds[2] > 4 * segments) {
            f = g;
            break;
        }
    ASSERT_NE(f, nullptr);
    Face* g = m->face(f->adjFaceIds[0]);
    f->flags |= FLAG_DELETED;
    g->flags |= FLAG_DELETED;
    m->updateAdjFaceForDelFace({static_cast<uint32_t>(f->id), static_cast<uint32_t>(g->id)});
    ASSERT_EQ(m->findHole(), 2u);
    std::multiset<size_t> sizes;
    for (const IdVector& loop : m->m_holes) sizes.insert(loop.size());
    EXPECT_EQ(sizes, (std::multiset<size_t>{4, static_cast<size_t>(segments)}));
}

// The four corners of a cube's missing top cost the same; of equal ears the one latest in
// the hole's loop is cut first, so the closing faces share the diagonal from the loop's
// first corner to its third.
TEST(RepairHoles, EqualEarsAreCutLatestInTheLoopFirst)
{
    TestMesh cube = makeCube(2.0f);
    cube.removeFace(3);
    cube.removeFace(2);
    auto m = repairModelOf(cube);
    ASSERT_EQ(m->findHole(), 1u);
    const IdVector loop = m->m_holes[0];
    ASSERT_EQ(loop.size(), 4u);
    const size_t before = m->m_faces.size();
    EXPECT_EQ(m->fillHole(), 0u);
    ASSERT_EQ(m->m_faces.size(), before + 2);
    for (size_t f = before; f < before + 2; ++f) {
        SCOPED_TRACE(f);
        const Face* face = m->m_faces[f];
        EXPECT_TRUE(face->hasVertex(static_cast<int32_t>(loop[0])));
        EXPECT_TRUE(face->hasVertex(static_cast<int32_t>(loop[2])));
    }
    EXPECT_TRUE(closedAndOriented(liveIndices(*m)));
}

TEST(RepairHoles, LargeHoleIsOneLoopOfItsRim)
{
    const int segments = 10;
    TestMesh sphere = makeSphere(8, segments, 2.0f);
    for (int s = segments - 1; s >= 0; --s) sphere.removeFace(static_cast<size_t>(s));
    auto m = repairModelOf(sphere);
    EXPECT_EQ(m->findHole(), 1u);
    const IdVector& loop = m->m_holes[0];
    ASSERT_EQ(loop.size(), static_cast<size_t>(segments));
    std::set<uint32_t> rim(loop.begin(), loop.end());
    for (uint32_t v = 1; v <= static_cast<uint32_t>(segments); ++v) EXPECT_TRUE(rim.count(v)) << v;
}

TEST(RepairHoles, CheckHoleIgnoresSliversAndCountsThreeFaceEdges)
{
    // A boundary loop whose corners are collinear: a sliver, not a real hole.
    TestMesh line;
    line.addVertex(0, 0, 0);
    line.addVertex(1, 0, 0);
    line.addVertex(2, 0, 0);
    line.addFace(0, 1, 2);
    auto s = repairModelOf(line);
    std::vector<float> segments;
    EXPECT_FALSE(s->checkHole(segments));
    EXPECT_TRUE(segments.empty());

    TestMesh fin = makeSphere(6, 6, 1.0f);
    const uint32_t tip = fin.addVertex(5, 5, 5);
    fin.addFace(fin.indices[0], fin.indices[1], tip);
    auto f = repairModelOf(fin);
    EXPECT_TRUE(f->checkHole(segments));
    // The fin's two free edges and the three-face edge.
    EXPECT_EQ(f->m_boundaryEdges.size(), 3u);
    EXPECT_EQ(segments.size(), 18u);
}

TEST(RepairHoles, ExistingFaceLookupMatchesFourOrdersOnly)
{
    TestMesh t = makeTriangle();
    auto m = repairModelOf(t);
    const auto& faces = m->vertex(0)->faceIds;
    EXPECT_EQ(m->getExistFace(faces, 0, 1, 2), 0);
    EXPECT_EQ(m->getExistFace(faces, 0, 2, 1), 0);
    EXPECT_EQ(m->getExistFace(faces, 2, 1, 0), 0);
    EXPECT_EQ(m->getExistFace(faces, 1, 0, 2), 0);
    EXPECT_EQ(m->getExistFace(faces, 2, 0, 1), -1); // stored as (b, c, a)
    EXPECT_EQ(m->getExistFace(faces, 1, 2, 0), -1);
    EXPECT_EQ(m->getExistEdge(m->vertex(0)->edgeIds, 1, 0), m->m_faces[0]->edgeIds[0]);
    EXPECT_EQ(m->getExistEdge(m->vertex(0)->edgeIds, 1, 2), -1);
}

// ---- hole filling -----------------------------------------------------------------------

TEST(RepairFillHole, CornerCosinesAreTheTrueAngles)
{
    TestMesh t = makeTriangle(2.0f, 1.0f);
    auto m = repairModelOf(t);
    const Face* f = m->m_faces[0];
    EXPECT_NEAR(m->getCornerCosVal(f, 0), 0.0f, 1e-6);
    EXPECT_NEAR(m->getCornerCosVal(f, 1), 2.0f / std::sqrt(5.0f), 1e-6);
    EXPECT_NEAR(m->getCornerCosVal(f, 2), 1.0f / std::sqrt(5.0f), 1e-6);
    EXPECT_EQ(m->getCornerCosVal(f, 7), 0.0f);
    m->calVertexNormalAngleAverage(0);
    EXPECT_EQ(m->vertex(0)->normal, Vector3(0, 0, 1));
}

TEST(RepairFillHole, HoleWhoseEarsAllHaveCoincidingNeighboursStaysOpen)
{
    // The loop a-b-a'-b' with a, a' and b, b' at one place each: every corner's two
    // neighbours coincide, so no ear can be cut.
    TestMesh t;
    t.addVertex(0, 0, 0);
    t.addVertex(1, 0, 0);
    t.addVertex(0, 0, 0);
    t.addVertex(1, 0, 0);
    for (uint32_t k = 0; k < 4; ++k) {
        const uint32_t out = t.addVertex(0.5f, k < 2 ? -1.0f : 1.0f, static_cast<float>(k));
        t.addFace((k + 1) % 4, k, out);
    }
    auto m = repairModelOf(t);
    const size_t faces = m->m_faces.size();
    FillHole filler(m.get(), {{0, 1, 2, 3}});
    ASSERT_EQ(filler.holeLists().size(), 1u);
    EXPECT_EQ(filler.fillAllHole(false), 0);
    EXPECT_TRUE(filler.newFaces().empty());
    EXPECT_EQ(m->m_faces.size(), faces);
}

TEST(RepairFillHole, LoopWithoutItsBoundaryEdgesIsSkipped)
{
    auto m = repairModelOf(makeCube());
    FillHole filler(m.get(), {{0, 1, 3}});
    EXPECT_TRUE(filler.holeLists().empty());
    EXPECT_EQ(filler.fillAllHole(false), 0);
}
