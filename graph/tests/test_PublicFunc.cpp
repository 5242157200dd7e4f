/*
 * Checks the helpers in PublicFunc and ModelFunc against worked cases, each needing nothing but
 * plain maths. Covered are text and backslash path handling, sequence names, transforms of planes,
 * normals and boxes, polygon tests, OpenGL matrix layout and projection, and model boxes, groups
 * and kind casts. The projection tests share one 100 x 100 viewport and an orthographic matrix
 * under which window x = 5x + 50 and window y = 5y + 50, so every expected number can be worked by
 * hand. FixedBoxModel stands in for a model that has geometry by returning fixed model and support
 * boxes.
 */
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <regex>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "BindModel.h"
#include "MeshUtils.h"
#include "Model.h"
#include "ModelFunc.h"
#include "PublicFunc.h"
#include "SlcModel.h"
#include "TestModels.h"
#include "base/Mesh.h"

using graph::ModelFunc;
using graph::PublicFunc;
using zqmesh::AABB;
using zqmesh::Matrix3;
using zqmesh::Matrix4;
using zqmesh::Plane;
using zqmesh::Ray;
using zqmesh::Vector2;
using zqmesh::Vector3;

namespace {

// Compares each component within tol. A tolerance of 0 is passed where FLT_MAX sentinels must
// match exactly.
void expectVec(const Vector3& expected, const Vector3& actual, float tol = 1e-5f)
{
    EXPECT_NEAR(expected.x, actual.x, tol);
    EXPECT_NEAR(expected.y, actual.y, tol);
    EXPECT_NEAR(expected.z, actual.z, tol);
}

// A model with fixed model and support boxes; no geometry, no OpenGL.
class FixedBoxModel : public testutil::InertModel {
public:
    // aabb and supportAABB return these boxes unchanged. boxModel passes AABB::invalid for a model
    // without supports.
    FixedBoxModel(const AABB& box, const AABB& supportBox) : m_box(box), m_supportBox(supportBox) {}

    const AABB& aabb() const override { return m_box; }
    const AABB& supportAABB() const override { return m_supportBox; }

    Vector3 modelCenter() const override { return m_box.getCenter(); }

private:
    AABB m_box;
    AABB m_supportBox;
};

// Adds nothing to BindModel. It shows that the kind tests need the exact type while the casts
// accept subclasses.
class DerivedBindModel : public graph::BindModel {
public:
    using graph::BindModel::BindModel;
};

std::shared_ptr<graph::Model> boxModel(const AABB& box, const AABB& supportBox = AABB::invalid)
{
    return std::make_shared<FixedBoxModel>(box, supportBox);
}

// glOrtho(-10, 10, -10, 10, -100, 100), column-major: window x = 5 * x + 50 on a
// 100 x 100 viewport, and the same for y.
const double kOrtho[16] = {0.1, 0, 0, 0, 0, 0.1, 0, 0, 0, 0, -0.01, 0, 0, 0, 0, 1};
// Viewport x, y, width, height. With kOrtho a point at x = 1 has normalised x 0.1 and lands at
// (0.1 + 1) / 2 * 100 = 55.
const int kViewport[4] = {0, 0, 100, 100};

Matrix4 rotationZDegrees(float degrees)
{
    Matrix3 r;
    // Converts degrees to radians with a fixed value of pi. A positive angle turns x toward y, as
    // the box test below shows.
    r.fromAngleAxis(Vector3(0, 0, 1), degrees * 3.14159265f / 180.0f);
    return Matrix4(r);
}

}  // namespace

// ---- text and file names ----

TEST(PublicFuncTest, StringTrimReturnsACopyAndTrimsInPlace)
{
    // Compile-time check that trim of a non-const std::string returns a std::string by value.
    static_assert(std::is_same<decltype(PublicFunc::trim(std::declval<std::string&>())),
                               std::string>::value,
                  "trim of a string returns a copy");
    std::string text = " \t ab c \r\n";
    std::string copy = PublicFunc::trim(text);
    EXPECT_EQ("ab c", text);
    EXPECT_EQ("ab c", copy);
    // text is trimmed in place as well as copied, so appending to the copy must leave it as it is.
    copy += "x";
    EXPECT_EQ("ab c", text);

    // Vertical tab and form feed count as blanks, so a string of blanks trims to empty.
    std::string blank = " \v\f ";
    EXPECT_EQ("", PublicFunc::trim(blank));
    EXPECT_EQ("", blank);

    char buffer[] = "  ab ";
    // EXPECT_EQ on char pointers compares addresses: the C-string form trims in place and returns
    // the same buffer.
    EXPECT_EQ(buffer, PublicFunc::trim(buffer));
    EXPECT_STREQ("ab", buffer);
}

