// Archive items hold the game's texts: any bytes, read as a text item is
// read, must give an ANSI text of at most one byte per byte read, which
// reads back from its UTF-8 form unchanged.
#include "oldengine/lang/AnsiCodePage.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto count = static_cast<int32_t>(size);
    const lang::String text = lang::utf8ToAnsi(reinterpret_cast<const char*>(data), count);
    if (text.length() > count)
        std::abort();
    const std::string utf8 = lang::ansiToUtf8(text);
    const lang::String back = lang::utf8ToAnsi(utf8.data(), static_cast<int32_t>(utf8.size()));
    if (!back.equals(text))
        std::abort();
    return 0;
}
