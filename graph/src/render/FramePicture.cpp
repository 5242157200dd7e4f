/*
 * Keeps a copy of one region of the current draw framebuffer's colour, depth and stencil in an
 * offscreen framebuffer, and can put that copy back. currentLayout reads the target's viewport,
 * sample count, depth format and binding into a Layout. save calls make, which reuses or rebuilds
 * the renderbuffers for that layout, and then blits into them. restore blits back only when the
 * storage still fits and its context is current. Storage left behind by a context that is not
 * current goes on a shared orphan list, and the next make in that context deletes it.
 */
#include "FramePicture.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "GlScope.h"

namespace graph {

namespace {

// Source rectangle, destination rectangle, buffer mask and filter, in the order glBlitFramebuffer
// takes them.
typedef void (*BlitFunction)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield,
                             GLenum);
typedef void (*StorageMultisampleFunction)(GLenum, GLsizei, GLenum, GLsizei, GLsizei);

// Tries the core entry point first, then the extension name. The result is null when neither
// resolves.
QFunctionPointer function(QOpenGLContext* context, const char* name, const char* extName)
{
    QFunctionPointer f = context->getProcAddress(name);
    return f ? f : context->getProcAddress(extName);
}

BlitFunction blitFunction(QOpenGLContext* context)
{
    return reinterpret_cast<BlitFunction>(
        function(context, "glBlitFramebuffer", "glBlitFramebufferEXT"));
}

StorageMultisampleFunction storageMultisampleFunction(QOpenGLContext* context)
{
    return reinterpret_cast<StorageMultisampleFunction>(function(
        context, "glRenderbufferStorageMultisample", "glRenderbufferStorageMultisampleEXT"));
}

// Storage of pictures released while another context (or none) was current: the
// framebuffer objects belong to the context that made them and are freed by the
// next picture drawn in it. A context that is gone took its objects with it: its
// entries are dropped, never matched by a later context at the same address.
struct Orphans {
    std::mutex mutex;
    // QPointer turns null when its context is destroyed, which is how freeOrphans tells dead
    // contexts' entries from live ones.
    std::vector<std::pair<QPointer<QOpenGLContext>, unsigned int>> framebuffers;
    std::vector<std::pair<QPointer<QOpenGLContext>, unsigned int>> renderbuffers;
};

// Never destroyed: a picture may be released by a static destructor after this
// function's own statics are gone.
Orphans& orphans()
{
    static Orphans* o = new Orphans;
    return *o;
}

// The caller must have made `context` current, because the deletes below go to whatever context is
// current.
void freeOrphans(QOpenGLContext* context)
{
    Orphans& o = orphans();
    std::lock_guard<std::mutex> lock(o.mutex);
    // Returns early so the common case of an empty list does not fetch the function table.
    if (o.framebuffers.empty() && o.renderbuffers.empty()) return;
    QOpenGLFunctions* f = context->functions();
    auto drain = [context](std::vector<std::pair<QPointer<QOpenGLContext>, unsigned int>>& names,
                           auto free) {
        // The front keeps entries of other live contexts; the tail gets dead and matching entries.
        // Example: [(A,1),(dead,2),(B,3)] drained for B keeps [(A,1)] and deletes only name 3,
        // then erases both tail entries.
        auto kept = std::stable_partition(names.begin(), names.end(), [context](const auto& n) {
            return !n.first.isNull() && n.first.data() != context;
        });
        for (auto it = kept; it != names.end(); ++it)
            if (it->first.data() == context) free(it->second);
        names.erase(kept, names.end());
    };
    drain(o.framebuffers, [f](GLuint name) { f->glDeleteFramebuffers(1, &name); });
    drain(o.renderbuffers, [f](GLuint name) { f->glDeleteRenderbuffers(1, &name); });
}

// The read and draw framebuffers and the renderbuffer bound at construction, bound
// again at the end of the scope.
class FramebufferBindings {
public:
    explicit FramebufferBindings(QOpenGLFunctions* f) : m_f(f)
    {
        // Read through the plain GL headers. The destructor rebinds through m_f, so everything
        // bound in between is undone on every way out of the scope.
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &m_read);
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &m_draw);
        glGetIntegerv(GL_RENDERBUFFER_BINDING, &m_renderbuffer);
    }
    ~FramebufferBindings()
    {
        m_f->glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(m_read));
        m_f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(m_draw));
        m_f->glBindRenderbuffer(GL_RENDERBUFFER, GLuint(m_renderbuffer));
    }
    FramebufferBindings(const FramebufferBindings&) = delete;
    FramebufferBindings& operator=(const FramebufferBindings&) = delete;

