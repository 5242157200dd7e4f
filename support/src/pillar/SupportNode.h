#ifndef SUPPORT_SUPPORTNODE_H
#define SUPPORT_SUPPORTNODE_H

#include <cstdint>
#include <memory>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "tree/PathNode.h"

namespace support {

struct SupportNode;

// One link of a pillar to a neighbour: the braces between the two. The same
// brace objects sit in the entry of each of the two pillars.
struct SupportLinkInfo {
    SupportNode* peer = nullptr;  // null: erased, awaiting removal from the list
    std::vector<std::shared_ptr<PathNode>> braces;
};

// A pillar as the cross-link planner sees it; lives for one linking run.
struct SupportNode {
    ClipperLib::IntPoint top;  // x and y of the pillar's first point
    int32_t height = 0;        // first layer minus last layer
    bool reduced = false;
    std::vector<SupportLinkInfo> links;
};

} // namespace support

#endif
