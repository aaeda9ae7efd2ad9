#pragma once
#include "oldengine/lang/Array.h"
#include "oldengine/lang/Object.h"
#include "oldengine/util/GapArray.h"

#include <cstdint>

namespace util {

// A growable list of counted object references: the vector holds a reference
// on every element it keeps (null elements are allowed). Every operation but
// get runs under the vector's monitor, so vectors may be shared between
// threads. Bad indexes throw a new lang::Exception.
class Vector : public lang::Object {
public:
    explicit Vector(int32_t capacity = 10);
    ~Vector() override;

    int32_t count() const { return m_items.count(); }
    int32_t capacity() const { return m_items.capacity(); }

    void addElement(lang::Object* object);
    // Throws "Index out of bounds" unless 0 <= index <= count.
    void insertElementAt(lang::Object* object, int32_t index);
    // Without a reference; throws "Index out of range" outside the elements.
    lang::Object* elementAt(int32_t index);
    // Without lock or check, for loops that hold the monitor themselves.
    lang::Object* get(int32_t index) const { return m_items.at(index); }
    // Throws "Index out of range" outside the elements.
    void removeElementAt(int32_t index);
    // Removes the first element equal to the object; false when none is.
    bool removeElement(lang::Object* object);
    void removeAllElements();
    // The first element that equals the object, or -1.
    int32_t indexOf(lang::Object* object);
    // Sets the array to the elements, with one reference each for whoever
    // fills the array to release.
    void copyInto(lang::ObjectArray& array);

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Vector"; }

private:
    void checkIndex(int32_t index);

    GapArray<lang::Object*> m_items;
};

} // namespace util
