#include "GcodeDrawUnit_1_4.h"

#include <GL/gl.h>

#include <QOpenGLContext>

#include "GcodePath.h"
#include "GlScope.h"

namespace graph {

unsigned int GcodeDrawUnit_1_4::s_displayListId = 0;
unsigned int GcodeDrawUnit_1_4::s_retractionID = 0;

namespace {

// The four long sides of a bar along x from x0 to x1, half size `r` across,
// as one triangle strip without end caps.
void drawBar(float x0, float x1, float r)
{
    const GLfloat vertices[] = {
        x1, -r, -r,  x0, -r, -r,  x1, r, -r,  x0, r, -r,
        x1, r,  r,   x0, r,  r,   x1, -r, r,  x0, -r, r,
    };
    const GLfloat normals[] = {
        0, -1, 0,  0, -1, 0,  0, 0, -1,  0, 0, -1,
        0, 1,  0,  0, 1,  0,  0, 0, 1,   0, 0, 1,
    };
    const GLubyte indices[] = {0, 1, 2, 3, 4, 5, 6, 7, 0, 1};
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    glNormalPointer(GL_FLOAT, 0, normals);
    glDrawElements(GL_TRIANGLE_STRIP, 10, GL_UNSIGNED_BYTE, indices);
}

}  // namespace

GcodeDrawUnit_1_4::GcodeDrawUnit_1_4(const GcodePath& path)
{
    for (int i = 0; i < 16; ++i) m_matrix[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    if (path.m_structure == _GS_RETRACTION) {
        m_matrix[12] = path.m_from.x;
        m_matrix[13] = path.m_from.y;
        m_matrix[14] = path.m_from.z;
        return;
    }

    zqmesh::Vector3 u = path.m_to - path.m_from;
    const float length = u.length();
    if (length > 0.0f)
        u = u / length;
    const float w = path.m_lineWidth;
    // A travel has no layer of its own: a square thread.
    const float t = path.m_structure == _GS_TRAVEL ? w : path.m_layerHeight;
    // Lengthened by half a width at each end so that corners close.
    const zqmesh::Vector3 s = path.m_from - u * (w * 0.5f);
    const zqmesh::Vector3 e = path.m_to + u * (w * 0.5f);
    const zqmesh::Vector3 along = e - s;

    const float columns[16] = {
        along.x, along.y, along.z, 0.0f,
        -u.y * w, u.x * w, 0.0f, 0.0f,
        0.0f, 0.0f, t, 0.0f,
        s.x, s.y, s.z - t * 0.5f, 1.0f,
    };
    for (int i = 0; i < 16; ++i) m_matrix[i] = columns[i];
}

void GcodeDrawUnit_1_4::render(bool retraction) const
{
    const GlMatrixScope matrix;
    glMultMatrixf(m_matrix);
    glCallList(retraction ? s_retractionID : s_displayListId);
}

void GcodeDrawUnit_1_4::initialize()
{
    if (s_displayListId != 0 && glIsList(s_displayListId))
        return;

    // Vertex arrays are read at compile time; the lists keep the data.
    const GlClientAttribScope clientAttribs(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);

    s_displayListId = glGenLists(2);
    s_retractionID = s_displayListId != 0 ? s_displayListId + 1 : 0;
    if (s_displayListId == 0)
        return;

    glNewList(s_displayListId, GL_COMPILE);
    drawBar(0.0f, 1.0f, 0.5f);
    glEndList();

    glNewList(s_retractionID, GL_COMPILE);
    drawBar(-1.0f, 1.0f, 0.05f);
    // Recorded into the list, not run now.
    glPushMatrix();
    glRotatef(90.0f, 0.0f, 0.0f, 1.0f);
    drawBar(-1.0f, 1.0f, 0.05f);
    glPopMatrix();
    glEndList();
}

void GcodeDrawUnit_1_4::destory()
{
    // A model released on a thread without a context (a failed or short-lived load on
    // the loading thread) must neither call OpenGL nor forget the view's lists.
    if (!QOpenGLContext::currentContext())
        return;
    if (s_displayListId != 0 && glIsList(s_displayListId))
        glDeleteLists(s_displayListId, 1);
    if (s_retractionID != 0 && glIsList(s_retractionID))
        glDeleteLists(s_retractionID, 1);
    s_displayListId = 0;
    s_retractionID = 0;
}

}  // namespace graph
