// OBJ reader: any input must fail cleanly or give a well-formed mesh (every index inside the
// vertex list); whatever loads must save and load back with the same counts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzFile.h"
#include "FuzzMeshCheck.h"
#include "ObjParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string path = fuzzWriteTemp(data, size, "obj");
    if (path.empty()) return 0;
    auto mesh = std::make_shared<zqmesh::Mesh>();
    zqmesh::ObjParser parser(nullptr);
    if (parser.loadMesh(path, *mesh, nullptr) != 0) return 0;
    if (!fuzzMeshWellFormed(*mesh)) std::abort();

    std::string again = path + "-again.obj";
    if (parser.saveMesh(again, {{mesh, zqmesh::Matrix4::identity}}, nullptr) != 0) std::abort();
    zqmesh::Mesh back;
    if (parser.loadMesh(again, back, nullptr) != 0) std::abort();
    if (!fuzzMeshWellFormed(back) || !fuzzSameTopology(*mesh, back)) std::abort();
    std::remove(again.c_str());
    return 0;
}
