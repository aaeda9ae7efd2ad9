#pragma once
#include <string>

namespace Vantor {

// Debug text of engine objects: the class name and the object's address.
// Nodes, modifiers and resources add their own details.
class ToStringable {
public:
    virtual ~ToStringable() = default;
    // "<class>: <address>; "
    virtual std::string toString() const;
    // "<class>: <address>"
    virtual std::string toShortString() const;

protected:
    // The dynamic type's name without its namespace prefix "Vantor::".
    std::string className() const;
};

} // namespace Vantor
