#ifndef FUZZ_FUZZGCODECHECK_H
#define FUZZ_FUZZGCODECHECK_H

// Oracle of the sliced-file readers: whatever loads holds only finite moves and
// builds a preview model whose estimate and box are finite (or the box is the
// empty one of a model without layers). Built without an OpenGL context.
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "G1Command.h"
#include "GcodeModel.h"

inline graph::GTimeParam fuzzTimeParam()
{
    graph::GTimeParam p;
    p.minPlannerSpeed = 0.05f;
    p.minFeedrate = 0.0f;
    p.maxFeedrateX = p.maxFeedrateY = 300.0f;
    p.maxFeedrateZ = 12.0f;
    p.maxFeedrateE = 120.0f;
    p.acceleration = 1000.0f;
    p.maxAccelX = p.maxAccelY = 1000.0f;
    p.maxAccelZ = 100.0f;
    p.maxAccelE = 5000.0f;
    p.maxJerkXY = 10.0f;
    p.maxJerkZ = 0.4f;
    p.maxJerkE = 5.0f;
    return p;
}

inline void fuzzCheckLayers(std::vector<graph::LayerCommand>& layers)
{
    for (const graph::LayerCommand& layer : layers)
        for (const graph::PathCommand& path : layer.paths)
            for (const graph::G1Command& c : path.commands)
                if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)
                    || !std::isfinite(c.feedRate) || !std::isfinite(c.extrusion))
                    std::abort();

    graph::GcodeModel model("fuzz.gcode");
    model.setCommands(std::move(layers), fuzzTimeParam(), true, 0.0f, 0.0f, 0.0f);
    if (!std::isfinite(model.getTimeConsume()) || model.getTimeConsume() < 0.0f)
        std::abort();
    if (!std::isfinite(model.getExtrusionConsume(graph::_ET_RIGHT))
        || !std::isfinite(model.getExtrusionConsume(graph::_ET_LEFT)))
        std::abort();
    const zqmesh::AABB& box = model.m_aabb;
    if (model.layerCount() > 0) {
        for (float v : {box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z})
            if (!std::isfinite(v)) std::abort();
    } else if (box.min.x != FLT_MAX || box.max.x != -FLT_MAX) {
        std::abort();
    }
    model.setCurrentLayer(-1);
    if (model.getCurrentLayerPathCount() < 0) std::abort();
}

#endif
