/*
 * Holds the layers of a G-code preview, built from parsed commands or from layers already split,
 * with their bounding boxes, height range, time and filament figures, and the layer and path
 * shown. Building goes through build, splitByZ or setSplitLayers and ends with trimEmptyLayers,
 * showing every layer; any exception clears the layers and is rethrown. render swaps layers to the
 * kind the GL version needs and uploads colours when flagged. It then draws the layers below the
 * top through GcodeLayerCache, and the top one itself up to its path limit. Every change to the
 * layers or the render mode invalidates the cache.
 */
#include "GcodeModel.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <optional>

#include <GL/gl.h>

#include "ColorManager.h"
#include "G1Command.h"
#include "GcodeConsume.h"
#include "GcodeLayer.h"
#include "GcodeLayerCache.h"
#include "GcodeZSplit.h"
#include "GlScope.h"
#include "OpenGLFunctions.h"
#include "ShaderManager.h"
#include "Singleton.h"

namespace graph {

namespace {

const float kTolerance = 0.001f;

// Inverted box: the first merge replaces both corners.
const zqmesh::AABB kEmptyBox(zqmesh::Vector3(FLT_MAX, FLT_MAX, FLT_MAX),
                             zqmesh::Vector3(-FLT_MAX, -FLT_MAX, -FLT_MAX));

}  // namespace

GcodeModel::GcodeModel(const std::string& path)
    : m_name(path)
    , m_path(path)
    , m_aabb(kEmptyBox)
    , m_printedAabb(kEmptyBox)
    , m_layerCache(std::make_unique<GcodeLayerCache>())
{
}

// A fixed box from the print range; m_aabbFromLayers being false keeps calcAABB from replacing it.
GcodeModel::GcodeModel(const std::string& path, const zqmesh::Vector3& printRange)
    : m_name(path)
    , m_path(path)
    , m_aabb(zqmesh::Vector3(-printRange.x, -printRange.y, 0.0f), printRange)
    , m_printedAabb(m_aabb)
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

// Copies the list and hands the copy to the overload that takes ownership and empties it.
int GcodeModel::setCommands(const std::vector<LayerCommand>& layers, const GTimeParam& timeParam,
                            bool calcConsume, float time, float rightFilament, float leftFilament)
{
    return setCommands(std::vector<LayerCommand>(layers), timeParam, calcConsume, time,
                       rightFilament, leftFilament);
}

int GcodeModel::setCommands(std::vector<LayerCommand>&& layers, const GTimeParam& timeParam,
                            bool calcConsume, float time, float rightFilament, float leftFilament)
{
    // Heights are read before build, which releases each layer's paths as it goes.
    calcHeightRange(layers);
    // Reset first so a failed build leaves no figures of an earlier file.
    m_gcodeConsume.reset();
    try {
        // With calcConsume the figures are accumulated from every layer and finished; otherwise
        // the consume object is made from the given time and filament amounts and gets no layers.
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
    // Always 0; failures are reported by exception.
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
        // Example: a file with no markers parses to one layer holding one path.
        if (layers.size() == 1 && layers.front().paths.size() == 1) {
            // No layer or ratio markers: the whole file is one path, split by Z.
            if (consume) consume->addLayer(layers.front());
            splitByZ(layers.front().paths.front().commands);
            releaseLayer(0);
            trimEmptyLayers();
        } else {
            m_layers.reserve(m_layers.size() + layers.size());
            for (size_t i = 0; i < layers.size(); ++i) {
                const LayerCommand& input = layers[i];
                if (consume) consume->addLayer(input);
                // Input layers without paths make no layer, so model layer indices can run behind
                // input indices.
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
    // Every layer is shown after a build.
    m_currentLayer = int(m_layers.size());
}

void GcodeModel::initlize(const std::vector<G1Command>& commands)
{
    try {
        splitByZ(commands);
        trimEmptyLayers();
    } catch (...) {
        clearLayerList();
        throw;
    }
    m_currentLayer = int(m_layers.size());
}

void GcodeModel::splitByZ(const std::vector<G1Command>& commands)
{
    GcodeZSplit split(m_commentValue.filamentArea0, m_commentValue.filamentArea1);
    split.add(commands.data(), commands.data() + commands.size());
    split.finish();
    appendLayers(split.layers());
}

// Moves every layer out and leaves the caller's vector empty; each append invalidates the cache.
void GcodeModel::appendLayers(std::vector<std::unique_ptr<GcodeLayer>>& layers)
{
    m_layers.reserve(m_layers.size() + layers.size());
    for (std::unique_ptr<GcodeLayer>& layer : layers) appendLayer(std::move(layer));
    layers.clear();
}

int GcodeModel::setSplitLayers(std::vector<std::unique_ptr<GcodeLayer>>&& layers,
                               std::shared_ptr<GcodeConsume> consume,
                               const std::vector<LayerCommand>& paths)
{
    // Heights come from the command list, not from the given layers.
    calcHeightRange(paths);
    try {
        appendLayers(layers);
        trimEmptyLayers();
    } catch (...) {
        clearLayerList();
        throw;
    }
    m_currentLayer = int(m_layers.size());
    // The consumption figures are taken only once the layers were added.
    m_gcodeConsume = std::move(consume);
    if (m_aabbFromLayers) calcAABB();
    return 0;
}

void GcodeModel::trimEmptyLayers()
{
    // Only leading and trailing empty layers go. Example: [empty, A, empty, B, empty] becomes [A,
    // empty, B]; a list that is all empty becomes none.
    size_t begin = 0;
    while (begin < m_layers.size() && m_layers[begin]->isEmpty()) ++begin;
    size_t end = m_layers.size();
    while (end > begin && m_layers[end - 1]->isEmpty()) --end;

    // The tail is erased first so begin still indexes the same layer.
    m_layers.erase(m_layers.begin() + std::ptrdiff_t(end), m_layers.end());
    m_layers.erase(m_layers.begin(), m_layers.begin() + std::ptrdiff_t(begin));
    m_layerCache->invalidate();
}

void GcodeModel::calcAABB()
{
    m_aabb = kEmptyBox;
    m_printedAabb = kEmptyBox;
    for (const std::unique_ptr<GcodeLayer>& layer : m_layers) {
        layer->mergeAABB(m_aabb);
        layer->mergePrintedAABB(m_printedAabb);
    }
}

void GcodeModel::calcHeightRange(const std::vector<LayerCommand>& layers)
{
    m_lowHeight = FLT_MAX;
    m_highHeight = -FLT_MAX;
    // With no finite height the range stays inverted: low FLT_MAX, high -FLT_MAX.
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
    // Colours are uploaded again at the next render.
    m_updateAll = true;
    m_layerCache->invalidate();
}

void GcodeModel::setCurrentLayer(int n)
{
    const int count = int(m_layers.size());
    // Any n outside [0, count) shows every layer. With 10 layers, -1 and 10 both give 10, and 3
    // gives 3.
    m_currentLayer = (n < 0 || n >= count) ? count : n;
}

float GcodeModel::getCurrentHeight() const
{
    // m_currentLayer counts the layers shown, so the top one is at index m_currentLayer - 1; with
    // none shown the result is 0.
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
    // Clamped to the top layer's path count, which is 0 when no layer is shown.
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
    // Only alpha below 1 by more than kTolerance counts as translucent; 0.9995 still draws opaque
    // with depth writes.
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
    // Valid only after setCommands or setSplitLayers has set the figures.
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
    // A layer made for the other GL path is replaced by a fresh one that takes its content. Both
    // colour sets are flagged, so the fresh layers get their colours uploaded during this render.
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
    // Clamped to the layer count before anything is indexed.
    const int shown = std::min(m_currentLayer, int(m_layers.size()));
    // Current-layer-only mode draws just the top shown layer.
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
    // New colours change every picture, so the cache is invalidated with them.
    if (m_updateAll) {
        for (const std::unique_ptr<GcodeLayer>& layer : m_layers) layer->update(m_renderMode, false);
        m_updateAll = false;
        m_layerCache->invalidate();
    }
    if (secondCopy && m_updateSecondCopy) {
        for (const std::unique_ptr<GcodeLayer>& layer : m_layers) layer->update(_GRM_EXTRUDER, true);
        m_updateSecondCopy = false;
    }
    // The path limit applies only to the last layer of a range; the layers below it draw all their
    // paths.
    auto drawLayers = [this, secondCopy](int first, int last, int limit) {
        for (int i = first; i < last; ++i)
            m_layers[size_t(i)]->render(m_renderMode, m_retractionVisible, m_travelVisible,
                                        i == last - 1 ? limit : -1, secondCopy);
    };
    // The second copy, current-layer-only drawing and an empty view are drawn directly, with no
    // kept pictures.
    if (secondCopy || m_currentLayerOnly || shown <= 0) {
        drawLayers(firstIndex, shown, m_currentLayerPath);
    } else {
        // The layers below the top one come from the picture kept of them where it
        // can: a layer step then draws the layers between that picture and the top.
        GcodeLayerCache::View view;
        // Everything besides the layers that changes the drawn pixels goes into the view; a change
        // in any of it makes the cache forget its pictures.
        glGetIntegerv(GL_VIEWPORT, view.viewport);
        glGetFloatv(GL_MODELVIEW_MATRIX, view.modelView);
        glGetFloatv(GL_PROJECTION_MATRIX, view.projection);
        view.mode = int(m_renderMode);
        view.retraction = m_retractionVisible ? 1 : 0;
        view.travel = m_travelVisible ? 1 : 0;
        std::vector<Color> colours;
        Singleton<ColorManager>::instance()->gcodeColors(m_renderMode, colours);
        // The colour table is hashed so that an edited palette in the same mode also counts as a
        // change.
        view.colours = GcodeLayerCache::hashBytes(colours.data(), colours.size() * sizeof(Color));
        // The cache draws layers [0, shown - 1), and the top layer is drawn after it with its path
        // limit, which can change without touching any picture. Example: with 10 layers shown, 9
        // go through the cache and layer index 9 is drawn directly.
        m_layerCache->drawLayers(shown - 1, view, [&drawLayers](int first, int last) {
            drawLayers(first, last, -1);
        });
        drawLayers(shown - 1, shown, m_currentLayerPath);
    }
    endRender();
}

}  // namespace graph
