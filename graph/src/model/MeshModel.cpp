/*
 * Draws one mesh as a model and picks it. render() chooses between the gradual shader, the
 * floor-colour shader, a stencil outline pass and a line pass from the render mode, clip type,
 * display mode and error flag, always inside attribute and matrix scopes so GL state is restored.
 * The world box is computed from the mesh vertices under the full transformed matrix and cached
 * until marked stale. Error edges are compiled into a display list lazily on the first draw that
 * needs them, and the list is released whenever the points change. Picking carries the ray into
 * mesh space and the hit back out.
 */
#include "MeshModel.h"

#include <GL/gl.h>

#include <cfloat>
#include <cstdio>

#include "ColorManager.h"
#include "GlScope.h"
#include "PublicFunc.h"
#include "SceneHost.h"
#include "ShaderManager.h"
#include "Singleton.h"
#include "Support.h"
#include "base/Mesh.h"
#include "Log.h"

namespace graph {

namespace {

// Ambient and diffuse both take the colour, with black specular and zero shininess, giving a matte
// surface.
void setFrontMaterial(const Color& color)
{
    const GLfloat diffuse[4] = {color.r, color.g, color.b, color.a};
    const GLfloat specular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glMaterialfv(GL_FRONT, GL_AMBIENT, diffuse);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT, GL_SHININESS, 0.0f);
}

}  // namespace

// Marks the box stale so the first aabb() call computes it.
MeshModel::MeshModel(const std::shared_ptr<zqmesh::Mesh>& mesh) : m_renderMesh(mesh)
{
    needUpdateAABB();
}

// The enable_shared_from_this base is built fresh, so the copy gets its own weak self rather than
// the original's.
MeshModel::MeshModel(const MeshModel& other)
    : Model(other),
      std::enable_shared_from_this<MeshModel>(),
      m_renderMesh(other.m_renderMesh),
      m_errorEdgeList(other.m_errorEdgeList)
{
}

MeshModel::~MeshModel()
{
    zqmesh::logText("~Model\n");
    // Swapping with an empty vector frees the storage, which clear() alone need not do.
    std::vector<zqmesh::Vector3>().swap(m_errorEdges);
}

void MeshModel::render(ModelRenderMode mode, const zqmesh::AABB& box, ClipType clip,
                       float clipHeight, float alpha, ExtruderType extruder)
{
    // Without a scene nothing is drawn.
    if (!isVisible() || !m_scene) return;

    const zqmesh::AABB& world = aabb();
    // Tolerance 0.001: for clip height 5 and a box bottom at 4.9995, 4.9995 - 5 = -0.0005 >=
    // -0.001, so the model is skipped.
    if (clip == _CT_BELOW && world.min.z - clipHeight >= -0.001f) return;
    if (clip == _CT_ABOVE && world.max.z - clipHeight <= 0.001f) return;

    // The drawing functions leave the OpenGL state as they found it, also when
    // compiling the lists runs out of memory and throws.
    const GlAttribScope attribs;
    const GlMatrixScope matrix;
    beginRender(mode);
    ShaderManager* shaders = Singleton<ShaderManager>::instance();
    ColorManager* colors = Singleton<ColorManager>::instance();
    // Any one of these four conditions selects the shaded path; otherwise the display mode picks
    // outline or lines.
    const bool shaded =
        mode == _MRM_SHADED || mode == _MRM_GRADUAL || clip != _CT_NONE || m_displayMode == _DISP_SHADED;
    if (shaded) {
        const zqmesh::Matrix4 full = fullTransformedMatrix();
        if (mode == _MRM_GRADUAL) {
            // The scene box's z range gives the gradient its bottom and top.
            shaders->useGradualShader(full, box.min.z, box.max.z);
            // The scope exit releases the shader even if drawing throws.
            const auto release = makeScopeExit([shaders] { shaders->unuseGradualShader(); });
            m_renderMesh.render();
        } else if (clip != _CT_NONE || m_error != _EF_ERROR) {
            shaders->useColorOnFloorShader(colors->getTouchFloorSurfaceColor(), m_showSteep,
                                           colors->getSteepSurfaceColor(), m_steepSinValue, full,
                                           clip, alpha, clipHeight, showSliceBand());
            const auto release = makeScopeExit([shaders] { shaders->unuseColorOnFloorShader(); });
            prepareModelColor(extruder);
            m_renderMesh.render(full, clip, clipHeight);
        } else {
            renderShaderWithOutline(colors->getModelErrorColor());
            renderErrorEdge();
        }
    } else if (m_displayMode == _DISP_OUTLINE) {
        renderShaderWithOutline(colors->getModelOutlineColor());
    } else if (m_displayMode == _DISP_LINES) {
        renderOutline();
    }
    endRender();
}

