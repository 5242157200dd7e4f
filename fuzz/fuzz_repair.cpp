// Repair library: a small vertex/index soup decoded from the input runs through the
// automatic repair, the model check, self-intersection removal and vertex separation.
// Oracle: construction fails exactly when a non-degenerate face names a missing vertex;
// a repair that would leave no face of a model that had some gives 1 and leaves the
// result alone; otherwise the result keeps every vertex bit for bit, has whole triangles with one
// normal each and indices below the vertex count, and the library operations leave
// every live face on existing vertices.
//
// Input: byte 0 the vertex count (mod 48); then two bytes per coordinate (a signed 16-bit
// value / 256, except 0x7fff NaN, 0x7ffe +inf, 0x8000 -inf, 0x7ffd 3e38); then one byte
// per index (mod vertex count + 2, so a few point past the vertices).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "core/ModelRepairData.h"
#include "core/RepairModel.h"

namespace {

float decodeCoordinate(uint8_t lo, uint8_t hi)
{
    const uint16_t raw = static_cast<uint16_t>(lo | (hi << 8));
    switch (raw) {
    case 0x7fff: return std::numeric_limits<float>::quiet_NaN();
    case 0x7ffe: return std::numeric_limits<float>::infinity();
    case 0x8000: return -std::numeric_limits<float>::infinity();
    case 0x7ffd: return 3e38f;
    default: return static_cast<int16_t>(raw) / 256.0f;
    }
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof(float)) == 0; }

void check(bool ok)
{
    if (!ok) std::abort();
}

void checkModel(const zqrepair::ModelRepairData& m)
{
    check(m.m_positions.size() == m.m_vertices.size());
    for (const zqrepair::Face* f : m.m_faces) {
        if (f->deleted()) continue;
        for (int k = 0; k < 3; ++k)
            check(f->vertexIds[k] >= 0 && static_cast<size_t>(f->vertexIds[k]) < m.m_vertices.size());
    }
    for (const zqrepair::Edge* e : m.m_edges) check(e->vertexIds[0] <= e->vertexIds[1]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const size_t nv = data[0] % 48;
    size_t at = 1;
    zqrepair::_s_mesh_data mesh;
    for (size_t i = 0; i < nv * 3; ++i, at += 2)
        mesh.vertices.push_back(at + 1 < size ? decodeCoordinate(data[at], data[at + 1]) : 0.0f);
    for (; at < size; ++at) mesh.indices.push_back(data[at] % (nv + 2));
    mesh.normals.assign(mesh.indices.size() / 3 * 3, 0.0f);

    bool buildable = true;
    for (size_t f = 0; f + 2 < mesh.indices.size(); f += 3) {
        const uint32_t a = mesh.indices[f], b = mesh.indices[f + 1], c = mesh.indices[f + 2];
        if (a != b && b != c && a != c && (a >= nv || b >= nv || c >= nv)) buildable = false;
    }

    zqrepair::RepairModel model(mesh);
    check((model.m_model != nullptr) == buildable);
    zqrepair::_s_mesh_data result;
    result.vertices = {1.0f};
    const uint32_t facesBefore = buildable ? model.m_model->getFacesCount() : 0;
    const int code = model.repairAuto(result, nullptr, nullptr);
    if (!buildable) {
        check(code == -1 && result.vertices.size() == 1);
        return 0;
    }
    checkModel(*model.m_model);
    // A repair that would leave no face of a model that had some gives 1 and no result.
    const bool nothingLeft = facesBefore > 0 && model.m_model->getFacesCount() == 0;
    check(code == (nothingLeft ? 1 : 0));
    if (nothingLeft) {
        check(result.vertices.size() == 1 && result.indices.empty());
        return 0;
    }
    check(result.vertices.size() == mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) check(sameBits(result.vertices[i], mesh.vertices[i]));
    check(result.indices.size() % 3 == 0 && result.normals.size() == result.indices.size());
    for (uint32_t i : result.indices) check(i < nv);

    std::vector<float> segments;
    zqrepair::RepairModel again(mesh);
    again.checkModel(segments);
    check(segments.size() % 6 == 0);

    zqrepair::ModelRepairData edited(mesh);
    check(edited.removeSelfInterSectFace() >= 0);
    check(edited.removeNonManiflofVertex() == 0);
    checkModel(edited);
    return 0;
}