TEST(PublicFuncTest, FileNameAndPathSplitAtTheLastBackslash)
{
    // Only a backslash separates. With none, as in the forward-slash path, both name and folder
    // are the whole input. A trailing backslash gives an empty name and a leading one an empty
    // folder.
    const struct {
        const char* path;
        const char* name;
        const char* dir;
    } cases[] = {
        {"C:\\models\\part.stl", "part.stl", "C:\\models"},
        {"C:\\Models\\Sub\\Part.STL", "Part.STL", "C:\\Models\\Sub"},  // case kept
        {"/home/user/part.stl", "/home/user/part.stl", "/home/user/part.stl"},
        {"part.stl", "part.stl", "part.stl"},
        {"dir\\", "", "dir"},
        {"\\part.stl", "part.stl", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.name, PublicFunc::getFileName(c.path));
        EXPECT_EQ(c.dir, PublicFunc::getFilePath(c.path));
    }
    // The extension follows the mesh library's rule.
    EXPECT_EQ("stl", PublicFunc::getFileExt("C:\\x\\Model.Stl"));
}

TEST(PublicFuncTest, TimeStringIsDateAndTwelveHourClock)
{
    const std::string s = PublicFunc::getTimeString();
    // Hours run 01 to 12, so 00 never appears, and seconds and minutes run 00 to 59.
    EXPECT_TRUE(std::regex_match(s, std::regex("[0-9]{8} (0[1-9]|1[0-2]):[0-5][0-9]:[0-5][0-9]")))
        << s;
}

