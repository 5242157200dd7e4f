#include "CutPlane.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ColorManager.h"
#include "GlScope.h"
#include "PublicFunc.h"
#include "SceneHost.h"
#include "Simple3DObject.h"
#include "Singleton.h"
#include "base/Matrix3.h"
#include "base/Mesh.h"

namespace graph {

namespace {

constexpr float kDiscThickness = 0.2f;
constexpr int kDiscSegments = 64;
constexpr float kMargin = 5.0f;  // mm the disc reaches past the box corners

}  // namespace

CutPlane::CutPlane() = default;

CutPlane::CutPlane(const zqmesh::Vector3& normal, float d) : m_show(true), m_plane(normal, d) {}

void CutPlane::show()
{
    if (m_show)
        return;
    m_show = true;
    needRerender();
}

void CutPlane::hide()
{
    if (!m_show)
        return;
    m_show = false;
    needRerender();
}

void CutPlane::needRerender()
{
    if (m_scene)
        m_scene->needRerender(_UT_CUT_PLANE);
}

void CutPlane::update(const zqmesh::Plane& plane)
{
    update(plane.normal, plane.d);
}

void CutPlane::update(const zqmesh::Vector3& normal, float d)
{
    const zqmesh::Vector3& n = m_plane.normal;
    if (n.x == normal.x && n.y == normal.y && n.z == normal.z && m_plane.d == d)
        return;
    m_plane.normal = normal;
    m_plane.d = d;
    needUpdate();
}

void CutPlane::needUpdate()
{
    m_needUpdateTransform = true;
    needRerender();
}

void CutPlane::setCutAABB(const zqmesh::AABB& box)
{
    const float radius = std::max(kMargin, box.getHalfSize().length() + kMargin);
    m_center = box.getCenter();
    // Dragging the plane passes the same box again and again: keep the mesh
    // and its display lists unless the size really changed.
    if (std::fabs(radius - m_radius) > 0.001f) {
        m_disc.setMesh(zqmesh::Simple3DObject::makeCylinder(radius, kDiscThickness, kDiscSegments));
        m_radius = radius;
    }
    needUpdate();
}

void CutPlane::updateTransform()
{
    const zqmesh::Vector3 middle = m_disc.m_mesh ? m_disc.m_mesh->m_aabb.getCenter() : zqmesh::Vector3();
    const zqmesh::Vector3& n = m_plane.normal;
    const float nn = n.dotProduct(n);

    zqmesh::Matrix3 rotation;
    zqmesh::Vector3 p = m_center;
    // A plane without a normal (never set) has no side to face and no point
    // to project onto: the disc stays flat through the box centre.
    if (nn > 0.0f) {
        rotation.makeupMatrix(zqmesh::Vector3(0.0f, 0.0f, 1.0f), n);
        p = m_center - n * ((n.dotProduct(m_center) + m_plane.d) / nn);
    }
    // Turned about its own middle, then moved onto the plane point.
    m_transform = zqmesh::Matrix4::translation(p + middle) * zqmesh::Matrix4(rotation) *
                  zqmesh::Matrix4::translation(-middle);
}

void CutPlane::render()
{
    if (!m_show)
        return;
    if (m_needUpdateTransform) {
        updateTransform();
        m_needUpdateTransform = false;
    }
    // A disc without a mesh draws and pushes nothing.
    if (!m_disc.m_mesh)
        return;
    const GlMatrixScope matrix;
    const GlAttribScope attribs(GL_ALL_ATTRIB_BITS);
    beginRender();
    m_disc.render();
    endRender();
}

// The caller holds the matrix and attribute scopes that undo this.
void CutPlane::beginRender()
{
    if (!m_disc.m_mesh)
        return;

    ColorManager* colors = Singleton<ColorManager>::instance();
    const Color& c = m_picked ? colors->m_pickedCutPlaneColor : colors->m_cutPlaneColor;
    const GLfloat material[4] = {c.r, c.g, c.b, c.a};
    const GLfloat noSpecular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, material);
    glMaterialfv(GL_FRONT, GL_SPECULAR, noSpecular);
    glMaterialf(GL_FRONT, GL_SHININESS, 0.0f);

    // Thickness divided by the zoom: the disc looks equally thin at every zoom.
    const float zoom = m_scene ? m_scene->scaleFactor() : 1.0f;
    const zqmesh::Matrix4 m =
        m_transform * zqmesh::Matrix4::scaling(zqmesh::Vector3(1.0f, 1.0f, 1.0f / zoom));
    GLfloat glmat[16];
    PublicFunc::toGLMatrix(m, glmat);
    glMultMatrixf(glmat);
}

void CutPlane::endRender() {}

bool CutPlane::pointPick(PickInfo& info, const zqmesh::Ray& ray) const
{
    if (!m_disc.m_mesh)
        return false;
    std::vector<RenderMesh::PickResult> hits;
    if (!m_disc.pointPick(PublicFunc::transformRay(ray, m_transform.inverse()), hits))
        return false;
    const RenderMesh::PickResult& nearest = hits.front();
    // The callers work in scene coordinates: carry the hit back out of the disc.
    info.distance = nearest.distance;
    info.point = m_transform * nearest.point;
    info.normal = PublicFunc::getNormalMatrix(m_transform) * nearest.normal;
    info.normal.normalise();
    return true;
}

void CutPlane::setPicked(bool picked)
{
    if (picked == m_picked)
        return;
    m_picked = picked;
    needRerender();
}

}  // namespace graph
