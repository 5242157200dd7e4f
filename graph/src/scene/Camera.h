#ifndef GRAPH_CAMERA_H
#define GRAPH_CAMERA_H

#include "base/Matrix4.h"
#include "base/Vector.h"

namespace graph {

// The eye of the 3D view. The scene reads the clip distances and the
// position directly; the view matrix always matches position, target and up.
class Camera {
public:
    Camera();
    Camera(const zqmesh::Vector3& eye, const zqmesh::Vector3& target, const zqmesh::Vector3& up);
    ~Camera();

    void lookAt(const zqmesh::Vector3& eye, const zqmesh::Vector3& target, const zqmesh::Vector3& up);
    // Moves the eye, keeping target and up.
    void setPosition(const zqmesh::Vector3& eye);
    void setNear(double value);
    void setFar(double value);
    void setWindow(double left, double right, double bottom, double top);
    const zqmesh::Matrix4& getViewMatrix() const { return m_viewMatrix; }

    double m_window[4] = {-1.0, 1.0, -1.0, 1.0};  // left, right, bottom, top; unused by the scene
    double m_near = 1.0;
    double m_far = -1.0;
    zqmesh::Vector3 m_position;
    zqmesh::Vector3 m_target;
    zqmesh::Vector3 m_up{0.0f, 1.0f, 0.0f};
    zqmesh::Matrix4 m_viewMatrix;
};

}  // namespace graph

#endif
