// Supports through the edit manager: automatic generation on the worker
// thread and supports placed and removed by hand in the view. Every change
// goes through a support command, so each is one undoable step.
#include "EditManagerImpl.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "BindModel.h"
#include "ColorManager.h"
#include "CommandManager.h"
#include "DataCache.h"
#include "EditCommand.h"
#include "ExceptionGuard.h"
#include "MeshModel.h"
#include "Model.h"
#include "ModelFunc.h"
#include "PickContainer.h"
#include "RenderSlcData.h"
#include "Scene.h"
#include "SceneSingletons.h"
#include "Singleton.h"
#include "SlcModel.h"
#include "SupportGenerator.h"
#include "base/Mesh.h"

namespace graph {

namespace {

typedef std::vector<std::shared_ptr<Model>> Models;

// Support editing with at least one model: the hand edits' precondition.
bool canEditSupports()
{
    Scene* s = scene();
    return s->m_renderMode == _RM_SUPPORT && !s->m_models.empty();
}

// A library exception or a lack of memory in a hand edit: printed, and the
// edit makes nothing (no command has been made when the work throws). A
// template, so that handing the work over allocates nothing.
template <typename Work>
bool guarded(Work&& work, bool onFailure)
{
    // result only counts when runGuarded returns 0; if the work throws after setting it, onFailure
    // is returned instead.
    bool result = onFailure;
    const int code = runGuarded([&]() {
        result = work();
        return 0;
    });
    return code == 0 ? result : onFailure;
}

std::shared_ptr<Model> modelOf(const PickInfo& info)
{
    // The model named in the pick comes first, then the picked object if it is a model; otherwise
    // the result is null.
    if (info.model)
        return info.model;
    return std::dynamic_pointer_cast<Model>(info.object);
}

// The cosine of the segment from the upper end a to the lower end b against
// straight down must exceed that of the overhang angle.
bool steepEnough(const zqmesh::Vector3& a, const zqmesh::Vector3& b, float overhangAngle)
{
    const zqmesh::Vector3 d = b - a;
    const float length = d.length();
    // c is the cosine against straight down, and pi/180 turns degrees into radians. From (0,0,10)
    // to (0,0,0), c = 1, which passes a 45 degree angle since 1 - 0.707 > 0.001. A level or
    // zero-length segment gives c = 0 and passes no angle under 90 degrees.
    const float c = length > 0.0f ? (a.z - b.z) / length : 0.0f;
    return c - std::cos(overhangAngle * 0.017453292f) > 0.001f;
}

}  // namespace

// ------------------------------------------------------------- conversions

void EditManagerImpl::convertModelToModelInfo(Models& models, support::ModelInfo& info, float liftHeight)
{
    // The outputs are rebuilt from scratch on each call.
    info.meshes.clear();
    info.slcs.clear();
    info.box = zqmesh::AABB::invalid;
    // A bound group is lifted as a whole: its members keep their offsets to
    // one another and all take the group's floor.
    std::unordered_map<const Model*, float> groupFloor;
    // Group floors are only needed when lifting.
    if (liftHeight > 0.001f) {
        for (const std::shared_ptr<Model>& top : scene()->getModels())
            if (ModelFunc::isBindModel(top)) {
                // The floor is the group's lowest box point, which its members then share.
                const float floor = top->aabb().min.z;
                for (const std::shared_ptr<Model>& member : std::static_pointer_cast<BindModel>(top)->models())
                    groupFloor[member.get()] = floor;
            }
    }
    Models meshModels, slcModels;
    for (const std::shared_ptr<Model>& model : models) {
        zqmesh::Matrix4 matrix = model->fullTransformedMatrix();
        zqmesh::AABB box = model->aabb();
        if (liftHeight > 0.001f) {
            const auto group = groupFloor.find(model.get());
            const float floor = group != groupFloor.end() ? group->second : box.min.z;
            // dz moves the model's floor, or its group's, to liftHeight: a floor of 2 with a lift
            // of 5 gives dz = 3, and the box is raised by the same 3.
            const float dz = liftHeight - floor;
            zqmesh::Matrix4 lift = zqmesh::Matrix4::identity;
            // Sets the z translation of an identity matrix; applied on the left, it raises the
            // model in world space.
            lift.m[2][3] = dz;
            matrix = lift * matrix;
            box.min.z += dz;
            box.max.z += dz;
        }
        // Every model's box is merged, including models that are neither meshes nor SLC models.
        info.box.merge(box);
        if (const auto mesh = std::dynamic_pointer_cast<MeshModel>(model)) {
            info.meshes.push_back({mesh->m_renderMesh.m_mesh, matrix, box});
            meshModels.push_back(model);
        } else if (const auto slc = std::dynamic_pointer_cast<SlcModel>(model)) {
            // An SLC model without data is passed with null data.
            info.slcs.push_back({slc->slcData() ? slc->slcData()->data() : nullptr, matrix, box});
            slcModels.push_back(model);
        }
    }
    // models is rewritten as meshes then SLC models, the order of info.meshes and info.slcs, and
    // models of other kinds are dropped. Callers index this list with the generator's model
    // indices.
    models = meshModels;
    models.insert(models.end(), slcModels.begin(), slcModels.end());
}

void EditManagerImpl::convertModelToMeshInfo(
    const std::vector<std::shared_ptr<MeshModel>>& models,
    std::vector<std::pair<std::shared_ptr<zqmesh::Mesh>, zqmesh::Matrix4>>& meshes)
{
    // Appends to meshes without clearing it.
    for (const std::shared_ptr<MeshModel>& model : models)
        meshes.emplace_back(model->m_renderMesh.m_mesh, model->fullTransformedMatrix());
}

std::shared_ptr<Support> EditManagerImpl::convertSupport(const std::shared_ptr<support::SupportStructure>& structure,
                                                         const std::shared_ptr<Model>& model,
                                                         const std::shared_ptr<Support>& parent,
                                                         const Support::Param& param)
{
    // Each structure node becomes a Support on the same model. Its children are converted
    // recursively with it as their parent support, so the tree shape is kept.
    auto support = std::make_shared<Support>(*structure, param);
    support->setParentModel(model, false);
    support->setParentSupport(parent);
    for (const std::shared_ptr<support::SupportStructure>& child : structure->children)
        support->addChild(convertSupport(child, model, support, param));
    return support;
}

void EditManagerImpl::convertSupport(
    std::vector<std::shared_ptr<Support>>& supports,
    const std::vector<std::vector<std::shared_ptr<support::SupportStructure>>>& structures, const Models& models,
    const support::SupportParam& param)
{
    if (structures.empty())
        return;
    // structures[i] belongs to models[i]; should the sizes differ, only the common prefix is
    // converted.
    assert(structures.size() == models.size() && "supsin.size() == models.size()");
    const Support::Param p = convertSupportParam(param);
    const size_t count = std::min(structures.size(), models.size());
    for (size_t i = 0; i < count; ++i)
        for (const std::shared_ptr<support::SupportStructure>& structure : structures[i])
            supports.push_back(convertSupport(structure, models[i], nullptr, p));
}

void EditManagerImpl::convertSupport(std::vector<std::shared_ptr<Support>>& supports,
                                     const std::vector<std::shared_ptr<support::SupportStructure>>& structures,
                                     const std::shared_ptr<Model>& model, const support::SupportParam& param)
{
    supports.reserve(supports.size() + structures.size());
    const Support::Param p = convertSupportParam(param);
    for (const std::shared_ptr<support::SupportStructure>& structure : structures)
        supports.push_back(convertSupport(structure, model, nullptr, p));
}

Support::Param EditManagerImpl::convertSupportParam(const support::SupportParam& param)
{
    return Support::toParam(param);
}

// ------------------------------------------------------ automatic supports

int EditManagerImpl::generateSupport(std::vector<std::shared_ptr<Support>>& supports,
                                     const std::shared_ptr<Model>& model, const support::SupportParam& param,
                                     void (*progress)(int, void*), void* userData)
{
    // Wraps the single model in a list for the general overload.
    return generateSupport(supports, Models{model}, param, progress, userData);
}

int EditManagerImpl::generateSupport(std::vector<std::shared_ptr<Support>>& supports, const Models& models,
                                     const support::SupportParam& param, void (*progress)(int, void*),
                                     void* userData)
{
    // supports is emptied before any check, so a refusal or failure returns it empty.
    supports.clear();
    // Returns 1 outside support mode or without models.
    if (scene()->m_renderMode != _RM_SUPPORT || models.empty())
        return 1;
    // The requested models as ModelFunc::allModels gives them; only these receive supports.
    const Models requested = ModelFunc::allModels(models);
    return runGuarded([&]() {
        Models all = scene()->allModels();
        // Models are lifted only for pillar supports.
        const float lift = param.type == support::Pillar ? param.modelLift : 0.0f;
        support::ModelInfo info;
        // all is reordered into model-info order here, so its indices match the generator's.
        convertModelToModelInfo(all, info, lift);
        // Indices in model-info order; the model list follows them.
        const std::unordered_set<const Model*> wanted = [&requested]() {
            std::unordered_set<const Model*> set;
            for (const std::shared_ptr<Model>& m : requested)
                set.insert(m.get());
            return set;
        }();
        std::vector<int> indices;
        Models targets;
        // indices and targets are filled in step, in model-info order, and convertSupport pairs
        // structures[i] with targets[i].
        for (size_t i = 0; i < all.size(); ++i)
            if (wanted.count(all[i].get())) {
                indices.push_back(static_cast<int>(i));
                targets.push_back(all[i]);
            }
        std::vector<std::vector<std::shared_ptr<support::SupportStructure>>> structures;
        const int result =
            support::SupportGenerator().generateSupport(structures, indices, info, param, progress, userData);
        // A generator failure is returned as is, and nothing is converted.
        if (result != 0)
            return result;
        convertSupport(supports, structures, targets, param);
        // The parameters are remembered only after a successful run.
        dataCache()->m_lastSupportParam = param;
        return 0;
    });
}

bool EditManagerImpl::addSupport(const std::vector<std::shared_ptr<Support>>& supports)
{
    // An empty list makes no command.
    if (supports.empty())
        return true;
    execute(std::make_unique<SupportAddCommand>(supports, true));
    return true;
}

// ------------------------------------------------------------------- picks

bool EditManagerImpl::pointPickModelSupport(PickInfo& info, const zqmesh::Vector2& pos)
{
    Scene* s = scene();
    info.distance = FLOAT_MAX;
    // A model hit only counts when the pick resolves to a model.
    bool hit = s->pointPick(info, pos) && modelOf(info);
    PickInfo onSupport;
    // A support hit replaces the model hit when it is nearer.
    if (s->pointPickSupport(onSupport, pos) && onSupport.support && info.distance > onSupport.distance) {
        info = onSupport;
        hit = true;
    }
    const std::pair<zqmesh::Vector3, float> bed = s->getPointOnXYPlane(pos, 0.0f, false);
    // The plate wins when nothing was hit, or when the plate is no more than 0.001 farther along
    // the ray than the hit, so a hit at or beyond the plate gives way to it.
    if (!hit || bed.second - info.distance <= 0.001f) {
        info.object.reset();
        info.model.reset();
        info.support.reset();
        info.distance = bed.second;
        info.point = bed.first;
        info.normal = zqmesh::Vector3(0.0f, 0.0f, 1.0f);
    }
    // Always reports a pick, which is the model, a support or the plate.
    return true;
}

bool EditManagerImpl::pointPickModel(PickInfo& info, const zqmesh::Vector2& pos, bool bedFallback)
{
    Scene* s = scene();
    info.distance = FLOAT_MAX;
    const bool hit = s->pointPick(info, pos) && modelOf(info);
    // Without a hit, the plate is used only when bedFallback is set.
    if (hit || !bedFallback)
        return hit;
    const std::pair<zqmesh::Vector3, float> bed = s->getPointOnXYPlane(pos, 0.0f, false);
    info.object.reset();
    info.model.reset();
    info.support.reset();
    info.distance = bed.second;
    info.point = bed.first;
    info.normal = zqmesh::Vector3(0.0f, 0.0f, 1.0f);
    // The plate point, with an upward normal, is reported as a pick.
    return true;
}

zqmesh::Vector3 EditManagerImpl::convertSupportPoint(const std::shared_ptr<Support>& support,
                                                     const zqmesh::Vector3& hit)
{
    std::vector<zqmesh::Vector3> p;
    p.reserve(support->points().size());
    // The support's points are taken into world space and treated as ordered from top (first) to
    // bottom (last).
    for (const zqmesh::Vector3& point : support->points())
        p.push_back(support->transform() * point);
    if (p.empty())
        return hit;
    const float h = hit.z;
    // A free top within a millimetre of the hit: snap onto it.
    if (!support->isTopOnModel() && p[0].z - h > 0.001f && p[0].z - h < 0.999f)
        return p[0];
    // Above the top the top is returned, and below the bottom the bottom.
    if (h > p[0].z)
        return p[0];
    if (h < p.back().z)
        return p.back();
    // Otherwise the hit height is interpolated on the segment that strictly straddles it: from
    // (0,0,10) to (2,0,0) at h = 5, t = 0.5 gives (1,0,5). A height equal to an inner point's z
    // matches no segment, and the hit comes back unchanged.
    for (size_t k = 0; k + 1 < p.size(); ++k) {
        const zqmesh::Vector3& a = p[k];
        const zqmesh::Vector3& b = p[k + 1];
        if (a.z > h && h > b.z) {
            const float t = (h - a.z) / (b.z - a.z);
            return zqmesh::Vector3(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), h);
        }
    }
    return hit;
}

