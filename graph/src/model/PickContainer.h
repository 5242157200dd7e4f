#ifndef GRAPH_PICKCONTAINER_H
#define GRAPH_PICKCONTAINER_H

#include <memory>
#include <vector>

#include "GraphTypes.h"
#include "base/AABB.h"

namespace graph {

class Object;
class Model;
class Support;

// The scene's one selection: picked models, picked supports and the object
// under the pointer. Keeps the objects' status bits in step with its lists:
// every listed object carries the picked bit, the hover object the hover bit.
// Objects are compared by identity. Reached through Singleton<PickContainer>.
class PickContainer {
public:
    PickContainer();
    ~PickContainer();
    PickContainer(const PickContainer&) = delete;
    PickContainer& operator=(const PickContainer&) = delete;

    // Treats the existing selection as the pick mode says.
    void addModel(std::shared_ptr<Model> model);
    // Returns whether there was anything to unpick.
    bool clearModel();
    void removeModel(std::shared_ptr<Model> model);
    // Box of the picked models with their supports.
    const zqmesh::AABB& getModelAABB() const;

    // Moves the hover bit from the previous hover object to `object`.
    void setHoverObject(std::shared_ptr<Object> object);

    void addSupport(std::shared_ptr<Support> support);
    void removeSupport(std::shared_ptr<Support> support);
    // Unpicks every picked support that stands on `model`.
    void removeModelSupport(std::shared_ptr<Model> model);
    void removeModelSupport(Model* model);
    bool clearSupport();

    // Forgets everything without touching any status bits: only for when the
    // objects themselves are being discarded.
    void reset();

    // Sets the pick mode for one operation and puts the previous mode back.
    class ModeScope {
    public:
        ModeScope(PickContainer& picks, PickMode mode) : m_picks(picks), m_saved(picks.m_pickMode)
        {
            picks.m_pickMode = mode;
        }
        ~ModeScope() { m_picks.m_pickMode = m_saved; }
        ModeScope(const ModeScope&) = delete;
        ModeScope& operator=(const ModeScope&) = delete;

    private:
        PickContainer& m_picks;
        PickMode m_saved;
    };

    // Read directly by the scene manager, the edit manager and the gizmo;
    // the mode is set by the scene manager.
    PickMode m_pickMode = _PM_SINGLE;
    // Never cleared: once anything changed the box is recomputed on each query.
    bool m_modelAABBDirty = false;
    mutable zqmesh::AABB m_modelAABB;
    std::shared_ptr<Object> m_hoverObject;
    std::vector<std::shared_ptr<Model>> m_pickedModels;
    std::vector<std::shared_ptr<Support>> m_pickedSupports;
};

}  // namespace graph

#endif
