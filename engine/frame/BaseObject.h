#pragma once
#include <memory>

namespace Vantor {

// Root of the engine's shared-ownership objects: services, resources and
// property items are held by std::shared_ptr, and an object can hand out a
// shared reference to itself (for values that must keep their owner alive).
class BaseObject : public std::enable_shared_from_this<BaseObject> {
public:
    virtual ~BaseObject() = default;

protected:
    template <class T>
    std::shared_ptr<T> sharedThis()
    {
        return std::static_pointer_cast<T>(shared_from_this());
    }
};

} // namespace Vantor
