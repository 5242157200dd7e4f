#include "GcodeZSplit.h"

#include <cmath>

#include "GcodeLayer.h"

namespace graph {

namespace {

const float kSplitTolerance = 0.001f;

}  // namespace

GcodeZSplit::GcodeZSplit(float area0, float area1)
    : m_area0(area0)
    , m_area1(area1)
{
}

GcodeZSplit::~GcodeZSplit() = default;

void GcodeZSplit::add(const G1Command* first, const G1Command* last)
{
    for (const G1Command* c = first; c != last; ++c) addMove(*c);
}

void GcodeZSplit::addMove(const G1Command& c)
{
    if (!m_started) {
        // Start one move before the first extrusion: homing and start-up moves stay hidden.
        if (!(std::fabs(c.extrusion) > kSplitTolerance)) {
            m_previous = c;
            m_havePrevious = true;
            return;
        }
        m_started = true;
        m_run.clear();
        m_runExtrudes = false;
        if (!m_havePrevious) {
            m_run.push_back(c);
            return;
        }
        m_run.push_back(m_previous);
    }

    if (std::fabs(m_run.front().z - c.z) <= kSplitTolerance) {
        if (c.extrusion - m_run.back().extrusion > kSplitTolerance) m_runExtrudes = true;
        m_run.push_back(c);
        return;
    }
    closeRun();
    m_drop = c.z - m_z0 < -kSplitTolerance;
    m_beforeRun = m_run.back();
    m_firstExtrudes = c.extrusion - m_beforeRun.extrusion > kSplitTolerance;
    m_run.clear();
    m_run.push_back(c);
    m_runExtrudes = false;
}

void GcodeZSplit::closeRun()
{
    const bool afterSpiralStep = m_spiralKept;
    m_spiralKept = false;
    const float zb = m_run.front().z;
    if (m_drop) {
        // Back below the reference after a lift: part of the layer below.
        if (m_open.empty() || m_open.back().runs.empty()) newLayer();
        OpenLayer& last = m_open.back();
        const float base = last.runs.empty() ? 0.0f : last.runs.back().height;
        keepRun(last, base + (zb - m_z0));
        m_drop = false;
        m_z0 = zb;
    } else if (std::fabs(zb - m_z0) <= kSplitTolerance && !m_open.empty() && !m_open.back().runs.empty()) {
        // Back at the reference after a lift: the layer goes on.
        OpenLayer& last = m_open.back();
        keepRun(last, last.runs.back().height);
    } else {
        float h = zb - m_z0;
        if (h < 0.0f) h = 0.2f;
        // A run far above the reference, or one that extrudes nothing (a travel lifted
        // by another program), is a lift, not a layer: its moves are left out.
        if (h > 0.0f && h <= 1.0f && m_runExtrudes) {
            keepRun(newLayer(), h);
            m_z0 = zb;
        } else if (h > 0.0f && h <= 1.0f && m_firstExtrudes) {
            // A step of a spiral wall: in the layer until it has risen by the layer's
            // thickness, then the first step of the next.
            OpenLayer* layer = m_open.empty() || m_open.back().runs.empty() ? nullptr : &m_open.back();
            const float thickness = layer ? layer->runs.front().height : 0.0f;
            if (layer && h < thickness - kSplitTolerance) {
                keepSpiralStep(*layer, thickness, afterSpiralStep);
            } else {
                keepSpiralStep(newLayer(), h, false);
                m_z0 = zb;
            }
            m_spiralKept = true;
        }
    }
}

void GcodeZSplit::keepSpiralStep(OpenLayer& layer, float height, bool continues)
{
    // Straight on from the step before: that step's run grows by this one.
    if (continues && !layer.runs.empty() && layer.runs.back().end == layer.moves.size()
        && layer.runs.back().height == height) {
        layer.moves.insert(layer.moves.end(), m_run.begin(), m_run.end());
        layer.runs.back().end = layer.moves.size();
        return;
    }
    const size_t begin = layer.moves.size();
    layer.moves.push_back(m_beforeRun);
    layer.moves.insert(layer.moves.end(), m_run.begin(), m_run.end());
    layer.runs.push_back({height, begin, layer.moves.size()});
}

void GcodeZSplit::keepRun(OpenLayer& layer, float height)
{
    const size_t begin = layer.moves.size();
    layer.moves.insert(layer.moves.end(), m_run.begin(), m_run.end());
    layer.runs.push_back({height, begin, layer.moves.size()});
}

GcodeZSplit::OpenLayer& GcodeZSplit::newLayer()
{
    makeSettledLayers();
    m_open.emplace_back();
    ++m_layerCount;
    return m_open.back();
}

void GcodeZSplit::makeSettledLayers()
{
    // Runs only join the newest layer, so every older one is settled, except that the
    // first three wait for a fourth: a first layer printed in two heights (the second
    // layer's last run at another height than the third's) takes that run in.
    if (m_layerCount < 3) return;
    if (m_layerCount == 3) {
        OpenLayer& first = m_open[0];
        const OpenLayer& second = m_open[1];
        if (std::fabs(second.runs.back().height - m_open[2].runs.back().height) > kSplitTolerance) {
            const Run moved = second.runs.back();
            const size_t begin = first.moves.size();
            first.moves.insert(first.moves.end(), second.moves.begin() + std::ptrdiff_t(moved.begin),
                               second.moves.begin() + std::ptrdiff_t(moved.end));
            first.runs.push_back({moved.height + first.runs.front().height, begin, first.moves.size()});
            m_open.erase(m_open.begin() + 1);
        }
    }
    for (const OpenLayer& layer : m_open) makeLayer(layer);
    m_open.clear();
}

void GcodeZSplit::makeLayer(const OpenLayer& layer)
{
    if (layer.runs.empty()) return;
    std::vector<GcodeLayer::PathRun> runs;
    runs.reserve(layer.runs.size());
    for (const Run& run : layer.runs)
        runs.push_back({run.height, layer.moves.data() + run.begin, layer.moves.data() + run.end});
    std::unique_ptr<GcodeLayer> made(GcodeLayer::newGcodeLayer());
    made->addPaths(runs, m_area0, m_area1);
    m_done.push_back(std::move(made));
}

void GcodeZSplit::finish()
{
    // A last spiral step is kept as the ones before it were.
    if (m_started && m_firstExtrudes && !m_runExtrudes && !m_drop) {
        closeRun();
        m_run.clear();
    }
    // Fewer than four layers in all: the first three stay as they are.
    for (const OpenLayer& layer : m_open) makeLayer(layer);
    m_open.clear();

    // The top layer: each segment's height is its Z above the last reference. A last
    // run that extrudes nothing (the lift and travel away at the end) is no layer.
    if (m_started && m_run.size() >= 2 && m_runExtrudes) {
        std::unique_ptr<GcodeLayer> made(GcodeLayer::newGcodeLayer());
        made->addPaths(m_run.data(), m_run.data() + m_run.size(), m_z0, m_area0, m_area1);
        m_done.push_back(std::move(made));
    }
    m_run.clear();
    m_run.shrink_to_fit();
}

}  // namespace graph
