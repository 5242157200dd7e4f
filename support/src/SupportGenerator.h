#ifndef SUPPORT_SUPPORTGENERATOR_H
#define SUPPORT_SUPPORTGENERATOR_H

#include <memory>
#include <utility>
#include <vector>

#include "ModelInfo.h"
#include "SupportParam.h"
#include "SupportStructure.h"
#include "base/AABB.h"
#include "base/Matrix4.h"
#include "base/Progress.h"
#include "base/Vector.h"

namespace support {

// (percent, user pointer); null means no reports.
typedef zqmesh::ProgressCallback ProgressCallback;

// The library's only entry. It has no state: callers make one on the stack for
// a single call, and each operation forwards to a SupportGeneratorImpl made
// for that call. Only the two caches (slices, template shapes) outlive a call.
class SupportGenerator {
public:
    SupportGenerator() {}
    ~SupportGenerator() {}

    // Fills one list of top-level structures per filter entry, in filter order;
    // filter entries are model indices. Always returns 0.
    int generateSupport(std::vector<std::vector<std::shared_ptr<SupportStructure>>>& results,
                        const std::vector<int>& filter, const ModelInfo& info,
                        const SupportParam& param, ProgressCallback callback, void* userData);

    // Hand-placed supports; a null result means none can be made there.
    std::shared_ptr<SupportStructure> generateSingleTreeSupport(const ModelInfo& info,
                                                                zqmesh::Vector3 a,
                                                                zqmesh::Vector3 b, bool aOnModel,
                                                                bool bOnModel,
                                                                const SupportParam& param);
    // Second member: index of the model the line reached, -1 when none.
    std::pair<std::shared_ptr<SupportStructure>, int>
    generateSingleLineSupport(const ModelInfo& info, zqmesh::AABB box, zqmesh::Vector3 point,
                              bool downward, float topHeight, const SupportParam& param);
    std::shared_ptr<SupportStructure> generateSinglePillarSupport_1(const ModelInfo& info,
                                                                    zqmesh::Vector3 point,
                                                                    zqmesh::Vector3 normal,
                                                                    const SupportParam& param);
    std::shared_ptr<SupportStructure>
    generateSinglePillarSupport_2(const ModelInfo& info, zqmesh::Vector3 firstPoint,
                                  zqmesh::Vector3 firstNormal, zqmesh::Vector3 secondPoint,
                                  zqmesh::Vector3 secondNormal, bool firstOnModel,
                                  bool secondOnModel, const SupportParam& param);

    // Render pieces of one structure; the same input always gives the same pieces.
    std::vector<std::pair<std::shared_ptr<zqmesh::Mesh>, zqmesh::Matrix4>>
    getSupportMeshInfo(const SupportData& data, const SupportParam& param);

    // Empties the slice cache and releases the template shapes.
    void clearCachedData();
};

} // namespace support

#endif