TEST(PublicFuncTest, SequenceNames)
{
    // The suffix -n goes before the last '.', or at the end when there is no '.'. A sequence of
    // zero or below leaves the name unchanged: a.b.stl with 12 gives a.b-12.stl.
    const struct {
        const char* name;
        int sequence;
        const char* full;
    } cases[] = {
        {"cube.stl", 2, "cube-2.stl"}, {"cube", 3, "cube-3"},
        {"cube.stl", 0, "cube.stl"},   {"cube.stl", -4, "cube.stl"},
        {"a.b.stl", 12, "a.b-12.stl"}, {"my-part.stl", 1, "my-part-1.stl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.full);
        EXPECT_EQ(c.full, PublicFunc::makeSequenceName(c.name, c.sequence));
    }
    EXPECT_EQ("cube-cut.stl", PublicFunc::makeCutName("cube.stl"));
    EXPECT_EQ("cube-cut", PublicFunc::makeCutName("cube"));
    EXPECT_EQ("cube-bind.stl", PublicFunc::makeBindName("cube.stl"));
    EXPECT_EQ("a.b-bind.obj", PublicFunc::makeBindName("a.b.obj"));
}

TEST(PublicFuncTest, ExtractSequenceName)
{
    const struct {
        const char* full;
        const char* name;
        int sequence;
    } cases[] = {
        {"cube-2.stl", "cube.stl", 2},
        {"my-part.stl", "my-part.stl", 0},   // non-digits after the last '-'
        {"cube-.stl", "cube.stl", 0},        // nothing after '-' still counts
        {"cube-010.stl", "cube.stl", 8},     // leading zero: octal
        {"cube-2", "cube", 2},               // no extension
        {"cube.stl", "cube.stl", 0},         // no '-'
        {"my-part-14.stl", "my-part.stl", 14},
        {"cube-1x.stl", "cube-1x.stl", 0},
        {"cube-2.v1.stl", "cube-2.v1.stl", 0},  // the extension is from the last '.'
        {"cube-09.stl", "cube.stl", 0},      // invalid octal stops at the 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.full);
        // Both outputs start from values no case expects, so each case proves that both are
        // written, even when no sequence is found.
        std::string name = "stale";
        int sequence = -1;
        // Takes the text between the last '-' and the last '.'. If it parses as a number, that
        // number is removed from the name. Otherwise, as with cube-1x, the whole name is kept with
        // sequence 0.
        PublicFunc::extractSequenceName(c.full, name, sequence);
        EXPECT_EQ(c.name, name);
        EXPECT_EQ(c.sequence, sequence);
    }
}

TEST(PublicFuncTest, SequenceNameRoundTrip)
{
    // Each positive sequence survives a make then extract round trip with the base name intact.
    for (int n : {1, 2, 7, 123}) {
        SCOPED_TRACE(n);
        std::string name;
        int sequence = 0;
        PublicFunc::extractSequenceName(PublicFunc::makeSequenceName("part.3mf", n), name,
                                        sequence);
        EXPECT_EQ("part.3mf", name);
        EXPECT_EQ(n, sequence);
    }
}

// ---- geometry ----

TEST(PublicFuncTest, TransformPlaneKeepsNonUniformScaleExact)
{
    // World plane x + y = 2 under a placement with scale (2, 1, 1), a turn and a shift.
    const Matrix4 m = Matrix4::translation(Vector3(3, -1, 5)) * rotationZDegrees(30.0f) *
                      Matrix4::scaling(Vector3(2, 1, 1));
    Vector3 n(1, 1, 0);
    n.normalise();
    // The world plane passes through the placed image of local point (0.5, 0.25, 0), so it is a
    // plane the model really touches.
    const Plane world(n, m * Vector3(0.5f, 0.25f, 0));

    // Maps the world plane into the model's local frame, as the check of inv * worldPoint below
    // shows. Its normal comes back at unit length.
    const Plane local = PublicFunc::transformPlane(world, m);
    EXPECT_NEAR(1.0f, local.normal.length(), 1e-5f);
    // Local points whose placed images lie on the world plane lie on the local plane.
    const Vector3 tangent1 = n.crossProduct(Vector3(0, 0, 1));
    const Vector3 tangent2(0, 0, 1);
    const Vector3 base = world.getPointOnPlane();
    const Matrix4 inv = m.inverse();
    for (float s : {-3.0f, 0.0f, 2.5f}) {
        for (float t : {-1.0f, 4.0f}) {
            SCOPED_TRACE(s);
            const Vector3 worldPoint = base + tangent1 * s + tangent2 * t;
            ASSERT_NEAR(0.0f, world.getDistance(worldPoint), 1e-4f);
            EXPECT_NEAR(0.0f, local.getDistance(inv * worldPoint), 1e-4f);
        }
    }
    // The mesh library's version drops the scale and gets the tilt wrong here.
    const Plane rigidOnly = zqmesh::MeshUtils::transformPlane(world, m);
    // A normal that matched would give a dot product of 1. This one is off by more than 1e-3 once
    // the x scale is 2.
    EXPECT_GT(std::fabs(rigidOnly.normal.dotProduct(local.normal) - 1.0f), 1e-3f);
}

TEST(PublicFuncTest, TransformPlaneOfRigidPlacementMatchesMeshLibrary)
{
    // With no scale the two versions must agree on both normal and offset.
    const Matrix4 m = Matrix4::translation(Vector3(-2, 7, 1)) * rotationZDegrees(75.0f);
    Vector3 n(0.3f, -0.5f, 0.8f);
    n.normalise();
    const Plane world(n, Vector3(1, 2, 3));
    const Plane ours = PublicFunc::transformPlane(world, m);
    const Plane theirs = zqmesh::MeshUtils::transformPlane(world, m);
    expectVec(theirs.normal, ours.normal);
    EXPECT_NEAR(theirs.d, ours.d, 1e-4f);
}

TEST(PublicFuncTest, NormalMatrixReflectsNonUniformScale)
{
    // For a pure scale the normal matrix is the inverse scale: 1/2, 1/4 and 1 on the diagonal.
    const Matrix3 plain = PublicFunc::getNormalMatrix(Matrix4::scaling(Vector3(2, 4, 1)));
    expectVec(Vector3(0.5f, 0, 0), plain.getColumn(0));
    expectVec(Vector3(0, 0.25f, 0), plain.getColumn(1));
    expectVec(Vector3(0, 0, 1), plain.getColumn(2));

    // Transformed normals stay perpendicular to transformed surface directions.
    const Matrix4 m = Matrix4::translation(Vector3(5, 5, 5)) * rotationZDegrees(40.0f) *
                      Matrix4::scaling(Vector3(2, 3, 0.5f));
    const Matrix3 normalMatrix = PublicFunc::getNormalMatrix(m);
    const Matrix3 linear = m.linear();
    const Vector3 a(1, 2, 0), b(0, 1, 3);
    const Vector3 normal = a.crossProduct(b);
    // A normal that stays perpendicular to both placed edges a and b is the test of the
    // inverse-transpose rule.
    const Vector3 placedNormal = normalMatrix * normal;
    EXPECT_NEAR(0.0f, placedNormal.dotProduct(linear * a), 1e-4f);
    EXPECT_NEAR(0.0f, placedNormal.dotProduct(linear * b), 1e-4f);
}

TEST(PublicFuncTest, TransformBoxHoldsTheTurnedCorners)
{
    const AABB box(Vector3(0, 0, 0), Vector3(2, 1, 1));
    // Turning by 90° sends (x, y) to (-y, x). The corner (2, 1) goes to (-1, 2), so x spans -1 to
    // 0 and y spans 0 to 2.
    const AABB turned = PublicFunc::transformBox(rotationZDegrees(90.0f), box);
    expectVec(Vector3(-1, 0, 0), turned.min);
    expectVec(Vector3(0, 2, 1), turned.max);

    const AABB diag = PublicFunc::transformBox(
        Matrix4::translation(Vector3(10, 0, 0)) * rotationZDegrees(45.0f),
        AABB(Vector3(-1, -1, 0), Vector3(1, 1, 2)));
    // A 2 x 2 square turned 45° reaches √2 along each axis and is then shifted 10 along x. z is
    // untouched.
    const float r = std::sqrt(2.0f);
    expectVec(Vector3(10 - r, -r, 0), diag.min);
    expectVec(Vector3(10 + r, r, 2), diag.max);
}

TEST(PublicFuncTest, SortVertexByZOrdersAndKeepsTiesInOrder)
{
    // All six orders of three distinct heights, then ties and one all-equal case.
    const float zs[][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0},
                           {1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {5, 5, 5}};
    for (const auto& z : zs) {
        SCOPED_TRACE(testing::Message() << z[0] << "," << z[1] << "," << z[2]);
        // x records the original position.
        Vector3 a(0, 0, z[0]), b(1, 0, z[1]), c(2, 0, z[2]);
        PublicFunc::sortVertexByZ(a, b, c);
        EXPECT_LE(a.z, b.z);
        EXPECT_LE(b.z, c.z);
        if (a.z == b.z) {
            EXPECT_LT(a.x, b.x);
        }
        if (b.z == c.z) {
            EXPECT_LT(b.x, c.x);
        }
        // The x values 0, 1 and 2 sum to 3 only if no vertex was lost or copied.
        EXPECT_EQ(3.0f, a.x + b.x + c.x);  // a permutation
    }
}

TEST(PublicFuncTest, PointInPolygonWindingRule)
{
    const std::vector<Vector2> ring = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    const std::vector<Vector2> openChain = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // A clockwise ring still counts its inside, so the winding sense does not matter.
    const std::vector<Vector2> clockwiseRing = {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}};
    // A bow-tie: both lobes wind, in opposite senses.
    const std::vector<Vector2> bowTie = {{0, 0}, {2, 2}, {2, 0}, {0, 2}, {0, 0}};
    const struct {
        const char* what;
        const std::vector<Vector2>* polygon;
        Vector2 point;
        bool inside;
    } cases[] = {
        {"centre", &ring, {0.5f, 0.5f}, true},
        {"right of ring", &ring, {1.5f, 0.5f}, false},
        {"left of ring", &ring, {-0.5f, 0.5f}, false},
        {"above ring", &ring, {0.5f, 1.5f}, false},
        {"clockwise ring", &clockwiseRing, {0.5f, 0.5f}, true},
        // Without the closing edge the left side is missing: a point left of it counts.
        {"open chain, left", &openChain, {-0.5f, 0.5f}, true},
        {"open chain, right", &openChain, {1.5f, 0.5f}, false},
        {"bow-tie right lobe", &bowTie, {1.8f, 1.0f}, true},
        {"bow-tie left lobe", &bowTie, {0.2f, 1.0f}, true},
        {"bow-tie below", &bowTie, {1.0f, 0.2f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.inside, PublicFunc::isPointInPolygon(c.point, *c.polygon));
    }
    // An empty polygon or a single point contains nothing.
    EXPECT_FALSE(PublicFunc::isPointInPolygon(Vector2(0, 0), {}));
    EXPECT_FALSE(PublicFunc::isPointInPolygon(Vector2(0, 0), {Vector2(0, 0)}));
}

TEST(PublicFuncTest, PolygonOrientation)
{
    const std::vector<Vector2> clockwise = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const std::vector<Vector2> counter(clockwise.rbegin(), clockwise.rend());
    EXPECT_TRUE(PublicFunc::isPolygonClockwise(clockwise));
    EXPECT_FALSE(PublicFunc::isPolygonClockwise(counter));
    // Two points make no area and are not clockwise.
    EXPECT_FALSE(PublicFunc::isPolygonClockwise({{0, 0}, {0, 1}}));
    EXPECT_TRUE(PublicFunc::isPolygonClockwise({{0, 0}, {0, 1}, {1, 0}}));
    // A degenerate (zero-area) polygon is not clockwise.
    EXPECT_FALSE(PublicFunc::isPolygonClockwise({{0, 0}, {1, 1}, {2, 2}}));
}

// ---- OpenGL matrices and projections (GLU's projection maths needs no context) ----

TEST(PublicFuncTest, GLMatrixIsColumnMajorAndRoundTrips)
{
    Matrix4 m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m.m[r][c] = static_cast<float>(10 * r + c);
    double d[16];
    float f[16];
    PublicFunc::toGLMatrix(m, d);
    PublicFunc::toGLMatrix(m, f);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Column-major: row r, column c sits at 4c + r.
            EXPECT_EQ(10 * r + c, d[4 * c + r]);
            EXPECT_EQ(10 * r + c, f[4 * c + r]);
        }
    }
    EXPECT_TRUE(m == PublicFunc::toMatrix(d));
    EXPECT_TRUE(m == PublicFunc::toMatrix(f));
    // The translation lands where OpenGL expects it.
    PublicFunc::toGLMatrix(Matrix4::translation(Vector3(7, 8, 9)), d);
    EXPECT_EQ(7.0, d[12]);
    EXPECT_EQ(8.0, d[13]);
    EXPECT_EQ(9.0, d[14]);
}

