#ifndef GRAPH_DATACACHE_H
#define GRAPH_DATACACHE_H

#include <memory>
#include <vector>

#include "GraphTypes.h"
#include "ModelNameCache.h"
#include "SupportParam.h"

namespace graph {

class Model;
class PrimeTower;
class Support;

// Editing state that outlives any command or manager object, reached through
// Singleton<DataCache>: the support parameter records, the bookkeeping of one
// period of support editing, the prime towers' state when tower editing began
// and, as the process's ModelNameCache, the model-name sequences. The support
// and tower fields are public: the scene manager, the project readers and the
// support commands read and write them directly on the GUI thread.
class DataCache : public ModelNameCache {
public:
    // Both parameter records start at the editor's defaults; the tower slots
    // are defined only after setPrimeTowerCached.
    DataCache();

    // Support editing. Records the supports present now (bound groups
    // expanded) and every such model's floor (minimum z of aabb()).
    void initCachedSupport();
    // The same object is in `list`, or nested under one of its supports.
    bool supportInCached(const std::shared_ptr<Support>& support,
                         const std::vector<std::shared_ptr<Support>>& list) const;
    void addCachedSupport(const std::vector<std::shared_ptr<Support>>& supports);
    void removeCachedSupport(const std::vector<std::shared_ptr<Support>>& supports);
    void getCachedSupport(std::vector<std::shared_ptr<Support>>& added,
                          std::vector<std::shared_ptr<Support>>& removed) const;
    const std::vector<float>& getSupportModelZCached() const;
    void clearCachedSupport();

    // The current record becomes the saved one, then `param` the current one;
    // passing the saved record swaps the two.
    void setSupportParam(const support::SupportParam& param);

    // Slot 0 from `first` (the right tower), slot 1 from `second` (the left).
    void setPrimeTowerCached(const std::shared_ptr<PrimeTower>& first,
                             const std::shared_ptr<PrimeTower>& second);
    // Slot 1 for the left extruder, slot 0 for any other value.
    void primeTowerCached(ExtruderType extruder, PrimeTowerData& data) const;

    // Parameters of support making; during support editing the ones in effect.
    support::SupportParam m_lastSupportParam;
    // Parameters in effect for the scene's supports.
    support::SupportParam m_supportParam;
    std::vector<std::shared_ptr<Support>> m_cachedSupports;   // present when editing began
    std::vector<std::shared_ptr<Support>> m_addedSupports;    // new since then
    std::vector<std::shared_ptr<Support>> m_removedSupports;  // pre-existing, removed since
    std::vector<float> m_supportModelZ;                       // floors when editing began, mm
    PrimeTowerData m_primeTowerData[2];                       // 0 right tower, 1 left tower
};

}  // namespace graph

#endif
