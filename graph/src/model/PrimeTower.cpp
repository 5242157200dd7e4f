#include "PrimeTower.h"

#include <GL/gl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "ColorManager.h"
#include "GlScope.h"
#include "PublicFunc.h"
#include "SceneHost.h"
#include "ShaderManager.h"
#include "Simple3DObject.h"
#include "Singleton.h"
#include "base/Matrix3.h"
#include "base/Matrix4.h"
#include "base/Mesh.h"

namespace graph {

namespace {

zqmesh::Matrix4 placement(const zqmesh::Vector2& position)
{
    return zqmesh::Matrix4::translation(zqmesh::Vector3(position.x, position.y, 0.0f));
}

}  // namespace

PrimeTower::PrimeTower(SceneHost* scene) : m_scene(scene) {}

void PrimeTower::render(float alpha)
{
    if (!isVisible())
        return;
    const bool translucent = alpha - 1.0f < -0.001f;
    updateMesh();
    const GlMatrixScope matrix;
    const GlAttribScope attribs(GL_CURRENT_BIT | GL_LINE_BIT | GL_ENABLE_BIT);
    beginRender(translucent);

    const Color c = renderColor();
    const GLfloat material[4] = {c.r, c.g, c.b, alpha};
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, material);

    // The floor colour marks the faces resting on the plate; -FLT_MAX as clip
    // height cuts nothing away, the clip path only carries the alpha through.
    ShaderManager* shaders = Singleton<ShaderManager>::instance();
    shaders->useColorOnFloorShader(Singleton<ColorManager>::instance()->getTouchFloorSurfaceColor(),
                                   false, c, 1.0f, placement(m_position),
                                   translucent ? _CT_ABOVE : _CT_NONE, alpha, -FLT_MAX, false);
    const auto release = makeScopeExit([shaders] { shaders->unuseColorOnFloorShader(); });
    m_mesh.render();
    endRender();
}

void PrimeTower::updateMesh()
{
    if (!m_needUpdateMesh)
        return;
    // The skirt rises tan 5 degrees per millimetre of edge difference, never above
    // the tower. Equal sizes give 0: no skirt, which the mesh maker builds without
    // flare (its inner floor then keeps the base width less the wall) instead of
    // dividing by the zero skirt height.
    const float baseHeight = std::min(m_height, std::fabs(m_baseSize - m_size) * tan5);
    m_mesh.setMesh(zqmesh::Simple3DObject::makeHollowCuboidWithBase(m_size, m_baseSize, m_height,
                                                                   baseHeight, m_thickness));
    m_needUpdateMesh = false;
}

// The caller's scopes save the matrix and only the current, line and enable
// groups: depth writes and the blend function stay as set here until the scene
// pops its own attributes.
void PrimeTower::beginRender(bool translucent)
{
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    if (translucent) {
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDepthMask(GL_TRUE);
    }
    glTranslatef(m_position.x, m_position.y, 0.0f);
}

// The caller's scopes pop what was pushed for the draw.
void PrimeTower::endRender() {}

Color PrimeTower::renderColor() const
{
    ColorManager* colors = Singleton<ColorManager>::instance();
    if (m_error)
        return colors->m_supportPreviewErrorColor;
    // The preview tower has no scene of its own but is drawn in the one scene.
    const SceneHost& scene = m_scene ? *m_scene : SceneHost::process();
    if (scene.renderMode() == _RM_PRIME_TOWER)
        return (m_status & _RS_HOVER) ? colors->towerHoverColor(m_extruder)
                                      : colors->towerEditColor(m_extruder);
    return colors->towerColor(m_extruder);
}

void PrimeTower::setVisible(bool visible)
{
    if (visible == isVisible())
        return;
    // Hiding a tower changes the project as much as showing one: raise the
    // unsaved state while the tower is still visible, showing after it is.
    if (visible) {
        show();
        needResave();
    } else {
        needResave();
        hide();
    }
}

void PrimeTower::setExtruder(ExtruderType extruder)
{
    if (extruder == m_extruder)
        return;
    m_extruder = extruder;
    needResave();
}

ExtruderType PrimeTower::extruder() const
{
    return m_extruder;
}

void PrimeTower::setError(bool error)
{
    if (error == m_error)
        return;
    m_error = error;
    needUpdate();
}

bool PrimeTower::isError() const
{
    return m_error;
}

void PrimeTower::setSize(float size)
{
    if (size == m_size)
        return;
    m_size = size;
    needUpdateMesh();
    needResave();
}

void PrimeTower::setBaseSize(float baseSize)
{
    if (baseSize == m_baseSize)
        return;
    m_baseSize = baseSize;
    needUpdateMesh();
    needResave();
}

void PrimeTower::setThickness(float thickness)
{
    if (thickness == m_thickness)
        return;
    m_thickness = thickness;
    needUpdateMesh();
    needResave();
}

void PrimeTower::setHeight(float height)
{
    if (height == m_height)
        return;
    m_height = height;
    needUpdateMesh();
}

void PrimeTower::setPosition(const zqmesh::Vector2& position)
{
    m_position = position;
    needResave();
}

float PrimeTower::size() const
{
    return m_size;
}

float PrimeTower::baseSize() const
{
    return m_baseSize;
}

float PrimeTower::thickness() const
{
    return m_thickness;
}

float PrimeTower::height() const
{
    return m_height;
}

zqmesh::Vector2 PrimeTower::position() const
{
    return m_position;
}

PrimeTowerData PrimeTower::data() const
{
    PrimeTowerData data;
    data.visible = isVisible();
    data.size = size();
    data.baseSize = baseSize();
    data.thickness = thickness();
    data.extruder = extruder();
    data.position = m_position;
    return data;
}

void PrimeTower::needUpdateMesh()
{
    if (m_needUpdateMesh)
        return;
    m_needUpdateMesh = true;
    needUpdate();
}

void PrimeTower::needUpdate()
{
    if (m_scene)
        m_scene->needRerender(_UT_PRIME_TOWER);
}

void PrimeTower::needResave()
{
    if (m_scene && isVisible())
        m_scene->setDirty(true);
}

std::shared_ptr<PrimeTower> PrimeTower::duplicate() const
{
    return std::make_shared<PrimeTower>(*this);
}

bool PrimeTower::pointPick(PickInfo& info, const zqmesh::Ray& ray)
{
    info.distance = FLT_MAX;
    const zqmesh::Matrix4 m = placement(m_position);
    std::vector<RenderMesh::PickResult> hits;
    if (!m_mesh.pointPick(PublicFunc::transformRay(ray, m.inverse()), hits))
        return false;
    const RenderMesh::PickResult& nearest = hits.front();
    info.distance = nearest.distance;
    info.point = m * nearest.point;
    info.normal = PublicFunc::getNormalMatrix(m) * nearest.normal;
    return true;
}

}  // namespace graph