TEST(PublicFuncDeathTest, NullGLMatrixIsAProgrammingError)
{
    // Threadsafe style runs the death test in a fresh process. The pattern must match the message
    // printed for a null matrix pointer.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH(PublicFunc::toGLMatrix(Matrix4(), static_cast<double*>(nullptr)), "glmat");
    EXPECT_DEATH(PublicFunc::toMatrix(static_cast<const float*>(nullptr)), "glmat");
}

TEST(PublicFuncTest, SceneToViewportAndProjectAABB)
{
    const Matrix4 view = Matrix4::translation(Vector3(2, 0, 0));
    // The view shifts (1, -4, 0) to (3, -4, 0). x = 5 * 3 + 50 = 65, y = 5 * -4 + 50 = 30, and z 0
    // sits halfway in depth at 0.5.
    const Vector3 w = PublicFunc::sceneToViewport(Vector3(1, -4, 0), view, kOrtho, kViewport);
    expectVec(Vector3(65, 30, 0.5f), w, 1e-4f);

    Vector2 min(123, 456), max(-1, -2);
    // The corners span x -1 to 3 and y -2 to 4, which the view moves to x 1 to 5. Windows x runs
    // 55 to 75 and y runs 40 to 70. The starting min and max values are replaced outright.
    PublicFunc::projectAABB(AABB(Vector3(-1, -2, -3), Vector3(3, 4, 5)), view, kOrtho, kViewport,
                            min, max);
    EXPECT_NEAR(55.0f, min.x, 1e-4f);
    EXPECT_NEAR(40.0f, min.y, 1e-4f);
    EXPECT_NEAR(75.0f, max.x, 1e-4f);
    EXPECT_NEAR(70.0f, max.y, 1e-4f);
}

