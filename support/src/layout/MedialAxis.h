#ifndef SUPPORT_MEDIALAXIS_H
#define SUPPORT_MEDIALAXIS_H

#include <cstdint>
#include <memory>
#include <vector>

#include <polyclipping/clipper.hpp>

namespace support {

// Centre lines of one polygon with holes (a part too thin for rows of
// points), from the Voronoi diagram of its edges: the inside primary edges
// become a tree whose forks at the ends are straightened, whose short side
// branches are pruned and which is cut into polylines, the longest run first.
// Boost.Polygon stays inside the source file.
class MedialAxis {
public:
    struct GraphNode {
        int32_t vertex = -1;  // index of the diagram vertex
        GraphNode* parent = nullptr;
        std::vector<GraphNode*> children;
    };
    struct StackInfo {
        GraphNode* node = nullptr;
        size_t parentIndex = 0;
        std::vector<double> childLengths;
    };

    MedialAxis();
    ~MedialAxis();
    MedialAxis(const MedialAxis&) = delete;
    MedialAxis& operator=(const MedialAxis&) = delete;

    // part: outer contour first, then holes. Lines are replaced. Segments of
    // zero length are left out of the diagram, and a part with fewer than
    // three distinct outer points has no centre line.
    void construct(const ClipperLib::Paths& part, int pruneLength, ClipperLib::Paths& lines);

    // Releases the diagram and the nodes.
    void clear();

private:
    struct Diagram;

    void makeVoronoi(const ClipperLib::Paths& part);
    void markOutside();
    void markInside(size_t outerSegments);
    bool makeGraph();
    void mergeLeafs();
    void mergeStarLeaf();
    void mergeHeadLeaf(GraphNode* branch);
    void mergeLeaf(GraphNode* node);
    void pruneGraph(double length);
    double pruneNode(StackInfo& frame, double length);
    void buildPath(ClipperLib::Paths& lines);

    std::unique_ptr<Diagram> m_diagram;
    int32_t m_insideEdgeCount = 0;
    size_t m_outerSegments = 0;
    std::vector<GraphNode> m_graphNodes;  // reserved once: node pointers stay valid
};

} // namespace support

#endif