// ----------------------------------------------------------- hand placing

void EditManagerImpl::enableSupportPreview()
{
    // Enabling twice does nothing more; the first call shows the current preview, if any.
    if (m_supportPreviewEnabled)
        return;
    m_supportPreviewEnabled = true;
    if (const std::shared_ptr<Support> preview = scene()->m_previewSupport)
        preview->show();
}

void EditManagerImpl::disableSupportPreview()
{
    if (!m_supportPreviewEnabled)
        return;
    // Disabling twice does nothing more; the first call hides the current preview, if any.
    m_supportPreviewEnabled = false;
    if (const std::shared_ptr<Support> preview = scene()->m_previewSupport)
        preview->hide();
}

void EditManagerImpl::resetPreviewedSupport()
{
    scene()->setPreviewSupport(nullptr);
}

bool EditManagerImpl::mouseMoveForSupport(int x, int y, const support::SupportParam& param, bool showHeight,
                                          bool preview)
{
    // With neither height display nor preview there is nothing to do, and false is returned.
    if (!showHeight && !preview)
        return false;
    return guarded(
        [&]() {
            ColorManager* colors = Singleton<ColorManager>::instance();
            PickInfo info;
            // Only line supports fall back to the plate when the pointer misses every model.
            if (pointPickModel(info, zqmesh::Vector2(static_cast<float>(x), static_cast<float>(y)),
                               param.type == support::Line)) {
                // Points below the plate are raised to it.
                info.point.z = std::max(info.point.z, 0.0f);
                if (preview)
                    addSupport(info, param, true);
                if (showHeight)
                    colors->setModelCurrentHeightColor(info.point.z, colors->modelCurrentColorForSupport());
            } else {
                // A miss drops the preview and passes -FLT_MAX as the current height.
                scene()->setPreviewSupport(nullptr);
                colors->setModelCurrentHeightColor(-FLT_MAX, colors->modelCurrentColorForSupport());
            }
            return true;
        },
        false);
}

