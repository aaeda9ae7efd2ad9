/*
 * Matches by backtracking: matchAt clears the captures and enters match, which counts the nesting
 * around matchItems; matchItems walks the pattern and hands the rest back to match wherever a
 * choice may have to be undone. A null return means that this path failed, and the capture methods
 * take back their changes on the way out, so after a success m_captures and m_level describe the
 * match for pushCapture and pushCaptures. Steps gather in m_steps and are charged in batches,
 * which is why chargeSteps has to run once more at the end.
 */
#include "platform/lua/PatternMatcher.h"

#include "platform/lua/ScriptLimits.h"

#include <cctype>
#include <cstring>

namespace platform {
namespace {

constexpr char kEscape = '%';

// Bytes compared or scanned by memcmp and memchr per step.
constexpr std::size_t kBytesPerStep = 8;
// A step of the search (an item tried, a byte of a repetition, a start
// place) takes about the time of three instructions of a plain loop.
constexpr std::uint64_t kInstructionsPerStep = 3;

} // namespace

// m_patternEnd points at the terminating zero byte, which can still be read: the look-ahead at
// p[1] from a place before the end relies on that.
PatternMatcher::PatternMatcher(lua_State* L, const char* subject, std::size_t size, const char* pattern)
    : m_L(L), m_subject(subject), m_subjectEnd(subject + size), m_patternEnd(pattern + std::strlen(pattern))
{
}

const char* PatternMatcher::matchAt(const char* start, const char* pattern)
{
    m_level = 0;
    m_depth = 0;
    step();
    return match(start, pattern);
}

const char* PatternMatcher::findPlain(const char* from, const char* needle, std::size_t needleSize)
{
    if (needleSize == 0)
        return from;
    // This also keeps `last` below from falling before `from`.
    if (needleSize > static_cast<std::size_t>(m_subjectEnd - from))
        return nullptr;
    const char* last = m_subjectEnd - needleSize;
    for (const char* at = from; at <= last; ++at) {
        // Only starts up to `last` leave room for the whole needle: with 3 bytes sought in 10,
        // last is at offset 7 and the first memchr covers 8 bytes.
        const char* found = static_cast<const char*>(std::memchr(at, *needle, last - at + 1));
        step(1 + (found ? found - at : last - at) / kBytesPerStep + needleSize / kBytesPerStep);
        if (!found)
            return nullptr;
        at = found;
        if (std::memcmp(at + 1, needle + 1, needleSize - 1) == 0)
            return at;
    }
    return nullptr;
}

void PatternMatcher::chargeSteps()
{
    const std::uint64_t steps = m_steps;
    // Cleared before the charge, which may leave by longjmp and would otherwise leave the same
    // steps to be charged again.
    m_steps = 0;
    if (steps > 0)
        chargeScript(m_L, steps * kInstructionsPerStep);
}

const char* PatternMatcher::match(const char* s, const char* p)
{
    // Only nested calls count, so a long run of plain items costs no depth. An error skips the
    // decrement below; matchAt starts again from zero.
    if (++m_depth > kMaxDepth)
        luaL_error(m_L, "pattern too complex");
    const char* end = matchItems(s, p);
    --m_depth;
    return end;
}

// One item after the other; an item whose rest may have to be tried more
// than once (a capture, a quantifier) recurses for the rest.
const char* PatternMatcher::matchItems(const char* s, const char* p)
{
    for (;;) {
        step();
        if (p == m_patternEnd)
            return s;
        switch (*p) {
        case '(':
            if (p[1] == ')')
                return openCapture(s, p + 2, kPosition);
            return openCapture(s, p + 1, kOpen);
        case ')':
            return closeCapture(s, p + 1);
        case '$':
            // Only a '$' that ends the pattern is an anchor; elsewhere it falls through and is
            // matched as an ordinary byte.
            if (p + 1 == m_patternEnd)
                return s == m_subjectEnd ? s : nullptr;
            break;
        case kEscape:
            if (p[1] == 'b') {
                s = matchBalanced(s, p + 2);
                if (!s)
                    return nullptr;
                p += 4;
                continue;
            }
            if (p[1] == 'f') {
                p += 2;
                const char* after = matchFrontier(s, p);
                if (!after)
                    return nullptr;
                p = after;
                continue;
            }
            if (std::isdigit(static_cast<unsigned char>(p[1]))) {
                s = matchBackReference(s, p[1]);
                if (!s)
                    return nullptr;
                p += 2;
                continue;
            }
            break;
        default:
            break;
        }
        const char* classEnd = endOfClass(p);
        // At the end of the pattern this reads the zero byte, which lands in the default case: a
        // single item without a quantifier.
        switch (*classEnd) {
        case '?':
            // The byte is taken first, in a nested match. If the rest then fails, the loop goes on
            // without the byte at the same depth, as there is nothing left to fall back to.
            if (here(s, p, classEnd))
                if (const char* end = match(s + 1, classEnd + 1))
                    return end;
            p = classEnd + 1;
            continue;
        case '*':
            return longest(s, p, classEnd);
        case '+':
            return here(s, p, classEnd) ? longest(s + 1, p, classEnd) : nullptr;
        case '-':
            return shortest(s, p, classEnd);
        default:
            if (!here(s, p, classEnd))
                return nullptr;
            ++s;
            p = classEnd;
            continue;
        }
    }
}

// The capture stays recorded when the rest matches, and its slot is given back when it does not,
// so that another path numbers its captures from the same level.
const char* PatternMatcher::openCapture(const char* s, const char* p, std::ptrdiff_t kind)
{
    if (m_level >= kMaxCaptures)
        luaL_error(m_L, "too many captures");
    m_captures[m_level] = {s, kind};
    ++m_level;
    const char* end = match(s, p);
    if (!end)
        --m_level;
    return end;
}

const char* PatternMatcher::closeCapture(const char* s, const char* p)
{
    // The innermost open capture is the one to close; closed ones and position captures are passed
    // over, since neither has the length kOpen.
    int open = m_level - 1;
    while (open >= 0 && m_captures[open].length != kOpen)
        --open;
    if (open < 0)
        luaL_error(m_L, "invalid pattern capture");
    m_captures[open].length = s - m_captures[open].start;
    const char* end = match(s, p);
    // Opened again so that an earlier choice can close it elsewhere: for (a-)b on "aab" the
    // capture is closed at lengths 0 and 1 in vain, then at 2.
    if (!end)
        m_captures[open].length = kOpen;
    return end;
}

const char* PatternMatcher::matchBackReference(const char* s, char digit)
{
    const int index = digit - '1';
    if (index < 0 || index >= m_level || m_captures[index].length == kOpen)
        luaL_error(m_L, "invalid capture index");
    // A position capture holds no text and so matches nothing.
    const std::ptrdiff_t length = m_captures[index].length;
    step(static_cast<std::uint64_t>(length > 0 ? length : 0) / kBytesPerStep);
    // The sign is tested first, because memcmp would take a negative length as a huge size.
    if (length < 0 || m_subjectEnd - s < length || std::memcmp(m_captures[index].start, s, length) != 0)
        return nullptr;
    return s + length;
}

// %bxy from p (at x): a run from x to the y that balances it.
const char* PatternMatcher::matchBalanced(const char* s, const char* p)
{
    if (p >= m_patternEnd || p + 1 >= m_patternEnd)
        luaL_error(m_L, "unbalanced pattern");
    if (s >= m_subjectEnd || *s != p[0])
        return nullptr;
    int open = 1;
    while (++s < m_subjectEnd) {
        step();
        // The closing byte is tested before the opening one, so when both are the same the next
        // such byte ends the run. For %b() on "(a(b)c)" the count goes 1, 2, 1, 0 and the answer
        // is offset 7.
        if (*s == p[1]) {
            if (--open == 0)
                return s + 1;
        } else if (*s == p[0]) {
            ++open;
        }
    }
    return nullptr;
}

// %f[set] from p (at the set): s lies where the byte before (a zero byte at
// the start) is outside the set and the byte at s (a zero byte at the end)
// inside it. Answers the pattern past the set, or null.
const char* PatternMatcher::matchFrontier(const char* s, const char* p)
{
    if (*p != '[')
        luaL_error(m_L, "missing '[' after '%%f' in pattern");
    const char* after = endOfClass(p);
    const auto before = static_cast<unsigned char>(s == m_subject ? '\0' : s[-1]);
    const auto at = static_cast<unsigned char>(s < m_subjectEnd ? *s : '\0');
    // endOfClass answers the place after the ']', while matchesSet wants the ']' itself, hence
    // after - 1.
    if (matchesSet(before, p, after - 1) || !matchesSet(at, p, after - 1))
        return nullptr;
    return after;
}

// As many as match, then fewer until the rest matches.
const char* PatternMatcher::longest(const char* s, const char* p, const char* classEnd)
{
    std::ptrdiff_t count = 0;
    while (here(s + count, p, classEnd)) {
        ++count;
        step();
    }
    // Gives back one byte at a time, down to none: for a*ab on "aaab" the count of 3 leaves only
    // "b" and fails, and 2 leaves "ab" and matches.
    for (; count >= 0; --count) {
        if (const char* end = match(s + count, classEnd + 1))
            return end;
    }
    return nullptr;
}

// As few as let the rest match.
const char* PatternMatcher::shortest(const char* s, const char* p, const char* classEnd)
{
    // The rest is tried before a byte is taken, so zero repetitions come first; the nested match
    // charges a step for each round.
    for (;;) {
        if (const char* end = match(s, classEnd + 1))
            return end;
        if (!here(s, p, classEnd))
            return nullptr;
        ++s;
    }
}

const char* PatternMatcher::endOfClass(const char* p)
{
    const char first = *p++;
    if (first == kEscape) {
        if (p == m_patternEnd)
            luaL_error(m_L, "malformed pattern (ends with '%%')");
        return p + 1;
    }
    if (first == '[') {
        if (*p == '^')
            ++p;
        // The first member may be ']' itself, and an escaped byte is a member.
        do {
            if (p == m_patternEnd)
                luaL_error(m_L, "malformed pattern (missing ']')");
            // When this runs into the pattern's end, the zero byte there is not ']', so the loop
            // goes round once more and raises the error.
            if (*p++ == kEscape && p != m_patternEnd)
                ++p;
        } while (*p != ']');
        return p + 1;
    }
    return p;
}

bool PatternMatcher::matchesClass(unsigned char c, const char* p, const char* classEnd) const
{
    switch (*p) {
    case '.':
        return true;
    case kEscape:
        return matchesClassLetter(c, static_cast<unsigned char>(p[1]));
    case '[':
        return matchesSet(c, p, classEnd - 1);
    default:
        return static_cast<unsigned char>(*p) == c;
    }
}

// Takes unsigned bytes because the <cctype> functions are undefined for negative values other than
// EOF.
bool PatternMatcher::matchesClassLetter(unsigned char c, unsigned char letter)
{
    bool in = false;
    switch (std::tolower(letter)) {
    case 'a': in = std::isalpha(c); break;
    case 'c': in = std::iscntrl(c); break;
    case 'd': in = std::isdigit(c); break;
    case 'l': in = std::islower(c); break;
    case 'p': in = std::ispunct(c); break;
    case 's': in = std::isspace(c); break;
    case 'u': in = std::isupper(c); break;
    case 'w': in = std::isalnum(c); break;
    case 'x': in = std::isxdigit(c); break;
    case 'z': in = c == 0; break;
    default: return letter == c; // %. and the like: the byte itself
    }
    // An upper-case letter turns the answer round: %D accepts 'x' because isdigit refuses it.
    return std::isupper(letter) ? !in : in;
}

bool PatternMatcher::matchesSet(unsigned char c, const char* p, const char* setEnd)
{
    bool inside = true;
    if (p[1] == '^') {
        inside = false;
        ++p;
    }
    // A '-' makes a range only with a byte after it inside the set: in [a-] both 'a' and '-' are
    // plain members. After a range p rests on its last byte, and the increment here moves past it.
    while (++p < setEnd) {
        if (*p == kEscape) {
            ++p;
            if (matchesClassLetter(c, static_cast<unsigned char>(*p)))
                return inside;
        } else if (p[1] == '-' && p + 2 < setEnd) {
            if (static_cast<unsigned char>(p[0]) <= c && c <= static_cast<unsigned char>(p[2]))
                return inside;
            p += 2;
        } else if (static_cast<unsigned char>(*p) == c) {
            return inside;
        }
    }
    return !inside;
}

void PatternMatcher::pushCapture(int index, const char* start, const char* end)
{
    // Index 0 gets here only when the pattern recorded no captures, and then stands for the whole
    // match.
    if (index >= m_level) {
        if (index != 0)
            luaL_error(m_L, "invalid capture index");
        lua_pushlstring(m_L, start, end - start);
        return;
    }
    const Capture& capture = m_captures[index];
    if (capture.length == kOpen)
        luaL_error(m_L, "unfinished capture");
    if (capture.length == kPosition)
        lua_pushinteger(m_L, capture.start - m_subject + 1);
    else
        lua_pushlstring(m_L, capture.start, capture.length);
}

int PatternMatcher::pushCaptures(const char* start, const char* end)
{
    const int count = m_level == 0 && start ? 1 : m_level;
    // There can be up to 32 captures, more than the 20 free stack slots Lua promises a C function.
    luaL_checkstack(m_L, count, "too many captures");
    for (int i = 0; i < count; ++i)
        pushCapture(i, start, end);
    return count;
}

} // namespace platform
