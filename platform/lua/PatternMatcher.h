#pragma once
#include <lua.hpp>

#include <cstddef>
#include <cstdint>

namespace platform {

// Lua 5.1's patterns over one subject, for the string library's find,
// match, gmatch and gsub: character classes (%a %c %d %l %p %s %u %w %x %z,
// upper case for the complement), sets, ".", the quantifiers * + - ?, the
// anchors, captures and position captures, back-references %1-%9, %bxy and
// the frontier %f[set]. Malformed patterns raise Lua's own errors, as far
// into the pattern as the match gets, and the pattern ends at its first zero
// byte, as in Lua 5.1.
//
// Every step of the search is charged to the script's instruction budget
// (chargeScript), at about the instructions of its time, so a pattern that
// backtracks for ever is stopped like a loop. The nesting of the search is bounded: past kMaxDepth the match
// raises "pattern too complex" instead of running off the C stack.
//
// Errors leave by longjmp: the matcher holds nothing that needs destroying.
class PatternMatcher {
public:
    static constexpr int kMaxCaptures = 32;
    static constexpr int kMaxDepth = 200;

    // The subject and the zero-ended pattern must outlive the matcher (the
    // caller keeps them on the Lua stack).
    PatternMatcher(lua_State* L, const char* subject, std::size_t size, const char* pattern);

    // The end of a match of the pattern from `pattern` on (a point inside
    // the one given) starting at `start`, or null; forgets the captures of
    // the last try.
    const char* matchAt(const char* start, const char* pattern);
    // The first place of the bytes of `needle` in the subject from `from` on,
    // or null: find's plain search.
    const char* findPlain(const char* from, const char* needle, std::size_t needleSize);

    // Pushes capture `index` of the last match [start, end): its text, or its
    // place (from 1) for a position capture; capture 0 of a pattern without
    // captures is the whole match.
    void pushCapture(int index, const char* start, const char* end);
    // Pushes every capture of the last match (the whole match when there are
    // none, unless start is null) and answers how many.
    int pushCaptures(const char* start, const char* end);
    // Charges the steps not yet charged; call it before returning to Lua.
    void chargeSteps();

private:
    struct Capture {
        const char* start;
        std::ptrdiff_t length; // kOpen, kPosition, or the length of a closed one
    };
    static constexpr std::ptrdiff_t kOpen = -1;
    static constexpr std::ptrdiff_t kPosition = -2;

    const char* match(const char* s, const char* p);
    const char* matchItems(const char* s, const char* p);
    const char* openCapture(const char* s, const char* p, std::ptrdiff_t kind);
    const char* closeCapture(const char* s, const char* p);
    const char* matchBackReference(const char* s, char digit);
    const char* matchBalanced(const char* s, const char* p);
    const char* matchFrontier(const char* s, const char* p);
    const char* longest(const char* s, const char* p, const char* classEnd);
    const char* shortest(const char* s, const char* p, const char* classEnd);
    // Past the single-character class at p.
    const char* endOfClass(const char* p);
    bool matchesClass(unsigned char c, const char* p, const char* classEnd) const;
    static bool matchesClassLetter(unsigned char c, unsigned char letter);
    // The set [..] from p (its '[') to its closing ']' at setEnd.
    static bool matchesSet(unsigned char c, const char* p, const char* setEnd);
    bool here(const char* s, const char* p, const char* classEnd) const
    {
        return s < m_subjectEnd && matchesClass(static_cast<unsigned char>(*s), p, classEnd);
    }
    void step(std::uint64_t count = 1)
    {
        m_steps += count;
        if (m_steps >= kStepsPerCharge)
            chargeSteps();
    }

    static constexpr std::uint64_t kStepsPerCharge = 1024;

    lua_State* m_L;
    const char* m_subject;
    const char* m_subjectEnd;
    const char* m_patternEnd;
    int m_depth = 0;
    int m_level = 0;
    std::uint64_t m_steps = 0;
    Capture m_captures[kMaxCaptures];
};

} // namespace platform
