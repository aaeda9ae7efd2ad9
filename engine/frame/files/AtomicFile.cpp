/*
 * Replaces a file in one step, so that a reader sees the old content or the new, not a mixture.
 * write() puts the bytes into a temporary file beside the target and syncs them; commit() renames
 * that file over the target. Until the rename, m_tempPath names a file this object must delete,
 * which discard() does on failure, on a second write() and on destruction.
 */
#include "engine/frame/files/AtomicFile.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/files/FilePaths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Vantor {
namespace {

bool writeAll(int fd, std::string_view bytes)
{
    // A write may take fewer bytes than offered: if 4 of 10 are taken, the next turn offers the
    // other 6.
    while (!bytes.empty()) {
        ssize_t done = ::write(fd, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
}

// Makes the rename itself survive a crash.
void syncFolderOf(const std::string& path)
{
    int last = findLast(path, '/');
    // "a/b" gives "a", "/b" gives "/" and "b" gives ".".
    std::string folder = last < 0 ? "." : (last == 0 ? "/" : path.substr(0, static_cast<std::size_t>(last)));
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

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
    // The temporary file shares the target's folder because rename cannot cross file systems.
    std::string pattern = m_path + ".XXXXXX";
    int fd = ::mkstemp(pattern.data()); // created 0600
    if (fd < 0) {
        log("Could not create a temporary file for '%s': %s\n", m_path.c_str(), std::strerror(errno));
        return false;
    }
    m_tempPath = pattern;
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        log("Could not write '%s': %s\n", m_path.c_str(), std::strerror(errno));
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
        log("Could not replace '%s': %s\n", m_path.c_str(), std::strerror(errno));
        discard();
        return false;
    }
    // The temporary name is gone after the rename; clearing it leaves the destructor nothing to
    // unlink.
    m_tempPath.clear();
    m_written = false;
    syncFolderOf(m_path);
    return true;
}

bool writeFileAtomically(const std::string& path, std::string_view bytes)
{
    AtomicFile file(path);
    return file.write(bytes) && file.commit();
}

} // namespace Vantor
