#include "platform/xml/XmlText.h"

#include <mutex>
#include <tinyxml.h>

namespace platform {
namespace {

// The parser descends once per nesting level; deeper documents than any data
// file needs are refused before they can exhaust the stack.
constexpr int kMaxNesting = 256;

// Where the parser reads an element: a letter, '_', or any byte from 127 up
// (it takes those for letters of UTF-8 text).
bool startsElement(char c)
{
    auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u >= 0x7F;
}

// Follows the parser's nesting: a start tag opens a level unless it closes
// itself with "/>", an end tag closes one. Comments and character data are
// stepped over, a start tag runs to the first '>' outside a quoted value, and
// any other markup ("<!", "<?", "<" before a non-letter) to its first '>', as
// the parser reads them; a "/>" or "</" inside any of these, or a "/>" in
// plain text, closes nothing. An end tag outside every element closes nothing
// either. Where the parser would read a tag otherwise, it stops there with an
// error, so over the text it descends into the count is never too low.
bool nestsTooDeep(const std::string& text)
{
    int depth = 0;
    const std::size_t size = text.size();
    for (std::size_t i = 0; i + 1 < size; ++i) {
        if (text[i] != '<')
            continue;
        if (text.compare(i, 4, "<!--") == 0 || text.compare(i, 9, "<![CDATA[") == 0) {
            std::size_t end = text.find(text[i + 2] == '-' ? "-->" : "]]>", i + 4);
            if (end == std::string::npos)
                return false;
            i = end + 2;
        } else if (text[i + 1] == '/') {
            if (depth > 0)
                --depth;
        } else if (startsElement(text[i + 1])) {
            char quote = 0;
            std::size_t j = i + 2;
            for (; j < size; ++j) {
                char c = text[j];
                if (quote)
                    quote = c == quote ? 0 : quote;
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                    break;
            }
            if ((j == size || text[j - 1] != '/') && ++depth > kMaxNesting)
                return true;
            i = j;
        } else {
            std::size_t end = text.find('>', i + 1);
            if (end == std::string::npos)
                return false;
            i = end;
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