TEST(PublicFuncTest, ProjectedPointOnlyGrowsTheRectangle)
{
    double modelView[16];
    PublicFunc::toGLMatrix(Matrix4(), modelView);
    Vector3 min(50, 50, 7), max(60, 60, -7);
    PublicFunc::calcProjectionAABB(Vector3(0.5f, 1.0f, 3.0f), modelView, kOrtho, kViewport, min,
                                   max);  // (52.5, 55): inside
    expectVec(Vector3(50, 50, 7), min);
    expectVec(Vector3(60, 60, -7), max);
    // (4, -4) projects to (70, 30), which lowers min y and raises max x. The z parts 7 and -7 are
    // left as they are.
    PublicFunc::calcProjectionAABB(Vector3(4.0f, -4.0f, 3.0f), modelView, kOrtho, kViewport, min,
                                   max);  // (70, 30)
    expectVec(Vector3(50, 30, 7), min);
    expectVec(Vector3(70, 60, -7), max);
}

TEST(PublicFuncTest, RayThroughWindowPoint)
{
    // glOrtho(-1, 1, -1, 1, 1, 3) on a 100 x 100 viewport.
    const double ortho[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, -2, 1};
    const Matrix4 view = Matrix4::translation(Vector3(0, 0, -5));
    // The fraction of the window position is dropped.
    const Ray ray = PublicFunc::getRay(Vector2(75.9f, 25.2f), view, kViewport, ortho);
    expectVec(Vector3(0.5f, -0.5f, 4.0f), ray.origin);
    expectVec(Vector3(0, 0, -1), ray.direction);

    // Perspective: glFrustum(-1, 1, -1, 1, 1, 10); the centre ray runs down -z from the eye.
    const double frustum[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -11.0 / 9, -1, 0, 0, -20.0 / 9, 0};
    const Ray centre = PublicFunc::getRay(Vector2(50, 50), Matrix4(), kViewport, frustum);
    expectVec(Vector3(0, 0, -1), centre.origin);
    expectVec(Vector3(0, 0, -1), centre.direction);
    const Ray corner = PublicFunc::getRay(Vector2(100, 100), Matrix4(), kViewport, frustum);
    const float s = 1.0f / std::sqrt(3.0f);
    expectVec(Vector3(s, s, -s), corner.direction);
}