// The caller holds the attribute and matrix scopes that undo this.
void MeshModel::beginRender(ModelRenderMode mode)
{
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    // With depth writes off, geometry drawn later behind this model is not hidden by it; colours
    // blend by alpha.
    if (mode == _MRM_TRANSLUCENT) {
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDepthMask(GL_TRUE);
    }
    // Applies the model matrix to the matrix the caller's scope pushed.
    glTransform(fullTransformedMatrix());
}

void MeshModel::endRender() { glDepthMask(GL_TRUE); }

Color MeshModel::prepareModelColor(ExtruderType extruder)
{
    const Color color = stateColor(extruder);
    setFrontMaterial(color);
    return color;
}

void MeshModel::renderShaderWithOutline(const Color& outline)
{
    ShaderManager* shaders = Singleton<ShaderManager>::instance();
    const ColorManager* colors = Singleton<ColorManager>::instance();

    const GlAttribScope attribs;
    glEnable(GL_LIGHTING);
    // Stencil is cleared to 0; with the ops below, every filled fragment writes 1 whether it
    // passes the depth test or not, marking the whole silhouette.
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 0xFFFF);
    glStencilOp(GL_KEEP, GL_REPLACE, GL_REPLACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

    shaders->useColorOnFloorShader(colors->getTouchFloorSurfaceColor(), m_showSteep,
                                   colors->getSteepSurfaceColor(), m_steepSinValue,
                                   fullTransformedMatrix(), _CT_NONE, 0.0f, 0.0f,
                                   showSliceBand());
    {
        const auto release = makeScopeExit([shaders] { shaders->unuseColorOnFloorShader(); });
        prepareModelColor(_ET_NONE);
        m_renderMesh.render();
    }

    // Only the outer half of each thick edge line lies outside the stencilled silhouette.
    glDisable(GL_LIGHTING);
    // Lines are drawn only where the stencil is not 1, that is, outside the filled silhouette.
    glStencilFunc(GL_NOTEQUAL, 1, 0xFFFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glLineWidth(3.0f);
    glColor4f(outline.r, outline.g, outline.b, outline.a);
    m_renderMesh.render();
}

void MeshModel::renderOutline()
{
    const GlAttribScope attribs;
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2.5f, -2.5f);
    glEnable(GL_CULL_FACE);
    // Back faces are culled so only edges of front-facing triangles are drawn.
    glCullFace(GL_BACK);
    glDisable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glLineWidth(3.0f);
    m_renderMesh.render();
}

void MeshModel::renderErrorEdge()
{
    const Color& color = Singleton<ColorManager>::instance()->getModelErrorColor();
    glColor4f(color.r, color.g, color.b, color.a);
    const GlAttribScope attribs;
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glLineWidth(2.0f);
    // Compiled once while the name is no live list; after a release the name is 0, glIsList(0) is
    // false, and the next draw recompiles. With no points no list is made and nothing is drawn.
    if (!m_errorEdges.empty() && !glIsList(m_errorEdgeList)) {
        m_errorEdgeList = glGenLists(1);
        glNewList(m_errorEdgeList, GL_COMPILE);
        glBegin(GL_LINES);
        for (const zqmesh::Vector3& p : m_errorEdges) glVertex3fv(&p.x);
        glEnd();
        glEndList();
    }
    if (glIsList(m_errorEdgeList)) glCallList(m_errorEdgeList);
}

void MeshModel::releaseErrorEdgeList()
{
    // Queued when no context is current (a repair on the loading thread). A freed
    // name may come back for another list: never call it as ours.
    std::vector<unsigned int> names = {m_errorEdgeList};
    RenderMesh::destoryDisplayList(names);
    m_errorEdgeList = 0;
}

void MeshModel::setErrorEdges(const std::vector<zqmesh::Vector3>& points)
{
    // Releasing first makes the next renderErrorEdge compile the new points instead of calling the
    // old list.
    releaseErrorEdgeList();
    m_errorEdges = points;
}

void MeshModel::clearErrorEdges()
{
    releaseErrorEdgeList();
    m_errorEdges.clear();
}

void MeshModel::updateMesh()
{
    // The mesh's local box is refreshed, the GPU buffer reuploaded, then the world box marked
    // stale.
    m_renderMesh.m_mesh->updateBoundingBox();
    m_renderMesh.uploadBuffer();
    needUpdateAABB();
}

