/*
 * Implements the group model on top of Model. Most overrides loop over m_models forwarding the
 * call unchanged, then call the Model version so the group's own flags and matrices keep step with
 * its members. Boxes, support lists and support counts are rebuilt from the members on every call
 * instead of being kept on the group. The two absolute matrix setters turn the new matrix into the
 * relative change new * inverse(old), apply that to each member through transform(), and only then
 * record the absolute value in the base. Picking asks members in list order and stops at the first
 * hit.
 */
#include "BindModel.h"

#include "Support.h"

namespace graph {

BindModel::BindModel() = default;

// Shares the given member pointers as they are; nothing is duplicated and no parent link is set.
BindModel::BindModel(const std::vector<std::shared_ptr<Model>>& models) : m_models(models)
{
}

// Model(other) copies the group's own state, matrices included; the members are then deep-copied
// one by one.
BindModel::BindModel(const BindModel& other) : Model(other)
{
    m_models.reserve(other.m_models.size());
    for (const auto& m : other.m_models) {
        // duplicate() may return null; such a member is skipped, so the copy can hold fewer
        // members than the original.
        std::shared_ptr<Model> copy = m->duplicate();
        // A member kind without a copy has nothing to contribute to the group.
        if (copy)
            m_models.push_back(copy);
    }
}

void BindModel::addModel(const std::shared_ptr<Model>& model)
{
    m_models.push_back(model);
}

void BindModel::setModels(const std::vector<std::shared_ptr<Model>>& models)
{
    // Passing models() back in is a no-op instead of a copy onto itself.
    if (&models != &m_models)
        m_models = models;
}

void BindModel::clearModels()
{
    m_models.clear();
}

const std::vector<std::shared_ptr<Model>>& BindModel::models() const
{
    return m_models;
}

void BindModel::show()
{
    for (const auto& m : m_models)
        m->show();
    Model::show();
}

void BindModel::hide()
{
    for (const auto& m : m_models)
        m->hide();
    Model::hide();
}

void BindModel::resetStatus(int status)
{
    for (const auto& m : m_models)
        m->resetStatus(status);
    Model::resetStatus(status);
}

void BindModel::setStatus(RenderStatus bits)
{
    for (const auto& m : m_models)
        m->setStatus(bits);
    Model::setStatus(bits);
}

void BindModel::unsetStatus(RenderStatus bits)
{
    for (const auto& m : m_models)
        m->unsetStatus(bits);
    Model::unsetStatus(bits);
}

void BindModel::clearDirtyFlag()
{
    for (const auto& m : m_models)
        m->clearDirtyFlag();
    Model::clearDirtyFlag();
}

void BindModel::setDirtyFlag()
{
    for (const auto& m : m_models)
        m->setDirtyFlag();
    Model::setDirtyFlag();
}

void BindModel::setAttachFlag(bool attach)
{
    for (const auto& m : m_models)
        m->setAttachFlag(attach);
    Model::setAttachFlag(attach);
}

void BindModel::enableHighlight(bool enable)
{
    for (const auto& m : m_models)
        m->enableHighlight(enable);
    Model::enableHighlight(enable);
}

void BindModel::render(ModelRenderMode mode, const zqmesh::AABB& box, ClipType clip,
                       float clipHeight, float alpha, ExtruderType extruder)
{
    // A hidden group draws none of its members, whatever their own visibility.
    if (!isVisible())
        return;
    for (const auto& m : m_models)
        m->render(mode, box, clip, clipHeight, alpha, extruder);
}

void BindModel::renderSupport(ModelRenderMode mode, const zqmesh::AABB& box, ClipType clip,
                              float clipHeight, float alpha, ExtruderType extruder)
{
    if (!isVisible())
        return;
    for (const auto& m : m_models)
        m->renderSupport(mode, box, clip, clipHeight, alpha, extruder);
}

// No group-level visibility test here: each member decides for itself whether to draw into the
// image.
void BindModel::renderForImage()
{
    for (const auto& m : m_models)
        m->renderForImage();
}

void BindModel::renderSupportForImage()
{
    for (const auto& m : m_models)
        m->renderSupportForImage();
}

void BindModel::setScene(SceneHost* scene)
{
    for (const auto& m : m_models)
        m->setScene(scene);
    Model::setScene(scene);
}

// The members' boxes change behind the group's back (a member's own box goes
// stale, a support is added to it), so the union is never cached across calls.
const zqmesh::AABB& BindModel::aabb() const
{
    // Starting from AABB::invalid makes an empty group report the invalid box; the flag is cleared
    // although the next call rebuilds the box anyway.
    m_aabb = zqmesh::AABB::invalid;
    for (const auto& m : m_models)
        m_aabb.merge(m->aabb());
    m_needUpdateAABB = false;
    return m_aabb;
}

zqmesh::AABB BindModel::allAABB() const
{
    // Returned by value, so unlike aabb() nothing is stored on the group.
    zqmesh::AABB box = zqmesh::AABB::invalid;
    for (const auto& m : m_models)
        box.merge(m->allAABB());
    return box;
}

const zqmesh::AABB& BindModel::supportAABB() const
{
    m_supportAABB = zqmesh::AABB::invalid;
    for (const auto& m : m_models)
        m_supportAABB.merge(m->supportAABB());
    m_needUpdateSupportAABB = false;
    return m_supportAABB;
}

zqmesh::AABB BindModel::projectionAABB(const zqmesh::Matrix4& view, const double* projection,
                                       const int* viewport, bool withSupports) const
{
    zqmesh::AABB box = zqmesh::AABB::invalid;
    for (const auto& m : m_models)
        box.merge(m->projectionAABB(view, projection, viewport, withSupports));
    return box;
}

void BindModel::setInitMatrix(const zqmesh::Matrix4& m)
{
    // The change must be taken before Model::setInitMatrix overwrites m_initMatrix. Example: old
    // init translation (10,0,0), new (15,0,0): change = T(15,0,0) * T(-10,0,0) = T(5,0,0), so each
    // member moves 5 along x.
    const zqmesh::Matrix4 change = m * m_initMatrix.inverse();
    for (const auto& member : m_models)
        member->transform(change);
    Model::setInitMatrix(m);
}

void BindModel::translate(const zqmesh::Vector3& offset, bool withSupports)
{
    for (const auto& m : m_models)
        m->translate(offset, withSupports);
    // The base call keeps the group's own matrix in step with what the members received, so later
    // absolute setters compute the right inverse.
    Model::translate(offset, withSupports);
}

void BindModel::rotate(const zqmesh::Matrix3& r, const zqmesh::Vector3& centre)
{
    for (const auto& m : m_models)
        m->rotate(r, centre);
    Model::rotate(r, centre);
}

void BindModel::scale(const zqmesh::Vector3& factors, const zqmesh::Vector3& centre)
{
    for (const auto& m : m_models)
        m->scale(factors, centre);
    Model::scale(factors, centre);
}

void BindModel::transform(const zqmesh::Matrix4& m)
{
    for (const auto& member : m_models)
        member->transform(m);
    Model::transform(m);
}

// Every member gets the same relative change, so their placement relative to
// each other survives whatever absolute matrix the group is given.
void BindModel::setTransformedMatrix(const zqmesh::Matrix4& m)
{
    // Same order rule as setInitMatrix: compute the change from the old matrix, move the members,
    // then store the new matrix.
    const zqmesh::Matrix4 change = m * m_transformedMatrix.inverse();
    for (const auto& member : m_models)
        member->transform(change);
    Model::setTransformedMatrix(m);
}

const zqmesh::Matrix4& BindModel::transformedMatrix() const
{
    return Model::transformedMatrix();
}

void BindModel::setInitExtruder(ExtruderType e)
{
    for (const auto& m : m_models)
        m->setInitExtruder(e);
    Model::setInitExtruder(e);
}

void BindModel::setExtruder(ExtruderType e)
{
    for (const auto& m : m_models)
        m->setExtruder(e);
    Model::setExtruder(e);
}

void BindModel::setClipPlane(float height)
{
    for (const auto& m : m_models)
        m->setClipPlane(height);
    Model::setClipPlane(height);
}

void BindModel::setDisplayMode(DisplayMode mode)
{
    for (const auto& m : m_models)
        m->setDisplayMode(mode);
    Model::setDisplayMode(mode);
}

void BindModel::showSteep(bool show)
{
    for (const auto& m : m_models)
        m->showSteep(show);
    Model::showSteep(show);
}

void BindModel::setSteepSinValue(float value)
{
    for (const auto& m : m_models)
        m->setSteepSinValue(value);
    Model::setSteepSinValue(value);
}

void BindModel::setError(const ErrorFlag& error)
{
    for (const auto& m : m_models)
        m->setError(error);
    Model::setError(error);
}

std::vector<std::shared_ptr<Support>> BindModel::supports() const
{
    std::vector<std::shared_ptr<Support>> all;
    for (const auto& m : m_models) {
        const std::vector<std::shared_ptr<Support>> own = m->supports();
        all.insert(all.end(), own.begin(), own.end());
    }
    return all;
}

std::vector<std::shared_ptr<Support>> BindModel::allSupports() const
{
    std::vector<std::shared_ptr<Support>> all;
    for (const auto& m : m_models) {
        const std::vector<std::shared_ptr<Support>> own = m->allSupports();
        all.insert(all.end(), own.begin(), own.end());
    }
    return all;
}

int BindModel::getAllSupportCount() const
{
    int count = 0;
    for (const auto& m : m_models)
        count += m->getAllSupportCount();
    return count;
}

int BindModel::getSupportInfo(
    std::vector<std::pair<std::shared_ptr<zqmesh::Mesh>, zqmesh::Matrix4>>& out) const
{
    // Entries from an earlier call are dropped; the return value is the total over all members.
    out.clear();
    // Each member clears the list it is given, so it fills one of its own.
    std::vector<std::pair<std::shared_ptr<zqmesh::Mesh>, zqmesh::Matrix4>> own;
    for (const auto& m : m_models) {
        m->getSupportInfo(own);
        out.insert(out.end(), own.begin(), own.end());
    }
    return static_cast<int>(out.size());
}

void BindModel::addSupport(std::shared_ptr<Support> s)
{
    if (!s)
        return;
    // Matched by pointer identity against direct members only; a support whose parent sits inside
    // a nested group, or is the group itself, is dropped.
    const std::shared_ptr<Model> owner = s->parentModel();
    for (const auto& m : m_models) {
        if (m == owner) {
            m->addSupport(s);
            return;
        }
    }
}

void BindModel::removeSupport(std::shared_ptr<Support> s)
{
    // Sent to every member, since the owner is not looked up first.
    for (const auto& m : m_models)
        m->removeSupport(s);
}

void BindModel::clearSupport()
{
    for (const auto& m : m_models)
        m->clearSupport();
}

// The group's own support list is always empty: only the members are copied.
std::shared_ptr<Model> BindModel::duplicate() const
{
    return duplicateWithSupports([this] { return std::make_shared<BindModel>(*this); });
}

// The group is picked as one model: the scene compares its distance with
// other models', so the first member hit stands for the whole group.
bool BindModel::pointPick(PickInfo& info, const zqmesh::Ray& ray)
{
    for (const auto& m : m_models) {
        if (m->pointPick(info, ray)) {
            // Replaces whatever the member wrote; for a nested group this is the direct member,
            // not the deeper model that was hit.
            info.model = m;
            return true;
        }
    }
    return false;
}

bool BindModel::pointPickSupport(PickInfo& info, const zqmesh::Ray& ray)
{
    for (const auto& m : m_models) {
        if (m->pointPickSupport(info, ray)) {
            info.model = m;
            return true;
        }
    }
    return false;
}

bool BindModel::rectanglePick(const zqmesh::Vector2& p1, const zqmesh::Vector2& p2,
                              const zqmesh::Matrix4& view, const double* projection,
                              const int* viewport)
{
    for (const auto& m : m_models) {
        // Later members are not asked once one reports a hit.
        if (m->rectanglePick(p1, p2, view, projection, viewport))
            return true;
    }
    return false;
}

bool BindModel::rectanglePickSupport(std::vector<PickInfo>& out, const zqmesh::Vector2& p1,
                                     const zqmesh::Vector2& p2, const zqmesh::Matrix4& view,
                                     const double* projection, const int* viewport)
{
    for (const auto& m : m_models) {
        // A fresh list per member keeps each member's results apart from the others'. `out` is
        // never cleared, so entries the caller passed in remain and also count towards the true
        // result.
        std::vector<PickInfo> own;
        if (m->rectanglePickSupport(own, p1, p2, view, projection, viewport))
            out.insert(out.end(), own.begin(), own.end());
    }
    return !out.empty();
}

zqmesh::Vector3 BindModel::modelCenter() const
{
    // Uses the freshly merged world box, so the centre is in scene coordinates.
    return aabb().getCenter();
}

}  // namespace graph
