#ifndef GRAPH_RELIEFIMAGE_H
#define GRAPH_RELIEFIMAGE_H

#include <cstdint>
#include <memory>
#include <vector>

#include "GraphTypes.h"

class QImage;

namespace zqmesh {
class Mesh;
}

namespace graph {

// Relief meshes from images: the plate, the columns (tube, canister, lamp)
// and the sphere. The gray level of a pixel sets the material's thickness.
// The plate and column builders append x, y, z floats and triangle indices
// and return false, adding nothing, when the fitted grid is too small to
// make a closed mesh (or the sizes make none).
class ReliefImage {
public:
    ReliefImage() = delete;

    // Gray level 0..255 of an RGB pixel.
    static int gray(uint32_t rgb);

    static bool makeReliefImage(std::vector<float>& vertices, std::vector<uint32_t>& indices,
                                const QImage& image, float width, float depth, float reliefThickness,
                                float baseThickness, float pixelSize, bool darkBulge);
    // Needs at least 2 columns and 3 rows.
    static bool processimage(std::vector<float>& vertices, std::vector<uint32_t>& indices,
                             const QImage& image, float width, float depth, float reliefThickness,
                             float baseThickness, bool darkBulge);

    // r1 is the radius at z = height, r2 at z = 0.
    static bool makeReliefImagecolumn(std::vector<float>& vertices, std::vector<uint32_t>& indices,
                                      const QImage& image, float r1, float r2, float height,
                                      float reliefThickness, float baseThickness, float endThickness,
                                      float pixelSize, bool darkBulge, bool flip);
    // Needs at least 2 rows and 3 segments.
    static bool processimagecolumn(std::vector<float>& vertices, std::vector<uint32_t>& indices,
                                   const QImage& image, float r1, float r2, float height,
                                   float reliefThickness, float baseThickness, float endThickness,
                                   bool darkBulge, bool flip);
    static void pluscircledata(const QImage& image, std::vector<float>& points, int used, int row,
                               float radius, float reliefThickness, int segments, bool darkBulge,
                               bool flip);
    static void triangledata(std::vector<uint32_t>& indices, uint32_t rowWidth, uint32_t first,
                             bool outward);
    static void circledata(std::vector<float>& points, int segments, float radius);
    static void echelon(std::vector<float>& points, int segments, float radius);
    static void getbottomdata(std::vector<float>& vertices, int columns, int rows, int row, int column,
                              float stepX, float stepY);

    // Null when the map would have fewer than 3 columns or 2 rows.
    static std::shared_ptr<zqmesh::Mesh> makeReliefImageSphere(const QImage& image, float sphereRadius,
                                                               int mapMode, float baseThickness,
                                                               float reliefThickness, float pixelSize,
                                                               bool darkBulge);
    static float calcLineAverageGray(const QImage& image, int row);
};

// The stamp: a block whose top carries the picture, laid so that its print
// reads correctly.
class Image2Stl {
public:
    Image2Stl() = delete;

    // False when the fitted image is smaller than 2 x 2 or the sizes make no block.
    static bool makeSeal(std::vector<float>& vertices, std::vector<uint32_t>& indices, const QImage& image,
                         float width, float depth, float height, float patternThickness, float pixelSize,
                         bool darkBulge);
    static void preprocessImage(const QImage& image, float width, float depth, float pixelSize,
                                QImage& fitted);
    static void genVertexs(std::vector<float>& vertices, const QImage& image, float width, float depth,
                           float height, float patternThickness, bool darkBulge);
    static void genIndexs(std::vector<uint32_t>& indices, const QImage& image);
};

}  // namespace graph

#endif
