/*
 * Keeps up to four off-screen copies of the frame (colour and depth, plus stencil when the target
 * has it), each taken after the first k layers were drawn, and blits one back so a frame only
 * draws the layers above it. drawLayers drives each frame. prepare checks the current context,
 * target framebuffer and view, and frees or forgets copies that no longer fit. drawLayers then
 * restores the best copy, draws upward and saves new copies at stride points through makePicture
 * and copy. Framebuffer objects belong to one context, so copies released under another are queued
 * in a process-wide orphan list and deleted by the next prepare in their own context. A failure to
 * make or copy a picture turns the cache off for the object's lifetime.
 */
#include "GcodeLayerCache.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPointer>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>

#include "GlScope.h"

namespace graph {

// Out-of-class definition of the constexpr array, needed before C++17 because drawLayers indexes
// it, which odr-uses it.
constexpr int GcodeLayerCache::kStrides[4];

namespace {

typedef void (*BlitFunction)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield,
                             GLenum);

// Looks up the blit entry point under the core name, then the EXT name; a null result makes
// prepare refuse the cache for this context.
BlitFunction blitFunction(QOpenGLContext* context)
{
    QFunctionPointer f = context->getProcAddress("glBlitFramebuffer");
    if (!f) f = context->getProcAddress("glBlitFramebufferEXT");
    return reinterpret_cast<BlitFunction>(f);
}

// Pictures of a cache released while another context (or none) was current: the
// framebuffer objects belong to the context that made them and are freed by the
// next drawing in it.
// A context that is gone took its objects with it: its entries are dropped, never
// matched by a later context at the same address.
struct Orphans {
    std::mutex mutex;
    std::vector<std::pair<QPointer<QOpenGLContext>, unsigned int>> framebuffers;
    std::vector<std::pair<QPointer<QOpenGLContext>, unsigned int>> renderbuffers;
};

Orphans& orphans()
{
    static Orphans o;
    return o;
}

// Runs under the orphan lock. Entries of other live contexts are kept at the front in their order,
// and the rest are erased. Only the entries of the given context are deleted through its
// functions; entries whose context is gone are dropped without a GL call.
void freeOrphans(QOpenGLContext* context)
{
    Orphans& o = orphans();
    std::lock_guard<std::mutex> lock(o.mutex);
    if (o.framebuffers.empty() && o.renderbuffers.empty()) return;
    QOpenGLFunctions* f = context->functions();
    auto drain = [context](std::vector<std::pair<QPointer<QOpenGLContext>, unsigned int>>& names,
                           auto free) {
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

}  // namespace

// Bitwise comparison of the matrices: 0.0f and -0.0f count as different, which can only cause a
// needless invalidate.
bool GcodeLayerCache::View::operator==(const View& other) const
{
    return std::memcmp(viewport, other.viewport, sizeof(viewport)) == 0
        && std::memcmp(modelView, other.modelView, sizeof(modelView)) == 0
        && std::memcmp(projection, other.projection, sizeof(projection)) == 0
        && mode == other.mode && retraction == other.retraction && travel == other.travel
        && colours == other.colours;
}

// Folds each byte in by xor then multiply, so the result depends on byte order; a size of zero
// returns the seed unchanged.
uint64_t GcodeLayerCache::hashBytes(const void* data, size_t size, uint64_t seed)
{
    const unsigned char* p = static_cast<const unsigned char*>(data);
    uint64_t h = seed;
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

GcodeLayerCache::~GcodeLayerCache() { release(); }

// Keeps the framebuffer objects for reuse and only marks their content stale; drawLayers never
// picks a picture whose layers is -1.
void GcodeLayerCache::invalidate()
{
    for (Picture& picture : m_pictures) picture.layers = -1;
}

void GcodeLayerCache::release()
{
    // Deletion is only possible in the context that made the objects; otherwise the names are
    // queued for it, or dropped when that context no longer exists.
    QOpenGLContext* current = QOpenGLContext::currentContext();
    const bool here = current && current == m_context.data();
    for (Picture& picture : m_pictures) {
        if (here) {
            QOpenGLFunctions* f = current->functions();
            if (picture.framebuffer) f->glDeleteFramebuffers(1, &picture.framebuffer);
            if (picture.colour) f->glDeleteRenderbuffers(1, &picture.colour);
            if (picture.depth) f->glDeleteRenderbuffers(1, &picture.depth);
        } else if (picture.framebuffer && !m_context.isNull()) {
            Orphans& o = orphans();
            std::lock_guard<std::mutex> lock(o.mutex);
            o.framebuffers.emplace_back(m_context, picture.framebuffer);
            o.renderbuffers.emplace_back(m_context, picture.colour);
            o.renderbuffers.emplace_back(m_context, picture.depth);
        }
        // Back to zero names and layers -1, so a second release does nothing and makePicture
        // builds new objects.
        picture = Picture();
    }
}

bool GcodeLayerCache::prepare(const View& view)
{
    if (m_disabled) return false;
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context) return false;
    // Pending deletions for this context run first, whatever the cache decides below.
    freeOrphans(context);
    if (context != m_context.data()) {
        // Framebuffer objects are not shared between contexts.
        release();
        invalidate();
        m_context = context;
        // Kept as a plain function pointer and cast back to the blit signature in copy.
        m_blit = reinterpret_cast<void (*)()>(blitFunction(context));
    }
    if (!m_blit) return false;

    // These read the draw framebuffer bound now. The picture's depth renderbuffer is 24-bit and a
    // depth blit needs matching formats, so any other depth size skips the cache for this frame.
    GLint samples = 0, depthBits = 0, stencilBits = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    // A multisampled picture would come back resolved, not as drawn.
    if (samples > 0 || depthBits != 24) return false;
    // A target with 8 stencil bits gets a combined depth-stencil picture so its stencil is copied
    // too; any other nonzero stencil size is refused below.
    const unsigned int depthFormat = stencilBits == 8 ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24;
    if (stencilBits != 0 && stencilBits != 8) return false;

    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    // Compared with the previous view before m_view is replaced. Pictures are sized to the
    // viewport, so a new width, height or depth format frees them, while a new target or view only
    // marks them stale.
    const bool sameSize = view.viewport[2] == m_view.viewport[2] && view.viewport[3] == m_view.viewport[3];
    if (depthFormat != m_depthFormat || !sameSize) release();
    if (target != m_target || !(view == m_view)) invalidate();
    m_depthFormat = depthFormat;
    m_target = target;
    m_view = view;
    // An empty viewport would need zero-sized renderbuffers; the caller then draws every layer
    // directly.
    return view.viewport[2] > 0 && view.viewport[3] > 0;
}

bool GcodeLayerCache::makePicture(Picture& picture)
{
    // Objects once made are reused until release; only their content changes.
    if (picture.framebuffer) return true;
    QOpenGLFunctions* f = m_context->functions();
    // The bindings in force are saved and restored afterwards so the caller's drawing goes on into
    // its own framebuffer.
    GLint read = 0, draw = 0, renderbuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
    const int width = m_view.viewport[2], height = m_view.viewport[3];
    f->glGenRenderbuffers(1, &picture.colour);
    f->glBindRenderbuffer(GL_RENDERBUFFER, picture.colour);
    f->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    f->glGenRenderbuffers(1, &picture.depth);
    f->glBindRenderbuffer(GL_RENDERBUFFER, picture.depth);
    f->glRenderbufferStorage(GL_RENDERBUFFER, m_depthFormat, width, height);
    f->glGenFramebuffers(1, &picture.framebuffer);
    f->glBindFramebuffer(GL_FRAMEBUFFER, picture.framebuffer);
    f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, picture.colour);
    f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, picture.depth);
    // With the combined format one renderbuffer serves as both the depth and the stencil
    // attachment.
    if (m_depthFormat == GL_DEPTH24_STENCIL8)
        f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, picture.depth);
    const bool complete = f->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    f->glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
    f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(draw));
    f->glBindRenderbuffer(GL_RENDERBUFFER, GLuint(renderbuffer));
    // On a false return the names stay in picture; the caller's fail path frees them through
    // release.
    return complete && glGetError() == GL_NO_ERROR;
}

