#include "Scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "BaseFrame.h"
#include "GcodeModel.h"
#include "Model.h"
#include "ModelFunc.h"
#include "PrimeTower.h"
#include "PublicFunc.h"

// Conversion between viewport pixels and scene points, and the tests whether
// geometry lies inside the printable volume. Kept apart from the picks
// (ScenePick.cpp): zooming at the mouse and the editing code need these
// without pulling in every pick body.

namespace graph {

namespace {

// Slack of the volume tests: rounding of placed boxes must not push a model
// that touches a wall out of the volume.
constexpr float kSideTolerance = 0.0025f;
constexpr float kHeightTolerance = 0.005f;

struct Point3d {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

zqmesh::Vector3 toVector(const Point3d& p)
{
    return zqmesh::Vector3(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
}

Point3d project(const zqmesh::Vector3& p, const zqmesh::Matrix4& modelView, const double* projection,
                const int* viewport)
{
    double glModelView[16];
    PublicFunc::toGLMatrix(modelView, glModelView);
    Point3d w;
    gluProject(p.x, p.y, p.z, glModelView, projection, viewport, &w.x, &w.y, &w.z);
    return w;
}

Point3d unproject(double x, double y, double depth, const zqmesh::Matrix4& modelView,
                  const double* projection, const int* viewport)
{
    double glModelView[16];
    PublicFunc::toGLMatrix(modelView, glModelView);
    Point3d p;
    gluUnProject(x, y, depth, glModelView, projection, viewport, &p.x, &p.y, &p.z);
    return p;
}

}  // namespace

zqmesh::Vector3 Scene::worldToViewport(const zqmesh::Vector3& p) const
{
    return toVector(project(p, getCameraMatrix(), m_projection, m_viewport));
}

zqmesh::Vector3 Scene::viewportToWorld(int x, int y, float depth) const
{
    return toVector(unproject(x, y, depth, getCameraMatrix(), m_projection, m_viewport));
}

zqmesh::Vector3 Scene::viewportToWorld(int x, int y) const
{
    return viewportToWorld(x, y, worldToViewport(zqmesh::Vector3(0.0f, 0.0f, 0.0f)).z);
}

zqmesh::Vector3 Scene::sceneToViewport(const zqmesh::Vector3& p) const
{
    return toVector(project(p, getCameraViewMatrix(), m_projection, m_viewport));
}

zqmesh::Vector3 Scene::viewportToScene(int x, int y, float depth) const
{
    return toVector(unproject(x, y, depth, getCameraViewMatrix(), m_projection, m_viewport));
}

zqmesh::Vector3 Scene::viewportToScene(int x, int y) const
{
    assert(m_baseFrame);
    float depth = getViewportDepth(x, y);
    if (depth == 1.0f) {
        // Background: over the plate the plate point is what the user means.
        const zqmesh::Vector3 q = getPointOnXYPlane(zqmesh::Vector2(x, y), 0.0f, false).first;
        const zqmesh::AABB& box = m_baseFrame->m_box;
        if (q.x >= box.min.x && q.x <= box.max.x && q.y >= box.min.y && q.y <= box.max.y)
            return q;
        depth = sceneToViewport(zqmesh::Vector3(0.0f, 0.0f, 0.0f)).z;
    }
    return viewportToScene(x, y, depth);
}

float Scene::getViewportDepth(int x, int y) const
{
    float depth = 1.0f;
    glReadPixels(x - m_viewport[0], y - m_viewport[1], 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    return depth;
}

std::pair<zqmesh::Vector3, float> Scene::getPointOnXYPlane(const zqmesh::Vector2& p, float height,
                                                           bool clamp) const
{
    const zqmesh::Matrix4 m = getCameraViewMatrix();
    const Point3d n = unproject(p.x, p.y, 0.0, m, m_projection, m_viewport);
    const Point3d f = unproject(p.x, p.y, 1.0, m, m_projection, m_viewport);

    Point3d q = f;
    // Whether the ray crosses the plate is judged at z = 0 whatever height is
    // asked for: the callers work just above the plate.
    if (std::fabs(n.z - f.z) > 0.001 && n.z * f.z < -0.001) {
        const double k = (height - n.z) / (f.z - height);
        q.x = (n.x + k * f.x) / (1.0 + k);
        q.y = (n.y + k * f.y) / (1.0 + k);
        q.z = height;
    }
    if (clamp) {
        assert(m_baseFrame);
        const zqmesh::AABB& box = m_baseFrame->m_box;
        q.x = std::min(std::max(q.x, static_cast<double>(box.min.x)), static_cast<double>(box.max.x));
        q.y = std::min(std::max(q.y, static_cast<double>(box.min.y)), static_cast<double>(box.max.y));
    }
    const double dx = n.x - q.x;
    const double dy = n.y - q.y;
    const double dz = n.z - q.z;
    return {toVector(q), static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz))};
}

zqmesh::Vector3 Scene::getVertical3DPoint(int x, int y, const zqmesh::Vector3& p) const
{
    const zqmesh::Matrix4 m = getCameraViewMatrix();
    const Point3d n = unproject(x, y, 0.0, m, m_projection, m_viewport);
    const Point3d f = unproject(x, y, 1.0, m, m_projection, m_viewport);
    const double dx = f.x - n.x;
    const double dy = f.y - n.y;
    const double d2 = dx * dx + dy * dy;
    // Looking straight down every point of the ray lies over p.
    if (d2 == 0.0)
        return p;
    const double t = ((p.x - n.x) * dx + (p.y - n.y) * dy) / d2;
    Point3d r;
    r.x = n.x + t * dx;
    r.y = n.y + t * dy;
    r.z = n.z + t * (f.z - n.z);
    return toVector(r);
}

zqmesh::Ray Scene::getSceneRay(const zqmesh::Vector2& p) const
{
    return PublicFunc::getRay(p, getCameraViewMatrix(), m_viewport, m_projection);
}

namespace {

// Half width and half depth of the printable area of one copy.
zqmesh::Vector2 halfPrintArea(const BaseFrame& frame, FrameMode mode, float space)
{
    const float hw = mode == _FM_SINGLE ? frame.m_size.x * 0.5f : (frame.m_size.x - space) * 0.25f;
    return zqmesh::Vector2(hw, frame.m_size.y * 0.5f);
}

}  // namespace

bool Scene::isPointInFrame(const zqmesh::Vector2& p) const
{
    assert(m_baseFrame);
    const zqmesh::Vector2 h = halfPrintArea(*m_baseFrame, m_frameMode, m_frameSpace);
    return p.x + h.x >= -kSideTolerance && p.x - h.x <= kSideTolerance && p.y + h.y >= -kSideTolerance &&
           p.y - h.y <= kSideTolerance;
}

bool Scene::isAABBInFrame(const zqmesh::AABB& box) const
{
    assert(m_baseFrame);
    const zqmesh::Vector2 h = halfPrintArea(*m_baseFrame, m_frameMode, m_frameSpace);
    // The real height of the volume: the drawn height may be lower.
    const float height = m_baseFrame->m_box.max.z;
    return box.min.x + h.x >= -kSideTolerance && box.max.x - h.x <= kSideTolerance &&
           box.min.y + h.y >= -kSideTolerance && box.max.y - h.y <= kSideTolerance &&
           box.min.z >= -kHeightTolerance && box.max.z - height <= kHeightTolerance;
}

bool Scene::isPrimeTowerOutofFrame(const std::shared_ptr<PrimeTower>& tower) const
{
    if (!tower || !tower->isVisible())
        return false;
    assert(m_baseFrame);
    const zqmesh::Vector2 h = halfPrintArea(*m_baseFrame, m_frameMode, m_frameSpace);
    const float s = tower->baseSize() * 0.5f;
    const zqmesh::Vector2 p = tower->position();
    return p.x - s + h.x < -0.001f || p.x + s - h.x > 0.001f || p.y - s + h.y < -0.001f ||
           p.y + s - h.y > 0.001f;
}

bool Scene::isPrimeTowerOutofFrame() const
{
    const bool first = isPrimeTowerOutofFrame(m_primeTower);
    const bool second = isPrimeTowerOutofFrame(m_secondPrimeTower);
    return first || second;
}

bool Scene::isModelInFrame(const std::vector<std::shared_ptr<MeshModel>>& models) const
{
    if (models.empty()) {
        // The fences of the last frame drawn already judged every model.
        assert(m_baseFrame);
        return !m_baseFrame->isOutofFrame();
    }
    return isAABBInFrame(ModelFunc::getModelAABB(models));
}

bool Scene::isGcodeInFrame(GcodeModel* gcode) const
{
    if (!gcode)
        return false;
    return isAABBInFrame(gcode->m_printedAabb);
}

bool Scene::isModelOnPlatform(const std::vector<std::shared_ptr<Model>>& models) const
{
    for (const std::shared_ptr<Model>& model : models) {
        if (std::fabs(model->allAABB().min.z) > kHeightTolerance)
            return false;
    }
    return true;
}

}  // namespace graph
