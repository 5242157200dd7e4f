/*
 * Resolves Qt's OpenGL 3.3 core function table from the context that is current at
 * initOpenGLFunctions, keeps it in a file-level pointer, and logs the driver strings.
 * isSupportOpenGL_3_3 reports whether that worked. The free functions in graph named after GL
 * entry points all call through functions33, so they reach the table of the context that was
 * current at initialisation. Calling initOpenGLFunctions again first resets the table, so a
 * context without 3.3 core leaves none behind.
 */
#include "OpenGLFunctions.h"
#include "Log.h"

#include <cassert>
#include <cstdio>

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>

namespace graph {

namespace {

// Qt owns the object; it lives as long as the context it came from.
QOpenGLFunctions_3_3_Core* s_functions33 = nullptr;

// glGetString returns null without a context or on an error. The empty string keeps the %s of
// logText on a valid pointer.
const char* glText(GLenum name)
{
    const GLubyte* text = ::glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Builds with NDEBUG drop the assert and return the pointer as it is.
QOpenGLFunctions_3_3_Core* functions33()
{
    assert(s_functions33);
    return s_functions33;
}

}  // namespace

void initOpenGLFunctions()
{
    // Reset first, so a failed resolve never leaves the previous context's table in place.
    s_functions33 = nullptr;
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (context) {
        // The template asks for QOpenGLFunctions_3_3_Core's own version profile.
        auto* functions = context->versionFunctions<QOpenGLFunctions_3_3_Core>();
        // The pointer is kept only when initializeOpenGLFunctions succeeds, so isSupportOpenGL_3_3
        // means a fully resolved table.
        if (functions && functions->initializeOpenGLFunctions())
            s_functions33 = functions;
    }

    // Logs a null pointer when no 3.3 table was found.
    zqmesh::logText("QOpenGLFunctions_3_3_Core: %p\n", static_cast<void*>(s_functions33));
    zqmesh::logText("GL_VENDOR: %s\n", glText(GL_VENDOR));
    zqmesh::logText("GL_RENDERER: %s\n", glText(GL_RENDERER));
    zqmesh::logText("GL_VERSION: %s\n", glText(GL_VERSION));
    zqmesh::logText("GL_SHADING_LANGUAGE_VERSION: %s\n", glText(GL_SHADING_LANGUAGE_VERSION));
}

bool isSupportOpenGL_3_3()
{
    return s_functions33 != nullptr;
}

void glBindVertexArray(GLuint array)
{
    functions33()->glBindVertexArray(array);
}

void glBindBuffer(GLenum target, GLuint buffer)
{
    functions33()->glBindBuffer(target, buffer);
}

void glBufferData(GLenum target, GLsizeiptr size, const GLvoid* data, GLenum usage)
{
    functions33()->glBufferData(target, size, data, usage);
}

void glDeleteBuffers(GLsizei n, const GLuint* buffers)
{
    functions33()->glDeleteBuffers(n, buffers);
}

void glDeleteVertexArrays(GLsizei n, const GLuint* arrays)
{
    functions33()->glDeleteVertexArrays(n, arrays);
}

void glDrawArraysInstanced(GLenum mode, GLint first, GLsizei count, GLsizei instancecount)
{
    functions33()->glDrawArraysInstanced(mode, first, count, instancecount);
}

void glDrawElementsInstanced(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices,
                             GLsizei instancecount)
{
    functions33()->glDrawElementsInstanced(mode, count, type, indices, instancecount);
}

void glEnableVertexAttribArray(GLuint index)
{
    functions33()->glEnableVertexAttribArray(index);
}

void glGenBuffers(GLsizei n, GLuint* buffers)
{
    functions33()->glGenBuffers(n, buffers);
}

void glGenVertexArrays(GLsizei n, GLuint* arrays)
{
    functions33()->glGenVertexArrays(n, arrays);
}

void glVertexAttribDivisor(GLuint index, GLuint divisor)
{
    functions33()->glVertexAttribDivisor(index, divisor);
}

void glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized,
                           GLsizei stride, const GLvoid* pointer)
{
    functions33()->glVertexAttribPointer(index, size, type, normalized, stride, pointer);
}

}  // namespace graph