bool GcodeLayerCache::copy(Picture& picture, bool save)
{
    QOpenGLFunctions* f = m_context->functions();
    const BlitFunction blit = reinterpret_cast<BlitFunction>(m_blit);
    GLint read = 0, draw = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    glGetError();  // an error of earlier drawing is not the copy's
    // Blits are clipped by the scissor test, so it is off during the copy.
    const GlAttribScope scissor(GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    // Saving reads the viewport rectangle of the target into the picture at its origin, and
    // restoring writes it back to the same rectangle. Example: viewport (10, 20, 800, 600) saves
    // source (10,20)-(810,620) into (0,0)-(800,600).
    const int x = m_view.viewport[0], y = m_view.viewport[1];
    const int w = m_view.viewport[2], h = m_view.viewport[3];
    GLbitfield mask = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    if (m_depthFormat == GL_DEPTH24_STENCIL8) mask |= GL_STENCIL_BUFFER_BIT;
    if (save) {
        f->glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(m_target));
        f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, picture.framebuffer);
        // GL_NEAREST because depth and stencil blits admit no other filter; the sizes match, so
        // nothing is scaled.
        blit(x, y, x + w, y + h, 0, 0, w, h, mask, GL_NEAREST);
    } else {
        f->glBindFramebuffer(GL_READ_FRAMEBUFFER, picture.framebuffer);
        f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(m_target));
        blit(0, 0, w, h, x, y, x + w, y + h, mask, GL_NEAREST);
    }
    f->glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
    f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(draw));
    return glGetError() == GL_NO_ERROR;
}

