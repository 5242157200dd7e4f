#include "BaseFrame.h"

#include <GL/gl.h>

#include <cfloat>
#include <cmath>

#include "GlScope.h"
#include "Math.h"
#include "PublicFunc.h"
#include "Scene.h"
#include "base/Matrix3.h"
#include "base/Matrix4.h"

namespace graph {

namespace {

constexpr float kHalfLine = 0.3f;  // grid lines are 0.6 mm wide quads

void floorColor(float alpha)
{
    glColor4f(0.322f, 0.341f, 0.412f, alpha);
}

void fenceColor()
{
    glColor4f(0.5f, 0.0f, 0.0f, 0.25f);
}

void stripQuad(float x0, float x1, float y0, float y1, float z)
{
    glVertex3f(x0, y0, z);
    glVertex3f(x1, y0, z);
    glVertex3f(x1, y1, z);
    glVertex3f(x0, y1, z);
}

// One fence face in plate coordinates: (0, 0) moves to the front-left corner of a
// plate of the given size, then the quad goes down corner by corner.
void fenceFace(const zqmesh::Vector3& size, float nx, float ny, float nz,
               const zqmesh::Vector3 (&corners)[4])
{
    const GlMatrixScope matrix;
    glTranslatef(-size.x * 0.5f, -size.y * 0.5f, 0.0f);
    fenceColor();
    glBegin(GL_QUADS);
    glNormal3f(nx, ny, nz);
    for (const zqmesh::Vector3& c : corners)
        glVertex3f(c.x, c.y, c.z);
    glEnd();
}

void line(float x0, float y0, float z0, float x1, float y1, float z1)
{
    glVertex3f(x0, y0, z0);
    glVertex3f(x1, y1, z1);
}

}  // namespace

BaseFrame::BaseFrame(const zqmesh::Vector3& size, Scene* scene) : m_size(size), m_scene(scene)
{
    updateBoundingBox();
    update(zqmesh::AABB());
}

BaseFrame::~BaseFrame() = default;

void BaseFrame::setFrameSize(const zqmesh::Vector3& size)
{
    m_size = size;
    updateBoundingBox();
}

void BaseFrame::updateBoundingBox()
{
    // Wide in y so that the camera distance and the zoom limits leave room
    // around the volume whatever way the view is turned.
    const float r = 1.75f * m_size.length();
    m_box = zqmesh::AABB(zqmesh::Vector3(-r, -r, 0.0f), zqmesh::Vector3(r, r, m_size.z));
}

void BaseFrame::update(const zqmesh::AABB& models)
{
    const float width = m_size.x;
    const float depth = m_size.y;
    const float fullHeight = m_box.max.z;
    float height = fullHeight;

    // A tall volume is drawn only a little higher than the models, so a short
    // print is not lost under an empty tower of outline.
    if (fullHeight - 1.5f * width >= -0.001f && fullHeight - 1.5f * depth >= -0.001f) {
        const float top = models.max.z > 0.001f ? models.max.z + 5.0f : 5.0f;
        height = top - fullHeight > 0.001f ? fullHeight : top;
    }

    m_size.z = height;
    m_gridStep = (width >= 100.0f || depth >= 100.0f) ? 10 : 5;
    m_fullHeight = height - fullHeight >= -0.001f;
    resetFenceFlag();

    if (!m_checkFence)
        return;

    const FrameMode mode = m_scene ? m_scene->frameMode() : _FM_SINGLE;
    if (mode == _FM_SINGLE) {
        const float hw = width * 0.5f;
        if (models.min.x + hw < -0.0025f)
            m_leftFence = true;
        if (models.max.x - hw > 0.0025f)
            m_rightFence = true;
    } else {
        // Models sit relative to the centre of the right half; the second copy
        // is drawn on the left half, shifted or mirrored.
        const float space = m_scene->frameSpace();
        const float hw = (width - space) * 0.25f;
        const bool mirror = mode == _FM_MIRROR;
        if (models.max.x - hw > 0.0025f) {
            m_rightFence = true;
            if (mirror)
                m_leftFence = true;
            else
                m_separateFenceLeft = true;
        }
        if (models.min.x + hw < -0.0025f) {
            m_separateFenceRight = true;
            if (mirror)
                m_separateFenceLeft = true;
            else
                m_leftFence = true;
        }
    }

    const float hd = depth * 0.5f;
    if (models.min.y + hd < -0.0025f)
        m_frontFence = true;
    if (models.max.y - hd > 0.0025f)
        m_backFence = true;
    if (models.min.z < -0.005f)
        m_bottomFence = true;
    if (models.max.z - fullHeight > 0.005f)
        m_topFence = true;
}

void BaseFrame::render()
{
    bool below = false;
    if (m_scene && m_scene->m_renderMode == _RM_SUPPORT) {
        // The scene's up axis in view space; the camera looks along +y.
        const zqmesh::Vector3 n =
            PublicFunc::getNormalMatrix(m_scene->getViewMatrix()) * zqmesh::Vector3(0.0f, 0.0f, 1.0f);
        below = n.y > 0.0f && std::sqrt(n.x * n.x + n.z * n.z) < 0.99f;
    }

    update(m_scene ? m_scene->getBoundingBox(true) : zqmesh::AABB::invalid);

    const GlMatrixScope matrix;
    // Translucent walls must not hide what is drawn behind them later; the
    // scene restores depth writes when it pops its own attributes. Switched
    // off before the push: some drivers (Mesa 22) lose a change made inside a
    // nested push to a group that push does not save, and the scene's pop
    // would then leave depth writes off for good.
    glDepthMask(GL_FALSE);
    const GlAttribScope attribs(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_POLYGON_BIT);
    beginRender();
    renderFloor(below);
    renderFrame(below);
    renderAxis();
    renderSeperateFence();
    if (m_leftFence)
        renderLeftFence();
    if (m_rightFence)
        renderRightFence();
    if (m_topFence)
        renderTopFence();
    if (m_bottomFence)
        renderBottomFence();
    if (m_frontFence)
        renderFrontFence();
    if (m_backFence)
        renderBackFence();
    endRender();
}

// The caller holds the scopes that undo this, and has switched depth writes off.
void BaseFrame::beginRender()
{
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void BaseFrame::endRender() {}

void BaseFrame::renderFloor(bool below)
{
    const float z = m_floorZ;
    const float width = m_size.x;
    const float depth = m_size.y;
    const float margin = below ? 0.0f : 0.05f * width;
    const float hx = width * 0.5f - margin;
    const float hy = depth * 0.5f - margin;
    const float step = static_cast<float>(m_gridStep);

    floorColor(below ? 0.1f : 0.75f);
    glBegin(GL_QUADS);
    if (hx > 0.0f && step > 0.0f) {
        for (int i = 0;; ++i) {
            const float x = i * step;
            if (x >= hx)
                break;
            stripQuad(x - kHalfLine, x + kHalfLine, -hy - kHalfLine, hy + kHalfLine, z);
            stripQuad(-x - kHalfLine, -x + kHalfLine, -hy - kHalfLine, hy + kHalfLine, z);
        }
    }
    if (step > 0.0f) {
        for (int i = 0;; ++i) {
            const float y = i * step;
            if (y >= hy)
                break;
            stripQuad(-hx - kHalfLine, hx + kHalfLine, y - kHalfLine, y + kHalfLine, z);
            stripQuad(-hx - kHalfLine, hx + kHalfLine, -y - kHalfLine, -y + kHalfLine, z);
        }
    }
    glEnd();
}

void BaseFrame::renderFrame(bool below)
{
    const float w = m_size.x;
    const float d = m_size.y;
    const float h = m_size.z;
    const float z = m_floorZ;

    const GlMatrixScope matrix;
    glTranslatef(-w * 0.5f, -d * 0.5f, 0.0f);

    // A dashed top edge tells that the volume goes on above the drawn height.
    if (!m_fullHeight) {
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(1, 0x00FF);
    }
    glLineWidth(1.0f);
    glColor3f(0.298f, 0.318f, 0.384f);
    glBegin(GL_LINE_LOOP);
    glVertex3f(0.0f, 0.0f, h);
    glVertex3f(w, 0.0f, h);
    glVertex3f(w, d, h);
    glVertex3f(0.0f, d, h);
    glEnd();
    glDisable(GL_LINE_STIPPLE);

    glBegin(GL_LINES);
    line(0.0f, 0.0f, z, 0.0f, 0.0f, h);
    line(w, 0.0f, z, w, 0.0f, h);
    line(w, d, z, w, d, h);
    line(0.0f, d, z, 0.0f, d, h);
    glEnd();

    if (!below) {
        const float m = 0.05f * w;
        floorColor(0.5f);
        glBegin(GL_QUADS);
        // front
        glVertex3f(m, 0.0f, z);
        glVertex3f(m, m, z);
        glVertex3f(w - m, m, z);
        glVertex3f(w - m, 0.0f, z);
        // right
        glVertex3f(w, 0.0f, z);
        glVertex3f(w - m, 0.0f, z);
        glVertex3f(w - m, d, z);
        glVertex3f(w, d, z);
        // back
        glVertex3f(w - m, d, z);
        glVertex3f(w - m, d - m, z);
        glVertex3f(m, d - m, z);
        glVertex3f(m, d, z);
        // left
        glVertex3f(0.0f, d, z);
        glVertex3f(m, d, z);
        glVertex3f(m, 0.0f, z);
        glVertex3f(0.0f, 0.0f, z);
        glEnd();
        // Marks the front edge of the plate.
        glBegin(GL_TRIANGLES);
        glVertex3f(w * 0.5f - 0.75f * m, 0.0f, z);
        glVertex3f(w * 0.5f + 0.75f * m, 0.0f, z);
        glVertex3f(w * 0.5f, -0.75f * m, z);
        glEnd();
    } else {
        floorColor(0.4f);
        glBegin(GL_LINES);
        line(0.0f, 0.0f, z, w, 0.0f, z);
        line(w, 0.0f, z, w, d, z);
        line(w, d, z, 0.0f, d, z);
        line(0.0f, d, z, 0.0f, 0.0f, z);
        glEnd();
    }
}

void BaseFrame::renderAxis()
{
    const float w = m_size.x;
    const float d = m_size.y;
    const float len = 0.05f * m_size.length();

    const GlMatrixScope matrix;
    glTranslatef(3.82f - w * 0.5f, 3.82f - d * 0.5f, 1.0f);

    glBegin(GL_LINES);
    glColor3f(1.0f, 0.0f, 0.0f);
    line(0.0f, 0.0f, 0.0f, len, 0.0f, 0.0f);
    glColor3f(0.0f, 1.0f, 0.0f);
    line(0.0f, 0.0f, 0.0f, 0.0f, len, 0.0f);
    glColor3f(0.0f, 0.0f, 1.0f);
    line(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, len);
    glEnd();

    // Undoing the view's rotation and zoom keeps the letters upright, facing
    // the viewer and of one size on screen.
    zqmesh::Matrix4 facing;
    if (m_scene) {
        facing = m_scene->getViewMatrix().inverse();
        facing.m[0][3] = 0.0f;
        facing.m[1][3] = 0.0f;
        facing.m[2][3] = 0.0f;
    }
    double glFacing[16];
    PublicFunc::toGLMatrix(facing, glFacing);

    {
        const GlMatrixScope letter;
        glTranslatef(len + 1.0f, 0.0f, 0.0f);
        glMultMatrixd(glFacing);
        glColor3f(1.0f, 0.0f, 0.0f);
        glBegin(GL_LINES);
        line(-0.8f, 0.0f, 1.0f, 0.8f, 0.0f, -1.0f);
        line(0.8f, 0.0f, 1.0f, -0.8f, 0.0f, -1.0f);
        glEnd();
    }

    {
        const GlMatrixScope letter;
        glTranslatef(0.0f, len + 1.0f, 0.0f);
        glMultMatrixd(glFacing);
        glColor3f(0.0f, 1.0f, 0.0f);
        glBegin(GL_LINES);
        line(-0.8f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f);
        line(0.8f, 0.0f, 1.0f, -0.8f, 0.0f, -1.0f);
        glEnd();
    }

    {
        const GlMatrixScope letter;
        glTranslatef(0.0f, 0.0f, len + 2.0f);
        glMultMatrixd(glFacing);
        glColor3f(0.0f, 0.0f, 1.0f);
        glBegin(GL_LINES);
        line(-0.8f, 0.0f, 1.0f, 0.8f, 0.0f, 1.0f);
        line(0.8f, 0.0f, 1.0f, -0.8f, 0.0f, -1.0f);
        line(-0.8f, 0.0f, -1.0f, 0.8f, 0.0f, -1.0f);
        glEnd();
    }
}

void BaseFrame::renderSeperateFence()
{
    if (!m_scene || m_scene->frameMode() == _FM_SINGLE)
        return;
    const float x = m_scene->frameSpace() * 0.5f;
    const float hd = m_size.y * 0.5f;
    const float z0 = m_floorZ;
    const float z1 = m_size.z;

    glBegin(GL_QUADS);
    if (m_separateFenceLeft)
        glColor4f(0.5f, 0.0f, 0.0f, 0.15f);
    else
        glColor4f(0.5f, 0.5f, 0.5f, 0.15f);
    glNormal3f(-1.0f, 0.0f, 0.0f);
    glVertex3f(-x, -hd, z0);
    glVertex3f(-x, hd, z0);
    glVertex3f(-x, hd, z1);
    glVertex3f(-x, -hd, z1);

    if (m_separateFenceRight)
        glColor4f(0.5f, 0.0f, 0.0f, 0.15f);
    else
        glColor4f(0.5f, 0.5f, 0.5f, 0.15f);
    glNormal3f(1.0f, 0.0f, 0.0f);
    glVertex3f(x, -hd, z0);
    glVertex3f(x, hd, z0);
    glVertex3f(x, hd, z1);
    glVertex3f(x, -hd, z1);
    glEnd();
}

// The six fences are drawn in plate coordinates, (0, 0) at the front-left corner.

void BaseFrame::renderLeftFence()
{
    const float d = m_size.y;
    const float h = m_size.z;
    const float z = m_floorZ;
    fenceFace(m_size, -1.0f, 0.0f, 0.0f,
              {{0.0f, 0.0f, z}, {0.0f, d, z}, {0.0f, d, h}, {0.0f, 0.0f, h}});
}

void BaseFrame::renderRightFence()
{
    const float w = m_size.x;
    const float d = m_size.y;
    const float h = m_size.z;
    const float z = m_floorZ;
    fenceFace(m_size, 1.0f, 0.0f, 0.0f, {{w, 0.0f, z}, {w, d, z}, {w, d, h}, {w, 0.0f, h}});
}

void BaseFrame::renderTopFence()
{
    const float w = m_size.x;
    const float d = m_size.y;
    const float h = m_size.z;
    fenceFace(m_size, 0.0f, 0.0f, 1.0f,
              {{0.0f, 0.0f, h}, {w, 0.0f, h}, {w, d, h}, {0.0f, d, h}});
}

void BaseFrame::renderBottomFence()
{
    const float w = m_size.x;
    const float d = m_size.y;
    const float z = m_floorZ;
    fenceFace(m_size, 0.0f, 0.0f, -1.0f,
              {{0.0f, 0.0f, z}, {w, 0.0f, z}, {w, d, z}, {0.0f, d, z}});
}

void BaseFrame::renderFrontFence()
{
    const float w = m_size.x;
    const float h = m_size.z;
    const float z = m_floorZ;
    fenceFace(m_size, 0.0f, -1.0f, 0.0f,
              {{0.0f, 0.0f, z}, {w, 0.0f, z}, {w, 0.0f, h}, {0.0f, 0.0f, h}});
}

void BaseFrame::renderBackFence()
{
    const float w = m_size.x;
    const float d = m_size.y;
    const float h = m_size.z;
    const float z = m_floorZ;
    fenceFace(m_size, 0.0f, 1.0f, 0.0f, {{0.0f, d, z}, {w, d, z}, {w, d, h}, {0.0f, d, h}});
}

void BaseFrame::resetFenceFlag()
{
    m_leftFence = false;
    m_rightFence = false;
    m_topFence = false;
    m_bottomFence = false;
    m_frontFence = false;
    m_backFence = false;
    m_separateFenceLeft = false;
    m_separateFenceRight = false;
}

bool BaseFrame::isOutofFrame() const
{
    // The gap walls only warn; a copy in the gap still prints.
    return m_leftFence || m_rightFence || m_topFence || m_bottomFence || m_frontFence || m_backFence;
}

bool BaseFrame::resetPickedFrame()
{
    if (m_pickedFrame == _FP_NONE)
        return false;
    m_pickedFrame = _FP_NONE;
    return true;
}

bool BaseFrame::pointPick(FramePicked& face, const zqmesh::Ray& ray)
{
    const float hw = m_size.x * 0.5f;
    const float hd = m_size.y * 0.5f;
    const float h = m_size.z;
    const zqmesh::Vector3 corners[8] = {
        {-hw, -hd, 0.0f}, {hw, -hd, 0.0f}, {hw, -hd, h}, {-hw, -hd, h},
        {-hw, hd, 0.0f},  {hw, hd, 0.0f},  {hw, hd, h},  {-hw, hd, h},
    };
    // Two triangles per face, in FramePicked order: front, back, left, right, top, bottom.
    static const int triangles[12][3] = {
        {0, 1, 2}, {0, 2, 3}, {4, 6, 5}, {4, 7, 6}, {3, 7, 4}, {0, 3, 4},
        {1, 5, 2}, {2, 5, 6}, {2, 6, 3}, {3, 6, 7}, {0, 5, 1}, {0, 4, 5},
    };

    int hit = -1;
    float nearest = FLT_MAX;
    for (int i = 0; i < 12; ++i) {
        const std::pair<bool, float> r = zqmesh::Math::intersects(
            ray, corners[triangles[i][0]], corners[triangles[i][1]], corners[triangles[i][2]]);
        if (r.first && r.second > 0.0f && r.second < nearest) {
            nearest = r.second;
            hit = i;
        }
    }

    const FramePicked picked = hit < 0 ? _FP_NONE : static_cast<FramePicked>(1 + hit / 2);
    if (picked != m_pickedFrame) {
        m_pickedFrame = picked;
        if (m_scene)
            m_scene->needRerender(_UT_FRAME);
    }
    face = m_pickedFrame;
    return face != _FP_NONE;
}

}  // namespace graph
