#include "Scene.h"

#include <GL/gl.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <typeinfo>

#include "BaseFrame.h"
#include "Camera.h"
#include "CutPlane.h"
#include "GcodeModel.h"
#include "GlScope.h"
#include "Light.h"
#include "Model.h"
#include "ModelManipulation.h"
#include "PrimeTower.h"
#include "PublicFunc.h"
#include "RenderMesh.h"
#include "SlcModel.h"
#include "Support.h"

// Drawing of one frame of the 3D view with the fixed-function pipeline. Apart
// from Scene.cpp because it needs the drawing bodies of everything in the
// scene (models, supports, towers, gizmo, cut plane, G-code preview).

namespace graph {

namespace {

// Below this a height counts as the plate: towers have nothing to stand beside.
constexpr float kHeightEpsilon = 0.001f;

bool isTranslucent(float alpha)
{
    return alpha - 1.0f < -0.001f;
}

// The tower being placed, faint and as high as the models; like the scene's
// own towers it has nothing to stand beside in an empty scene.
void renderPreviewTower(const Scene& scene)
{
    const float height = scene.getBoundingBox(true).max.z;
    if (!scene.m_previewPrimeTower || height <= kHeightEpsilon)
        return;
    scene.m_previewPrimeTower->setHeight(height);
    scene.m_previewPrimeTower->render(0.2f);
}

}  // namespace

void Scene::render()
{
    // Buffers and lists released on threads without a context can only go here.
    RenderMesh::deletePending();

    glGetError();  // an error of earlier drawing is not this frame's
    glClearColor(0.83f, 0.88f, 0.92f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    renderBackground();

    // Undone however the frame ends: a model running out of graphics memory
    // throws through here to the view.
    const GlAttribScope attribs(GL_ALL_ATTRIB_BITS);
    beginRender();

    if (m_renderMode == _RM_GCODE) {
        {
            const GlMatrixScope matrix;
            transform(m_frameMatrix);
            if (m_gcodeModel)
                m_gcodeModel->render(1.0f, false);
        }
        renderFrame();
        if (m_frameMode != _FM_SINGLE && m_gcodeModel) {
            const GlMatrixScope matrix;
            transform(m_secondFrameMatrix);
            m_gcodeModel->render(0.3f, true);
        }
    } else {
        const zqmesh::AABB box = getBoundingBox(true);
        const ExtruderType extruder = m_frameMode != _FM_SINGLE ? _ET_RIGHT : _ET_NONE;
        {
            const GlMatrixScope matrix;
            transform(m_frameMatrix);
            renderModel(true, box, 1.0f, extruder);

            if (m_renderMode == _RM_MODEL) {
                if (m_modelManipulation)
                    m_modelManipulation->render();
                renderVisualTriangle();
            } else if (m_renderMode == _RM_PRIME_TOWER) {
                renderPrimeTower(1.0f);
            } else if (m_renderMode == _RM_SUPPORT) {
                renderPreviewSupport(true, box);
            }
        }

        // Translucent objects last, so that the opaque ones show through them.
        {
            const GlMatrixScope matrix;
            transform(m_frameMatrix);
            if (m_renderMode == _RM_PRIME_TOWER) {
                renderPreviewTower(*this);
            } else if (m_renderMode == _RM_SUPPORT) {
                renderModel(true, box, 0.3f, extruder);
            } else if (m_renderMode == _RM_MODEL) {
                if (m_cutPlane)
                    m_cutPlane->render();
                renderPrimeTower(0.6f);
            }
        }

        if (m_frameMode != _FM_SINGLE) {
            const GlMatrixScope matrix;
            transform(m_secondFrameMatrix);
            renderModel(false, box, 1.0f, _ET_LEFT);
            if (m_renderMode == _RM_MODEL) {
                renderPrimeTower(0.3f);
                renderVisualTriangle();
            } else if (m_renderMode == _RM_PRIME_TOWER) {
                renderPrimeTower(0.2f);
                renderPreviewTower(*this);
            } else if (m_renderMode == _RM_SUPPORT) {
                renderPreviewSupport(false, box);
                renderModel(false, box, 0.3f, _ET_LEFT);
            }
        }
        renderFrame();
    }

    endRender();
    m_updateType = _UT_NONE;
}

// The frame's state, inside the attribute scope render() holds; the frame has
// been cleared and its background drawn before.
void Scene::beginRender()
{
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_NORMALIZE);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_FASTEST);
    glEnable(GL_LIGHTING);
    glShadeModel(GL_FLAT);
    glEnable(GL_MULTISAMPLE);

    setFrustum();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Before any view transform, so the light stays fixed relative to the viewer.
    initLight();
    if (m_camera)
        transform(m_camera->getViewMatrix());
    transform(getViewMatrix());
}

void Scene::endRender() { glFlush(); }

