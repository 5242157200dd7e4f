/*
 * Builds the primitive meshes declared for Simple3DObject. Each maker gets a mesh from createMesh
 * and sizes its vertex, per-triangle normal and index arrays up front with sizeMesh. It then fills
 * the vertices and writes each triangle by slot number through setTriangle. Normals come from
 * fixed axis vectors, from faceNormal on the written corners, or, for the cup with a base, from
 * the mesh's own generateNormal. Every slot up to the count given to sizeMesh has to be written,
 * and each maker ends with updateBoundingBox so the box matches the final vertices.
 */
#include "Simple3DObject.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "Math.h"
#include "MeshUtils.h"

namespace zqmesh {

namespace {

// Writes the corners (a, b, c) of triangle `t`.
void setTriangle(Mesh& mesh, size_t t, uint32_t a, uint32_t b, uint32_t c)
{
    // Corners go to slots 3t to 3t+2, so t must be below the triangle count given to sizeMesh.
    mesh.m_indices[3 * t] = a;
    mesh.m_indices[3 * t + 1] = b;
    mesh.m_indices[3 * t + 2] = c;
}

// Writes triangle `t` with its normal.
void setTriangle(Mesh& mesh, size_t t, uint32_t a, uint32_t b, uint32_t c, const Vector3& normal)
{
    // The normal is stored by triangle, not by corner, matching the one-normal-per-triangle layout
    // set by sizeMesh.
    setTriangle(mesh, t, a, b, c);
    mesh.m_normals[t] = normal;
}

void sizeMesh(Mesh& mesh, size_t vertices, size_t triangles)
{
    // Normals are per triangle, so the normal array gets the triangle count and the index array
    // three times it; the cube's (8, 12) gives 8 vertices, 12 normals and 36 indices.
    mesh.m_vertices.resize(vertices);
    mesh.m_normals.resize(triangles);
    mesh.m_indices.resize(3 * triangles);
}

// Face normal of a written triangle, made unit length once more against rounding.
Vector3 faceNormal(const Mesh& mesh, size_t t)
{
    Vector3 n = Math::calculateFaceNormal(mesh.m_vertices[mesh.m_indices[3 * t]],
                                          mesh.m_vertices[mesh.m_indices[3 * t + 1]],
                                          mesh.m_vertices[mesh.m_indices[3 * t + 2]]);
    n.normalise();
    return n;
}

} // namespace

std::shared_ptr<Mesh> Simple3DObject::createMesh()
{
    try {
        return std::shared_ptr<Mesh>(new Mesh());
    } catch (const std::exception& e) {
        // The failure is logged and then rethrown, so the caller still sees the exception rather
        // than an empty pointer.
        MeshUtils::printLog("src/Simple3DObject", 260, "cannot create mesh: %s\n", e.what());
        throw;
    }
}

std::shared_ptr<Mesh> Simple3DObject::makeCube(float size)
{
    auto mesh = createMesh();
    // Vertices 0-3 form the y = -h face and 4-7 the y = +h face, each listed bottom-left,
    // bottom-right, top-right, top-left in x-z; size 10 gives x and y in [-5, 5] and z in [0, 10].
    const float h = size / 2;
    sizeMesh(*mesh, 8, 12);
    Vector3* v = mesh->m_vertices.data();
    v[0] = Vector3(-h, -h, 0);
    v[1] = Vector3(h, -h, 0);
    v[2] = Vector3(h, -h, size);
    v[3] = Vector3(-h, -h, size);
    v[4] = Vector3(-h, h, 0);
    v[5] = Vector3(h, h, 0);
    v[6] = Vector3(h, h, size);
    v[7] = Vector3(-h, h, size);

    Mesh& m = *mesh;
    // Two triangles per face, in the order -Y, +Y, -X, +X, top (+Z), bottom (-Z), each given its
    // axis normal rather than a computed one.
    setTriangle(m, 0, 0, 1, 2, Vector3::negativeUnitY);
    setTriangle(m, 1, 0, 2, 3, Vector3::negativeUnitY);
    setTriangle(m, 2, 4, 6, 5, Vector3::unitY);
    setTriangle(m, 3, 4, 7, 6, Vector3::unitY);
    setTriangle(m, 4, 3, 7, 4, Vector3::negativeUnitX);
    setTriangle(m, 5, 0, 3, 4, Vector3::negativeUnitX);
    setTriangle(m, 6, 1, 5, 2, Vector3::unitX);
    setTriangle(m, 7, 2, 5, 6, Vector3::unitX);
    setTriangle(m, 8, 2, 6, 3, Vector3::unitZ);
    setTriangle(m, 9, 3, 6, 7, Vector3::unitZ);
    setTriangle(m, 10, 0, 5, 1, Vector3::negativeUnitZ);
    setTriangle(m, 11, 0, 4, 5, Vector3::negativeUnitZ);
    mesh->updateBoundingBox();
    return mesh;
}

std::shared_ptr<Mesh> Simple3DObject::makeCylinder(float radius, float height, int segments)
{
    // A count below 4 becomes 4: segments 2 gives n = 4, so 10 vertices and 16 triangles.
    const uint32_t n = static_cast<uint32_t>(std::max(segments, 4));
    auto mesh = createMesh();
    Mesh& m = *mesh;
    // Vertex 0 is the bottom centre, 1 to n the bottom ring, n+1 the top centre and n+2 to 2n+1
    // the top ring; the triangles are n bottom, n top and 2n side.
    sizeMesh(m, 2 * size_t(n) + 2, 4 * size_t(n));

    const float step = Math::twoPi / static_cast<float>(n);
    m.m_vertices[0] = Vector3(0, 0, 0);
    for (uint32_t i = 0; i < n; ++i) {
        const float a = step * static_cast<float>(i);
        m.m_vertices[i + 1] = Vector3(radius * std::cos(a), radius * std::sin(a), 0);
    }
    // Running up to i = n copies the bottom centre and the whole ring, so each top vertex index is
    // its bottom index plus n + 1.
    for (uint32_t i = 0; i <= n; ++i) {
        Vector3 p = m.m_vertices[i];
        p.z = height;
        m.m_vertices[n + 1 + i] = p;
    }

    size_t t = 0;
    // The bottom fan winds 0, i+1, i, the reverse of the top fan; with n = 4 it writes (0,2,1),
    // (0,3,2), (0,4,3), then closes with (0,1,4).
    for (uint32_t i = 1; i < n; ++i) setTriangle(m, t++, 0, i + 1, i, Vector3::negativeUnitZ);
    setTriangle(m, t++, 0, 1, n, Vector3::negativeUnitZ);

    for (uint32_t j = 0; j + 1 < n; ++j)
        setTriangle(m, t++, n + 1, n + 2 + j, n + 3 + j, Vector3::unitZ);
    // The top fan closes from the last ring vertex 2n+1 back to the first, n+2.
    setTriangle(m, t++, n + 1, 2 * n + 1, n + 2, Vector3::unitZ);

    // Both triangles of a side quad share the first one's normal.
    auto sidePair = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e, uint32_t f) {
        setTriangle(m, t, a, b, c);
        const Vector3 normal = faceNormal(m, t);
        m.m_normals[t++] = normal;
        setTriangle(m, t++, d, e, f, normal);
    };
    // Quad k joins bottom vertices k+1 and k+2 with top vertices n+2+k and n+3+k.
    for (uint32_t k = 0; k + 1 < n; ++k)
        sidePair(n + 2 + k, k + 1, k + 2, n + 2 + k, k + 2, n + 3 + k);
    // The closing pair wraps from bottom n and top 2n+1 back to bottom 1 and top n+2.
    sidePair(2 * n + 1, n, 1, 2 * n + 1, 1, n + 2);

