#ifndef GRAPH_CUTPLANE_H
#define GRAPH_CUTPLANE_H

#include "GraphTypes.h"
#include "RenderMesh.h"
#include "base/AABB.h"
#include "base/Matrix4.h"
#include "base/Plane.h"
#include "base/Vector.h"

namespace graph {

class SceneHost;

// The translucent disc that shows where the picked models will be cut. The
// edit manager owns it and installs it in the scene, which draws and picks it
// in model editing. The fields are public: the edit manager reads the shown
// flag, the plane and the picked flag, and the scene sets its own pointer.
// Redraw requests (update type 6) go out only while a scene is set.
class CutPlane {
public:
    CutPlane();
    CutPlane(const zqmesh::Vector3& normal, float d);

    void show();
    void hide();
    void needRerender();
    // Exact comparison: an unchanged plane requests nothing.
    void update(const zqmesh::Plane& plane);
    void update(const zqmesh::Vector3& normal, float d);
    void needUpdate();
    // Radius: half diagonal of the box plus 5 mm, at least 5; the disc mesh is
    // rebuilt only when the radius changes by more than 0.001.
    void setCutAABB(const zqmesh::AABB& box);
    void updateTransform();

    void render();
    void beginRender();
    void endRender();

    bool pointPick(PickInfo& info, const zqmesh::Ray& ray) const;
    void setPicked(bool picked);

    bool m_show = false;
    bool m_needUpdateTransform = true;
    bool m_picked = false;
    zqmesh::Plane m_plane;
    float m_radius = 1.0f;
    zqmesh::Vector3 m_center;  // centre of the box to cut
    RenderMesh m_disc;
    zqmesh::Matrix4 m_transform;  // places the disc mesh in the scene
    SceneHost* m_scene = nullptr;
};

}  // namespace graph

#endif
