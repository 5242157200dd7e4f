/*
 * Estimates print time by planning moves the way firmware does. plan() turns each move into a
 * Block with a nominal speed, an acceleration, a largest entry speed set by the jerk limits, and a
 * provisional trapezoid. calculate() then runs the reverse pass, recomputes the flagged
 * trapezoids, and adds each remaining block's time to that of the blocks already settled. While
 * planning, settle() times and drops the blocks that come before a newest block entering at its
 * largest speed, which keeps the vector short.
 */
#include "TimeConsume.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "G1Command.h"

namespace graph {

float toFiniteFloat(double value)
{
    // NaN becomes 0. Infinities and values past the float range are clamped, so 1e39 gives
    // FLT_MAX.
    if (std::isnan(value)) return 0.0f;
    return float(std::max(-double(FLT_MAX), std::min(double(FLT_MAX), value)));
}

TimeConsume::TimeConsume(const GTimeParam& param, size_t settleAfter)
    : m_param(param)
    , m_settleAfter(settleAfter)
    , m_settledSeconds(0.0)
{
    reset();
}

void TimeConsume::reset()
{
    for (int i = 0; i < 4; ++i) {
        m_previousSpeed[i] = 0.0f;
        m_position[i] = 0.0f;
    }
    m_position[0] = FLT_MAX;
    m_previousNominal = 0.0f;
    m_blocks.clear();
    m_settledSeconds = 0.0;
}

void TimeConsume::reserveBlock(int n)
{
    if (n > 0) m_blocks.reserve(size_t(n));
}

void TimeConsume::plan(const G1Command& command)
{
    const float target[4] = {command.x, command.y, command.z, command.extrusion};
    if (m_position[0] == FLT_MAX) {
        std::copy(target, target + 4, m_position);
        return;
    }

    Block block;
    float largest = 0.0f;
    bool finite = true;
    for (int i = 0; i < 4; ++i) {
        block.delta[i] = target[i] - m_position[i];
        block.absDelta[i] = std::fabs(block.delta[i]);
        largest = std::max(largest, block.absDelta[i]);
        finite = finite && std::isfinite(block.delta[i]);
    }
    // A move that changes no axis adds no block and leaves the position as it was.
    if (largest == 0.0f) return;
    block.largestTravel = largest;

    // The path length in double: squares of far-apart coordinates leave the float range.
    double length = std::sqrt(double(block.delta[0]) * block.delta[0]
                              + double(block.delta[1]) * block.delta[1]
                              + double(block.delta[2]) * block.delta[2]);
    // For an extrusion-only move, the length is |ΔE|, so the E speed equals the nominal speed.
    if (length == 0.0) length = block.absDelta[3];  // extrusion only
    if (!finite || !(length <= double(FLT_MAX))) {
        // A jump that no printer makes: it moves the position but takes no time.
        std::copy(target, target + 4, m_position);
        return;
    }
    block.length = float(length);

    // Feed rate is in mm/min: F3000 gives 50 mm/s, raised to minFeedrate if lower.
    float nominal = std::max(m_param.minFeedrate, command.feedRate / 60.0f);
    const float maxFeedrate[4] = {m_param.maxFeedrateX, m_param.maxFeedrateY,
                                  m_param.maxFeedrateZ, m_param.maxFeedrateE};
    const float maxAccel[4] = {m_param.maxAccelX, m_param.maxAccelY, m_param.maxAccelZ,
                               m_param.maxAccelE};
    float speed[4];
    float factor = 1.0f;
    for (int i = 0; i < 4; ++i) {
        speed[i] = float(block.delta[i] * double(nominal) / length);
        if (std::fabs(speed[i]) > maxFeedrate[i])
            factor = std::min(factor, maxFeedrate[i] / std::fabs(speed[i]));
    }
    // All axes are scaled by the smallest ratio, which keeps the direction. For example, 10 mm
    // along X at 50 mm/s with maxFeedrateX 40 gives a factor of 0.8 and a nominal of 40.
    if (factor < 1.0f) {
        for (float& s : speed) s *= factor;
        nominal *= factor;
    }
    block.nominalSpeed = nominal;

    float acceleration = m_param.acceleration;
    for (int i = 0; i < 4; ++i) {
        // Each check uses the acceleration as already lowered by earlier axes. An axis whose share
        // exceeds its limit sets the acceleration to that limit outright, so a Z-only move at 1000
        // with maxAccelZ 100 gets 100.
        if (double(acceleration) * block.absDelta[i] / length > maxAccel[i])
            acceleration = maxAccel[i];
    }
    block.acceleration = acceleration;

    // This is the speed a block may start or stop at from rest. It is half the XY jerk, lowered to
    // half the Z or E jerk when those axes move faster, and never above nominal.
    float safeSpeed = m_param.maxJerkXY / 2.0f;
    if (std::fabs(speed[2]) > m_param.maxJerkZ / 2.0f)
        safeSpeed = std::min(safeSpeed, m_param.maxJerkZ / 2.0f);
    if (std::fabs(speed[3]) > m_param.maxJerkE / 2.0f)
        safeSpeed = std::min(safeSpeed, m_param.maxJerkE / 2.0f);
    safeSpeed = std::min(safeSpeed, nominal);

    float maxEntry = safeSpeed;
    if (!m_blocks.empty() && m_previousNominal > 0.0001f) {
        float j = 1.0f;
        const float dx = speed[0] - m_previousSpeed[0];
        const float dy = speed[1] - m_previousSpeed[1];
        const float xyChange = std::sqrt(dx * dx + dy * dy);
        if (xyChange > m_param.maxJerkXY) j = m_param.maxJerkXY / xyChange;
        const float zChange = std::fabs(speed[2] - m_previousSpeed[2]);
        if (zChange > m_param.maxJerkZ) j = std::min(j, m_param.maxJerkZ / zChange);
        const float eChange = std::fabs(speed[3] - m_previousSpeed[3]);
        if (eChange > m_param.maxJerkE) j = std::min(j, m_param.maxJerkE / eChange);
        // j scales the new speed until each axis's change from the previous speeds stays within
        // its jerk. For example, a right-angle turn from 50 mm/s along X to 50 along Y changes by
        // about 70.7, so with maxJerkXY 20 the entry is about 14.1 mm/s.
        maxEntry = std::min(m_previousNominal, j * nominal);
    }
    block.maxEntrySpeed = maxEntry;

    // Without acceleration the block runs at constant speed: nothing to brake over.
    const double reach = std::max(0.0, 2.0 * double(acceleration) * length);
    const float allowable =
        float(std::sqrt(double(m_param.minPlannerSpeed) * m_param.minPlannerSpeed + reach));
    block.entrySpeed = std::min(maxEntry, allowable);
    block.nominalLength = nominal <= allowable ? 1.0f : 0.0f;
    block.recalculate = true;

    std::copy(speed, speed + 4, m_previousSpeed);
    m_previousNominal = nominal;
    std::copy(target, target + 4, m_position);

    // The exit at safeSpeed is provisional; recalcTrapezoids() or settle() recompute it from the
    // next block's entry.
    trapezoid(block, block.entrySpeed, safeSpeed);
    m_blocks.push_back(block);
    // Settling waits for a block whose entry is already at its maximum, because no later block can
    // change it.
    if (m_settleAfter > 0 && m_blocks.size() > m_settleAfter
        && block.entrySpeed == block.maxEntrySpeed)
        settle();
}

void TimeConsume::settle()
{
    // The reverse pass leaves a block at its largest entry speed as it is, and blocks
    // before it see only its entry speed: theirs are final now, as are their trapezoids.
    // The first block keeps its entry speed as in reversePass().
    const size_t last = m_blocks.size() - 1;
    // Pairs run from the newest block back to blocks 1 and 2, so the first block is never the one
    // changed.
    for (size_t i = last; i >= 2; --i) plannerReversePass(&m_blocks[i - 1], &m_blocks[i]);
    for (size_t i = 0; i < last; ++i) {
        trapezoid(m_blocks[i], m_blocks[i].entrySpeed, m_blocks[i + 1].entrySpeed);
        m_settledSeconds += blockTime(m_blocks[i]);
    }
    // The newest block becomes the first, which the reverse pass leaves alone: it
    // enters at its largest speed anyway.
    m_blocks.front() = m_blocks.back();
    m_blocks.resize(1);
}

void TimeConsume::trapezoid(Block& block, float entrySpeed, float exitSpeed)
{
    const double a = block.acceleration;
    const double nominal = block.nominalSpeed;
    const double vIn = entrySpeed;
    const double vOut = exitSpeed;
    const double length = block.length;
    double accelerate = 0.0;
    double decelerate = 0.0;
    if (a > 0.0) {
        // These are the distances to reach nominal from the entry and to brake from nominal to the
        // exit. Without acceleration both are zero, and the block cruises its whole length.
        accelerate = (nominal * nominal - vIn * vIn) / (2.0 * a);
        decelerate = (vOut * vOut - nominal * nominal) / (-2.0 * a);
    }
    double plateau = length - accelerate - decelerate;
    if (plateau < 0.0) {
        // With no room to cruise, acceleration ends where the speed-up and braking curves meet.
        // For example, with acceleration 1000, nominal 50, and entry and exit 10 over 1 mm, the
        // 1.2 mm and 1.2 mm distances exceed the length, so acceleration ends at (2000 - 100 +
        // 100) / 4000 = 0.5 mm.
        accelerate = a > 0.0 ? (2.0 * a * length - vIn * vIn + vOut * vOut) / (4.0 * a) : 0.0;
        accelerate = std::min(std::max(accelerate, 0.0), length);
        plateau = 0.0;
    }
    block.accelerateUntil = float(accelerate);
    block.decelerateAfter = float(accelerate + plateau);
    block.initialSpeed = entrySpeed;
    block.finalSpeed = exitSpeed;
}

void TimeConsume::calcBlockTrapezoid(Block* block, float entryFactor, float exitFactor)
{
    trapezoid(*block, entryFactor * block->nominalSpeed, exitFactor * block->nominalSpeed);
}

void TimeConsume::plannerReversePass(Block* current, const Block* next)
{
    if (current->entrySpeed == current->maxEntrySpeed) return;
    // A block that cannot reach nominal enters no faster than it can brake from to the next
    // block's entry. With acceleration 1000, a length of 0.5 mm and a next entry of 10, that is
    // sqrt(1100), about 33.2 mm/s.
    if (current->nominalLength == 0.0f && current->maxEntrySpeed > next->entrySpeed) {
        const double reach = std::max(0.0, 2.0 * double(current->acceleration) * current->length);
        const double fromNext = std::sqrt(reach + double(next->entrySpeed) * next->entrySpeed);
        current->entrySpeed = float(std::min(double(current->maxEntrySpeed), fromNext));
    } else {
        current->entrySpeed = current->maxEntrySpeed;
    }
    current->recalculate = true;
}

void TimeConsume::reversePass()
{
    // The first and the last block keep their entry speeds.
    for (size_t i = m_blocks.size(); i >= 3; --i)
        plannerReversePass(&m_blocks[i - 2], &m_blocks[i - 1]);
}

void TimeConsume::recalcTrapezoids()
{
    if (m_blocks.empty()) return;
    for (size_t i = 0; i + 1 < m_blocks.size(); ++i) {
        Block& current = m_blocks[i];
        const Block& next = m_blocks[i + 1];
        if (current.recalculate || next.recalculate) {
            trapezoid(current, current.entrySpeed, next.entrySpeed);
            current.recalculate = false;
        }
    }
    Block& last = m_blocks.back();
    // The last block is taken to end at minPlannerSpeed.
    trapezoid(last, last.entrySpeed, m_param.minPlannerSpeed);
    last.recalculate = false;
}

double TimeConsume::blockTime(const Block& b)
{
    const double nominal = b.nominalSpeed;
    // A block that never moves adds nothing, however long.
    if (!(nominal > 0.0)) return 0.0;
    const double a = b.acceleration;
    if (!(a > 0.0)) return double(b.length) / nominal;
    const double vi = b.initialSpeed;
    const double vf = b.finalSpeed;
    const double accelerating =
        (std::sqrt(std::max(0.0, 2.0 * a * b.accelerateUntil + vi * vi)) - vi) / a;
    const double cruising = (double(b.decelerateAfter) - b.accelerateUntil) / nominal;
    const double braking =
        (std::sqrt(std::max(0.0, 2.0 * a * (double(b.length) - b.decelerateAfter) + vf * vf)) - vf)
        / a;
    const double time = accelerating + cruising + braking;
    return std::isfinite(time) ? time : 0.0;
}

float TimeConsume::calculate()
{
    reversePass();
    // forwardPass does nothing, so entries are limited only by the reverse pass and each block's
    // maxEntrySpeed.
    forwardPass();
    recalcTrapezoids();
    double seconds = m_settledSeconds;
    for (const Block& block : m_blocks) seconds += blockTime(block);
    return toFiniteFloat(seconds);
}

}  // namespace graph
