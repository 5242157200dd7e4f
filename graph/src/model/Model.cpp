/*
 * Implements the behaviour shared by every placed model: placement edits, cached boxes, naming,
 * extruder and display state, and the support list. Each placement edit multiplies onto the left
 * of the transformed matrix. Translation and scaling then adjust the cached model box in place,
 * while the other edits mark it stale through needUpdateAABB; most edits also mark the model dirty
 * and ask the scene for a redraw. The support box is rebuilt lazily by supportAABB once
 * needUpdateSupportAABB has marked it stale. Removing or clearing supports also drops them from
 * the global pick container and hover object.
 */
#include "Model.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>

#include "ColorManager.h"
#include "GlScope.h"
#include "ModelNameCache.h"
#include "PickContainer.h"
#include "PublicFunc.h"
#include "SceneHost.h"
#include "Singleton.h"
#include "Support.h"
#include "Log.h"

namespace graph {

namespace {

// T(centre) * m * T(-centre): m applied about `centre`.
zqmesh::Matrix4 aboutCentre(const zqmesh::Matrix4& m, const zqmesh::Vector3& centre)
{
    // Example: centre (10,0,0) and m a scale by 2. The point (11,0,0) moves to (1,0,0), scales to
    // (2,0,0) and returns to (12,0,0), while the centre itself stays fixed.
    return zqmesh::Matrix4::translation(centre) * m * zqmesh::Matrix4::translation(-centre);
}

}  // namespace

// The Object part starts fresh; the scene, group and supports are not taken,
// so a duplicate is a free-standing model until it is added somewhere.
Model::Model(const Model& other)
    : Object(other),
      m_sequence(other.m_sequence),
      m_steepSinValue(other.m_steepSinValue),
      m_aabb(other.m_aabb),
      m_supportAABB(other.m_supportAABB),
      m_initMatrix(other.m_initMatrix),
      m_transformedMatrix(other.m_transformedMatrix),
      m_rotation(other.m_rotation),
      m_translation(other.m_translation),
      m_scaleFactor(other.m_scaleFactor),
      m_initExtruder(other.m_initExtruder),
      m_extruder(other.m_extruder),
      m_name(other.m_name),
      m_localFilePath(other.m_localFilePath),
      m_error(other.m_error),
      m_displayMode(other.m_displayMode)
{
}

Model::~Model() = default;

void Model::clearDirtyFlag()
{
    m_dirty = false;
    // Only top-level supports are walked here; whatever lies nested under them is left to each
    // support's own clearDirtyFlag.
    for (const auto& s : m_supports)
        s->clearDirtyFlag();
}

void Model::needUpdate()
{
    // A model outside any scene, such as a fresh duplicate, asks for no redraw.
    if (m_scene)
        m_scene->needRerender(_UT_MODEL);
}

void Model::needResave()
{
    // Only ever sets the scene flag to true, and only while this model is dirty.
    if (m_scene && isDirty())
        m_scene->setDirty(true);
}

void Model::renderSupport(ModelRenderMode mode, const zqmesh::AABB& box, ClipType clip,
                          float clipHeight, float alpha, ExtruderType extruder)
{
    // A hidden model hides its supports as well, whatever their own visibility.
    if (!isVisible())
        return;
    for (const auto& s : m_supports)
        s->render(mode, box, clip, clipHeight, alpha, extruder);
}

void Model::renderForImage()
{
}

void Model::renderAABB()
{
    if (!isPicked())
        return;

    const zqmesh::AABB box = allAABB();
    // Each tick is a quarter of the side. A box spanning 0..40 in x gives 10-long ticks at both x
    // ends, so the middle half of each edge stays undrawn.
    const zqmesh::Vector3 arm = box.getSize() * 0.25f;
    const zqmesh::Vector3& lo = box.min;
    const zqmesh::Vector3& hi = box.max;
    const zqmesh::Vector3 corners[8] = {
        {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
        {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z},
    };

    const GlAttribScope attribs;
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glLineWidth(2.0f);
    glBegin(GL_LINES);
    for (const zqmesh::Vector3& c : corners) {
        // Each arm points from the corner towards the inside of the box.
        const float dx = c.x == lo.x ? arm.x : -arm.x;
        const float dy = c.y == lo.y ? arm.y : -arm.y;
        const float dz = c.z == lo.z ? arm.z : -arm.z;
        // GL_LINES takes vertices in pairs: three segments per corner, 48 vertices in all.
        glVertex3f(c.x, c.y, c.z);
        glVertex3f(c.x + dx, c.y, c.z);
        glVertex3f(c.x, c.y, c.z);
        glVertex3f(c.x, c.y + dy, c.z);
        glVertex3f(c.x, c.y, c.z);
        glVertex3f(c.x, c.y, c.z + dz);
    }
    glEnd();
}

void Model::renderSupportForImage()
{
}

bool Model::isUnrenderable() const
{
    return false;
}

void Model::setScene(SceneHost* scene)
{
    m_scene = scene;
}

SceneHost* Model::scene() const
{
    return m_scene;
}

const zqmesh::AABB& Model::aabb() const
{
    return m_aabb;
}

zqmesh::AABB Model::allAABB() const
{
    zqmesh::AABB box = aabb();
    box.merge(supportAABB());
    return box;
}

const zqmesh::AABB& Model::supportAABB() const
{
    // The cache is refreshed from a const method, which is why the box and flag are mutable. It
    // starts from AABB::invalid so the first support's box is taken as it is.
    if (!m_needUpdateSupportAABB)
        return m_supportAABB;
    m_supportAABB = zqmesh::AABB::invalid;
    // allSupports includes nested supports, so the box covers the whole tree and not just the top
    // level.
    for (const auto& s : allSupports())
        m_supportAABB.merge(s->getAABB());
    m_needUpdateSupportAABB = false;
    return m_supportAABB;
}

zqmesh::AABB Model::projectionAABB(const zqmesh::Matrix4&, const double*, const int*, bool) const
{
    // Base kinds report an empty box; kinds that can be projected override this.
    return zqmesh::AABB();
}

void Model::setLocalFilePath(const QString& path)
{
    m_localFilePath = path;
}

const QString& Model::localFilePath() const
{
    return m_localFilePath;
}

void Model::setSequence(int sequence)
{
    m_sequence = sequence;
}

int Model::sequence() const
{
    return m_sequence;
}

void Model::setName(const std::string& name)
{
    m_name = name;
}

const std::string& Model::name() const
{
    return m_name;
}

std::string Model::fullName() const
{
    return PublicFunc::makeSequenceName(m_name, m_sequence);
}

std::shared_ptr<Model> Model::parentModel() const
{
    // Empty once the group has been destroyed, because the link is weak.
    return m_parentModel.lock();
}

void Model::setParentModel(const std::shared_ptr<Model>& parent)
{
    m_parentModel = parent;
}

void Model::setInitMatrix(const zqmesh::Matrix4& m)
{
    m_initMatrix = m;
    // The initial matrix changes where every vertex lands, so the cached box can only be marked
    // stale, not moved.
    needUpdateAABB();
}

const zqmesh::Matrix4& Model::initMatrix() const
{
    return m_initMatrix;
}

zqmesh::Vector3 Model::initPosition() const
{
    zqmesh::Vector3 position, scale;
    zqmesh::Matrix3 orientation;
    // Decomposes the whole initial matrix and keeps one part; initScale does the same for the
    // scale.
    m_initMatrix.decomposition(position, scale, orientation);
    return position;
}

zqmesh::Vector3 Model::initScale() const
{
    zqmesh::Vector3 position, scale;
    zqmesh::Matrix3 orientation;
    m_initMatrix.decomposition(position, scale, orientation);
    return scale;
}

zqmesh::Vector3 Model::initRotation() const
{
    zqmesh::Vector3 axis;
    float angle = 0.0f;
    m_initMatrix.linear().toAngleAxis(axis, angle);
    // Example: a quarter turn about z returns (0,0,1.5708).
    return axis * angle;
}

void Model::translate(const zqmesh::Vector3& offset, bool withSupports)
{
    const zqmesh::Matrix4 t = zqmesh::Matrix4::translation(offset);
    // Multiplying on the left applies the offset in world space, after every earlier placement
    // edit.
    m_transformedMatrix = t * m_transformedMatrix;
    m_translation += offset;
    // A translation keeps the box exact, so it is moved instead of recomputed.
    m_aabb.translate(offset);
    setDirtyFlag();
    needUpdate();
    // Marked stale even when the supports stay put, since allAABB merges this box with the model
    // box.
    needUpdateSupportAABB();
    if (withSupports) {
        for (const auto& s : m_supports)
            s->translate(t);
    }
}

void Model::setTranslation(const zqmesh::Vector3& position, bool withSupports)
{
    // Example: at (5,0,0) with target (8,2,0), translate is called with an offset of (3,2,0).
    translate(position - translation(), withSupports);
}

zqmesh::Vector3 Model::translation() const
{
    return m_translation;
}

void Model::rotate(const zqmesh::Vector3& axis, float angle, const zqmesh::Vector3& centre)
{
    zqmesh::Matrix3 r;
    r.fromAngleAxis(axis, angle);
    rotate(r, centre);
}

void Model::rotate(const zqmesh::Matrix3& r, const zqmesh::Vector3& centre)
{
    // A rotated box is no longer tight around the mesh, so it is marked stale rather than rotated.
    // m_rotation accumulates r alone, whatever the centre is.
    m_transformedMatrix = aboutCentre(zqmesh::Matrix4(r), centre) * m_transformedMatrix;
    needUpdateAABB();
    m_rotation = r * m_rotation;
}

void Model::setRotation(const zqmesh::Matrix3& target, const zqmesh::Vector3& centre)
{
    // Since r * m_rotation becomes target * inverse(m_rotation) * m_rotation, the accumulated
    // rotation ends up equal to target.
    rotate(target * m_rotation.inverse(0.001f), centre);
    needUpdateAABB();
}

zqmesh::Matrix3 Model::rotation() const
{
    return m_rotation;
}

void Model::scale(const zqmesh::Vector3& factors, const zqmesh::Vector3& centre)
{
    const zqmesh::Matrix4 m = aboutCentre(zqmesh::Matrix4::scaling(factors), centre);
    m_transformedMatrix = m * m_transformedMatrix;

    // Only non-negative factors are folded into m_scaleFactor. Positive scaling leaves the
    // supports where they are; only the mirror branch moves them.
    if (factors.x >= 0.0f && factors.y >= 0.0f && factors.z >= 0.0f) {
        m_scaleFactor = zqmesh::Vector3(m_scaleFactor.x * factors.x, m_scaleFactor.y * factors.y,
                                        m_scaleFactor.z * factors.z);
    } else {
        // A mirror: the supports flip with the model, the scale factors stay.
        for (const auto& s : m_supports)
            s->translate(m);
    }

    // Scaling about a point maps the box corners onto the new box corners.
    const zqmesh::Vector3 a = m * m_aabb.min;
    const zqmesh::Vector3 b = m * m_aabb.max;
    // Mapping can swap the ends, so each axis is sorted again. Example: mirroring x about 0 maps
    // min.x -2 to 2 and max.x 5 to -5, so the new box spans -5..2.
    m_aabb.min = zqmesh::Vector3(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
    m_aabb.max = zqmesh::Vector3(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));

    setDirtyFlag();
    needUpdate();
    needUpdateSupportAABB();
}

void Model::setScale(const zqmesh::Vector3& target, const zqmesh::Vector3& centre)
{
    // The factor per axis is target divided by current. Example: current (2,2,2) and target
    // (3,1,2) give factors (1.5,0.5,1).
    scale(zqmesh::Vector3(target.x / m_scaleFactor.x, target.y / m_scaleFactor.y,
                          target.z / m_scaleFactor.z),
          centre);
}

zqmesh::Vector3 Model::scaleFactor() const
{
    return m_scaleFactor;
}

void Model::decomposeTransformed()
{
    // The accumulated translation, scale and rotation are overwritten, so after transform or
    // setTransformedMatrix they describe the full matrix.
    m_transformedMatrix.decomposition(m_translation, m_scaleFactor, m_rotation);
}

void Model::transform(const zqmesh::Matrix4& m)
{
    m_transformedMatrix = m * m_transformedMatrix;
    decomposeTransformed();
    needUpdateAABB();
}

void Model::setTransformedMatrix(const zqmesh::Matrix4& m)
{
    m_transformedMatrix = m;
    decomposeTransformed();
    needUpdateAABB();
}

const zqmesh::Matrix4& Model::transformedMatrix() const
{
    return m_transformedMatrix;
}

void Model::mirror(AxisType axis, const zqmesh::Vector3& centre)
{
    zqmesh::Vector3 f(1.0f, 1.0f, 1.0f);
    // The axis value is used directly as the component index. Any other axis leaves f at (1,1,1),
    // which still marks the model dirty and asks for a redraw.
    if (axis == _AT_X || axis == _AT_Y || axis == _AT_Z)
        f[static_cast<size_t>(axis)] = -1.0f;
    scale(f, centre);
}

zqmesh::Matrix4 Model::fullTransformedMatrix() const
{
    // The initial matrix is applied to a vertex first, then the user's edits.
    return m_transformedMatrix * m_initMatrix;
}

void Model::setInitExtruder(ExtruderType e)
{
    m_initExtruder = e;
}

ExtruderType Model::initExtruder() const
{
    return m_initExtruder;
}

void Model::setExtruder(ExtruderType e)
{
    // Setting the same extruder again neither marks the model dirty nor asks for a redraw.
    if (m_extruder == e)
        return;
    m_extruder = e;
    setDirtyFlag();
    needUpdate();
}

ExtruderType Model::extruder() const
{
    return m_extruder;
}

void Model::setClipPlane(float height)
{
    // No redraw is requested; the new height takes effect at the next pick or draw.
    m_clipPlane = height;
}

void Model::setDisplayMode(DisplayMode mode)
{
    if (m_displayMode == mode)
        return;
    m_displayMode = mode;
    needUpdate();
}

DisplayMode Model::getDisplayMode() const
{
    return m_displayMode;
}

void Model::showSteep(bool show)
{
    if (m_showSteep == show)
        return;
    m_showSteep = show;
    needUpdate();
}

void Model::setSteepSinValue(float value)
{
    m_steepSinValue = value;
}

void Model::setError(const ErrorFlag& error)
{
    if (m_error == error)
        return;
    m_error = error;
    needUpdate();
}

ErrorFlag Model::getError() const
{
    return m_error;
}

std::vector<std::shared_ptr<Support>> Model::supports() const
{
    return m_supports;
}

std::vector<std::shared_ptr<Support>> Model::allSupports() const
{
    // Order: all top-level supports first, then each one's nested supports in turn. With A, B, and
    // a1, a2 under A, the result is A, B, a1, a2.
    std::vector<std::shared_ptr<Support>> all = m_supports;
    for (const auto& s : m_supports) {
        const std::vector<std::shared_ptr<Support>> nested = s->nestChildren();
        all.insert(all.end(), nested.begin(), nested.end());
    }
    return all;
}

int Model::getAllSupportCount() const
{
    int count = static_cast<int>(m_supports.size());
    for (const auto& s : m_supports)
        count += s->getNestChildCount();
    return count;
}

int Model::getSupportInfo(
    std::vector<std::pair<std::shared_ptr<zqmesh::Mesh>, zqmesh::Matrix4>>& out) const
{
    // Any earlier contents are discarded. The return value is the number of mesh and matrix pairs,
    // nested pieces included.
    out.clear();
    out.reserve(m_supports.size() * 3);
    for (const auto& s : m_supports) {
        const auto pieces = s->getNestMeshList();
        out.insert(out.end(), pieces.begin(), pieces.end());
    }
    return static_cast<int>(out.size());
}

void Model::addSupport(std::shared_ptr<Support> s)
{
    // Adding a support that is already listed changes nothing and does not mark the model dirty.
    if (std::find(m_supports.begin(), m_supports.end(), s) != m_supports.end())
        return;
    m_supports.push_back(s);
    setDirtyFlag();
    needUpdateSupportAABB();
}

void Model::removeSupport(std::shared_ptr<Support> s)
{
    auto it = std::find(m_supports.begin(), m_supports.end(), s);
    if (it == m_supports.end())
        return;
    m_supports.erase(it);

    // The removed support is dropped from the global picks and hover so that neither keeps
    // pointing at it.
    PickContainer* picks = Singleton<PickContainer>::instance();
    picks->removeSupport(s);
    if (picks->m_hoverObject && picks->m_hoverObject == s)
        picks->setHoverObject(nullptr);

    setDirtyFlag();
    needUpdateSupportAABB();
}

void Model::clearSupport()
{
    if (m_supports.empty())
        return;

    PickContainer* picks = Singleton<PickContainer>::instance();
    // Picks of this model's supports are dropped in one call; the hover is compared only against
    // top-level supports.
    picks->removeModelSupport(this);
    if (picks->m_hoverObject) {
        for (const auto& s : m_supports) {
            if (picks->m_hoverObject == s) {
                picks->setHoverObject(nullptr);
                break;
            }
        }
    }
    m_supports.clear();

    setDirtyFlag();
    needUpdateSupportAABB();
}

std::shared_ptr<Model> Model::duplicate() const
{
    // The base returns an empty pointer, so callers must check the result.
    return std::shared_ptr<Model>();
}

// The stale flag doubles as a latch: until someone recomputes the box,
// further placement changes request no more redraws.
void Model::needUpdateAABB()
{
    // Once set, the flag stops later calls from reaching needUpdateSupportAABB as well, until
    // something clears it.
    if (m_needUpdateAABB)
        return;
    m_needUpdateAABB = true;
    setDirtyFlag();
    needUpdate();
    needUpdateSupportAABB();
}

void Model::needUpdateSupportAABB()
{
    // Only marks the support box; unlike needUpdateAABB it neither sets the dirty flag nor asks
    // for a redraw.
    m_needUpdateSupportAABB = true;
}

void Model::glTransform(const zqmesh::Matrix4& m) const
{
    double glmat[16];
    PublicFunc::toGLMatrix(m, glmat);
    // glMultMatrixd reads 16 doubles in column-major order and multiplies them onto the current
    // matrix.
    glMultMatrixd(glmat);
}

bool Model::pointPickOwnSupports(PickInfo& info, const zqmesh::Ray& ray)
{
    // Starting at FLOAT_MAX means any hit counts as nearer, so the result rests entirely on
    // pointPickNearest.
    info.distance = FLOAT_MAX;
    return Support::pointPickNearest(m_supports, info, ray);
}

bool Model::rectanglePickOwnSupports(std::vector<PickInfo>& out, const zqmesh::Vector2& p1,
                                     const zqmesh::Vector2& p2, const zqmesh::Matrix4& view,
                                     const double* projection, const int* viewport)
{
    Support::rectanglePickEach(m_supports, out, p1, p2, view, projection, viewport);
    // out is appended to and never cleared, so entries already in it also make this return true.
    return !out.empty();
}

void Model::mergeSupportProjections(zqmesh::AABB& box, const zqmesh::Matrix4& view,
                                    const double* projection, const int* viewport) const
{
    // Only top-level supports are merged here.
    for (const std::shared_ptr<Support>& support : m_supports)
        box.merge(support->getProjectionAABB(view, projection, viewport));
}

Color Model::stateColor(ExtruderType extruder) const
{
    // _ET_NONE selects the model's own extruder.
    const ExtruderType e = extruder != _ET_NONE ? extruder : m_extruder;
    const ColorManager* colors = Singleton<ColorManager>::instance();
    // Hover and picked colours show only under these two highlight types; under any other, a
    // picked model keeps its plain colour.
    if (m_scene &&
        (m_scene->highlightType() == _HT_MODEL_SUPPORT || m_scene->highlightType() == _HT_MODEL)) {
        const bool hover = (m_status & _RS_HOVER) != 0;
        const bool picked = (m_status & _RS_PICKED) != 0;
        // Hover together with picked is checked first, because the two single-state checks below
        // would otherwise catch it.
        if (hover && picked)
            return colors->getPickedModelHoverColor(e);
        if (picked)
            return colors->getPickedModelColor(e);
        if (hover)
            return colors->getModelHoverColor(e);
    }
    return colors->getModelColor(e);
}

bool Model::showSliceBand() const
{
    // All three must hold: a scene, the visual slice shown, and the support render mode.
    return m_scene && m_scene->isVisualSliceShown() && m_scene->renderMode() == _RM_SUPPORT;
}

std::shared_ptr<Model> Model::duplicateWithSupports(
    const std::function<std::shared_ptr<Model>()>& copyOf) const
{
    try {
        std::shared_ptr<Model> copy = copyOf();
        // The copy takes the next free sequence number for the same name, so its full name differs
        // from the source's.
        copy->setSequence(ModelNameCache::process().getModelNameSequence(name()));
        copy->m_supports.reserve(m_supports.size());
        for (const std::shared_ptr<Support>& support : m_supports)
            copy->m_supports.push_back(support->duplicate(copy, std::shared_ptr<Support>()));
        return copy;
    } catch (...) {
        zqmesh::logText("Fail To Duplicate Model, May Be Not Enough Memory!\n");
        // Any failure is logged and rethrown unchanged, so callers receive the original exception.
        throw;
    }
}

}  // namespace graph
