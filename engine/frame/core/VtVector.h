#pragma once
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace Vantor {

// The engine's growable array. Its capacity grows in a fixed pattern (at
// least 16, then doubling) rather than by the library's own factor, so that
// memory use is the same wherever the engine runs. Classes such as the
// buffer writer derive from it, hence the virtual destructor.
template <typename T>
class VtVector {
public:
    using value_type = T;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    VtVector() = default;
    VtVector(std::initializer_list<T> items)
    {
        reserveFor(items.size());
        m_items.insert(m_items.end(), items);
    }
    VtVector(const VtVector&) = default;
    VtVector(VtVector&&) noexcept = default;
    VtVector& operator=(const VtVector&) = default;
    VtVector& operator=(VtVector&&) noexcept = default;
    virtual ~VtVector() = default;

    std::size_t size() const { return m_items.size(); }
    std::size_t capacity() const { return m_items.capacity(); }
    bool empty() const { return m_items.empty(); }
    T* data() { return m_items.data(); }
    const T* data() const { return m_items.data(); }

    T& operator[](std::size_t index) { return m_items[index]; }
    const T& operator[](std::size_t index) const { return m_items[index]; }
    T& front() { return m_items.front(); }
    const T& front() const { return m_items.front(); }
    T& back() { return m_items.back(); }
    const T& back() const { return m_items.back(); }

    iterator begin() { return m_items.begin(); }
    iterator end() { return m_items.end(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

    void push_back(const T& item)
    {
        reserveFor(m_items.size() + 1);
        m_items.push_back(item);
    }
    void push_back(T&& item)
    {
        reserveFor(m_items.size() + 1);
        m_items.push_back(std::move(item));
    }
    template <typename... Args>
    T& emplace_back(Args&&... args)
    {
        reserveFor(m_items.size() + 1);
        return m_items.emplace_back(std::forward<Args>(args)...);
    }
    // Inserts before index; an index past the end appends.
    void insert(std::size_t index, T item)
    {
        reserveFor(m_items.size() + 1);
        m_items.insert(m_items.begin() + std::min(index, m_items.size()), std::move(item));
    }
    void pop_back() { m_items.pop_back(); }
    void erase(std::size_t index)
    {
        if (index < m_items.size())
            m_items.erase(m_items.begin() + index);
    }
    iterator erase(const_iterator position) { return m_items.erase(position); }
    void clear() { m_items.clear(); }
    void resize(std::size_t count)
    {
        reserveFor(count);
        m_items.resize(count);
    }
    void reserve(std::size_t count) { reserveFor(count); }

    // Index of the first element equal to item, or -1.
    long indexOf(const T& item) const
    {
        auto found = std::find(m_items.begin(), m_items.end(), item);
        return found == m_items.end() ? -1 : static_cast<long>(found - m_items.begin());
    }
    bool contains(const T& item) const { return indexOf(item) >= 0; }
    // Removes the first element equal to item; true when one was found.
    bool removeValue(const T& item)
    {
        long index = indexOf(item);
        if (index < 0)
            return false;
        erase(static_cast<std::size_t>(index));
        return true;
    }

    bool operator==(const VtVector& other) const { return m_items == other.m_items; }

private:
    void reserveFor(std::size_t needed)
    {
        if (needed <= m_items.capacity())
            return;
        std::size_t grown = std::max<std::size_t>(m_items.capacity(), 16);
        while (grown < needed)
            grown *= 2;
        m_items.reserve(grown);
    }

    std::vector<T> m_items;
};

} // namespace Vantor
