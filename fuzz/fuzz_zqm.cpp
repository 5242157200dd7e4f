// .zqm reader: any input must fail cleanly or give a well-formed mesh (every index inside the
// vertex list); whatever loads must save and load back unchanged.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzFile.h"
#include "FuzzMeshCheck.h"
#include "ZQMParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string path = fuzzWriteTemp(data, size, "zqm");
    if (path.empty()) return 0;
    auto mesh = std::make_shared<zqmesh::Mesh>();
    zqmesh::ZQMParser parser;
    if (parser.load(*mesh, path, nullptr, nullptr) != 0) return 0;
    if (!fuzzMeshWellFormed(*mesh)) std::abort();

    std::string again = path + "-again.zqm";
    if (parser.save(again, {{mesh, zqmesh::Matrix4::identity}}, nullptr, nullptr) != 0)
        std::abort();
    zqmesh::Mesh back;
    if (parser.load(back, again, nullptr, nullptr) != 0) std::abort();
    if (!fuzzSameTopology(*mesh, back)) std::abort();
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
