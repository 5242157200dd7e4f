#ifndef GRAPH_MODELNAMECACHE_H
#define GRAPH_MODELNAMECACHE_H

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace graph {

class Model;

// The sequence numbers models of one name are shown with (cube.stl, cube-1.stl,
// ...). Taken under a lock: the loading thread numbers new models while the GUI
// thread duplicates, renames or binds.
class ModelNameCache {
public:
    ModelNameCache() = default;
    ModelNameCache(const ModelNameCache&) = delete;
    ModelNameCache& operator=(const ModelNameCache&) = delete;
    virtual ~ModelNameCache();

    // 0 for the first request of a name, then 1, 2, ...
    int getModelNameSequence(const std::string& name);
    // Enters the name with 0 when absent.
    void pushModelNameCache(const std::string& name);
    // Enters the name, or raises its entry to `sequence`.
    void updateNameCache(const std::string& name, int sequence);
    // Rebuilds the map from the models' names and sequences, bound groups and
    // their members included.
    void resetModelNameCache(const std::vector<std::shared_ptr<Model>>& models);
    // A copy of the name-to-highest-sequence map.
    std::map<std::string, int> modelNameCache() const;

    // The process's cache, which numbers a model's copy. The editing side names
    // its provider once, before main; until then this is a cache of its own.
    static ModelNameCache& process();
    static bool setProcessProvider(ModelNameCache* (*provider)());

private:
    mutable std::mutex m_nameMutex;               // guards m_modelNameCache
    std::map<std::string, int> m_modelNameCache;  // name to highest sequence
};

}  // namespace graph

#endif
