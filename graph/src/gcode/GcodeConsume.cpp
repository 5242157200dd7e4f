/*
 * Estimates print time and filament from G1 moves. A PathPlan feeds each move to its extruder's
 * planner and sums that extruder's filament, and closing the plan adds its seconds and metres to
 * the running totals. Layer paths are each planned with fresh planners, while moves handed over in
 * pieces collect in one open plan until the next addLayer() or finish(). The last extrusion of
 * each extruder carries over every path, so filament is counted as differences between consecutive
 * cumulative values, and finish() turns the totals into minutes and metres.
 */
#include "GcodeConsume.h"

#include <algorithm>

#include "TimeConsume.h"

namespace graph {

// One path planned from rest, move by move: both extruders' planners and filament.
class GcodeConsume::PathPlan {
public:
    explicit PathPlan(const GTimeParam& param)
        : m_rightPlanner(param)
        , m_leftPlanner(param)
    {
    }

    // Room for the blocks of a path given whole, up to what the planners hold at most.
    void reserve(const std::vector<G1Command>& commands)
    {
        size_t right = 0;
        // Moves with any other extruder value are left to the left planner, which reserves the
        // rest.
        for (const G1Command& c : commands) right += c.extruder == _ET_RIGHT ? 1 : 0;
        const size_t most = TimeConsume::kSettleAfter + 1;
        m_rightPlanner.reserveBlock(int(std::min(right, most)));
        m_leftPlanner.reserveBlock(int(std::min(commands.size() - right, most)));
    }

    void add(const G1Command& c, double& lastLeftExtrusion, double& lastRightExtrusion)
    {
        // A negative cumulative value is neither timed nor counted, and it leaves the last
        // extrusion unchanged.
        if (c.extrusion < 0.0f) return;
        const bool isRight = c.extruder == _ET_RIGHT;
        (isRight ? m_rightPlanner : m_leftPlanner).plan(c);
        double& last = isRight ? lastRightExtrusion : lastLeftExtrusion;
        // A retraction and its recovery cancel out.
        (isRight ? m_rightSum : m_leftSum) += c.extrusion - last;
        // E.g. cumulative values 0, 5, 3, 5, 12 add 5, -2, 2, 7: 12 mm in all.
        last = c.extrusion;
    }

    void close(float& seconds, float& left, float& right)
    {
        // The two planners' times are summed; the filament sums are in mm, and 0.001 turns them
        // into metres.
        seconds = toFiniteFloat(double(m_rightPlanner.calculate()) + m_leftPlanner.calculate());
        left = toFiniteFloat(m_leftSum * 0.001);
        right = toFiniteFloat(m_rightSum * 0.001);
    }

private:
    TimeConsume m_rightPlanner;
    TimeConsume m_leftPlanner;
    double m_rightSum = 0.0;
    double m_leftSum = 0.0;
};

GcodeConsume::GcodeConsume(const GTimeParam& param)
    : m_param(param)
{
}

GcodeConsume::~GcodeConsume() = default;

GcodeConsume::GcodeConsume(const std::vector<LayerCommand>& layers, const GTimeParam& param)
    : m_param(param)
{
    for (const LayerCommand& layer : layers) addLayer(layer);
    finish();
}

GcodeConsume::GcodeConsume(const std::vector<G1Command>& commands, const GTimeParam& param)
    : m_param(param)
{
    float seconds = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
    calculateConsume(commands, seconds, left, right, m_lastLeft, m_lastRight);
    m_seconds = seconds;
    m_leftSum = left;
    m_rightSum = right;
    finish();
}

GcodeConsume::GcodeConsume(float time, float left, float right)
    : m_time(time)
    , m_left(left)
    , m_right(right)
{
}

void GcodeConsume::closePath(PathPlan& plan)
{
    float seconds = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
    plan.close(seconds, left, right);
    m_seconds += seconds;
    m_leftSum += left;
    m_rightSum += right;
}

void GcodeConsume::addLayer(const LayerCommand& layer)
{
    // A path handed over in pieces ends here, so its moves are counted before this layer's.
    if (m_openPath) {
        closePath(*m_openPath);
        m_openPath.reset();
    }
    // Every path starts from rest: its planners are fresh.
    for (const PathCommand& path : layer.paths) {
        // An empty path makes no plan and adds nothing.
        if (path.commands.empty()) continue;
        PathPlan plan(m_param);
        plan.reserve(path.commands);
        // m_lastLeft and m_lastRight are shared across paths, so a path's first move counts only
        // the filament since the previous path's last move.
        for (const G1Command& c : path.commands) plan.add(c, m_lastLeft, m_lastRight);
        closePath(plan);
    }
}

void GcodeConsume::addPathMoves(const G1Command* first, const G1Command* last)
{
    if (first == last) return;
    // Made on the first non-empty piece; later pieces go into the same plan, so planning does not
    // restart between them.
    if (!m_openPath) m_openPath = std::make_unique<PathPlan>(m_param);
    for (const G1Command* c = first; c != last; ++c) m_openPath->add(*c, m_lastLeft, m_lastRight);
}

void GcodeConsume::finish()
{
    if (m_openPath) {
        closePath(*m_openPath);
        m_openPath.reset();
    }
    // Seconds to minutes, e.g. 5400 s gives 90 min; the filament totals are metres already.
    m_time = toFiniteFloat(m_seconds / 60.0);
    m_left = toFiniteFloat(m_leftSum);
    m_right = toFiniteFloat(m_rightSum);
}

float GcodeConsume::getExtrusionConsume(const ExtruderType& extruder) const
{
    return extruder == _ET_LEFT ? m_left : m_right;
}

void GcodeConsume::calculateConsume(const std::vector<G1Command>& commands, float& seconds,
                                    float& left, float& right, double& lastLeftExtrusion,
                                    double& lastRightExtrusion)
{
    PathPlan plan(m_param);
    plan.reserve(commands);
    for (const G1Command& c : commands) plan.add(c, lastLeftExtrusion, lastRightExtrusion);
    plan.close(seconds, left, right);
}

}  // namespace graph