private:
    QOpenGLFunctions* m_f;
    GLint m_read = 0;
    GLint m_draw = 0;
    GLint m_renderbuffer = 0;
};

}  // namespace

// Only these fields decide how the renderbuffers are allocated. x, y and target only steer the
// blits, so one storage serves any viewport position or target of the same size.
bool FramePicture::Layout::sameStorage(const Layout& other) const
{
    return width == other.width && height == other.height && samples == other.samples
        && depthFormat == other.depthFormat;
}

bool FramePicture::Layout::operator==(const Layout& other) const
{
    return sameStorage(other) && x == other.x && y == other.y && target == other.target;
}

FramePicture::~FramePicture() { release(); }

bool FramePicture::currentLayout(const int viewport[4], Layout& layout)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context || !blitFunction(context)) return false;
    GLint sampleBuffers = 0, samples = 0, depthBits = 0, stencilBits = 0, target = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    glGetIntegerv(GL_SAMPLES, &samples);
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    // A depth or stencil blit needs the same formats on both sides, and the picture can only be
    // given GL_DEPTH24_STENCIL8 or GL_DEPTH_COMPONENT24.
    if (depthBits != 24 || (stencilBits != 0 && stencilBits != 8)) return false;
    if (sampleBuffers > 0 && (samples <= 0 || !storageMultisampleFunction(context))) return false;
    layout.x = viewport[0];
    layout.y = viewport[1];
    layout.width = viewport[2];
    layout.height = viewport[3];
    // Example: GL_SAMPLE_BUFFERS 1 and GL_SAMPLES 4 give samples 4. With no sample buffers the
    // result is 0, whatever GL_SAMPLES reports.
    layout.samples = sampleBuffers > 0 ? samples : 0;
    layout.depthFormat = stencilBits == 8 ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24;
    layout.target = target;
    // The layout is already filled in when a zero or negative size returns false.
    return layout.width > 0 && layout.height > 0;
}

void FramePicture::release()
{
    // Cleared even when there is no storage, so holds() is false after any release.
    m_holds = false;
    if (!m_framebuffer) return;
    QOpenGLContext* current = QOpenGLContext::currentContext();
    if (current && current == m_context.data()) {
        QOpenGLFunctions* f = current->functions();
        f->glDeleteFramebuffers(1, &m_framebuffer);
        f->glDeleteRenderbuffers(1, &m_colour);
        f->glDeleteRenderbuffers(1, &m_depth);
    } else if (!m_context.isNull()) {
        Orphans& o = orphans();
        std::lock_guard<std::mutex> lock(o.mutex);
        o.framebuffers.emplace_back(m_context, m_framebuffer);
        o.renderbuffers.emplace_back(m_context, m_colour);
        o.renderbuffers.emplace_back(m_context, m_depth);
    }
    m_framebuffer = m_colour = m_depth = 0;
    m_context.clear();
}

