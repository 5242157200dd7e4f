/*
 * Builds, draws and picks a support: a list of mesh pieces, each with its own matrix, placed by
 * one support transform and forming a tree of child supports under a model. The world matrix of a
 * piece is the support transform times the piece matrix, used alike by drawing, picking, boxes and
 * mesh lists. Drawing, picking, status changes, translation and duplication recurse into the
 * children. Changes to the tree call supportChanged, which marks every support up to the root
 * dirty and asks the root's model to resave and refresh its support box.
 */
#include "Support.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "ColorManager.h"
#include "GlScope.h"
#include "Math.h"
#include "Model.h"
#include "PickContainer.h"
#include "PublicFunc.h"
#include "SceneHost.h"
#include "ShaderManager.h"
#include "Singleton.h"
#include "SupportParam.h"
#include "SupportStructure.h"
#include "base/Mesh.h"

namespace graph {

namespace {

// Front faces only; ambient and diffuse share the colour.
void setFrontAmbientDiffuse(const Color& c)
{
    const GLfloat colour[4] = {c.r, c.g, c.b, c.a};
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, colour);
}

// Multiplies onto the current GL matrix, so the caller's matrix scope is what undoes it.
void multMatrix(const zqmesh::Matrix4& m)
{
    double glmat[16];
    PublicFunc::toGLMatrix(m, glmat);
    glMultMatrixd(glmat);
}

// Drops `child` from the selection and from the hover slot.
void unpick(const std::shared_ptr<Support>& child)
{
    // Compared by pointer, so only this exact support leaves the hover slot.
    PickContainer* picks = Singleton<PickContainer>::instance();
    picks->removeSupport(child);
    if (picks->m_hoverObject && picks->m_hoverObject == child)
        picks->setHoverObject(nullptr);
}

}  // namespace

Support::Support()
    : m_aabbDirty(true)  // no pieces yet: the box reads as the empty box
{
}

// setData marks the box stale, so the first getAABB builds it.
Support::Support(const support::SupportStructure& structure, const Param& param)
{
    setData(structure, param);
}

Support::Support(const support::SupportStructure& structure, const support::SupportParam& param)
{
    setData(structure, param);
}

// The box is copied and so clean; the children list and parent support are not copied, so the copy
// starts without children, and duplicate() fills them.
Support::Support(const Support& other)
    : Object(other)
    , m_aabbDirty(false)
    , m_aabb(other.m_aabb)
    , m_parentModel(other.m_parentModel)
    , m_kind(other.m_kind)
    , m_topOnModel(other.m_topOnModel)
    , m_bottomOnModel(other.m_bottomOnModel)
    , m_points(other.m_points)
    , m_param(other.m_param)
    , m_renderMeshes(other.m_renderMeshes)
    , m_transform(other.m_transform)
{
}

Support::~Support() = default;

// A negative ball size stands for no sphere contacts; otherwise it is the configured sphere size.
Support::Param Support::toParam(const support::SupportParam& param)
{
    Param p;
    p.type = static_cast<uint32_t>(param.type);
    p.postSize = param.postSize;
    p.tipSize = param.tipSize;
    p.baseSize = param.baseSize;
    p.ballSize = param.sphereContacts ? param.sphereSize : -1.0f;
    return p;
}

void Support::setData(const support::SupportStructure& structure, const Param& param)
{
    m_kind = structure.kind;
    m_topOnModel = structure.topContact;
    m_bottomOnModel = structure.bottomContact;
    m_points = structure.points;
    m_param = param;

    // The previous pieces are dropped; the reserve matches one entry per structure piece.
    m_renderMeshes.clear();
    m_renderMeshes.reserve(structure.pieces.size());
    RenderMesh renderMesh;
    for (const auto& piece : structure.pieces) {
        // Builds the template's display lists only when it has none yet.
        renderMesh.setMesh(piece.first);
        // Each entry is a copy of the reused template together with the piece's own matrix.
        m_renderMeshes.push_back(RenderMeshInfo{renderMesh, piece.second});
    }
    // New pieces change the extent, so the cached box is stale.
    m_aabbDirty = true;
}

void Support::setData(const support::SupportStructure& structure,
                      const support::SupportParam& param)
{
    setData(structure, toParam(param));
}

// The piece matrix applies first and the support transform after, taking piece-local coordinates
// to world.
zqmesh::Matrix4 Support::worldMatrix(const RenderMeshInfo& piece) const
{
    return m_transform * piece.matrix;
}

