#ifndef GRAPH_TIMECONSUME_H
#define GRAPH_TIMECONSUME_H

#include <cstddef>
#include <vector>

#include "GraphTypes.h"

namespace graph {

struct G1Command;

// A double total as a float that stays finite: sums of far-off values that leave
// the float range are held at its largest value.
float toFiniteFloat(double value);

// A look-ahead motion planner of the kind printer firmware runs: every move becomes
// a block with a trapezoidal speed profile (accelerate, cruise, decelerate) whose
// junction speeds are limited by per-axis feed rates, accelerations and jerk; the
// print time is the sum of the block times. Speeds in mm/s, lengths in mm.
class TimeConsume {
public:
    struct Block {
        bool recalculate = false;
        float accelerateUntil = 0.0f;  // distance from the start where acceleration ends
        float decelerateAfter = 0.0f;  // distance from the start where deceleration begins
        float initialSpeed = 0.0f;
        float finalSpeed = 0.0f;
        float entrySpeed = 0.0f;
        float maxEntrySpeed = 0.0f;
        float nominalLength = 0.0f;  // 1 when the nominal speed is reachable from rest
        float nominalSpeed = 0.0f;
        float largestTravel = 0.0f;
        float length = 0.0f;
        float acceleration = 0.0f;
        float delta[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // X, Y, Z, E
        float absDelta[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    };

    // Blocks held before the settled ones are timed and dropped (see plan()).
    static constexpr size_t kSettleAfter = 4096;

    // settleAfter: 0 never settles, so that blocks() holds every block.
    explicit TimeConsume(const GTimeParam& param, size_t settleAfter = kSettleAfter);

    // Adds one move; the first only sets the position. A block that enters at its
    // largest speed is one that no later block can slow: once settleAfter blocks wait
    // before such a block, they are timed and dropped, so that a file of one long
    // path is planned in little memory with the time it would have whole.
    void plan(const G1Command& command);
    // Planned time in seconds; always finite.
    float calculate();
    void reset();
    void reserveBlock(int n);

    // The trapezoid with entry and exit speeds given as factors of the nominal speed.
    void calcBlockTrapezoid(Block* block, float entryFactor, float exitFactor);
    void reversePass();
    void plannerReversePass(Block* current, const Block* next);
    void forwardPass() {}
    void plannerForwardPass(Block*, const Block*) {}
    void recalcTrapezoids();

    const std::vector<Block>& blocks() const { return m_blocks; }

private:
    static void trapezoid(Block& block, float entrySpeed, float exitSpeed);
    static double blockTime(const Block& block);
    // Times the blocks before the newest one, whose entry speed is final, and drops them.
    void settle();

    float m_previousSpeed[4];
    float m_position[4];  // x == FLT_MAX: no position yet
    float m_previousNominal;
    GTimeParam m_param;
    std::vector<Block> m_blocks;
    size_t m_settleAfter;
    double m_settledSeconds;  // the dropped blocks' time, summed in block order
};

}  // namespace graph

#endif
