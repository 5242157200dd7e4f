#ifndef ZQREPAIR_IDLIST_H
#define ZQREPAIR_IDLIST_H

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

namespace zqrepair {

// A short list of 32-bit ids kept inside the record while it holds at most N entries (the
// common case on a manifold mesh: two faces per edge, about six per vertex) and on the heap
// beyond. A heap list per record would more than double the memory of a million-face model.
template <typename T, unsigned N>
class IdList {
    static_assert(N >= 2, "room for at least two ids in place");

public:
    IdList() = default;
    IdList(const IdList& o) { assign(o); }
    IdList& operator=(const IdList& o)
    {
        if (this != &o) {
            m_size = 0;
            assign(o);
        }
        return *this;
    }
    ~IdList()
    {
        if (m_cap > N) std::free(m_heap);
    }

    uint32_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const T* data() const { return m_cap > N ? m_heap : m_inline; }
    T* data() { return m_cap > N ? m_heap : m_inline; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + m_size; }
    T operator[](uint32_t i) const { return data()[i]; }
    T& operator[](uint32_t i) { return data()[i]; }
    T at(uint32_t i) const
    {
        if (i >= m_size) throw std::out_of_range("IdList::at");
        return data()[i];
    }
    T front() const { return at(0); }

    void push_back(T v)
    {
        if (m_size == capacity()) grow(m_size * 2);
        data()[m_size++] = v;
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
        uint32_t w = 0;
        for (uint32_t r = 0; r < m_size; ++r)
            if (d[r] != v) d[w++] = d[r];
        const uint32_t removed = m_size - w;
        m_size = w;
        return removed;
    }
    // Removes the first occurrence; true when there was one.
    bool removeFirst(T v)
    {
        T* d = data();
        for (uint32_t i = 0; i < m_size; ++i) {
            if (d[i] == v) {
                std::memmove(d + i, d + i + 1, (m_size - i - 1) * sizeof(T));
                --m_size;
                return true;
            }
        }
        return false;
    }
    void eraseAt(uint32_t i)
    {
        if (i >= m_size) throw std::out_of_range("IdList::eraseAt");
        T* d = data();
        std::memmove(d + i, d + i + 1, (m_size - i - 1) * sizeof(T));
        --m_size;
    }
    void clear() { m_size = 0; }

private:
    uint32_t capacity() const { return m_cap > N ? m_cap : N; }
    void grow(uint32_t want)
    {
        if (want < 2 * N) want = 2 * N;
        T* mem = static_cast<T*>(std::malloc(sizeof(T) * want));
        if (!mem) throw std::bad_alloc();
        std::memcpy(mem, data(), sizeof(T) * m_size);
        if (m_cap > N) std::free(m_heap);
        m_heap = mem;
        m_cap = want;
    }
    void assign(const IdList& o)
    {
        if (o.m_size > capacity()) grow(o.m_size);
        std::memcpy(data(), o.data(), sizeof(T) * o.m_size);
        m_size = o.m_size;
    }

    uint32_t m_size = 0;
    uint32_t m_cap = 0; // above N: the list lives on the heap
    union {
        T m_inline[N];
        T* m_heap;
    };
};

} // namespace zqrepair

#endif
