#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace resarchive {

using Items = std::vector<std::pair<std::string, std::string>>;

// The items of an archive made from a folder, in name order. Every file is
// one item named by its path below the folder ("/" between folders), except
// files ending in ".strings": each of their KEY=VALUE lines (UTF-8; "\n" and
// "\\" escapes; blank lines and lines starting with ";" skipped) becomes the
// item KEY holding VALUE and a closing 0 byte, the form resource texts take.
// Throws std::runtime_error naming the file and line of a bad line.
Items collectItems(const std::filesystem::path& folder);

// Writes the folder as an archive: packed when the name ends in ".zin".
void packFolder(const std::filesystem::path& folder, const std::filesystem::path& archive);

// One "offset<TAB>size<TAB>name" line per item of an archive, in index order.
// Throws std::runtime_error for a damaged archive.
std::string listArchive(const std::filesystem::path& archive);

} // namespace resarchive