bool EditManagerImpl::beginAddSupport(int x, int y)
{
    return guarded(
        [&]() {
            // Outside support editing the drag does not start.
            if (!canEditSupports())
                return false;
            // The start pick is stored for dragPreviewSupport and endAddSupport; it always lands,
            // since pointPickModelSupport falls back to the plate.
            pointPickModelSupport(m_pickInfo, zqmesh::Vector2(static_cast<float>(x), static_cast<float>(y)));
            return true;
        },
        false);
}

PlacementRefusal EditManagerImpl::supportDragEnds(const PickInfo& start, int x, int y,
                                                  const support::SupportParam& param, PickInfo& a, PickInfo& b,
                                                  zqmesh::Vector3& top, zqmesh::Vector3& bottom)
{
    const zqmesh::Vector2 pos(static_cast<float>(x), static_cast<float>(y));
    // After the swap, a is the upper end and b the lower one, whichever was picked first.
    a = start;
    pointPickModelSupport(b, pos);
    const bool swapped = b.point.z > a.point.z;
    if (swapped)
        std::swap(a, b);
    // top and bottom are set before any refusal, so a refused drag can still be drawn.
    top = a.point;
    bottom = b.point;
    // Two plate picks cannot make a support.
    if (!a.object && !b.object)
        return PlacementRefusal::SupportStartNotDownward;
    // The upper end must lie on a support or on a face whose normal points down.
    if (!a.support && a.normal.z >= -0.001f)
        return PlacementRefusal::SupportStartNotDownward;
    // On a support, the top is snapped onto it with convertSupportPoint.
    top = a.support ? convertSupportPoint(a.support, a.point) : a.point;
    // Still over an underside: not dragged towards the plate yet.
    if (!swapped && b.object && !b.support && b.normal.z < -0.001f)
        return PlacementRefusal::SupportTooShort;
    // The lower end stands on the model when it lies on an upward face that the segment reaches
    // steeply enough.
    const bool standsOnModel =
        b.object && !b.support && b.normal.z > 0.001f && steepEnough(top, b.point, param.overhangAngle);
    if (!b.support && !standsOnModel) {
        // Aimed at the plate: seen from above or from the front, the plate under the
        // pointer lies far out in front of the model, so the foot is drawn in under the
        // top, leaning towards the pointer by no more than the overhang angle allows.
        zqmesh::Vector3 foot(top.x, top.y, 0.0f);
        zqmesh::Vector3 plate = b.point;
        // When the lower end is a model face reached by dragging down, the plate point under the
        // pointer is aimed at instead.
        if (b.object && !swapped)
            plate = scene()->getPointOnXYPlane(pos, 0.0f, false).first;
        else if (b.object)
            plate = foot;  // pressed on a face that does not carry it: straight down
        if (std::fabs(plate.z) <= 0.001f) {
            // The tree planner leans its paths by at most 45 degrees.
            const float lean = std::min(param.overhangAngle, 45.0f);
            // reach is 90% of how far the top may lean sideways over its height. With top.z = 10
            // and 45 degrees, reach = 9: a plate point 20 away gives k = 0.45 and a foot 9 away
            // from below the top, toward the pointer. Nearer points are kept as they are.
            const float reach = top.z * std::tan(lean * 0.017453292f) * 0.9f;
            const float dx = plate.x - top.x, dy = plate.y - top.y;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float k = d > reach && d > 0.0f ? reach / d : 1.0f;
            foot = zqmesh::Vector3(top.x + dx * k, top.y + dy * k, 0.0f);
        }
        // b is replaced by a plain plate pick with an upward normal.
        b = PickInfo();
        b.point = foot;
        b.normal = zqmesh::Vector3(0.0f, 0.0f, 1.0f);
    }
    bottom = b.support ? convertSupportPoint(b.support, b.point) : b.point;
    // Ends at the same height, within 0.001, are too short.
    if (std::fabs(top.z - bottom.z) <= 0.001f)
        return PlacementRefusal::SupportTooShort;
    // The final segment must still meet the overhang angle.
    if (!steepEnough(top, bottom, param.overhangAngle))
        return PlacementRefusal::SupportTooSteep;
    return PlacementRefusal::None;
}

