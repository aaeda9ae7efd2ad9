// Feeds arbitrary bytes, as the string table holds an item group's text, to
// the split into names and difficulty, and checks that the parts come from
// the text.
#include "games/nookery5/rounds/ItemText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Vantor::UTF8String text(std::string(reinterpret_cast<const char*>(data), size));
    const nookery5::ItemText parts = nookery5::ItemText::parse(text);
    if (parts.displayName.byteLength() > text.byteLength() || text.str().find(parts.displayName.str()) != 0)
        std::abort();
    if (parts.pluralName && parts.pluralName->byteLength() >= text.byteLength())
        std::abort();
    return 0;
}
