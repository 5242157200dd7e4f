/*
 * Draws one arrow: a line along local z from the origin to m_length - kConeLength, then a cone
 * from there to the tip. A length of 10 gives a shaft to 8 and a cone from 8 to 10. The GLU
 * quadric is made at the first draw, and again at a later draw if that failed.
 */
#include "Arrow.h"
#include "GlScope.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace graph {

namespace {
// The cone at the tip: 2 long, base radius 1.
constexpr float kConeLength = 2.0f;
}  // namespace

Arrow::Arrow(double length) : m_length(static_cast<float>(length)) {}

Arrow::~Arrow()
{
    if (m_quadric)
        gluDeleteQuadric(m_quadric);
}

void Arrow::render()
{
    if (!m_show)
        return;
    const GlMatrixScope matrix;
    beginRender();
    const float shaftEnd = m_length - kConeLength;
    glLineWidth(3.0f);
    glBegin(GL_LINES);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glVertex3f(0.0f, 0.0f, shaftEnd);
    glEnd();
    if (!m_quadric)
        m_quadric = gluNewQuadric();
    if (m_quadric) {
        glTranslatef(0.0f, 0.0f, shaftEnd);
        gluCylinder(m_quadric, 1.0, 0.0, kConeLength, 16, 1);
    }
    endRender();
}

// The caller holds the scopes that undo this.
void Arrow::beginRender()
{
    glTranslatef(m_position.x, m_position.y, m_position.z);
    glRotatef(m_rotation.x, 1.0f, 0.0f, 0.0f);
    glRotatef(m_rotation.y, 0.0f, 1.0f, 0.0f);
    glRotatef(m_rotation.z, 0.0f, 0.0f, 1.0f);
    const Color& c = m_highlight ? m_highlightColor : m_color;
    const GLfloat rgba[4] = {c.r, c.g, c.b, c.a};
    glColor4fv(rgba);
}

void Arrow::endRender() {}

}  // namespace graph