Support::MeshList Support::getMeshInfo() const
{
    MeshList list;
    list.reserve(m_renderMeshes.size());
    for (const RenderMeshInfo& piece : m_renderMeshes)
        list.emplace_back(piece.renderMesh.m_mesh, worldMatrix(piece));
    return list;
}

Support::MeshList Support::getNestMeshList() const
{
    // Depth-first: this support's pieces first, then each child's whole subtree in child order.
    MeshList list = getMeshInfo();
    for (const auto& child : m_children) {
        const MeshList nested = child->getNestMeshList();
        list.insert(list.end(), nested.begin(), nested.end());
    }
    return list;
}

void Support::copyFrom(const std::shared_ptr<Support>& other)
{
    // A null source or a copy onto itself changes nothing.
    if (!other || other.get() == this)
        return;
    Object::operator=(*other);
    m_aabbDirty = other->m_aabbDirty;
    m_aabb = other->m_aabb;
    m_parentModel = other->m_parentModel;
    m_parentSupport = other->m_parentSupport;
    m_kind = other->m_kind;
    m_topOnModel = other->m_topOnModel;
    m_bottomOnModel = other->m_bottomOnModel;
    m_points = other->m_points;
    m_param = other->m_param;
    m_renderMeshes = other->m_renderMeshes;
    m_transform = other->m_transform;
    // The children list is copied by pointer, so both supports then hold the same child objects,
    // unlike duplicate(), which makes new ones.
    m_children = other->m_children;
}

// ---------------------------------------------------------------------------
// Drawing

// The caller holds the matrix and attribute scopes that undo this.
void Support::beginRender(ModelRenderMode mode)
{
    // Translucent drawing switches lighting off and depth writes off so supports behind stay
    // visible through the blend.
    glEnable(GL_DEPTH_TEST);
    if (mode == _MRM_TRANSLUCENT) {
        glDisable(GL_LIGHTING);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDepthMask(GL_TRUE);
        glEnable(GL_LIGHTING);
    }
}

// Nothing to undo here: the caller's attribute scope restores what beginRender changed.
void Support::endRender() {}

Color Support::getSupportColor(ModelRenderMode mode, ExtruderType extruder) const
{
    const SceneHost& scene = SceneHost::process();
    const ColorManager* colors = Singleton<ColorManager>::instance();
    const std::shared_ptr<Model> model = parentModel();

    // With this highlight style a hovered or picked model shows its supports
    // hovered or picked too.
    int s = status();
    // With this highlight style a hovered model shows its supports hovered too, though the
    // support's own status has no hover bit.
    if (scene.highlightType() == _HT_MODEL_SUPPORT && model)
        s |= model->status();
    const bool hover = (s & _RS_HOVER) != 0;
    const bool picked = (s & _RS_PICKED) != 0;

    // In the support view, outside translucent passes, the support palette is used, and a nonzero
    // kind always takes the error colour whatever the status.
    if (mode != _MRM_TRANSLUCENT && scene.renderMode() == _RM_SUPPORT) {
        if (m_kind != 0)
            return colors->m_supportPreviewErrorColor;
        if (hover && picked)
            return colors->m_pickedSupportHoverColor;
        if (hover)
            return colors->m_supportHoverColor;
        if (picked)
            return colors->m_pickedSupportColor;
        return colors->m_supportColor;
    }

    ExtruderType e = extruder;
    // A call without an extruder falls back to the parent model's one; without a model it stays
    // _ET_NONE.
    if (e == _ET_NONE && model)
        e = model->extruder();
    // The picked-hover colour needs the support's own hover bit, not the model's.
    if (picked && (status() & _RS_HOVER))
        return colors->getPickedModelHoverColor(e);
    if (hover)
        return colors->getModelHoverColor(e);
    if (picked)
        return colors->getPickedModelColor(e);
    return colors->getModelColor(e);
}