TEST(PublicFuncTest, RayOfSingularProjectionIsTheStartRay)
{
    // This matrix cannot be inverted, so getRay keeps the start ray: origin at 0 and direction +x.
    const double singular[16] = {0};
    const Ray ray = PublicFunc::getRay(Vector2(10, 10), Matrix4(), kViewport, singular);
    expectVec(Vector3(0, 0, 0), ray.origin);
    expectVec(Vector3(1, 0, 0), ray.direction);
}

TEST(PublicFuncTest, ProjectionRectangleKeepsThePartAboveThePlate)
{
    // Window x = 5 * x + 50, y = 5 * y + 50 with the identity view.
    const struct {
        const char* what;
        Vector3 p, q, r;
        float minX, minY, maxX, maxY;
    } cases[] = {
        {"all above", {0, 0, 0}, {2, 0, 1}, {0, -4, 3}, 50, 30, 60, 50},
        // Top corner plus the crossings of top-bottom and top-middle.
        {"one above", {0, 0, 2}, {4, 0, -2}, {0, 4, -2}, 50, 50, 60, 60},
        // Top corner plus the crossings of top-bottom and middle-bottom; the
        // middle corner itself is not projected.
        {"two above", {-1, 1, 1}, {-2, -2, 3}, {-6, 0, -1}, 25, 40, 40, 52.5f},
    };
    const Matrix4 view;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto mesh = std::make_shared<zqmesh::Mesh>();
        // Lowered by one and lifted back by the model matrix.
        for (const Vector3& v : {c.p, c.q, c.r}) mesh->m_vertices.push_back(v - Vector3(0, 0, 1));
        mesh->m_indices = {0, 1, 2};
        const AABB box = PublicFunc::calcProjectionAABB(
            mesh, Matrix4::translation(Vector3(0, 0, 1)), view, kOrtho, kViewport);
        EXPECT_NEAR(c.minX, box.min.x, 1e-4f);
        EXPECT_NEAR(c.minY, box.min.y, 1e-4f);
        EXPECT_NEAR(c.maxX, box.max.x, 1e-4f);
        EXPECT_NEAR(c.maxY, box.max.y, 1e-4f);
        // Only x and y are filled in, and the z bounds keep their empty values.
        EXPECT_EQ(FLT_MAX, box.min.z);
        EXPECT_EQ(-FLT_MAX, box.max.z);
    }
}

