/*
 * Forwards each public operation to a SupportGeneratorImpl temporary made for that single call, so
 * the facade keeps nothing between calls. Two calls share only the process-wide singletons: the
 * slice cache and the template shapes. Arguments pass through unchanged and results come back
 * exactly as the implementation returns them. clearCachedData is the only member that reaches
 * those singletons directly.
 */
#include "SupportGenerator.h"

#include "SupportGeneratorImpl.h"
#include "SupportMesh.h"
#include "SupportSingleton.h"
#include "slice/ModelSliceData.h"

namespace support {

// When info holds no models, the implementation returns at once: results keeps whatever it held
// before and no progress is reported.
int SupportGenerator::generateSupport(std::vector<std::vector<std::shared_ptr<SupportStructure>>>& results,
                                      const std::vector<int>& filter, const ModelInfo& info,
                                      const SupportParam& param, ProgressCallback callback, void* userData)
{
    return SupportGeneratorImpl().generateSupport(results, filter, info, param, callback, userData);
}

std::shared_ptr<SupportStructure> SupportGenerator::generateSingleTreeSupport(const ModelInfo& info,
                                                                              zqmesh::Vector3 a, zqmesh::Vector3 b,
                                                                              bool aOnModel, bool bOnModel,
                                                                              const SupportParam& param)
{
    return SupportGeneratorImpl().generateSingleTreeSupport(info, a, b, aOnModel, bOnModel, param);
}

// The pair is returned as the implementation built it, structure and model index together.
std::pair<std::shared_ptr<SupportStructure>, int>
SupportGenerator::generateSingleLineSupport(const ModelInfo& info, zqmesh::AABB box, zqmesh::Vector3 point,
                                            bool downward, float topHeight, const SupportParam& param)
{
    return SupportGeneratorImpl().generateSingleLineSupport(info, box, point, downward, topHeight, param);
}

std::shared_ptr<SupportStructure> SupportGenerator::generateSinglePillarSupport_1(const ModelInfo& info,
                                                                                  zqmesh::Vector3 point,
                                                                                  zqmesh::Vector3 normal,
                                                                                  const SupportParam& param)
{
    return SupportGeneratorImpl().generateSinglePillarSupport_1(info, point, normal, param);
}

std::shared_ptr<SupportStructure>
SupportGenerator::generateSinglePillarSupport_2(const ModelInfo& info, zqmesh::Vector3 firstPoint,
                                                zqmesh::Vector3 firstNormal, zqmesh::Vector3 secondPoint,
                                                zqmesh::Vector3 secondNormal, bool firstOnModel, bool secondOnModel,
                                                const SupportParam& param)
{
    return SupportGeneratorImpl().generateSinglePillarSupport_2(info, firstPoint, firstNormal, secondPoint,
                                                                secondNormal, firstOnModel, secondOnModel, param);
}

std::vector<std::pair<std::shared_ptr<zqmesh::Mesh>, zqmesh::Matrix4>>
SupportGenerator::getSupportMeshInfo(const SupportData& data, const SupportParam& param)
{
    // The names differ here: the facade's getSupportMeshInfo reaches the implementation's
    // getSupportMesh, which builds the render pieces for data.
    return SupportGeneratorImpl().getSupportMesh(data, param);
}

// After this the next tree, line or pillar generation has to slice its models again, even when
// they are the same models.
void SupportGenerator::clearCachedData()
{
    // Emptied, never destroyed: both caches live as long as the process.
    Singleton<ModelSliceData>::instance()->clear();
    // The tree pipeline calls initialize on the template shapes at every run, so the next
    // generation rebuilds them after this release.
    Singleton<SupportMesh>::instance()->destory();
}

} // namespace support
