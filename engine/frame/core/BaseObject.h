#pragma once
#include <memory>

namespace Vantor {

// Base of the engine objects held by shared pointers; such an object can
// hand out a shared pointer to itself.
class BaseObject : public std::enable_shared_from_this<BaseObject> {
public:
    virtual ~BaseObject() = default;
};

} // namespace Vantor
