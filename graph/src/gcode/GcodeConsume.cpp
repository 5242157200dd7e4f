#include "GcodeConsume.h"

#include "TimeConsume.h"

namespace graph {

GcodeConsume::GcodeConsume(const GTimeParam& param)
    : m_param(param)
{
}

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

void GcodeConsume::addLayer(const LayerCommand& layer)
{
    // Every path starts from rest: its planners are fresh.
    for (const PathCommand& path : layer.paths) {
        if (path.commands.empty()) continue;
        float seconds = 0.0f;
        float left = 0.0f;
        float right = 0.0f;
        calculateConsume(path.commands, seconds, left, right, m_lastLeft, m_lastRight);
        m_seconds += seconds;
        m_leftSum += left;
        m_rightSum += right;
    }
}

void GcodeConsume::finish()
{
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
    TimeConsume rightPlanner(m_param);
    TimeConsume leftPlanner(m_param);
    int rightCount = 0;
    for (const G1Command& c : commands) rightCount += c.extruder == _ET_RIGHT ? 1 : 0;
    rightPlanner.reserveBlock(rightCount);
    leftPlanner.reserveBlock(int(commands.size()) - rightCount);

    double rightSum = 0.0;
    double leftSum = 0.0;
    for (const G1Command& c : commands) {
        if (c.extrusion < 0.0f) continue;
        const bool isRight = c.extruder == _ET_RIGHT;
        (isRight ? rightPlanner : leftPlanner).plan(c);
        double& last = isRight ? lastRightExtrusion : lastLeftExtrusion;
        // A retraction and its recovery cancel out.
        (isRight ? rightSum : leftSum) += c.extrusion - last;
        last = c.extrusion;
    }
    seconds = toFiniteFloat(double(rightPlanner.calculate()) + leftPlanner.calculate());
    left = toFiniteFloat(leftSum * 0.001);
    right = toFiniteFloat(rightSum * 0.001);
}

}  // namespace graph
