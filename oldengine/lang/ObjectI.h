#pragma once
#include <cstdint>

namespace lang {

class Object;
class String;

// The operations every object of the engine answers. Interfaces that a class
// takes on as a second base (Runnable) derive from it virtually, so that such
// a class has one count, one monitor and one name.
class ObjectI {
public:
    virtual void addRef() = 0;
    virtual void release() = 0;
    virtual void lock() = 0;
    virtual void unlock() = 0;
    virtual int32_t hashCode() const = 0;
    virtual bool equals(const Object* other) const = 0;
    // A new string owned by the caller.
    virtual String* toString() const = 0;
    virtual void waitFor(int32_t milliseconds) = 0;
    virtual void wait() = 0;
    virtual void notify() = 0;
    virtual void notifyAll() = 0;
    virtual bool isInstanceOf(const char* className) const = 0;
    virtual const char* getClassName() const = 0;

protected:
    ~ObjectI() = default;
};

// The test every isInstanceOf makes at each level of its chain: an exact,
// case-sensitive comparison with that level's name.
bool isClassName(const char* asked, const char* name);

} // namespace lang
