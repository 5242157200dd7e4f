/*
 * Checks the Simple3DObject mesh builders against geometry computed independently in this file.
 * Each shape in a table is built through its factory and checked for several things: vertex, index
 * and normal counts; indices in range; a closed shell in which each directed edge has exactly one
 * reverse partner; unit normals matching the corner order; a signed volume near a closed-form
 * value; and the mesh's bounding box. Further tests pin the cylinder's vertex and normal layout,
 * the sphere poles, the torus start point and a tower built with zero base height.
 */
#include <cmath>
#include <functional>
#include <map>
#include <utility>

#include <gtest/gtest.h>

#include "Math.h"
#include "Simple3DObject.h"

using namespace zqmesh;

namespace {

// Volume enclosed by the mesh, positive when the corners wind counter-clockwise from outside.
double signedVolume(const Mesh& m)
{
    // Accumulated in double so that large positive and negative tetrahedron terms cancel without
    // float rounding.
    double sum = 0;
    // The bound t + 2 < size ignores a trailing incomplete triple, and an empty index list gives a
    // volume of 0.
    for (size_t t = 0; t + 2 < m.m_indices.size(); t += 3) {
        const Vector3& a = m.m_vertices[m.m_indices[t]];
        const Vector3& b = m.m_vertices[m.m_indices[t + 1]];
        const Vector3& c = m.m_vertices[m.m_indices[t + 2]];
        // Scalar triple product a·(b×c): six times the signed volume of the tetrahedron formed by
        // the origin and the triangle. Over a closed shell the origin's contribution cancels, so
        // the sum is the enclosed volume whatever the origin.
        sum += (double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) +
                double(a.y) * (double(b.z) * c.x - double(b.x) * c.z) +
                double(a.z) * (double(b.x) * c.y - double(b.y) * c.x));
    }
    return sum / 6;
}

// A closed, consistently wound shell walks every directed edge once and its reverse once.
void expectClosed(const Mesh& m)
{
    // Counts each ordered (from, to) corner pair. A triangle wound against its neighbours repeats
    // a directed edge, which shows up here as a count of 2.
    std::map<std::pair<uint32_t, uint32_t>, int> directed;
    for (size_t t = 0; t + 2 < m.m_indices.size(); t += 3)
        for (int c = 0; c < 3; ++c)
            ++directed[{m.m_indices[t + c], m.m_indices[t + (c + 1) % 3]}];
    for (const auto& e : directed) {
        EXPECT_EQ(e.second, 1) << "edge " << e.first.first << "->" << e.first.second;
        // An edge on an open boundary has no reverse entry, so both holes and flipped faces fail
        // here.
        auto reverse = directed.find({e.first.second, e.first.first});
        EXPECT_TRUE(reverse != directed.end() && reverse->second == 1)
            << "edge " << e.first.first << "->" << e.first.second << " has no single partner";
    }
}

// The stored normal is a unit vector along (winding = +1) or against (-1) the corners' order.
void expectNormalsFollowWinding(const Mesh& m, int winding)
{
    // A fatal assertion in a helper only returns from the helper, so a count mismatch stops the
    // loop below before it indexes past m_normals.
    ASSERT_EQ(m.m_normals.size(), m.m_indices.size() / 3);
    for (size_t t = 0; t < m.m_normals.size(); ++t) {
        // Triangle t's corners are read from indices 3t, 3t+1 and 3t+2, so the comparison uses the
        // order in which the faces are listed.
        Vector3 w = Math::calculateFaceNormal(m.m_vertices[m.m_indices[3 * t]],
                                              m.m_vertices[m.m_indices[3 * t + 1]],
                                              m.m_vertices[m.m_indices[3 * t + 2]]);
        EXPECT_NEAR(m.m_normals[t].length(), 1.0f, 1e-4f) << "triangle " << t;
        // Multiplying by winding flips the test for meshes whose normals must point against the
        // corner order, like the hollow ring below.
        EXPECT_GT(m.m_normals[t].dotProduct(w) * winding, 0.999f) << "triangle " << t;
    }
}

