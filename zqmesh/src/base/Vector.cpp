/*
 * Defines the named constant vectors declared in Vector.h: the zero vector, the positive and
 * negative unit axes, and unitScale with every component 1, the identity for per-axis scaling.
 */
#include "Vector.h"

namespace zqmesh {

const Vector2 Vector2::zero(0.0f, 0.0f);
const Vector2 Vector2::unitX(1.0f, 0.0f);
const Vector2 Vector2::unitY(0.0f, 1.0f);
const Vector2 Vector2::negativeUnitX(-1.0f, 0.0f);
const Vector2 Vector2::negativeUnitY(0.0f, -1.0f);
const Vector2 Vector2::unitScale(1.0f, 1.0f);

const Vector3 Vector3::zero(0.0f, 0.0f, 0.0f);
const Vector3 Vector3::unitX(1.0f, 0.0f, 0.0f);
const Vector3 Vector3::unitY(0.0f, 1.0f, 0.0f);
const Vector3 Vector3::unitZ(0.0f, 0.0f, 1.0f);
const Vector3 Vector3::negativeUnitX(-1.0f, 0.0f, 0.0f);
const Vector3 Vector3::negativeUnitY(0.0f, -1.0f, 0.0f);
const Vector3 Vector3::negativeUnitZ(0.0f, 0.0f, -1.0f);
const Vector3 Vector3::unitScale(1.0f, 1.0f, 1.0f);

} // namespace zqmesh
