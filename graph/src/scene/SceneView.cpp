#include "Scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

#include "BaseFrame.h"
#include "Camera.h"
#include "Math.h"
#include "PublicFunc.h"
#include "base/Matrix3.h"
#include "Log.h"

// Viewport, standard views, view rotation, zoom, pan and projection of the
// scene. The thumbnail image lives in SceneImage.cpp and the zoom at the
// mouse in SceneMouseScale.cpp, so that linking the view set-up does not pull
// in the drawing or picking bodies.

namespace graph {

namespace {

constexpr double kFieldOfView = 45.0;  // degrees, vertical

// Half of the vertical field of view, as a tangent.
float halfFovTangent()
{
    return static_cast<float>(std::tan(kFieldOfView * 0.5 * 3.14159265358979 / 180.0));
}

zqmesh::Matrix4 eulerRotation(const zqmesh::Vector3& degrees)
{
    zqmesh::Matrix3 r;
    const zqmesh::Vector3 radians = degrees * zqmesh::Math::deg2Rad;
    r.fromEulerAnglesXYZ(radians.x, radians.y, radians.z);
    return zqmesh::Matrix4(r);
}

}  // namespace

void Scene::setViewPort(int x, int y, int width, int height)
{
    if (height <= 0)
        height = 1;
    m_viewport[0] = x;
    m_viewport[1] = y;
    m_viewport[2] = width;
    m_viewport[3] = height;
    glViewport(x, y, width, height);
    zqmesh::logText("Scene, viewport(%i, %i, %i, %i)\n", x, y, width, height);
}

void Scene::getViewport(int* viewport)
{
    assert(viewport);
    for (int i = 0; i < 4; ++i)
        viewport[i] = m_viewport[i];
}

void Scene::setView(const ViewMode& view)
{
    zqmesh::Vector3 angles;
    float factor = 0.7f;
    switch (view) {
    case _VM_HOME:
        angles = zqmesh::Vector3(27.0f, 0.0f, 30.0f);
        factor = 0.85f;
        break;
    case _VM_TOP:
        angles = zqmesh::Vector3(90.0f, 0.0f, 0.0f);
        break;
    case _VM_BOTTOM:
        angles = zqmesh::Vector3(-90.0f, 0.0f, 0.0f);
        break;
    case _VM_FRONT:
        break;
    case _VM_BACK:
        angles = zqmesh::Vector3(0.0f, 0.0f, 180.0f);
        break;
    case _VM_LEFT:
        angles = zqmesh::Vector3(0.0f, 0.0f, 90.0f);
        break;
    case _VM_RIGHT:
        angles = zqmesh::Vector3(0.0f, 0.0f, -90.0f);
        break;
    default:
        break;
    }

    m_rotateMatrix = zqmesh::Matrix4();
    m_scaleMatrix = zqmesh::Matrix4();
    m_translate = zqmesh::Vector3(0.0f, 0.0f, 0.0f);
    needUpdate();
    rotate(angles, zqmesh::Vector3::zero, _ROT_SCENE);
    resetScene(view, factor);
    needUpdate();
    updateCamera();
}

void Scene::resetScene(const ViewMode& view, float factor)
{
    assert(m_camera);
    assert(m_baseFrame);
    const zqmesh::Vector3& size = m_baseFrame->m_size;
    const zqmesh::AABB volume(zqmesh::Vector3(-size.x * 0.5f, -size.y * 0.5f, 0.0f),
                              zqmesh::Vector3(size.x * 0.5f, size.y * 0.5f, size.z));
    const zqmesh::AABB box = PublicFunc::transformBox(getViewMatrix(), volume);
    const zqmesh::Vector3 centre = box.getCenter();

    const float halfHeight = (box.max.z - box.min.z) * 0.5f;
    // The home view keeps the whole volume in view about its centre; the
    // others frame the face nearest to the camera.
    const float y0 = view == _VM_HOME ? centre.y : box.min.y;
    const float d0 = std::fabs(y0);
    const float t = halfFovTangent();

    m_orthoHalfHeight = halfHeight / factor;
    m_camera->setPosition(zqmesh::Vector3(0.0f, -(halfHeight / factor / t + d0), 0.0f));
    setFrustum();

    // Lift or lower the volume so that its centre lies on the view axis.
    double modelView[16];
    PublicFunc::toGLMatrix(m_camera->getViewMatrix(), modelView);
    double wx = 0.0, wy = 0.0, wz = 0.0;
    if (gluProject(centre.x, centre.y, centre.z, modelView, m_projection, m_viewport, &wx, &wy, &wz) !=
        GL_TRUE)
        return;
    double ox = 0.0, oy = 0.0, oz = 0.0;
    if (gluUnProject(m_viewport[2] / 2, m_viewport[3] / 2, wz, modelView, m_projection, m_viewport, &ox,
                     &oy, &oz) != GL_TRUE)
        return;
    float dz = static_cast<float>(oz) - centre.z;
    if (m_projectionMode == _PRJ_PERSPECTIVE)
        dz *= 1.0f - t;
    m_translate = zqmesh::Vector3(0.0f, 0.0f, dz);
    needUpdate();
}

void Scene::updateCamera()
{
    if (!m_camera || !m_baseFrame)
        return;
    const zqmesh::AABB box = PublicFunc::transformBox(getViewMatrix(), m_baseFrame->m_box);
    const float length = box.getSize().length();
    if (m_projectionMode == _PRJ_ORTHOGRAPHIC)
        m_camera->setPosition(zqmesh::Vector3(0.0f, -length * 0.5f, 0.0f));
    m_camera->setFar(std::max(1000.0f, length));
}

void Scene::setFrustum()
{
    assert(m_camera);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double width = m_viewport[2];
    const double height = m_viewport[3];
    const double aspect = width / height;
    if (m_projectionMode == _PRJ_ORTHOGRAPHIC) {
        // The box shrinks with the zoom while V scales the scene too, so the
        // picture grows with the square of the zoom factor.
        const double a = m_orthoHalfHeight / scaleFactor();
        glOrtho(-a * aspect, a * aspect, -a, a, m_camera->m_near, m_camera->m_far);
    } else {
        gluPerspective(kFieldOfView, aspect, m_camera->m_near, m_camera->m_far);
    }
    glGetDoublev(GL_PROJECTION_MATRIX, m_projection);
    updateCamera();
}

void Scene::setProjectionMode(ProjectionMode mode)
{
    if (mode == m_projectionMode)
        return;
    if (m_projectionMode == _PRJ_PERSPECTIVE && m_camera)
        m_perspectiveCameraY = m_camera->m_position.y;
    if (mode == _PRJ_PERSPECTIVE && m_camera)
        m_camera->setPosition(zqmesh::Vector3(0.0f, m_perspectiveCameraY, 0.0f));
    m_projectionMode = mode;
    m_updateType = _UT_ALL;
}

const zqmesh::Matrix4& Scene::getViewMatrix() const
{
    if (m_viewMatrixDirty) {
        m_viewMatrix = zqmesh::Matrix4::translation(m_translate) * m_scaleMatrix * m_rotateMatrix;
        m_viewMatrixDirty = false;
    }
    return m_viewMatrix;
}

void Scene::needUpdate()
{
    m_viewMatrixDirty = true;
}

const zqmesh::Matrix4& Scene::getCameraMatrix() const
{
    assert(m_camera);
    return m_camera->getViewMatrix();
}

zqmesh::Matrix4 Scene::getCameraViewMatrix() const
{
    return getCameraMatrix() * getViewMatrix() * m_frameMatrix;
}

void Scene::setCamera(Camera* camera)
{
    if (camera != m_camera.get())
        m_camera.reset(camera);
}

void Scene::rotate(const zqmesh::Vector3& degrees, const zqmesh::Vector3& centre, const RotateSpace& space)
{
    const zqmesh::Matrix4 r = eulerRotation(degrees);
    if (space == _ROT_SCENE) {
        m_rotateMatrix = m_rotateMatrix * zqmesh::Matrix4::translation(centre) * r *
                         zqmesh::Matrix4::translation(-centre);
    } else if (space == _ROT_VIEW) {
        // The centre is given in view space; the rotation applies before the
        // zoom in V, so the centre is taken back through the zoom first.
        const zqmesh::Vector3 c = m_scaleMatrix.inverse() * centre;
        m_rotateMatrix = zqmesh::Matrix4::translation(c) * r * zqmesh::Matrix4::translation(-c) * m_rotateMatrix;
    }
    needUpdate();
}

void Scene::translate(const zqmesh::Vector3& v)
{
    m_translate += v;
    needUpdate();
}

void Scene::setTranslate(const zqmesh::Vector3& v)
{
    m_translate = v;
    needUpdate();
}

void Scene::setPosition(const zqmesh::Vector3& v)
{
    setTranslate(v);
}

zqmesh::Matrix4 Scene::makeScaleMatrix(const zqmesh::Vector3& scale, const zqmesh::Vector3& centre) const
{
    return zqmesh::Matrix4::translation(centre) * zqmesh::Matrix4::scaling(scale) *
           zqmesh::Matrix4::translation(-centre);
}

void Scene::scale(float factor, const zqmesh::Vector3& centre)
{
    const zqmesh::Matrix4 m =
        makeScaleMatrix(zqmesh::Vector3(factor, factor, factor), centre - m_translate) * m_scaleMatrix;
    if (!canScale(m))
        return;
    m_scaleMatrix = m;
    needUpdate();
    updateCamera();
}

void Scene::setScale(float factor, const zqmesh::Vector3& centre)
{
    factor = std::max(factor, 0.2f);
    m_scaleMatrix = makeScaleMatrix(zqmesh::Vector3(factor, factor, factor), centre);
    needUpdate();
    updateCamera();
}

bool Scene::canScale(const zqmesh::Matrix4& scaleMatrix) const
{
    assert(m_baseFrame);
    // Zoomed out too far the volume box would shrink under a millimetre in
    // half depth; zoomed in too far it would grow past what floats hold well.
    const zqmesh::AABB box = PublicFunc::transformBox(scaleMatrix, m_baseFrame->m_box);
    return !(box.min.y > -1.0f || box.max.y > 100000.0f);
}

float Scene::scaleFactor() const
{
    return m_scaleMatrix.m[0][0];
}

zqmesh::Matrix4 Scene::getHomeviewMatrixForImage(bool withSupports) const
{
    if (m_models.empty())
        return zqmesh::Matrix4();
    const zqmesh::AABB box = getBoundingBox(withSupports);
    // Models without any geometry leave the box empty: nothing to aim at.
    if (box.min.x > box.max.x || box.min.y > box.max.y || box.min.z > box.max.z)
        return zqmesh::Matrix4();
    const float length = box.getSize().length();
    const zqmesh::Matrix4 r = eulerRotation(zqmesh::Vector3(-63.0f, 0.0f, 30.0f));
    return zqmesh::Matrix4::translation(zqmesh::Vector3(0.0f, 0.0f, -length)) * r *
           zqmesh::Matrix4::translation(-box.getCenter());
}

}  // namespace graph
