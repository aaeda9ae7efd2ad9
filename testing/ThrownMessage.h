#pragma once
#include "oldengine/lang/Exception.h"

#include <optional>
#include <string>

namespace lang_test {

// The message of the lang::Exception that action throws (released here), or
// nothing when it throws none.
template <class Action>
std::optional<std::string> thrownMessage(Action action)
{
    try {
        action();
    } catch (lang::Exception* error) {
        std::string message = error->getMessage().c_str();
        error->release();
        return message;
    }
    return std::nullopt;
}

} // namespace lang_test
