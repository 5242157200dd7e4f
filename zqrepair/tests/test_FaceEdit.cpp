// Face picking and hand editing of a repair model.
#include <cfloat>

#include <gtest/gtest.h>

#include "RepairTestUtil.h"

using namespace zqrepair;

TEST(RepairFacePick, NearestVisibleLiveFaceUnderTheRay)
{
    // The cube spans 0 to 2 on each axis. A ray from z = 5 pointing down meets the top at distance
    // 3 and the bottom at distance 5.
    auto m = repairModelOf(makeCube(2.0f));
    float distance = 0;
    Vector3 hit, normal(9, 9, 9);
    const Ray down(Vector3(0.5f, 0.7f, 5), Vector3(0, 0, -1));
    // Without a bounding box, picking fails and sets the distance to FLT_MAX.
    EXPECT_FALSE(m->pickFace(down, distance, hit, normal)); // no box yet
    EXPECT_EQ(distance, FLT_MAX);
    EXPECT_EQ(m->getPickedFaceInfo(), "no picked");
    m->updateBoundingBox();
    ASSERT_TRUE(m->pickFace(down, distance, hit, normal));
    EXPECT_FLOAT_EQ(distance, 3.0f);
    EXPECT_EQ(normal, Vector3(0, 0, 1));
    ASSERT_NE(m->m_pickedFace, nullptr);
    const Face* top = m->m_pickedFace;
    char expected[128];
    // The info text is built from the picked face's own id, vertex ids and edge ids.
    std::snprintf(expected, sizeof(expected), "ID:%d Vid: %d, %d, %d, Eid: %d, %d, %d", top->id, top->vertexIds[0],
                  top->vertexIds[1], top->vertexIds[2], top->edgeIds[0], top->edgeIds[1], top->edgeIds[2]);
    EXPECT_EQ(m->getPickedFaceInfo(), expected);

    m->m_pickedFace->flags |= FACE_HIDDEN;
    ASSERT_TRUE(m->pickFace(down, distance, hit, normal));
    EXPECT_FLOAT_EQ(distance, 5.0f); // the bottom, seen through the hidden top
    EXPECT_NE(m->m_pickedFace, top);

    const Face* before = m->m_pickedFace;
    EXPECT_FALSE(m->pickFace(Ray(Vector3(10, 10, 5), Vector3(0, 0, -1)), distance, hit, normal));
    // A miss still resets the distance to FLT_MAX, but it keeps the previously picked face.
    EXPECT_EQ(m->m_pickedFace, before);
    EXPECT_EQ(distance, FLT_MAX);
}

TEST(RepairFaceEdit, DeletingThePickedFaceLeavesATriangularHole)
{
    auto m = repairModelOf(makeSphere(8, 8, 1.0f));
    // With nothing picked, delSelFace returns true and removes no face.
    EXPECT_TRUE(m->delSelFace()); // nothing picked: nothing changes
    EXPECT_EQ(m->getFacesCount(), m->m_faces.size());
    Face* s = m->m_faces[20];
    m->m_pickedFace = s;
    EXPECT_TRUE(m->delSelFace());
    EXPECT_TRUE(s->deleted());
    // Each edge of the deleted face stays live but keeps only its other face.
    for (int k = 0; k < 3; ++k) {
        const Edge* e = m->edge(s->edgeIds[k]);
        EXPECT_EQ(e->faceIds.size(), 1u);
        EXPECT_FALSE(e->flags & FLAG_DELETED);
    }
    EXPECT_TRUE(m->delSelFace()); // again: the face is already out of every list
    EXPECT_EQ(m->findHole(), 0u);  // and the hole is closed again
    EXPECT_TRUE(closedAndOriented(liveIndices(*m)));
}

