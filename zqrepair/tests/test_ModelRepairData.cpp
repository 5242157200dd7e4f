// Construction of the repair model and the link upkeep every stage uses.
#include <type_traits>

#include <gtest/gtest.h>

#include "RepairTestUtil.h"

using namespace zqrepair;

// Checks how ModelRepairData is built from a raw mesh record and how its face, edge and vertex
// links are kept up to date when faces are deleted and added back. The helpers from RepairTestUtil
// build small meshes, construct the model and cross-check every link. Construction drops
// degenerate faces and throws on out-of-range indices. It sorts faces by their largest, then
// middle, then smallest index, and turns a face whose normal opposes all of its neighbours. The
// deletion and addition tests call the update methods in a fixed order on one model, so each step
// depends on the one before it.
TEST(RepairModelData, ClosedTetrahedronHasFullTopology)
{
    auto m = repairModelOf(makeTetrahedron());
    ASSERT_EQ(m->m_vertices.size(), 4u);
    ASSERT_EQ(m->m_faces.size(), 4u);
    // Four vertices, six edges and four faces satisfy V − E + F = 2, as a closed tetrahedron must.
    ASSERT_EQ(m->m_edges.size(), 6u);
    for (const Edge* e : m->m_edges) EXPECT_EQ(e->faceIds.size(), 2u);
    for (const Face* f : m->m_faces) {
        EXPECT_EQ(f->adjFaceIds.size(), 3u);
        EXPECT_NEAR(f->normal.length(), 1.0f, 1e-6);
    }
    for (const Vertex* v : m->m_vertices) {
        EXPECT_EQ(v->faceIds.size(), 3u);
        EXPECT_EQ(v->edgeIds.size(), 3u);
    }
    expectConsistentTopology(*m);
    // 4 faces × 3 indices gives 12 live indices.
    EXPECT_EQ(liveIndices(*m).size(), 12u);
    EXPECT_TRUE(closedAndOriented(liveIndices(*m))); // nothing turned over
}

TEST(RepairModelData, FacesAreSortedByTheirLargestIndexKeepingTheirWinding)
{
    TestMesh mesh = makeTetrahedron();
    auto m = repairModelOf(mesh);
    // Keys (max, mid, min): (0,1,2) -> 2,1,0; (0,3,1) -> 3,1,0; (0,2,3) -> 3,2,0; (1,3,2) -> 3,2,1.
    const int32_t expected[4][3] = {{0, 1, 2}, {0, 3, 1}, {0, 2, 3}, {1, 3, 2}};
    // The three faces whose largest index is 3 are ordered by their middle index. Each stored
    // triple keeps its winding, so it is not itself sorted.
    for (int f = 0; f < 4; ++f)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(m->m_faces[f]->vertexIds[k], expected[f][k]);
}

TEST(RepairModelData, DegenerateFacesAreDroppedAndReported)
{
    TestMesh mesh = makeTetrahedron();
    mesh.addFace(2, 2, 3);
    // Because the repeated index makes the face degenerate, the filter drops it before index 99 is
    // ever resolved, so no out_of_range is thrown.
    mesh.addFace(1, 1, 99); // out of range but degenerate: dropped before any lookup
    auto m = repairModelOf(mesh);
    EXPECT_EQ(m->m_faces.size(), 4u);
    // The report is compared verbatim: it counts 0 duplicates and 2 degenerate faces, for 2
    // dropped in total.
    EXPECT_EQ(m->m_message, "del depulate face:0, degenerate face:2, toatal:2");
}

TEST(RepairModelData, SameTriangleTwiceSharesItsEdges)
{
    const TestMesh mesh = makeTriangle(1.0f, 1.0f, 2);
    auto m = repairModelOf(mesh);
    ASSERT_EQ(m->m_faces.size(), 2u);
    ASSERT_EQ(m->m_edges.size(), 3u);
    for (const Edge* e : m->m_edges) EXPECT_EQ(e->faceIds.size(), 2u);
    // The twins share all three edges, yet each lists the other only once, so adjacency holds each
    // face a single time.
    EXPECT_EQ(m->m_faces[0]->adjFaceIds.size(), 1u);
    EXPECT_EQ(m->m_faces[1]->adjFaceIds.size(), 1u);
}

