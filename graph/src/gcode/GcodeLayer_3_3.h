#ifndef GRAPH_GCODELAYER_3_3_H
#define GRAPH_GCODELAYER_3_3_H

#include "GcodeLayer.h"

namespace graph {

// OpenGL 3.3 layer: one point per segment, expanded into a lit box by the
// G-code program that the model binds around the drawing.
class GcodeLayer_3_3 : public GcodeLayer {
public:
    ~GcodeLayer_3_3() override;

    void render(GcodeRenderMode mode, bool showRetraction, bool showTravel, int limit,
                bool secondCopy) override;
    void update(GcodeRenderMode mode, bool secondCopy) override;
    bool isCurrentKind() const override;

private:
    static void initVAO(unsigned int& vertexArray, unsigned int buffer);

    // OpenGL names, 0 = not created. The second copy keeps its own colours.
    unsigned int m_vertexArray = 0;
    unsigned int m_buffer = 0;
    unsigned int m_secondVertexArray = 0;
    unsigned int m_secondBuffer = 0;
};

}  // namespace graph

#endif
