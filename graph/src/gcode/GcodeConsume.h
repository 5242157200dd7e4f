#ifndef GRAPH_GCODECONSUME_H
#define GRAPH_GCODECONSUME_H

#include <memory>
#include <vector>

#include "G1Command.h"
#include "GraphTypes.h"

namespace graph {

// Print time and filament use of a sliced file: planned from its moves with the
// machine's motion parameters, or the values a file header already gives.
// Time in minutes, filament in metres.
class GcodeConsume {
public:
    GcodeConsume(const std::vector<LayerCommand>& layers, const GTimeParam& param);
    GcodeConsume(const std::vector<G1Command>& commands, const GTimeParam& param);
    // Holds the given values unchanged.
    GcodeConsume(float time, float left, float right);

    // Planned layer by layer, so that the caller can release each layer's moves
    // once they are counted: add every layer in order, then finish().
    explicit GcodeConsume(const GTimeParam& param);
    ~GcodeConsume();
    void addLayer(const LayerCommand& layer);
    // The moves of one path handed over in pieces, in order, as a file without layer
    // markers is read; the path ends at finish() (or at the next addLayer()).
    void addPathMoves(const G1Command* first, const G1Command* last);
    void finish();

    float getTimeConsume() const { return m_time; }
    // The left extruder's filament for 1, the right one's for any other value.
    float getExtrusionConsume(const ExtruderType& extruder) const;

    // Plans one command list from rest: seconds and filament (metres) of both
    // extruders. The last extrusion of each extruder carries over between calls.
    void calculateConsume(const std::vector<G1Command>& commands, float& seconds, float& left,
                          float& right, double& lastLeftExtrusion, double& lastRightExtrusion);

private:
    class PathPlan;
    void closePath(PathPlan& plan);

    float m_time = 0.0f;
    float m_left = 0.0f;
    float m_right = 0.0f;
    GTimeParam m_param;

    // Running totals while planning.
    double m_seconds = 0.0;
    double m_leftSum = 0.0;
    double m_rightSum = 0.0;
    double m_lastLeft = 0.0;
    double m_lastRight = 0.0;
    std::unique_ptr<PathPlan> m_openPath;  // the path handed over in pieces
};

}  // namespace graph

#endif
