/*
 * Builds a preview layer from G1 commands: consecutive moves in a path become GcodePath segments
 * whose width comes from the two moves, the layer height and the extruder's filament
 * cross-section. Kept segments widen the layer's box, and extruding ones its printed box too. All
 * three addPaths forms differ only in how paths and heights are given and end in addSegment.
 * newGcodeLayer picks the drawing kind by the context's OpenGL support, and only the
 * fixed-function kind has shared display lists to make or delete.
 */
#include "GcodeLayer.h"

#include <cmath>

#include "ColorManager.h"
#include "G1Command.h"
#include "GcodeDrawUnit_1_4.h"
#include "GcodeLayer_1_4.h"
#include "GcodeLayer_3_3.h"
#include "GcodePath.h"
#include "OpenGLFunctions.h"
#include "Singleton.h"

namespace graph {

GcodeLayer::GcodeLayer()
    : m_aabb(zqmesh::AABB::invalid)
    , m_printedAabb(zqmesh::AABB::invalid)
{
}

GcodeLayer::~GcodeLayer() = default;

// The layer height is raised by any move that is neither travel nor retraction, even one whose
// segment was refused or dropped.
void GcodeLayer::addSegment(const G1Command& previous, const G1Command& current,
                            float layerHeight, float area0, float area1, float& width)
{
    // A retraction has no length of its own: it keeps the last width that made a
    // segment, never one the width test refused (a blob's would be hundreds of mm).
    bool kept = current.structure == _GS_RETRACTION;
    if (!kept) {
        float computed = width;
        // The left extruder uses area1, any other value area0; a refused segment leaves width
        // untouched and is dropped.
        kept = GcodePath::calcLineWidth(previous, current, layerHeight,
                                        current.extruder == _ET_LEFT ? area1 : area0, computed);
        if (kept) width = computed;
    }
    if (kept) {
        m_paths.emplace_back(zqmesh::Vector3(previous.x, previous.y, previous.z),
                             zqmesh::Vector3(current.x, current.y, current.z), current.feedRate,
                             layerHeight, width, current.extruder,
                             static_cast<GcodeStructure>(current.structure));
        // Coordinates near the float range can still give a bead whose corners
        // overflow: such a segment could be neither framed nor drawn.
        zqmesh::AABB box = zqmesh::AABB::invalid;
        // The segment's own box is built apart first so that a non-finite corner is caught before
        // it reaches the layer's boxes.
        m_paths.back().mergeAabb(box);
        if (std::isfinite(box.min.x) && std::isfinite(box.min.y) && std::isfinite(box.min.z)
            && std::isfinite(box.max.x) && std::isfinite(box.max.y) && std::isfinite(box.max.z)) {
            m_aabb.merge(box);
            // Only moves whose cumulative extrusion rises count as printed; one at equal extrusion
            // widens m_aabb alone.
            if (current.structure != _GS_TRAVEL && current.structure != _GS_RETRACTION
                && current.extrusion > previous.extrusion)
                m_printedAabb.merge(box);
        } else
            m_paths.pop_back();
    }
    // A Z lift by travel or retraction does not raise the layer.
    if (current.z > m_height && current.structure != _GS_TRAVEL
        && current.structure != _GS_RETRACTION)
        m_height = current.z;
}

void GcodeLayer::addPaths(const std::vector<PathCommand>& paths, float area0, float area1)
{
    // The runs point into the paths' command vectors, which outlive this call.
    std::vector<PathRun> runs;
    runs.reserve(paths.size());
    for (const PathCommand& path : paths) {
        const G1Command* first = path.commands.data();
        runs.push_back({path.height, first, first + path.commands.size()});
    }
    addPaths(runs, area0, area1);
}

void GcodeLayer::addPaths(const std::vector<PathRun>& runs, float area0, float area1)
{
    size_t total = 0;
    // Commands, not segments, are counted: n commands give at most n-1 segments, and the shrink at
    // the end returns the unused room.
    for (const PathRun& run : runs) total += size_t(run.last - run.first);
    m_paths.reserve(m_paths.size() + total);

    // The width starts at 0 and carries from one path to the next within a call, so a retraction
    // before any kept segment gets 0.
    float width = 0.0f;
    for (const PathRun& run : runs) {
        if (run.last - run.first < 2)
            continue;  // an empty path has no data pointer to step from
        const float h = std::fabs(run.height);
        for (const G1Command* c = run.first + 1; c < run.last; ++c)
            addSegment(c[-1], c[0], h, area0, area1, width);
    }
    m_paths.shrink_to_fit();
}

void GcodeLayer::addPaths(const G1Command* first, const G1Command* last, float referenceZ,
                          float area0, float area1)
{
    if (last - first < 2)
        return;
    m_paths.reserve(m_paths.size() + size_t(last - first));

    float width = 0.0f;
    // E.g. a move at Z 0.6 over referenceZ 0.4 gives a height of 0.2, and one at 0.2 gives the
    // same.
    for (const G1Command* c = first + 1; c < last; ++c)
        addSegment(c[-1], c[0], std::fabs(c->z - referenceZ), area0, area1, width);
    m_paths.shrink_to_fit();
}

void GcodeLayer::adopt(GcodeLayer& other)
{
    // Swapped, not copied: other is left with this layer's former segments.
    m_paths.swap(other.m_paths);
    m_height = other.m_height;
    m_aabb = other.m_aabb;
    m_printedAabb = other.m_printedAabb;
}

void GcodeLayer::mergeAABB(zqmesh::AABB& box)
{
    box.merge(m_aabb);
}

void GcodeLayer::mergePrintedAABB(zqmesh::AABB& box) const
{
    box.merge(m_printedAabb);
}

int GcodeLayer::pathCount() const
{
    return int(m_paths.size());
}

bool GcodeLayer::isEmpty() const
{
    return m_paths.empty();
}

float GcodeLayer::height() const
{
    return m_height;
}

Color GcodeLayer::pathColor(const GcodePath& path, GcodeRenderMode mode, bool secondCopy)
{
    ColorManager* colors = Singleton<ColorManager>::instance();
    switch (mode) {
    case _GRM_LAYER_HEIGHT:
        return colors->gcodeHeightColor(path.m_layerHeight);
    case _GRM_EXTRUDER:
        // The second copy is printed by the left extruder.
        return colors->gcodeExtruderColor(
            secondCopy ? _ET_LEFT : static_cast<ExtruderType>(path.m_extruder));
    case _GRM_SPEED:
        // The speed is truncated, e.g. 45.9 gives 45.
        return colors->gcodeSpeedColor(int(path.m_speed));
    default:
        return colors->gcodeStructureColor(static_cast<GcodeStructure>(path.m_structure));
    }
}

std::unique_ptr<GcodeLayer> GcodeLayer::newGcodeLayer()
{
    if (isSupportOpenGL_3_3())
        return std::make_unique<GcodeLayer_3_3>();
    return std::make_unique<GcodeLayer_1_4>();
}

void GcodeLayer::initialize()
{
    // The shader kind keeps no shared lists, so nothing is made for it.
    if (!isSupportOpenGL_3_3())
        GcodeDrawUnit_1_4::initialize();
}

void GcodeLayer::destory()
{
    if (!isSupportOpenGL_3_3())
        GcodeDrawUnit_1_4::destory();
}

}  // namespace graph
