#ifndef GRAPH_GCODEZSPLIT_H
#define GRAPH_GCODEZSPLIT_H

#include <deque>
#include <memory>
#include <vector>

#include "G1Command.h"

namespace graph {

class GcodeLayer;

// Splits the moves of a file without layer markers into preview layers by Z, as they
// arrive: a run of moves at one Z is a new layer when it extrudes less than 1 mm above
// the last one; a run lifted and lowered again at the layer's height (a travel lift)
// stays in that layer; a run below it joins it. A spiral (vase) wall rises with every
// move: a run whose first move extrudes while rising and whose others do not (a spiral
// step) stays in the layer, with the layer's thickness, while it is less than that
// thickness above it; the step that has risen a whole thickness begins the next.
// Only the moves of layers still open are held: a layer is made and its moves
// released once the next one begins.
class GcodeZSplit {
public:
    // area0 and area1: filament cross-sections of the right and left extruder.
    GcodeZSplit(float area0, float area1);
    ~GcodeZSplit();
    GcodeZSplit(const GcodeZSplit&) = delete;
    GcodeZSplit& operator=(const GcodeZSplit&) = delete;

    // The next moves of the file, in order.
    void add(const G1Command* first, const G1Command* last);
    // The end of the file: the open layers and the top one are made.
    void finish();
    // The layers made so far, bottom up; the caller may take them.
    std::vector<std::unique_ptr<GcodeLayer>>& layers() { return m_done; }

private:
    // A run of moves at one Z inside a layer.
    struct Run {
        float height;
        size_t begin;
        size_t end;
    };
    struct OpenLayer {
        std::vector<G1Command> moves;
        std::vector<Run> runs;
    };

    void addMove(const G1Command& c);
    void closeRun();
    void keepRun(OpenLayer& layer, float height);
    // The run of a spiral step (its rising move and what follows at that Z), with the
    // move before it, where its segment starts.
    void keepSpiralStep(OpenLayer& layer, float height, bool continues);
    OpenLayer& newLayer();
    // Makes the open layers that no later run can change.
    void makeSettledLayers();
    void makeLayer(const OpenLayer& layer);

    float m_area0;
    float m_area1;
    bool m_started = false;      // the first extruding move has come
    bool m_havePrevious = false;
    G1Command m_previous;        // the move before, while not started
    std::vector<G1Command> m_run;  // the moves at the current run's Z
    bool m_runExtrudes = false;
    G1Command m_beforeRun;       // the move before the current run's first
    bool m_firstExtrudes = false;  // the run's first move extrudes from m_beforeRun
    bool m_spiralKept = false;   // the last run closed was a spiral step kept in the newest layer
    float m_z0 = 0.0f;           // Z of the current layer
    bool m_drop = false;         // the current run lies below it
    // The layers not yet made; the first three wait for the fourth (see makeSettledLayers).
    std::deque<OpenLayer> m_open;
    size_t m_layerCount = 0;     // layers begun
    std::vector<std::unique_ptr<GcodeLayer>> m_done;
};

}  // namespace graph

#endif
