/*
 * Keeps a list of object pointers and the reference counts that go with them: storing an element
 * takes a reference, removing it gives that reference back. Null elements are stored without
 * counting. Public methods call one another while already holding the monitor, so the lock has to
 * be one that the same thread can take again.
 */
#include "oldengine/util/Vector.h"

#include "oldengine/lang/Exception.h"
#include "oldengine/lang/ObjectLock.h"

namespace util {

using lang::Object;
using lang::ObjectLock;

Vector::Vector(int32_t capacity) : m_items(capacity) {}

Vector::~Vector() { removeAllElements(); }

void Vector::addElement(Object* object)
{
    ObjectLock hold(this, true);
    if (object)
        object->addRef();
    m_items.add(object);
}

void Vector::insertElementAt(Object* object, int32_t index)
{
    ObjectLock hold(this, true);
    // An index equal to the count is allowed and appends. The check precedes addRef, so a throw
    // leaves the object's count as it was.
    if (index < 0 || index > m_items.count())
        throw new lang::Exception("Index out of bounds");
    if (object)
        object->addRef();
    m_items.insert(object, index);
}

// Takes no lock itself; callers hold the monitor so that the count cannot change between check and
// use.
void Vector::checkIndex(int32_t index)
{
    if (index < 0 || index >= m_items.count())
        throw new lang::Exception("Index out of range");
}

Object* Vector::elementAt(int32_t index)
{
    ObjectLock hold(this, true);
    checkIndex(index);
    return m_items.at(index);
}

void Vector::removeElementAt(int32_t index)
{
    ObjectLock hold(this, true);
    checkIndex(index);
    // The element leaves the list before its reference is dropped, so a destructor run by the
    // release no longer finds it here.
    Object* removed = m_items.removeAt(index);
    lang::release(removed);
}

bool Vector::removeElement(Object* object)
{
    // Held over both the search and the removal, so that no other thread can shift the index in
    // between.
    ObjectLock hold(this, true);
    const int32_t index = indexOf(object);
    if (index < 0)
        return false;
    removeElementAt(index);
    return true;
}

void Vector::removeAllElements()
{
    ObjectLock hold(this, true);
    // The vector's references move out and are dropped once it is empty, so
    // a destructor that reaches back into this vector finds it consistent.
    lang::ObjectArray removed(m_items.count());
    for (int32_t i = 0; i < m_items.count(); ++i)
        removed[i] = m_items.at(i);
    m_items.clear();
    removed.releaseElements();
}

int32_t Vector::indexOf(Object* object)
{
    ObjectLock hold(this, true);
    for (int32_t i = 0; i < m_items.count(); ++i) {
        Object* element = m_items.at(i);
        // The stored element's equals decides, so a different object may match. Null elements are
        // skipped and are never found, even when searching for null.
        if (element && element->equals(object))
            return i;
    }
    return -1;
}

void Vector::copyInto(lang::ObjectArray& array)
{
    ObjectLock hold(this, true);
    array.setLength(m_items.count());
    for (int32_t i = 0; i < m_items.count(); ++i) {
        Object* element = m_items.at(i);
        if (element)
            element->addRef();
        array[i] = element;
    }
}

bool Vector::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Vector") || Object::isInstanceOf(className);
}

} // namespace util