bool EditManagerImpl::dragPreviewSupport(int x, int y, const support::SupportParam& param)
{
    return guarded(
        [&]() {
            if (!canEditSupports())
                return false;
            PickInfo a, b;
            zqmesh::Vector3 top, bottom;
            // The preview is drawn for refused drags too, marked by kind 1 against 0 for a valid
            // drag.
            const bool invalid = supportDragEnds(m_pickInfo, x, y, param, a, b, top, bottom) != PlacementRefusal::None;
            Scene* s = scene();
            // The preview support is created once and then updated in place.
            if (!s->m_previewSupport)
                s->setPreviewSupport(std::make_shared<Support>());

            support::SupportStructure structure;
            structure.kind = invalid ? 1 : 0;
            structure.points.push_back(top);
            // With the top on a model, a tip point is added tipLayers times layerHeight down the
            // segment, when the segment is that long: 5 layers of 0.05 put it 0.25 along.
            if (!a.support) {
                const zqmesh::Vector3 d = bottom - top;
                const float distance = d.length();
                const float tip = static_cast<float>(param.tipLayers) * param.layerHeight;
                if (distance > 0.0f && tip <= distance)
                    structure.points.push_back(top + d * (tip / distance));
            }
            structure.points.push_back(bottom);
            // Only a top on a model is a contact; the bottom is never one in the preview.
            structure.topContact = !a.support;
            structure.bottomContact = false;
            // The preview's pieces come from the generator, using the same parameters as a real
            // support.
            structure.pieces = support::SupportGenerator().getSupportMeshInfo(structure, param);
            s->m_previewSupport->setData(structure, convertSupportParam(param));
            s->m_previewSupport->show();
            dataCache()->m_lastSupportParam = param;
            return true;
        },
        false);
}

