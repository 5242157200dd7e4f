#ifndef GRAPH_MODELSLICESORT_H
#define GRAPH_MODELSLICESORT_H

#include <memory>
#include <vector>

#include "base/AABB.h"
#include "base/Vector.h"

namespace graph {

class Model;

// Print order for printing one model after another: checks that the models'
// footprints (boxes with supports) stand far enough apart and that at most
// one model rises above the height limit, then orders them from the back-right
// corner to the nearest remaining model in turn, the tall one last.
class ModelSliceSort {
public:
    ModelSliceSort(float clearanceX, float clearanceY, float heightLimit);

    // 0 ordered; 1 two models too close; 2 more than one model above the
    // limit. On 1 and 2 `models` is left as it was. `value` receives the
    // smallest gap between two models (FLT_MAX with fewer than two).
    int sort(std::vector<std::shared_ptr<Model>>& models, float& value);
    bool calcSpace(float& minSpace);
    // The highest model above the limit, or end(); `count` models are above it.
    std::vector<std::shared_ptr<Model>>::iterator findHighest(int& count);
    // The model whose box centre is nearest to `p`; on a tie the one further back.
    std::vector<std::shared_ptr<Model>>::iterator findNext(const zqmesh::Vector2& p);
    bool horizontalEnough(const zqmesh::AABB& a, const zqmesh::AABB& b);

private:
    std::vector<std::shared_ptr<Model>> m_models;  // still to be ordered
    float m_clearanceX = 0.0f;
    float m_clearanceY = 0.0f;
    float m_heightLimit = 0.0f;
};

}  // namespace graph

#endif
