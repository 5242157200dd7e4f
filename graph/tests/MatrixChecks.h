#ifndef GRAPH_TESTS_MATRIXCHECKS_H
#define GRAPH_TESTS_MATRIXCHECKS_H

// Comparisons of points and placement matrices shared by the tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "base/Matrix4.h"
#include "base/Vector.h"

namespace testutil {

// Each coordinate within `tolerance` of the other's.
inline void expectNear(const zqmesh::Vector3& actual, const zqmesh::Vector3& expected,
                       float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// False once an edit has let a NaN or an infinity into the matrix.
inline bool isFinite(const zqmesh::Matrix4& m)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!std::isfinite(m.m[r][c]))
                return false;
    return true;
}

// The largest difference between two entries in the same place.
inline float maxDifference(const zqmesh::Matrix4& a, const zqmesh::Matrix4& b)
{
    float d = 0.0f;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            d = std::max(d, std::fabs(a.m[r][c] - b.m[r][c]));
    return d;
}

}  // namespace testutil

#endif
