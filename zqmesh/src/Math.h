#ifndef ZQMESH_MATH_H
#define ZQMESH_MATH_H

#include <utility>
#include <vector>

#include "base/AABB.h"
#include "base/Matrix3.h"
#include "base/Matrix4.h"
#include "base/Triangle.h"
#include "base/Vector.h"

namespace zqmesh {

// Stateless geometric tests and helpers, all in single precision. Nothing here allocates
// except split(), which fills its output list.
class Math {
public:
    static constexpr float pi = 3.14159274f;
    static constexpr float twoPi = 6.28318548f;
    static constexpr float halfPi = 1.57079637f;
    static constexpr float deg2Rad = 0.0174532924f;
    static constexpr float rad2Deg = 57.2957764f;

    // Unit normal of (b - a) x (c - b); zero for a degenerate triangle.
    static Vector3 calculateFaceNormal(const Vector3& a, const Vector3& b, const Vector3& c);

    // Ray against box: hit flag and the ray parameter of the nearest face hit (0 from inside).
    static std::pair<bool, float> intersects(const Ray& ray, const AABB& box);
    // Ray against sphere: hit flag and the ray parameter of the closest approach to the centre,
    // which may be negative.
    static std::pair<bool, float> intersects(const Ray& ray, const Vector3& centre, float radius);
    // Ray against a two-sided triangle; hits behind the origin come back with negative t.
    static std::pair<bool, float> intersects(const Ray& ray, const Triangle& triangle);
    static std::pair<bool, float> intersects(const Ray& ray, const Vector3& a, const Vector3& b,
                                             const Vector3& c);

    // Circle in the x-y plane against a 3D triangle: the contact point with an estimated height,
    // or (false, zero) on a miss.
    static std::pair<bool, Vector3> intersects(const Vector2& centre, float radius,
                                               const Vector3& a, const Vector3& b,
                                               const Vector3& c);
    // Circle against a plane triangle (counter-clockwise for the containment test). The point of
    // a miss is meaningless.
    static std::pair<bool, Vector2> intersects(const Vector2& centre, float radius,
                                               const Vector2& a, const Vector2& b,
                                               const Vector2& c);
    // Circle against a segment. The point of a miss is meaningless.
    static std::pair<bool, Vector2> intersects(const Vector2& centre, float radius,
                                               const Vector2& a, const Vector2& b);

    // The boundary counts as inside.
    static bool isPointInCircle(const Vector2& centre, float radius, const Vector2& point);

    // Position, scale and rotation of an affine matrix; rotation is the rotation axis scaled by
    // the angle in degrees.
    static void decomposeMatrix(const Matrix4& m, Vector3& position, Vector3& scale,
                                Vector3& rotation);

    // Replaces `points` with the points at sep, 2*sep, ... from `from` towards `to`, up to and
    // including `to`. sep must be positive.
    static void split(std::vector<Vector2>& points, const Vector2& from, const Vector2& to,
                      float sep);

    // Locale-independent decimal reader for the text mesh and toolpath formats: blanks, sign,
    // digits, fraction, exponent; stops at the first character that does not fit.
    static float atof(const char* text);

    enum class WordNumber { Number, NotANumber, OutOfRange };
    // The whole zero-terminated `word` as one number, for the mesh readers, where a text atof
    // reads as 0 would move a corner: an optional sign, digits with at most one '.' (at least
    // one digit), then optionally 'e' or 'E', a sign and digits. `value` is set, to atof's
    // reading so that numbers read exactly as before, only for a Number. OutOfRange where
    // atof misreads a well-formed number: an exponent outside -128..127 (it keeps eight bits
    // of it) or a value no float holds.
    static WordNumber readWordNumber(const char* word, float& value);
};

} // namespace zqmesh

#endif
