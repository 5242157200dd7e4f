#include "Circle.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <vector>

#include "GlScope.h"
#include "Math.h"
#include "PublicFunc.h"
#include "Scene.h"
#include "Simple3DObject.h"
#include "Singleton.h"
#include "base/Matrix3.h"
#include "base/Matrix4.h"

namespace graph {

namespace {

constexpr int kTubeSegments = 16;
constexpr int kRingSegments = 48;

// The ring's turn as a rotation matrix: angle |v| degrees about v.
zqmesh::Matrix3 ringRotation(const zqmesh::Vector3& v)
{
    const float angle = v.length();
    zqmesh::Vector3 axis;
    if (angle > 0.0f)
        axis = zqmesh::Vector3(v.x / angle, v.y / angle, v.z / angle);
    zqmesh::Matrix3 r;
    r.fromAngleAxis(axis, angle * zqmesh::Math::deg2Rad);
    return r;
}

// Where the mouse ray meets the ring's plane (local z = 0), pointed to from
// the centre and put on the ring's circle. False when there is no finite
// crossing: the ring seen edge-on, or matrices that cannot be inverted (never
// drawn). The caller then keeps what it had, so no NaN reaches a rotation.
bool ringPointUnderMouse(const Circle& circle, const zqmesh::Vector2& pos, zqmesh::Vector3& out)
{
    int viewport[4];
    Singleton<Scene>::instance()->getViewport(viewport);
    double n[3], f[3];
    if (gluUnProject(pos.x, pos.y, 0.0, circle.m_modelview, circle.m_projection, viewport, &n[0],
                     &n[1], &n[2]) != GL_TRUE ||
        gluUnProject(pos.x, pos.y, 1.0, circle.m_modelview, circle.m_projection, viewport, &f[0],
                     &f[1], &f[2]) != GL_TRUE)
        return false;
    const double d[3] = {f[0] - n[0], f[1] - n[1], f[2] - n[2]};
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // A ray this close to parallel crosses the plane beyond any usable distance.
    if (!(std::fabs(d[2]) > 1e-9 * length))
        return false;
    const double t = -n[2] / d[2];
    const double px = n[0] + t * d[0];
    const double py = n[1] + t * d[1];
    if (!std::isfinite(px) || !std::isfinite(py))
        return false;
    const double r = std::hypot(px, py);
    if (!(r > 0.0)) {
        out = zqmesh::Vector3();
        return true;
    }
    out = zqmesh::Vector3(static_cast<float>(circle.m_radius * px / r),
                          static_cast<float>(circle.m_radius * py / r), 0.0f);
    return true;
}

}  // namespace

Circle::Circle(float radius, float size) : m_radius(radius), m_size(size) {}

void Circle::setRadius(float radius)
{
    if (std::fabs(radius - m_radius) <= 0.001f)
        return;
    m_radius = radius;
    m_needUpdateMesh = true;
}

void Circle::setSize(float size)
{
    if (std::fabs(size - m_size) <= 0.001f)
        return;
    m_size = size;
    m_needUpdateMesh = true;
}

RenderMesh& Circle::circleMesh()
{
    if (m_needUpdateMesh) {
        m_mesh.setMesh(
            zqmesh::Simple3DObject::makeTorus(m_radius, m_size, kTubeSegments, kRingSegments));
        m_needUpdateMesh = false;
    }
    return m_mesh;
}

void Circle::render()
{
    if (!m_show)
        return;
    const GlMatrixScope matrix;
    beginRender();
    renderMesh();
    // The ring's local frame, for turning later mouse positions into angles.
    glGetDoublev(GL_PROJECTION_MATRIX, m_projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, m_modelview);
    endRender();
}

// The caller holds the scopes that undo this.
void Circle::beginRender()
{
    if (glIsEnabled(GL_LIGHTING)) {
        const GLfloat material[4] = {m_color.r, m_color.g, m_color.b, 1.0f};
        glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, material);
    } else {
        glColor4f(m_color.r, m_color.g, m_color.b, m_color.a);
    }
    const float angle = m_rotation.length();
    if (angle > 0.0f)
        glRotatef(angle, m_rotation.x / angle, m_rotation.y / angle, m_rotation.z / angle);
    else
        glRotatef(0.0f, 0.0f, 0.0f, 0.0f);
}

void Circle::renderMesh() { circleMesh().render(); }

void Circle::endRender() {}

zqmesh::Vector3 Circle::getIntersectPointOnPlane(const zqmesh::Vector2& pos)
{
    // With no crossing the centre is returned: it is no point of the ring and
    // gives no direction.
    zqmesh::Vector3 p;
    ringPointUnderMouse(*this, pos, p);
    return p;
}

float Circle::getDegreeValue(const zqmesh::Vector3& p)
{
    if (std::fabs(p.x) > 0.001f) {
        float a = std::atan(p.y / p.x) * zqmesh::Math::rad2Deg;
        if (p.x > 0.001f && a < -0.001f)
            a += 360.0f;
        if (p.x < -0.001f)
            a += 180.0f;
        return a;
    }
    return p.y > 0.001f ? 90.0f : -90.0f;
}

void Circle::getIntersectPointAndDegree(const zqmesh::Vector2& pos, zqmesh::Vector3& point,
                                        float& degree)
{
    zqmesh::Vector3 p;
    if (!ringPointUnderMouse(*this, pos, p))
        return;  // no crossing: the caller's point and angle stand
    degree = getDegreeValue(p);
    point = ringRotation(m_rotation) * p;
}

std::pair<bool, float> Circle::pointPick(const zqmesh::Ray& ray)
{
    const RenderMesh& mesh = circleMesh();
    if (!mesh.m_mesh)
        return {false, 0.0f};
    const zqmesh::Matrix3 r = ringRotation(m_rotation);
    const zqmesh::Matrix4 toRing(r.inverse(0.001f));
    const zqmesh::Ray local = PublicFunc::transformRay(ray, toRing);
    std::vector<RenderMesh::PickResult> hits;
    if (!mesh.pointPick(local, hits))
        return {false, 0.0f};
    const zqmesh::Vector3 hit = r * hits.front().point;
    return {true, (hit - ray.origin).length()};
}

}  // namespace graph
