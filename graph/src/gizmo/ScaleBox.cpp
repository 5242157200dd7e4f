/*
 * Draws the scale box as a white wire frame of twelve lines, with lighting and blending off and
 * depth testing on. Nothing is drawn while m_show is false.
 */
#include "ScaleBox.h"
#include "GlScope.h"

#include <GL/gl.h>

namespace graph {

// The default box is a degenerate point at the origin until m_box is set.
ScaleBox::ScaleBox() : m_box(zqmesh::Vector3(), zqmesh::Vector3()) {}

ScaleBox::ScaleBox(const zqmesh::AABB& box) : m_box(box) {}

ScaleBox::ScaleBox(const zqmesh::Vector3& min, const zqmesh::Vector3& max) : m_box(min, max) {}

void ScaleBox::render()
{
    if (!m_show)
        return;
    const GlAttribScope attribs(GL_CURRENT_BIT | GL_LINE_BIT | GL_ENABLE_BIT);
    const GlMatrixScope matrix;
    beginRender();
    const zqmesh::Vector3& lo = m_box.min;
    const zqmesh::Vector3& hi = m_box.max;
    glBegin(GL_LINES);
    // At each z level, the four edges of that face are sent as vertex pairs for GL_LINES.
    for (float z : {lo.z, hi.z}) {
        glVertex3f(lo.x, lo.y, z);
        glVertex3f(lo.x, hi.y, z);
        glVertex3f(lo.x, hi.y, z);
        glVertex3f(hi.x, hi.y, z);
        glVertex3f(hi.x, hi.y, z);
        glVertex3f(hi.x, lo.y, z);
        glVertex3f(hi.x, lo.y, z);
        glVertex3f(lo.x, lo.y, z);
    }
    // The four corners are joined from lo.z to hi.z.
    for (float x : {lo.x, hi.x}) {
        for (float y : {lo.y, hi.y}) {
            glVertex3f(x, y, lo.z);
            glVertex3f(x, y, hi.z);
        }
    }
    glEnd();
    endRender();
}

// The caller holds the scopes that undo this.
void ScaleBox::beginRender()
{
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glLineWidth(2.0f);
    glColor3f(1.0f, 1.0f, 1.0f);
}

void ScaleBox::endRender() {}

}  // namespace graph
