#include "platform/xml/XmlNesting.h"
#include "platform/system/Utf8.h"

#include <cctype>
#include <cstring>

namespace platform {
namespace {

// The parser's letters: ASCII letters, and every byte from 127 up.
bool isLetter(unsigned char c) { return c >= 127 || std::isalpha(c); }

bool isNameCharacter(unsigned char c)
{
    return c >= 127 || std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == ':';
}

bool isSpace(unsigned char c) { return std::isspace(c); }

bool isQuote(char c) { return c == '"' || c == '\''; }

} // namespace

bool XmlNesting::exceeds(const std::string& text, int maxDepth)
{
    const XmlNesting walk(text);
    const std::size_t size = text.size();
    int depth = 0;
    std::size_t p = 0;
    while (p < size) {
        if (text[p] != '<') {
            // Outside every element the parser reads only markup.
            if (depth == 0) {
                const std::size_t next = walk.afterSpace(p);
                if (next == p)
                    return false;
                p = next;
            } else {
                p += utf8SequenceLength(static_cast<unsigned char>(text[p]));
            }
            continue;
        }
        if (depth > 0 && walk.startsWith(p, "</", false)) {
            --depth;
            p = walk.afterDelimiter(p + 2, ">");
        } else if (walk.startsWith(p, "<?xml", true)) {
            p = walk.afterDeclaration(p + 5);
        } else if (walk.startsWith(p, "<!--", false)) {
            p = walk.afterDelimiter(p + 4, "-->");
        } else if (walk.startsWith(p, "<![CDATA[", false)) {
            p = walk.afterDelimiter(p + 9, "]]>");
        } else if (p + 1 < size && (isLetter(text[p + 1]) || text[p + 1] == '_')) {
            bool selfClosing = false;
            p = walk.afterStartTag(p + 2, selfClosing);
            if (p != kStop && !selfClosing && ++depth > maxDepth)
                return true;
        } else {
            p = walk.afterDelimiter(p + 1, ">");
        }
        if (p == kStop)
            return false;
    }
    return false;
}

std::size_t XmlNesting::afterStartTag(std::size_t p, bool& selfClosing) const
{
    // Names and unquoted values are read a byte at a time; a quote anywhere
    // but at the start of a value is an error, so taking every quote for one
    // never reads past where the parser would go on.
    while (p < m_text.size()) {
        const char c = m_text[p];
        if (isQuote(c)) {
            p = afterQuoted(p);
            if (p == kStop)
                return kStop;
        } else if (c == '>') {
            selfClosing = m_text[p - 1] == '/';
            return p + 1;
        } else {
            ++p;
        }
    }
    return kStop;
}

std::size_t XmlNesting::afterDeclaration(std::size_t p) const
{
    // Only the values of "version", "encoding" and "standalone" are read as
    // values, quotes and all; anything else is passed over up to a space or
    // the closing '>'.
    const std::size_t size = m_text.size();
    while (p < size) {
        if (m_text[p] == '>')
            return p + 1;
        p = afterSpace(p);
        if (p >= size)
            return kStop;
        if (!startsWith(p, "version", true) && !startsWith(p, "encoding", true) && !startsWith(p, "standalone", true)) {
            while (p < size && m_text[p] != '>' && !isSpace(m_text[p]))
                ++p;
            continue;
        }
        p = afterSpace(afterName(p));
        if (p >= size || m_text[p] != '=')
            return kStop;
        p = afterSpace(p + 1);
        if (p < size && isQuote(m_text[p])) {
            p = afterQuoted(p);
            if (p == kStop)
                return kStop;
        } else {
            for (; p < size && !isSpace(m_text[p]) && m_text[p] != '/' && m_text[p] != '>'; ++p)
                if (isQuote(m_text[p]))
                    return kStop;
        }
    }
    return kStop;
}

std::size_t XmlNesting::afterQuoted(std::size_t p) const
{
    const char quote = m_text[p++];
    while (p < m_text.size()) {
        if (m_text[p] == quote)
            return p + 1;
        p += utf8SequenceLength(static_cast<unsigned char>(m_text[p]));
    }
    return kStop;
}

std::size_t XmlNesting::afterDelimiter(std::size_t p, const char* delimiter) const
{
    const std::size_t end = m_text.find(delimiter, p);
    return end == std::string::npos ? kStop : end + std::strlen(delimiter);
}

std::size_t XmlNesting::afterSpace(std::size_t p) const
{
    // The parser's white space includes the three byte-order marks it skips.
    static const char* const kMarks[] = {"\xEF\xBB\xBF", "\xEF\xBF\xBE", "\xEF\xBF\xBF"};
    while (p < m_text.size()) {
        bool mark = false;
        for (const char* m : kMarks)
            if (m_text.compare(p, 3, m) == 0)
                mark = true;
        if (mark)
            p += 3;
        else if (isSpace(m_text[p]))
            ++p;
        else
            break;
    }
    return p;
}

std::size_t XmlNesting::afterName(std::size_t p) const
{
    while (p < m_text.size() && isNameCharacter(m_text[p]))
        ++p;
    return p;
}

bool XmlNesting::startsWith(std::size_t p, const char* word, bool ignoreCase) const
{
    for (; *word; ++word, ++p) {
        if (p >= m_text.size())
            return false;
        const auto c = static_cast<unsigned char>(m_text[p]);
        const auto w = static_cast<unsigned char>(*word);
        if (ignoreCase ? std::tolower(c) != std::tolower(w) : c != w)
            return false;
    }
    return true;
}

} // namespace platform
