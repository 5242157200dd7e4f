// .zqm reader: any input must fail cleanly or give a well-formed mesh (every index inside the
// vertex list); whatever loads must save and load back unchanged.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzFile.h"
#include "ZQMParser.h"

namespace {

void checkMesh(const zqmesh::Mesh& mesh)
{
    if (mesh.m_vertices.empty() || mesh.m_indices.empty() || mesh.m_indices.size() % 3 != 0 ||
        mesh.m_normals.size() != mesh.m_indices.size() / 3)
        std::abort();
    for (uint32_t i : mesh.m_indices)
        if (i >= mesh.m_vertices.size()) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string path = fuzzWriteTemp(data, size, "zqm");
    if (path.empty()) return 0;
    auto mesh = std::make_shared<zqmesh::Mesh>();
    zqmesh::ZQMParser parser;
    if (parser.load(*mesh, path, nullptr, nullptr) != 0) return 0;
    checkMesh(*mesh);

    std::string again = path + "-again.zqm";
    if (parser.save(again, {{mesh, zqmesh::Matrix4::identity}}, nullptr, nullptr) != 0)
        std::abort();
    zqmesh::Mesh back;
    if (parser.load(back, again, nullptr, nullptr) != 0) std::abort();
    if (back.m_vertices.size() != mesh->m_vertices.size() || back.m_indices != mesh->m_indices)
        std::abort();
    // The placement turns a vertex with an infinite or NaN coordinate into NaNs, so only
    // finite vertices are compared.
    for (size_t k = 0; k < back.m_vertices.size(); ++k) {
        const zqmesh::Vector3& v = mesh->m_vertices[k];
        if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) &&
            back.m_vertices[k] != v)
            std::abort();
    }
    std::remove(again.c_str());
    return 0;
}