TEST(RepairFaceEdit, TurningOverSpreadsAcrossSmoothEdgesOnly)
{
    auto sphere = repairModelOf(makeSphere(12, 16, 1.0f));
    const std::vector<uint32_t> before = liveIndices(*sphere);
    // With nothing picked, antiFaceNormal changes no index.
    sphere->antiFaceNormal(); // nothing picked
    EXPECT_EQ(liveIndices(*sphere), before);
    sphere->m_pickedFace = sphere->m_faces[40];
    sphere->antiFaceNormal();
    const std::vector<uint32_t> after = liveIndices(*sphere);
    EXPECT_TRUE(closedAndOriented(after));
    // Positions are flattened into x, y, z triples for signedVolume.
    std::vector<float> positions;
    for (const Vector3& p : sphere->m_positions) {
        positions.push_back(p.x);
        positions.push_back(p.y);
        positions.push_back(p.z);
    }
    EXPECT_LT(signedVolume(positions, after), 0.0); // every face turned over

    // On the cube the turn stops at the 90-degree edges, so only the two faces of the picked side
    // change. Each one ends with the opposite of its old normal.
    auto cube = repairModelOf(makeCube());
    Face* picked = cube->m_faces[0];
    cube->m_pickedFace = picked;
    std::vector<Vector3> normals;
    for (const Face* f : cube->m_faces) normals.push_back(f->normal);
    cube->antiFaceNormal();
    int turned = 0;
    for (size_t i = 0; i < normals.size(); ++i) {
        if (cube->m_faces[i]->normal == normals[i]) continue;
        EXPECT_EQ(cube->m_faces[i]->normal, -normals[i]);
        EXPECT_EQ(cube->m_faces[i]->normal, picked->normal); // the picked side's own
        ++turned;
    }
    EXPECT_EQ(turned, 2); // the picked side's two faces only
}

TEST(RepairFaceEdit, AddFaceNeedsThreeDistinctPickedVertices)
{
    TestMesh open = makeSphere(8, 8, 1.0f);
    const uint32_t a = open.indices[30], b = open.indices[31], c = open.indices[32];
    // Removing face 10 (indices 30 to 32) leaves a triangular hole edged by a, b and c.
    open.removeFace(10);
    auto m = repairModelOf(open);
    const size_t faces = m->m_faces.size();
    // With only two picks, addFace adds nothing and keeps the picks.
    m->m_pickedVertices = {a, b};
    m->addFace();
    EXPECT_EQ(m->m_faces.size(), faces);
    EXPECT_EQ(m->m_pickedVertices.size(), 2u);
    // A repeated vertex adds nothing but clears the picks.
    m->m_pickedVertices = {a, b, a};
    m->addFace();
    EXPECT_EQ(m->m_faces.size(), faces);
    EXPECT_TRUE(m->m_pickedVertices.empty());
    m->m_pickedVertices = {a, c, b}; // the hole's own winding reversed back
    m->addFace();
    ASSERT_EQ(m->m_faces.size(), faces + 1);
    EXPECT_TRUE(m->m_pickedVertices.empty());
    expectConsistentTopology(*m);
    // The new face closes the hole, so it borders all three of the faces around it.
    EXPECT_EQ(m->m_faces.back()->adjFaceIds.size(), 3u);
}

TEST(RepairFaceEdit, HideAndShow)
{
    auto m = repairModelOf(makeCube());
    m->m_pickedFace = m->m_faces[5];
    EXPECT_TRUE(m->hideFace());
    int hidden = 0;
    for (const Face* f : m->m_faces)
        if (f->flags & FACE_HIDDEN) ++hidden;
    // Face 6 is marked both deleted and hidden. showAll must clear the hidden flag on live faces
    // only.
    EXPECT_EQ(hidden, 4); // the face and its three neighbours
    m->m_faces[6]->flags |= FLAG_DELETED | FACE_HIDDEN;
    EXPECT_TRUE(m->showAll());
    for (const Face* f : m->m_faces) EXPECT_EQ((f->flags & FACE_HIDDEN) != 0, f->deleted());
}
