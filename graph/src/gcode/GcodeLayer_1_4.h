#ifndef GRAPH_GCODELAYER_1_4_H
#define GRAPH_GCODELAYER_1_4_H

#include <vector>

#include "GcodeDrawUnit_1_4.h"
#include "GcodeLayer.h"

namespace graph {

// Fixed-function layer: one transformed shared display list per segment, for
// contexts without OpenGL 3.3. Colours are taken at every drawing.
class GcodeLayer_1_4 : public GcodeLayer {
public:
    void render(GcodeRenderMode mode, bool showRetraction, bool showTravel, int limit,
                bool secondCopy) override;
    void update(GcodeRenderMode mode, bool secondCopy) override;
    bool isCurrentKind() const override;

private:
    void updateDrawUnits();

    std::vector<GcodeDrawUnit_1_4> m_drawUnits;  // one per segment; empty until drawn
};

}  // namespace graph

#endif
