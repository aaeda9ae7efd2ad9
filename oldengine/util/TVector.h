#pragma once
#include "oldengine/lang/Object.h"
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/util/GapArray.h"

#include <cassert>
#include <cstdint>

namespace util {

// The class behind every TVector, whatever it holds.
class TVectorBase : public lang::Object {
public:
    bool isInstanceOf(const char* className) const override
    {
        return lang::isClassName(className, "TVectorBase") || Object::isInstanceOf(className);
    }
    const char* getClassName() const override { return "TVectorBase"; }
};

// A growable list of plain values (numbers or pointers that it does not
// count), every operation under the vector's monitor.
template <class T>
class TVector : public TVectorBase {
public:
    explicit TVector(int32_t capacity = 10) : m_items(capacity) {}

    int32_t count() const { return m_items.count(); }
    int32_t capacity() const { return m_items.capacity(); }

    void addElement(T value)
    {
        lang::ObjectLock hold(this, true);
        m_items.add(value);
    }
    // The caller keeps the index inside the elements.
    T elementAt(int32_t index)
    {
        lang::ObjectLock hold(this, true);
        assert(index >= 0 && index < m_items.count());
        return m_items.at(index);
    }
    // Removes the element at the index, keeping the order; false outside the
    // elements.
    bool removeAt(int32_t index)
    {
        lang::ObjectLock hold(this, true);
        if (index < 0 || index >= m_items.count())
            return false;
        m_items.removeAt(index);
        return true;
    }
    // The first index holding the value, or -1.
    int32_t indexOf(T value)
    {
        lang::ObjectLock hold(this, true);
        for (int32_t i = 0; i < m_items.count(); ++i) {
            if (m_items.at(i) == value)
                return i;
        }
        return -1;
    }
    void removeAllElements()
    {
        lang::ObjectLock hold(this, true);
        m_items.clear();
    }

private:
    GapArray<T> m_items;
};

} // namespace util