void expectBox(const Mesh& m, const Vector3& lo, const Vector3& hi, float tol)
{
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(m.m_aabb.min[k], lo[k], tol) << "axis " << k;
        EXPECT_NEAR(m.m_aabb.max[k], hi[k], tol) << "axis " << k;
    }
}

// Square frustum between half-widths w0 and w1 over height h.
double frustum(double w0, double w1, double h)
{
    // The cross-sections are squares of side 2w, so their areas are 4w². The prismatoid formula
    // then gives, for w0 = w1 = 1 and h = 1, 1/3 · (4 + 4 + 4) = 4, the volume of a 2 × 2 × 1 box.
    double s0 = 4 * w0 * w0, s1 = 4 * w1 * w1;
    return h / 3 * (s0 + s1 + std::sqrt(s0 * s1));
}

// Written in double here so that the expected values do not pick up float rounding from the code
// under test.
const double kPiD = 3.14159265358979;

// Regular n-gon of circumradius r.
double polygonArea(int n, double r) { return n / 2.0 * r * r * std::sin(2 * kPiD / n); }

// Stacked frustums between the latitude rings (aligned similar polygons), pyramids at the poles.
double sphereVolume(double r, int slices, int stacks)
{
    double sum = 0;
    for (int q = 0; q < stacks; ++q) {
        // Rings sit at polar angles πq/stacks, so q = 0 gives r0 = 0 and that step reduces to a
        // pyramid, h/3 · a1. For r = 1 with 4 × 4, the first step has a1 = 1 and h ≈ 0.2929,
        // giving ≈ 0.0976. The next has a0 = 1, a1 = 2 and h ≈ 0.7071, giving ≈ 1.0404, so the
        // total is about 2.276.
        double r0 = r * std::sin(kPiD * q / stacks), r1 = r * std::sin(kPiD * (q + 1) / stacks);
        double a0 = polygonArea(slices, r0), a1 = polygonArea(slices, r1);
        double h = r * (std::cos(kPiD * q / stacks) - std::cos(kPiD * (q + 1) / stacks));
        sum += h / 3 * (a0 + a1 + std::sqrt(a0 * a1));
    }
    return sum;
}

double towerVolume(double size, double base, double height, double baseHeight, double t)
{
    // A and B are the outer half-widths at the top and at the foot of the flare, and a is the
    // inner half-width above the flare for wall thickness t.
    double A = size / 2, B = base / 2, a = A - t;
    // The inner cavity starts on a floor at z = 0.1. b is the outer flare's half-width there, B −
    // (B − A) · 0.1 / baseHeight, less t. For the prime tower (10, 16, 30, 4, 1), b = 8 − 0.075 −
    // 1 = 6.925.
    double b = (B - A) * -0.1 / baseHeight + (B - t);
    // The outer solid is a flared frustum up to baseHeight plus a straight square column above it.
    // The inner cavity has the same two parts, starting at the floor height.
    double outer = frustum(B, A, baseHeight) + 4 * A * A * (height - baseHeight);
    double inner = frustum(b, a, baseHeight - 0.1) + 4 * a * a * (height - baseHeight);
    return outer - inner;
}

// One row of the table test. make builds the mesh, and the counts, winding, volume and box are
// what that mesh must show.
struct Shape {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    size_t vertices;
    size_t triangles;
    // +1 when stored normals follow the corner order, −1 when they point against it.
    int winding;
    // Expected signed volume. It is negative for the hollow ring, whose faces wind inward.
    double volume;
    double volumeTolerance; // relative
    Vector3 boxMin, boxMax;
};

} // namespace

