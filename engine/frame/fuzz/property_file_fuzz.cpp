// Feeds arbitrary bytes to the property-file reader, with and without the
// switches that change how elements are read. Short texts are also parsed
// without the nesting guard, and the guard must never count fewer levels
// than the parser built: a text that hides a level from it could hide any
// number of them.
#include "engine/frame/data/PropertyStore.h"
#include "platform/xml/XmlNesting.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tinyxml.h>

namespace {

// The levels the parser opened below this node: an element counts when it
// holds anything, since one that holds nothing may have closed itself.
int openedLevels(const TiXmlNode& node)
{
    int deepest = 0;
    for (const TiXmlNode* child = node.FirstChild(); child; child = child->NextSibling())
        deepest = std::max(deepest, openedLevels(*child));
    return deepest + (node.ToElement() && node.FirstChild() ? 1 : 0);
}

// Short enough that the parser's own descent cannot exhaust the stack.
constexpr std::size_t kLongestUnguarded = 2048;

void checkNestingGuard(const std::string& bytes, bool condenseWhiteSpace)
{
    if (bytes.size() > kLongestUnguarded || bytes.find('\0') != std::string::npos)
        return;
    std::string padded = bytes;
    padded.append(4, '\0');
    TiXmlBase::SetCondenseWhiteSpace(condenseWhiteSpace);
    TiXmlDocument document;
    document.Parse(padded.c_str(), nullptr, TIXML_ENCODING_UTF8);
    const int levels = openedLevels(document);
    if (levels > 0 && !platform::XmlNesting::exceeds(bytes, levels - 1))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    checkNestingGuard(bytes, data[0] & 2);
    Vantor::PropertyStore store;
    store.setOtherElementsAsNodes(data[0] & 1);
    store.setCondenseWhiteSpace(data[0] & 2);
    store.setKeepComments(data[0] & 4);
    if (store.parseBuffer(bytes))
        store.clone();
    return 0;
}