void Support::render(ModelRenderMode mode, const zqmesh::AABB& box, ClipType clip,
                     float clipHeight, float alpha, ExtruderType extruder)
{
    // A hidden support skips its children as well.
    if (!isVisible())
        return;

    {
        const GlMatrixScope matrix;
        // All attributes are saved, covering everything beginRender and the material call change.
        const GlAttribScope attribs(GL_ALL_ATTRIB_BITS);
        // A clipped shaded pass is the see-through pass: drawn translucent.
        beginRender(mode == _MRM_SHADED && clip != _CT_NONE ? _MRM_TRANSLUCENT : mode);

        const Color colour = getSupportColor(mode, extruder);
        setFrontAmbientDiffuse(colour);
        const ColorManager* colors = Singleton<ColorManager>::instance();
        const Color steep = colors->getSteepSurfaceColor();
        const Color touchFloor = colors->getTouchFloorSurfaceColor();
        const float steepSin = sinf(45.0f * zqmesh::Math::deg2Rad);
        ShaderManager* shaders = Singleton<ShaderManager>::instance();

        // Each piece gets its own matrix scope, so one piece's world matrix never carries over to
        // the next.
        for (RenderMeshInfo& piece : m_renderMeshes) {
            const zqmesh::Matrix4 w = worldMatrix(piece);
            const GlMatrixScope pieceMatrix;
            multMatrix(w);
            if (mode == _MRM_GRADUAL) {
                shaders->useGradualShader(w, box.min.z, box.max.z);
                const auto release = makeScopeExit([shaders] { shaders->unuseGradualShader(); });
                piece.renderMesh.render();
            } else {
                // In shaded mode the floor colour is the support's own colour, so touching faces
                // look the same; other modes mark them in the touch-floor colour.
                const Color& floor = mode == _MRM_SHADED ? colour : touchFloor;
                shaders->useColorOnFloorShader(floor, false, steep, steepSin, w, clip, alpha,
                                               clipHeight, false);
                const auto release = makeScopeExit([shaders] { shaders->unuseColorOnFloorShader(); });
                piece.renderMesh.render();
            }
        }

        endRender();
    }

    // Children take their model's extruder colour, whatever this call was given.
    for (const auto& child : m_children)
        child->render(mode, box, clip, clipHeight, alpha, _ET_NONE);
}

void Support::renderForImage()
{
    if (!isVisible())
        return;

    {
        const GlMatrixScope matrix;
        const GlAttribScope attribs(GL_ALL_ATTRIB_BITS);
        // Images are drawn in normal mode with the model's extruder colour and a floor-clip shader
        // in place of the view shaders.
        beginRender(_MRM_NORMAL);
        setFrontAmbientDiffuse(getSupportColor(_MRM_NORMAL, _ET_NONE));

        ShaderManager* shaders = Singleton<ShaderManager>::instance();
        for (RenderMeshInfo& piece : m_renderMeshes) {
            const zqmesh::Matrix4 w = worldMatrix(piece);
            const GlMatrixScope pieceMatrix;
            multMatrix(w);
            shaders->useFloorClipShader(w);
            const auto release = makeScopeExit([shaders] { shaders->unuseFloorClipShader(); });
            piece.renderMesh.render();
        }

        endRender();
    }

    // Children draw their own subtrees in the same way.
    for (const auto& child : m_children)
        child->renderForImage();
}

// ---------------------------------------------------------------------------
// Picking

bool Support::pointPick(PickInfo& info, const zqmesh::Ray& ray, const RenderMeshInfo& piece)
{
    // The ray goes into the piece's local frame, where the mesh's own vertices can be tested
    // directly.
    const zqmesh::Matrix4 w = worldMatrix(piece);
    std::vector<RenderMesh::PickResult> hits;
    if (!piece.renderMesh.pointPick(PublicFunc::transformRay(ray, w.inverse()), hits))
        return false;

    // The first result is taken as the hit.
    const RenderMesh::PickResult& hit = hits.front();
    // The object is cleared; the support field is set by pointPickNearest.
    info.object.reset();
    info.point = w * hit.point;
    // The normal matrix keeps the normal perpendicular under non-uniform scaling; a zero-length
    // result is left unnormalised.
    zqmesh::Vector3 normal = PublicFunc::getNormalMatrix(w) * hit.normal;
    if (normal.length() > 0.0f)
        normal.normalise();
    info.normal = normal;
    info.triangle = piece.renderMesh.m_mesh->getTriangle(hit.index);
    // The triangle is moved into world space to match the point and the normal.
    info.triangle.transform(w);
    return true;
}

bool Support::pointPick(PickInfo& info, bool& ownHit, const zqmesh::Ray& ray)
{
    ownHit = false;
    // Starts at the largest distance so any piece hit is taken.
    info.distance = FLOAT_MAX;

    for (const RenderMeshInfo& piece : m_renderMeshes) {
        PickInfo candidate;
        if (!pointPick(candidate, ray, piece))
            continue;
        // World-space distance, so own pieces and children compare on one scale.
        candidate.distance = (candidate.point - ray.origin).length();
        if (candidate.distance < info.distance) {
            info = candidate;
            ownHit = true;
        }
    }

    // Children only replace the result when strictly nearer, because info already holds this
    // support's best distance.
    const bool childHit = pointPickNearest(m_children, info, ray);
    return ownHit || childHit;
}

