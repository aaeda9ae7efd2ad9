#include "oldengine/lang/ResourceString.h"

#include "oldengine/lang/AnsiCodePage.h"
#include "oldengine/lang/ResourceFile.h"

#include <algorithm>

namespace lang {

String getResourceString(const String& key)
{
    ResourceFile* archive = ResourceFile::getGlobal();
    ResourceItem* item = archive ? archive->getItem(key, true) : nullptr;
    if (!item)
        return String();
    const char* bytes = item->getData();
    int32_t size = item->getSize();
    bool utf8 = std::any_of(bytes, bytes + size, [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    // A text item ends with one 0 byte, which is not part of the text.
    String text = utf8 ? utf8ToAnsi(bytes, size) : String(bytes, 0, std::max(size - 1, 0));
    item->release();
    return text;
}

} // namespace lang
