/*
 * Builds an image pack from the pictures of one folder and lists the contents of an existing pack.
 * packFolder gathers and checks the files, has sprite::ImagePack lay out the bytes in memory and
 * then writes them; listPack sends a pack back through ImagePack's reader. The failures detected
 * here are thrown as std::runtime_error.
 */
#include "tools/imgpack/PictureFolder.h"

#include "oldengine/io/FileInputStream.h"
#include "oldengine/lang/Exception.h"
#include "oldengine/sprite/ImagePack.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace imgpack {
namespace {

bool isPicture(const fs::path& file)
{
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg" || extension == ".gif";
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

void packFolder(const fs::path& folder, const fs::path& pack)
{
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && isPicture(entry.path()))
            files.push_back(entry.path());
    // Directory order is unspecified; sorting makes the same folder give the same order of
    // pictures.
    std::sort(files.begin(), files.end());
    std::vector<std::pair<std::string, std::string>> pictures;
    std::set<std::string> names;
    for (const fs::path& file : files) {
        const std::string name = file.stem().string();
        if (name.size() >= 255)
            throw std::runtime_error("name too long: " + file.string());
        // Names drop the extension, so a.png and a.jpg clash.
        if (!names.insert(name).second)
            throw std::runtime_error("two pictures named " + name);
        pictures.emplace_back(name, readFile(file));
    }
    const std::string bytes = sprite::ImagePack::build(pictures);
    // Checked before the output is opened, since opening truncates a pack already there.
    if (bytes.size() > sprite::ImagePack::kLargestPack)
        throw std::runtime_error("pack larger than the loader reads: " + std::to_string(bytes.size()) + " bytes");
    std::ofstream out(pack, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // The last bytes may wait in the stream's buffer, so a write error can first show at the
    // flush.
    if (!out.flush())
        throw std::runtime_error("cannot write " + pack.string());
}

std::string listPack(const fs::path& pack)
{
    std::ostringstream lines;
    io::FileInputStream* stream = nullptr;
    try {
        stream = new io::FileInputStream(pack.string().c_str());
    } catch (lang::Exception* error) {
        // The old engine throws pointers, so the handler must release the exception before
        // throwing its own.
        error->release();
        throw std::runtime_error("cannot read " + pack.string());
    }
    sprite::ImagePack::read(*stream, [&](const std::string& name, std::vector<uint8_t>& data) {
        lines << data.size() << ' ' << name << '\n';
    });
    stream->release();
    return lines.str();
}

} // namespace imgpack