bool Support::pointPickNearest(const std::vector<std::shared_ptr<Support>>& supports,
                               PickInfo& info, const zqmesh::Ray& ray)
{
    bool improved = false;
    for (const auto& support : supports) {
        PickInfo candidate;
        bool ownHit = false;
        // A candidate must be strictly nearer; on a tie the earlier support keeps the pick.
        if (!support->pointPick(candidate, ownHit, ray) || !(candidate.distance < info.distance))
            continue;
        info = candidate;
        improved = true;
        // Only an own-piece hit names this support; otherwise the candidate already names the
        // child that was hit deeper down.
        if (ownHit)
            info.support = support;
    }
    return improved;
}

bool Support::rectanglePick(std::vector<PickInfo>& out, bool& ownHit, const zqmesh::Vector2& p1,
                            const zqmesh::Vector2& p2, const zqmesh::Matrix4& view,
                            const double* projection, const int* viewport)
{
    ownHit = false;
    const zqmesh::Matrix4 a = view * m_transform;
    for (const RenderMeshInfo& piece : m_renderMeshes) {
        // One hit by an own piece returns at once without looking at children; the caller then
        // records this support as a whole.
        if (piece.renderMesh.rectanglePick(a * piece.matrix, projection, viewport, p1, p2)) {
            ownHit = true;
            return true;
        }
    }

    // Without an own hit, the result is whatever the children collected.
    rectanglePickEach(m_children, out, p1, p2, view, projection, viewport);
    return !out.empty();
}

void Support::rectanglePickEach(const std::vector<std::shared_ptr<Support>>& supports,
                                std::vector<PickInfo>& out, const zqmesh::Vector2& p1,
                                const zqmesh::Vector2& p2, const zqmesh::Matrix4& view,
                                const double* projection, const int* viewport)
{
    for (const auto& support : supports) {
        std::vector<PickInfo> nested;
        bool ownHit = false;
        if (!support->rectanglePick(nested, ownHit, p1, p2, view, projection, viewport))
            continue;
        // One entry per support hit through its own pieces; otherwise its descendants' entries are
        // passed up.
        if (ownHit) {
            PickInfo pick;
            pick.support = support;
            out.push_back(pick);
        } else {
            out.insert(out.end(), nested.begin(), nested.end());
        }
    }
}

// ---------------------------------------------------------------------------
// Tree

void Support::setParentModel(std::shared_ptr<Model> model, bool recursive)
{
    // Only the parent is stored; it is held weakly, as parentModel() shows.
    m_parentModel = model;
    if (!recursive)
        return;
    for (const auto& child : m_children)
        child->setParentModel(model, true);
}

std::shared_ptr<Model> Support::parentModel() const
{
    // Empty once the model has been destroyed.
    return m_parentModel.lock();
}

void Support::setParentSupport(const std::shared_ptr<Support>& parent)
{
    m_parentSupport = parent;
}

std::shared_ptr<Support> Support::parentSupport() const
{
    return m_parentSupport.lock();
}

void Support::addChild(const std::shared_ptr<Support>& child)
{
    // Null and already-present children are ignored, and in that case no change is reported.
    if (!child || std::find(m_children.begin(), m_children.end(), child) != m_children.end())
        return;
    m_children.push_back(child);
    // The child takes this support's status, passed down its own subtree by the recursive
    // resetStatus.
    child->resetStatus(status());
    child->setAttachFlag(true);
    supportChanged();
}

void Support::removeChild(const std::shared_ptr<Support>& child)
{
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end())
        return;
    // Keep the child alive while it leaves the list and the selection.
    const std::shared_ptr<Support> removed = *it;
    removed->setAttachFlag(false);
    m_children.erase(it);
    // A removed child may not stay selected or hovered.
    unpick(removed);
    supportChanged();
}

void Support::clearChildren()
{
    // An empty list returns early, so no change is reported.
    if (m_children.empty())
        return;
    for (const auto& child : m_children) {
        unpick(child);
        child->setAttachFlag(false);
    }
    m_children.clear();
    supportChanged();
}

bool Support::hasChild(const std::shared_ptr<Support>& support) const
{
    for (const auto& child : m_children) {
        // Searches the whole subtree, not only direct children.
        if (child == support || child->hasChild(support))
            return true;
    }
    return false;
}

const std::vector<std::shared_ptr<Support>>& Support::children() const
{
    return m_children;
}

std::vector<std::shared_ptr<Support>> Support::nestChildren() const
{
    // Direct children come first, then each child's descendants: children A and B, with A1 under
    // A, give A, B, A1.
    std::vector<std::shared_ptr<Support>> all = m_children;
    for (const auto& child : m_children) {
        const std::vector<std::shared_ptr<Support>> nested = child->nestChildren();
        all.insert(all.end(), nested.begin(), nested.end());
    }
    return all;
}