    m.updateBoundingBox();
    return mesh;
}

std::shared_ptr<Mesh> Simple3DObject::makeTorus(float ringRadius, float tubeRadius,
                                                int tubeSegments, int ringSegments)
{
    // m divides the tube's cross-section and n the way round the z axis; vertex i*n+j holds tube
    // step i and ring step j, and the grid wraps by modulo, so no seam vertices are duplicated.
    const uint32_t m = static_cast<uint32_t>(std::max(tubeSegments, 4));
    const uint32_t n = static_cast<uint32_t>(std::max(ringSegments, 4));
    auto mesh = createMesh();
    Mesh& ms = *mesh;
    sizeMesh(ms, size_t(m) * n, 2 * size_t(m) * n);

    const float tubeStep = Math::twoPi / static_cast<float>(m);
    const float ringStep = Math::twoPi / static_cast<float>(n);
    for (uint32_t i = 0; i < m; ++i) {
        const float theta = static_cast<float>(i) * tubeStep;
        // u is the distance from the z axis: theta = 0 gives the inner equator at ringRadius -
        // tubeRadius, and theta = pi the outer one at ringRadius + tubeRadius.
        const float u = ringRadius - tubeRadius * std::cos(theta);
        const float z = tubeRadius * std::sin(theta);
        for (uint32_t j = 0; j < n; ++j) {
            const float phi = static_cast<float>(j) * ringStep;
            ms.m_vertices[i * n + j] = Vector3(std::cos(phi) * u, std::sin(phi) * u, z);
        }
    }

    size_t t = 0;
    for (uint32_t i = 0; i < m; ++i) {
        const uint32_t i1 = (i + 1) % m;
        for (uint32_t j = 0; j < n; ++j) {
            const uint32_t j1 = (j + 1) % n;
            // p and q are ring neighbours at tube step i, r and s the same at step i+1; the quad
            // splits along the p-s diagonal into (p, s, q) and (s, p, r).
            const uint32_t p = i * n + j, q = i * n + j1, r = i1 * n + j, s = i1 * n + j1;
            setTriangle(ms, t, p, s, q);
            ms.m_normals[t] = faceNormal(ms, t);
            ++t;
            setTriangle(ms, t, s, p, r);
            ms.m_normals[t] = faceNormal(ms, t);
            ++t;
        }
    }
    ms.updateBoundingBox();
    return mesh;
}

