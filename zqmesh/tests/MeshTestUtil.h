#ifndef ZQMESH_TESTS_MESHTESTUTIL_H
#define ZQMESH_TESTS_MESHTESTUTIL_H

// Helpers shared by the mesh library's tests: placed mesh lists, comparisons, a progress
// recorder and little-endian encoders.
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/Matrix4.h"
#include "base/Mesh.h"
#include "base/Vector.h"

namespace testutil {

typedef std::vector<std::pair<std::shared_ptr<zqmesh::Mesh>, zqmesh::Matrix4>> PlacedMeshes;

inline void expectNear(const zqmesh::Vector3& actual, const zqmesh::Vector3& expected,
                       float tol = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

inline void expectNear(const zqmesh::Vector2& actual, const zqmesh::Vector2& expected,
                       float tol = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
}

// Points as plain triples, so that a failed comparison prints the coordinates.
inline std::vector<std::array<float, 3>> xyz(const std::vector<zqmesh::Vector3>& points)
{
    std::vector<std::array<float, 3>> out;
    for (const zqmesh::Vector3& p : points) out.push_back({p.x, p.y, p.z});
    return out;
}

// A mesh of the given lists with placeholder normals, one per whole triangle.
inline std::shared_ptr<zqmesh::Mesh> makeMesh(const std::vector<zqmesh::Vector3>& vertices,
                                              const std::vector<uint32_t>& indices)
{
    auto mesh = std::make_shared<zqmesh::Mesh>();
    mesh->m_vertices = vertices;
    mesh->m_indices = indices;
    mesh->m_normals.resize(indices.size() / 3);
    return mesh;
}

// Every percentage reported and the user data it came with.
struct ProgressRecorder {
    std::vector<int> values;
    std::vector<void*> users;

    static void record(int percent, void* user)
    {
        auto* r = static_cast<ProgressRecorder*>(user);
        r->values.push_back(percent);
        r->users.push_back(user);
    }
};

// Little-endian encoders, written out byte by byte so the expected layout does not depend on
// the host. `Bytes` is any byte container with push_back.
template <class Bytes>
void putU32(Bytes& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<typename Bytes::value_type>(v >> (8 * i)));
}

template <class Bytes>
void putF32(Bytes& out, float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    putU32(out, bits);
}

} // namespace testutil

#endif
