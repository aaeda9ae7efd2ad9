#pragma once
#include <filesystem>
#include <string>

namespace imgpack {

// Writes every picture file (".png", ".jpg", ".jpeg", ".gif", in any case)
// directly in folder into one image pack, in name order; each entry is
// named after its file without the extension, the name a manifest's
// sprites use. Throws std::runtime_error when a file cannot be read, a name
// is 255 bytes or longer, two files give the same name, or the pack would
// pass the loader's 10,000,000-byte limit.
void packFolder(const std::filesystem::path& folder, const std::filesystem::path& pack);

// One line per entry: data length and name.
std::string listPack(const std::filesystem::path& pack);

} // namespace imgpack