std::shared_ptr<Mesh> Simple3DObject::makeSphere(float radius, int slices, int stacks)
{
    const uint32_t s = static_cast<uint32_t>(std::max(slices, 4));
    const uint32_t k = static_cast<uint32_t>(std::max(stacks, 4));
    auto mesh = createMesh();
    Mesh& m = *mesh;
    // Vertex 0 is the north pole, ring q (1 to k-1) holds vertices 1+(q-1)s to q*s, and the south
    // pole comes after the last ring; s = k = 4 gives south = 13, 14 vertices and 24 triangles.
    const uint32_t south = s * (k - 1) + 1;
    sizeMesh(m, size_t(south) + 1, 2 * size_t(s) * (k - 1));

    m.m_vertices[0] = Vector3(0, 0, radius);
    for (uint32_t q = 1; q < k; ++q) {
        // psi runs from the north pole (0) to the south pole (pi) in k equal steps; the poles
        // themselves are placed outside this loop.
        const float psi = (static_cast<float>(q) / static_cast<float>(k)) * Math::pi;
        const float ring = radius * std::sin(psi);
        const float z = radius * std::cos(psi);
        for (uint32_t j = 0; j < s; ++j) {
            const float beta = (static_cast<float>(j) / static_cast<float>(s)) * 2.0f * Math::pi;
            m.m_vertices[1 + (q - 1) * s + j] =
                Vector3(ring * std::cos(beta), ring * std::sin(beta), z);
        }
    }
    m.m_vertices[south] = Vector3(0, 0, -radius);

    size_t t = 0;
    // The top cap has s triangles, then each of the k-2 bands between adjacent rings has 2s, then
    // the bottom cap winds the other way round the south pole.
    for (uint32_t j = 0; j < s; ++j) setTriangle(m, t++, 0, 1 + j, 1 + (j + 1) % s);
    for (uint32_t q = 1; q + 1 < k; ++q) {
        const uint32_t upper = 1 + (q - 1) * s;
        const uint32_t lower = upper + s;
        for (uint32_t j = 0; j < s; ++j) {
            const uint32_t j1 = (j + 1) % s;
            const uint32_t a = upper + j, b = upper + j1, c = lower + j, d = lower + j1;
            setTriangle(m, t++, a, d, b);
            setTriangle(m, t++, a, c, d);
        }
    }
    // last is the first index of ring k-1, the ring next to the south pole; with s = k = 4 it is
    // 9.
    const uint32_t last = 1 + (k - 2) * s;
    for (uint32_t j = 0; j < s; ++j) setTriangle(m, t++, south, last + (j + 1) % s, last + j);

    // Normals are computed only here, once all vertices and triangles are in place; t equals the
    // triangle count at this point.
    for (size_t i = 0; i < t; ++i) m.m_normals[i] = faceNormal(m, i);
    m.updateBoundingBox();
    return mesh;
}

