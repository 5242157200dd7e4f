/*
 * Draws an angle mark for a rotation drag: a line along local +x and one at m_degree, both
 * m_radius long, joined by an arc of the fixed radius kArcRadius, all placed and turned by
 * beginRender. The setters skip changes within 0.001 and set m_needRebuild, and render computes
 * every vertex again at each call.
 */
#include "AngleArc.h"

#include <GL/gl.h>

#include <cassert>
#include <cmath>

#include "GlScope.h"
#include "Math.h"

namespace graph {

namespace {
// The arc is drawn at a fixed small radius so it reads as an angle mark, not a ring.
constexpr float kArcRadius = 5.0f;
constexpr float kArcStep = 2.0f * zqmesh::Math::deg2Rad;
}  // namespace

AngleShape::AngleShape(float radius, float degree) : m_radius(radius), m_degree(degree) {}

void AngleShape::setRadius(float radius)
{
    assert(radius > 0);
    if (std::fabs(radius - m_radius) <= 0.001)
        return;
    m_radius = radius;
    m_needRebuild = true;
}

void AngleShape::setDegree(float degree)
{
    if (std::fabs(degree - m_degree) <= 0.001)
        return;
    m_degree = degree;
    m_needRebuild = true;
}

void AngleShape::render()
{
    if (!m_show)
        return;
    // These scopes restore the line width, the enable flags and the matrix that beginRender
    // changes.
    const GlAttribScope attribs(GL_LINE_BIT | GL_ENABLE_BIT);
    const GlMatrixScope matrix;
    beginRender();
    const double theta = m_degree * zqmesh::Math::deg2Rad;
    const double r = m_radius;
    glBegin(GL_LINES);
    glVertex3d(0.0, 0.0, 0.0);
    glVertex3d(r, 0.0, 0.0);
    glVertex3d(0.0, 0.0, 0.0);
    glVertex3d(r * std::cos(theta), r * std::sin(theta), 0.0);
    glEnd();

    // The arc always runs upward from the smaller angle, so a negative sweep is drawn from theta
    // to 0. At 5 degrees the strip gets points at 0, 2 and 4 degrees, then the exact end.
    const double start = theta > 0.001 ? 0.0 : theta;
    const double end = theta > 0.001 ? theta : 0.0;
    glBegin(GL_LINE_STRIP);
    for (int i = 0;; ++i) {
        const double a = start + i * static_cast<double>(kArcStep);
        if (a >= end)
            break;
        glVertex3d(kArcRadius * std::cos(a), kArcRadius * std::sin(a), 0.0);
    }
    glVertex3d(kArcRadius * std::cos(end), kArcRadius * std::sin(end), 0.0);
    glEnd();
    endRender();
}

// The caller holds the scopes that undo this.
void AngleShape::beginRender()
{
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glLineWidth(3.0f);
    glColor4f(m_color.r, m_color.g, m_color.b, m_color.a);
    glTranslatef(m_position.x, m_position.y, m_position.z);
    glRotatef(m_rotation.x, 1.0f, 0.0f, 0.0f);
    glRotatef(m_rotation.y, 0.0f, 1.0f, 0.0f);
    glRotatef(m_rotation.z, 0.0f, 0.0f, 1.0f);
}

void AngleShape::endRender() {}

}  // namespace graph
