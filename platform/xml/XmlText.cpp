#include "platform/xml/XmlText.h"

#include <mutex>
#include <tinyxml.h>

namespace platform {
namespace {

// The parser descends once per nesting level; deeper documents than any data
// file needs are refused before they can exhaust the stack.
constexpr int kMaxNesting = 256;

bool isNameStart(char c)
{
    auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':' || u >= 0x80;
}

// Counts opening and closing tags, skipping comments and character data; an
// estimate that can only err low, which is enough for a guard.
bool nestsTooDeep(const std::string& text)
{
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "/>") == 0) {
            --depth;
        } else if (text[i] != '<' || i + 1 == text.size()) {
            continue;
        } else if (text.compare(i, 4, "<!--") == 0 || text.compare(i, 9, "<![CDATA[") == 0) {
            std::size_t end = text.find(text[i + 2] == '-' ? "-->" : "]]>", i + 4);
            if (end == std::string::npos)
                return false;
            i = end + 2;
        } else if (text[i + 1] == '/') {
            --depth;
        } else if (isNameStart(text[i + 1]) && ++depth > kMaxNesting) {
            return true;
        }
    }
    return false;
}

} // namespace

bool parseXmlText(const std::string& bytes, bool condenseWhiteSpace, TiXmlDocument& document, std::string& error)
{
    if (bytes.find('\0') != std::string::npos) {
        error = "the text holds a zero byte";
        return false;
    }
    if (nestsTooDeep(bytes)) {
        error = "the elements nest too deep";
        return false;
    }
    // The parser steps over a UTF-8 sequence by its lead byte without looking
    // for the end, so an unfinished sequence at the end takes it up to three
    // bytes past the terminator: those bytes must be ours and zero.
    std::string padded = bytes;
    padded.append(4, '\0');
    static std::mutex parserLock;
    std::lock_guard lock(parserLock);
    TiXmlBase::SetCondenseWhiteSpace(condenseWhiteSpace);
    document.Parse(padded.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (document.Error())
        error = std::string(document.ErrorDesc()) + " (line " + std::to_string(document.ErrorRow()) + ")";
    else if (!document.FirstChildElement())
        error = "no element found";
    return error.empty();
}

} // namespace platform
