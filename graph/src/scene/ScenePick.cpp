#include "Scene.h"

#include <cassert>

#include "BaseFrame.h"
#include "CutPlane.h"
#include "Model.h"
#include "PrimeTower.h"
#include "PublicFunc.h"

// Ray and rectangle picks of the scene's models, supports, prime towers, cut
// plane and volume faces. What the selection does with a hit is the scene
// manager's business; the picks only report it.

namespace graph {

namespace {

float distanceFrom(const zqmesh::Ray& ray, const zqmesh::Vector3& point)
{
    return (ray.origin - point).length();
}

// The shared loop of the model and support picks: every top-level model is
// asked in list order and the strictly nearest hit wins, so of equally near
// hits the earlier model stays.
template <typename Ask>
bool pickNearestModel(const std::vector<std::shared_ptr<Model>>& models, PickInfo& info,
                      const zqmesh::Ray& ray, Ask ask)
{
    PickInfo scratch;
    info.distance = FLOAT_MAX;
    bool hit = false;
    for (const std::shared_ptr<Model>& model : models) {
        // A group leaves its member in the record; a later plain model that
        // does not name itself must not inherit it.
        scratch.model.reset();
        if (!ask(*model, scratch))
            continue;
        scratch.distance = distanceFrom(ray, scratch.point);
        if (scratch.distance < info.distance) {
            info = scratch;
            info.object = model;
            if (!info.model)
                info.model = model;
            hit = true;
        }
    }
    return hit;
}

}  // namespace

bool Scene::pointPick(PickInfo& info, const zqmesh::Vector2& p)
{
    if (m_models.empty())
        return false;
    const zqmesh::Ray ray = getSceneRay(p);
    bool hit = pickNearestModel(m_models, info, ray,
                                [&ray](Model& model, PickInfo& scratch) { return model.pointPick(scratch, ray); });

    if (m_cutPlane) {
        m_cutPlane->setPicked(false);
        PickInfo plane;
        // The disc reports its own distance along the ray; no model owns it.
        if (m_cutPlane->pointPick(plane, ray) && plane.distance < info.distance) {
            m_cutPlane->setPicked(true);
            info = plane;
            hit = true;
        }
    }
    return hit;
}

bool Scene::pointPickSupport(PickInfo& info, const zqmesh::Vector2& p)
{
    if (m_models.empty())
        return false;
    const zqmesh::Ray ray = getSceneRay(p);
    return pickNearestModel(m_models, info, ray, [&ray](Model& model, PickInfo& scratch) {
        return model.pointPickSupport(scratch, ray);
    });
}

bool Scene::pointPickPrimeTower(PickInfo& info, const zqmesh::Vector2& p)
{
    const zqmesh::Ray ray = getSceneRay(p);
    info.distance = FLOAT_MAX;
    bool hit = false;
    if (m_primeTower && m_primeTower->pointPick(info, ray)) {
        info.primeTower = m_primeTower;
        info.distance = distanceFrom(ray, info.point);
        hit = true;
    }
    if (m_secondPrimeTower) {
        PickInfo scratch;
        if (m_secondPrimeTower->pointPick(scratch, ray)) {
            scratch.distance = distanceFrom(ray, scratch.point);
            if (scratch.distance < info.distance) {
                info = scratch;
                info.primeTower = m_secondPrimeTower;
            }
            hit = true;
        }
    }
    return hit;
}

bool Scene::pointPickFrame(ViewMode& view, const zqmesh::Vector2& p)
{
    assert(m_baseFrame);
    // The volume does not follow the copies of duplicate and mirror print:
    // no frame matrix here.
    const zqmesh::Ray ray = PublicFunc::getRay(p, getCameraMatrix() * getViewMatrix(), m_viewport, m_projection);
    BaseFrame::FramePicked face = BaseFrame::_FP_NONE;
    const bool hit = m_baseFrame->pointPick(face, ray);
    switch (face) {
    case BaseFrame::_FP_FRONT:
        view = _VM_FRONT;
        break;
    case BaseFrame::_FP_BACK:
        view = _VM_BACK;
        break;
    case BaseFrame::_FP_LEFT:
        view = _VM_LEFT;
        break;
    case BaseFrame::_FP_RIGHT:
        view = _VM_RIGHT;
        break;
    case BaseFrame::_FP_TOP:
        view = _VM_TOP;
        break;
    case BaseFrame::_FP_BOTTOM:
        view = _VM_BOTTOM;
        break;
    default:
        break;
    }
    return hit;
}

bool Scene::rectanglePick(std::vector<PickInfo>& picks, const zqmesh::Vector2& p1, const zqmesh::Vector2& p2)
{
    if (m_models.empty())
        return false;
    picks.clear();
    const zqmesh::Matrix4 view = getCameraViewMatrix();
    for (const std::shared_ptr<Model>& model : m_models) {
        if (!model->rectanglePick(p1, p2, view, m_projection, m_viewport))
            continue;
        PickInfo pick;
        pick.object = model;
        picks.push_back(pick);
    }
    return !picks.empty();
}

bool Scene::rectanglePickSupport(std::vector<PickInfo>& picks, const zqmesh::Vector2& p1,
                                 const zqmesh::Vector2& p2)
{
    if (m_models.empty())
        return false;
    picks.clear();
    const zqmesh::Matrix4 view = getCameraViewMatrix();
    for (const std::shared_ptr<Model>& model : m_models) {
        std::vector<PickInfo> own;
        if (!model->rectanglePickSupport(own, p1, p2, view, m_projection, m_viewport))
            continue;
        for (PickInfo& pick : own) {
            pick.object = model;
            picks.push_back(pick);
        }
    }
    return !picks.empty();
}

void Scene::setPickedFacet(const zqmesh::Triangle& facet, const std::shared_ptr<MeshModel>& model)
{
    m_pickedFacet.setTriangle(facet);
    m_pickedFacet.m_model = model;
}

}  // namespace graph