TEST(Simple3DObject, ShapesAreClosedOutwardAndSized)
{
    // Several requested segment counts are raised by the builders. makeCylinder(5, 1, 3) yields 2
    // · (1 + 4) = 10 vertices and 4 + 4 + 8 = 16 triangles. makeSphere(1, 2, 2) yields 4 · 3 + 2 =
    // 14 vertices and 24 triangles. For the 4 × 4 torus the expected volume is 2 · (3 · 4 · 1) =
    // 24. The hollow ring's magnitude is 10 · 10 · 1 − 6 · 6 · 1 = 64.
    const Shape shapes[] = {
        {"cube", [] { return Simple3DObject::makeCube(2); }, 8, 12, 1, 8, 1e-6, {-1, -1, 0},
         {1, 1, 2}},
        {"cylinder raised to 4 segments", [] { return Simple3DObject::makeCylinder(5, 1, 3); },
         10, 16, 1, polygonArea(4, 5), 1e-5, {-5, -5, 0}, {5, 5, 1}},
        {"cut disc", [] { return Simple3DObject::makeCylinder(2, 0.2f, 64); }, 130, 256, 1,
         polygonArea(64, 2) * 0.2, 1e-5, {-2, -2, 0}, {2, 2, 0.2f}},
        {"gizmo ring", [] { return Simple3DObject::makeTorus(10, 0.5f, 16, 48); }, 768, 1536, 1,
         polygonArea(16, 0.5) * 10 * 48 * std::sin(2 * kPiD / 48), 1e-4, {-10.5f, -10.5f, -0.5f},
         {10.5f, 10.5f, 0.5f}},
        {"torus raised to 4 x 4", [] { return Simple3DObject::makeTorus(3, 1, 1, 2); }, 16, 32, 1,
         polygonArea(4, 1) * 3 * 4 * std::sin(2 * kPiD / 4), 1e-4, {-4, -4, -1}, {4, 4, 1}},
        {"sphere raised to 4 x 4", [] { return Simple3DObject::makeSphere(1, 2, 2); }, 14, 24, 1,
         sphereVolume(1, 4, 4), 1e-5, {-1, -1, -1}, {1, 1, 1}},
        {"fine sphere", [] { return Simple3DObject::makeSphere(2, 64, 32); }, 64 * 31 + 2,
         2 * 64 * 31, 1, sphereVolume(2, 64, 32), 1e-4, {-2, -2, -2}, {2, 2, 2}},
        {"hollow square ring", [] { return Simple3DObject::makeHollowCuboid(10, 2); }, 16, 32, -1,
         -64, 1e-6, {-5, -5, 0}, {5, 5, 1}},
        {"prime tower",
         [] { return Simple3DObject::makeHollowCuboidWithBase(10, 16, 30, 4, 1); }, 24, 44, 1,
         towerVolume(10, 16, 30, 4, 1), 1e-5, {-8, -8, 0}, {8, 8, 30}},
    };
    for (const Shape& s : shapes) {
        // Labels every failure in this iteration with the shape's name.
        SCOPED_TRACE(s.name);
        auto m = s.make();
        ASSERT_TRUE(m);
        EXPECT_EQ(m->m_vertices.size(), s.vertices);
        EXPECT_EQ(m->m_indices.size(), 3 * s.triangles);
        EXPECT_EQ(m->m_normals.size(), s.triangles);
        // A fatal assertion here ends the test at the first out-of-range index, before the helpers
        // below dereference vertices through it.
        for (uint32_t i : m->m_indices) ASSERT_LT(i, m->m_vertices.size());
        expectClosed(*m);
        expectNormalsFollowWinding(*m, s.winding);
        // The tolerance is relative: 1e-5 on the 4-segment cylinder's volume of 50 allows 0.0005.
        EXPECT_NEAR(signedVolume(*m), s.volume, std::fabs(s.volume) * s.volumeTolerance);
        expectBox(*m, s.boxMin, s.boxMax, 1e-4f);
    }
}