void Scene::renderBackground()
{
    // The background changes no state the caller sees.
    const GlAttribScope attribs(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);

    GLint matrixMode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    const auto restoreMode =
        makeScopeExit([matrixMode] { glMatrixMode(static_cast<GLenum>(matrixMode)); });
    const GlMatrixScope projection(GL_PROJECTION);
    glLoadIdentity();
    const GlMatrixScope modelView(GL_MODELVIEW);
    glLoadIdentity();

    // A dark vertical gradient, lighter at the top.
    glBegin(GL_QUADS);
    glColor3f(0.145f, 0.157f, 0.2f);
    glVertex3f(-1.0f, 1.0f, -1.0f);
    glVertex3f(1.0f, 1.0f, -1.0f);
    glColor3f(0.067f, 0.075f, 0.102f);
    glVertex3f(1.0f, -1.0f, -1.0f);
    glVertex3f(-1.0f, -1.0f, -1.0f);
    glEnd();
}

void Scene::initLight()
{
    if (!m_light)
        return;
    // w = 0: a directional light.
    const GLfloat position[4] = {m_light->m_position.x, m_light->m_position.y, m_light->m_position.z, 0.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, m_light->m_ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, m_light->m_diffuse);
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_LIGHT0);
    const GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 1.0f);
}

void Scene::transform(const zqmesh::Matrix4& m)
{
    double glMatrix[16];
    PublicFunc::toGLMatrix(m, glMatrix);
    glMultMatrixd(glMatrix);
}

void Scene::renderFrame()
{
    if (m_baseFrame)
        m_baseFrame->render();
}

void Scene::renderModel(bool first, const zqmesh::AABB& box, float alpha, ExtruderType extruder)
{
    if (m_models.empty())
        return;

    if (m_renderMode == _RM_SUPPORT) {
        // A clip height on the bottom or the top of the models clips nothing.
        float clipHeight = m_clipHeight;
        if (std::fabs(box.min.z - m_clipHeight) <= 0.001f)
            clipHeight = -FLT_MAX;
        else if (std::fabs(box.max.z - m_clipHeight) <= 0.001f)
            clipHeight = FLT_MAX;
        const bool translucent = isTranslucent(alpha);
        const ModelRenderMode mode = (!first || translucent) ? _MRM_TRANSLUCENT : _MRM_NORMAL;
        if (!first)
            alpha *= 0.5f;
        // Opaque above the clip height, translucent below it.
        const ClipType clip = translucent ? _CT_BELOW : _CT_ABOVE;
        for (const std::shared_ptr<Model>& model : m_models) {
            model->render(mode, box, clip, clipHeight, alpha, extruder);
            model->renderSupport(mode, box, clip, -FLT_MAX, alpha, extruder);
        }
    } else {
        if (!first)
            alpha *= 0.5f;
        const ModelRenderMode mode = first ? (m_gradualColor ? _MRM_GRADUAL : _MRM_NORMAL) : _MRM_TRANSLUCENT;
        renderModel(first ? _CT_NONE : _CT_ABOVE, -FLT_MAX, mode, box, alpha, extruder);
    }

    renderAABB();
}

void Scene::renderModel(ClipType clip, float clipHeight, ModelRenderMode mode, const zqmesh::AABB& box, float alpha,
                        ExtruderType extruder)
{
    for (const std::shared_ptr<Model>& model : m_models) {
        const Model& kind = *model;
        // Slice-layer models are drawn faint: their layers would hide the rest.
        const float a = typeid(kind) == typeid(SlcModel) ? alpha / 5.0f : alpha;
        model->render(mode, box, clip, clipHeight, a, extruder);
        model->renderSupport(mode, box, clip, clipHeight, a, extruder);
    }
}

void Scene::renderPrimeTower(float alpha)
{
    const float height = getBoundingBox(true).max.z;
    if (height <= kHeightEpsilon)
        return;
    for (const std::shared_ptr<PrimeTower>& tower : {m_primeTower, m_secondPrimeTower}) {
        if (!tower || !tower->isVisible())
            continue;
        tower->setError(isPrimeTowerOutofFrame(tower));
        tower->setHeight(height);
        tower->render(alpha);
    }
}

void Scene::renderPreviewSupport(bool first, const zqmesh::AABB& box)
{
    if (m_renderMode != _RM_SUPPORT || !m_previewSupport)
        return;
    m_previewSupport->render(_MRM_SHADED, box, first ? _CT_NONE : _CT_ABOVE, -FLT_MAX, first ? 1.0f : 0.5f,
                             _ET_NONE);
}

void Scene::renderVisualTriangle()
{
    if (m_facetHighlight && m_pickedFacet.m_show && m_pickedFacet.m_model)
        m_pickedFacet.render();
}

void Scene::renderAABB()
{
    // The box marks would lag behind a model being dragged.
    if (m_drag)
        return;
    for (const std::shared_ptr<Model>& model : m_models)
        model->renderAABB();
}

void Scene::renderSupport(ModelRenderMode mode, const zqmesh::AABB& box)
{
    for (const std::shared_ptr<Model>& model : m_models)
        model->renderSupport(mode, box, _CT_NONE, FLT_MAX, 1.0f, _ET_NONE);
}

void Scene::renderModelForImage()
{
    for (const std::shared_ptr<Model>& model : m_models)
        model->renderForImage();
}

void Scene::renderSupportForImage()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const std::shared_ptr<Model>& model : m_models)
        model->renderSupportForImage();
}

}  // namespace graph