bool EditManagerImpl::endAddSupport(int x, int y, const support::SupportParam& param)
{
    // The preview goes and the stored start pick is consumed before any check, so a failed end
    // still ends the drag.
    scene()->setPreviewSupport(nullptr);
    PickInfo start;
    std::swap(start, m_pickInfo);  // the drag ends here, whatever follows
    // m_refusal holds only this drag's outcome.
    m_refusal = PlacementRefusal::None;
    // A caught failure returns true, as does every path inside.
    return guarded(
        [&]() {
            // Outside support editing nothing is made, and no refusal is recorded.
            if (!canEditSupports())
                return true;
            PickInfo a, b;
            zqmesh::Vector3 top, bottom;
            const PlacementRefusal refusal = supportDragEnds(start, x, y, param, a, b, top, bottom);
            if (refusal != PlacementRefusal::None) {
                // A line support is placed by a click: a drag places nothing and is no refusal.
                if (param.type != support::Line)
                    m_refusal = refusal;
                return true;
            }

            Models all = scene()->allModels();
            support::ModelInfo info;
            convertModelToModelInfo(all, info, 0.0f);
            std::shared_ptr<support::SupportStructure> structure;
            support::SupportGenerator generator;
            // Pillars are made from both ends and their normals; other kinds except line supports
            // get a tree; line supports get nothing here.
            if (param.type == support::Pillar)
                structure = generator.generateSinglePillarSupport_2(info, top, a.normal, bottom, b.normal, !a.support,
                                                                    !b.support, param);
            else if (param.type != support::Line)
                structure =
                    generator.generateSingleTreeSupport(info, top, bottom, !a.support, !b.support, param);
            // The support belongs to the model under the upper end.
            const std::shared_ptr<Model> model = modelOf(a);
            if (structure && model) {
                const std::shared_ptr<Support> made =
                    convertSupport(structure, model, nullptr, convertSupportParam(param));
                // Dragged down onto a support, it stands on that support.
                made->setParentSupport(b.support);
                execute(std::make_unique<SupportAddCommand>(std::vector<std::shared_ptr<Support>>{made}, false));
            } else if (param.type != support::Line) {
                m_refusal = PlacementRefusal::SupportNotMade;
            }
            // The parameters are remembered even when nothing was made.
            dataCache()->m_lastSupportParam = param;
            return true;
        },
        true);
}