TEST(RepairModelData, SingleTriangle)
{
    const TestMesh mesh = makeTriangle();
    auto m = repairModelOf(mesh);
    ASSERT_EQ(m->m_faces.size(), 1u);
    EXPECT_EQ(m->m_edges.size(), 3u);
    EXPECT_TRUE(m->m_faces[0]->adjFaceIds.empty());
    EXPECT_EQ(m->m_faces[0]->normal, Vector3(0, 0, 1));
    // makeTriangle's default has unit legs, so the perimeter is 1 + 1 + √2.
    EXPECT_FLOAT_EQ(m->m_faces[0]->perimeter, 2.0f + std::sqrt(2.0f));
}

TEST(RepairModelData, IndexPastTheVerticesFailsConstruction)
{
    TestMesh mesh = makeTetrahedron();
    mesh.addFace(0, 1, 4);
    // With vertices 0 to 3, index 4 is one past the end and makes the constructor throw.
    EXPECT_THROW(ModelRepairData{mesh.record()}, std::out_of_range);
    TestMesh huge = makeTetrahedron();
    // Read as int32, 0x80000000 is negative, so the lower bound is checked as well as the upper.
    huge.addFace(0, 1, 0x80000000u); // negative as a signed id
    EXPECT_THROW(ModelRepairData{huge.record()}, std::out_of_range);
}

TEST(RepairModelData, TrailingPartialTripleIsIgnored)
{
    TestMesh mesh = makeTetrahedron();
    _s_mesh_data d = mesh.record();
    d.indices.push_back(0);
    d.indices.push_back(7); // half a face, with an index past the vertices
    d.vertices.push_back(5.0f);
    // Only whole index triples and whole coordinate triples are read: the two extra indices and
    // the lone float are ignored.
    ModelRepairData m(d);
    EXPECT_EQ(m.m_faces.size(), 4u);
    EXPECT_EQ(m.m_positions.size(), 4u);
}

TEST(RepairModelData, CheckFaceNormalTurnsOnlyAFaceOpposedToAllNeighbours)
{
    // A regular tetrahedron's neighbours meet at +1/3 even when one face is reversed.
    TestMesh tetra = makeTetrahedron();
    tetra.flipFace(0);
    auto t = repairModelOf(tetra);
    // The flipped face still has a positive dot product with each neighbour, so construction
    // leaves it reversed.
    EXPECT_FALSE(closedAndOriented(liveIndices(*t)));

    // A flat strip: the reversed inner face has dot -1 with every neighbour.
    TestMesh strip;
    for (int i = 0; i < 5; ++i) {
        strip.addVertex(static_cast<float>(i), 0, 0);
        strip.addVertex(static_cast<float>(i), 1, 0);
    }
    for (uint32_t i = 0; i < 4; ++i) {
        strip.addFace(2 * i, 2 * i + 2, 2 * i + 3);
        strip.addFace(2 * i, 2 * i + 3, 2 * i + 1);
    }
    // An inner face of the strip is flipped, so each of its neighbours has dot −1 with it; this is
    // the case construction turns back to +z.
    strip.flipFace(3);
    auto s = repairModelOf(strip);
    for (const Face* f : s->m_faces) EXPECT_EQ(f->normal, Vector3(0, 0, 1));
    expectConsistentTopology(*s);
}

TEST(RepairModelData, DeletingAndAddingBackAFaceKeepsTheLinks)
{
    auto m = repairModelOf(makeCube());
    Face* f = m->m_faces[3];
    const int32_t corners[3] = {f->vertexIds[0], f->vertexIds[1], f->vertexIds[2]};
    f->flags |= FLAG_DELETED;
    // Callers flag the face as deleted before this call; the call then detaches it from its edges,
    // its vertices and its neighbours' adjacency.
    m->updateAdjFaceForDelFace({3});
    for (int k = 0; k < 3; ++k) {
        const Edge* e = m->edge(f->edgeIds[k]);
        EXPECT_EQ(e->faceIds.size(), 1u);
        // Each edge keeps its other face, so it stays live.
        EXPECT_FALSE(e->flags & FLAG_DELETED);
        EXPECT_FALSE(m->vertex(corners[k])->faceIds.contains(3));
    }
    for (int32_t g : f->adjFaceIds) EXPECT_FALSE(m->face(g)->adjFaceIds.contains(3));

    Face* back = m->newFace(&m->m_positions, corners[0], corners[1], corners[2]);
    // The test sets the id to the new face's slot, pushes the face, and computes its normal and
    // perimeter before the topology update.
    back->id = static_cast<int32_t>(m->m_faces.size());
    m->m_faces.push_back(back);
    back->calNormal();
    m->calPerimeter(back);
    const size_t edges = m->m_edges.size();
    // The edges left with one face are flagged as boundary, and the add step is expected to reuse
    // them and clear the flag rather than create new edges.
    for (int k = 0; k < 3; ++k) m->edge(f->edgeIds[k])->flags |= EDGE_BOUNDARY;
    m->updateTopologyForAddFace({back});
    EXPECT_EQ(m->m_edges.size(), edges); // the three one-face edges are reused
    for (int k = 0; k < 3; ++k) {
        const Edge* e = m->edge(back->edgeIds[k]);
        EXPECT_EQ(e->faceIds.size(), 2u);
        EXPECT_FALSE(e->flags & EDGE_BOUNDARY);
    }
    EXPECT_EQ(back->adjFaceIds.size(), 3u);
    expectConsistentTopology(*m);
    EXPECT_TRUE(closedAndOriented(liveIndices(*m)));
}