std::shared_ptr<Mesh> Simple3DObject::makeHollowCuboid(float size, float wall)
{
    auto mesh = createMesh();
    Mesh& m = *mesh;
    sizeMesh(m, 16, 32);
    const float h = size / 2;
    // i is the inner half-width: size 10 and wall 1 give an outer square at ±5 and an inner one at
    // ±4.
    const float i = h - wall;
    const float corners[2][4][2] = {
        {{-h, h}, {h, h}, {h, -h}, {-h, -h}},
        {{-i, i}, {i, i}, {i, -i}, {-i, -i}},
    };
    // The index is level*8 + ring*4 + corner: level 0 is the top at z = 1 and level 1 the bottom
    // at z = 0, ring 0 outer and ring 1 inner; the height stays 1 whatever size is.
    for (int level = 0; level < 2; ++level)
        for (int ring = 0; ring < 2; ++ring)
            for (int c = 0; c < 4; ++c)
                m.m_vertices[level * 8 + ring * 4 + c] =
                    Vector3(corners[ring][c][0], corners[ring][c][1], level == 0 ? 1.0f : 0.0f);

    struct Face {
        uint32_t a, b, c;
        Vector3 normal;
    };
    // Inner wall normals point into the hole (the wall on y = +i gets -Y); every normal here is
    // fixed, not derived from the winding.
    const Face faces[32] = {
        // top
        {0, 1, 4, Vector3::unitZ}, {1, 5, 4, Vector3::unitZ}, {1, 2, 5, Vector3::unitZ},
        {2, 6, 5, Vector3::unitZ}, {2, 3, 6, Vector3::unitZ}, {3, 7, 6, Vector3::unitZ},
        {3, 0, 7, Vector3::unitZ}, {0, 4, 7, Vector3::unitZ},
        // bottom
        {8, 12, 9, Vector3::negativeUnitZ}, {9, 12, 13, Vector3::negativeUnitZ},
        {9, 13, 10, Vector3::negativeUnitZ}, {10, 13, 14, Vector3::negativeUnitZ},
        {10, 14, 11, Vector3::negativeUnitZ}, {11, 14, 15, Vector3::negativeUnitZ},
        {8, 11, 15, Vector3::negativeUnitZ}, {8, 15, 12, Vector3::negativeUnitZ},
        // outer walls
        {0, 8, 9, Vector3::unitY}, {0, 9, 1, Vector3::unitY},
        {1, 9, 10, Vector3::unitX}, {1, 10, 2, Vector3::unitX},
        {3, 2, 11, Vector3::negativeUnitY}, {11, 2, 10, Vector3::negativeUnitY},
        {3, 8, 0, Vector3::negativeUnitX}, {3, 11, 8, Vector3::negativeUnitX},
        // inner walls
        {4, 5, 13, Vector3::negativeUnitY}, {13, 12, 4, Vector3::negativeUnitY},
        {5, 14, 13, Vector3::negativeUnitX}, {5, 6, 14, Vector3::negativeUnitX},
        {6, 7, 15, Vector3::unitY}, {6, 15, 14, Vector3::unitY},
        {7, 4, 12, Vector3::unitX}, {7, 12, 15, Vector3::unitX},
    };
    for (size_t t = 0; t < 32; ++t)
        setTriangle(m, t, faces[t].a, faces[t].b, faces[t].c, faces[t].normal);
    m.updateBoundingBox();
    return mesh;
}

