#ifndef ZQREPAIR_EDGEPAIRMAP_H
#define ZQREPAIR_EDGEPAIRMAP_H

#include <cstdint>
#include <vector>

namespace zqrepair {

// Open-addressing map from an unordered vertex pair (lower, higher) to an id, reserved up
// front and kept at most three quarters full. The key is mixed with a 64-bit finaliser: pairs of
// neighbouring vertices on a grid differ in few bits and would collide under a plain
// multiply-add hash.
class EdgePairMap {
public:
    explicit EdgePairMap(size_t expected)
    {
        size_t cap = 16;
        while (cap * 3 < expected * 4 + 4) cap <<= 1;
        m_keys.assign(cap, kEmpty);
        m_values.resize(cap);
        m_mask = cap - 1;
    }

    // The value of the pair; a new entry holding `fresh` when the pair was absent.
    int32_t& findOrInsert(uint32_t lo, uint32_t hi, int32_t fresh)
    {
        if ((m_count + 1) * 4 > m_keys.size() * 3) rehash(m_keys.size() * 2);
        const uint64_t key = (static_cast<uint64_t>(lo) << 32) | hi;
        size_t i = mix(key) & m_mask;
        while (m_keys[i] != kEmpty) {
            if (m_keys[i] == key) return m_values[i];
            i = (i + 1) & m_mask;
        }
        m_keys[i] = key;
        m_values[i] = fresh;
        ++m_count;
        return m_values[i];
    }

    // The value of the pair, or `missing`.
    int32_t find(uint32_t lo, uint32_t hi, int32_t missing) const
    {
        const uint64_t key = (static_cast<uint64_t>(lo) << 32) | hi;
        size_t i = mix(key) & m_mask;
        while (m_keys[i] != kEmpty) {
            if (m_keys[i] == key) return m_values[i];
            i = (i + 1) & m_mask;
        }
        return missing;
    }

    size_t size() const { return m_count; }

private:
    // No vertex pair has both ids at the 32-bit maximum, so this key never occurs.
    static constexpr uint64_t kEmpty = ~uint64_t(0);

    static uint64_t mix(uint64_t x)
    {
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        x *= 0xc4ceb9fe1a85ec53ULL;
        x ^= x >> 33;
        return x;
    }

    void rehash(size_t cap)
    {
        std::vector<uint64_t> keys(cap, kEmpty);
        std::vector<int32_t> values(cap);
        const size_t mask = cap - 1;
        for (size_t j = 0; j < m_keys.size(); ++j) {
            if (m_keys[j] == kEmpty) continue;
            size_t i = mix(m_keys[j]) & mask;
            while (keys[i] != kEmpty) i = (i + 1) & mask;
            keys[i] = m_keys[j];
            values[i] = m_values[j];
        }
        m_keys.swap(keys);
        m_values.swap(values);
        m_mask = mask;
    }

    std::vector<uint64_t> m_keys;
    std::vector<int32_t> m_values;
    size_t m_mask = 0;
    size_t m_count = 0;
};

} // namespace zqrepair

#endif
