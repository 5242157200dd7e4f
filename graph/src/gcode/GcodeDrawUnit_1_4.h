#ifndef GRAPH_GCODEDRAWUNIT_1_4_H
#define GRAPH_GCODEDRAWUNIT_1_4_H

namespace graph {

class GcodePath;

// Placement of one segment for the fixed-function preview: the shared unit bar
// (or retraction cross) is drawn through this matrix.
class GcodeDrawUnit_1_4 {
public:
    explicit GcodeDrawUnit_1_4(const GcodePath& path);

    // Draws the retraction cross or the bar; the model-view matrix is kept.
    void render(bool retraction) const;

    // Compiles the two shared display lists unless they exist.
    static void initialize();
    static void destory();

    static unsigned int s_displayListId;  // unit bar, 0 = not created
    static unsigned int s_retractionID;   // retraction cross, 0 = not created

    float m_matrix[16];  // column by column, as OpenGL takes it
};

}  // namespace graph

#endif
