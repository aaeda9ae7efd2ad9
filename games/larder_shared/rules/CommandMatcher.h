#pragma once
#include "oldengine/lang/String.h"

namespace larder_shared {

// The tests of a canvas's command table: names compare ignoring letter case
// unless a row asks for the exact text.
class CommandMatcher {
public:
    explicit CommandMatcher(const lang::String& command) : m_command(command) {}

    bool is(const char* name) const { return m_command.equalsIgnoreCase(name); }
    bool isExactly(const char* name) const { return m_command.equals(name); }
    // The command begins with the prefix, ignoring letter case.
    bool startsWith(const char* prefix) const;
    // The command begins with the prefix in exactly its letters.
    bool startsExactly(const char* prefix) const { return m_command.startsWith(prefix); }

private:
    const lang::String& m_command;
};

} // namespace larder_shared
