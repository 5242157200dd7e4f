/*
 * Keeps the pick lists and the objects' picked and hover bits in step: each add or remove changes
 * the list and the object's bit together. pickInto applies the pick mode for models and supports
 * alike. Each change to the model list marks the cached box stale, and getModelAABB recomputes it
 * through ModelFunc with supports included; support changes leave that box alone.
 */
#include "PickContainer.h"

#include <algorithm>

#include "Model.h"
#include "ModelFunc.h"
#include "Object.h"
#include "Support.h"

namespace graph {

namespace {

// Adds `object` to `list` or changes nothing / toggles it off, as the pick
// mode says; `clearFirst` runs before a new object is added in single mode.
template <typename T, typename ClearFn>
void pickInto(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& object, PickMode mode,
              ClearFn clearFirst)
{
    // std::find on shared_ptr compares stored pointers, so this is an identity test.
    auto it = std::find(list.begin(), list.end(), object);
    if (it != list.end()) {
        // An object already listed is removed only in toggle mode; picking it again in single or
        // any other mode leaves the selection as it is.
        if (mode == _PM_TOGGLE) {
            object->unsetStatus(_RS_PICKED);
            list.erase(it);
        }
        return;
    }
    // Clearing runs before the push so the new object is not unpicked: in single mode with [A]
    // picked, adding B unpicks A and leaves [B].
    if (mode == _PM_SINGLE)
        clearFirst();
    list.push_back(object);
    object->setStatus(_RS_PICKED);
}

}  // namespace

PickContainer::PickContainer() = default;

PickContainer::~PickContainer() = default;

void PickContainer::addModel(std::shared_ptr<Model> model)
{
    if (!model)
        return;
    pickInto(m_pickedModels, model, m_pickMode, [this] { clearModel(); });
    // Set even when pickInto changed nothing.
    m_modelAABBDirty = true;
}

bool PickContainer::clearModel()
{
    if (m_pickedModels.empty())
        return false;
    for (const auto& m : m_pickedModels)
        m->unsetStatus(_RS_PICKED);
    m_pickedModels.clear();
    m_modelAABBDirty = true;
    return true;
}

void PickContainer::removeModel(std::shared_ptr<Model> model)
{
    if (!model)
        return;
    auto it = std::find(m_pickedModels.begin(), m_pickedModels.end(), model);
    if (it != m_pickedModels.end()) {
        m_pickedModels.erase(it);
        model->unsetStatus(_RS_PICKED);
    }
    // Marked stale even when the model was not listed.
    m_modelAABBDirty = true;
}

const zqmesh::AABB& PickContainer::getModelAABB() const
{
    // The result lives in the mutable member so a reference can be returned from a const method.
    if (m_modelAABBDirty)
        m_modelAABB = ModelFunc::getModelAABB(m_pickedModels, true);
    return m_modelAABB;
}

void PickContainer::setHoverObject(std::shared_ptr<Object> object)
{
    // Setting the same object again returns before touching either bit.
    if (object == m_hoverObject)
        return;
    // The old object loses its bit before the new one gains it.
    if (m_hoverObject)
        m_hoverObject->unsetStatus(_RS_HOVER);
    m_hoverObject = object;
    if (m_hoverObject)
        m_hoverObject->setStatus(_RS_HOVER);
}

void PickContainer::addSupport(std::shared_ptr<Support> support)
{
    if (!support)
        return;
    // A single pick of a support drops the picked models, not the picked supports.
    pickInto(m_pickedSupports, support, m_pickMode, [this] { clearModel(); });
}

void PickContainer::removeSupport(std::shared_ptr<Support> support)
{
    if (!support)
        return;
    auto it = std::find(m_pickedSupports.begin(), m_pickedSupports.end(), support);
    if (it == m_pickedSupports.end())
        return;
    m_pickedSupports.erase(it);
    support->unsetStatus(_RS_PICKED);
}

void PickContainer::removeModelSupport(std::shared_ptr<Model> model)
{
    removeModelSupport(model.get());
}

void PickContainer::removeModelSupport(Model* model)
{
    if (!model || m_pickedSupports.empty())
        return;
    // Kept supports are copied in order into a new list that is swapped in, so the old list is
    // never erased from while it is walked.
    std::vector<std::shared_ptr<Support>> kept;
    kept.reserve(m_pickedSupports.size());
    for (const auto& s : m_pickedSupports) {
        // Matched by raw address, so both overloads compare against the same pointer.
        if (s->parentModel().get() == model)
            s->unsetStatus(_RS_PICKED);
        else
            kept.push_back(s);
    }
    m_pickedSupports.swap(kept);
}

bool PickContainer::clearSupport()
{
    if (m_pickedSupports.empty())
        return false;
    for (const auto& s : m_pickedSupports)
        s->unsetStatus(_RS_PICKED);
    m_pickedSupports.clear();
    return true;
}

void PickContainer::reset()
{
    m_modelAABBDirty = true;
    m_pickedModels.clear();
    m_pickedSupports.clear();
    m_hoverObject.reset();
}

}  // namespace graph