void GcodeLayerCache::drawLayers(int count, const View& view, const DrawLayers& draw)
{
    // Set first so every early return still reports the count; lastStart stays 0 unless the
    // kept-picture path runs to its end.
    m_lastDrawn = std::max(count, 0);
    m_lastStart = 0;
    if (count <= 0) return;
    if (!prepare(view)) {
        draw(0, count);
        return;
    }
    // A picture that cannot be made or copied turns the cache off for good: every
    // later frame draws all layers, as it would without one.
    auto fail = [this](int drawn, int count, const DrawLayers& draw) {
        m_disabled = true;
        release();
        draw(drawn, count);
    };

    // Picks the picture with the most layers not above count. Example: pictures at 64, 96 and 100
    // with count 99 give start 96 from the stride-8 picture; 100 is too many, and 0 or -1 is never
    // picked.
    int start = 0, from = -1;
    for (size_t i = 0; i < m_pictures.size(); ++i) {
        const int layers = m_pictures[i].layers;
        if (layers > start && layers <= count) {
            start = layers;
            from = int(i);
        }
    }
    // The copy replaces the viewport rectangle of the frame, depth included, with the picture of
    // [0, start).
    if (from >= 0 && !copy(m_pictures[size_t(from)], false)) {
        fail(0, count, draw);
        return;
    }

    // Each coarser picture moves to the highest multiple of its stride passed on
    // the way up; the finest one ends at the new top.
    std::vector<std::pair<int, size_t>> points;
    // Example from an empty cache with count 100: stride 8 gives 96, stride 64 gives 64, and
    // stride 512 gives 0, which is skipped. After sorting and adding the finest point, the steps
    // draw [0,64) and save, draw [64,96) and save, then draw [96,100) and save.
    for (size_t i = 1; i < m_pictures.size(); ++i) {
        const int at = count / kStrides[i] * kStrides[i];
        if (at > 0 && at >= start && m_pictures[i].layers != at) points.emplace_back(at, i);
    }
    std::sort(points.begin(), points.end());
    // When count equals start the frame already matches a picture, so the finest one is not moved.
    if (count != start) points.emplace_back(count, 0);

    int drawn = start;
    for (const std::pair<int, size_t>& point : points) {
        // A point at the layers already drawn needs only a save, no drawing.
        if (point.first > drawn) {
            draw(drawn, point.first);
            drawn = point.first;
        }
        Picture& picture = m_pictures[point.second];
        if (!makePicture(picture) || !copy(picture, true)) {
            // The frame already holds [0, drawn), so the fallback draws only the rest.
            fail(drawn, count, draw);
            return;
        }
        picture.layers = point.first;
    }
    if (drawn < count) draw(drawn, count);
    m_lastStart = start;
}

}  // namespace graph