void MeshModel::renderForImage()
{
    if (!isVisible()) return;
    const GlAttribScope attribs;
    const GlMatrixScope matrix;
    // _MRM_NORMAL keeps depth writes on and blending off.
    beginRender(_MRM_NORMAL);
    ShaderManager* shaders = Singleton<ShaderManager>::instance();
    shaders->useFloorClipShader(fullTransformedMatrix());
    const auto release = makeScopeExit([shaders] { shaders->unuseFloorClipShader(); });
    // Colour comes from the extruder alone, not from stateColor(), so selection or highlight
    // states do not show in the image.
    setFrontMaterial(Singleton<ColorManager>::instance()->getModelColor(m_extruder));
    m_renderMesh.render();
    endRender();
}

void MeshModel::renderSupportForImage()
{
    for (const std::shared_ptr<Support>& support : m_supports)
        if (support) support->renderForImage();
}

bool MeshModel::isUnrenderable() const { return m_renderMesh.m_unrenderable; }

const zqmesh::AABB& MeshModel::aabb() const
{
    // During a drag translate() keeps the cached box exact; skip the full pass.
    if (m_needUpdateAABB && !SceneHost::process().isDrag()) {
        // A full pass over every vertex under the full matrix, cost linear in the vertex count.
        m_aabb = PublicFunc::calcAABB(m_renderMesh.m_mesh->m_vertices, fullTransformedMatrix());
        m_needUpdateAABB = false;
    }
    return m_aabb;
}

zqmesh::AABB MeshModel::projectionAABB(const zqmesh::Matrix4& view, const double* projection,
                                       const int* viewport, bool withSupports) const
{
    zqmesh::AABB box = PublicFunc::calcProjectionAABB(m_renderMesh.m_mesh, fullTransformedMatrix(),
                                                      view, projection, viewport);
    if (withSupports) mergeSupportProjections(box, view, projection, viewport);
    return box;
}

// The mesh's local box centre, untransformed, unlike BindModel's world-space centre.
zqmesh::Vector3 MeshModel::modelCenter() const { return m_renderMesh.m_mesh->m_aabb.getCenter(); }

std::shared_ptr<Model> MeshModel::duplicate() const
{
    return duplicateWithSupports([this] { return std::make_shared<MeshModel>(*this); });
}

bool MeshModel::pointPick(PickInfo& info, const zqmesh::Ray& ray)
{
    const zqmesh::Matrix4 m = fullTransformedMatrix();
    // Inverting the full matrix carries the ray into mesh coordinates, where the render mesh tests
    // its triangles.
    const zqmesh::Ray local = PublicFunc::transformRay(ray, m.inverse());
    std::vector<RenderMesh::PickResult> hits;
    if (!m_renderMesh.pointPick(local, hits)) return false;

    for (const RenderMesh::PickResult& hit : hits) {
        const zqmesh::Vector3 point = m * hit.point;
        // Hits cut away by the clip height let the surface behind them be picked.
        if (point.z - m_clipPlane < -0.01f) continue;
        info.support.reset();
        info.distance = hit.distance;
        info.point = point;
        // The normal matrix keeps normals perpendicular under non-uniform scaling; a zero-length
        // result is left unnormalised.
        zqmesh::Vector3 normal = PublicFunc::getNormalMatrix(m) * hit.normal;
        if (normal.length() > 0.0f) normal.normalise();
        info.normal = normal;
        zqmesh::Triangle triangle = m_renderMesh.m_mesh->getTriangle(hit.index);
        triangle.transform(m);
        info.triangle = triangle;
        // The scene fills `object` with the top-level model; the hit model itself
        // (a group member when grouped) is reported here.
        info.model = weak_from_this().lock();
        return true;
    }
    return false;
}

bool MeshModel::pointPickSupport(PickInfo& info, const zqmesh::Ray& ray)
{
    return pointPickOwnSupports(info, ray);
}

bool MeshModel::rectanglePick(const zqmesh::Vector2& p1, const zqmesh::Vector2& p2,
                              const zqmesh::Matrix4& view, const double* projection,
                              const int* viewport)
{
    // The model matrix is folded into the view so the render mesh projects its own vertices in one
    // step.
    return m_renderMesh.rectanglePick(view * fullTransformedMatrix(), projection, viewport, p1, p2);
}

bool MeshModel::rectanglePickSupport(std::vector<PickInfo>& out, const zqmesh::Vector2& p1,
                                     const zqmesh::Vector2& p2, const zqmesh::Matrix4& view,
                                     const double* projection, const int* viewport)
{
    return rectanglePickOwnSupports(out, p1, p2, view, projection, viewport);
}

}  // namespace graph
