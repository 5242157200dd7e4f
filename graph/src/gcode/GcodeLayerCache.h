#ifndef GRAPH_GCODELAYERCACHE_H
#define GRAPH_GCODELAYERCACHE_H

#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QOpenGLContext;

namespace graph {

// Pictures (colour and depth) of the frame with the first k layers of a G-code
// preview drawn, so that a layer step draws only the layers between a kept
// picture and the new top instead of every layer below it. One picture follows
// the last step; the others sit at the highest multiple of 8, 64 and 512 layers
// passed, so that a step down finds one a few layers below; only a step below a
// multiple of 64 or 512 draws from further down, once, and leaves finer pictures
// on its way. The memory is four view-sized pictures whatever the number of steps.
//
// The layers must be opaque and drawn in order with the depth test, so that
// drawing [0, k) and then [k, n) over the picture of [0, k) gives the pixels of
// drawing [0, n) at once. Without framebuffer blits, with a multisampled target
// (a picture cannot be copied back into one) or a depth format the pictures cannot
// hold, every layer is drawn each time.
class GcodeLayerCache {
public:
    // Everything besides the layers that the picture depends on.
    struct View {
        int viewport[4] = {0, 0, 0, 0};
        float modelView[16] = {};
        float projection[16] = {};
        int mode = 0;
        int retraction = 0;
        int travel = 0;
        uint64_t colours = 0;  // hash of the colour table
        bool operator==(const View& other) const;
    };

    // Draws layers [first, last) into the current framebuffer and state.
    typedef std::function<void(int first, int last)> DrawLayers;

    GcodeLayerCache() = default;
    GcodeLayerCache(const GcodeLayerCache&) = delete;
    GcodeLayerCache& operator=(const GcodeLayerCache&) = delete;
    // Frees the pictures when a context is current (the view's, which made them).
    ~GcodeLayerCache();

    // Leaves the frame with layers [0, count) drawn over what the frame held
    // (the cleared background, as every frame holds it at this point).
    void drawLayers(int count, const View& view, const DrawLayers& draw);
    // Forgets every picture (the layers' drawing changed).
    void invalidate();

    // Layers drawn by the last drawLayers, and layers it started from (0: none kept).
    int lastDrawn() const { return m_lastDrawn; }
    int lastStart() const { return m_lastStart; }
    bool enabled() const { return !m_disabled; }

    static uint64_t hashBytes(const void* data, size_t size, uint64_t seed = 1469598103934665603ull);

private:
    struct Picture {
        unsigned int framebuffer = 0;
        unsigned int colour = 0;
        unsigned int depth = 0;
        int layers = -1;  // -1: holds nothing
    };
    static constexpr int kStrides[4] = {1, 8, 64, 512};

    bool prepare(const View& view);
    bool makePicture(Picture& picture);
    void release();
    // Copies between the current framebuffer and a picture; false on a GL error.
    bool copy(Picture& picture, bool save);

    std::array<Picture, 4> m_pictures;
    QPointer<QOpenGLContext> m_context;  // the pictures' context
    void (*m_blit)() = nullptr;           // its framebuffer blit
    View m_view;
    bool m_disabled = false;
    unsigned int m_depthFormat = 0;
    int m_target = 0;  // the framebuffer being drawn
    int m_lastDrawn = 0;
    int m_lastStart = 0;
};

}  // namespace graph

#endif
