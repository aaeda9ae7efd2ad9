#include "platform/xml/XmlText.h"
#include "platform/xml/XmlNesting.h"

#include <mutex>
#include <tinyxml.h>

namespace platform {
namespace {

// The parser descends once per nesting level; deeper documents than any data
// file needs are refused before they can exhaust the stack.
constexpr int kMaxNesting = 256;

} // namespace

bool parseXmlText(const std::string& bytes, bool condenseWhiteSpace, TiXmlDocument& document, std::string& error)
{
    if (bytes.find('\0') != std::string::npos) {
        error = "the text holds a zero byte";
        return false;
    }
    if (XmlNesting::exceeds(bytes, kMaxNesting)) {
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
