// repair_cli in.(stl|obj) out.stl: repairs a mesh file with the automatic repair and writes
// the result as binary STL. Prints the faces and, before and after, the edges a closed and
// consistently oriented mesh has none of (boundary edges, edges of three or more faces,
// edges whose two faces disagree in orientation), the pieces no orientation fits, whether
// the result is closed and consistently oriented, and the time the repair took. The
// libraries' log lines go to standard error. Exits
// non-zero only when the input cannot be read (saying why when the reader does: a vertex
// that is no number, say) or no repair model can be built from it, or the output cannot be
// written.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "LoadError.h"
#include "MeshLoader.h"
#include "MeshUtils.h"
#include "base/Mesh.h"
#include "core/RepairModel.h"

namespace {

struct EdgeCounts {
    size_t boundary = 0;     // used by one face
    size_t nonManifold = 0;  // used by three or more faces
    size_t flipped = 0;      // two faces that run the edge the same way
};

EdgeCounts countEdges(const std::vector<uint32_t>& indices)
{
    struct Uses {
        uint32_t forward = 0;   // from the lower vertex to the higher
        uint32_t backward = 0;
    };
    std::unordered_map<uint64_t, Uses> edges;
    edges.reserve(indices.size());
    for (size_t f = 0; f + 2 < indices.size(); f += 3)
        for (int k = 0; k < 3; ++k) {
            const uint64_t a = indices[f + k], b = indices[f + (k + 1) % 3];
            Uses& u = edges[a < b ? (a << 32 | b) : (b << 32 | a)];
            ++(a < b ? u.forward : u.backward);
        }
    EdgeCounts counts;
    for (const auto& edge : edges) {
        const uint32_t uses = edge.second.forward + edge.second.backward;
        if (uses == 1)
            ++counts.boundary;
        else if (uses >= 3)
            ++counts.nonManifold;
        else if (edge.second.forward != 1)
            ++counts.flipped;
    }
    return counts;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s in.(stl|obj) out.stl\n", argv[0]);
        return 2;
    }
    const std::string in = argv[1], out = argv[2];
    // A folder would read as a file of absurd size and a FIFO would block the open.
    if (!zqmesh::MeshUtils::isRegularFile(in)) {
        std::fprintf(stderr, "cannot open %s\n", in.c_str());
        return 1;
    }
    std::shared_ptr<zqmesh::Mesh> mesh = zqmesh::MeshLoader::loadMesh(in, nullptr, nullptr);
    if (!mesh) {
        const std::string why = zqmesh::lastLoadError();
        std::fprintf(stderr, "cannot read %s%s%s\n", in.c_str(), why.empty() ? "" : ": ", why.c_str());
        return 1;
    }
    zqrepair::_s_mesh_data data;
    data.vertices.reserve(mesh->m_vertices.size() * 3);
    for (const zqmesh::Vector3& v : mesh->m_vertices) data.vertices.insert(data.vertices.end(), {v.x, v.y, v.z});
    for (const zqmesh::Vector3& n : mesh->m_normals) data.normals.insert(data.normals.end(), {n.x, n.y, n.z});
    data.indices = mesh->m_indices;
    const size_t facesBefore = data.indices.size() / 3;
    const EdgeCounts before = countEdges(data.indices);

    const auto start = std::chrono::steady_clock::now();
    zqrepair::_s_mesh_data result;
    int code;
    zqrepair::RepairReport report;
    {
        zqrepair::RepairModel model(data);
        data = zqrepair::_s_mesh_data(); // the repair model keeps its own copies
        code = model.repairAuto(result, nullptr, nullptr);
        report = model.report();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (code < 0) {
        std::fprintf(stderr, "repair failed (%d): the mesh could not be built\n", code);
        return 1;
    }

    std::shared_ptr<zqmesh::Mesh> repaired = mesh;
    if (code == 0) {
        repaired = std::make_shared<zqmesh::Mesh>(mesh->m_name);
        repaired->m_vertices.reserve(result.vertices.size() / 3);
        for (size_t i = 0; i + 2 < result.vertices.size(); i += 3)
            repaired->m_vertices.emplace_back(result.vertices[i], result.vertices[i + 1], result.vertices[i + 2]);
        for (size_t i = 0; i + 2 < result.normals.size(); i += 3)
            repaired->m_normals.emplace_back(result.normals[i], result.normals[i + 1], result.normals[i + 2]);
        repaired->m_indices = result.indices;
    } else {
        std::printf("nothing repaired: the repair would leave no face, the mesh is written as it was\n");
    }
    if (zqmesh::MeshLoader::saveMesh(out, {{repaired, zqmesh::Matrix4::identity}}, true, nullptr, nullptr) != 0) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    const EdgeCounts after = countEdges(repaired->m_indices);
    std::printf("faces: %zu -> %zu\n", facesBefore, repaired->m_indices.size() / 3);
    std::printf("boundary edges: %zu -> %zu\n", before.boundary, after.boundary);
    std::printf("edges of three or more faces: %zu -> %zu\n", before.nonManifold, after.nonManifold);
    std::printf("edges whose faces disagree in orientation: %zu -> %zu\n", before.flipped, after.flipped);
    if (code == 0) {
        std::printf("pieces with no consistent orientation: %u\n", report.nonOrientablePieces);
        std::printf("result: %s\n", report.sound() ? "closed and consistently oriented" : "still has errors");
    }
    std::printf("time: %.1f ms\n", ms);
    return 0;
}
