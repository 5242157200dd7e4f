/*
 * Holds one triangle and draws it as a red outline with immediate-mode OpenGL. The constructors
 * and setTriangle either take the normal as given or compute it from the corners. render draws
 * nothing while m_show is false. Otherwise it saves the matrix and all attributes in scopes, so
 * the lighting, line width and colour that beginRender sets are restored when render returns.
 */
#include "VisualTriangle.h"
#include "GlScope.h"

#include <GL/gl.h>

namespace graph {

VisualTriangle::VisualTriangle() = default;

VisualTriangle::VisualTriangle(const zqmesh::Vector3& p0, const zqmesh::Vector3& p1,
                               const zqmesh::Vector3& p2)
    : m_triangle(p0, p1, p2)
{
    m_triangle.calculateNormal();
}

VisualTriangle::VisualTriangle(const zqmesh::Vector3& normal, const zqmesh::Vector3& p0,
                               const zqmesh::Vector3& p1, const zqmesh::Vector3& p2)
    : m_triangle(normal, p0, p1, p2)
{
}

VisualTriangle::VisualTriangle(const zqmesh::Triangle& triangle) : m_triangle(triangle) {}

// The normal is copied as given and not recomputed, even if it does not match the corners.
void VisualTriangle::setTriangle(const zqmesh::Triangle& triangle)
{
    m_triangle.normal = triangle.normal;
    for (int i = 0; i < 3; ++i)
        m_triangle.vertices[i] = triangle.vertices[i];
}

void VisualTriangle::setTriangle(const zqmesh::Vector3& p0, const zqmesh::Vector3& p1,
                                 const zqmesh::Vector3& p2)
{
    m_triangle.vertices[0] = p0;
    m_triangle.vertices[1] = p1;
    m_triangle.vertices[2] = p2;
    m_triangle.calculateNormal();
}

void VisualTriangle::render()
{
    if (!m_show)
        return;
    const GlMatrixScope matrix;
    const GlAttribScope attribs(GL_ALL_ATTRIB_BITS);
    beginRender();
    // A line loop closes the outline, drawing the edge from the third corner back to the first
    // without repeating a vertex.
    glBegin(GL_LINE_LOOP);
    for (const zqmesh::Vector3& v : m_triangle.vertices)
        glVertex3f(v.x, v.y, v.z);
    glEnd();
    endRender();
}

// The caller holds the scopes that undo this.
void VisualTriangle::beginRender()
{
    glDisable(GL_LIGHTING);
    glLineWidth(1.5f);
    glColor3f(1.0f, 0.0f, 0.0f);
}

void VisualTriangle::endRender() {}

}  // namespace graph