TEST(PublicFuncTest, ProjectionRectangleTakesSharedCornersOnceAndUnusedPointsNever)
{
    // Window x = 5 * x + 50, y = 5 * y + 50 with the identity view. Point 3 is
    // in no triangle; point 4 is the middle corner of the crossing triangle,
    // which that triangle alone does not project.
    const std::vector<Vector3> points = {{0, 0, 1},  {2, 0, 1},   {0, 2, 1}, {9, 9, 1},
                                         {-6, -6, 1}, {-1, 1, -1}, {-1, 1, 2}};
    const struct {
        const char* what;
        std::vector<uint32_t> indices;
        float minX, minY, maxX, maxY;
    } cases[] = {
        {"above and crossing", {0, 1, 2, 6, 4, 5}, 32.5f, 37.5f, 60, 60},
        {"middle corner shared with a triangle above", {0, 1, 2, 6, 4, 5, 4, 0, 1}, 20, 20, 60, 60},
        {"corners shared by several triangles", {0, 1, 2, 2, 1, 0, 0, 2, 1}, 50, 50, 60, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto mesh = std::make_shared<zqmesh::Mesh>();
        mesh->m_vertices = points;
        mesh->m_indices = c.indices;
        const AABB box = PublicFunc::calcProjectionAABB(mesh, Matrix4(), Matrix4(), kOrtho, kViewport);
        EXPECT_NEAR(c.minX, box.min.x, 1e-4f);
        EXPECT_NEAR(c.minY, box.min.y, 1e-4f);
        EXPECT_NEAR(c.maxX, box.max.x, 1e-4f);
        EXPECT_NEAR(c.maxY, box.max.y, 1e-4f);
    }
}

TEST(PublicFuncTest, ProjectionRectangleOfMeshBelowThePlateIsEmpty)
{
    auto mesh = std::make_shared<zqmesh::Mesh>();
    // Even the highest corner is below z = 0, so nothing is projected and the empty FLT_MAX box
    // comes back.
    mesh->m_vertices = {{0, 0, -1}, {1, 0, -1}, {0, 1, -0.001f}};
    mesh->m_indices = {0, 1, 2};
    const AABB box = PublicFunc::calcProjectionAABB(mesh, Matrix4(), Matrix4(), kOrtho, kViewport);
    expectVec(Vector3(FLT_MAX, FLT_MAX, FLT_MAX), box.min, 0.0f);
    expectVec(Vector3(-FLT_MAX, -FLT_MAX, -FLT_MAX), box.max, 0.0f);
}

// ---- models ----

TEST(PublicFuncTest, ModelBoxesWithAndWithoutSupports)
{
    const std::vector<std::shared_ptr<graph::Model>> models = {
        boxModel(AABB(Vector3(0, 0, 0), Vector3(1, 1, 1)),
                 AABB(Vector3(-2, 0, -1), Vector3(0, 1, 0.5f))),
        boxModel(AABB(Vector3(3, 3, 0), Vector3(4, 5, 2))),  // no supports
    };
    // Without supports only the model boxes count. The second model's invalid support box adds
    // nothing in any of these calls.
    const AABB modelsOnly = ModelFunc::getModelAABB(models, false);
    expectVec(Vector3(0, 0, 0), modelsOnly.min);
    expectVec(Vector3(4, 5, 2), modelsOnly.max);
    const AABB all = ModelFunc::getModelAABB(models, true);
    expectVec(Vector3(-2, 0, -1), all.min);
    expectVec(Vector3(4, 5, 2), all.max);
    const AABB supports = ModelFunc::getSupportAABB(models);
    expectVec(Vector3(-2, 0, -1), supports.min);
    expectVec(Vector3(0, 1, 0.5f), supports.max);

    const std::vector<std::shared_ptr<graph::Model>> none;
    // Empty lists give the inverted FLT_MAX box from each overload, the one for mesh models
    // included.
    for (const AABB& empty : {ModelFunc::getModelAABB(none, true),
                              ModelFunc::getModelAABB(none, false),
                              ModelFunc::getSupportAABB(none),
                              ModelFunc::getModelAABB(std::vector<std::shared_ptr<graph::MeshModel>>())}) {
        expectVec(Vector3(FLT_MAX, FLT_MAX, FLT_MAX), empty.min, 0.0f);
        expectVec(Vector3(-FLT_MAX, -FLT_MAX, -FLT_MAX), empty.max, 0.0f);
    }
}

TEST(PublicFuncTest, AllModelsExpandsBoundGroupsOneLevel)
{
    auto a = boxModel(AABB::zero), b = boxModel(AABB::zero), c = boxModel(AABB::zero);
    auto group = std::make_shared<graph::BindModel>(std::vector<std::shared_ptr<graph::Model>>{a, b});
    const std::vector<std::shared_ptr<graph::Model>> listed = {group, c};
    const auto all = ModelFunc::allModels(listed);
    ASSERT_EQ(3u, all.size());
    EXPECT_EQ(a, all[0]);
    EXPECT_EQ(b, all[1]);
    EXPECT_EQ(c, all[2]);

    // A group inside a group is a member like any other.
    auto outer = std::make_shared<graph::BindModel>(std::vector<std::shared_ptr<graph::Model>>{group, c});
    // The inner group sits inside outer, which is not expanded here because it is not listed
    // first, so group itself appears as a member.
    const auto once = ModelFunc::allModels({a, outer});
    ASSERT_EQ(3u, once.size());
    EXPECT_EQ(a, once[0]);
    EXPECT_EQ(group, once[1]);
    EXPECT_EQ(c, once[2]);

    // Only the exact group kind is expanded.
    auto derived = std::make_shared<DerivedBindModel>(std::vector<std::shared_ptr<graph::Model>>{a, b});
    // A DerivedBindModel is not the exact group kind, so it stays whole.
    const auto kept = ModelFunc::allModels({derived});
    ASSERT_EQ(1u, kept.size());
    EXPECT_EQ(derived, kept[0]);
}

TEST(PublicFuncTest, BindModelsGroupsTheFlattenedList)
{
    auto a = boxModel(AABB::zero), b = boxModel(AABB::zero), c = boxModel(AABB::zero);
    auto group = std::make_shared<graph::BindModel>(std::vector<std::shared_ptr<graph::Model>>{a, b});
    // Groups in the input are flattened first, so {c, group} gives members c, a and b in that
    // order.
    const std::shared_ptr<graph::BindModel> bound = ModelFunc::bindModels({c, group});
    ASSERT_TRUE(bound);
    const std::vector<std::shared_ptr<graph::Model>> expected = {c, a, b};
    EXPECT_EQ(expected, bound->models());
}

TEST(PublicFuncTest, KindTestsMatchTheExactTypeAndCastsShareOwnership)
{
    std::shared_ptr<graph::Model> box = boxModel(AABB::zero);
    std::shared_ptr<graph::Model> group = std::make_shared<graph::BindModel>();
    std::shared_ptr<graph::Model> derived = std::make_shared<DerivedBindModel>();
    std::shared_ptr<graph::Model> slc = std::make_shared<graph::SlcModel>();

    EXPECT_TRUE(ModelFunc::isBindModel(group));
    EXPECT_FALSE(ModelFunc::isBindModel(derived));
    EXPECT_FALSE(ModelFunc::isBindModel(box));
    EXPECT_FALSE(ModelFunc::isBindModel(slc));
    EXPECT_TRUE(ModelFunc::isSlcModel(slc));
    EXPECT_FALSE(ModelFunc::isSlcModel(group));
    EXPECT_FALSE(ModelFunc::isMeshModel(slc));
    // FixedBoxModel is neither a group, an slc model nor a mesh model.
    EXPECT_FALSE(ModelFunc::isMeshModel(box));

    // The cast accepts derived kinds and shares the control block.
    const auto asGroup = ModelFunc::modelToBindModel(derived);
    ASSERT_TRUE(asGroup);
    EXPECT_EQ(derived.get(), asGroup.get());
    // The owner and the cast result are the two holders of one control block.
    EXPECT_EQ(2, derived.use_count());
    EXPECT_FALSE(ModelFunc::modelToBindModel(slc));
    // A null model casts to an empty pointer.
    EXPECT_FALSE(ModelFunc::modelToBindModel(nullptr));
    EXPECT_TRUE(ModelFunc::modelToSlcModel(slc));
    EXPECT_FALSE(ModelFunc::modelToSlcModel(box));
    EXPECT_FALSE(ModelFunc::modelToMeshModel(box));
    EXPECT_FALSE(ModelFunc::modelToMeshModel(std::shared_ptr<graph::Model>()));
}

TEST(PublicFuncDeathTest, MeshListCastRejectsOtherKinds)
{
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    const std::vector<std::shared_ptr<graph::Model>> models = {boxModel(AABB::zero)};
    // The list form dies on a model that is not a mesh model, printing a message that contains
    // "ptr".
    EXPECT_DEATH(ModelFunc::modelToMeshModel(models), "ptr");
}

TEST(PublicFuncTest, GcodeIdGivesItsModelPointer)
{
    graph::GcodeId id;
    // A default GcodeId holds no model, so the lookup gives null.
    EXPECT_EQ(nullptr, PublicFunc::getGcodeFromGcodeId(id));
    // The address is only compared, never dereferenced. type has no effect on either lookup.
    id.model = reinterpret_cast<graph::GcodeModel*>(0x1234);
    id.type = 3;
    EXPECT_EQ(id.model, PublicFunc::getGcodeFromGcodeId(id));
    EXPECT_EQ(static_cast<void*>(id.model), PublicFunc::getSvgFromGcodeId(id));
}