bool EditManagerImpl::addSupport(int x, int y, const support::SupportParam& param, bool previewOnly)
{
    // Any preview is dropped first, so a click leaves none behind.
    scene()->setPreviewSupport(nullptr);
    return guarded(
        [&]() {
            if (!canEditSupports())
                return true;
            PickInfo info;
            // Line supports may start from the plate; other kinds need a model hit.
            if (pointPickModel(info, zqmesh::Vector2(static_cast<float>(x), static_cast<float>(y)),
                               param.type == support::Line)) {
                info.point.z = std::max(info.point.z, 0.0f);
                addSupport(info, param, previewOnly);
            }
            return true;
        },
        true);
}

bool EditManagerImpl::addSupport(const PickInfo& info, const support::SupportParam& param, bool previewOnly)
{
    Scene* s = scene();
    Models all = s->allModels();
    // Only within a model's box with its supports (widened by the post) or on the plate.
    const float margin = param.postSize;
    bool qualifies = false;
    for (const std::shared_ptr<Model>& model : all) {
        const zqmesh::AABB box = model->allAABB();
        if (info.point.x >= box.min.x - margin && info.point.x <= box.max.x + margin &&
            info.point.y >= box.min.y - margin && info.point.y <= box.max.y + margin) {
            qualifies = true;
            break;
        }
    }
    // Outside every box, a point inside the base frame still qualifies when the scene has one.
    if (!qualifies && s->m_baseFrame)
        qualifies = s->isPointInFrame(zqmesh::Vector2(info.point.x, info.point.y));
    // Elsewhere nothing is made, and the preview is left as it was.
    if (!qualifies)
        return true;

    support::ModelInfo modelInfo;
    convertModelToModelInfo(all, modelInfo, 0.0f);
    const std::shared_ptr<Model> pickModel = modelOf(info);
    const Support::Param supportParam = convertSupportParam(param);
    support::SupportGenerator generator;
    std::shared_ptr<Support> made;
    // A pillar is made from the point and normal alone; tree supports make nothing here.
    if (param.type == support::Pillar) {
        if (const auto structure = generator.generateSinglePillarSupport_1(modelInfo, info.point, info.normal, param))
            made = convertSupport(structure, pickModel, nullptr, supportParam);
    } else if (param.type == support::Line) {
        const zqmesh::AABB box = ModelFunc::getModelAABB(all, true);
        // A line support spans the height of all models' box and is told whether the picked face
        // does not point up.
        const auto line = generator.generateSingleLineSupport(modelInfo, box, info.point, info.normal.z <= 0.001f,
                                                              box.max.z - box.min.z, param);
        if (line.first) {
            // line.second indexes the meshes-then-SLC order all was reordered into; a negative or
            // too large index leaves the support without a model.
            const std::shared_ptr<Model> reached =
                line.second >= 0 && static_cast<size_t>(line.second) < all.size() ? all[static_cast<size_t>(line.second)]
                                                                                    : nullptr;
            made = convertSupport(line.first, reached, nullptr, supportParam);
        }
    }

    if (previewOnly) {
        // No preview on a vertical face.
        if (std::fabs(info.normal.z) <= 0.001f)
            made.reset();
        // made may be null here, which clears the preview.
        s->setPreviewSupport(made);
    } else {
        // A pick on a face that does not point up makes the picked model the parent.
        if (made && pickModel && info.normal.z <= 0.001f)
            made->setParentModel(pickModel, false);
        // Only a support with a parent model is committed.
        if (made && made->parentModel())
            execute(std::make_unique<SupportAddCommand>(std::vector<std::shared_ptr<Support>>{made}, false));
    }
    // The parameters are remembered whether or not a support was made.
    dataCache()->m_lastSupportParam = param;
    return true;
}

