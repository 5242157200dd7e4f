// Self-intersection removal through the spatial grid.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "RepairTestUtil.h"
#include "core/Intersect.h"
#include "core/SpatialHash.h"

using namespace zqrepair;

namespace {

// Every crossing pair of live faces of one piece that share no edge, by brute force.
size_t crossingPairs(ModelRepairData& m)
{
    // subModel() runs before the scan so that each face's subModelId is set when the loop compares
    // it.
    m.subModel();
    size_t pairs = 0;
    for (size_t i = 0; i < m.m_faces.size(); ++i) {
        const Face* a = m.m_faces[i];
        if (a->deleted()) continue;
        for (size_t j = i + 1; j < m.m_faces.size(); ++j) {
            const Face* b = m.m_faces[j];
            // A pair counts only when both faces are live, belong to the same piece and b is not
            // in a's adjacent-face list; starting j at i + 1 counts each pair once.
            if (b->deleted() || b->subModelId != a->subModelId || a->adjFaceIds.contains(b->id)) continue;
            if (Intersect::testFaceFaceIntersection(a, b)) ++pairs;
        }
    }
    return pairs;
}

} // namespace

TEST(RepairSelfIntersect, SeparatePiecesThatOverlapAreLeftAlone)
{
    TestMesh two = makeSphere(10, 12, 2.0f);
    // The second sphere is built with an offset that makes it overlap the first, but it shares no
    // vertex with it, so the two stay separate pieces and none of their crossings count.
    appendMesh(two, makeSphere(10, 12, 2.0f, 1.5f, 0, 0));
    auto m = repairModelOf(two);
    EXPECT_EQ(m->removeSelfInterSectFace(), 0);
    EXPECT_EQ(m->getFacesCount(), two.faceCount());
    // Even when nothing is removed, every face comes back marked FACE_PROCESSED.
    for (const Face* f : m->m_faces) EXPECT_TRUE(f->flags & FACE_PROCESSED);
}

TEST(RepairSelfIntersect, PieceFoldedThroughItselfLosesOnlyCrossingFaces)
{
    // A flat sheet and a wall crossing it, joined by two bridge faces into one piece.
    TestMesh m = makeGrid(8);
    TestMesh wall = makeGrid(8);
    // Each grid vertex (x, y) becomes (4.3, x + 0.01y, y - 3.8), so the wall stands upright
    // through the sheet. For example, (2, 5) maps to (4.3, 2.05, 1.2). With integer y no wall
    // vertex lands exactly on z = 0, and x = 4.3 misses the sheet's grid lines.
    for (size_t i = 0; i < wall.vertices.size(); i += 3) {
        const float x = wall.vertices[i], y = wall.vertices[i + 1];
        wall.vertices[i] = 4.3f;
        wall.vertices[i + 1] = x + 0.01f * y;
        wall.vertices[i + 2] = y - 4.0f + 0.2f;
    }
    // This is the index of the wall's first vertex once it is appended, which the bridge faces
    // use.
    const uint32_t base = static_cast<uint32_t>(m.vertexCount());
    appendMesh(m, wall);
    // Sheet corner edge (0,0)-(1,0) and the wall's first edge joined by two faces.
    m.addFace(0, 1, base);
    m.addFace(1, base + 1, base);
    auto r = repairModelOf(m);
    const size_t before = crossingPairs(*r);
    ASSERT_GT(before, 0u);
    // Every face that crosses any non-adjacent face is recorded before removal changes the flags.
    // Here the index j also serves as the face id.
    std::vector<bool> crossing(r->m_faces.size(), false);
    for (size_t i = 0; i < r->m_faces.size(); ++i)
        for (size_t j = 0; j < r->m_faces.size(); ++j)
            if (i != j && !r->m_faces[i]->adjFaceIds.contains(static_cast<int32_t>(j)) &&
                Intersect::testFaceFaceIntersection(r->m_faces[i], r->m_faces[j]))
                crossing[i] = true;
    const int removed = r->removeSelfInterSectFace();
    EXPECT_GT(removed, 0);
    for (size_t i = 0; i < r->m_faces.size(); ++i) {
        if (!r->m_faces[i]->deleted()) continue;
        // Each deleted face must be one of those recorded as crossing something beforehand.
        EXPECT_TRUE(crossing[i]) << "face " << i << " crossed nothing";
    }
    EXPECT_EQ(crossingPairs(*r), 0u);
    for (const Face* f : r->m_faces) {
        if (f->deleted()) continue;
        // Survivors must keep no stale intersection list.
        EXPECT_TRUE(f->intersectFaceIds.empty());
    }
}

