#include "DataCache.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>
#include <unordered_set>

#include "Model.h"
#include "PrimeTower.h"
#include "Scene.h"
#include "Singleton.h"
#include "Support.h"
#include "base/Vector.h"

namespace graph {

namespace {

ModelNameCache* processNames()
{
    return Singleton<DataCache>::instance();
}

// Copies made by the models themselves are numbered by the editing state's cache.
[[maybe_unused]] const bool g_processNamesNamed = ModelNameCache::setProcessProvider(&processNames);

}  // namespace

namespace {

// Drops, for each of `supports`, the first entry of `list` that is that
// support itself, keeping the order of the rest; one pass over the list.
void eraseFirstOfEach(std::vector<std::shared_ptr<Support>>& list, const std::vector<std::shared_ptr<Support>>& supports)
{
    std::unordered_map<const Support*, size_t> pending;
    for (const std::shared_ptr<Support>& support : supports)
        ++pending[support.get()];
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&pending](const std::shared_ptr<Support>& entry) {
                                  const auto it = pending.find(entry.get());
                                  if (it == pending.end() || it->second == 0)
                                      return false;
                                  --it->second;
                                  return true;
                              }),
               list.end());
}

// Is the support one of `listed`, or attached at any depth under one of them?
// Walks up the support's own parent links (checking each step is a real
// attachment), so a call costs the depth of the support, not the size of
// every listed tree.
bool inListedTree(const std::unordered_set<const Support*>& listed, const std::shared_ptr<Support>& support)
{
    std::shared_ptr<Support> current = support;
    while (current) {
        if (listed.count(current.get()))
            return true;
        const std::shared_ptr<Support> parent = current->parentSupport();
        if (!parent)
            return false;
        const std::vector<std::shared_ptr<Support>>& siblings = parent->children();
        if (std::find(siblings.begin(), siblings.end(), current) == siblings.end())
            return false;
        current = parent;
    }
    return false;
}

std::unordered_set<const Support*> pointersOf(const std::vector<std::shared_ptr<Support>>& list)
{
    std::unordered_set<const Support*> set;
    set.reserve(list.size());
    for (const std::shared_ptr<Support>& support : list)
        set.insert(support.get());
    return set;
}

}  // namespace

// The support records take the editor's defaults from support::SupportParam's
// own initialisers; the tower slots stay as PrimeTowerData starts.
DataCache::DataCache() = default;

void DataCache::initCachedSupport()
{
    Scene* scene = Singleton<Scene>::instance();
    // A fresh record each time support editing starts: the list is not emptied when
    // editing ends in another mode than model editing.
    m_cachedSupports.clear();
    // Supports hang on the members of a bound group, so they are gathered from
    // the expanded list.
    for (const std::shared_ptr<Model>& model : scene->allModels()) {
        const std::vector<std::shared_ptr<Support>> supports = model->supports();
        m_cachedSupports.insert(m_cachedSupports.end(), supports.begin(), supports.end());
    }
    // The floors are read back by position in the top-level list (the end of
    // support editing and the support update command), a bound group counting
    // once, so they are recorded in that order too.
    const std::vector<std::shared_ptr<Model>> models = scene->getModels();
    m_supportModelZ.resize(models.size());
    for (size_t i = 0; i < models.size(); ++i)
        m_supportModelZ[i] = models[i]->aabb().min.z;
}

bool DataCache::supportInCached(const std::shared_ptr<Support>& support,
                                const std::vector<std::shared_ptr<Support>>& list) const
{
    for (const std::shared_ptr<Support>& cached : list) {
        if (cached == support || (cached && cached->hasChild(support)))
            return true;
    }
    return false;
}

void DataCache::addCachedSupport(const std::vector<std::shared_ptr<Support>>& supports)
{
    const std::unordered_set<const Support*> cached = pointersOf(m_cachedSupports);
    for (const std::shared_ptr<Support>& support : supports) {
        if (m_cachedSupports.empty() || !inListedTree(cached, support))
            m_addedSupports.push_back(support);
    }
    // Putting a removed pre-existing support back cancels its removal.
    eraseFirstOfEach(m_removedSupports, supports);
}

void DataCache::removeCachedSupport(const std::vector<std::shared_ptr<Support>>& supports)
{
    const std::unordered_set<const Support*> cached = pointersOf(m_cachedSupports);
    for (const std::shared_ptr<Support>& support : supports) {
        if (!m_cachedSupports.empty() && inListedTree(cached, support))
            m_removedSupports.push_back(support);
    }
    // Taking a new support out again cancels its addition.
    eraseFirstOfEach(m_addedSupports, supports);
}

void DataCache::getCachedSupport(std::vector<std::shared_ptr<Support>>& added,
                                 std::vector<std::shared_ptr<Support>>& removed) const
{
    added = m_addedSupports;
    removed = m_removedSupports;
}

const std::vector<float>& DataCache::getSupportModelZCached() const
{
    return m_supportModelZ;
}

void DataCache::clearCachedSupport()
{
    // Swapping with empties releases the storage and the supports held.
    std::vector<std::shared_ptr<Support>>().swap(m_cachedSupports);
    std::vector<std::shared_ptr<Support>>().swap(m_addedSupports);
    std::vector<std::shared_ptr<Support>>().swap(m_removedSupports);
    std::vector<float>().swap(m_supportModelZ);
}

void DataCache::setSupportParam(const support::SupportParam& param)
{
    // `param` may be m_lastSupportParam itself (leaving support editing swaps
    // the two records), so it is copied before it is overwritten.
    const support::SupportParam next = param;
    m_lastSupportParam = m_supportParam;
    m_supportParam = next;
}

void DataCache::setPrimeTowerCached(const std::shared_ptr<PrimeTower>& first,
                                    const std::shared_ptr<PrimeTower>& second)
{
    assert(first && second);
    m_primeTowerData[0] = first->data();
    m_primeTowerData[1] = second->data();
}

void DataCache::primeTowerCached(ExtruderType extruder, PrimeTowerData& data) const
{
    data = m_primeTowerData[extruder == _ET_LEFT ? 1 : 0];
}

}  // namespace graph