// ----------------------------------------------------------------- removing

bool EditManagerImpl::removeSupport(int x, int y)
{
    return guarded(
        [&]() {
            if (!canEditSupports())
                return false;
            Scene* s = scene();
            const zqmesh::Vector2 pos(static_cast<float>(x), static_cast<float>(y));
            PickInfo onSupport;
            // Without a support under the pointer nothing happens, yet true is returned.
            if (!s->pointPickSupport(onSupport, pos) || !onSupport.support)
                return true;
            PickInfo onModel;
            // Behind a model it stays.
            if (s->pointPick(onModel, pos) && onSupport.distance > onModel.distance)
                return true;
            PickContainer* picks = Singleton<PickContainer>::instance();
            // The support leaves the pick set and the hover before the command runs.
            picks->removeSupport(onSupport.support);
            if (picks->m_hoverObject == onSupport.support)
                picks->setHoverObject(nullptr);
            // The command is only made when the pick also names an object.
            if (onSupport.object)
                execute(std::make_unique<SupportRemoveCommand>(std::vector<std::shared_ptr<Support>>{onSupport.support}));
            return true;
        },
        false);
}

bool EditManagerImpl::hasSupportPicked()
{
    return !Singleton<PickContainer>::instance()->m_pickedSupports.empty();
}

