// Writes the example models of File > Examples into the given folder: closed,
// outward-facing meshes built from simple solids, as binary STL.
//
//   example_models <folder>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "MeshLoader.h"
#include "Simple3DObject.h"

using zqmesh::Mesh;
using zqmesh::Vector3;

namespace {

constexpr float kPi = 3.14159265358979f;

// Vertices and triangles gathered shell by shell; every shell is closed and
// wound counter-clockwise seen from outside.
struct Builder {
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;

    uint32_t add(const Vector3& v)
    {
        vertices.push_back(v);
        return uint32_t(vertices.size() - 1);
    }
    void tri(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
    {
        tri(a, b, c);
        tri(a, c, d);
    }

    // A prism over a convex polygon given counter-clockwise in the x-z plane
    // (seen from -y), extruded from y0 to y1.
    void prismXZ(const std::vector<std::pair<float, float>>& outline, float y0, float y1)
    {
        const uint32_t n = uint32_t(outline.size());
        const uint32_t front = uint32_t(vertices.size());
        for (const auto& p : outline)
            add({p.first, y0, p.second});
        const uint32_t back = uint32_t(vertices.size());
        for (const auto& p : outline)
            add({p.first, y1, p.second});
        for (uint32_t i = 1; i + 1 < n; ++i) {
            tri(front, front + i, front + i + 1);   // faces -y
            tri(back, back + i + 1, back + i);      // faces +y
        }
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t j = (i + 1) % n;
            quad(front + i, back + i, back + j, front + j);
        }
    }

    // An axis-aligned box.
    void box(float x0, float y0, float z0, float x1, float y1, float z1)
    {
        prismXZ({{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}}, y0, y1);
    }

    // A bar of the given width and depth from (u0, v0) to (u1, v1) in a plane,
    // placed by `place`, which maps (u, v, w) to model space keeping the
    // orientation (w is the height above the plane).
    template <typename Place>
    void bar(float u0, float v0, float u1, float v1, float width, float depth, Place place)
    {
        const float du = u1 - u0, dv = v1 - v0;
        const float len = std::sqrt(du * du + dv * dv);
        const float nu = -dv / len * width / 2, nv = du / len * width / 2;
        const std::pair<float, float> corners[4] = {
            {u0 - nu, v0 - nv}, {u1 - nu, v1 - nv}, {u1 + nu, v1 + nv}, {u0 + nu, v0 + nv}};
        uint32_t bottom[4], top[4];
        for (int i = 0; i < 4; ++i) {
            bottom[i] = add(place(corners[i].first, corners[i].second, 0.0f));
            top[i] = add(place(corners[i].first, corners[i].second, depth));
        }
        tri(bottom[0], bottom[2], bottom[1]);
        tri(bottom[0], bottom[3], bottom[2]);
        tri(top[0], top[1], top[2]);
        tri(top[0], top[2], top[3]);
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            quad(bottom[i], bottom[j], top[j], top[i]);
        }
    }

