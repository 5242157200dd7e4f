// Project file reader: any bytes open or are refused as damaged; whatever
// opens holds whole triangles over its vertices, supports whose trees end,
// and no group without members.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <string>

#include "BindModel.h"
#include "KvxStream.h"
#include "MeshModel.h"
#include "ModelFunc.h"
#include "ProjectManagerImpl.h"
#include "Support.h"
#include "base/Mesh.h"

namespace {

void checkSupport(const std::shared_ptr<graph::Support>& support, int depth)
{
    if (depth > 100000 || support->points().size() < 2)
        std::abort();
    for (const auto& child : support->children())
        checkSupport(child, depth + 1);
}

void checkModel(const std::shared_ptr<graph::Model>& model)
{
    if (auto mesh = graph::ModelFunc::modelToMeshModel(model)) {
        const zqmesh::Mesh& m = *mesh->m_renderMesh.m_mesh;
        if (m.m_indices.empty() || m.m_indices.size() % 3 != 0 ||
            m.m_normals.size() != m.m_indices.size() / 3)
            std::abort();
        for (uint32_t i : m.m_indices)
            if (i >= m.m_vertices.size())
                std::abort();
    }
    for (const auto& support : model->supports())
        checkSupport(support, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    graph::ProjectManagerImpl manager;
    graph::Project project;
    try {
        if (manager.parseFile(project, stream, static_cast<int64_t>(size), nullptr, nullptr) != 0)
            return 0;
    } catch (const graph::KvxFormatError&) {
        return 0;  // refused as damaged: result 1
    } catch (const std::exception&) {
        return 0;  // e.g. slice contours the slice model cannot hold: result 2 or 3, as in loading
    }
    for (const auto& model : project.models) {
        if (auto group = graph::ModelFunc::modelToBindModel(model)) {
            if (group->models().empty())
                std::abort();
            for (const auto& member : group->models())
                checkModel(member);
        } else {
            checkModel(model);
        }
    }
    return 0;
}
