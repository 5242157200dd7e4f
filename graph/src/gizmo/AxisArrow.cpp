/*
 * Shows a translation drag as up to three arrows from m_origin, one for each axis that moved, each
 * as long as the move along it. render updates visibility and lengths only when m_needRebuild is
 * set. It then draws all six arrows inside one translation to the origin, and the hidden ones
 * return at once.
 */
#include "AxisArrow.h"
#include "GlScope.h"

#include <GL/gl.h>

#include <cmath>

namespace graph {

namespace {

void setArrow(Arrow& arrow, const zqmesh::Vector3& rotation, const Color& color)
{
    arrow.m_length = 1.0f;
    arrow.m_position = zqmesh::Vector3();
    arrow.m_rotation = rotation;
    arrow.m_color = color;
}

// Shows the arrow of the side the offset component points to, as long as the move.
void showAxis(float c, Arrow& positive, Arrow& negative)
{
    if (c > 0.001f) {
        positive.m_show = true;
        positive.m_length = std::fabs(c);
    } else if (c < -0.001f) {
        negative.m_show = true;
        negative.m_length = std::fabs(c);
    }
}

}  // namespace

AxisArrow::AxisArrow(const zqmesh::Vector3& a, const zqmesh::Vector3& b)
    : m_origin(b),
      m_offset(a),
      m_xPositiveArrow(1.0),
      m_xNegativeArrow(1.0),
      m_yPositiveArrow(1.0),
      m_yNegativeArrow(1.0),
      m_zPositiveArrow(1.0),
      m_zNegativeArrow(1.0)
{
    // Called in the body, once the colour fields have their values, because setArrow copies them.
    initArrows();
}

void AxisArrow::initArrows()
{
    // Each arrow points along its own +z, and these turns set its direction: +90 about y gives +x,
    // -90 about x gives +y, and 180 about x gives -z.
    setArrow(m_xPositiveArrow, zqmesh::Vector3(0.0f, 90.0f, 0.0f), m_xColor);
    setArrow(m_xNegativeArrow, zqmesh::Vector3(0.0f, -90.0f, 0.0f), m_xColor);
    setArrow(m_yPositiveArrow, zqmesh::Vector3(-90.0f, 0.0f, 0.0f), m_yColor);
    setArrow(m_yNegativeArrow, zqmesh::Vector3(90.0f, 0.0f, 0.0f), m_yColor);
    setArrow(m_zPositiveArrow, zqmesh::Vector3(0.0f, 0.0f, 0.0f), m_zColor);
    setArrow(m_zNegativeArrow, zqmesh::Vector3(180.0f, 0.0f, 0.0f), m_zColor);
}

// All six are hidden first so no arrow from an earlier offset stays. An offset of (5, -3, 0) then
// shows +x with length 5 and -y with length 3.
void AxisArrow::updateArrows()
{
    for (Arrow* arrow : {&m_xPositiveArrow, &m_xNegativeArrow, &m_yPositiveArrow,
                         &m_yNegativeArrow, &m_zPositiveArrow, &m_zNegativeArrow})
        arrow->m_show = false;
    showAxis(m_offset.x, m_xPositiveArrow, m_xNegativeArrow);
    showAxis(m_offset.y, m_yPositiveArrow, m_yNegativeArrow);
    showAxis(m_offset.z, m_zPositiveArrow, m_zNegativeArrow);
}

void AxisArrow::render()
{
    if (!m_dragging)
        return;
    if (m_needRebuild) {
        updateArrows();
        m_needRebuild = false;
    }
    const GlMatrixScope matrix;
    const GlAttribScope attribs(GL_CURRENT_BIT | GL_LINE_BIT | GL_ENABLE_BIT);
    beginRender();
    m_xPositiveArrow.render();
    m_xNegativeArrow.render();
    m_yPositiveArrow.render();
    m_yNegativeArrow.render();
    m_zPositiveArrow.render();
    m_zNegativeArrow.render();
    endRender();
}

// The caller holds the scopes that undo this.
void AxisArrow::beginRender()
{
    glLineWidth(2.0f);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glTranslatef(m_origin.x, m_origin.y, m_origin.z);
}

void AxisArrow::endRender() {}

}  // namespace graph
