#ifndef GRAPH_OPENGLFUNCTIONS_H
#define GRAPH_OPENGLFUNCTIONS_H

// Access to the OpenGL 3.3 core entry points that the fixed-function headers
// lack. The G-code preview's 3.3 path draws through these; everything else in
// the scene stays on the compatibility profile.

#include <qopengl.h>

namespace graph {

// Resolves the 3.3 core function table from the current context (null when the
// context offers no 3.3 core functions) and logs the driver strings. The
// caller must have made its context current.
void initOpenGLFunctions();

// True when the table resolved by initOpenGLFunctions is usable.
bool isSupportOpenGL_3_3();

// Forwarders to the 3.3 table: only valid when isSupportOpenGL_3_3() holds and
// the context that was current at initOpenGLFunctions is current.
void glBindVertexArray(GLuint array);
void glBindBuffer(GLenum target, GLuint buffer);
void glBufferData(GLenum target, GLsizeiptr size, const GLvoid* data, GLenum usage);
void glDeleteBuffers(GLsizei n, const GLuint* buffers);
void glDeleteVertexArrays(GLsizei n, const GLuint* arrays);
void glDrawArraysInstanced(GLenum mode, GLint first, GLsizei count, GLsizei instancecount);
void glDrawElementsInstanced(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices,
                             GLsizei instancecount);
void glEnableVertexAttribArray(GLuint index);
void glGenBuffers(GLsizei n, GLuint* buffers);
void glGenVertexArrays(GLsizei n, GLuint* arrays);
void glVertexAttribDivisor(GLuint index, GLuint divisor);
void glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized,
                           GLsizei stride, const GLvoid* pointer);

}  // namespace graph

#endif
