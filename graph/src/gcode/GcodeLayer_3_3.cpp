/*
 * Packs each path of a layer into one 40-byte vertex in a GL buffer and draws the layer as points
 * for the G-code program to expand. update fills either the main buffer or, for the second copy,
 * its own buffer coloured by extruder, using the colour key of the given mode. render builds the
 * matching vertex array lazily on first use and draws the first limit points, so update must have
 * run before anything is drawn.
 */
#include "GcodeLayer_3_3.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>

#include "ColorManager.h"
#include "GcodePath.h"
#include "OpenGLFunctions.h"
#include "Singleton.h"

namespace graph {

namespace {

// The program's input, one per segment; the layout is fixed by its attribute
// locations 0 to 5.
struct Vertex {
    float from[3];
    float to[3];
    float width;
    float height;
    int32_t colorKey;
    int32_t structure;
};
static_assert(sizeof(Vertex) == 40, "the G-code program reads 40-byte vertices");

// The program declares the last two inputs as integers, which only the integer
// attribute call delivers unconverted.
void vertexAttribIPointer(GLuint index, GLint size, GLenum type, GLsizei stride,
                          const void* pointer)
{
    // Core 3.3 functions are fetched from the current context on each call; without a context or
    // those functions the call sets nothing.
    QOpenGLContext* context = QOpenGLContext::currentContext();
    auto* functions = context ? context->versionFunctions<QOpenGLFunctions_3_3_Core>() : nullptr;
    if (functions)
        functions->glVertexAttribIPointer(index, size, type, stride, pointer);
}

// Buffer offsets are passed to the attribute pointer calls in pointer form.
const void* offset(size_t bytes)
{
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace

GcodeLayer_3_3::~GcodeLayer_3_3()
{
    if (m_vertexArray)
        glDeleteVertexArrays(1, &m_vertexArray);
    if (m_secondVertexArray)
        glDeleteVertexArrays(1, &m_secondVertexArray);
    if (m_buffer)
        glDeleteBuffers(1, &m_buffer);
    if (m_secondBuffer)
        glDeleteBuffers(1, &m_secondBuffer);
}

void GcodeLayer_3_3::update(GcodeRenderMode mode, bool secondCopy)
{
    ColorManager* colors = Singleton<ColorManager>::instance();
    std::vector<Vertex> vertices;
    vertices.reserve(m_paths.size());
    for (const GcodePath& path : m_paths) {
        // Each mode picks what indexes the colour table; speed is truncated to int before its
        // lookup.
        int key = 0;
        switch (mode) {
        case _GRM_STRUCTURE:
            key = path.m_structure;
            break;
        case _GRM_EXTRUDER:
            // Entry 1 is the left extruder, which prints the second copy.
            key = (secondCopy || path.m_extruder == _ET_LEFT) ? 1 : 0;
            break;
        case _GRM_LAYER_HEIGHT:
            key = colors->gcodeHeightColorIndex(path.m_layerHeight);
            break;
        case _GRM_SPEED:
            key = colors->gcodeSpeedColorIndex(int(path.m_speed));
            break;
        }
        // Vertices keep the path order, so the first limit vertices are the first limit paths.
        vertices.push_back({{path.m_from.x, path.m_from.y, path.m_from.z},
                            {path.m_to.x, path.m_to.y, path.m_to.z},
                            path.m_lineWidth,
                            path.m_layerHeight,
                            key,
                            path.m_structure});
    }

    GLuint& buffer = secondCopy ? m_secondBuffer : m_buffer;
    // The buffer name is made once and its contents are replaced on every update; an empty layer
    // uploads a zero-size store.
    if (!buffer)
        glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)),
                 vertices.empty() ? nullptr : vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GcodeLayer_3_3::initVAO(unsigned int& vertexArray, unsigned int buffer)
{
    // A vertex array keeps referring to its buffer object, so later updates that replace the
    // buffer's data are seen without rebuilding it.
    if (vertexArray)
        return;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const GLsizei stride = sizeof(Vertex);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(Vertex, from)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(Vertex, to)));
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, offset(offsetof(Vertex, width)));
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, offset(offsetof(Vertex, height)));
    vertexAttribIPointer(4, 1, GL_INT, stride, offset(offsetof(Vertex, colorKey)));
    vertexAttribIPointer(5, 1, GL_INT, stride, offset(offsetof(Vertex, structure)));
    for (GLuint location = 0; location < 6; ++location) glEnableVertexAttribArray(location);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GcodeLayer_3_3::render(GcodeRenderMode mode, bool, bool, int limit, bool secondCopy)
{
    // Retraction and travel filtering happen in the program.
    if (limit == 0)
        return;
    // Example: a limit of 5 over 3 paths draws 3; a negative limit draws all.
    const size_t count =
        limit < 0 ? m_paths.size() : std::min(size_t(limit), m_paths.size());
    // Only extruder mode uses the second copy's buffer; in other modes the second copy draws the
    // main buffer's colours.
    const bool second = mode == _GRM_EXTRUDER && secondCopy;
    GLuint& vertexArray = second ? m_secondVertexArray : m_vertexArray;
    const GLuint buffer = second ? m_secondBuffer : m_buffer;
    // Without colours uploaded there is nothing the program could read.
    if (count == 0 || !buffer)
        return;
    initVAO(vertexArray, buffer);
    glBindVertexArray(vertexArray);
    glDrawArrays(GL_POINTS, 0, GLsizei(count));
    glBindVertexArray(0);
}

bool GcodeLayer_3_3::isCurrentKind() const
{
    return isSupportOpenGL_3_3();
}

}  // namespace graph
