/*
 * Resolves a requested face name to a family in a fixed table and to the full paths of its four
 * style files. The name is lowered, matched against the family names and then the substitutes, and
 * the chosen row's file names are looked up in a map of the font folder. That map is filled on the
 * first lookup and shared by all later ones.
 */
#include "platform/gdi/FaceCatalog.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <mutex>

namespace platform::gdi {
namespace {

// File names must match the installed ones exactly, case included; only the family name is
// compared in lower case.
struct Family {
    const char* name;
    const char* regular;
    const char* bold;
    const char* italic;
    const char* boldItalic;
};

constexpr Family families[] = {
    {"Liberation Sans", "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
     "LiberationSans-BoldItalic.ttf"},
    {"Liberation Serif", "LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf", "LiberationSerif-Italic.ttf",
     "LiberationSerif-BoldItalic.ttf"},
    {"Liberation Mono", "LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf", "LiberationMono-Italic.ttf",
     "LiberationMono-BoldItalic.ttf"},
    {"DejaVu Sans", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"},
    {"DejaVu Sans Condensed", "DejaVuSansCondensed.ttf", "DejaVuSansCondensed-Bold.ttf",
     "DejaVuSansCondensed-Oblique.ttf", "DejaVuSansCondensed-BoldOblique.ttf"},
    {"DejaVu Serif", "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSerif-Italic.ttf", "DejaVuSerif-BoldItalic.ttf"},
    {"DejaVu Sans Mono", "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSansMono-Oblique.ttf",
     "DejaVuSansMono-BoldOblique.ttf"},
};

// Named faces and the free family that stands in for each.
constexpr std::pair<const char*, const char*> substitutes[] = {
    {"arial", "Liberation Sans"},
    {"helvetica", "Liberation Sans"},
    {"ms sans serif", "Liberation Sans"},
    {"microsoft sans serif", "Liberation Sans"},
    {"times new roman", "Liberation Serif"},
    {"times", "Liberation Serif"},
    {"courier new", "Liberation Mono"},
    {"courier", "Liberation Mono"},
    {"verdana", "DejaVu Sans"},
    {"trebuchet ms", "DejaVu Sans"},
    {"comic sans ms", "DejaVu Sans"},
    {"tahoma", "DejaVu Sans Condensed"},
    {"georgia", "DejaVu Serif"},
    {"lucida console", "DejaVu Sans Mono"},
};

std::string lower(std::string_view s)
{
    std::string out(s);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // plain char can hold for bytes above 127.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// File name -> full path of every font file under the system font folder.
const std::map<std::string, std::string>& installedFiles()
{
    static std::map<std::string, std::string> files;
    static std::once_flag once;
    // Concurrent first callers wait here until the map is full; afterwards it is only read, so no
    // lock is needed. Fonts installed later are not seen by this process.
    std::call_once(once, [] {
        std::error_code ec;
        namespace fs = std::filesystem;
        // An error ends the scan and keeps what was found so far; a missing folder leaves the map
        // empty. When two folders hold the same file name, emplace keeps the first one met.
        for (fs::recursive_directory_iterator it("/usr/share/fonts", ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec))
                files.emplace(it->path().filename().string(), it->path().string());
    });
    return files;
}

std::string pathOf(const char* fileName)
{
    const auto& files = installedFiles();
    const auto found = files.find(fileName);
    // Font::create tests for the empty string to fall back to the regular file with a synthesized
    // style.
    return found == files.end() ? std::string() : found->second;
}

} // namespace

FaceFiles findFace(std::string_view requestedName)
{
    const std::string key = lower(requestedName);
    std::string familyName = "Liberation Sans";
    for (const Family& f : families)
        if (lower(f.name) == key)
            familyName = f.name;
    // Keys in substitutes must be lower case, since only the request is lowered: "ARIAL" becomes
    // "arial" and gives "Liberation Sans".
    for (const auto& [name, family] : substitutes)
        if (key == name)
            familyName = family;
    for (const Family& f : families)
        if (familyName == f.name)
            return {f.name, pathOf(f.regular), pathOf(f.bold), pathOf(f.italic), pathOf(f.boldItalic)};
    // Reached only if a substitute names a family that has no row in families.
    return {};
}

} // namespace platform::gdi
