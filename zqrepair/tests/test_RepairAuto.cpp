// The automatic repair as a caller sees it: the pipeline, its progress, the write-back and
// broken meshes judged by the test's own checker.
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "RepairTestUtil.h"

using namespace zqrepair;

namespace {

// Runs RepairModel::repairAuto end to end and judges the written mesh with the test's own
// checkers. The model is built from a mesh record, repaired into a separate _s_mesh_data, and then
// compared for face sets, closure, orientation, unit normals and volume. Return codes seen here
// are 0 for success, −1 when construction rejected the input, and 1 when the repair would leave no
// face; in the last two cases the output record is left as it was. The progress callback receives
// fixed percentages together with the caller's user pointer. Broken spheres are built by removing,
// flipping or adding faces, and the expected face counts follow from how holes are filled.
struct ProgressLog {
    std::vector<int> percents;
    std::vector<void*> users;
};

void logProgress(int percent, void* user)
{
    // The callback receives the same pointer that was given to repairAuto, so it is cast back to
    // the log and also stored, letting the test check that the pointer reached every call.
    ProgressLog* log = static_cast<ProgressLog*>(user);
    log->percents.push_back(percent);
    log->users.push_back(user);
}

_s_mesh_data repairOf(const TestMesh& mesh, int* code = nullptr)
{
    // No callback and no user pointer are passed, so this runs the repair silently; code stays
    // untouched when it is null.
    RepairModel model(mesh.record());
    _s_mesh_data out;
    const int r = model.repairAuto(out, nullptr, nullptr);
    if (code) *code = r;
    return out;
}

// Faces (as sorted vertex triples) of a list.
std::multiset<std::vector<uint32_t>> faceSet(const std::vector<uint32_t>& indices)
{
    std::multiset<std::vector<uint32_t>> out;
    // Stopping at f + 2 < size skips a trailing partial triple.
    for (size_t f = 0; f + 2 < indices.size(); f += 3) {
        std::vector<uint32_t> t{indices[f], indices[f + 1], indices[f + 2]};
        // Sorting each triple makes the comparison blind to winding and rotation. The multiset
        // keeps duplicate faces, so a twin is counted.
        std::sort(t.begin(), t.end());
        out.insert(t);
    }
    return out;
}

void expectWellFormed(const _s_mesh_data& out, const TestMesh& in)
{
    ASSERT_EQ(out.indices.size() % 3, 0u);
    // Each face writes one three-float normal, so normals and indices have the same length.
    ASSERT_EQ(out.normals.size(), out.indices.size());
    EXPECT_EQ(out.vertices.size(), in.vertices.size());
    for (size_t i = 0; i < in.vertices.size() && i < out.vertices.size(); ++i) {
        // NaN never equals itself, so two NaN coordinates are treated as the same.
        const bool same = out.vertices[i] == in.vertices[i] || (std::isnan(out.vertices[i]) && std::isnan(in.vertices[i]));
        if (!same) {
            ADD_FAILURE() << "vertex coordinate " << i << " changed";
            break;
        }
    }
    // Every index must name one of the output's vertices, which are three floats each.
    for (uint32_t i : out.indices) ASSERT_LT(i, out.vertices.size() / 3);
}

} // namespace

TEST(RepairAuto, ReportsEveryStageWithTheUserPointer)
{
    ProgressLog log;
    RepairModel model(makeCube().record());
    _s_mesh_data out;
    EXPECT_EQ(model.repairAuto(out, &logProgress, &log), 0);
    // Six stage reports, 10 to 60, are followed by 100 at the end.
    EXPECT_EQ(log.percents, (std::vector<int>{10, 20, 30, 40, 50, 60, 100}));
    for (void* u : log.users) EXPECT_EQ(u, &log);
    _s_mesh_data quiet;
    RepairModel again(makeCube().record());
    EXPECT_EQ(again.repairAuto(quiet, nullptr, nullptr), 0);
    // Passing no callback must not change the result.
    EXPECT_EQ(quiet.indices, out.indices);
}

