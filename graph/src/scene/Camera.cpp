/*
 * Keeps the view matrix in step with eye, target and up: both constructors and every move rebuild
 * it through lookAt, the default one from the default vectors. Clip distances and window are only
 * stored as given.
 */
#include "Camera.h"

namespace graph {

Camera::Camera()
{
    m_viewMatrix.lookAt(m_position, m_target, m_up);
}

Camera::Camera(const zqmesh::Vector3& eye, const zqmesh::Vector3& target, const zqmesh::Vector3& up)
{
    lookAt(eye, target, up);
}

Camera::~Camera() = default;

void Camera::lookAt(const zqmesh::Vector3& eye, const zqmesh::Vector3& target, const zqmesh::Vector3& up)
{
    m_viewMatrix.lookAt(eye, target, up);
    m_position = eye;
    m_target = target;
    m_up = up;
}

void Camera::setPosition(const zqmesh::Vector3& eye)
{
    // Rebuilt from the stored target and up before the new eye is stored.
    m_viewMatrix.lookAt(eye, m_target, m_up);
    m_position = eye;
}

void Camera::setNear(double value)
{
    m_near = value;
}

void Camera::setFar(double value)
{
    m_far = value;
}

void Camera::setWindow(double left, double right, double bottom, double top)
{
    m_window[0] = left;
    m_window[1] = right;
    m_window[2] = bottom;
    m_window[3] = top;
}

}  // namespace graph
