/*
 * Reads entries of a zip archive through minizip, which has one current entry and one read
 * position per handle. A lookup opens the archive when needed, finds the name in an index built
 * once per opening, moves minizip there and copies the directory record to m_entryInfo; openEntry,
 * the reads and closeEntry then work on that entry. Errors while opening, reading or closing an
 * entry close the whole archive, which also drops the index, so the next lookup starts afresh. No
 * method takes the lock itself.
 */
#include "engine/frame/files/FileArchive.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/files/FilePaths.h"
#include "engine/frame/files/FileSystem.h"

#include <cstring>
#include <limits>
#include <unzip.h>

namespace Vantor {
namespace {

// Larger entries are taken for a damaged directory record rather than
// allocated: no data file of a game comes near this.
constexpr uint64_t kMaxEntryBytes = 256u << 20;

unzFile handle(void* zip) { return static_cast<unzFile>(zip); }

// Entry names are compared without regard to ASCII letter case.
std::string foldCase(std::string name)
{
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return name;
}

} // namespace

FileArchive::FileArchive(const std::string& fileName, int mode) : m_fileName(fileName), m_mode(mode)
{
    // The bare "data.dat" is looked for in the current directory of the process.
    if (m_fileName.empty() && fileExists("data.dat")) {
        m_fileName = "data.dat";
        m_mode |= ModeZip;
    }
}

FileArchive::~FileArchive() { close(); }

void FileArchive::addName(const std::string& text) { m_names.push_back(text); }

void FileArchive::setFileName(const std::string& name)
{
    // The index and any open entry belong to the old file; the new one is opened by the next
    // lookup.
    close();
    m_fileName = name;
}

const std::string& FileArchive::getFileName() const { return m_fileName; }

void FileArchive::open()
{
    if (m_isOpen)
        return;
    m_zip = m_fileName.empty() ? nullptr : unzOpen64(m_fileName.c_str());
    if (!m_zip && !m_fileName.empty())
        log("The data archive '%s' is missing or damaged.\n", m_fileName.c_str());
    // Set even when the archive could not be opened, so a missing file is logged once and not on
    // each lookup. Lookups then fail on the null m_zip until close() resets the flag.
    m_isOpen = true;
}

void FileArchive::close()
{
    if (!m_isOpen)
        return;
    if (m_zip) {
        // An open entry holds its own read state in minizip and is closed before the archive.
        if (m_isEntryOpen)
            unzCloseCurrentFile(handle(m_zip));
        unzClose(handle(m_zip));
    }
    m_zip = nullptr;
    m_isOpen = false;
    m_isEntryOpen = false;
    m_index.clear();
    m_indexed = false;
}

void FileArchive::buildIndex()
{
    // Set before the walk: if a damaged record ends it early, the entries found so far stay usable
    // and the walk is not repeated until the archive is reopened.
    m_indexed = true;
    char name[256];
    for (int status = unzGoToFirstFile(handle(m_zip)); status == UNZ_OK; status = unzGoToNextFile(handle(m_zip))) {
        unz_file_info64 info{};
        unz64_file_pos position{};
        if (unzGetCurrentFileInfo64(handle(m_zip), &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK
            || unzGetFilePos64(handle(m_zip), &position) != UNZ_OK)
            break;
        if (info.size_filename >= sizeof name)
            continue; // such names are never asked for
        // The first of two names that differ only in case wins, as a search
        // from the start would find it.
        m_index.emplace(foldCase(name), EntryPosition{position.pos_in_zip_directory, position.num_of_file});
    }
}

bool FileArchive::firstEntry()
{
    open();
    return m_zip && unzGoToFirstFile(handle(m_zip)) == UNZ_OK && readEntryInfo();
}

// Unlike firstEntry this does not open the archive, since there is no current entry to go on from
// after a close.
bool FileArchive::nextEntry() { return m_zip && unzGoToNextFile(handle(m_zip)) == UNZ_OK && readEntryInfo(); }

bool FileArchive::locateEntry(const std::string& name)
{
    std::string wanted = normalizePath(name);
    open();
    // buildIndex leaves out names of 256 bytes or more, so a longer one cannot be found.
    if (!m_zip || wanted.size() >= 256)
        return false;
    if (!m_indexed)
        buildIndex();
    auto found = m_index.find(foldCase(wanted));
    if (found == m_index.end())
        return false;
    // Building the index moved minizip's current entry, and so may earlier calls; the stored
    // position jumps straight to the wanted one.
    unz64_file_pos position{found->second.directoryOffset, found->second.index};
    return unzGoToFilePos64(handle(m_zip), &position) == UNZ_OK && readEntryInfo();
}

bool FileArchive::openEntryByName(const std::string& name) { return locateEntry(name) && openEntry(); }

bool FileArchive::openEntry()
{
    if (!m_zip)
        return false;
    closeEntry();
    // m_zip is tested again because closeEntry() closes the whole archive when the previous entry
    // turns out damaged.
    if (!m_zip || unzOpenCurrentFile(handle(m_zip)) != UNZ_OK) {
        close();
        return false;
    }
    m_isEntryOpen = true;
    return true;
}

bool FileArchive::readEntryInfo()
{
    if (!m_zip)
        return false;
    unz_file_info64 info{};
    char name[256] = {};
    if (unzGetCurrentFileInfo64(handle(m_zip), &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    // Sizes beyond 32 bits are clamped, not cut: 5 GiB becomes 4294967295, where a plain cast
    // would give a harmless-looking 1 GiB. readWholeEntry then refuses the entry as too large.
    constexpr uint64_t kLimit = std::numeric_limits<uint32_t>::max();
    m_entryInfo = EntryInfo{static_cast<uint32_t>(info.version), static_cast<uint32_t>(info.version_needed),
                            static_cast<uint32_t>(info.flag), static_cast<uint32_t>(info.compression_method),
                            static_cast<uint32_t>(info.dosDate), static_cast<uint32_t>(info.crc),
                            static_cast<uint32_t>(std::min<uint64_t>(info.compressed_size, kLimit)),
                            static_cast<uint32_t>(std::min<uint64_t>(info.uncompressed_size, kLimit)),
                            static_cast<uint32_t>(info.internal_fa), static_cast<uint32_t>(info.external_fa),
                            // A name that fills the buffer arrives cut and without its end mark.
                            std::string(name, strnlen(name, sizeof name))};
    return true;
}

bool FileArchive::closeEntry()
{
    if (!m_isEntryOpen)
        return true;
    // Cleared before the call so that close() below does not close the same entry twice.
    m_isEntryOpen = false;
    // minizip compares the checksum here, and only if the entry was read to its end.
    if (unzCloseCurrentFile(handle(m_zip)) != UNZ_OK) {
        log("The archive entry '%s' is damaged.\n", m_entryInfo.name.c_str());
        close();
        return false;
    }
    return true;
}

const EntryInfo& FileArchive::entryInfo() const { return m_entryInfo; }

int FileArchive::readByte()
{
    unsigned char byte = 0;
    return read(&byte, 1) == 1 ? byte : -1;
}

int FileArchive::read(unsigned char* buffer, std::size_t count)
{
    if (!m_isEntryOpen)
        return -1;
    constexpr std::size_t kMaxChunk = std::numeric_limits<int>::max();
    // The result is an int, so a single call asks for at most INT_MAX bytes; callers loop for
    // more.
    int result = unzReadCurrentFile(handle(m_zip), buffer, static_cast<unsigned>(std::min(count, kMaxChunk)));
    if (result < 0) {
        log("Reading the archive entry '%s' failed.\n", m_entryInfo.name.c_str());
        close();
    }
    return result;
}

long FileArchive::readWholeEntry(MemoryBuffer_t& buffer)
{
    // Emptied first, so that no early return leaves the bytes of a previous load behind.
    buffer.release();
    if (!m_isEntryOpen)
        return -1;
    if (m_entryInfo.uncompressedSize > kMaxEntryBytes) {
        log("The archive entry '%s' claims %u bytes; it is taken for damaged.\n", m_entryInfo.name.c_str(),
            m_entryInfo.uncompressedSize);
        return -1;
    }
    buffer.data.resize(m_entryInfo.uncompressedSize);
    std::size_t total = 0;
    while (total < buffer.size()) {
        int got = read(buffer.data.data() + total, buffer.size() - total);
        if (got < 0)
            return got;
        // The entry ended before its recorded size. The buffer keeps the full size, and only the
        // smaller return value tells the caller.
        if (got == 0)
            break;
        total += static_cast<std::size_t>(got);
    }
    return static_cast<long>(total);
}

bool FileArchive::atEnd() const { return !m_isEntryOpen || unzeof(handle(m_zip)) == 1; }

bool FileArchive::isOpen() const { return m_isOpen; }

bool FileArchive::isEntryOpen() const { return m_isEntryOpen; }

} // namespace Vantor
