#include "ModelNameCache.h"

#include "BindModel.h"
#include "Model.h"
#include "ModelFunc.h"

namespace graph {

namespace {

// Enters the name, or raises its entry to `sequence`.
void raiseEntry(std::map<std::string, int>& cache, const std::string& name, int sequence)
{
    const auto it = cache.find(name);
    if (it == cache.end())
        cache.emplace(name, sequence);
    else if (it->second < sequence)
        it->second = sequence;
}

}  // namespace

int ModelNameCache::getModelNameSequence(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_nameMutex);
    const auto it = m_modelNameCache.find(name);
    if (it == m_modelNameCache.end()) {
        m_modelNameCache.emplace(name, 0);
        return 0;
    }
    return ++it->second;
}

void ModelNameCache::pushModelNameCache(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_nameMutex);
    m_modelNameCache.emplace(name, 0);  // leaves an existing entry alone
}

void ModelNameCache::updateNameCache(const std::string& name, int sequence)
{
    std::lock_guard<std::mutex> lock(m_nameMutex);
    raiseEntry(m_modelNameCache, name, sequence);
}

void ModelNameCache::resetModelNameCache(const std::vector<std::shared_ptr<Model>>& models)
{
    // Built aside, so the lock is never held while the models are read.
    std::map<std::string, int> cache;
    for (const std::shared_ptr<Model>& model : models) {
        raiseEntry(cache, model->name(), model->sequence());
        if (ModelFunc::isBindModel(model)) {
            const std::shared_ptr<BindModel> group = std::static_pointer_cast<BindModel>(model);
            for (const std::shared_ptr<Model>& member : group->models())
                raiseEntry(cache, member->name(), member->sequence());
        }
    }
    std::lock_guard<std::mutex> lock(m_nameMutex);
    m_modelNameCache.swap(cache);
}

std::map<std::string, int> ModelNameCache::modelNameCache() const
{
    std::lock_guard<std::mutex> lock(m_nameMutex);
    return m_modelNameCache;
}

ModelNameCache::~ModelNameCache() = default;

namespace {

// Constant-initialised, so a provider named by another file's static
// initialiser is never lost to the order of initialisation.
ModelNameCache* (*g_namesProvider)() = nullptr;

}  // namespace

ModelNameCache& ModelNameCache::process()
{
    if (g_namesProvider)
        return *g_namesProvider();
    static ModelNameCache own;
    return own;
}

bool ModelNameCache::setProcessProvider(ModelNameCache* (*provider)())
{
    g_namesProvider = provider;
    return true;
}

}  // namespace graph