TEST(Simple3DObject, CylinderRimStartsOnXAxisAndTurnsCounterClockwise)
{
    // Three requested segments come out as four, so the layout checked below has four rim points
    // per cap.
    auto m = Simple3DObject::makeCylinder(5, 1, 3);
    const Vector3 rim[] = {{5, 0, 0}, {0, 5, 0}, {-5, 0, 0}, {0, -5, 0}};
    // Vertex 0 is the bottom centre, 1–4 the bottom rim, 5 the top centre and 6–9 the top rim.
    EXPECT_EQ(m->m_vertices[0], Vector3(0, 0, 0));
    EXPECT_EQ(m->m_vertices[5], Vector3(0, 0, 1));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        for (int k = 0; k < 3; ++k) {
            // Rim points start on +x and go +y, −x, −y, counter-clockwise seen from +z. Each
            // top-rim point is the bottom one raised by the height of 1.
            EXPECT_NEAR(m->m_vertices[1 + i][k], rim[i][k], 1e-5f);
            EXPECT_NEAR(m->m_vertices[6 + i][k], rim[i][k] + (k == 2 ? 1.0f : 0.0f), 1e-5f);
        }
    }
    // Caps first (bottom then top, explicit normals), then the sides.
    for (int t = 0; t < 4; ++t) EXPECT_EQ(m->m_normals[t], Vector3::negativeUnitZ);
    // Triangles 0–3 are the bottom cap facing −Z and 4–7 the top cap facing +Z. Exact equality
    // holds because these normals are set directly rather than computed.
    for (int t = 4; t < 8; ++t) EXPECT_EQ(m->m_normals[t], Vector3::unitZ);
}

TEST(Simple3DObject, SpherePolesAndTorusInnerEquator)
{
    auto sphere = Simple3DObject::makeSphere(3, 8, 6);
    // The north pole comes first and the south pole last, with the latitude rings between them.
    EXPECT_EQ(sphere->m_vertices.front(), Vector3(0, 0, 3));
    EXPECT_EQ(sphere->m_vertices.back(), Vector3(0, 0, -3));

    auto torus = Simple3DObject::makeTorus(10, 2, 8, 12);
    // The first torus vertex is on +x at the inner equator, major minus minor radius: 10 − 2 = 8.
    EXPECT_EQ(torus->m_vertices[0], Vector3(8, 0, 0));
}

TEST(Simple3DObject, TowerWithoutBaseHeightDividesByZero)
{
    // Size equal to base size comes with a base height of 0: no flare, floor half-width B - t.
    auto m = Simple3DObject::makeHollowCuboidWithBase(10, 10, 20, 0, 1);
    // The counts stay those of the flared tower, 24 vertices and 44 triangles, even though the
    // flare has no height.
    ASSERT_EQ(m->m_vertices.size(), 24u);
    EXPECT_EQ(m->m_indices.size(), 3u * 44);
    EXPECT_EQ(m->m_normals.size(), 44u);
    // With base height 0, every coordinate and normal must still be a finite number.
    for (const Vector3& v : m->m_vertices)
        for (int k = 0; k < 3; ++k) ASSERT_TRUE(std::isfinite(v[k]));
    for (const Vector3& n : m->m_normals)
        for (int k = 0; k < 3; ++k) ASSERT_TRUE(std::isfinite(n[k]));
    // Vertices 12–15 are the corners of the cavity floor. With no flare they sit at ±(B − t) = ±4,
    // at the floor height 0.1.
    for (int i = 12; i < 16; ++i) {
        EXPECT_FLOAT_EQ(std::fabs(m->m_vertices[i].x), 4.0f);
        EXPECT_FLOAT_EQ(std::fabs(m->m_vertices[i].y), 4.0f);
        EXPECT_FLOAT_EQ(m->m_vertices[i].z, 0.1f);
    }
    expectClosed(*m);
    // A 10 x 10 x 20 block less an 8 x 8 cavity above the 0.1 floor.
    EXPECT_NEAR(signedVolume(*m), 2000 - 64 * 19.9, 1e-2);
    expectBox(*m, {-5, -5, 0}, {5, 5, 20}, 1e-5f);
}
