/*
 * Works out, for a set of models, the translation that sets each on the build plate without
 * overlap, and the spot for newly added models beside those already there. makeLayout drops models
 * with no usable box and hands the rest to one of two packers. makeDefaultLayout sorts by box
 * diagonal and grows a block from the origin: it fills free areas first and otherwise extends the
 * block to the right or behind. makeHighCenterLayout sorts by height and puts each model where
 * findCentre chooses, around the models already placed. Both keep a list of free rectangles in the
 * plate plane, maintained by splitRemainingRectangle, updateRemainingRectangle and
 * removeSmallRectangle. Every translation also drops its model so the box bottom rests at z = 0,
 * and results are keyed by model pointer so they line up with the caller's list.
 */
#include "ModelLayout.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <unordered_map>

#include "MeshUtils.h"
#include "Model.h"
#include "ModelFunc.h"
#include "base/AABB.h"

namespace graph {

namespace {

// Lengths closer than this count as equal.
const float kEps = 0.001f;

// Plate-plane extent of a box; z is ignored.
Rectangle footprint(const zqmesh::AABB& box)
{
    return Rectangle(box.min.x, box.min.y, box.max.x, box.max.y);
}

// Squared length of the box diagonal, used only to compare sizes, so no square root is needed.
float squaredSize(const zqmesh::Vector3& s)
{
    return s.x * s.x + s.y * s.y + s.z * s.z;
}

// Overlapping, sharing an edge or less than kEps apart.
bool touches(const Rectangle& q, const Rectangle& r)
{
    return !(q.minX - r.maxX > kEps || q.maxX - r.minX < -kEps || q.minY - r.maxY > kEps ||
             q.maxY - r.minY < -kEps);
}

// True when inner lies within outer, each edge allowed to stick out by up to kEps.
bool contains(const Rectangle& outer, const Rectangle& inner)
{
    return outer.width() - inner.width() >= -kEps && outer.maxY - inner.maxY >= -kEps &&
           outer.maxX - inner.maxX >= -kEps && outer.minY - inner.minY <= kEps &&
           outer.minX - inner.minX <= kEps && outer.depth() - inner.depth() >= -kEps;
}

// Grows block to the union of itself and r. Starting from an inverted FLT_MAX box, as
// getOptimalPos does, the first call yields r exactly.
void growBlock(Rectangle& block, const Rectangle& r)
{
    block.minX = std::min(block.minX, r.minX);
    block.minY = std::min(block.minY, r.minY);
    block.maxX = std::max(block.maxX, r.maxX);
    block.maxY = std::max(block.maxY, r.maxY);
}

// Both layouts sort a copy; the comparators are no strict weak order (see the
// header), which std::sort may answer with reads outside the range.
std::vector<std::shared_ptr<Model>> sortedCopy(
    const std::vector<std::shared_ptr<Model>>& models,
    bool (*before)(const std::shared_ptr<Model>&, const std::shared_ptr<Model>&))
{
    std::vector<std::shared_ptr<Model>> sorted(models);
    std::stable_sort(sorted.begin(), sorted.end(), before);
    return sorted;
}

// The translations were worked out per model object; a model listed twice
// gets its one translation twice.
void writeOffsets(std::vector<zqmesh::Vector3>& offsets,
                  const std::vector<std::shared_ptr<Model>>& models,
                  const std::unordered_map<const Model*, zqmesh::Vector3>& byModel)
{
    offsets.resize(models.size());
    for (size_t i = 0; i < models.size(); ++i)
        offsets[i] = byModel.at(models[i].get());
}

}  // namespace

// The larger allAABB diagonal comes first; diagonals whose squares differ by kEps or less count as
// equal.
bool ModelSortSizeFunc(const std::shared_ptr<Model>& a, const std::shared_ptr<Model>& b)
{
    const zqmesh::Vector3 sa = a->allAABB().getSize();
    const zqmesh::Vector3 sb = b->allAABB().getSize();
    return squaredSize(sa) - squaredSize(sb) > kEps;
}

// The taller box comes first; heights within kEps fall back to the larger diagonal, as in
// ModelSortSizeFunc.
bool ModelSortHighFunc(const std::shared_ptr<Model>& a, const std::shared_ptr<Model>& b)
{
    const zqmesh::Vector3 sa = a->allAABB().getSize();
    const zqmesh::Vector3 sb = b->allAABB().getSize();
    if (sa.z - sb.z > kEps)
        return true;
    // The heights differ by more than kEps and a is not taller, so b is.
    if (std::fabs(sb.z - sa.z) > kEps)
        return false;
    return squaredSize(sa) - squaredSize(sb) > kEps;
}

ModelLayout::ModelLayout(float frameWidth, float frameDepth)
    : m_frameWidth(frameWidth), m_frameDepth(frameDepth)
{
}

// A box is usable when all six coordinates pass isValidCoordinate and min is not above max on any
// axis, so an inverted box is refused.
bool ModelLayout::hasPlace(const zqmesh::AABB& box)
{
    const float c[6] = {box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z};
    for (float v : c)
        if (!zqmesh::MeshUtils::isValidCoordinate(v))
            return false;
    return box.min.x <= box.max.x && box.min.y <= box.max.y && box.min.z <= box.max.z;
}

void ModelLayout::makeLayout(std::vector<zqmesh::Vector3>& offsets,
                             const std::vector<std::shared_ptr<Model>>& models, LayoutType type,
                             float spacing)
{
    // Empty input or any other layout type returns with offsets untouched, not even resized.
    if (models.empty() || (type != _LT_HIGH_CENTER && type != _LT_DEFAULT))
        return;
    // A model whose box is no place (coordinates not finite or far beyond any build
    // volume, or no box at all) stays where it is and takes no room from the others:
    // its numbers would make every translation of the layout infinite or NaN.
    std::vector<std::shared_ptr<Model>> placeable;
    placeable.reserve(models.size());
    for (const std::shared_ptr<Model>& model : models)
        if (hasPlace(model->allAABB()))
            placeable.push_back(model);
    // laidOut lines up with placeable, not with models, so it is mapped back by model pointer.
    std::vector<zqmesh::Vector3> laidOut;
    if (type == _LT_HIGH_CENTER)
        makeHighCenterLayout(laidOut, placeable, spacing);
    else
        makeDefaultLayout(laidOut, placeable, spacing);
    std::unordered_map<const Model*, zqmesh::Vector3> byModel;
    for (size_t i = 0; i < placeable.size(); ++i)
        byModel[placeable[i].get()] = laidOut[i];
    // Models left out of the layout keep a zero translation.
    offsets.assign(models.size(), zqmesh::Vector3(0.0f, 0.0f, 0.0f));
    for (size_t i = 0; i < models.size(); ++i) {
        const auto found = byModel.find(models[i].get());
        if (found != byModel.end())
            offsets[i] = found->second;
    }
}

// Packs the largest model first into a block grown from the origin. placed[i] holds sorted[i]'s
// footprint in block coordinates, which the last loop turns into translations.
void ModelLayout::makeDefaultLayout(std::vector<zqmesh::Vector3>& offsets,
                                    const std::vector<std::shared_ptr<Model>>& models,
                                    float spacing)
{
    if (models.empty())
        return;
    const float s = spacing;
    const std::vector<std::shared_ptr<Model>> sorted = sortedCopy(models, ModelSortSizeFunc);
    const size_t n = sorted.size();

    std::vector<zqmesh::AABB> boxes(n);
    for (size_t i = 0; i < n; ++i)
        boxes[i] = sorted[i]->allAABB();
    auto widthOf = [&](size_t i) { return boxes[i].max.x - boxes[i].min.x; };
    auto depthOf = [&](size_t i) { return boxes[i].max.y - boxes[i].min.y; };

    std::vector<Rectangle> placed(n);
    // The largest model takes the origin corner. An empty free list means the block has no gap
    // left.
    placed[0] = Rectangle(0.0f, 0.0f, widthOf(0), depthOf(0));
    // The block's lower left corner stays at the origin.
    float bx = widthOf(0);
    float by = depthOf(0);
    std::vector<Rectangle> free;
    // Footprint of the last sorted model, the one with the smallest diagonal; after each growth,
    // free areas too small for it plus spacing are dropped.
    const Rectangle smallest(0.0f, 0.0f, widthOf(n - 1), depthOf(n - 1));

    for (size_t i = 1; i < n; ++i) {
        const float w = widthOf(i);
        const float d = depthOf(i);
        // Only the width and depth of this rectangle matter. The result indexes free, and is -1
        // when no area is large enough.
        const int k = insertRemainingRectangle(Rectangle(0.0f, 0.0f, w, d), free);
        if (k >= 0) {
            const Rectangle f = free[k];
            placed[i] = Rectangle(f.minX, f.minY, f.minX + w, f.minY + d);
            // Spacing only to the right and behind: an area ending at another
            // model's left or front edge is not shortened, so a model in it
            // may stand closer than the spacing there.
            const Rectangle occupied(placed[i].minX, placed[i].minY, placed[i].maxX + s,
                                     placed[i].maxY + s);
            // The areas the model touches are cut around it, and the cut pieces are merged back
            // into the list.
            std::vector<Rectangle> pieces;
            splitRemainingRectangle(free, pieces, occupied);
            updateRemainingRectangle(free, pieces);
            continue;
        }

        // newW is the block width if the model goes to the right; newD is the block depth if it
        // goes behind.
        const float newW = w + bx + s;
        const float newD = d + by + s;
        const bool fitsW = newW <= m_frameWidth;
        const bool fitsD = newD <= m_frameDepth;
        // The direction of smaller growth (right on a tie) when it fits,
        // else the other when that fits, else the smaller one anyway.
        const bool toRight = (newD >= newW && (fitsW || !fitsD)) || (newD < newW && fitsW && !fitsD);
        // Example: bx = 100, by = 50, a 30 x 30 model, s = 5, on a 200 x 200 frame. Then newW =
        // 135 and newD = 85; both fit and newD < newW, so the model goes behind.
        Rectangle opened;
        if (toRight) {
            placed[i] = Rectangle(bx + s, 0.0f, bx + s + w, d);
            // Areas that ended at the old right edge now reach across the spacing gap to the new
            // model's left side.
            for (Rectangle& f : free)
                if (std::fabs(f.maxX - bx) <= kEps)
                    f.maxX += s;
            // If the model is shallower than the block, the strip behind it up to the block's old
            // depth becomes free. Otherwise the strip behind the old block up to the model's depth
            // becomes free.
            if (by > d) {
                opened = Rectangle(bx + s, d + s, newW, by);
                bx = newW;
            } else {
                opened = Rectangle(0.0f, by + s, bx, d);
                bx = newW;
                by = d;
            }
        } else {
            // Mirrors the right branch with the axes swapped: the model stands behind the block at
            // its left edge.
            placed[i] = Rectangle(0.0f, by + s, w, by + s + d);
            for (Rectangle& f : free)
                if (std::fabs(f.maxY - by) <= kEps)
                    f.maxY += s;
            if (bx > w) {
                opened = Rectangle(w + s, by + s, bx, newD);
                by = newD;
            } else {
                opened = Rectangle(bx + s, 0.0f, w, by);
                bx = w;
                by = newD;
            }
        }
        // An opened strip with no area, as when the two depths or widths differ by no more than s,
        // is not added.
        if (opened.maxX > opened.minX && opened.maxY > opened.minY)
            updateRemainingRectangle(free, std::vector<Rectangle>(1, opened));
        // Measured against the grown block, so areas along its new border survive even when they
        // are small.
        removeSmallRectangle(free, smallest, Rectangle(0.0f, 0.0f, bx, by), s);
    }

    // A block that fits is centred; one too large starts at the plate's
    // lower left edge along that axis.
    const float hx = std::min(bx, m_frameWidth) * 0.5f;
    // Example: with bx = 120 on a 200 wide plate, hx = 60 and the block spans -60 to 60; with bx =
    // 260, hx = 100 and the block starts at -100.
    const float hy = std::min(by, m_frameDepth) * 0.5f;
    std::unordered_map<const Model*, zqmesh::Vector3> byModel;
    for (size_t i = 0; i < n; ++i) {
        const zqmesh::Vector3 c = boxes[i].getCenter();
        // Moves the box's current centre onto the placed footprint's centre, and moves the box
        // down so its bottom sits at z = 0.
        byModel[sorted[i].get()] =
            zqmesh::Vector3((placed[i].minX + placed[i].maxX) * 0.5f - hx - c.x,
                            (placed[i].minY + placed[i].maxY) * 0.5f - hy - c.y, -boxes[i].min.z);
    }
    writeOffsets(offsets, models, byModel);
}

// Tallest first. The first model is centred on the origin. Each later one goes where findCentre
// puts it against the footprints placed so far, with their union as the block and ratios compared
// unfolded.
void ModelLayout::makeHighCenterLayout(std::vector<zqmesh::Vector3>& offsets,
                                       const std::vector<std::shared_ptr<Model>>& models,
                                       float spacing)
{
    if (models.empty())
        return;
    const std::vector<std::shared_ptr<Model>> sorted = sortedCopy(models, ModelSortHighFunc);

    Rectangle block(0.0f, 0.0f, 0.0f, 0.0f);
    std::vector<Rectangle> placed;
    std::unordered_map<const Model*, zqmesh::Vector3> byModel;
    for (const std::shared_ptr<Model>& model : sorted) {
        const zqmesh::AABB box = model->allAABB();
        const zqmesh::Vector3 c = box.getCenter();
        const Rectangle m = footprint(box);
        zqmesh::Vector3 t(-c.x, -c.y, -box.min.z);
        if (!placed.empty()) {
            // Footprints in placed carry no spacing; findCentre adds it when it chooses a
            // position.
            const zqmesh::Vector2 centre = findCentre(placed, m, block, spacing, false);
            t.x = centre.x - c.x;
            t.y = centre.y - c.y;
        }
        const Rectangle moved(m.minX + t.x, m.minY + t.y, m.maxX + t.x, m.maxY + t.y);
        growBlock(block, moved);
        placed.push_back(moved);
        byModel[model.get()] = t;
    }
    writeOffsets(offsets, models, byModel);
}

void ModelLayout::getOptimalPos(zqmesh::Vector3& offset,
                                const std::vector<std::shared_ptr<Model>>& existing,
                                const std::vector<std::shared_ptr<Model>>& newModels,
                                float spacing)
{
    // One box over all new models; they move together by a single offset.
    const zqmesh::AABB box = ModelFunc::getModelAABB(newModels, true);
    const zqmesh::Vector3 c = box.getCenter();
    if (!hasPlace(box)) {
        offset = zqmesh::Vector3(0.0f, 0.0f, 0.0f);  // nowhere to take them from
        return;
    }
    // With nothing on the plate, the new models are centred on the origin and dropped onto the
    // plate.
    if (existing.empty()) {
        offset = zqmesh::Vector3(-c.x, -c.y, -box.min.z);
        return;
    }
    // Inverted start, so the first growBlock yields that model's footprint.
    Rectangle block(FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX);
    std::vector<Rectangle> occupied;
    occupied.reserve(existing.size());
    for (const std::shared_ptr<Model>& model : existing) {
        if (!hasPlace(model->allAABB()))
            continue;
        growBlock(block, footprint(model->allAABB()));
        // Only the model's own box is kept clear: its supports may be
        // stood on by the new models' footprint.
        occupied.push_back(footprint(model->aabb()));
    }
    // With folded ratios, a block twice as wide as deep and one twice as deep as wide count as
    // equally elongated.
    const zqmesh::Vector2 centre = findCentre(occupied, footprint(box), block, spacing, true);
    offset = zqmesh::Vector3(centre.x - c.x, centre.y - c.y, -box.min.z);
}

// Free areas start as the whole block, and each occupied footprint is cut out of them. The areas
// left that hold the model plus spacing are tried first; otherwise the model goes outside the
// block or onto an area at its border.
zqmesh::Vector2 ModelLayout::findCentre(const std::vector<Rectangle>& occupied,
                                        const Rectangle& model, const Rectangle& block,
                                        float spacing, bool foldRatios) const
{
    const float s = spacing;
    std::vector<Rectangle> free(1, block);
    for (const Rectangle& r : occupied) {
        std::vector<Rectangle> pieces;
        splitRemainingRectangle(free, pieces, r);
        updateRemainingRectangle(free, pieces);
        // Pruning after every cut keeps the free list from growing with each occupied footprint.
        removeSmallRectangle(free, model, block, s);
    }
    // Valid areas hold the model plus spacing. Border areas are smaller but touch a block edge, so
    // the model may reach past that edge. Areas that are neither are ignored.
    std::vector<Rectangle> valid;
    std::vector<Rectangle> border;
    getValidRectangle(valid, border, free, model, block, s);
    if (!valid.empty())
        return getOptimalPosition(valid, model, block, s);

    // Outside the block, on the side away from the plate centre, along the
    // axis that keeps the block nearer the plate's proportions.
    const float sx = model.width();
    const float sy = model.depth();
    const float bcx = (block.minX + block.maxX) * 0.5f;
    const float bcy = (block.minY + block.maxY) * 0.5f;
    // A block centre at or left of x = 0 puts the model to the block's right, otherwise to its
    // left; y is handled the same way.
    const float candX = bcx <= 0.0f ? block.maxX + s + sx * 0.5f : block.minX - s - sx * 0.5f;
    const float candY = bcy <= 0.0f ? block.maxY + s + sy * 0.5f : block.minY - s - sy * 0.5f;
    // Example: block 100 x 40, model 20 x 20, 200 x 200 frame. Then rw = 0.6 and rd = 0.3; rw is
    // not below rd, so the model goes in front of or behind the block at its centre x.
    const float rw = (sx + block.width()) / m_frameWidth;
    const float rd = (sy + block.depth()) / m_frameDepth;
    const zqmesh::Vector2 outside = rw < rd ? zqmesh::Vector2(candX, bcy)
                                            : zqmesh::Vector2(bcx, candY);
    if (border.empty())
        return outside;

    // A border area wins when it leaves the block less elongated.
    const zqmesh::Vector2 atBorder = getOptimalPosition(border, model, block, s);
    const zqmesh::Vector3 half(sx * 0.5f, sy * 0.5f, 0.0f);
    const Rectangle grownOut = expendRectangle(block, half, outside);
    const Rectangle grownBorder = expendRectangle(block, half, atBorder);
    // Width-to-depth ratio of the block once it is grown to include the model at each candidate
    // position.
    float ratioOut = grownOut.width() / grownOut.depth();
    float ratioBorder = grownBorder.width() / grownBorder.depth();
    // Without folding, the lower width-to-depth ratio wins, so a deeper block is preferred over a
    // wider one.
    if (foldRatios) {
        if (ratioOut < 1.0f)
            ratioOut = 1.0f / ratioOut;
        if (ratioBorder < 1.0f)
            ratioBorder = 1.0f / ratioBorder;
    }
    // On equal ratios the outside position is kept.
    return ratioOut > ratioBorder ? atBorder : outside;
}

// Among the areas that hold r within kEps, picks the one with the lowest minY.
int ModelLayout::insertRemainingRectangle(const Rectangle& r,
                                          const std::vector<Rectangle>& free) const
{
    int best = -1;
    for (size_t i = 0; i < free.size(); ++i) {
        const Rectangle& f = free[i];
        if (f.width() - r.width() < -kEps || f.depth() - r.depth() < -kEps)
            continue;
        // Ties keep the earlier area.
        if (best < 0 || f.minY < free[best].minY)
            best = static_cast<int>(i);
    }
    return best;
}

// Each area touching occupied is replaced by up to four pieces, one on each side of occupied. Each
// piece spans the area's full extent on the other axis, so the pieces overlap. Areas that do not
// touch are compacted in place in their order. An area lying inside occupied leaves no pieces. An
// area that only shares an edge is cut too, and its far-side piece comes back nearly whole.
void ModelLayout::splitRemainingRectangle(std::vector<Rectangle>& free,
                                          std::vector<Rectangle>& pieces,
                                          const Rectangle& occupied) const
{
    const Rectangle& o = occupied;
    size_t kept = 0;
    for (size_t i = 0; i < free.size(); ++i) {
        const Rectangle f = free[i];
        if (!touches(f, o)) {
            free[kept++] = f;
            continue;
        }
        if (o.minX - f.minX > kEps)
            pieces.emplace_back(f.minX, f.minY, o.minX, f.maxY);
        if (o.maxX - f.maxX < -kEps)
            pieces.emplace_back(o.maxX, f.minY, f.maxX, f.maxY);
        if (o.minY - f.minY > kEps)
            pieces.emplace_back(f.minX, f.minY, f.maxX, o.minY);
        if (o.maxY - f.maxY < -kEps)
            pieces.emplace_back(f.minX, o.maxY, f.maxX, f.maxY);
    }
    free.resize(kept);
}

// Merges each piece into the first free area it touches that can absorb it. A containing area
// swallows the piece, a contained area is replaced by it, and an area with the same x span (or y
// span) is stretched to the piece's ends. Other areas it overlaps stay as they are, and a piece
// nothing absorbs is appended. Example: f = (0, 0, 10, 5) and n = (0, 3, 10, 9) make f (0, 0, 10,
// 9).
void ModelLayout::updateRemainingRectangle(std::vector<Rectangle>& free,
                                           const std::vector<Rectangle>& pieces) const
{
    for (const Rectangle& n : pieces) {
        bool done = false;
        for (Rectangle& f : free) {
            if (!touches(f, n))
                continue;
            if (contains(f, n)) {
                done = true;
            } else if (contains(n, f)) {
                f = n;
                done = true;
            } else if (std::fabs(f.maxX - n.maxX) <= kEps && std::fabs(f.minX - n.minX) <= kEps) {
                if (n.minY - f.minY < -kEps) {
                    f.minY = n.minY;
                    done = true;
                }
                if (n.maxY - f.maxY > kEps) {
                    f.maxY = n.maxY;
                    done = true;
                }
            } else if (std::fabs(f.maxY - n.maxY) <= kEps && std::fabs(f.minY - n.minY) <= kEps) {
                if (n.minX - f.minX < -kEps) {
                    f.minX = n.minX;
                    done = true;
                }
                if (n.maxX - f.maxX > kEps) {
                    f.maxX = n.maxX;
                    done = true;
                }
            }
            if (done)
                break;
        }
        if (!done)
            free.push_back(n);
    }
}

// Drops areas narrower than the model plus spacing unless they share the block's left or right
// edge. It also drops areas shallower than that unless they share the block's front or back edge.
// The small edge areas kept here are the border candidates of getValidRectangle.
void ModelLayout::removeSmallRectangle(std::vector<Rectangle>& free, const Rectangle& model,
                                       const Rectangle& block, float spacing) const
{
    const float needW = model.width() + spacing;
    const float needD = model.depth() + spacing;
    free.erase(std::remove_if(free.begin(), free.end(),
                              [&](const Rectangle& f) {
                                  const bool narrow = f.width() - needW < -kEps &&
                                                      std::fabs(block.minX - f.minX) > kEps &&
                                                      std::fabs(block.maxX - f.maxX) > kEps;
                                  const bool shallow = f.depth() - needD < -kEps &&
                                                       std::fabs(block.minY - f.minY) > kEps &&
                                                       std::fabs(block.maxY - f.maxY) > kEps;
                                  return narrow || shallow;
                              }),
               free.end());
}

// valid and border are cleared first. An area that fits the model plus spacing on both axes is
// valid even when it also touches the block edge.
void ModelLayout::getValidRectangle(std::vector<Rectangle>& valid, std::vector<Rectangle>& border,
                                    const std::vector<Rectangle>& free, const Rectangle& model,
                                    const Rectangle& block, float spacing) const
{
    valid.clear();
    border.clear();
    const float needW = model.width() + spacing;
    const float needD = model.depth() + spacing;
    for (const Rectangle& f : free) {
        if (f.width() - needW >= -kEps && f.depth() - needD >= -kEps)
            valid.push_back(f);
        else if (std::fabs(block.minX - f.minX) <= kEps || std::fabs(block.minY - f.minY) <= kEps ||
                 std::fabs(block.maxX - f.maxX) <= kEps || std::fabs(block.maxY - f.maxY) <= kEps)
            border.push_back(f);
    }
}

// Takes one candidate centre per area and keeps the one nearest the origin by squared distance;
// ties keep the earlier area. An empty list gives (0, 0), and findCentre only calls this with a
// non-empty list.
zqmesh::Vector2 ModelLayout::getOptimalPosition(const std::vector<Rectangle>& rects,
                                                const Rectangle& model, const Rectangle& block,
                                                float spacing) const
{
    const float hw = model.width() * 0.5f;
    const float hd = model.depth() * 0.5f;
    zqmesh::Vector2 best(0.0f, 0.0f);
    float bestDist = 0.0f;
    bool any = false;
    for (const Rectangle& r : rects) {
        // Against the block's left or front edge the model keeps the spacing
        // from the area's far side; elsewhere from its near side.
        const float x = std::fabs(block.minX - r.minX) <= kEps ? r.maxX - spacing - hw
                                                                : r.minX + spacing + hw;
        const float y = std::fabs(block.minY - r.minY) <= kEps ? r.maxY - spacing - hd
                                                                : r.minY + spacing + hd;
        // Example: an area from x = -50 to -10 on block minX = -50, a model 20 wide and spacing 5
        // give x = -10 - 5 - 10 = -25.
        const float dist = x * x + y * y;
        if (!any || dist < bestDist) {
            best = zqmesh::Vector2(x, y);
            bestDist = dist;
            any = true;
        }
    }
    return best;
}

// The union of r and the model's footprint centred at centre; halfSize.z is unused.
Rectangle ModelLayout::expendRectangle(const Rectangle& r, const zqmesh::Vector3& halfSize,
                                       const zqmesh::Vector2& centre) const
{
    Rectangle grown = r;
    growBlock(grown, Rectangle(centre.x - halfSize.x, centre.y - halfSize.y, centre.x + halfSize.x,
                               centre.y + halfSize.y));
    return grown;
}

}  // namespace graph
