/*
 * Tests the static Math helpers: float constants, face normals, ray tests against box, sphere and
 * triangle, circle tests against 2D triangles, segments and 3D triangles, point-in-circle, matrix
 * decomposition, segment splitting, and the atof and readWordNumber parsers. Each intersects
 * overload returns a pair of a hit flag and either a ray parameter or a contact point, and the
 * tables fix both, including the value on a miss. Most tests are tables run under SCOPED_TRACE so
 * a failure names its case, with vectors compared through testutil::expectNear. The parser tables
 * copy each string into an exact-size heap buffer so a read past the terminator is caught.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Math.h"
#include "MeshTestUtil.h"

using testutil::expectNear;
using zqmesh::AABB;
using zqmesh::Math;
using zqmesh::Matrix3;
using zqmesh::Matrix4;
using zqmesh::Ray;
using zqmesh::Triangle;
using zqmesh::Vector2;
using zqmesh::Vector3;

TEST(MathConstants, StoredValues)
{
    // Exact equality pins each constant to this float literal, so a value rounded any other way
    // fails.
    EXPECT_EQ(Math::pi, 3.14159274f);
    EXPECT_EQ(Math::twoPi, 6.28318548f);
    EXPECT_EQ(Math::halfPi, 1.57079637f);
    EXPECT_EQ(Math::deg2Rad, 0.0174532924f);
    EXPECT_EQ(Math::rad2Deg, 57.2957764f);
}

// Expected normals are the normalised cross product of (b - a) and (c - a): (0,0,5) x (0,5,0) =
// (-25,0,0), giving (-1,0,0).
TEST(MathFaceNormal, UnitNormalFollowsWinding)
{
    struct Case {
        Vector3 a, b, c, expected;
    } cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        // Large triangle: the result must be scaled to unit length.
        {{0, 0, 0}, {0, 0, 5}, {0, 5, 0}, {-1, 0, 0}},
        // Degenerate: all points equal, and collinear points.
        {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {0, 0, 0}},
        {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "b=(" << c.b.x << "," << c.b.y << "," << c.b.z << ")");
        expectNear(Math::calculateFaceNormal(c.a, c.b, c.c), c.expected);
    }
}

TEST(MathRayBox, HitsAndMisses)
{
    // Unit box from (0,0,0) to (1,1,1); t is in units of the direction vector, and 0 is expected
    // both on a miss and when the origin is inside or on a min face.
    const AABB box(Vector3(0, 0, 0), Vector3(1, 1, 1));
    struct Case {
        const char* name;
        Vector3 origin, direction;
        bool hit;
        float t;
    } cases[] = {
        {"inside", {0.5f, 0.5f, 0.5f}, {0, 0, 1}, true, 0},
        {"front of min x", {-1, 0.5f, 0.5f}, {1, 0, 0}, true, 1},
        {"pointing away", {-1, 0.5f, 0.5f}, {-1, 0, 0}, false, 0},
        {"origin on min x face", {0, 0.5f, 0.5f}, {1, 0, 0}, true, 0},
        {"above max z", {0.5f, 0.5f, 3}, {0, 0, -1}, true, 2},
        {"max y face, slanted", {0.5f, 3, 0.5f}, {0, -2, 0}, true, 1},
        {"passes beside", {-1, 2, 0.5f}, {1, 0, 0}, false, 0},
        {"grazes an edge", {-1, 1, 0.5f}, {1, 0, 0}, true, 1},
        {"diagonal through a corner", {-1, -1, 0.5f}, {1, 1, 0}, true, 1},
        // On the max face but heading outwards: max faces need a negative direction.
        {"leaving from max x face", {1, 0.5f, 0.5f}, {1, 0, 0}, false, 0},
        {"misses after passing", {-1, 0.5f, 2}, {1, 0, 1}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::pair<bool, float> r = Math::intersects(Ray(c.origin, c.direction), box);
        EXPECT_EQ(r.first, c.hit);
        EXPECT_FLOAT_EQ(r.second, c.t);
    }
}

TEST(MathRaySphere, ClosestApproachParameter)
{
    // t is the parameter of closest approach to the centre, not of the surface entry, and may be
    // negative when the centre lies behind the origin.
    const Vector3 centre(0, 0, 5);
    struct Case {
        const char* name;
        Vector3 origin, direction;
        float radius;
        bool hit;
        float t;
    } cases[] = {
        {"through centre", {0, 0, 0}, {0, 0, 1}, 1, true, 5},
        {"behind origin still hits", {0, 0, 0}, {0, 0, -1}, 1, true, -5},
        {"non-unit direction", {0, 0, 0}, {0, 0, 2}, 1, true, 2.5f},
        {"tangent", {1, 0, 0}, {0, 0, 1}, 1, true, 5},
        {"within tolerance", {1.0004f, 0, 0}, {0, 0, 1}, 1, true, 5},
        {"passes by", {2, 0, 0}, {0, 0, 1}, 1, false, 0},
        {"just outside tolerance", {1.001f, 0, 0}, {0, 0, 1}, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::pair<bool, float> r =
            Math::intersects(Ray(c.origin, c.direction), centre, c.radius);
        EXPECT_EQ(r.first, c.hit);
        EXPECT_FLOAT_EQ(r.second, c.t);
    }
}

TEST(MathRayTriangle, BothSidesAndEdges)
{
    // Right triangle in the z = 0 plane; hits behind the origin are reported with negative t.
    const Vector3 a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    struct Case {
        const char* name;
        Vector3 origin, direction;
        bool hit;
        float t;
    } cases[] = {
        {"from above", {0.25f, 0.25f, 5}, {0, 0, -1}, true, 5},
        {"triangle behind origin", {0.25f, 0.25f, 5}, {0, 0, 1}, true, -5},
        {"from below (back face)", {0.25f, 0.25f, -2}, {0, 0, 1}, true, 2},
        {"on the hypotenuse", {0.5f, 0.5f, 5}, {0, 0, -1}, true, 5},
        {"at a vertex", {0, 0, 1}, {0, 0, -1}, true, 1},
        {"beyond the hypotenuse", {0.6f, 0.6f, 5}, {0, 0, -1}, false, 0},
        {"left of the triangle", {-0.1f, 0.5f, 5}, {0, 0, -1}, false, 0},
        {"parallel to the plane", {0.25f, 0.25f, 1}, {1, 0, 0}, false, 0},
        {"in the plane", {-1, 0.25f, 0}, {1, 0, 0}, false, 0},
        {"oblique miss", {0.25f, 0.25f, 2}, {0, 0.5f, -1}, false, 0},
        {"oblique hit", {0.1f, 0.1f, 2}, {0, 0.05f, -1}, true, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Ray ray(k.origin, k.direction);
        const std::pair<bool, float> r = Math::intersects(ray, a, b, c);
        EXPECT_EQ(r.first, k.hit);
        EXPECT_FLOAT_EQ(r.second, k.t);
        // The opposite winding must give the same answer: the test is two-sided.
        const std::pair<bool, float> flipped = Math::intersects(ray, a, c, b);
        EXPECT_EQ(flipped.first, k.hit);
        EXPECT_FLOAT_EQ(flipped.second, k.t);
        // The Triangle overload must agree with the three-point form.
        const std::pair<bool, float> tri = Math::intersects(ray, Triangle(a, b, c));
        EXPECT_EQ(tri.first, k.hit);
        EXPECT_FLOAT_EQ(tri.second, k.t);
    }
}

TEST(MathRayTriangle, DegenerateTriangleMisses)
{
    const Ray ray(Vector3(0.5f, 0, 5), Vector3(0, 0, -1));
    // Collinear and coincident points must not register a hit.
    EXPECT_FALSE(Math::intersects(ray, Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0)).first);
    EXPECT_FALSE(Math::intersects(ray, Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(0, 0, 0)).first);
}

TEST(MathCircleTriangle, TestsInOrder)
{
    // Counter-clockwise unit right triangle; the checks run in order: a vertex inside the circle,
    // then the centre inside the triangle, then the closest point of an edge within the radius.
    const Vector2 p(0, 0), q(1, 0), r(0, 1);
    struct Case {
        const char* name;
        Vector2 centre;
        float radius;
        Vector2 a, b, c;
        bool hit;
        Vector2 contact;
    } cases[] = {
        {"vertex inside circle", {0, 0}, 1, {0.5f, 0}, {3, 0}, {0, 3}, true, {0.5f, 0}},
        {"vertex on the circle", {2, 0}, 1, p, q, r, true, {1, 0}},
        // The centre is also inside the triangle, but the vertex test comes first.
        {"vertex before containment", {0.2f, 0.2f}, 0.5f, p, q, r, true, {0, 0}},
        {"centre inside", {0.2f, 0.2f}, 0.1f, p, q, r, true, {0.2f, 0.2f}},
        {"centre on an edge", {0.5f, 0}, 0.1f, p, q, r, true, {0.5f, 0}},
        {"clockwise triangle", {0.2f, 0.2f}, 0.1f, p, r, q, false, {}},
        {"crosses first edge", {0.5f, -0.5f}, 0.6f, p, q, r, true, {0.5f, 0}},
        {"crosses second edge", {1, 1}, 0.8f, p, q, r, true, {0.5f, 0.5f}},
        {"crosses third edge", {-0.5f, 0.25f}, 0.55f, p, q, r, true, {0, 0.25f}},
        {"short of an edge", {0.5f, -0.5f}, 0.4f, p, q, r, false, {}},
        {"far away", {5, 5}, 1, p, q, r, false, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::pair<bool, Vector2> res = Math::intersects(k.centre, k.radius, k.a, k.b, k.c);
        EXPECT_EQ(res.first, k.hit);
        // The contact point is only meaningful on a hit.
        if (k.hit)
            expectNear(res.second, k.contact);
    }
}

TEST(MathCircleSegment, EndsThenInterior)
{
    // Ends are tried first, then the foot of the perpendicular when it falls within the segment.
    const Vector2 a(0, 0), b(2, 0);
    struct Case {
        const char* name;
        Vector2 centre;
        float radius;
        bool hit;
        Vector2 contact;
    } cases[] = {
        {"first end", {-0.5f, 0}, 0.5f, true, {0, 0}},
        {"second end", {2.3f, 0.1f}, 0.5f, true, {2, 0}},
        {"both ends inside picks the first", {1, 0}, 5, true, {0, 0}},
        {"interior", {1, 0.5f}, 0.6f, true, {1, 0}},
        {"interior, off centre", {1.5f, -0.5f}, 0.6f, true, {1.5f, 0}},
        {"too far from the line", {1, 0.7f}, 0.6f, false, {}},
        {"before the first end", {-1, 0.1f}, 0.5f, false, {}},
        {"past the second end", {3, 0.1f}, 0.5f, false, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::pair<bool, Vector2> res = Math::intersects(k.centre, k.radius, a, b);
        EXPECT_EQ(res.first, k.hit);
        if (k.hit)
            expectNear(res.second, k.contact);
    }
}

TEST(MathCircleTriangle3D, HeightEstimate)
{
    // The contact keeps the circle's x, y, or the vertex on a vertex hit, and estimates z on the
    // triangle.
    struct Case {
        const char* name;
        Vector2 centre;
        float radius;
        Vector3 a, b, c;
        bool hit;
        Vector3 point;
    } cases[] = {
        {"vertex hit", {0, 0}, 1, {0.5f, 0, 0}, {3, 0, 0}, {0, 3, 0}, true, {0.5f, 0, 0}},
        {"flat within tolerance", {0.2f, 0.2f}, 0.1f, {0, 0, 2}, {1, 0, 2.0005f}, {0, 1, 2},
         true, {0.2f, 0.2f, 2}},
        // Interpolated along the low-high line by plane distance from the low corner.
        {"sloped", {1, 0.5f}, 0.1f, {0, 0, 0}, {2, 0, 2}, {0, 2, 0}, true,
         {1, 0.5f, std::sqrt(1.25f)}},
        // a and b tie for lowest: b is taken, so the distance is measured from (2, 0).
        {"tie picks b", {0.5f, 0.5f}, 0.1f, {0, 0, 0}, {2, 0, 0}, {0, 2, 2}, true,
         {0.5f, 0.5f, std::sqrt(2.5f) * 2 / std::sqrt(8.0f)}},
        // Lowest and highest corner on one vertical line: the top of the wall.
        {"vertical wall", {0, 0}, 0.1f, {0, 0, 0}, {0, 0, 5}, {1, 1, 2}, true, {0, 0, 5}},
        {"miss", {5, 5}, 0.1f, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, false, {0, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::pair<bool, Vector3> res = Math::intersects(k.centre, k.radius, k.a, k.b, k.c);
        EXPECT_EQ(res.first, k.hit);
        // Checked even on a miss, where the point must be the zero vector.
        expectNear(res.second, k.point);
        // The vertical wall has zero horizontal run, so this guards against a division by it.
        EXPECT_TRUE(std::isfinite(res.second.z));
    }
}

TEST(MathPointInCircle, BoundaryIsInside)
{
    // Points exactly on the radius count as inside; (0.8,0.8) is about 1.13 from the centre and so
    // outside.
    EXPECT_TRUE(Math::isPointInCircle(Vector2(0, 0), 1, Vector2(1, 0)));
    EXPECT_TRUE(Math::isPointInCircle(Vector2(1, 1), 2, Vector2(2, 2)));
    EXPECT_FALSE(Math::isPointInCircle(Vector2(0, 0), 1, Vector2(0.8f, 0.8f)));
    EXPECT_FALSE(Math::isPointInCircle(Vector2(0, 0), 1, Vector2(0, -1.0001f)));
}

// Rotation comes back as axis times angle in degrees, e.g. z by 90 gives (0,0,90).
TEST(MathDecompose, PositionScaleAndRotationInDegrees)
{
    struct Case {
        const char* name;
        Vector3 position, scale, axis;
        float degrees;
    } cases[] = {
        {"about z", {1, 2, 3}, {2, 3, 4}, {0, 0, 1}, 90},
        {"about x", {-5, 0, 7}, {1, 1, 1}, {1, 0, 0}, 30},
        {"about a diagonal", {0, 0, 0}, {0.5f, 0.5f, 2}, {0, 0.6f, 0.8f}, 120},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Matrix3 rot;
        rot.fromAngleAxis(k.axis, k.degrees * Math::deg2Rad);
        Matrix4 m;
        m.makeTransform(k.position, k.scale, rot);

        Vector3 position, scale, rotation;
        Math::decomposeMatrix(m, position, scale, rotation);
        expectNear(position, k.position, 1e-4f);
        expectNear(scale, k.scale, 1e-4f);
        expectNear(rotation, k.axis * k.degrees, 1e-3f);
    }

    // The outputs are pre-filled with 9s to show decomposeMatrix overwrites them all.
    Vector3 position(9, 9, 9), scale, rotation(9, 9, 9);
    Math::decomposeMatrix(Matrix4::identity, position, scale, rotation);
    expectNear(position, Vector3(0, 0, 0));
    expectNear(scale, Vector3(1, 1, 1));
    expectNear(rotation, Vector3(0, 0, 0));
}

// Points fall at each multiple of sep from `from`, excluding `from`; `to` appears only when the
// length is a whole multiple of sep.
TEST(MathSplit, EqualSteps)
{
    struct Case {
        const char* name;
        Vector2 from, to;
        float sep;
        std::vector<Vector2> expected;
    } cases[] = {
        {"whole multiple ends on to", {0, 0}, {1, 0}, 0.25f,
         {{0.25f, 0}, {0.5f, 0}, {0.75f, 0}, {1, 0}}},
        {"remainder leaves to out", {0, 0}, {1, 0}, 0.3f, {{0.3f, 0}, {0.6f, 0}, {0.9f, 0}}},
        {"step longer than the segment", {0, 0}, {1, 0}, 2, {}},
        {"step equal to the segment", {1, 1}, {1, 3}, 2, {{1, 3}}},
        {"diagonal", {1, 1}, {4, 5}, 2.5f, {{2.5f, 3}, {4, 5}}},
        {"zero length", {2, 2}, {2, 2}, 0.5f, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Stale content must be replaced, not appended to.
        std::vector<Vector2> points{{42, 42}, {43, 43}};
        // points must end up holding only the new steps, not the stale entries behind them.
        Math::split(points, k.from, k.to, k.sep);
        ASSERT_EQ(points.size(), k.expected.size());
        for (size_t i = 0; i < points.size(); ++i)
            expectNear(points[i], k.expected[i]);
    }
}

TEST(MathSplitDeathTest, NonPositiveStepAsserts)
{
    std::vector<Vector2> points;
    // Requires assertions compiled in; the message is matched as a regular expression against the
    // dying process's stderr.
    EXPECT_DEATH(Math::split(points, Vector2(0, 0), Vector2(1, 0), 0.0f), "sep > 0.0f");
    EXPECT_DEATH(Math::split(points, Vector2(0, 0), Vector2(1, 0), -1.0f), "sep > 0.0f");
}

TEST(MathAtof, Table)
{
    struct Case {
        const char* text;
        float expected;
    } cases[] = {
        {"  -12.5e2", -1250.0f},
        {"+.5", 0.5f},
        {"1e", 1.0f},
        {"1.", 1.0f},
        {"3.14abc", 3.14f},
        {"abc", 0.0f},
        {"", 0.0f},
        {"0", 0.0f},
        {"42", 42.0f},
        {"\t\n\v\f\r 7", 7.0f},
        {"-0.25", -0.25f},
        {"2E-1", 0.2f},
        {"1e+3", 1000.0f},
        {"1e-3", 0.001f},
        {"2.5e3", 2500.0f},
        // The exponent is read like atoi(): blanks after the 'e' are skipped.
        {"1e 2", 100.0f},
        {"1.5.3", 1.5f},
        {"1,5", 1.0f},
        {"12/34", 12.0f},
        {"12\xC2\xB3" "5", 12.0f},
        {"+-5", 0.0f},
        {"0x1A", 0.0f},
        {"inf", 0.0f},
        {"nan", 0.0f},
        {"1e2x5", 100.0f},
        // Exponents wrap to a signed 8-bit value: 200 -> -56, 256 -> 0, -250 -> 6, and a
        // 20-digit exponent (10^20 - 1, low byte 0xFF) -> -1.
        {"1e200", 0.0f},
        {"1e256", 1.0f},
        {"1e-250", 1.0e6f},
        {"5e99999999999999999999", 0.5f},
        {"1e127", std::numeric_limits<float>::infinity()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
        // An exact-size heap copy lets the address sanitizer catch any read past the terminator.
        const size_t n = std::strlen(c.text) + 1;
        std::unique_ptr<char[]> buf(new char[n]);
        std::memcpy(buf.get(), c.text, n);
        const float v = Math::atof(buf.get());
        // Infinity is compared exactly; other values within the four ULPs EXPECT_FLOAT_EQ allows.
        if (std::isinf(c.expected))
            EXPECT_EQ(v, c.expected);
        else
            EXPECT_FLOAT_EQ(v, c.expected);
    }
}

// The sign is applied even when no digits follow, so these give -0.0, which == cannot tell from 0;
// signbit can.
TEST(MathAtof, LoneSignGivesSignedZero)
{
    struct Case {
        const char* text;
        bool negative;
    } cases[] = {
        {"- 5", true}, {"-", true}, {"--5", true}, {"-0", true}, {"+ 5", false}, {"0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Passed straight from the literal, without the heap copy used above.
        const float v = Math::atof(c.text);
        EXPECT_EQ(v, 0.0f);
        EXPECT_EQ(std::signbit(v), c.negative);
    }
}

TEST(MathAtof, SinglePrecisionAccumulation)
{
    // Digits are accumulated in float, one rounding per step, which can land one unit away
    // from the correctly rounded value (3.14f is 3.14000010, 9.87654321f is 9.87654305).
    EXPECT_EQ(Math::atof("3.14"), 3.13999987f);
    // Another case showing the step-by-step float rounding.
    EXPECT_EQ(Math::atof("9.87654321"), 9.87654209f);
}

// The mesh readers' whole-word check: a word is taken only when all of it is one number that
// atof reads faithfully, and then with atof's own value.
TEST(MathReadWordNumber, Table)
{
    using R = Math::WordNumber;
    // Number means the whole word is one valid number; NotANumber covers missing digits, stray
    // characters and surrounding blanks; OutOfRange is syntax that is valid but with an exponent
    // outside -128..127 or a value past the float range.
    struct Case {
        const char* word;
        R result;
    } cases[] = {
        {"-12.5e2", R::Number},  {"+.5", R::Number},      {"1.", R::Number},
        {"0", R::Number},        {"-0", R::Number},       {"2E-1", R::Number},
        {"1e+3", R::Number},     {"9.87654321", R::Number},
        {"", R::NotANumber},     {"+", R::NotANumber},    {".", R::NotANumber},
        {"-.e1", R::NotANumber}, {"1e", R::NotANumber},   {"1e+", R::NotANumber},
        {"e5", R::NotANumber},   {"1.5.3", R::NotANumber}, {"1e2.5", R::NotANumber},
        {"+-5", R::NotANumber},  {"0x1A", R::NotANumber}, {"nan", R::NotANumber},
        {"inf", R::NotANumber},  {"-infinity", R::NotANumber}, {"1 ", R::NotANumber},
        {" 1", R::NotANumber},   {"3.14abc", R::NotANumber},
        // atof keeps the exponent's low eight bits: -128..127 read as written, beyond that
        // they wrap (1e-250 read as 1e6, 5e-256 as 5).
        {"1e-128", R::Number},   {"0e127", R::Number},    {"1e-129", R::OutOfRange},
        {"0e128", R::OutOfRange}, {"1e-250", R::OutOfRange}, {"5e-256", R::OutOfRange},
        {"1e99999999999999999999", R::OutOfRange},
        // In range of the exponent but past any float, by the exponent or by the digits alone.
        {"3.4e38", R::Number},   {"3.5e38", R::OutOfRange}, {"1e39", R::OutOfRange},
        {"-1e39", R::OutOfRange}, {"0.01e41", R::OutOfRange},
        {"1000000000000000000000000000000000000000", R::OutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.word << '"');
        const size_t n = std::strlen(c.word) + 1;
        std::unique_ptr<char[]> buf(new char[n]);
        std::memcpy(buf.get(), c.word, n);
        // The sentinel shows that only a Number result writes to value.
        float value = 42.0f;
        EXPECT_EQ(Math::readWordNumber(buf.get(), value), c.result);
        if (c.result == R::Number) {
            // The accepted value must equal atof's exactly, including its single-precision
            // rounding.
            EXPECT_EQ(value, Math::atof(c.word));
        } else {
            EXPECT_EQ(value, 42.0f) << "left as it was";
        }
    }
}
