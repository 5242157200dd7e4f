#ifndef GRAPH_MODELLAYOUT_H
#define GRAPH_MODELLAYOUT_H

#include <memory>
#include <vector>

#include "GraphTypes.h"
#include "base/Vector.h"

namespace graph {

class Model;

// An axis-aligned area of the plate plane, mm.
struct Rectangle {
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;

    Rectangle() = default;
    Rectangle(float x0, float y0, float x1, float y1) : minX(x0), minY(y0), maxX(x1), maxY(y1) {}

    float width() const { return maxX - minX; }
    float depth() const { return maxY - minY; }
};

// Sort orders of the layouts, by each model's box with supports. Both treat
// differences of 0.001 or less as equal, so they are no strict weak order:
// callers sort with std::stable_sort, which stays in bounds and keeps the
// input order among models they do not separate.
// Larger box (squared diagonal) first.
bool ModelSortSizeFunc(const std::shared_ptr<Model>& a, const std::shared_ptr<Model>& b);
// Taller first; equal heights larger box first.
bool ModelSortHighFunc(const std::shared_ptr<Model>& a, const std::shared_ptr<Model>& b);

// Arranges models on the plate by their footprints (the x-y extent of the
// box with supports); the plate centre is the origin. A short-lived value:
// nothing is kept between calls.
//
// The arrangement keeps a free list of areas still open inside the block
// (the rectangle around everything placed so far). Its order decides ties,
// the earlier entry winning, so entries are removed keeping the order of
// the rest and new ones are appended.
class ModelLayout {
public:
    // The usable plate: width along x, depth along y.
    ModelLayout(float frameWidth, float frameDepth);

    // One translation per model in the order of `models`; each also sets the
    // box bottom (with supports) on z = 0. An empty list, or an unknown
    // type, leaves `offsets` untouched. A model whose box has no place gets
    // no translation and is left out of the others' layout.
    void makeLayout(std::vector<zqmesh::Vector3>& offsets,
                    const std::vector<std::shared_ptr<Model>>& models, LayoutType type,
                    float spacing);
    // Largest first into a compact block centred on the plate.
    void makeDefaultLayout(std::vector<zqmesh::Vector3>& offsets,
                           const std::vector<std::shared_ptr<Model>>& models, float spacing);
    // Tallest in the centre, the others around it, taller ones nearer.
    void makeHighCenterLayout(std::vector<zqmesh::Vector3>& offsets,
                              const std::vector<std::shared_ptr<Model>>& models, float spacing);
    // One translation that moves all `newModels` together into a free place
    // among `existing` and onto the plate; none when their box has no place.
    // Existing models without a place take no room.
    void getOptimalPos(zqmesh::Vector3& offset, const std::vector<std::shared_ptr<Model>>& existing,
                       const std::vector<std::shared_ptr<Model>>& newModels, float spacing);

    // Whether the box is a place: every coordinate finite and within the mesh
    // readers' bound (zqmesh::MeshUtils::kCoordinateLimit), min not above max.
    static bool hasPlace(const zqmesh::AABB& box);

    // Free-list helpers; they use no state of the layout.

    // The free area with the smallest minY that `r` fits in; -1 when none.
    int insertRemainingRectangle(const Rectangle& r, const std::vector<Rectangle>& free) const;
    // Takes every free area touching `occupied` out of the list and appends
    // what is left of it (largest left, right, bottom and top remainders,
    // which overlap one another) to `pieces`.
    void splitRemainingRectangle(std::vector<Rectangle>& free, std::vector<Rectangle>& pieces,
                                 const Rectangle& occupied) const;
    // Merges the pieces into the list: dropped when contained, absorbing an
    // area they contain, extending one of the same extent, else appended.
    void updateRemainingRectangle(std::vector<Rectangle>& free,
                                  const std::vector<Rectangle>& pieces) const;
    // Drops areas too narrow or too shallow for `model` plus spacing, except
    // those on the matching edge of the block, where the model may stick out.
    void removeSmallRectangle(std::vector<Rectangle>& free, const Rectangle& model,
                              const Rectangle& block, float spacing) const;
    // `valid`: areas the model fits with spacing; `border`: the others that
    // lie on an edge of the block.
    void getValidRectangle(std::vector<Rectangle>& valid, std::vector<Rectangle>& border,
                           const std::vector<Rectangle>& free, const Rectangle& model,
                           const Rectangle& block, float spacing) const;
    // The candidate centre nearest the plate centre, one per area; (0, 0)
    // for no area.
    zqmesh::Vector2 getOptimalPosition(const std::vector<Rectangle>& rects, const Rectangle& model,
                                       const Rectangle& block, float spacing) const;
    // `r` grown to hold the box of `halfSize` around `centre`.
    Rectangle expendRectangle(const Rectangle& r, const zqmesh::Vector3& halfSize,
                              const zqmesh::Vector2& centre) const;

private:
    // Where a model of footprint `model` goes among placed models whose
    // areas are cut from the block, as a centre. `foldRatios` folds the
    // aspect ratios compared between an outside and a border place to at
    // least 1.
    zqmesh::Vector2 findCentre(const std::vector<Rectangle>& occupied, const Rectangle& model,
                               const Rectangle& block, float spacing, bool foldRatios) const;

    float m_frameWidth = 0.0f;
    float m_frameDepth = 0.0f;
};

}  // namespace graph

#endif
