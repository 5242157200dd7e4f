#ifndef GRAPH_GLSCOPE_H
#define GRAPH_GLSCOPE_H

// OpenGL state held for the length of a C++ scope. A draw can throw (graphics
// memory running out while compiling lists); these undo their push or binding
// on every way out, so the stacks and the bound program are the same after a
// failed frame as after a good one.

#include <GL/gl.h>

#include <utility>

namespace graph {

// Every server attribute group.
constexpr GLbitfield kAllAttribBits = 0xFFFFF;

// glPushAttrib(mask) now, glPopAttrib() at the end of the scope.
class GlAttribScope {
public:
    explicit GlAttribScope(GLbitfield mask = kAllAttribBits) { glPushAttrib(mask); }
    ~GlAttribScope() { glPopAttrib(); }
    GlAttribScope(const GlAttribScope&) = delete;
    GlAttribScope& operator=(const GlAttribScope&) = delete;
};

// glPushClientAttrib(mask) now, glPopClientAttrib() at the end of the scope.
class GlClientAttribScope {
public:
    explicit GlClientAttribScope(GLbitfield mask) { glPushClientAttrib(mask); }
    ~GlClientAttribScope() { glPopClientAttrib(); }
    GlClientAttribScope(const GlClientAttribScope&) = delete;
    GlClientAttribScope& operator=(const GlClientAttribScope&) = delete;
};

// Pushes the matrix stack of `mode` and pops that same stack at the end of the
// scope, whatever matrix mode the scope's body left current. The matrix mode is
// `mode` afterwards, as after the usual glMatrixMode(mode); glPopMatrix() pair.
class GlMatrixScope {
public:
    explicit GlMatrixScope(GLenum mode = GL_MODELVIEW) : m_mode(mode)
    {
        glMatrixMode(mode);
        glPushMatrix();
    }
    ~GlMatrixScope()
    {
        glMatrixMode(m_mode);
        glPopMatrix();
    }
    GlMatrixScope(const GlMatrixScope&) = delete;
    GlMatrixScope& operator=(const GlMatrixScope&) = delete;

private:
    GLenum m_mode;
};

// Runs `undo` at the end of the scope unless dismissed: releases a shader
// program, restores a binding. `undo` must not throw.
template <typename Undo>
class ScopeExit {
public:
    explicit ScopeExit(Undo undo) : m_undo(std::move(undo)) {}
    ~ScopeExit()
    {
        if (m_active) m_undo();
    }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    void dismiss() { m_active = false; }

private:
    Undo m_undo;
    bool m_active = true;
};

template <typename Undo>
ScopeExit<Undo> makeScopeExit(Undo undo)
{
    return ScopeExit<Undo>(std::move(undo));
}

}  // namespace graph

#endif
