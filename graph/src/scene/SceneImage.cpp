#include "Scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <memory>

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFramebufferObjectFormat>
#include <QOpenGLFunctions>

#include "GlScope.h"
#include "Model.h"
#include "PublicFunc.h"
#include "Log.h"

// The thumbnail of the models. Apart from SceneView.cpp because it needs the
// drawing bodies of the scene and its models.

namespace graph {

namespace {

// Draws into a framebuffer object of the requested size: the window's own
// back buffer is undefined while the window is hidden and cannot hold an
// image larger than the window.
class ThumbnailTarget {
public:
    ThumbnailTarget(int width, int height) : m_width(width), m_height(height)
    {
        m_context = QOpenGLContext::currentContext();
        if (!m_context || !QOpenGLFramebufferObject::hasOpenGLFramebufferObjects())
            return;
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        m_previous = static_cast<GLuint>(previous);

        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        format.setInternalTextureFormat(GL_RGBA8);
        // Smooth edges as on a multisampled window, resolved before reading.
        if (QOpenGLFramebufferObject::hasOpenGLFramebufferBlit())
            format.setSamples(4);
        m_draw.reset(new QOpenGLFramebufferObject(width, height, format));
        if (!m_draw->isValid() && format.samples() > 0) {
            format.setSamples(0);
            m_draw.reset(new QOpenGLFramebufferObject(width, height, format));
        }
        if (!m_draw->isValid()) {
            m_draw.reset();
            return;
        }
        m_draw->bind();
    }

    ~ThumbnailTarget()
    {
        if (!m_draw)
            return;
        // Back to what was bound before, also in Qt's own bookkeeping.
        m_draw->release();
        if (m_previous != m_context->defaultFramebufferObject())
            m_context->functions()->glBindFramebuffer(GL_FRAMEBUFFER, m_previous);
    }

    bool isValid() const { return static_cast<bool>(m_draw); }

    // Binds the framebuffer that holds the finished picture for reading.
    void bindForReading()
    {
        if (m_draw->format().samples() > 0) {
            QOpenGLFramebufferObjectFormat format;
            format.setInternalTextureFormat(GL_RGBA8);
            m_resolved.reset(new QOpenGLFramebufferObject(m_width, m_height, format));
            QOpenGLFramebufferObject::blitFramebuffer(m_resolved.get(), m_draw.get());
            m_resolved->bind();
        } else {
            m_draw->bind();
        }
    }

private:
    int m_width;
    int m_height;
    QOpenGLContext* m_context = nullptr;
    GLuint m_previous = 0;
    std::unique_ptr<QOpenGLFramebufferObject> m_draw;
    std::unique_ptr<QOpenGLFramebufferObject> m_resolved;
};

}  // namespace

QImage Scene::getModelImage(int width, int height, bool withSupports, float zoom, bool transparent)
{
    if (width <= 0 || height <= 0)
        return QImage();
    ThumbnailTarget target(width, height);
    if (!target.isValid()) {
        zqmesh::logText("Scene, no framebuffer object for a %ix%i thumbnail\n", width, height);
        return QImage();
    }

    {
        // The scene's state comes back however the drawing ends, the projection too.
        const GlAttribScope attribs(GL_ALL_ATTRIB_BITS);
        const GlMatrixScope modelView(GL_MODELVIEW);
        const GlMatrixScope projectionScope(GL_PROJECTION);
        glMatrixMode(GL_MODELVIEW);
        glDrawBuffer(GL_COLOR_ATTACHMENT0);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glEnable(GL_NORMALIZE);
        glEnable(GL_LINE_SMOOTH);
        glHint(GL_LINE_SMOOTH_HINT, GL_FASTEST);
        glEnable(GL_LIGHTING);
        glShadeModel(GL_SMOOTH);
        glEnable(GL_MULTISAMPLE);

        glClearColor(0.0f, 0.0f, 0.0f, transparent ? 0.0f : 1.0f);
        // A new framebuffer's contents are undefined, the stencil included.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glViewport(0, 0, width, height);

        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The view puts the eye one box diagonal L from the box centre, so the
        // models lie between L/2 and 3L/2 in front of it. Fixed clip planes
        // (1 to 1000 mm) would cut away most of a model larger than 0.66 m.
        double zNear = 1.0;
        double zFar = 1000.0;
        const zqmesh::AABB box = getBoundingBox(withSupports);
        const double diagonal = box.min.x <= box.max.x ? box.getSize().length() : 0.0;
        if (diagonal > 0.0 && std::isfinite(diagonal)) {
            zNear = 0.25 * diagonal;
            zFar = 2.0 * diagonal;
        }
        gluPerspective(45.0, static_cast<double>(width) / height, zNear, zFar);
        const zqmesh::Matrix4 view = getHomeviewMatrixForImage(withSupports);
        double projection[16];
        glGetDoublev(GL_PROJECTION_MATRIX, projection);

        // The models' extent in normalised device coordinates.
        const int unitViewport[4] = {-1, -1, 2, 2};
        zqmesh::AABB extent = zqmesh::AABB::invalid;
        for (const std::shared_ptr<Model>& model : m_models)
            extent.merge(model->projectionAABB(view, projection, unitViewport, withSupports));

        // Fit the models to the image, then apply the caller's zoom.
        float fit = 1.0f;
        float cx = 0.0f;
        float cy = 0.0f;
        if (extent.min.x <= extent.max.x && extent.min.y <= extent.max.y) {
            const float w = extent.max.x - extent.min.x;
            const float h = extent.max.y - extent.min.y;
            const float sx = w > 0.0f ? 2.0f / w : FLT_MAX;
            const float sy = h > 0.0f ? 2.0f / h : FLT_MAX;
            fit = std::min(sx, sy);
            if (fit == FLT_MAX)
                fit = 1.0f;
            cx = (extent.min.x + extent.max.x) * 0.5f;
            cy = (extent.min.y + extent.max.y) * 0.5f;
        }
        glLoadIdentity();
        glScalef(fit * zoom, fit * zoom, 1.0f);
        glTranslatef(-cx, -cy, 0.0f);
        glMultMatrixd(projection);

        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        initLight();
        double glView[16];
        PublicFunc::toGLMatrix(view, glView);
        glMultMatrixd(glView);

        renderModelForImage();
        if (withSupports)
            renderSupportForImage();

        glFinish();
    }

    target.bindForReading();
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    QImage image(width, height, transparent ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    glReadPixels(0, 0, width, height, transparent ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, image.bits());
    // OpenGL rows run bottom-up.
    return image.mirrored();
}

}  // namespace graph
