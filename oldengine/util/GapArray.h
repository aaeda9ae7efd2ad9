#pragma once
#include <algorithm>
#include <cstdint>

namespace util {

// The storage of the engine's vectors: a block that only grows, by half its
// size, with the elements in one run that may start behind a gap at the
// front. Removing the first element only moves the start, so queues cost no
// copying; a removal elsewhere moves the shorter side. Callers check indexes
// and do any locking.
template <class T>
class GapArray {
public:
    explicit GapArray(int32_t capacity) : m_capacity(capacity > 0 ? capacity : 0) { m_items = new T[m_capacity](); }
    ~GapArray() { delete[] m_items; }
    GapArray(const GapArray&) = delete;
    GapArray& operator=(const GapArray&) = delete;

    int32_t count() const { return m_count; }
    int32_t capacity() const { return m_capacity; }
    T& at(int32_t i) { return m_items[m_start + i]; }
    const T& at(int32_t i) const { return m_items[m_start + i]; }

    void add(T value)
    {
        if (m_capacity < m_count + 1)
            grow();
        if (m_start + m_count + 1 > m_capacity)
            moveToFront();
        m_items[m_start + m_count] = value;
        ++m_count;
    }

    // Before position n, 0 <= n <= count.
    void insert(T value, int32_t n)
    {
        if (m_capacity < m_count + 1)
            grow();
        T* first = m_items + m_start;
        if ((n < m_count - n && m_start > 0) || m_start + m_count >= m_capacity) {
            std::copy(first, first + n, first - 1);
            --m_start;
        } else {
            std::copy_backward(first + n, first + m_count, first + m_count + 1);
        }
        at(n) = value;
        ++m_count;
    }

    // Removes and answers the element at i, 0 <= i < count.
    T removeAt(int32_t i)
    {
        T* first = m_items + m_start;
        const T removed = first[i];
        const int32_t last = m_count - 1;
        if (i == 0 || i < last - i) {
            std::copy_backward(first, first + i, first + i + 1);
            first[0] = T();
            ++m_start;
        } else {
            std::copy(first + i + 1, first + m_count, first + i);
            first[last] = T();
        }
        m_count = last;
        return removed;
    }

    void clear()
    {
        std::fill(m_items, m_items + m_capacity, T());
        m_count = 0;
        m_start = 0;
    }

private:
    void grow()
    {
        const int32_t capacity = std::max(m_capacity * 3 / 2, m_capacity + 1);
        T* block = new T[capacity]();
        std::copy(m_items + m_start, m_items + m_start + m_count, block);
        delete[] m_items;
        m_items = block;
        m_capacity = capacity;
        m_start = 0;
    }

    void moveToFront()
    {
        std::copy(m_items + m_start, m_items + m_start + m_count, m_items);
        std::fill(m_items + m_count, m_items + m_capacity, T());
        m_start = 0;
    }

    T* m_items = nullptr;
    int32_t m_capacity;
    int32_t m_count = 0;
    int32_t m_start = 0;
};

} // namespace util
