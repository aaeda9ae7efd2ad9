/*
 * Turns a folder into a resource archive and lists the items of an existing one. packFolder
 * gathers name and content pairs through collectItems, has the lang functions build the bytes, and
 * writes them out. Files ending in .strings are split into one item per line; other files go in
 * byte for byte. Failures are reported as exceptions that name the file.
 */
#include "tools/resarchive/ResourceFolder.h"

#include "oldengine/lang/ResourceArchiveFormat.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace resarchive {
namespace {

// Binary mode keeps line ends and zero bytes as they are. An empty file gives an empty string, not
// an error.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string unescape(const std::string& value, const std::string& where)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            out += value[i];
            continue;
        }
        // A backslash at the very end has no next character; the '\0' stands in for it and falls
        // through to the error.
        char next = i + 1 < value.size() ? value[++i] : '\0';
        if (next == 'n')
            out += '\n';
        else if (next == '\\')
            out += '\\';
        else
            throw std::runtime_error(where + ": unknown escape");
    }
    return out;
}

void addStrings(const fs::path& file, Items& items)
{
    std::istringstream lines(readFile(file));
    std::string line;
    // The count goes up on skipped lines too, so errors give the line number an editor shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        // The file was read in binary, so CRLF endings leave a '\r'. It has to go before the empty
        // check, or a blank CRLF line would be refused as lacking "=".
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';')
            continue;
        std::string where = file.string() + ":" + std::to_string(number);
        // Only the first "=" splits, so a value may hold more of them. It may also be empty, which
        // gives an item of one 0 byte.
        std::size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0)
            throw std::runtime_error(where + ": expected KEY=VALUE");
        items.emplace_back(line.substr(0, equals), unescape(line.substr(equals + 1), where) + '\0');
    }
}

} // namespace

Items collectItems(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end()); // the same archive from the same folder
    Items items;
    for (const fs::path& file : files) {
        // The keys of a .strings file take the place where that file sorts, in line order, and the
        // file's own name is not kept.
        if (file.extension() == ".strings")
            addStrings(file, items);
        else
            items.emplace_back(file.lexically_relative(folder).generic_string(), readFile(file));
    }
    return items;
}

void packFolder(const fs::path& folder, const fs::path& archive)
{
    // Collecting and building come before the output is opened, so a bad line throws while an
    // existing archive is still untouched.
    std::string bytes = lang::buildResourceArchive(collectItems(folder));
    if (lang::isPackedArchiveName(archive.string()))
        bytes = lang::packResourceArchive(bytes);
    std::ofstream out(archive, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream in a failed state, and flushing brings out errors
    // still held in the buffer, so this one check covers all three.
    if (!out.flush())
        throw std::runtime_error("cannot write " + archive.string());
}

std::string listArchive(const fs::path& archive)
{
    std::unique_ptr<lang::ResourceArchiveSource> source = lang::openResourceArchive(archive.string());
    std::optional<lang::ResourceArchiveIndex> index;
    // Without a source the index stays empty, so an archive that can't be opened and one that
    // can't be parsed end in the same error.
    if (source)
        index = lang::readResourceArchiveIndex(*source);
    if (!index)
        throw std::runtime_error(archive.string() + ": missing or damaged archive");
    std::ostringstream listing;
    for (const lang::ResourceArchiveEntry& entry : index->entries)
        listing << entry.offset << '\t' << entry.size << '\t' << entry.name << '\n';
    return listing.str();
}

} // namespace resarchive
