/*
 * Holds the edit manager's cut plane and splits models with it. The plane is made from a screen
 * drag or as an axis plane through the centre of the picked models' box. It is then moved by a
 * typed distance or by dragging, and every distance handed in or out here is the negated plane d.
 * cutModel gives each non-group model one share of the 0 to 100 progress range and each bound
 * group one share per member, then cuts each mesh in its own coordinates through cutMesh. It hands
 * back the new halves and the models they replace, swapped into the outputs only after the whole
 * cut has run without a caught failure.
 */
#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BindModel.h"
#include "DataCache.h"
#include "EditManagerImpl.h"
#include "ExceptionGuard.h"
#include "Math.h"
#include "MeshModel.h"
#include "Model.h"
#include "ModelFunc.h"
#include "PickContainer.h"
#include "PlaneCut.h"
#include "PublicFunc.h"
#include "Scene.h"
#include "SceneSingletons.h"
#include "Singleton.h"
#include "base/Mesh.h"

// The edit manager's cut plane and the cut of models by it. The plane lives
// on the GUI thread; cutModel runs on the worker thread and only builds new
// models, by the stored plane or (safe while the user edits the plane) by a
// copy read on the GUI thread before the hand-over.

namespace graph {

namespace {

typedef std::vector<std::shared_ptr<Model>> Models;
typedef void (*Progress)(int, void*);

// Returns d for the plane with normal n through p, so that n·q + d = 0 for points q on it. For n =
// (1,0,0) and p = (5,2,3), d = -5, which getCutPlaneInfo reports as distance 5.
float planeOffset(const zqmesh::Vector3& n, const zqmesh::Vector3& p)
{
    return -((n.x * p.x + n.y * p.y) + n.z * p.z);
}

// The plane in a model's mesh coordinates, and the two halves of the mesh.
bool cutMesh(const std::shared_ptr<MeshModel>& model, const zqmesh::Plane& world, Progress progress,
             void* userData, int from, int to, std::shared_ptr<zqmesh::Mesh>& mesh1,
             std::shared_ptr<zqmesh::Mesh>& mesh2)
{
    // Without a render mesh nothing is cut and the output meshes are left as they were.
    const std::shared_ptr<zqmesh::Mesh>& mesh = model->m_renderMesh.m_mesh;
    if (!mesh)
        return false;
    PlaneCut planeCut;
    // This cut reports progress within from..to, with the top clamped to 100.
    planeCut.setCallBack(progress, userData, from, std::min(to, 100));
    // The world plane is carried into the mesh's own frame through the model's full transform, so
    // the cut falls where the model is shown while the mesh data stays untransformed.
    const zqmesh::Plane local = PublicFunc::transformPlane(world, model->fullTransformedMatrix());
    mesh1 = std::make_shared<zqmesh::Mesh>();
    mesh2 = std::make_shared<zqmesh::Mesh>();
    planeCut.cutMesh(*mesh, local.getPointOnPlane(), local.normal, *mesh1, *mesh2);
    // Both halves must be valid; otherwise the caller leaves the model uncut.
    return mesh1->isValid() && mesh2->isValid();
}

}  // namespace

// ------------------------------------------------------------ the plane

bool EditManagerImpl::addCutPlane(float x1, float y1, float x2, float y2)
{
    // Planes are only added in model render mode.
    if (scene()->m_renderMode != _RM_MODEL)
        return false;
    // The two pointer positions give the plane through getCutPlane, which then goes through the
    // same set-up as an axis plane.
    addCutPlane(getCutPlane(x1, y1, x2, y2));
    return false;
}

bool EditManagerImpl::addCutPlane(CutPlaneType type)
{
    assert(CPT_AXIS_X == type || CPT_AXIS_Y == type || CPT_AXIS_Z == type);
    // A unit normal along the one chosen axis.
    const zqmesh::Vector3 n(type == CPT_AXIS_X ? 1.0f : 0.0f, type == CPT_AXIS_Y ? 1.0f : 0.0f,
                            type == CPT_AXIS_Z ? 1.0f : 0.0f);
    const zqmesh::Vector3 centre = picks()->getModelAABB().getCenter();
    // The plane passes through the box centre: for the X axis and centre (10,4,2), n = (1,0,0) and
    // d = -10.
    addCutPlane(zqmesh::Plane(n, planeOffset(n, centre)));
    return true;
}

void EditManagerImpl::addCutPlane(const zqmesh::Plane& plane)
{
    m_cutPlane.update(plane);
    // The plane is given the picked models' current box each time it is added.
    m_cutPlane.setCutAABB(picks()->getModelAABB());
    m_cutPlane.show();
    // The scene keeps a pointer to this member, cleared again by removeCutPlane.
    scene()->setCutPlane(&m_cutPlane);
}

zqmesh::Plane EditManagerImpl::getCutPlane(float x1, float y1, float x2, float y2) const
{
    const Scene* s = scene();
    const int ix1 = static_cast<int>(x1), iy1 = static_cast<int>(y1);
    // a and b are the two pointer positions at viewport depth 0, and c lies under the first one at
    // depth 0.5, so the plane holds the dragged line and runs along the view direction.
    const zqmesh::Vector3 a = s->viewportToScene(ix1, iy1, 0.0f);
    const zqmesh::Vector3 b = s->viewportToScene(static_cast<int>(x2), static_cast<int>(y2), 0.0f);
    const zqmesh::Vector3 c = s->viewportToScene(ix1, iy1, 0.5f);
    zqmesh::Vector3 n = zqmesh::Math::calculateFaceNormal(a, b, c);
    n.normalise();
    // The normal never points toward negative x.
    if (n.x + 0.0f * n.y + 0.0f * n.z < 0.0f)
        n = -n;
    // The plane passes through a, the first pointer position at depth 0.
    return zqmesh::Plane(n, planeOffset(n, a));
}

bool EditManagerImpl::removeCutPlane()
{
    m_cutPlane.hide();
    scene()->setCutPlane(nullptr);
    return true;
}

bool EditManagerImpl::getCutPlaneInfo(float& nx, float& ny, float& nz, float& distance)
{
    // With the plane hidden the outputs are not written.
    if (!m_cutPlane.m_show)
        return false;
    nx = m_cutPlane.m_plane.normal.x;
    ny = m_cutPlane.m_plane.normal.y;
    nz = m_cutPlane.m_plane.normal.z;
    // distance is -d, the value setCutPlaneDistance and cutModel take back.
    distance = -m_cutPlane.m_plane.d;
    return true;
}

bool EditManagerImpl::setCutPlaneDistance(float distance)
{
    if (!m_cutPlane.m_show)
        return false;
    // Keeps the normal and sets d = -distance, the inverse of getCutPlaneInfo.
    m_cutPlane.update(m_cutPlane.m_plane.normal, -distance);
    return true;
}

float EditManagerImpl::cutDragOffset(float x, float y) const
{
    const Scene* s = scene();
    // The pointer is unprojected at the screen depth of the picked models' box centre, and the
    // plane offset through that point under the current normal is returned; the change between two
    // calls is how far the pointer has moved along the normal.
    const zqmesh::Vector3 centre = picks()->getModelAABB().getCenter();
    const float depth = s->sceneToViewport(centre).z;
    const zqmesh::Vector3 p = s->viewportToScene(static_cast<int>(x), static_cast<int>(y), depth);
    return planeOffset(m_cutPlane.m_plane.normal, p);
}

bool EditManagerImpl::beginDragCutPlane(float x, float y)
{
    if (!m_cutPlane.m_show)
        return false;
    m_dragStartX = static_cast<int>(x);
    m_dragStartY = static_cast<int>(y);
    // The starting offset is stored even when the plane is not picked; the return value tells the
    // caller whether it was.
    m_cutDragDist = cutDragOffset(x, y);
    return m_cutPlane.m_picked;
}

bool EditManagerImpl::dragCutPlane(float x, float y)
{
    if (!m_cutPlane.m_show)
        return false;
    const float offset = cutDragOffset(x, y);
    // The plane moves by the change in offset since the last call. With d = -10, a stored offset
    // of -10 and a new offset of -12, d becomes -12, so the plane moves 2 units along its normal.
    m_cutPlane.update(m_cutPlane.m_plane.normal, (offset - m_cutDragDist) + m_cutPlane.m_plane.d);
    // Storing the new offset keeps each step relative to the previous one, not to the drag start.
    m_cutDragDist = offset;
    return true;
}

bool EditManagerImpl::endDragCutPlane()
{
    return true;
}

// ---------------------------------------------------------------- the cut

int EditManagerImpl::cutModel(std::vector<std::shared_ptr<Model>>& newModels,
                              std::vector<std::shared_ptr<Model>>& oldModels,
                              const std::vector<std::shared_ptr<Model>>& models, bool keepPosition,
                              void (*progress)(int, void*), void* userData)
{
    // Passes the stored plane with distance -d, which the other overload turns back into d.
    const zqmesh::Plane& plane = m_cutPlane.m_plane;
    return cutModel(newModels, oldModels, models, plane.normal.x, plane.normal.y, plane.normal.z, -plane.d,
                    keepPosition, progress, userData);
}

int EditManagerImpl::cutModel(std::vector<std::shared_ptr<Model>>& newModels,
                              std::vector<std::shared_ptr<Model>>& oldModels,
                              const std::vector<std::shared_ptr<Model>>& models, float nx, float ny, float nz,
                              float distance, bool keepPosition, void (*progress)(int, void*), void* userData)
{
    // With no models, returns 0 and leaves both outputs untouched.
    if (models.empty())
        return 0;
    const zqmesh::Plane plane(zqmesh::Vector3(nx, ny, nz), -distance);
    const zqmesh::Vector3 n = plane.normal;
    zqmesh::Vector3 offset(0.0f, 0.0f, 0.0f);
    if (!keepPosition) {
        const zqmesh::Vector3 size = ModelFunc::getModelAABB(models, true).getSize();
        // s is a tenth of the models' box diagonal: a box of 30 by 40 by 0 gives s = 5, and a
        // normal of (1,0,0) then gives an offset of (5,0,0). The first half moves by the offset
        // and the second by its negation; the offset's z is always 0.
        const float s = 0.1f * std::sqrt((size.y * size.y + size.x * size.x) + size.z * size.z);
        offset = zqmesh::Vector3(n.x * s + n.z * s, n.z * s + n.y * s, 0.0f);
    }

    int count = 0;
    // count is the number of progress shares: one per model that is not a group and one per group
    // member.
    for (const std::shared_ptr<Model>& model : models) {
        if (ModelFunc::isBindModel(model))
            count += static_cast<int>(ModelFunc::modelToBindModel(model)->models().size());
        else
            ++count;
    }
    // Only groups without members: nothing to cut (and no share to divide).
    if (count == 0) {
        // Both outputs are emptied when there is nothing to cut.
        Models().swap(newModels);
        Models().swap(oldModels);
        return 0;
    }
    // Integer division: 3 shares give a step of 33, so the ranges are 0-33, 33-66 and 66-99; more
    // than 100 shares give a step of 0.
    const int step = 100 / count;

    Models made, replaced;
    // A nonzero code from runGuarded is returned as it is, and the outputs keep their previous
    // contents.
    const int result = runGuarded([&]() -> int {
        made.reserve(2 * static_cast<size_t>(count));
        replaced.reserve(models.size());
        int at = 0;
        for (const std::shared_ptr<Model>& model : models) {
            // Models that are neither meshes nor groups are not cut and do not advance at.
            if (ModelFunc::isMeshModel(model)) {
                std::shared_ptr<MeshModel> half1, half2;
                if (cutMeshModel(half1, half2, ModelFunc::modelToMeshModel(model), plane, offset, progress,
                                 userData, at, at + step)) {
                    made.push_back(half1);
                    made.push_back(half2);
                    // Only a cut model is listed as replaced; an uncut one still uses up its share
                    // of progress.
                    replaced.push_back(model);
                }
                at += step;
            } else if (ModelFunc::isBindModel(model)) {
                const std::shared_ptr<BindModel> group = ModelFunc::modelToBindModel(model);
                const int members = static_cast<int>(group->models().size());
                Models sides;
                // A group gets one step per member, and all its member cuts report within that
                // range.
                if (cutBindModel(sides, group, plane, offset, progress, userData, at, at + members * step)) {
                    made.insert(made.end(), sides.begin(), sides.end());
                    replaced.push_back(model);
                }
                at += members * step;
            }
        }
        return 0;
    });
    if (result != 0)
        return result;
    made.shrink_to_fit();
    replaced.shrink_to_fit();
    // Swapping hands over the results and drops whatever the outputs held before.
    newModels.swap(made);
    oldModels.swap(replaced);
    return 0;
}

bool EditManagerImpl::cutMeshModel(std::shared_ptr<MeshModel>& half1,
                                   std::shared_ptr<MeshModel>& half2,
                                   const std::shared_ptr<MeshModel>& model, const zqmesh::Plane& plane,
                                   const zqmesh::Vector3& offset, void (*progress)(int, void*),
                                   void* userData, int from, int to)
{
    if (!model)
        return false;
    std::shared_ptr<zqmesh::Mesh> mesh1, mesh2;
    if (!cutMesh(model, plane, progress, userData, from, to, mesh1, mesh2))
        return false;
    // Both halves share one cut name, and each asks the data cache for a sequence under it.
    const std::string name = PublicFunc::makeCutName(model->name());
    const zqmesh::Matrix4 m = model->fullTransformedMatrix();
    const std::shared_ptr<zqmesh::Mesh> meshes[2] = {mesh1, mesh2};
    std::shared_ptr<MeshModel> halves[2];
    for (int i = 0; i < 2; ++i) {
        halves[i] = std::make_shared<MeshModel>(meshes[i]);
        halves[i]->clearDirtyFlag();
        halves[i]->setExtruder(model->extruder());
        halves[i]->setName(name);
        halves[i]->setSequence(dataCache()->getModelNameSequence(name));
        // Each half keeps the mesh in local coordinates and takes the original's full transform as
        // its initial matrix, moved by +offset for the first half and -offset for the second.
        halves[i]->setInitMatrix(zqmesh::Matrix4::translation(i == 0 ? offset : -offset) * m);
    }
    half1 = halves[0];
    half2 = halves[1];
    return true;
}

bool EditManagerImpl::cutBindModel(std::vector<std::shared_ptr<Model>>& result,
                                   const std::shared_ptr<BindModel>& group, const zqmesh::Plane& plane,
                                   const zqmesh::Vector3& offset, void (*progress)(int, void*),
                                   void* userData, int from, int to)
{
    // A null or memberless group is not cut.
    if (!group || group->models().empty())
        return false;
    const std::string name = PublicFunc::makeCutName(group->name());
    Models sides[2], uncut;
    for (const std::shared_ptr<Model>& member : group->models()) {
        const std::shared_ptr<MeshModel> meshMember =
            ModelFunc::isMeshModel(member) ? ModelFunc::modelToMeshModel(member) : nullptr;
        std::shared_ptr<zqmesh::Mesh> mesh1, mesh2;
        // Members that are not meshes, or whose cut does not give two valid halves, are kept whole
        // as uncut.
        if (!meshMember || !cutMesh(meshMember, plane, progress, userData, from, to, mesh1, mesh2)) {
            uncut.push_back(member);
            continue;
        }
        const std::shared_ptr<zqmesh::Mesh> meshes[2] = {mesh1, mesh2};
        for (int i = 0; i < 2; ++i) {
            auto half = std::make_shared<MeshModel>(meshes[i]);
            // Member halves take the member's full transform; the shift is applied later to the
            // whole side.
            half->setInitMatrix(member->fullTransformedMatrix());
            half->setName(name);
            half->setSequence(dataCache()->getModelNameSequence(name));
            sides[i].push_back(half);
        }
    }
    for (const std::shared_ptr<Model>& member : uncut) {
        // Uncut members are duplicated, and a null duplicate is dropped.
        const std::shared_ptr<Model> copy = member->duplicate();
        if (!copy)
            continue;
        // A member goes with the first halves when getSide gives 1 for its box centre, and
        // otherwise with the second.
        sides[plane.getSide(member->allAABB().getCenter()) == 1 ? 0 : 1].push_back(copy);
    }
    // If either side ends up empty, for instance when no member was cut and all lie on one side,
    // the group is left as it is.
    if (sides[0].empty() || sides[1].empty())
        return false;

    for (int i = 0; i < 2; ++i) {
        const zqmesh::Matrix4 shift = zqmesh::Matrix4::translation(i == 0 ? offset : -offset);
        std::shared_ptr<Model> side;
        if (sides[i].size() == 1) {
            side = sides[i].front();
            // A single model stands alone: its shifted full transform becomes its initial matrix,
            // and its transform is reset to identity.
            side->setInitMatrix(shift * side->fullTransformedMatrix());
            side->setTransformedMatrix(zqmesh::Matrix4::identity);
        } else {
            // Several models are bound into a new group that carries only the shift, with the cut
            // name and a fresh sequence.
            side = ModelFunc::bindModels(sides[i]);
            side->setInitMatrix(shift);
            side->setName(name);
            side->setSequence(dataCache()->getModelNameSequence(name));
        }
        side->clearDirtyFlag();
        // Both sides take the group's extruder.
        side->setExtruder(group->extruder());
        result.push_back(side);
    }
    return true;
}

}  // namespace graph
