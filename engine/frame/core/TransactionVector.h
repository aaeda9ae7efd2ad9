#pragma once
#include "engine/frame/core/VtVector.h"

#include <utility>

namespace Vantor {

// A list that may be changed while it is walked: while a walk is under way,
// additions and removals wait in a queue and are applied, in the order they
// were made, when the last walk ends. Walkers therefore see a list that
// stays put, even when the items they visit add or remove others.
template <typename T, typename Vector = VtVector<T>>
class TransactionVector {
public:
    enum eAction { kAdd = 0, kAddUnique = 1, kRemove = 2 };

    // Marks a walk for the life of the object.
    class Walk {
    public:
        explicit Walk(TransactionVector& list) : m_list(list) { m_list.beginWalk(); }
        ~Walk() { m_list.endWalk(); }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

    private:
        TransactionVector& m_list;
    };

    void add(const T& item) { change(kAdd, item); }
    // Adds only when no equal item is in the list (checked when applied).
    void addUnique(const T& item) { change(kAddUnique, item); }
    // Removes the first equal item.
    void remove(const T& item) { change(kRemove, item); }

    void beginWalk() { ++m_depth; }
    void endWalk()
    {
        if (--m_depth == 0)
            applyPending();
    }
    int depth() const { return m_depth; }

    const Vector& items() const { return m_items; }
    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    const T& operator[](std::size_t index) const { return m_items[index]; }
    bool contains(const T& item) const { return m_items.indexOf(item) >= 0; }

    // Drops the items and the waiting changes.
    void clear()
    {
        m_pending.clear();
        m_items.clear();
    }

private:
    void change(eAction action, const T& item)
    {
        if (m_depth > 0)
            m_pending.emplace_back(action, item);
        else
            apply(action, item);
    }

    void apply(eAction action, const T& item)
    {
        switch (action) {
        case kAddUnique:
            if (contains(item))
                break;
            [[fallthrough]];
        case kAdd: m_items.push_back(item); break;
        case kRemove: m_items.removeValue(item); break;
        }
    }

    void applyPending()
    {
        // Taken out first: releasing a removed item may run code that
        // changes the list again.
        VtVector<std::pair<eAction, T>> pending = std::move(m_pending);
        m_pending.clear();
        for (const auto& [action, item] : pending)
            apply(action, item);
    }

    Vector m_items;
    VtVector<std::pair<eAction, T>> m_pending;
    int m_depth = 0;
};

} // namespace Vantor
