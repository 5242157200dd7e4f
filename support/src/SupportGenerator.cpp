#include "SupportGenerator.h"

#include "ModelSliceData.h"
#include "SupportSingleton.h"
#include "SupportMesh.h"
#include "SupportRenderMesh.h"

namespace support {

std::vector<std::pair<std::shared_ptr<zqmesh::Mesh>, zqmesh::Matrix4>>
SupportGenerator::getSupportMeshInfo(const SupportData& data, const SupportParam& param)
{
    return getSupportMesh(data, param);
}

void SupportGenerator::clearCachedData()
{
    // Emptied, never destroyed: both caches live as long as the process.
    Singleton<ModelSliceData>::instance()->clear();
    Singleton<SupportMesh>::instance()->destory();
}

} // namespace support
