#include "ModelSliceSort.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cmath>

#include "BaseFrame.h"
#include "Model.h"
#include "Scene.h"
#include "Singleton.h"

namespace graph {

namespace {

// Centres closer than this in distance count as equally near.
constexpr float kDistanceTolerance = 0.001f;

}  // namespace

ModelSliceSort::ModelSliceSort(float clearanceX, float clearanceY, float heightLimit)
    : m_clearanceX(clearanceX), m_clearanceY(clearanceY), m_heightLimit(heightLimit)
{
}

int ModelSliceSort::sort(std::vector<std::shared_ptr<Model>>& models, float& value)
{
    m_models = models;
    if (!calcSpace(value))
        return 1;
    int count = 0;
    const auto highest = findHighest(count);
    if (count > 1)
        return 2;
    // The one tall model would be hit by the gantry if anything were printed after it.
    std::shared_ptr<Model> last;
    if (highest != m_models.end()) {
        last = *highest;
        m_models.erase(highest);
    }

    const BaseFrame* frame = Singleton<Scene>::instance()->m_baseFrame.get();
    assert(frame);
    // Beyond the back-right corner of the whole plate, whatever the print mode.
    zqmesh::Vector2 p(frame->m_size.x, frame->m_size.y);
    models.clear();
    while (!m_models.empty()) {
        const auto next = findNext(p);
        const zqmesh::Vector3 centre = (*next)->allAABB().getCenter();
        models.push_back(*next);
        m_models.erase(next);
        p = zqmesh::Vector2(centre.x, centre.y);
    }
    if (last)
        models.push_back(last);
    return 0;
}

bool ModelSliceSort::calcSpace(float& minSpace)
{
    minSpace = FLT_MAX;
    for (size_t i = 0; i < m_models.size(); ++i) {
        const zqmesh::AABB a = m_models[i]->allAABB();
        for (size_t j = i + 1; j < m_models.size(); ++j) {
            const zqmesh::AABB b = m_models[j]->allAABB();
            if (a.intersect(b) || !horizontalEnough(a, b))
                return false;
            minSpace = std::min(minSpace, a.space(b));
        }
    }
    return true;
}

std::vector<std::shared_ptr<Model>>::iterator ModelSliceSort::findHighest(int& count)
{
    count = 0;
    auto best = m_models.end();
    float top = m_heightLimit;
    for (auto it = m_models.begin(); it != m_models.end(); ++it) {
        const float h = (*it)->allAABB().max.z;
        if (h > m_heightLimit)
            ++count;
        if (h > top) {
            top = h;
            best = it;
        }
    }
    return best;
}

std::vector<std::shared_ptr<Model>>::iterator ModelSliceSort::findNext(const zqmesh::Vector2& p)
{
    float bestDistance = FLT_MAX;
    auto best = m_models.end();
    float bestY = 0.0f;
    for (auto it = m_models.begin(); it != m_models.end(); ++it) {
        const zqmesh::Vector3 c = (*it)->allAABB().getCenter();
        const float d = std::sqrt((c.x - p.x) * (c.x - p.x) + (c.y - p.y) * (c.y - p.y));
        if (bestDistance > d) {
            best = it;
            bestDistance = d;
            bestY = c.y;
        } else if (std::fabs(bestDistance - d) <= kDistanceTolerance && c.y > bestY) {
            // Equally near: the model further back goes first.
            best = it;
            bestY = c.y;
        }
    }
    // A box without a finite centre is nobody's nearest: it still has to be printed.
    if (best == m_models.end())
        best = m_models.begin();
    return best;
}

bool ModelSliceSort::horizontalEnough(const zqmesh::AABB& a, const zqmesh::AABB& b)
{
    // Gap along an axis; positive only where the footprints are apart along it.
    const float gx = std::max(a.min.x - b.max.x, b.min.x - a.max.x);
    const float gy = std::max(a.min.y - b.max.y, b.min.y - a.max.y);
    const bool apartX = gx > 0.0f;
    const bool apartY = gy > 0.0f;
    if (apartX && !apartY)
        return gx > m_clearanceX;
    if (apartY && !apartX)
        return gy > m_clearanceY;
    if (apartX && apartY)
        return gx > m_clearanceX || gy > m_clearanceY;
    return true;
}

}  // namespace graph