int Support::getNestChildCount() const
{
    // Counts every descendant; this support itself is not counted.
    int count = static_cast<int>(m_children.size());
    for (const auto& child : m_children)
        count += child->getNestChildCount();
    return count;
}

void Support::supportChanged()
{
    // The model of the tree is the one its top-level support stands on.
    const Support* top = this;
    std::shared_ptr<Support> up;
    // Walks the weak parent links to the root, whose parent model owns the whole tree.
    while ((up = top->parentSupport()))
        top = up.get();
    const std::shared_ptr<Model> model = top->parentModel();

    Support* level = this;
    // keep holds the parent alive while level points at it, since the parent links are weak.
    std::shared_ptr<Support> keep;
    while (level) {
        // The model is asked to resave once per level walked, always the root's model.
        if (model)
            model->needResave();
        level->setDirtyFlag();
        keep = level->parentSupport();
        level = keep.get();
    }
    // The model's support box is refreshed once, after the whole chain is dirty.
    if (model)
        model->needUpdateSupportAABB();
}

std::shared_ptr<Support> Support::duplicate(std::shared_ptr<Model> model,
                                            const std::shared_ptr<Support>& parent) const
{
    // The copy constructor leaves the children empty; they are rebuilt below.
    std::shared_ptr<Support> copy = std::make_shared<Support>(*this);
    copy->m_parentModel = model;
    copy->m_parentSupport = parent;
    copy->m_children.resize(m_children.size());
    for (size_t i = 0; i < m_children.size(); ++i)
        copy->m_children[i] = m_children[i]->duplicate(model, copy);
    return copy;
}

// ---------------------------------------------------------------------------
// Geometry

const zqmesh::AABB& Support::getAABB() const
{
    // Rebuilt only when stale, so repeated calls cost nothing until a change.
    if (m_aabbDirty) {
        updateAABB();
        m_aabbDirty = false;
    }
    return m_aabb;
}

void Support::updateAABB() const
{
    // Starts invalid so the first merge sets it; with no pieces it stays invalid.
    m_aabb = zqmesh::AABB::invalid;
    for (const RenderMeshInfo& piece : m_renderMeshes)
        m_aabb.merge(PublicFunc::calcAABB(piece.renderMesh.m_mesh->m_vertices, worldMatrix(piece)));
}

zqmesh::AABB Support::getProjectionAABB(const zqmesh::Matrix4& view, const double* projection,
                                        const int* viewport) const
{
    // Each piece's mesh is projected under its own world matrix; no children are included.
    zqmesh::AABB box = zqmesh::AABB::invalid;
    for (const RenderMeshInfo& piece : m_renderMeshes)
        box.merge(PublicFunc::calcProjectionAABB(piece.renderMesh.m_mesh, worldMatrix(piece), view,
                                                 projection, viewport));
    return box;
}

void Support::translate(const zqmesh::Vector3& offset)
{
    translate(zqmesh::Matrix4::translation(offset));
}

void Support::translate(const zqmesh::Matrix4& m)
{
    // Premultiplied: the move applies after the existing transform, in world space, and the same
    // matrix goes to every child so the subtree moves as one.
    m_transform = m * m_transform;
    setDirtyFlag();
    m_aabbDirty = true;
    for (const auto& child : m_children)
        child->translate(m);
}

// ---------------------------------------------------------------------------
// Object state over the subtree

void Support::resetStatus(int status)
{
    // Status changes go to the whole subtree, keeping children in step with their parent.
    Object::resetStatus(status);
    for (const auto& child : m_children)
        child->resetStatus(status);
}

void Support::setStatus(RenderStatus bits)
{
    Object::setStatus(bits);
    for (const auto& child : m_children)
        child->setStatus(bits);
}

void Support::unsetStatus(RenderStatus bits)
{
    Object::unsetStatus(bits);
    for (const auto& child : m_children)
        child->unsetStatus(bits);
}

void Support::clearDirtyFlag()
{
    // Clears the flag over the whole subtree, undoing what supportChanged set on the way up only
    // for this branch.
    Object::clearDirtyFlag();
    for (const auto& child : m_children)
        child->clearDirtyFlag();
}

void Support::enableHighlight(bool enable)
{
    // No-op when this support already matches; otherwise children change first, then this support.
    if (enable == isHighlightEnabled())
        return;
    for (const auto& child : m_children)
        child->enableHighlight(enable);
    Object::enableHighlight(enable);
}

}  // namespace graph
