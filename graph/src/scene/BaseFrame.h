#ifndef GRAPH_BASEFRAME_H
#define GRAPH_BASEFRAME_H

#include "base/AABB.h"
#include "base/Vector.h"

namespace graph {

class Scene;

// The build frame: plate grid, volume outline, axes, the walls that mark
// models leaving the printable volume, and picking of the volume's faces.
// The volume is centred on the origin in x and y and stands on z = 0.
class BaseFrame {
public:
    enum FramePicked {
        _FP_NONE = 0,
        _FP_FRONT = 1,   // y = -D/2
        _FP_BACK = 2,    // y = +D/2
        _FP_LEFT = 3,    // x = -W/2
        _FP_RIGHT = 4,   // x = +W/2
        _FP_TOP = 5,     // z = drawn height
        _FP_BOTTOM = 6,  // z = 0
    };

    BaseFrame(const zqmesh::Vector3& size, Scene* scene);
    ~BaseFrame();

    void setFrameSize(const zqmesh::Vector3& size);
    void updateBoundingBox();
    // Drawn height, grid step and fence flags from the box of the models.
    void update(const zqmesh::AABB& models);

    void render();
    void beginRender();
    void endRender();
    void renderFloor(bool below);
    void renderFrame(bool below);
    void renderAxis();
    void renderSeperateFence();
    void renderLeftFence();
    void renderRightFence();
    void renderTopFence();
    void renderBottomFence();
    void renderFrontFence();
    void renderBackFence();

    void resetFenceFlag();
    bool isOutofFrame() const;
    bool resetPickedFrame();
    bool pointPick(FramePicked& face, const zqmesh::Ray& ray);

    // Models leave the volume through this side.
    bool m_leftFence = false;
    bool m_rightFence = false;
    bool m_topFence = false;
    bool m_bottomFence = false;
    bool m_frontFence = false;
    bool m_backFence = false;
    // Duplicate and mirror print: a copy crosses the gap wall of a plate half.
    bool m_separateFenceLeft = false;
    bool m_separateFenceRight = false;
    bool m_fullHeight = false;
    bool m_checkFence = true;  // off in G-code preview
    float m_floorZ = -0.05f;   // just below the plate
    int m_gridStep = 10;       // mm
    zqmesh::Vector3 m_size;    // width, depth, drawn height
    Scene* m_scene = nullptr;
    // (-r, -r, 0) to (r, r, H), r = 1.75 x |size|; its max z is the real height H.
    zqmesh::AABB m_box;
    FramePicked m_pickedFrame = _FP_NONE;
};

}  // namespace graph

#endif
