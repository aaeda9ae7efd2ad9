/*
 * Builds a zip archive through minizip, one entry at a time, and packs a whole folder on top of
 * that. Entries go in between construction and close(). A failure in addEntry is remembered in
 * m_failed, so close() reports an incomplete archive even when the caller ignored the earlier
 * result. packFolder lists and sorts the files, feeds them through one writer and goes on after a
 * bad one, so that one run can report several problems.
 */
#include "engine/frame/files/ArchiveWriter.h"

#include "engine/frame/files/FilePaths.h"
#include "engine/frame/files/Scramble.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>
#include <zip.h>

namespace fs = std::filesystem;

namespace Vantor {

ArchiveWriter::ArchiveWriter(const std::string& path) : m_zip(zipOpen64(path.c_str(), APPEND_STATUS_CREATE)) {}

ArchiveWriter::~ArchiveWriter() { close(); }

bool ArchiveWriter::addEntry(const std::string& name, std::string_view bytes, bool scrambled)
{
    // An absolute name or a ".." step could unpack outside the target folder. A refused name also
    // counts against the whole archive.
    if (!m_zip || name.empty() || name.front() == '/' || Vantor::containsParentStep(name)) {
        m_failed = true;
        return false;
    }
    std::string content(bytes);
    if (scrambled)
        Vantor::scrambleBytes(reinterpret_cast<unsigned char*>(content.data()), content.size());
    std::string stored = scrambled ? name + ".!" : name;
    // Left zeroed, so no file time goes in and an entry depends on its name and bytes alone.
    zip_fileinfo info{};
    bool ok = zipOpenNewFileInZip64(m_zip, stored.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_BEST_COMPRESSION, content.size() >= 0xFFFFFFFFu)
        == ZIP_OK;
    ok = ok && zipWriteInFileInZip(m_zip, content.data(), static_cast<unsigned>(content.size())) == ZIP_OK;
    // "&& ok" stands last so that the entry is closed even after a failed write.
    ok = zipCloseFileInZip(m_zip) == ZIP_OK && ok;
    m_failed = m_failed || !ok;
    return ok;
}

bool ArchiveWriter::close()
{
    if (!m_zip)
        return false;
    bool ok = zipClose(m_zip, nullptr) == ZIP_OK && !m_failed;
    m_zip = nullptr;
    return ok;
}

bool packFolder(const std::string& folder, const std::string& archivePath, bool scrambled)
{
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && !it->is_symlink())
            files.push_back(it->path());
    if (ec) {
        std::cerr << "datpack: cannot list " << folder << ": " << ec.message() << "\n";
        return false;
    }
    // Sorted so that the same folder always gives the same archive.
    std::sort(files.begin(), files.end());
    ArchiveWriter writer(archivePath);
    if (!writer.isOpen()) {
        std::cerr << "datpack: cannot create " << archivePath << "\n";
        return false;
    }
    bool ok = true;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string name = fs::relative(file, folder).generic_string();
        if (!in.good() && !in.eof()) {
            std::cerr << "datpack: cannot read " << file << "\n";
            ok = false;
        } else if (!writer.addEntry(name, bytes, scrambled)) {
            std::cerr << "datpack: cannot add " << name << "\n";
            ok = false;
        }
    }
    // close() stands first so that the archive is finished even when a file was left out.
    return writer.close() && ok;
}

} // namespace Vantor
