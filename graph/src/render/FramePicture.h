#ifndef GRAPH_FRAMEPICTURE_H
#define GRAPH_FRAMEPICTURE_H

#include <QPointer>

class QOpenGLContext;

namespace graph {

// A copy of the colour, depth and stencil of a region of the framebuffer being
// drawn, put back later as it was: drawing on over a restored picture gives the
// pixels that drawing on over the original would. The picture has the target's
// own sample count, since a multisampled frame resolved into a plain picture
// cannot go back (a blit into a multisampled target only copies sample for
// sample).
class FramePicture {
public:
    // The target a picture copies and the storage that fits it.
    struct Layout {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        int samples = 0;               // 0: not multisampled
        unsigned int depthFormat = 0;  // the target's depth (and stencil) format
        int target = 0;                // the draw framebuffer's name
        bool sameStorage(const Layout& other) const;
        bool operator==(const Layout& other) const;
    };

    FramePicture() = default;
    FramePicture(const FramePicture&) = delete;
    FramePicture& operator=(const FramePicture&) = delete;
    // Frees the storage when its context is current, else the next picture drawn
    // in that context frees it.
    ~FramePicture();

    // The layout of the current draw framebuffer over `viewport`; false when no
    // picture of it can be kept (no context, no framebuffer blit, no
    // multisampled storage for a multisampled target, a depth buffer other than
    // 24 bits).
    static bool currentLayout(const int viewport[4], Layout& layout);

    // Copies the target's region into the picture, making storage for the layout
    // first when it has none that fits; false on any OpenGL failure (the picture
    // then holds nothing).
    bool save(const Layout& layout);
    // Copies the picture back into the target; false when it holds nothing of
    // this layout's storage or OpenGL fails.
    bool restore(const Layout& layout);
    bool holds() const { return m_holds; }
    // Forgets what the picture holds; the storage stays for the next save.
    void forget() { m_holds = false; }
    // Frees the storage.
    void release();

private:
    bool make(const Layout& layout);
    bool copy(const Layout& layout, bool save);

    QPointer<QOpenGLContext> m_context;  // the storage's
    Layout m_layout;                     // the storage's
    unsigned int m_framebuffer = 0;
    unsigned int m_colour = 0;
    unsigned int m_depth = 0;
    bool m_holds = false;
};

}  // namespace graph

#endif
