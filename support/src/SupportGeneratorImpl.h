#ifndef SUPPORT_SUPPORTGENERATORIMPL_H
#define SUPPORT_SUPPORTGENERATORIMPL_H

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "ModelInfo.h"
#include "SupportParam.h"
#include "SupportRenderMesh.h"
#include "SupportStructure.h"
#include "base/AABB.h"
#include "base/Progress.h"
#include "base/Vector.h"
#include "layout/SupportPath.h"
#include "layout/SupportPoint.h"

namespace support {

class PathNode;
class SupportMesh;

typedef std::vector<std::vector<std::shared_ptr<SupportStructure>>> SupportResults;

// The work behind the facade; made for one call, without state of its own.
class SupportGeneratorImpl {
public:
    // Dispatches on the type: Line and Pillar, which this library does not
    // build yet, give one empty list per filter entry; every other type runs
    // the tree pipeline.
    int generateSupport(SupportResults& results, const std::vector<int>& filter, const ModelInfo& info,
                        const SupportParam& param, zqmesh::ProgressCallback callback, void* userData);

    // The tree pipeline: slicing 0-10, support points 10-20, path filtering
    // 20-22, growth 22-95, structures, 100.
    int generateTreeSupport(SupportResults& results, const std::vector<int>& filter, const ModelInfo& info,
                            const SupportParam& param, zqmesh::ProgressCallback callback, void* userData);
    // Keeps the paths of the listed models, in order.
    static void filterSupportPath(std::vector<SupportPath>& paths, const std::vector<int>& filter);
    // One structure tree per kept root, appended to the list of its model.
    void generateTreeSupportStructure(const SupportMesh& shapes, const std::vector<std::shared_ptr<PathNode>>& nodes,
                                      const SupportParam& param, SupportResults& results);
    std::shared_ptr<SupportStructure> createTreeSupportStructure(const SupportMesh& shapes,
                                                                 const std::shared_ptr<PathNode>& node,
                                                                 const std::shared_ptr<SupportStructure>& parent,
                                                                 const SupportParam& param);
    std::shared_ptr<SupportStructure> convertNodeToStructrue(const SupportMesh& shapes,
                                                             const std::shared_ptr<PathNode>& node,
                                                             const SupportParam& param);
    // One list per filter entry, a copy of the list of the model it names; an
    // entry outside the models gives an empty list.
    static void filterStructures(SupportResults& results, const std::vector<int>& filter);

    // Hand-placed supports are not built by this library yet: null, and no model.
    std::shared_ptr<SupportStructure> generateSingleTreeSupport(const ModelInfo& info, zqmesh::Vector3 a,
                                                                zqmesh::Vector3 b, bool aOnModel, bool bOnModel,
                                                                const SupportParam& param);
    std::pair<std::shared_ptr<SupportStructure>, int> generateSingleLineSupport(const ModelInfo& info,
                                                                                zqmesh::AABB box,
                                                                                zqmesh::Vector3 point, bool downward,
                                                                                float topHeight,
                                                                                const SupportParam& param);
    std::shared_ptr<SupportStructure> generateSinglePillarSupport_1(const ModelInfo& info, zqmesh::Vector3 point,
                                                                    zqmesh::Vector3 normal, const SupportParam& param);
    std::shared_ptr<SupportStructure> generateSinglePillarSupport_2(const ModelInfo& info, zqmesh::Vector3 firstPoint,
                                                                    zqmesh::Vector3 firstNormal,
                                                                    zqmesh::Vector3 secondPoint,
                                                                    zqmesh::Vector3 secondNormal, bool firstOnModel,
                                                                    bool secondOnModel, const SupportParam& param);

    SupportPieces getSupportMesh(const SupportData& data, const SupportParam& param);

    // Conversions between the integer layer space and millimetres.
    static float layerToMM(int32_t layer, float layerHeight, float offset);
    static zqmesh::Vector3 convertPointToVector3(const SupportPoint& p, float layerHeight, float offset);
    static SupportPoint convertVector3ToPoint(const zqmesh::Vector3& v, float layerHeight);
    static ClipperLib::IntPoint calcInterpolationPoint(const SupportPoint& a, const SupportPoint& b, int32_t layer);

    // A block every stage can work with: finite fields, a layer height and a
    // point spacing of at least a micrometre.
    static bool isUsable(const SupportParam& param);
};

} // namespace support

#endif
