#ifndef ZQREPAIR_IDLIST_H
#define ZQREPAIR_IDLIST_H

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

namespace zqrepair {

// A short list of 32-bit ids kept inside the record while it holds at most N entries (the
// common case on a manifold mesh: two faces per edge, three neighbours per face, about six
// faces and edges per vertex) and on the heap beyond. A heap list per record would more
// than double the memory of a million-face model. It takes 4 + max(4N, 8) bytes: the
// header is one word, the top bit telling whether the entries live on the heap, whose
// capacity then follows from the size (the next power of two, at least 2N).
#pragma pack(push, 4)
template <typename T, unsigned N>
class IdList {
    static_assert(N >= 2 && sizeof(T) == 4, "room for at least two 32-bit ids in place");

public:
    IdList() = default;
    IdList(const IdList& o) { assign(o); }
    IdList& operator=(const IdList& o)
    {
        if (this != &o) {
            clear();
            assign(o);
        }
        return *this;
    }
    ~IdList()
    {
        if (onHeap()) std::free(heap());
    }

    uint32_t size() const { return m_word & kSizeMask; }
    bool empty() const { return size() == 0; }
    const T* data() const { return onHeap() ? heap() : m_inline; }
    T* data() { return onHeap() ? heap() : m_inline; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size(); }
    T operator[](uint32_t i) const { return data()[i]; }
    T& operator[](uint32_t i) { return data()[i]; }
    T at(uint32_t i) const
    {
        if (i >= size()) throw std::out_of_range("IdList::at");
        return data()[i];
    }

    void push_back(T v)
    {
        const uint32_t n = size();
        if (n == capacity()) grow(n);
        data()[n] = v;
        m_word = (m_word & kHeapBit) | (n + 1);
    }
    bool contains(T v) const
    {
        for (T x : *this)
            if (x == v) return true;
        return false;
    }
    // Appends unless present; true when appended.
    bool addUnique(T v)
    {
        if (contains(v)) return false;
        push_back(v);
        return true;
    }
    // Removes every occurrence, keeping the order of the rest; the number removed.
    uint32_t removeAll(T v)
    {
        T* d = data();
        const uint32_t n = size();
        uint32_t w = 0;
        for (uint32_t r = 0; r < n; ++r)
            if (d[r] != v) d[w++] = d[r];
        setSize(w);
        return n - w;
    }
    // Removes the first occurrence; true when there was one.
    bool removeFirst(T v)
    {
        T* d = data();
        const uint32_t n = size();
        for (uint32_t i = 0; i < n; ++i) {
            if (d[i] == v) {
                eraseAt(i);
                return true;
            }
        }
        return false;
    }
    void eraseAt(uint32_t i)
    {
        const uint32_t n = size();
        if (i >= n) throw std::out_of_range("IdList::eraseAt");
        T* d = data();
        std::memmove(d + i, d + i + 1, (n - i - 1) * sizeof(T));
        setSize(n - 1);
    }
    void clear() { setSize(0); }

private:
    static constexpr uint32_t kHeapBit = 0x80000000u;
    static constexpr uint32_t kSizeMask = 0x7fffffffu;

    bool onHeap() const { return (m_word & kHeapBit) != 0; }
    void setSize(uint32_t n) { m_word = (m_word & kHeapBit) | n; }
    T* heap() const
    {
        T* p;
        std::memcpy(&p, m_bytes, sizeof(p));
        return p;
    }
    static uint32_t heapCapacity(uint32_t n)
    {
        uint32_t c = 2 * N;
        while (c < n) c *= 2;
        return c;
    }
    uint32_t capacity() const { return onHeap() ? heapCapacity(size()) : N; }
    // Room for more than `n` entries, keeping the first `n`.
    void grow(uint32_t n) { allocate(n + 1, n); }
    // A heap block for at least `room` entries holding the first `keep` entries.
    void allocate(uint32_t room, uint32_t keep)
    {
        if (room >= kSizeMask / 2) throw std::bad_alloc();
        const uint32_t want = heapCapacity(room);
        T* mem;
        if (onHeap()) {
            mem = static_cast<T*>(std::realloc(heap(), sizeof(T) * want));
            if (!mem) throw std::bad_alloc();
        } else {
            mem = static_cast<T*>(std::malloc(sizeof(T) * want));
            if (!mem) throw std::bad_alloc();
            std::memcpy(mem, m_inline, sizeof(T) * keep);
        }
        std::memcpy(m_bytes, &mem, sizeof(mem));
        m_word |= kHeapBit;
    }
    void assign(const IdList& o) // this list is empty here
    {
        const uint32_t n = o.size();
        if (n > capacity()) allocate(n, 0);
        std::memcpy(data(), o.data(), sizeof(T) * n);
        setSize(n);
    }

    uint32_t m_word = 0; // size, and the heap bit
    union {
        T m_inline[N];
        unsigned char m_bytes[sizeof(T*)]; // the heap pointer, stored unaligned
    };
};
#pragma pack(pop)

} // namespace zqrepair

#endif
