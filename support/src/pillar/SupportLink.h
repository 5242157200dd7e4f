#ifndef SUPPORT_SUPPORTLINK_H
#define SUPPORT_SUPPORTLINK_H

#include <cstdint>
#include <memory>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "SupportParam.h"
#include "pillar/SupportNode.h"
#include "tree/PathNode.h"

namespace support {

class ModelSliceData;

typedef std::vector<std::shared_ptr<PathNode>> PathNodeList;

// Stiffens pillars with diagonal braces: between neighbouring pillars a
// zig-zag of straight two-point paths over the height they share, each
// rising at 45 degrees and kept clear of the model; then the links are
// thinned. One object per pillar run: init, then one linkSupports.
class SupportLink {
public:
    SupportLink() = default;

    void init(ModelSliceData* sliceData, const SupportParam& param);
    // Appends the kept braces (in the order they were made), then the pillars
    // in their order. The pillars are read, not changed.
    void linkSupports(const PathNodeList& pillars, PathNodeList& out);

    void makeFullLinks(const PathNodeList& pillars, PathNodeList& braces,
                       std::vector<std::shared_ptr<SupportNode>>& nodes);
    void makeLinks(const std::shared_ptr<PathNode>& a, const std::shared_ptr<PathNode>& b, PathNodeList& braces,
                   SupportNode& nodeA, SupportNode& nodeB, float maxDistance);
    // The usable layer ranges of the two pillars for rise r, cut to each
    // other; false when they have none in common.
    bool getZSection(const PathNode& a, const PathNode& b, int32_t r, int32_t& lowA, int32_t& highA, int32_t& lowB,
                     int32_t& highB) const;
    static void layoutNodeZ(int32_t s, int32_t e, int32_t c, int32_t f, int32_t r, std::vector<int32_t>& first,
                            std::vector<int32_t>& second);
    static int32_t getBestZ1(int32_t s, int32_t e, int32_t c, int32_t f, int32_t r);
    void linkNodeZList(const std::shared_ptr<PathNode>& a, const std::shared_ptr<PathNode>& b,
                       const std::vector<int32_t>& zA, const std::vector<int32_t>& zB, PathNodeList& braces,
                       SupportNode& nodeA, SupportNode& nodeB);
    void linkNodeZ(const std::shared_ptr<PathNode>& upper, const std::shared_ptr<PathNode>& lower, int32_t zUpper,
                   int32_t zLower, PathNodeList& braces, SupportLinkInfo& upperLink, SupportLinkInfo& lowerLink);
    static ClipperLib::IntPoint getPoint(const PathNode& pillar, int32_t layer);
    bool isIntersectModel(const ClipperLib::IntPoint& p, int32_t zp, const ClipperLib::IntPoint& q, int32_t zq) const;

    void reduceLinks(std::vector<std::shared_ptr<SupportNode>>& nodes, PathNodeList& braces);
    void removeLappedLinks(SupportNode& node);
    void reduceNodeLinks(SupportNode& node);
    void removeUnnecessaryLinks(SupportNode& node);
    static void eraseLink(SupportNode& node, size_t index);
    int32_t calcLinkPairVal(const SupportNode& node, size_t i, size_t j) const;
    int findHighValLink(const SupportNode& node, size_t i, size_t j) const;
    int32_t calcLinkPair3Val(const SupportNode& node, size_t i, size_t j, size_t k) const;
    static void eraseRemovedDstNodes(PathNodeList& braces);

    bool m_usable = false;  // the parameters allow braces at all
    bool m_touchPlatOnly = false;
    float m_minLinkDistance = 0.0f;
    float m_linkDistance = 0.0f;
    float m_farLinkDistance = 0.0f;
    float m_idealLinkDistance = 0.0f;
    float m_linkDistanceRange = 0.0f;
    int32_t m_layerThickness = 0;
    int32_t m_bottomMargin = 0;
    int32_t m_topMargin = 0;
    int32_t m_minRise = 0;
    int32_t m_tallHeight = 0;
    float m_linkAngle = 0.7853982f;
    ModelSliceData* m_modelSliceData = nullptr;

private:
    // Drops the erased entries of the node's list.
    static void compact(SupportNode& node);
    bool takesPart(const PathNode& pillar) const;
};

} // namespace support

#endif
