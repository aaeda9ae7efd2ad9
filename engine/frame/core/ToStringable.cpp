#include "engine/frame/core/ToStringable.h"

#include "engine/frame/core/TextUtils.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace Vantor {

std::string ToStringable::className() const
{
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                          &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const std::string prefix = "Vantor::";
    if (name.compare(0, prefix.size(), prefix) == 0)
        name.erase(0, prefix.size());
    return name;
}

// The base form, not the derived short form: a class that extends both
// forms would otherwise show its own details twice in the long one.
std::string ToStringable::toString() const { return ToStringable::toShortString() + "; "; }

std::string ToStringable::toShortString() const
{
    return formatString("%s: %s", className().c_str(), pointerToString(this).c_str());
}

} // namespace Vantor
