#ifndef GRAPH_TESTS_GLTESTUTIL_H
#define GRAPH_TESTS_GLTESTUTIL_H

// Drawing fixtures shared by the OpenGL tests: saved state, the standard scene view,
// an offscreen target and pixel reads.

#include <QOpenGLFramebufferObject>

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

#include "MeshModel.h"
#include "OpenGLFunctions.h"
#include "RenderMesh.h"
#include "Scene.h"
#include "ShaderManager.h"
#include "Simple3DObject.h"
#include "Singleton.h"
#include "base/Vector.h"

namespace gltest {

typedef std::array<int, 4> Pixel;

// Builds the scene's shader registry the first time a suite asks; `Suite` keeps one
// flag per suite, as each suite's own static did. The core entry points are resolved
// first, as the scene manager does: the registry is built once per process, and one
// built without them lacks the G-code program for every suite that follows.
template <typename Suite>
void initShadersOnce()
{
    static const bool built = [] {
        graph::initOpenGLFunctions();
        return graph::Singleton<graph::ShaderManager>::instance()->initialize();
    }();
    (void)built;
}

// A fixture that must leave the shared context as it found it saves every
// attribute and both matrices first and restores them at the end.
inline void saveGlState()
{
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
}

inline void restoreGlState()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

// The volume the scene fixtures print in.
constexpr float kVolumeWidth = 200.0f;
constexpr float kVolumeDepth = 160.0f;
constexpr float kVolumeHeight = 120.0f;

// That volume in an 800 x 600 view: perspective, a single print, home view,
// and the projection set as the next frame drawn would set it.
inline void setUpStandardView(graph::Scene& scene)
{
    scene.initialize(zqmesh::Vector3(kVolumeWidth, kVolumeDepth, kVolumeHeight));
    scene.setViewPort(0, 0, 800, 600);
    scene.setProjectionMode(graph::_PRJ_PERSPECTIVE);
    scene.setFrameMode(graph::_FM_SINGLE);
    scene.setView(graph::_VM_HOME);
    scene.setFrustum();
}

// A framebuffer with depth and stencil. bind() saves every attribute and both
// matrices of the shared context; release() puts all of them back.
class Target {
public:
    bool bind(int width, int height)
    {
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        m_fbo.reset(new QOpenGLFramebufferObject(width, height, format));
        if (!m_fbo->isValid() || !m_fbo->bind())
            return false;
        saveGlState();
        m_bound = true;
        return true;
    }

    void release()
    {
        if (!m_bound)
            return;
        m_bound = false;
        restoreGlState();
        m_fbo->release();
    }

    int width() const { return m_fbo->width(); }
    int height() const { return m_fbo->height(); }

private:
    std::unique_ptr<QOpenGLFramebufferObject> m_fbo;
    bool m_bound = false;
};

// A target seen through an orthographic projection.
class OrthoTarget : public Target {
public:
    // Viewport over the whole target; orthographic projection, identity model-view.
    void setOrtho(double left, double right, double bottom, double top, double zNear, double zFar)
    {
        glViewport(0, 0, width(), height());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(left, right, bottom, top, zNear, zFar);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    // The 64 x 64 view of [-1, 1]^2 the model drawing tests share: light 0 on,
    // colour cleared to opaque black, depth to 1 and stencil to 0.
    bool bindUnitView()
    {
        if (!bind(64, 64))
            return false;
        setOrtho(-1, 1, -1, 1, -10, 10);
        glEnable(GL_LIGHT0);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClearDepth(1.0);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        return true;
    }
};

inline Pixel pixel(int x, int y)
{
    unsigned char rgba[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

// Every pixel of a `width` x `height` read from the origin, RGBA, rows bottom-up
// as OpenGL gives them.
inline std::vector<unsigned char> readRgba(int width, int height)
{
    std::vector<unsigned char> rgba(4 * static_cast<size_t>(width) * static_cast<size_t>(height));
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

inline float depth(int x, int y)
{
    float value = -1.0f;
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &value);
    return value;
}

// The OpenGL state every draw must leave as it found it, however it ends: the
// stack depths, the matrix mode, the bound program and buffer, and the switches
// a draw sets.
struct GlStacks {
    GLint attributes = 0;
    GLint clientAttributes = 0;
    GLint modelView = 0;
    GLint projection = 0;
    GLint matrixMode = 0;
    GLint program = 0;
    GLint arrayBuffer = 0;
    GLboolean blend = GL_FALSE;
    GLboolean depthWrites = GL_FALSE;
    GLboolean lighting = GL_FALSE;

    bool operator==(const GlStacks& o) const
    {
        return attributes == o.attributes && clientAttributes == o.clientAttributes &&
               modelView == o.modelView && projection == o.projection &&
               matrixMode == o.matrixMode && program == o.program &&
               arrayBuffer == o.arrayBuffer && blend == o.blend &&
               depthWrites == o.depthWrites && lighting == o.lighting;
    }
};

inline std::ostream& operator<<(std::ostream& out, const GlStacks& s)
{
    return out << "{attrib " << s.attributes << ", client attrib " << s.clientAttributes
               << ", modelview " << s.modelView << ", projection " << s.projection
               << ", matrix mode 0x" << std::hex << s.matrixMode << std::dec << ", program "
               << s.program << ", array buffer " << s.arrayBuffer << ", blend " << int(s.blend)
               << ", depth writes " << int(s.depthWrites) << ", lighting " << int(s.lighting)
               << "}";
}

inline GlStacks glStacks()
{
    GlStacks s;
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &s.attributes);
    glGetIntegerv(GL_CLIENT_ATTRIB_STACK_DEPTH, &s.clientAttributes);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.modelView);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &s.projection);
    glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
    glGetIntegerv(GL_CURRENT_PROGRAM, &s.program);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &s.arrayBuffer);
    s.blend = glIsEnabled(GL_BLEND);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthWrites);
    s.lighting = glIsEnabled(GL_LIGHTING);
    return s;
}

// Background is black; any colour channel set means something was drawn.
inline bool isClear(const Pixel& p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }
inline bool drawn(const Pixel& p) { return !isClear(p); }
inline bool drawn(int x, int y) { return drawn(pixel(x, y)); }

inline bool finite(const zqmesh::Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A cube of edge `size` standing on the plate with its foot centred at `at`.
inline std::shared_ptr<graph::MeshModel> cube(float size, const zqmesh::Vector3& at)
{
    auto model = std::make_shared<graph::MeshModel>(zqmesh::Simple3DObject::makeCube(size));
    model->translate(at, true);
    return model;
}

// The error a list compilation reports when graphics memory runs out.
inline unsigned int outOfMemory() { return GL_OUT_OF_MEMORY; }

// Installs a compile-time error check for one test and restores glGetError after.
class ErrorQueryGuard {
public:
    explicit ErrorQueryGuard(graph::RenderMesh::ErrorQuery query) { graph::RenderMesh::setErrorQuery(query); }
    ~ErrorQueryGuard() { graph::RenderMesh::setErrorQuery(nullptr); }
};

}  // namespace gltest

#endif
