#include "GcodeLayerCache.h"

#include <QOpenGLContext>

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace graph {

constexpr int GcodeLayerCache::kStrides[4];

bool GcodeLayerCache::View::operator==(const View& other) const
{
    return std::memcmp(viewport, other.viewport, sizeof(viewport)) == 0
        && std::memcmp(modelView, other.modelView, sizeof(modelView)) == 0
        && std::memcmp(projection, other.projection, sizeof(projection)) == 0
        && mode == other.mode && retraction == other.retraction && travel == other.travel
        && colours == other.colours;
}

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

void GcodeLayerCache::invalidate()
{
    for (Picture& picture : m_pictures) picture.layers = -1;
}

void GcodeLayerCache::release()
{
    for (Picture& picture : m_pictures) {
        picture.frame.release();
        picture.layers = -1;
    }
}

bool GcodeLayerCache::prepare(const View& view)
{
    if (m_disabled) return false;
    FramePicture::Layout layout;
    if (!FramePicture::currentLayout(view.viewport, layout)) return false;
    // What the pictures hold is only good for the same context, target and view;
    // storage of another size or format is of no more use.
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!layout.sameStorage(m_layout) || context != m_context.data()) release();
    if (!(layout == m_layout) || !(view == m_view)) invalidate();
    m_context = context;
    m_layout = layout;
    m_view = view;
    return true;
}

void GcodeLayerCache::drawLayers(int count, const View& view, const DrawLayers& draw)
{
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

    int start = 0, from = -1;
    for (size_t i = 0; i < m_pictures.size(); ++i) {
        const int layers = m_pictures[i].layers;
        if (layers > start && layers <= count) {
            start = layers;
            from = int(i);
        }
    }
    if (from >= 0 && !m_pictures[size_t(from)].frame.restore(m_layout)) {
        fail(0, count, draw);
        return;
    }

    // Each coarser picture moves to the highest multiple of its stride passed on
    // the way up; the finest one ends at the new top.
    std::vector<std::pair<int, size_t>> points;
    for (size_t i = 1; i < m_pictures.size(); ++i) {
        const int at = count / kStrides[i] * kStrides[i];
        if (at > 0 && at >= start && m_pictures[i].layers != at) points.emplace_back(at, i);
    }
    std::sort(points.begin(), points.end());
    if (count != start) points.emplace_back(count, 0);

    int drawn = start;
    for (const std::pair<int, size_t>& point : points) {
        if (point.first > drawn) {
            draw(drawn, point.first);
            drawn = point.first;
        }
        Picture& picture = m_pictures[point.second];
        if (!picture.frame.save(m_layout)) {
            fail(drawn, count, draw);
            return;
        }
        picture.layers = point.first;
    }
    if (drawn < count) draw(drawn, count);
    m_lastStart = start;
}

}  // namespace graph
