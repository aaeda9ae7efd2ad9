/*
 * Replaces a file in one step by writing a temporary file beside it and renaming that over the
 * target. write() must succeed before commit() will do anything, and m_tempPath names the file
 * that discard() has to remove on failure, on a new write() or on destruction. Failures are logged
 * and their text is kept for the calling thread.
 */
#include "platform/system/AtomicFile.h"

#include "platform/system/DebugLog.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace platform {
namespace {

bool writeAll(int fd, std::string_view bytes)
{
    // write() may take only part of the bytes, so what was taken is dropped and the rest tried
    // again; a signal merely repeats the call.
    while (!bytes.empty()) {
        ssize_t done = ::write(fd, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR)
            continue;
        if (done == 0)
            errno = ENOSPC; // nothing written, and no error said why: the disk took no more
        if (done <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
}

thread_local std::string tLastWriteError;

} // namespace

void syncFolderOf(const std::string& path)
{
    const std::size_t last = path.rfind('/');
    // "save.dat" gives ".", "/save.dat" gives "/" and "a/save.dat" gives "a".
    const std::string folder = last == std::string::npos ? "." : (last == 0 ? "/" : path.substr(0, last));
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool isTemporaryName(std::string_view name, std::string_view file)
{
    // The 7 is the dot and six characters. Comparing the sizes first also keeps name[file.size()]
    // in range.
    if (name.size() != file.size() + 7 || name.substr(0, file.size()) != file || name[file.size()] != '.')
        return false;
    for (std::size_t i = file.size() + 1; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

const std::string& lastWriteError() { return tLastWriteError; }

void noteWriteError(const std::string& what, int error)
{
    tLastWriteError = std::strerror(error);
    debugLog(what + ": " + tLastWriteError);
}

int removeStaleTemporaries(const std::string& path)
{
    namespace fs = std::filesystem;
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string file = target.filename().string();
    const auto now = fs::file_time_type::clock::now();
    int removed = 0;
    std::error_code error;
    // The error code forms do not throw: a folder that cannot be read ends the loop with the count
    // so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code entryError;
        if (!isTemporaryName(name, file) || !it->is_regular_file(entryError))
            continue;
        const auto written = it->last_write_time(entryError);
        if (!entryError && now - written > kStaleTemporaryAge && fs::remove(it->path(), entryError))
            ++removed;
    }
    return removed;
}

AtomicFile::AtomicFile(std::string path) : m_path(std::move(path)) {}

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::discard()
{
    if (!m_tempPath.empty())
        ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
    m_written = false;
}

bool AtomicFile::write(std::string_view bytes)
{
    discard();
    removeStaleTemporaries(m_path);
    // In the target's own folder, so that the rename stays within one file system. mkstemp()
    // overwrites the X's in place with the name it chose.
    std::string pattern = m_path + ".XXXXXX";
    int fd = ::mkstemp(pattern.data()); // created 0600
    if (fd < 0) {
        const int error = errno;
        noteWriteError("Could not create a temporary file for '" + m_path + "'", error);
        return false;
    }
    m_tempPath = pattern;
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved before close(), which may change errno; a close() error counts only if nothing failed
    // earlier.
    int error = errno;
    if (::close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    if (!ok) {
        noteWriteError("Could not write '" + m_path + "'", error);
        discard();
        return false;
    }
    m_written = true;
    return true;
}

bool AtomicFile::commit()
{
    if (!m_written)
        return false;
    if (::rename(m_tempPath.c_str(), m_path.c_str()) != 0) {
        const int error = errno;
        noteWriteError("Could not replace '" + m_path + "'", error);
        discard();
        return false;
    }
    // The temporary name is gone after the rename; cleared, it leaves the destructor nothing to
    // unlink.
    m_tempPath.clear();
    m_written = false;
    syncFolderOf(m_path);
    return true;
}

bool writeFileAtomically(const std::string& path, std::string_view bytes)
{
    // If either step fails, the destructor removes what is left of the temporary file.
    AtomicFile file(path);
    return file.write(bytes) && file.commit();
}

} // namespace platform
