#ifndef GRAPH_RENDERSLCDATA_H
#define GRAPH_RENDERSLCDATA_H

#include <memory>
#include <vector>

#include "base/AABB.h"
#include "base/Vector.h"

class GLUtesselator;

namespace zqmesh {
struct slc_data_t;
}

namespace graph {

// A 2D box in the slice data's own x and y, millimetres.
struct AABB2f {
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
};

// One contour of a layer: its position in the layer's contour list and its box.
struct ContourBox {
    int index = 0;
    AABB2f box;
};

// A group of contours of one layer with the box around them. As a polygon of
// the tree, its first contour is the outer boundary and the others its holes.
struct LayerPolygon {
    AABB2f box;
    std::vector<ContourBox> contours;
};

// The polygons of one layer and the box around all of them.
struct LayerPolygonTree {
    AABB2f box;
    std::vector<LayerPolygon> polygons;
};

// Drawable form of one contour-slice data set, shared by an SLC model and its
// duplicates: display lists that draw every layer as a solid slab, the data's
// own box, and per layer a polygon tree with 2D boxes for fast picking. Built
// with an OpenGL context current; the box and trees never change afterwards.
class RenderSlcData {
public:
    // Throws std::runtime_error("gluNewTess") when no tessellator can be made.
    explicit RenderSlcData(const std::shared_ptr<zqmesh::slc_data_t>& data);
    // Deletes every display list and the tessellator.
    ~RenderSlcData();
    // Owns display lists and a tessellator.
    RenderSlcData(const RenderSlcData&) = delete;
    RenderSlcData& operator=(const RenderSlcData&) = delete;

    // Builds the display lists first when there are none.
    void render();
    // Returns the OpenGL error code, 0 on success; throws std::bad_alloc when
    // graphics memory runs out (and sets the out-of-memory flag).
    unsigned int generateDisplayList();
    void destoryDisplayList();
    void calcAABB();

    // Polygon trees, one per layer.
    void makePolygons();
    void makeSortedLayerPolygon(LayerPolygon& out, int layer);
    void makeLayerPolygonTree(const LayerPolygon& sorted, int layer);
    bool isParent(const LayerPolygon& sorted, int layer, int parent, int child);
    void mergeAABB2f(AABB2f& a, const AABB2f& b);

    // One layer, drawn only while display lists are recorded. `buffer` must
    // have room for the whole face: the tessellator keeps vertex addresses.
    void renderSurface(const std::vector<std::vector<zqmesh::Vector2>>& contours,
                       std::vector<double>& buffer, float z, bool top);
    void renderSide(const std::vector<std::vector<zqmesh::Vector2>>& contours, float thickness,
                    float z);

    const std::shared_ptr<zqmesh::slc_data_t>& data() const;
    // The data's own box: contour extent in x and y, minZ to the top of the last slab in z.
    const zqmesh::AABB& aabb() const;
    const std::vector<LayerPolygonTree>& layerPolygons() const;
    bool isOutOfMemory() const;

private:
    bool m_outOfMemory = false;
    zqmesh::AABB m_aabb;
    std::shared_ptr<zqmesh::slc_data_t> m_data;
    std::vector<unsigned int> m_displayLists;  // GL list names, in drawing order
    std::vector<LayerPolygonTree> m_layerPolygons;
    GLUtesselator* m_tess = nullptr;
};

}  // namespace graph

#endif