    // A solid of revolution around z: radius(t) and height(t) for t in [0, 1]
    // along the profile from the bottom to the top, capped at both ends.
    template <typename Radius>
    void lathe(int segments, int rings, float height, Radius radius, float twist)
    {
        const uint32_t first = uint32_t(vertices.size());
        for (int r = 0; r <= rings; ++r) {
            const float t = float(r) / rings;
            for (int s = 0; s < segments; ++s) {
                const float a = 2 * kPi * s / segments + twist * t;
                const float rad = radius(t, 2 * kPi * s / segments);
                add({rad * std::cos(a), rad * std::sin(a), t * height});
            }
        }
        auto at = [&](int r, int s) { return first + uint32_t(r * segments + (s % segments)); };
        for (int r = 0; r < rings; ++r)
            for (int s = 0; s < segments; ++s)
                quad(at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
        const uint32_t bottom = add({0, 0, 0});
        const uint32_t top = add({0, 0, height});
        for (int s = 0; s < segments; ++s) {
            tri(bottom, at(0, s + 1), at(0, s));
            tri(top, at(rings, s), at(rings, s + 1));
        }
    }

    bool save(const std::string& path) const
    {
        auto mesh = zqmesh::Simple3DObject::createMesh();
        mesh->m_vertices = vertices;
        mesh->m_indices = indices;
        mesh->generateNormal();
        mesh->updateBoundingBox();
        return zqmesh::MeshLoader::saveMesh(path, {{mesh, zqmesh::Matrix4()}}, true, nullptr, nullptr) == 0;
    }
};

// Strokes of the letters X, Y and Z in a unit square (u right, v up).
std::vector<std::vector<float>> letterStrokes(char letter)
{
    switch (letter) {
    case 'X':
        return {{0, 0, 1, 1}, {0, 1, 1, 0}};
    case 'Y':
        return {{0, 1, 0.5f, 0.5f}, {1, 1, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0}};
    default:
        return {{0, 1, 1, 1}, {1, 1, 0, 0}, {0, 0, 1, 0}};
    }
}

// A 20 mm cube with X, Y and Z raised on the faces whose normals are those
// axes, so each measured size can be told apart.
Builder calibrationCube()
{
    Builder b;
    const float size = 20, letter = 10, stroke = 1.6f, relief = 0.8f;
    b.box(0, 0, 0, size, size, size);
    const float lo = (size - letter) / 2;
    auto raise = [&](char c, auto place) {
        for (const auto& s : letterStrokes(c))
            b.bar(lo + s[0] * letter, lo + s[1] * letter, lo + s[2] * letter, lo + s[3] * letter, stroke,
                  relief, place);
    };
    // The strokes start a little inside the cube, so they overlap it rather
    // than touch it. +X face: u along +y, v along +z, w along +x.
    const float sunk = 0.2f;
    raise('X', [&](float u, float v, float w) { return Vector3(size - sunk + w, u, v); });
    // +Y face, seen from outside: u along -x.
    raise('Y', [&](float u, float v, float w) { return Vector3(size - u, size - sunk + w, v); });
    // Top face, seen from above: u along +x, v along +y.
    raise('Z', [&](float u, float v, float w) { return Vector3(u, v, size - sunk + w); });
    return b;
}

// A closed, lobed and twisted body: printed in vase mode it becomes a
// seamless single wall.
Builder vase()
{
    Builder b;
    b.lathe(72, 36, 90,
            [](float t, float a) {
                const float belly = 22 + 10 * std::sin(kPi * (0.15f + 0.85f * t)) - 6 * t;
                return belly + 1.5f * std::cos(8 * a);
            },
            kPi / 3);
    return b;
}

// Wedges whose right faces overhang by 30, 45, 60 and 70 degrees on a plate.
Builder overhangTest()
{
    Builder b;
    const float angles[] = {30, 45, 60, 70};
    const float height = 15, width = 6, depth = 10, gap = 6;
    float x = 2;
    std::vector<float> starts;
    for (float angle : angles) {
        const float reach = height * std::tan(angle * kPi / 180);
        // Sunk a little into the plate, so the shells overlap instead of touching.
        b.prismXZ({{x, 1.5f}, {x + width, 1.5f}, {x + width + reach, 2 + height}, {x, 2 + height}}, 2, 2 + depth);
        x += width + reach + gap;
    }
    b.box(0, 0, 0, x - gap + 2, depth + 4, 2);
    return b;
}

// Pairs of pillars joined by flat bridges of 10, 20, 30 and 40 mm.
Builder bridgeTest()
{
    Builder b;
    const float spans[] = {10, 20, 30, 40};
    const float pillar = 5, height = 10, deck = 1.5f, depth = 8;
    float y = 0;
    for (float span : spans) {
        // The pillars reach into the deck and stay inside its outline: the
        // shells overlap but share no edge.
        b.box(0.5f, y + 0.5f, 0, pillar - 0.5f, y + depth - 0.5f, height + 0.5f);
        b.box(pillar + span + 0.5f, y + 0.5f, 0, 2 * pillar + span - 0.5f, y + depth - 0.5f, height + 0.5f);
        b.box(0, y, height, 2 * pillar + span, y + depth, height + deck);
        y += depth + 4;
    }
    return b;
}

// A round box and its lid, each standing on the plate: loaded together they
// can be bound into one model, and the box cut into rings.
Builder twoPartBody()
{
    Builder b;
    b.lathe(64, 1, 30, [](float, float) { return 20.0f; }, 0);
    return b;
}

Builder twoPartLid()
{
    Builder b;
    b.lathe(64, 12, 12, [](float t, float) { return 22 - 6 * t * t; }, 0);
    return b;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: example_models <folder>\n");
        return 2;
    }
    const std::string dir = argv[1];
    const std::string pair = dir + "/Two-Part Model";
    mkdir(dir.c_str(), 0755);
    mkdir(pair.c_str(), 0755);
    const struct {
        std::string path;
        Builder model;
    } models[] = {
        {dir + "/Calibration Cube.stl", calibrationCube()},
        {dir + "/Vase.stl", vase()},
        {dir + "/Overhang Test.stl", overhangTest()},
        {dir + "/Bridge Test.stl", bridgeTest()},
        {pair + "/Body.stl", twoPartBody()},
        {pair + "/Lid.stl", twoPartLid()},
    };
    int failures = 0;
    for (const auto& model : models) {
        if (!model.model.save(model.path)) {
            std::fprintf(stderr, "cannot write %s\n", model.path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
