#pragma once
#include <cstddef>
#include <type_traits>
#include <utility>

namespace Vantor {

// Shared by an object and its weak pointers. The object's own hold is the
// first count; the block outlives the object while weak pointers remain.
struct WeakCountBlock {
    int count = 1;
    bool expired = false;
};

// The intrusive count of scene nodes.
class RefCountable {
public:
    virtual ~RefCountable() = default;
    virtual bool isUnreferenced() const = 0;
    virtual void retain() = 0;
    virtual void release() = 0;
    virtual WeakCountBlock* weakCounter() = 0;
};

// The usual implementation: a plain count (main thread only) and a weak
// block made on first request. A copy starts unreferenced with no block.
class iRefCountImpl : public RefCountable {
public:
    iRefCountImpl() = default;
    iRefCountImpl(const iRefCountImpl&) {}
    iRefCountImpl& operator=(const iRefCountImpl&) { return *this; }
    ~iRefCountImpl() override;

    bool isUnreferenced() const override { return m_count == 0; }
    void retain() override { ++m_count; }
    void release() override;
    WeakCountBlock* weakCounter() override;

    int referenceCount() const { return m_count; }

private:
    int m_count = 0;
    WeakCountBlock* m_weak = nullptr;
};

// Strong intrusive pointer.
template <class T>
class SmartPtr {
public:
    SmartPtr() = default;
    SmartPtr(std::nullptr_t) {}
    SmartPtr(T* object) : m_ptr(object) { retainTarget(); }
    SmartPtr(const SmartPtr& other) : m_ptr(other.m_ptr) { retainTarget(); }
    SmartPtr(SmartPtr&& other) noexcept : m_ptr(std::exchange(other.m_ptr, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    SmartPtr(const SmartPtr<U>& other) : m_ptr(other.get())
    {
        retainTarget();
    }
    ~SmartPtr() { releaseTarget(); }

    SmartPtr& operator=(const SmartPtr& other) { return assign(other.m_ptr); }
    SmartPtr& operator=(T* object) { return assign(object); }
    SmartPtr& operator=(SmartPtr&& other) noexcept
    {
        if (this != &other) {
            releaseTarget();
            m_ptr = std::exchange(other.m_ptr, nullptr);
        }
        return *this;
    }

    void reset() { releaseTarget(); }
    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    bool operator==(const SmartPtr& other) const { return m_ptr == other.m_ptr; }
    bool operator==(const T* other) const { return m_ptr == other; }

    // Empty when the object is of another type.
    template <class U>
    SmartPtr<U> cast() const
    {
        return SmartPtr<U>(dynamic_cast<U*>(m_ptr));
    }

private:
    // The new target is retained before the old one is released, so
    // assigning an object that only the old target keeps alive is safe.
    SmartPtr& assign(T* object)
    {
        if (object)
            object->retain();
        T* old = std::exchange(m_ptr, object);
        if (old)
            old->release();
        return *this;
    }
    void retainTarget()
    {
        if (m_ptr)
            m_ptr->retain();
    }
    void releaseTarget()
    {
        if (T* old = std::exchange(m_ptr, nullptr))
            old->release();
    }

    T* m_ptr = nullptr;
};

// Weak intrusive pointer: lock() is empty once the target is gone or no
// longer referenced.
template <class T>
class WeakPtr {
public:
    WeakPtr() = default;
    WeakPtr(T* object) { attach(object); }
    WeakPtr(const SmartPtr<T>& object) { attach(object.get()); }
    WeakPtr(const WeakPtr& other) : m_target(other.m_target), m_block(other.m_block)
    {
        if (m_block)
            ++m_block->count;
    }
    WeakPtr& operator=(const WeakPtr& other)
    {
        if (this != &other) {
            WeakPtr copy(other);
            std::swap(m_target, copy.m_target);
            std::swap(m_block, copy.m_block);
        }
        return *this;
    }
    ~WeakPtr() { detach(); }

    SmartPtr<T> lock() const
    {
        if (!m_target || !m_block || m_block->expired || m_target->isUnreferenced())
            return {};
        return SmartPtr<T>(m_target);
    }
    void reset() { detach(); }
    // Whether this points at that object, which has not been destroyed yet
    // (true even while its destructor runs, when lock() is already empty).
    bool refersTo(const T* object) const { return object && m_target == object && m_block && !m_block->expired; }

private:
    void attach(T* object)
    {
        if (!object)
            return;
        m_target = object;
        m_block = object->weakCounter();
        ++m_block->count;
    }
    void detach()
    {
        if (m_block && --m_block->count == 0)
            delete m_block;
        m_block = nullptr;
        m_target = nullptr;
    }

    T* m_target = nullptr;
    WeakCountBlock* m_block = nullptr;
};

} // namespace Vantor