bool EditManagerImpl::removePickedSupport()
{
    PickContainer* picks = Singleton<PickContainer>::instance();
    if (picks->m_pickedSupports.empty())
        return false;
    return guarded(
        [&]() {
            // The command is built from the picked list before clearSupport empties it.
            execute(std::make_unique<SupportRemoveCommand>(picks->m_pickedSupports));
            picks->clearSupport();
            return true;
        },
        false);
}

bool EditManagerImpl::removePickedModelSupport(bool undoable)
{
    const Models& picked = Singleton<PickContainer>::instance()->m_pickedModels;
    if (picked.empty())
        return false;
    // The result of removeModelSupport is not passed on; true only says that models were picked.
    removeModelSupport(picked, undoable);
    return true;
}

bool EditManagerImpl::removeModelSupport(const Models& models, bool undoable)
{
    return guarded(
        [&]() {
            // An empty list means every model scene()->getModels() gives.
            const Models list = models.empty() ? scene()->getModels() : models;
            if (list.empty())
                return false;
            if (undoable) {
                // The undoable path makes a command only when some model has supports, and returns
                // true either way.
                const bool any = std::any_of(list.begin(), list.end(),
                                             [](const std::shared_ptr<Model>& m) { return !m->supports().empty(); });
                if (any)
                    execute(std::make_unique<ModelSupportClearCommand>(list));
                return true;
            }
            const bool editing = scene()->m_renderMode == _RM_SUPPORT;
            for (const std::shared_ptr<Model>& model : list) {
                // In support mode, the cached supports are dropped while model->supports() still
                // lists them, before clearSupport empties it.
                if (editing)
                    dataCache()->removeCachedSupport(model->supports());
                model->clearSupport();
            }
            return true;
        },
        false);
}

}  // namespace graph
