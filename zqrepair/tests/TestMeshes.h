#ifndef ZQREPAIR_TESTS_TESTMESHES_H
#define ZQREPAIR_TESTS_TESTMESHES_H

// Meshes made by the tests: closed solids as flat vertex and index lists, and the small
// edits that break them (holes, flipped faces, fins, spikes, loose fragments).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/MeshData.h"

struct TestMesh {
    std::vector<float> vertices;   // x, y, z per vertex
    std::vector<uint32_t> indices; // three per face

    size_t vertexCount() const { return vertices.size() / 3; }
    size_t faceCount() const { return indices.size() / 3; }
    uint32_t addVertex(float x, float y, float z)
    {
        vertices.push_back(x);
        vertices.push_back(y);
        vertices.push_back(z);
        return static_cast<uint32_t>(vertexCount() - 1);
    }
    void addFace(uint32_t a, uint32_t b, uint32_t c)
    {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    void removeFace(size_t f) { indices.erase(indices.begin() + 3 * f, indices.begin() + 3 * f + 3); }
    void flipFace(size_t f) { std::swap(indices[3 * f + 1], indices[3 * f + 2]); }
    // The record handed to the repair: normals are not used by it, so zeros will do.
    zqrepair::_s_mesh_data record() const
    {
        zqrepair::_s_mesh_data d;
        d.vertices = vertices;
        d.indices = indices;
        d.normals.assign(faceCount() * 3, 0.0f);
        return d;
    }
};

// A closed sphere of latitude rings, wound counter-clockwise seen from outside.
inline TestMesh makeSphere(int rings, int segments, float radius, float cx = 0, float cy = 0, float cz = 0)
{
    TestMesh m;
    const double pi = 3.14159265358979323846;
    const uint32_t top = m.addVertex(cx, cy, cz + radius);
    for (int r = 1; r < rings; ++r) {
        const double theta = pi * r / rings;
        for (int s = 0; s < segments; ++s) {
            const double phi = 2 * pi * s / segments;
            m.addVertex(cx + static_cast<float>(radius * std::sin(theta) * std::cos(phi)),
                        cy + static_cast<float>(radius * std::sin(theta) * std::sin(phi)),
                        cz + static_cast<float>(radius * std::cos(theta)));
        }
    }
    const uint32_t bottom = m.addVertex(cx, cy, cz - radius);
    auto ring = [&](int r, int s) { return static_cast<uint32_t>(1 + (r - 1) * segments + (s % segments)); };
    for (int s = 0; s < segments; ++s) m.addFace(top, ring(1, s), ring(1, s + 1));
    for (int r = 1; r + 1 < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            m.addFace(ring(r, s), ring(r + 1, s), ring(r + 1, s + 1));
            m.addFace(ring(r, s), ring(r + 1, s + 1), ring(r, s + 1));
        }
    for (int s = 0; s < segments; ++s) m.addFace(bottom, ring(rings - 1, s + 1), ring(rings - 1, s));
    return m;
}

inline TestMesh makeCube(float size = 1.0f)
{
    TestMesh m;
    for (int i = 0; i < 8; ++i)
        m.addVertex((i & 1) ? size : 0.0f, (i & 2) ? size : 0.0f, (i & 4) ? size : 0.0f);
    const uint32_t q[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& f : q) {
        m.addFace(f[0], f[1], f[2]);
        m.addFace(f[0], f[2], f[3]);
    }
    return m;
}

inline TestMesh makeTetrahedron(float s = 1.0f)
{
    TestMesh m;
    m.addVertex(s, s, s);
    m.addVertex(s, -s, -s);
    m.addVertex(-s, s, -s);
    m.addVertex(-s, -s, s);
    m.addFace(0, 1, 2);
    m.addFace(0, 3, 1);
    m.addFace(0, 2, 3);
    m.addFace(1, 3, 2);
    return m;
}

// A flat grid of n x n squares of side `cell` in z = 0, two faces each, counter-clockwise
// seen from above.
inline TestMesh makeGrid(int n, float cell = 1.0f)
{
    TestMesh m;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) m.addVertex(cell * static_cast<float>(i), cell * static_cast<float>(j), 0);
    auto at = [n](int i, int j) { return static_cast<uint32_t>(j * (n + 1) + i); };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            m.addFace(at(i, j), at(i + 1, j), at(i + 1, j + 1));
            m.addFace(at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    return m;
}

// The triangle (0,0,0), (sx,0,0), (0,sy,0), given `copies` times.
inline TestMesh makeTriangle(float sx = 1.0f, float sy = 1.0f, int copies = 1)
{
    TestMesh m;
    m.addVertex(0, 0, 0);
    m.addVertex(sx, 0, 0);
    m.addVertex(0, sy, 0);
    for (int i = 0; i < copies; ++i) m.addFace(0, 1, 2);
    return m;
}

// A band of `segments` quads around a circle whose ends are joined after half a turn: a
// surface with no consistent winding.
inline TestMesh makeMoebiusBand(int segments = 24, float radius = 10.0f, float halfWidth = 2.0f)
{
    TestMesh m;
    const double pi = 3.14159265358979323846;
    for (int i = 0; i < segments; ++i) {
        const double t = 2 * pi * i / segments;
        const double rx = std::cos(t), ry = std::sin(t);
        const double cx = std::cos(t / 2) * rx, cy = std::cos(t / 2) * ry, cz = std::sin(t / 2);
        for (int side = -1; side <= 1; side += 2)
            m.addVertex(static_cast<float>(radius * rx + side * halfWidth * cx),
                        static_cast<float>(radius * ry + side * halfWidth * cy), static_cast<float>(side * halfWidth * cz));
    }
    auto a = [](int i) { return static_cast<uint32_t>(2 * i); };
    auto b = [](int i) { return static_cast<uint32_t>(2 * i + 1); };
    for (int i = 0; i + 1 < segments; ++i) {
        m.addFace(a(i), a(i + 1), b(i + 1));
        m.addFace(a(i), b(i + 1), b(i));
    }
    // The half turn: the last quad meets the first with its sides swapped.
    m.addFace(a(segments - 1), b(0), a(0));
    m.addFace(a(segments - 1), a(0), b(segments - 1));
    return m;
}

// A scan as a scanner leaves it: a bumpy closed surface of some 30,000 faces with holes
// cut in it, patches of faces turned over and a few faces given twice. Every damage is
// placed by a fixed rule, so the mesh is the same on every run.
inline TestMesh makeScan()
{
    const int rings = 100, segments = 160;
    const double pi = 3.14159265358979323846;
    TestMesh m;
    auto at = [&](double theta, double phi) {
        const double r = 30.0 * (1.0 + 0.08 * std::sin(5 * theta) * std::cos(7 * phi) + 0.05 * std::sin(11 * phi + 3 * theta));
        return m.addVertex(static_cast<float>(r * std::sin(theta) * std::cos(phi)),
                           static_cast<float>(r * std::sin(theta) * std::sin(phi)), static_cast<float>(r * std::cos(theta)));
    };
    const uint32_t top = at(0, 0);
    for (int r = 1; r < rings; ++r)
        for (int s = 0; s < segments; ++s) at(pi * r / rings, 2 * pi * s / segments);
    const uint32_t bottom = at(pi, 0);
    auto ring = [&](int r, int s) { return static_cast<uint32_t>(1 + (r - 1) * segments + (s % segments)); };
    for (int s = 0; s < segments; ++s) m.addFace(top, ring(1, s), ring(1, s + 1));
    for (int r = 1; r + 1 < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            m.addFace(ring(r, s), ring(r + 1, s), ring(r + 1, s + 1));
            m.addFace(ring(r, s), ring(r + 1, s + 1), ring(r, s + 1));
        }
    for (int s = 0; s < segments; ++s) m.addFace(bottom, ring(rings - 1, s + 1), ring(rings - 1, s));

    // Damage by distance of a face's centre from points on the surface.
    auto centre = [&](size_t f, int axis) {
        return (m.vertices[3 * m.indices[3 * f] + axis] + m.vertices[3 * m.indices[3 * f + 1] + axis] +
                m.vertices[3 * m.indices[3 * f + 2] + axis]) / 3.0f;
    };
    auto near = [&](size_t f, const float* p, float radius) {
        const float dx = centre(f, 0) - p[0], dy = centre(f, 1) - p[1], dz = centre(f, 2) - p[2];
        return dx * dx + dy * dy + dz * dz < radius * radius;
    };
    const float holes[][4] = {{30, 0, 0, 2.5f}, {0, -31, 4, 4.0f}, {-18, 18, 16, 1.2f}, {5, 6, -30, 3.0f}};
    const float patches[][4] = {{0, 30, 0, 5.0f}, {-21, -20, -5, 3.0f}, {14, -8, 26, 2.0f}};
    for (const auto& p : patches)
        for (size_t f = 0; f < m.faceCount(); ++f)
            if (near(f, p, p[3])) m.flipFace(f);
    std::vector<uint32_t> kept;
    for (size_t f = 0; f < m.faceCount(); ++f) {
        bool cut = false;
        for (const auto& h : holes) cut = cut || near(f, h, h[3]);
        if (!cut) kept.insert(kept.end(), m.indices.begin() + 3 * f, m.indices.begin() + 3 * f + 3);
    }
    m.indices.swap(kept);
    for (size_t f = 1000; f < m.faceCount(); f += 6007) m.addFace(m.indices[3 * f], m.indices[3 * f + 1], m.indices[3 * f + 2]);
    return m;
}

// Appends another mesh's vertices and faces.
inline void appendMesh(TestMesh& to, const TestMesh& from)
{
    const uint32_t base = static_cast<uint32_t>(to.vertexCount());
    to.vertices.insert(to.vertices.end(), from.vertices.begin(), from.vertices.end());
    for (uint32_t i : from.indices) to.indices.push_back(i + base);
}

// ---- an independent checker (shares no code with the library) -------------------------

struct Directed {
    uint32_t a, b;
    bool operator<(const Directed& o) const { return a != o.a ? a < o.a : b < o.b; }
};

// Every edge in exactly two faces, used once in each direction: closed and consistently
// oriented.
inline bool closedAndOriented(const std::vector<uint32_t>& indices, std::string* why = nullptr)
{
    std::map<Directed, int> uses;
    for (size_t f = 0; f + 2 < indices.size(); f += 3)
        for (int k = 0; k < 3; ++k) ++uses[{indices[f + k], indices[f + (k + 1) % 3]}];
    for (const auto& u : uses) {
        const auto back = uses.find({u.first.b, u.first.a});
        if (u.second != 1 || back == uses.end() || back->second != 1) {
            if (why)
                *why = "edge " + std::to_string(u.first.a) + "-" + std::to_string(u.first.b) + " used " +
                       std::to_string(u.second) + " times, reverse " +
                       std::to_string(back == uses.end() ? 0 : back->second);
            return false;
        }
    }
    return !indices.empty();
}

// The edges a closed, consistently oriented mesh has none of, counted by vertex pairs.
struct EdgeTally {
    size_t boundary = 0;    // one face
    size_t manyFaces = 0;   // three faces or more
    size_t disagreeing = 0; // two faces running it the same way
    bool none() const { return boundary == 0 && manyFaces == 0 && disagreeing == 0; }
};

inline EdgeTally tallyEdges(const std::vector<uint32_t>& indices)
{
    std::map<std::pair<uint32_t, uint32_t>, std::pair<int, int>> uses; // (lo, hi) -> (lo to hi, hi to lo)
    for (size_t f = 0; f + 2 < indices.size(); f += 3)
        for (int k = 0; k < 3; ++k) {
            const uint32_t a = indices[f + k], b = indices[f + (k + 1) % 3];
            auto& u = uses[{std::min(a, b), std::max(a, b)}];
            ++(a < b ? u.first : u.second);
        }
    EdgeTally t;
    for (const auto& e : uses) {
        const int n = e.second.first + e.second.second;
        if (n == 1)
            ++t.boundary;
        else if (n >= 3)
            ++t.manyFaces;
        else if (e.second.first != 1)
            ++t.disagreeing;
    }
    return t;
}

// Signed volume enclosed by the faces (positive for outward winding).
inline double signedVolume(const std::vector<float>& v, const std::vector<uint32_t>& indices)
{
    double vol = 0;
    for (size_t f = 0; f + 2 < indices.size(); f += 3) {
        const float* a = &v[3 * indices[f]];
        const float* b = &v[3 * indices[f + 1]];
        const float* c = &v[3 * indices[f + 2]];
        vol += (a[0] * (double(b[1]) * c[2] - double(b[2]) * c[1]) - a[1] * (double(b[0]) * c[2] - double(b[2]) * c[0]) +
                a[2] * (double(b[0]) * c[1] - double(b[1]) * c[0])) /
               6.0;
    }
    return vol;
}

// The faces around each vertex form one fan: the faces at a vertex, linked through the
// edges at that vertex they share, are one connected set.
inline bool oneFanPerVertex(const std::vector<uint32_t>& indices, std::string* why = nullptr)
{
    std::map<uint32_t, std::vector<size_t>> around;
    for (size_t f = 0; f + 2 < indices.size(); f += 3)
        for (int k = 0; k < 3; ++k) around[indices[f + k]].push_back(f / 3);
    for (const auto& entry : around) {
        const uint32_t v = entry.first;
        const auto& faces = entry.second;
        // Union faces sharing an edge v-w.
        std::map<uint32_t, std::vector<size_t>> byOther;
        for (size_t i = 0; i < faces.size(); ++i)
            for (int k = 0; k < 3; ++k) {
                const uint32_t w = indices[3 * faces[i] + k];
                if (w != v) byOther[w].push_back(i);
            }
        std::vector<size_t> parent(faces.size());
        for (size_t i = 0; i < parent.size(); ++i) parent[i] = i;
        std::function<size_t(size_t)> find = [&](size_t x) { return parent[x] == x ? x : parent[x] = find(parent[x]); };
        for (const auto& o : byOther)
            for (size_t i = 1; i < o.second.size(); ++i) parent[find(o.second[i])] = find(o.second[0]);
        std::set<size_t> roots;
        for (size_t i = 0; i < faces.size(); ++i) roots.insert(find(i));
        if (roots.size() != 1) {
            if (why) *why = "vertex " + std::to_string(v) + " has " + std::to_string(roots.size()) + " fans";
            return false;
        }
    }
    return true;
}

#endif
