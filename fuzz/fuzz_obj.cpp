// OBJ reader: any input must fail cleanly or give a well-formed mesh (every index inside the
// vertex list); whatever loads must save and load back with the same counts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzFile.h"
#include "ObjParser.h"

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
    std::string path = fuzzWriteTemp(data, size, "obj");
    if (path.empty()) return 0;
    auto mesh = std::make_shared<zqmesh::Mesh>();
    zqmesh::ObjParser parser(nullptr);
    if (parser.loadMesh(path, *mesh, nullptr) != 0) return 0;
    checkMesh(*mesh);

    std::string again = path + "-again.obj";
    if (parser.saveMesh(again, {{mesh, zqmesh::Matrix4::identity}}, nullptr) != 0) std::abort();
    zqmesh::Mesh back;
    if (parser.loadMesh(again, back, nullptr) != 0) std::abort();
    checkMesh(back);
    if (back.m_vertices.size() != mesh->m_vertices.size() ||
        back.m_indices != mesh->m_indices)
        std::abort();
    std::remove(again.c_str());
    return 0;
}
