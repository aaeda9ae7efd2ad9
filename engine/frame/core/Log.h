#pragma once
#include <string>

// The engine's log: printf-style lines to the debugger output (standard
// error), one message at a time. There is no log file and there are no levels.
namespace Vantor {

// Messages longer than kLogLimit - 1 bytes are cut there.
constexpr std::size_t kLogLimit = 1024;

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The context, a line break and a tab, then the message; the message alone
// when the context is empty.
void logWithContext(const std::string& context, const std::string& message);

} // namespace Vantor
