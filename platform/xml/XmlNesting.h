#pragma once
#include <cstddef>
#include <string>

namespace platform {

// How deep TinyXML would descend into a text, found without descending: the
// parser recurses once per open element, so a document nested deeper than
// the stack holds must be refused before it is parsed. The walk reads the
// text as the parser does (start tags with their quoted values, end tags,
// comments, character data, declarations and other markup, and text that it
// steps through a UTF-8 character at a time, taking a lead byte's count of
// bytes whatever they are), so that no "/>", "</" or quote that the parser
// passes over as data can hide a level. Where the parser would stop with an
// error, the walk stops too: nothing after it is descended into.
class XmlNesting {
public:
    // Whether the parser would open more than maxDepth elements at once.
    static bool exceeds(const std::string& text, int maxDepth);

private:
    explicit XmlNesting(const std::string& text) : m_text(text) {}

    static constexpr std::size_t kStop = std::string::npos;

    // Each returns where the parser goes on after the construct that starts
    // at position p, or kStop where it would stop.
    std::size_t afterStartTag(std::size_t p, bool& selfClosing) const;
    std::size_t afterDeclaration(std::size_t p) const;
    std::size_t afterQuoted(std::size_t p) const;
    std::size_t afterDelimiter(std::size_t p, const char* delimiter) const;
    std::size_t afterSpace(std::size_t p) const;
    std::size_t afterName(std::size_t p) const;

    bool startsWith(std::size_t p, const char* word, bool ignoreCase) const;

    const std::string& m_text;
};

} // namespace platform
