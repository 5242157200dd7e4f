// STL reader: any input must fail cleanly or give a well-formed mesh; whatever loads must
// save as binary and load back with the same number of triangles (vertex counts may differ:
// the placement turns infinite coordinates into NaN, which weld only when bit-identical).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzFile.h"
#include "FuzzMeshCheck.h"
#include "STLParser.h"

namespace {
void ignoreProgress(int, void*) {}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzzWriteTemp(data, size, "stl");
    if (path.empty()) return 0;

    auto mesh = std::make_shared<zqmesh::Mesh>();
    zqmesh::STLParser parser(nullptr);
    if (parser.loadMesh(*mesh, path, &ignoreProgress) != 0) return 0;
    if (!fuzzMeshWellFormed(*mesh)) std::abort();

    const std::string copy = path + ".copy.stl";
    if (parser.saveMesh(copy, {{mesh, zqmesh::Matrix4::identity}}, true, &ignoreProgress) != 0)
        std::abort();
    zqmesh::Mesh back;
    if (parser.loadMesh(back, copy, nullptr) != 0 || !fuzzMeshWellFormed(back) ||
        back.m_normals.size() != mesh->m_normals.size())
        std::abort();
    std::remove(copy.c_str());
    return 0;
}