bool FramePicture::make(const Layout& layout)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context) return false;
    // Runs on every make, including when the existing storage is reused.
    freeOrphans(context);
    if (m_framebuffer && context == m_context.data() && layout.sameStorage(m_layout)) return true;
    // Storage of another context or size goes to release first, so it is deleted or orphaned
    // before the members are overwritten.
    release();

    QOpenGLFunctions* f = context->functions();
    const StorageMultisampleFunction multisample =
        layout.samples > 0 ? storageMultisampleFunction(context) : nullptr;
    if (layout.samples > 0 && !multisample) return false;
    // Every return after this point leaves the caller's framebuffer and renderbuffer bindings as
    // they were.
    const FramebufferBindings bindings(f);
    auto storage = [&](GLuint& name, GLenum format) {
        f->glGenRenderbuffers(1, &name);
        f->glBindRenderbuffer(GL_RENDERBUFFER, name);
        if (multisample)
            multisample(GL_RENDERBUFFER, layout.samples, format, layout.width, layout.height);
        else
            f->glRenderbufferStorage(GL_RENDERBUFFER, format, layout.width, layout.height);
    };
    // Set before anything is generated, so that the release on failure finds the current context
    // equal to m_context and deletes the new names directly.
    m_context = context;
    m_layout = layout;
    storage(m_colour, GL_RGBA8);
    storage(m_depth, layout.depthFormat);
    f->glGenFramebuffers(1, &m_framebuffer);
    f->glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
    f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    // A combined format serves depth and stencil from the same renderbuffer.
    if (layout.depthFormat == GL_DEPTH24_STENCIL8)
        f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    bool ok = f->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok && layout.samples > 0) {
        // The driver may round a sample count up; a blit needs the same on both sides.
        GLint samples = 0;
        // With m_framebuffer bound, GL_SAMPLES reports the picture's own count. Example: layout 6,
        // driver gives 8, so ok becomes false.
        glGetIntegerv(GL_SAMPLES, &samples);
        ok = samples == layout.samples;
    }
    // glGetError comes first so it always runs and clears the error flag, even when ok is already
    // false.
    ok = glGetError() == GL_NO_ERROR && ok;
    if (!ok) release();
    return ok;
}

bool FramePicture::copy(const Layout& layout, bool save)
{
    QOpenGLFunctions* f = m_context->functions();
    const BlitFunction blit = blitFunction(m_context.data());
    if (!blit) return false;
    const FramebufferBindings bindings(f);
    // A blit is clipped by the scissor test. The attribute push keeps the caller's scissor state,
    // which comes back at the end of the scope.
    const GlAttribScope scissor(GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    const int x = layout.x, y = layout.y, w = layout.width, h = layout.height;
    GLbitfield mask = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    if (layout.depthFormat == GL_DEPTH24_STENCIL8) mask |= GL_STENCIL_BUFFER_BIT;
    if (save) {
        // Example with x 10, y 20, w 100, h 50: the target's (10,20)-(110,70) lands at
        // (0,0)-(100,50) in the picture. The restore branch runs the same blit in reverse.
        f->glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(layout.target));
        f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_framebuffer);
        // Depth and stencil blits require GL_NEAREST, and with equal sizes nothing is scaled
        // anyway.
        blit(x, y, x + w, y + h, 0, 0, w, h, mask, GL_NEAREST);
    } else {
        f->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
        f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(layout.target));
        blit(0, 0, w, h, x, y, x + w, y + h, mask, GL_NEAREST);
    }
    return glGetError() == GL_NO_ERROR;
}

bool FramePicture::save(const Layout& layout)
{
    m_holds = false;
    glGetError();  // an error of earlier drawing is not the copy's
    if (!make(layout)) return false;
    // m_holds stays false unless the blit raised no GL error.
    m_holds = copy(layout, true);
    return m_holds;
}

bool FramePicture::restore(const Layout& layout)
{
    // x, y and target may differ from the saved ones, so a picture can be put back at another
    // position of the same size.
    if (!m_holds || !layout.sameStorage(m_layout)
        || QOpenGLContext::currentContext() != m_context.data())
        return false;
    // Clears an earlier drawing error, as save does, so copy reports only its own.
    glGetError();
    return copy(layout, false);
}

}  // namespace graph