TEST(RepairModelData, DeletingTheOnlyFaceOfAnEdgeMarksTheEdgeDeleted)
{
    const TestMesh mesh = makeTriangle();
    auto m = repairModelOf(mesh);
    Face* f = m->m_faces[0];
    f->flags |= FLAG_DELETED;
    // Each edge loses its only face, so it is flagged as deleted.
    m->updateAdjFaceForDelFace({0});
    for (int k = 0; k < 3; ++k) {
        const Edge* e = m->edge(f->edgeIds[k]);
        EXPECT_TRUE(e->flags & FLAG_DELETED);
        // Edge k joins corners k and k+1; the test expects it to leave the list of corner k while
        // corner k+1 still lists it.
        EXPECT_FALSE(m->vertex(f->vertexIds[k])->edgeIds.contains(e->id));
        EXPECT_TRUE(m->vertex(f->vertexIds[(k + 1) % 3])->edgeIds.contains(e->id));
    }
    // A face id past the end throws out_of_range rather than being skipped.
    EXPECT_THROW(m->updateAdjFaceForDelFace({7}), std::out_of_range);
}

TEST(RepairModelData, DestroyedThroughItsBaseAndClearedWithoutDanglingPicks)
{
    // ModelRepairData is held through ModelData pointers, so the base destructor must be virtual
    // for the derived records to be freed.
    static_assert(std::has_virtual_destructor<ModelData>::value, "the repair model is destroyed through its base");
    std::unique_ptr<ModelData> base(new ModelRepairData(makeCube().record()));
    base.reset(); // frees the records (the sanitizer run reports any leak)

    auto m = repairModelOf(makeCube());
    m->m_pickedFace = m->m_faces[2];
    m->m_pickedVertices = {1, 2};
    m->clear();
    EXPECT_EQ(m->m_pickedFace, nullptr);
    EXPECT_TRUE(m->m_pickedVertices.empty());
    // With nothing picked, the info string is the literal "no picked".
    EXPECT_EQ(m->getPickedFaceInfo(), "no picked");
    EXPECT_TRUE(m->m_faces.empty());
    EXPECT_TRUE(m->m_positions.empty());
}

TEST(RepairModelData, OppositeCornerQueries)
{
    TestMesh mesh;
    mesh.addVertex(0, 0, 0);
    mesh.addVertex(1, 0, 0);
    mesh.addVertex(0.5f, 1, 0);
    mesh.addFace(0, 1, 2);
    auto m = repairModelOf(mesh);
    Face* f = m->m_faces[0];
    // Edge 0 runs from (0,0) to (1,0), whose opposite corner is (0.5,1). The vectors to the ends
    // are (−0.5,−1) and (0.5,−1), giving a dot of 0.75 and squared lengths of 1.25 each, so the
    // cosine is 0.6.
    EXPECT_NEAR(m->calOppositeCornerCos(f, f->edgeIds[0]), 0.6f, 1e-6);
    EXPECT_EQ(m->getOppositeCornerPos(f, f->edgeIds[0]), Vector3(0.5f, 1, 0));
    // An edge id not on the face gives 0 and the origin instead of throwing.
    EXPECT_EQ(m->calOppositeCornerCos(f, 99), 0.0f);
    EXPECT_EQ(m->getOppositeCornerPos(f, 99), Vector3(0, 0, 0));
}
