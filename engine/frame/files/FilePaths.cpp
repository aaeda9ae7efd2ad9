/*
 * Turns paths into one common form and judges them as text, without asking the file system whether
 * they exist. normalizePath is the base: the directory, resource and data-path functions go
 * through it, so they agree on separators and "./" steps. It keeps "..", which containsParentStep
 * finds and isSafeDataPath refuses. makeFileNameSafe serves another need, turning free text into a
 * single file name.
 */
#include "engine/frame/files/FilePaths.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/files/FileSystem.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace Vantor {
namespace {

// ASCII only and independent of the locale, so the bytes of multi-byte UTF-8 characters stay as
// they are.
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Device names that a file of that name (or with any extension) would open
// instead of a file on some systems.
bool isReservedName(const std::string& text)
{
    static const std::array<std::string_view, 5> plain = {"CON", "PRN", "AUX", "CLOCK$", "NUL"};
    auto matches = [&text](std::string_view name) {
        // The name must be the whole text or end at a dot: "NUL" and "NUL.txt" match, "NULL" does
        // not.
        return text.compare(0, name.size(), name) == 0 && (text.size() == name.size() || text[name.size()] == '.');
    };
    for (std::string_view name : plain)
        if (matches(name))
            return true;
    for (const char* stem : {"COM", "LPT"}) {
        for (char digit = '0'; digit <= '9'; ++digit) {
            std::string name = std::string(stem) + digit;
            if (matches(name))
                return true;
        }
    }
    return false;
}

bool isPlainFileNameByte(unsigned char c)
{
    if (!((c >= 32 && c <= 126) || c >= 192))
        return false;
    // "#" is in the list because it starts an escape; a literal one becomes "#23", so the two
    // cannot be confused.
    return std::string_view("*+#:?[]|<>/\\\"").find(static_cast<char>(c)) == std::string_view::npos;
}

std::string hexEscape(unsigned char c)
{
    // Room for "#", two hex digits and the end mark.
    char escaped[4];
    std::snprintf(escaped, sizeof escaped, "#%02X", c);
    return escaped;
}

} // namespace

std::string normalizePath(const std::string& path)
{
    std::string slashed;
    slashed.reserve(path.size());
    for (char c : path) {
        if (c == '\\')
            c = '/';
        // Compared with the output, not the input, so mixed runs shrink too: "a\/b" becomes "a/b".
        if (c == '/' && !slashed.empty() && slashed.back() == '/')
            continue;
        slashed += c;
    }
    // Step by step: only a step that is "." goes. A name that merely ends in
    // a dot ("Acme./") is a folder of its own, and ".." is left for the
    // callers that refuse it.
    std::string result;
    result.reserve(slashed.size());
    std::size_t step = 0;
    while (step < slashed.size()) {
        // step is always at the start of a step here, so the "./" inside "Acme./" is not matched.
        // A final "." without a slash stays.
        if (slashed.compare(step, 2, "./") == 0) {
            step += 2;
            continue;
        }
        std::size_t slash = slashed.find('/', step);
        std::size_t end = slash == std::string::npos ? slashed.size() : slash + 1;
        result.append(slashed, step, end - step);
        step = end;
    }
    return result;
}

std::string normalizeResourcePath(const std::string& path)
{
    std::string result = normalizePath(path);
    if (!result.empty() && result.front() == '/')
        result.erase(0, 1);
    for (char& c : result)
        c = lowerAscii(c);
    return result;
}

std::string getDirectory(const std::string& path)
{
    std::string normalized = normalizePath(path);
    // "a/b/" gives "a/b", while "/a" gives an empty text because its only separator is the first
    // byte.
    int last = findLast(normalized, '/');
    return last < 0 ? std::string() : normalized.substr(0, static_cast<std::size_t>(last));
}

std::string getExtension(const std::string& path)
{
    int dot = findLast(path, '.');
    if (dot < 0)
        return {};
    std::string extension = path.substr(static_cast<std::size_t>(dot) + 1);
    for (char& c : extension)
        c = lowerAscii(c);
    return extension;
}

std::string makeFileNameSafe(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        // Escaping the first byte is enough to break a device name: "NUL.txt" becomes "#4EUL.txt".
        // A leading dot or space is escaped as well, so ".x" becomes "#2Ex".
        bool escapeFirst = i == 0 && (isReservedName(text) || c == '.' || c == ' ');
        if (isPlainFileNameByte(c) && !escapeFirst)
            result += static_cast<char>(c);
        else
            result += hexEscape(c);
    }
    return result;
}

bool containsParentStep(const std::string& path)
{
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = path.size();
        // Only a whole step counts: "a/../b" and "a\.." match, "a/..b" does not.
        if (path.compare(start, end - start, "..") == 0)
            return true;
        start = end + 1;
    }
    return false;
}

int findLast(const std::string& text, char byte)
{
    std::size_t at = text.rfind(byte);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

bool isSafeDataPath(const std::string& path)
{
    // This comes first because the prefix test below compares text only: a path that starts with
    // the root and then climbs out by ".." would pass it.
    bool safe = !containsParentStep(path);
    if (safe && !path.empty() && (path.front() == '/' || path.front() == '\\')) {
        // The closing "/" keeps out neighbours that share the prefix: with the root "/d/Games",
        // "/d/Games2/x" is refused.
        std::string root = normalizePath(savedDataRoot()) + "/";
        safe = normalizePath(path).compare(0, root.size(), root) == 0;
    }
    if (!safe)
        log("Refused the path '%s': it leaves the data folder.\n", path.c_str());
    return safe;
}

} // namespace Vantor
