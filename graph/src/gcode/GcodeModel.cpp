#include "GcodeModel.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <optional>
#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <GL/gl.h>

#include "ColorManager.h"
#include "G1Command.h"
#include "GcodeConsume.h"
#include "GcodeLayer.h"
#include "GcodeLayerCache.h"
#include "GlScope.h"
#include "OpenGLFunctions.h"
#include "ShaderManager.h"
#include "Singleton.h"

namespace graph {

namespace {

const float kTolerance = 0.001f;

const zqmesh::AABB kEmptyBox(zqmesh::Vector3(FLT_MAX, FLT_MAX, FLT_MAX),
                             zqmesh::Vector3(-FLT_MAX, -FLT_MAX, -FLT_MAX));

// Gives the whole pages inside [begin, end) of a command list that will not be read
// again back to the system: a file without layer markers is one list, and its moves
// and segments would otherwise both exist whole. The list keeps owning the memory and
// frees it as usual; its elements need no destruction, so nothing reads them again.
void releasePages(const void* begin, const void* end)
{
#ifdef __linux__
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t from = (uintptr_t(begin) + page - 1) & ~(page - 1);
    const uintptr_t to = uintptr_t(end) & ~(page - 1);
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
#else
    (void)begin;
    (void)end;
#endif
}

// Commands in more than a page: the rest of a partly released page is covered again.
const size_t kPageCommands = 65536 / sizeof(G1Command) + 1;

// A run of moves at one Z that becomes a path: [begin, end) of the command list.
struct Chunk {
    float height;
    size_t begin;
    size_t end;
};

// Whether a move of [begin, end) adds filament.
bool extrudes(const std::vector<G1Command>& c, size_t begin, size_t end)
{
    for (size_t k = begin + 1; k < end; ++k)
        if (c[k].extrusion - c[k - 1].extrusion > kTolerance) return true;
    return false;
}

}  // namespace

GcodeModel::GcodeModel(const std::string& path)
    : m_name(path)
    , m_path(path)
    , m_aabb(kEmptyBox)
    , m_layerCache(std::make_unique<GcodeLayerCache>())
{
}

GcodeModel::GcodeModel(const std::string& path, const zqmesh::Vector3& printRange)
    : m_name(path)
    , m_path(path)
    , m_aabb(zqmesh::Vector3(-printRange.x, -printRange.y, 0.0f), printRange)
    , m_aabbFromLayers(false)
    , m_layerCache(std::make_unique<GcodeLayerCache>())
{
}

GcodeModel::~GcodeModel()
{
    clearLayerList();
    m_gcodeConsume.reset();
    GcodeLayer::destory();
}

void GcodeModel::clearLayerList()
{
    m_layers.clear();
    m_layerCache->invalidate();
}

void GcodeModel::appendLayer(std::unique_ptr<GcodeLayer> layer)
{
    m_layers.push_back(std::move(layer));
    m_layerCache->invalidate();
}

int GcodeModel::setCommands(const std::vector<LayerCommand>& layers, const GTimeParam& timeParam,
                            bool calcConsume, float time, float rightFilament, float leftFilament)
{
    return setCommands(std::vector<LayerCommand>(layers), timeParam, calcConsume, time,
                       rightFilament, leftFilament);
}

int GcodeModel::setCommands(std::vector<LayerCommand>&& layers, const GTimeParam& timeParam,
                            bool calcConsume, float time, float rightFilament, float leftFilament)
{
    calcHeightRange(layers);
    m_gcodeConsume.reset();
    try {
        std::shared_ptr<GcodeConsume> consume =
            calcConsume ? std::make_shared<GcodeConsume>(timeParam)
                        : std::make_shared<GcodeConsume>(time, leftFilament, rightFilament);
        build(layers, &layers, calcConsume ? consume.get() : nullptr);
        if (calcConsume) consume->finish();
        m_gcodeConsume = std::move(consume);
    } catch (...) {
        clearLayerList();
        m_gcodeConsume.reset();
        throw;
    }
    if (m_aabbFromLayers) calcAABB();
    layers.clear();
    return 0;
}

void GcodeModel::initlize(const std::vector<LayerCommand>& layers)
{
    build(layers, nullptr, nullptr);
}

void GcodeModel::build(const std::vector<LayerCommand>& layers,
                       std::vector<LayerCommand>* owned, GcodeConsume* consume)
{
    // Handed-over lists are released layer by layer, so that the moves and the
    // segments never both exist whole.
    auto releaseLayer = [owned](size_t index) {
        if (owned) std::vector<PathCommand>().swap((*owned)[index].paths);
    };
    try {
        if (layers.size() == 1 && layers.front().paths.size() == 1) {
            // No layer or ratio markers: the whole file is one path, split by Z.
            if (consume) consume->addLayer(layers.front());
            splitByZ(layers.front().paths.front().commands, owned != nullptr);
            releaseLayer(0);
            trimEmptyLayers();
        } else {
            m_layers.reserve(m_layers.size() + layers.size());
            for (size_t i = 0; i < layers.size(); ++i) {
                const LayerCommand& input = layers[i];
                if (consume) consume->addLayer(input);
                if (!input.paths.empty()) {
                    std::unique_ptr<GcodeLayer> layer(GcodeLayer::newGcodeLayer());
                    layer->addPaths(input.paths, m_commentValue.filamentArea0,
                                    m_commentValue.filamentArea1);
                    appendLayer(std::move(layer));
                }
                releaseLayer(i);
            }
            trimEmptyLayers();
        }
    } catch (...) {
        clearLayerList();
        throw;
    }
    m_currentLayer = int(m_layers.size());
}

void GcodeModel::initlize(const std::vector<G1Command>& commands)
{
    try {
        splitByZ(commands, false);
        trimEmptyLayers();
    } catch (...) {
        clearLayerList();
        throw;
    }
    m_currentLayer = int(m_layers.size());
}

void GcodeModel::splitByZ(const std::vector<G1Command>& c, bool releaseConsumed)
{
    const size_t n = c.size();
    if (n == 0)
        return;

    // Start one move before the first extrusion: homing and start-up moves stay hidden.
    size_t b = n - 1;
    for (size_t k = 0; k < n; ++k) {
        if (std::fabs(c[k].extrusion) > kTolerance) {
            b = k == 0 ? 0 : k - 1;
            break;
        }
    }

    std::vector<std::vector<Chunk>> layers;
    float z0 = 0.0f;
    bool drop = false;
    for (size_t i = b + 1; i < n; ++i) {
        if (std::fabs(c[b].z - c[i].z) <= kTolerance)
            continue;
        const float zb = c[b].z;
        if (drop) {
            // Back below the reference after a lift: part of the layer below.
            if (layers.empty() || layers.back().empty())
                layers.emplace_back();
            std::vector<Chunk>& last = layers.back();
            const float base = last.empty() ? 0.0f : last.back().height;
            last.push_back({base + (zb - z0), b, i});
            drop = false;
            z0 = zb;
        } else if (std::fabs(zb - z0) <= kTolerance && !layers.empty() && !layers.back().empty()) {
            // Back at the reference after a lift: the layer goes on.
            std::vector<Chunk>& last = layers.back();
            last.push_back({last.back().height, b, i});
        } else {
            float h = zb - z0;
            if (h < 0.0f)
                h = 0.2f;
            // A chunk far above the reference, or one that extrudes nothing (a travel
            // lifted by another program), is a lift, not a layer.
            if (h > 0.0f && h <= 1.0f && extrudes(c, b, i)) {
                layers.push_back({{h, b, i}});
                z0 = zb;
            }
        }
        drop = c[i].z - z0 < -kTolerance;
        b = i;
    }

    // A first layer printed in two heights: its second part joins it.
    if (layers.size() >= 4
        && std::fabs(layers[1].back().height - layers[2].back().height) > kTolerance) {
        Chunk moved = layers[1].back();
        moved.height += layers[0].front().height;
        layers[0].push_back(moved);
        layers.erase(layers.begin() + 1);
    }

    const float area0 = m_commentValue.filamentArea0;
    const float area1 = m_commentValue.filamentArea1;
    m_layers.reserve(m_layers.size() + layers.size() + 1);
    std::vector<GcodeLayer::PathRun> runs;
    const G1Command* released = c.data();
    for (size_t k = 0; k < layers.size(); ++k) {
        if (layers[k].empty())
            continue;
        runs.clear();
        for (const Chunk& chunk : layers[k])
            runs.push_back({chunk.height, c.data() + chunk.begin, c.data() + chunk.end});
        std::unique_ptr<GcodeLayer> layer(GcodeLayer::newGcodeLayer());
        layer->addPaths(runs, area0, area1);
        appendLayer(std::move(layer));
        // Every later chunk starts at or after the next layer's first one (the chunk
        // moved into the first layer is built with it).
        if (releaseConsumed) {
            const G1Command* consumed =
                c.data() + (k + 1 < layers.size() ? layers[k + 1].front().begin : b);
            // Whole pages only: the page that holds the boundary waits for the next layer.
            releasePages(released, consumed);
            released = consumed - std::min<size_t>(size_t(consumed - c.data()), kPageCommands);
        }
    }

    // The top layer: each segment's height is its Z above the last reference.
    if (n - b >= 2) {
        std::unique_ptr<GcodeLayer> layer(GcodeLayer::newGcodeLayer());
        layer->addPaths(c.data() + b, c.data() + n, z0, area0, area1);
        appendLayer(std::move(layer));
    }
}

void GcodeModel::trimEmptyLayers()
{
    size_t begin = 0;
    while (begin < m_layers.size() && m_layers[begin]->isEmpty()) ++begin;
    size_t end = m_layers.size();
    while (end > begin && m_layers[end - 1]->isEmpty()) --end;

    m_layers.erase(m_layers.begin() + std::ptrdiff_t(end), m_layers.end());
    m_layers.erase(m_layers.begin(), m_layers.begin() + std::ptrdiff_t(begin));
    m_layerCache->invalidate();
}

void GcodeModel::calcAABB()
{
    m_aabb = kEmptyBox;
    for (const std::unique_ptr<GcodeLayer>& layer : m_layers) layer->mergeAABB(m_aabb);
}

void GcodeModel::calcHeightRange(const std::vector<LayerCommand>& layers)
{
    m_lowHeight = FLT_MAX;
    m_highHeight = -FLT_MAX;
    for (const LayerCommand& layer : layers) {
        for (const PathCommand& path : layer.paths) {
            // A marker value past the float range is no height the legend could show.
            if (!std::isfinite(path.height)) continue;
            m_lowHeight = std::min(m_lowHeight, path.height);
            m_highHeight = std::max(m_highHeight, path.height);
        }
    }
}

void GcodeModel::setRenderMode(GcodeRenderMode mode)
{
    if (mode == m_renderMode)
        return;
    m_renderMode = mode;
    m_updateAll = true;
    m_layerCache->invalidate();
}

void GcodeModel::setCurrentLayer(int n)
{
    const int count = int(m_layers.size());
    m_currentLayer = (n < 0 || n >= count) ? count : n;
}

float GcodeModel::getCurrentHeight() const
{
    if (m_currentLayer <= 0 || m_currentLayer > int(m_layers.size()))
        return 0.0f;
    return m_layers[size_t(m_currentLayer - 1)]->height();
}

int GcodeModel::getCurrentLayerPathCount() const
{
    if (m_currentLayer <= 0 || m_currentLayer > int(m_layers.size()))
        return 0;
    return m_layers[size_t(m_currentLayer - 1)]->pathCount();
}

void GcodeModel::setCurrentLayerPath(unsigned int n)
{
    const unsigned int count = unsigned(getCurrentLayerPathCount());
    m_currentLayerPath = int(std::min(n, count));
}

// The caller holds the attribute scopes and the program release that undo this.
void GcodeModel::beginRender(float alpha)
{
    glShadeModel(GL_SMOOTH);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    if (alpha - 1.0f < -kTolerance) {
        // Translucent copy: seen through, hides nothing behind it.
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDepthMask(GL_TRUE);
    }

    if (isSupportOpenGL_3_3()) {
        GcodeShaderParam param;
        param.showRetraction = m_retractionVisible ? 1 : 0;
        param.showTravel = m_travelVisible ? 1 : 0;
        param.colorAlpha = alpha;
        glGetFloatv(GL_MODELVIEW_MATRIX, &param.viewMatrix[0][0]);
        glGetFloatv(GL_PROJECTION_MATRIX, &param.projectMatrix[0][0]);
        Singleton<ColorManager>::instance()->gcodeColors(m_renderMode, param.colors);
        param.lightDirection = zqmesh::Vector3(1.0f, 1.0f, 1.0f);
        Singleton<ShaderManager>::instance()->useGcodeShader(param);
    } else {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
    }
}

void GcodeModel::endRender() {}

float GcodeModel::getTimeConsume() const
{
    assert(m_gcodeConsume);
    return m_gcodeConsume->getTimeConsume();
}

float GcodeModel::getExtrusionConsume(const ExtruderType& extruder) const
{
    assert(m_gcodeConsume);
    return m_gcodeConsume->getExtrusionConsume(extruder);
}

void GcodeModel::matchLayerKind()
{
    for (std::unique_ptr<GcodeLayer>& layer : m_layers) {
        if (layer->isCurrentKind()) continue;
        std::unique_ptr<GcodeLayer> fresh = GcodeLayer::newGcodeLayer();
        fresh->adopt(*layer);
        layer = std::move(fresh);
        m_updateAll = true;
        m_updateSecondCopy = true;
    }
}

void GcodeModel::render(float alpha, bool secondCopy)
{
    matchLayerKind();
    const int shown = std::min(m_currentLayer, int(m_layers.size()));
    const int firstIndex = m_currentLayerOnly ? std::max(shown - 1, 0) : 0;

    const GlAttribScope attribs(GL_ALL_ATTRIB_BITS);
    const bool core = isSupportOpenGL_3_3();
    std::optional<GlClientAttribScope> clientAttribs;
    if (!core)
        clientAttribs.emplace(GL_CLIENT_VERTEX_ARRAY_BIT);
    const auto release = makeScopeExit([core] {
        if (core)
            Singleton<ShaderManager>::instance()->unuseGcodeShader();
    });
    beginRender(alpha);
    GcodeLayer::initialize();
    if (m_updateAll) {
        for (const std::unique_ptr<GcodeLayer>& layer : m_layers) layer->update(m_renderMode, false);
        m_updateAll = false;
        m_layerCache->invalidate();
    }
    if (secondCopy && m_updateSecondCopy) {
        for (const std::unique_ptr<GcodeLayer>& layer : m_layers) layer->update(_GRM_EXTRUDER, true);
        m_updateSecondCopy = false;
    }
    auto drawLayers = [this, secondCopy](int first, int last, int limit) {
        for (int i = first; i < last; ++i)
            m_layers[size_t(i)]->render(m_renderMode, m_retractionVisible, m_travelVisible,
                                        i == last - 1 ? limit : -1, secondCopy);
    };
    if (secondCopy || m_currentLayerOnly || shown <= 0) {
        drawLayers(firstIndex, shown, m_currentLayerPath);
    } else {
        // The layers below the top one come from the picture kept of them where it
        // can: a layer step then draws the layers between that picture and the top.
        GcodeLayerCache::View view;
        glGetIntegerv(GL_VIEWPORT, view.viewport);
        glGetFloatv(GL_MODELVIEW_MATRIX, view.modelView);
        glGetFloatv(GL_PROJECTION_MATRIX, view.projection);
        view.mode = int(m_renderMode);
        view.retraction = m_retractionVisible ? 1 : 0;
        view.travel = m_travelVisible ? 1 : 0;
        std::vector<Color> colours;
        Singleton<ColorManager>::instance()->gcodeColors(m_renderMode, colours);
        view.colours = GcodeLayerCache::hashBytes(colours.data(), colours.size() * sizeof(Color));
        m_layerCache->drawLayers(shown - 1, view, [&drawLayers](int first, int last) {
            drawLayers(first, last, -1);
        });
        drawLayers(shown - 1, shown, m_currentLayerPath);
    }
    endRender();
}

}  // namespace graph