TEST(RepairAuto, BadIndexLeavesTheResultUntouched)
{
    TestMesh mesh = makeCube();
    mesh.addFace(0, 3, 8);
    RepairModel model(mesh.record());
    // An index past the vertices makes construction fail, which leaves no model.
    EXPECT_EQ(model.m_model, nullptr);
    _s_mesh_data out;
    out.vertices = {1, 2, 3};
    out.indices = {0, 0, 0};
    out.normals = {0, 0, 1};
    ProgressLog log;
    // Without a model, repairAuto returns −1 before reporting any progress or writing any field of
    // out.
    EXPECT_EQ(model.repairAuto(out, &logProgress, &log), -1);
    EXPECT_EQ(out.vertices, (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(out.indices, (std::vector<uint32_t>{0, 0, 0}));
    EXPECT_TRUE(log.percents.empty());
    std::vector<float> segments{1};
    EXPECT_FALSE(model.checkModel(segments));
}

TEST(RepairAuto, CleanCubeComesBackInConstructionOrderWithRecomputedNormals)
{
    TestMesh cube = makeCube();
    _s_mesh_data in = cube.record();
    // Every input normal is set to 7, so unit-length output normals show that they were
    // recomputed.
    in.normals.assign(in.normals.size(), 7.0f); // input normals are not used
    RepairModel model(in);
    _s_mesh_data out;
    out.indices = {5, 5, 5}; // a reused record is emptied first
    ASSERT_EQ(model.repairAuto(out, nullptr, nullptr), 0);
    expectWellFormed(out, cube);
    EXPECT_EQ(faceSet(out.indices), faceSet(cube.indices));
    EXPECT_TRUE(closedAndOriented(out.indices));
    // Sorted by largest, then middle, then smallest index.
    for (size_t f = 3; f < out.indices.size(); f += 3) {
        std::vector<uint32_t> a(out.indices.begin() + f - 3, out.indices.begin() + f);
        std::vector<uint32_t> b(out.indices.begin() + f, out.indices.begin() + f + 3);
        // Reverse iterators sort each face in descending order, so comparing them checks the
        // (largest, middle, smallest) order of consecutive faces.
        std::sort(a.rbegin(), a.rend());
        std::sort(b.rbegin(), b.rend());
        EXPECT_LE(a, b);
    }
    for (size_t f = 0; f < out.normals.size() / 3; ++f) {
        const float len = std::sqrt(out.normals[3 * f] * out.normals[3 * f] + out.normals[3 * f + 1] * out.normals[3 * f + 1] +
                                    out.normals[3 * f + 2] * out.normals[3 * f + 2]);
        EXPECT_NEAR(len, 1.0f, 1e-6);
    }
}

// A square pyramid of six faces (two for the base), outward.
TestMesh makePyramid(float x = 0)
{
    TestMesh m;
    m.addVertex(x, 0, 0);
    m.addVertex(x + 2, 0, 0);
    m.addVertex(x + 2, 2, 0);
    m.addVertex(x, 2, 0);
    m.addVertex(x + 1, 1, 2);
    // The two base faces are wound to face −z and the four sides face outward; x shifts the whole
    // pyramid.
    m.addFace(0, 2, 1);
    m.addFace(0, 3, 2);
    m.addFace(0, 1, 4);
    m.addFace(1, 2, 4);
    m.addFace(2, 3, 4);
    m.addFace(3, 0, 4);
    return m;
}

// A closed piece is a sound part however few its faces: it comes out whole, while a small
// open piece beside it still goes.
TEST(RepairAuto, SmallClosedPartsComeOutWhole)
{
    TestMesh beside = makePyramid();
    TestMesh open = makeTetrahedron(0.5f);
    open.removeFace(3);
    // Every third float is an x coordinate, so this moves the open piece 20 units along x, away
    // from the pyramid.
    for (size_t i = 0; i < open.vertices.size(); i += 3) open.vertices[i] += 20.0f;
    appendMesh(beside, open);
    struct Case {
        const char* name;
        TestMesh mesh;
        size_t faces;  // the closed part's
    } cases[] = {
        {"tetrahedron", makeTetrahedron(), 4},
        {"pyramid of six faces", makePyramid(), 6},
        {"pyramid beside an open piece", beside, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int code = -5;
        const _s_mesh_data out = repairOf(c.mesh, &code);
        EXPECT_EQ(code, 0);
        expectWellFormed(out, c.mesh);
        // The closed part comes first in each mesh, so its faces are the first 3·faces indices.
        const std::vector<uint32_t> closedPart(c.mesh.indices.begin(), c.mesh.indices.begin() + 3 * c.faces);
        EXPECT_EQ(faceSet(out.indices), faceSet(closedPart));
    }
}

// A repair that would leave no face (only open fragments) keeps the model as it was and
// says that nothing was repaired: `result` is not touched.
TEST(RepairAuto, RepairThatWouldLeaveNoFaceChangesNothing)
{
    TestMesh fragments = makeTetrahedron();
    fragments.removeFace(0);
    const uint32_t a = fragments.addVertex(9, 0, 0), b = fragments.addVertex(10, 0, 0), c = fragments.addVertex(9, 1, 0);
    fragments.addFace(a, b, c);
    RepairModel model(fragments.record());
    _s_mesh_data out;
    out.vertices = {7.0f};
    out.indices = {1, 2, 3};
    // The input holds only an open tetrahedron and a lone triangle, so no face would be left; the
    // code is 1 and out keeps its old contents.
    EXPECT_EQ(model.repairAuto(out, nullptr, nullptr), 1);
    EXPECT_EQ(out.vertices, std::vector<float>{7.0f});
    EXPECT_EQ(out.indices, (std::vector<uint32_t>{1, 2, 3}));
}

TEST(RepairAuto, DuplicateFaceSurvivesConstructionNextToItsTwin)
{
    TestMesh sphere = makeSphere(8, 12, 1.0f);
    // The first face is added again with the same index order.
    sphere.addFace(sphere.indices[0], sphere.indices[1], sphere.indices[2]);
    RepairModel model(sphere.record());
    const ModelRepairData& m = *model.m_model;
    ASSERT_EQ(m.m_faces.size(), sphere.faceCount());
    int twins = 0;
    for (size_t i = 1; i < m.m_faces.size(); ++i) {
        const Face* a = m.m_faces[i - 1];
        const Face* b = m.m_faces[i];
        // std::equal compares in order, so a twin counts only if it kept the same winding and
        // start; the sort places it right next to the original.
        if (std::equal(a->vertexIds, a->vertexIds + 3, b->vertexIds)) ++twins;
    }
    EXPECT_EQ(twins, 1);
}

namespace {

struct Broken {
    const char* name;
    TestMesh mesh;
    size_t expectedFaces;
    // The repaired volume must stay within a narrow band below this.
    double intactVolume;
};

TestMesh withFacesRemoved(TestMesh m, std::vector<size_t> faces)
{
    // Removing from the highest index down keeps the lower indices valid while faces are erased.
    std::sort(faces.rbegin(), faces.rend());
    for (size_t f : faces) m.removeFace(f);
    return m;
}

} // namespace

TEST(RepairAuto, BrokenSpheresComeBackClosedAndOriented)
{
    const int rings = 24, segments = 32;
    const TestMesh sphere = makeSphere(rings, segments, 10.0f);
    const double volume = signedVolume(sphere.vertices, sphere.indices);
    ASSERT_TRUE(closedAndOriented(sphere.indices));
    ASSERT_GT(volume, 0.0);
    // The first ring is a cap of `segments` faces, and each later ring is a band of 2·segments.
    // With 32 segments, band(1) = 32 and band(5) = 32 + 64·4 = 288.
    auto band = [&](int ring) { return static_cast<size_t>(segments + 2 * segments * (ring - 1)); };

    std::vector<Broken> cases;
    cases.push_back({"one missing face", withFacesRemoved(sphere, {band(5) + 3}), sphere.faceCount(), volume});
    cases.push_back({"a few missing faces", withFacesRemoved(sphere, {band(10), band(10) + 1, band(10) + 2, band(10) + 3}),
                     sphere.faceCount(), volume});
    {
        std::vector<size_t> many;
        for (int r = 8; r < 11; ++r)
            for (int s = 0; s < 8; ++s) many.push_back(band(r) + s);
        // Four segments of three bands: six inner vertices lose all their faces, and the hole
        // of n corners is closed by n - 2 faces, two per lost vertex fewer than were there.
        cases.push_back({"many missing faces", withFacesRemoved(sphere, many), sphere.faceCount() - 2 * 6, volume});
    }
    {
        TestMesh flipped = sphere;
        // Every 97th face from face 40 on is flipped: 40, 137, 234 and so on.
        for (size_t f = 40; f < flipped.faceCount(); f += 97) flipped.flipFace(f);
        cases.push_back({"scattered flipped faces", flipped, sphere.faceCount(), volume});
    }
    {
        TestMesh fin = sphere;
        const size_t f = band(12) + 5;
        const uint32_t a = fin.indices[3 * f], b = fin.indices[3 * f + 1];
        const uint32_t tip = fin.addVertex(30, 30, 30);
        // The new face leaves edge a–b toward a far point, giving that edge three faces. The
        // expected count equals the intact sphere, so the fin must go.
        fin.addFace(a, b, tip);
        cases.push_back({"a fin on an edge", fin, sphere.faceCount(), volume});
    }
    {
        TestMesh spike = withFacesRemoved(sphere, {band(14) + 7, band(14) + 8});
        // A thin spike hinged on one edge of the hole's rim.
        const size_t rim = band(14) + 6;
        const uint32_t a = spike.indices[3 * rim + 1], b = spike.indices[3 * rim + 2];
        const float* pa = &spike.vertices[3 * a];
        const float* pb = &spike.vertices[3 * b];
        // The tip lies at three times the rim edge's midpoint; the two removed faces are expected
        // to come back and the spike to be dropped, keeping the sphere's face count.
        const uint32_t tip = spike.addVertex((pa[0] + pb[0]) * 0.5f * 3.0f, (pa[1] + pb[1]) * 0.5f * 3.0f,
                                             (pa[2] + pb[2]) * 0.5f * 3.0f);
        spike.addFace(b, a, tip);
        cases.push_back({"a thin spike on a hole's rim", spike, sphere.faceCount(), volume});
    }
    {
        TestMesh frag = withFacesRemoved(sphere, {band(3) + 2});
        TestMesh small = makeTetrahedron(0.5f);  // open: a closed piece is a part, no fragment
        small.removeFace(3);
        TestMesh moved = small;
        for (size_t i = 0; i < moved.vertices.size(); i += 3) moved.vertices[i] += 20.0f;
        appendMesh(frag, moved);
        const uint32_t a = frag.addVertex(25, 0, 0), b = frag.addVertex(26, 0, 0), c = frag.addVertex(25, 1, 0);
        // The open tetrahedron and the lone triangle are fragments to drop, and the one-face hole
        // of three corners is closed by a single face, so the count matches the intact sphere.
        frag.addFace(a, b, c);
        cases.push_back({"fragments beside it", frag, sphere.faceCount(), volume});
    }

    for (const Broken& c : cases) {
        SCOPED_TRACE(c.name);
        int code = -5;
        const _s_mesh_data out = repairOf(c.mesh, &code);
        ASSERT_EQ(code, 0);
        expectWellFormed(out, c.mesh);
        std::string why;
        EXPECT_TRUE(closedAndOriented(out.indices, &why)) << why;
        EXPECT_EQ(out.indices.size() / 3, c.expectedFaces);
        const double v = signedVolume(out.vertices, out.indices);
        // The repaired volume may not exceed the intact one by more than 0.01% and must keep over
        // 98% of it.
        EXPECT_LE(v, c.intactVolume * 1.0001);
        EXPECT_GT(v, c.intactVolume * 0.98);
    }
}

TEST(RepairAuto, FilledHoleOfNCornersGainsNMinusTwoFaces)
{
    const int segments = 16;
    TestMesh sphere = makeSphere(12, segments, 5.0f);
    // Remove the top cap: a hole of `segments` corners.
    TestMesh open = withFacesRemoved(sphere, [&] {
        std::vector<size_t> cap;
        for (int s = 0; s < segments; ++s) cap.push_back(static_cast<size_t>(s));
        return cap;
    }());
    RepairModel model(open.record());
    ModelRepairData& m = *model.m_model;
    // Removing the 16 cap faces strips every face from the pole, leaving one hole whose rim has 16
    // corners.
    EXPECT_EQ(m.findHole(), 1u);
    ASSERT_EQ(m.m_holes.size(), 1u);
    EXPECT_EQ(m.m_holes[0].size(), static_cast<size_t>(segments));
    const uint32_t before = m.getFacesCount();
    EXPECT_EQ(m.fillHole(), 0u);
    // A hole of n corners is triangulated with n − 2 faces, so 16 corners add 14.
    EXPECT_EQ(m.getFacesCount(), before + segments - 2);
    EXPECT_TRUE(closedAndOriented(liveIndices(m)));
}

TEST(RepairAuto, BadInputGivesAClearResult)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        TestMesh mesh;
        int code;
    };
    std::vector<Case> cases;
    cases.push_back({"empty mesh", TestMesh(), 0});
    {
        TestMesh one;
        one.addVertex(0, 0, 0);
        one.addVertex(1, 0, 0);
        one.addVertex(0, 1, 0);
        one.addFace(0, 1, 2);
        // One face is a fragment, so nothing would be left and the code is 1.
        cases.push_back({"one face", one, 1});  // a fragment: nothing would be left
    }
    {
        TestMesh rep = makeCube();
        rep.addFace(1, 1, 1);
        rep.addFace(2, 2, 5);
        // Both added faces repeat an index, so they are dropped at construction and the cube
        // repairs normally.
        cases.push_back({"repeated indices", rep, 0});
    }
    {
        TestMesh past = makeCube();
        past.addFace(1, 2, 100);
        cases.push_back({"an index past the vertices", past, -1});
    }
    // Each bad value goes into one coordinate, and its negation into another, of a sphere with a
    // hole; the repair must still return 0 with well-formed output.
    for (float bad : {nan, inf, -inf, 3e38f}) {
        TestMesh sphere = makeSphere(8, 10, 1.0f);
        sphere.vertices[3 * 5] = bad;
        // For NaN, the negation is still NaN.
        sphere.vertices[3 * 30 + 2] = -bad;
        sphere.removeFace(20);
        cases.push_back({"odd coordinates", sphere, 0});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int code = 7;
        const _s_mesh_data out = repairOf(c.mesh, &code);
        EXPECT_EQ(code, c.code);
        if (code == 0) expectWellFormed(out, c.mesh);
    }
}

TEST(RepairAuto, CheckModelFindsRealBoundaryLoops)
{
    const TestMesh closed = makeSphere(8, 10, 1.0f);
    std::vector<float> segments{9};
    RepairModel whole(closed.record());
    // A closed mesh reports no boundary, and the pre-filled segments vector is cleared.
    EXPECT_FALSE(whole.checkModel(segments));
    EXPECT_TRUE(segments.empty());
    TestMesh holed = closed;
    holed.removeFace(25);
    RepairModel open(holed.record());
    EXPECT_TRUE(open.checkModel(segments));
    // Each boundary edge is written as two endpoints of three floats, and one removed face opens
    // three edges, giving 18 floats.
    EXPECT_EQ(segments.size(), 18u); // three boundary edges of six floats
    // checkModel only reports boundary edges and does not fill the model's hole list.
    EXPECT_TRUE(open.m_model->m_holes.empty());
}