TEST(RepairSelfIntersect, OfTwoFacesCrossingOnlyEachOtherTheLargerGoes)
{
    TestMesh m = makeGrid(4);
    // Two flaps on boundary edges of the sheet, leaning over it and through each other.
    const uint32_t f = m.addVertex(1.5f, 2, 2);
    // The flap on a base of length 1 with its apex about 2.83 away has an area of about 1.41.
    m.addFace(2, 1, f); // on the edge (1,0)-(2,0)
    const uint32_t g = m.addVertex(0.5f, 1.5f, 2);
    // The flap on a base of length 1 with its apex about 4.03 away has an area of about 2.02, so
    // this is the larger one and the one expected to go.
    m.addFace(4 + 1 * 5, 4 + 2 * 5, g); // on the edge (4,1)-(4,2)
    TestMesh small = makeTetrahedron(0.2f);
    small.removeFace(3); // a small open piece that goes first and is not counted
    appendMesh(m, small);
    // Starting 12 floats from the end picks out the four tetrahedron vertices, and stepping by 3
    // shifts only their x coordinates by 50, well away from the sheet.
    for (size_t i = m.vertices.size() - 12; i < m.vertices.size(); i += 3) m.vertices[i] += 50.0f;
    auto r = repairModelOf(m);
    EXPECT_EQ(r->removeSelfInterSectFace(), 1);
    size_t flapsLeft = 0;
    for (const Face* x : r->m_faces) {
        if (x->deleted()) continue;
        if (x->hasVertex(static_cast<int32_t>(f))) ++flapsLeft;
        EXPECT_FALSE(x->hasVertex(static_cast<int32_t>(g))) << "the larger flap stays";
    }
    EXPECT_EQ(flapsLeft, 1u);
}

TEST(RepairSelfIntersect, NothingLeftToSizeAGridOver)
{
    ModelRepairData empty;
    // An empty model has nothing to size a grid over and returns 0.
    EXPECT_EQ(empty.removeSelfInterSectFace(), 0);
    TestMesh open = makeTetrahedron();
    open.removeFace(3);
    auto small = repairModelOf(open); // removed by the fragment step
    EXPECT_EQ(small->removeSelfInterSectFace(), 0);
    EXPECT_EQ(small->getFacesCount(), 0u);
}

TEST(RepairSelfIntersect, NonFiniteAndHugeCornersTakeNoPart)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The cases are NaN, infinity and a finite but huge value near the float limit.
    for (float bad : {nan, inf, 3e38f}) {
        SCOPED_TRACE(bad);
        TestMesh m = makeGrid(6);
        // This sets the z coordinate of vertex 10, and the next line sets the x coordinate of
        // vertex 20 to the negated value.
        m.vertices[3 * 10 + 2] = bad;
        m.vertices[3 * 20] = -bad;
        auto r = repairModelOf(m);
        const int removed = r->removeSelfInterSectFace();
        // Only a result between none and all faces is required here.
        EXPECT_GE(removed, 0);
        EXPECT_LE(removed, static_cast<int>(m.faceCount()));
    }
    // Every live face non-finite: no grid at all.
    TestMesh all = makeGrid(4);
    for (float& v : all.vertices) v = nan;
    auto r = repairModelOf(all);
    EXPECT_EQ(r->removeSelfInterSectFace(), 0);
}

TEST(RepairSelfIntersect, GridCellsStayInsideTheGrid)
{
    float cells[3];
    const float cube[3] = {10, 10, 10};
    BestDim(1000, cube, cells);
    // With 1000 cells over a 10 by 10 by 10 box, each axis gets 10, since 10 cubed is 1000.
    EXPECT_EQ(cells[0], 10.0f);
    EXPECT_EQ(cells[1], 10.0f);
    const float flat[3] = {10, 40, 0};
    BestDim(100, flat, cells);
    // With 100 cells over a flat 10 by 40 box, the split is 5 by 20, matching the 1:4 ratio, and
    // the zero-extent axis gets 1.
    EXPECT_EQ(cells[0], 5.0f);
    EXPECT_EQ(cells[1], 20.0f);
    EXPECT_EQ(cells[2], 1.0f);
    const float huge[3] = {std::numeric_limits<float>::infinity(), 1, 1};
    BestDim(50, huge, cells);
    // An infinite extent still leaves every axis between 1 and the requested 50 cells.
    for (float c : cells) {
        EXPECT_GE(c, 1.0f);
        EXPECT_LE(c, 50.0f);
    }
    SpatialHash g;
    g.box.add({0, 0, 0});
    g.box.add({10, 10, 10});
    for (int a = 0; a < 3; ++a) {
        g.cellCount[a] = 10;
        g.cellSize[a] = 1;
    }
    // Coordinates clamp into the ten cells: -5 goes to 0, 1e30 goes to the last cell 9, NaN goes
    // to 0, and 3.5 falls in cell 3.
    EXPECT_EQ(g.cellOf(0, -5.0f), 0);
    EXPECT_EQ(g.cellOf(0, 1e30f), 9);
    EXPECT_EQ(g.cellOf(0, std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(g.cellOf(0, 3.5f), 3);
}
