#ifndef GRAPH_GCODELAYER_H
#define GRAPH_GCODELAYER_H

#include <vector>

#include "GcodePath.h"
#include "GraphTypes.h"
#include "base/AABB.h"

namespace graph {

struct G1Command;
struct PathCommand;

// One layer of the G-code preview: its segments, Z height and box. Filled once
// on the loading thread; drawing resources are made lazily on the GUI thread.
class GcodeLayer {
public:
    GcodeLayer();
    GcodeLayer(const GcodeLayer&) = delete;
    GcodeLayer& operator=(const GcodeLayer&) = delete;
    virtual ~GcodeLayer();

    // limit: number of segments drawn, negative for all.
    virtual void render(GcodeRenderMode mode, bool showRetraction, bool showTravel, int limit,
                        bool secondCopy) = 0;
    // Rebuilds the segment colours for a colouring (the second copy's apart).
    virtual void update(GcodeRenderMode mode, bool secondCopy) = 0;

    // area0 and area1: filament cross-sections of the right and left extruder.
    virtual void addPaths(const std::vector<PathCommand>& paths, float area0, float area1);
    // Paths given as runs [first, last) of a longer command list, each with its height.
    struct PathRun {
        float height;
        const G1Command* first;
        const G1Command* last;
    };
    void addPaths(const std::vector<PathRun>& runs, float area0, float area1);
    // The moves [first, last); each segment's layer height is its Z above referenceZ.
    virtual void addPaths(const G1Command* first, const G1Command* last, float referenceZ,
                          float area0, float area1);
    virtual void mergeAABB(zqmesh::AABB& box);
    // Merges the box of the beads laid down: the extruding segments alone.
    void mergePrintedAABB(zqmesh::AABB& box) const;
    virtual int pathCount() const;
    virtual bool isEmpty() const;
    virtual float height() const;
    virtual Color pathColor(const GcodePath& path, GcodeRenderMode mode, bool secondCopy);

    // The kind that the current OpenGL context can draw; the caller owns it.
    static std::unique_ptr<GcodeLayer> newGcodeLayer();
    // True when this layer is the kind that newGcodeLayer() makes now.
    virtual bool isCurrentKind() const = 0;
    // Takes over the segments, height and box of a layer of the other kind: a model
    // built where no context told the kind is drawn by the kind of the view's.
    void adopt(GcodeLayer& other);
    // Shared resources of the fixed-function layers; called before every drawing.
    static void initialize();
    static void destory();

protected:
    float m_height = 0.0f;
    zqmesh::AABB m_aabb;
    // Travel and retraction moves lay nothing down: what the printer prints may leave this
    // box only where it extrudes. A move at the start of a layer still runs at the last
    // layer's Z, so a bead's depth under it would reach below the plate.
    zqmesh::AABB m_printedAabb;
    // Held by value: a pointer per segment would cost more than the segment.
    std::vector<GcodePath> m_paths;

private:
    void addSegment(const G1Command& previous, const G1Command& current, float layerHeight,
                    float area0, float area1, float& width);
};

}  // namespace graph

#endif