std::shared_ptr<Mesh> Simple3DObject::makeHollowCuboidWithBase(float size, float baseSize,
                                                               float height, float baseHeight,
                                                               float thickness)
{
    auto mesh = createMesh();
    Mesh& m = *mesh;
    sizeMesh(m, 24, 44);
    const float A = size / 2;
    const float B = baseSize / 2;
    const float t = thickness;
    const float c = baseHeight;
    const float a1 = A - t;
    // Inner floor at z = 0.1 follows the outer slope moved inward by t. Without a base there is
    // no slope to follow (and the slope formula would divide by zero): the floor keeps B - t.
    const float b1 = c == 0.0f ? B - t : (B - A) * -0.1f / c + (B - t);

    auto ring = [&m](uint32_t first, float w, float z) {
        m.m_vertices[first] = Vector3(-w, -w, z);
        m.m_vertices[first + 1] = Vector3(-w, w, z);
        m.m_vertices[first + 2] = Vector3(w, w, z);
        m.m_vertices[first + 3] = Vector3(w, -w, z);
    };
    // Outer rings sit at z = 0 (B), at baseHeight (A) and at height (A); inner rings sit at z =
    // 0.1 (b1), at baseHeight and at height (both a1).
    ring(0, B, 0.0f);
    ring(4, A, c);
    ring(8, A, height);
    ring(12, b1, 0.1f);
    ring(16, a1, c);
    ring(20, a1, height);

    // The top rim joins outer top ring 8-11 to inner top ring 20-23, and no face spans ring 20-23,
    // which leaves the cup open.
    static const uint32_t tris[44][3] = {
        // bottom
        {0, 1, 3}, {1, 2, 3},
        // outer base slope
        {1, 0, 4}, {1, 4, 5}, {2, 1, 5}, {2, 5, 6}, {3, 2, 6}, {3, 6, 7}, {0, 3, 7}, {0, 7, 4},
        // outer tower wall
        {5, 4, 8}, {5, 8, 9}, {6, 5, 9}, {6, 9, 10}, {7, 6, 10}, {7, 10, 11},
        {4, 7, 11}, {4, 11, 8},
        // inner floor
        {12, 14, 13}, {12, 15, 14},
        // inner base slope
        {13, 17, 16}, {13, 16, 12}, {14, 18, 17}, {14, 17, 13}, {15, 19, 18}, {15, 18, 14},
        {12, 16, 19}, {12, 19, 15},
        // inner tower wall
        {17, 21, 20}, {17, 20, 16}, {18, 22, 21}, {18, 21, 17}, {19, 23, 22}, {19, 22, 18},
        {16, 20, 23}, {16, 23, 19},
        // top rim
        {8, 21, 9}, {8, 20, 21}, {9, 22, 10}, {9, 21, 22}, {10, 23, 11}, {10, 22, 23},
        {11, 20, 8}, {11, 23, 20},
    };
    for (size_t i = 0; i < 44; ++i) setTriangle(m, i, tris[i][0], tris[i][1], tris[i][2]);
    // Normals here come from the mesh's own generateNormal over the written triangles, not from
    // faceNormal.
    m.generateNormal();
    m.updateBoundingBox();
    return mesh;
}

} // namespace zqmesh
