/*
 * Keeps one hive's tree in memory in step with its text file, across threads and processes. A read
 * compares the file's stamp with the one last seen and loads again only when they differ; an old
 * or damaged form found on the way is mended under the file lock. An update takes the mutex, then
 * the file lock, refreshes, changes a copy of the tree, writes it, and only then makes it the
 * current tree. The stamp is taken anew after each such write, so that the store's own work does
 * not look like a change.
 */
#include "platform/registry/RegistryStore.h"

#include "platform/system/AtomicFile.h"
#include "platform/system/DamagedDataNotice.h"

#include "platform/registry/RegistryText.h"
#include "platform/system/DebugLog.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {
namespace {

// Holds an exclusive lock on the hive's lock file while it lives.
class FileLock {
public:
    // The lock is on a file of its own because the hive's file is replaced by renaming, which
    // would leave a lock on the old file behind. Close-on-exec keeps a program started meanwhile
    // from inheriting the descriptor, and with it the lock.
    explicit FileLock(const fs::path& file)
    {
        m_fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // A signal can interrupt the wait, which then starts again.
        if (m_fd >= 0)
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {}
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Appends to the whole name, so registry.txt gives registry.txt.lock and not registry.lock.
fs::path withSuffix(const fs::path& file, const std::string& suffix) { return fs::path(file.string() + suffix); }

} // namespace

RegistryStore::RegistryStore(fs::path file, bool writable) : m_file(std::move(file)), m_writable(writable) {}

RegistryStore::Stamp RegistryStore::currentStamp() const
{
    struct stat info {};
    // A missing file has the default stamp, so its absence compares equal from one call to the
    // next.
    if (::stat(m_file.c_str(), &info) != 0)
        return {};
    std::error_code ec;
    return {true, static_cast<std::uintmax_t>(info.st_size), fs::last_write_time(m_file, ec),
            static_cast<std::uintmax_t>(info.st_ino)};
}

void RegistryStore::refresh(bool locked)
{
    if (m_loaded && currentStamp() == m_stamp)
        return;
    RegistryText::Form form = load();
    if (form == RegistryText::Form::Current)
        return;
    if (!m_writable) {
        if (form == RegistryText::Form::Damaged)
            debugLog("registry: cannot read " + m_file.string() + " whole; only the keys before the damage are used");
        return;
    }
    // The caller's lock must be used here: a second FileLock opens the file anew, and flock would
    // make it wait for the first one forever.
    if (locked) {
        mend(form);
        return;
    }
    FileLock lock(withSuffix(m_file, ".lock"));
    if (!lock.held()) {
        m_damagedInPlace = form == RegistryText::Form::Damaged;
        return;
    }
    // Another process may have mended the file meanwhile.
    form = load();
    if (form != RegistryText::Form::Current)
        mend(form);
}

RegistryText::Form RegistryStore::load()
{
    m_loaded = true;
    m_damagedInPlace = false;
    // Taken before the file is read, so a change made during the reading shows as a different
    // stamp at the next refresh.
    m_stamp = currentStamp();
    m_tree = RegistryNode();
    // No file means an empty hive, not a damaged one, and nothing is written until the first
    // update.
    if (!m_stamp.exists)
        return RegistryText::Form::Current;
    std::ifstream in(m_file, std::ios::binary);
    std::ostringstream text;
    if (in)
        text << in.rdbuf();
    if (!in || in.bad())
        return RegistryText::Form::Damaged;
    RegistryText read = parseRegistryText(text.str());
    m_tree = std::move(read.tree);
    return read.form;
}

// With the hive's lock held: a damaged file goes aside first, then the tree
// read is written in the current form.
void RegistryStore::mend(RegistryText::Form form)
{
    if (form == RegistryText::Form::Damaged) {
        const fs::path aside = keepAside();
        if (aside.empty()) {
            m_damagedInPlace = true;
            debugLog("registry: " + m_file.string()
                     + " is damaged and cannot be kept aside; it is read as far as it is whole and not written");
            return;
        }
        debugLog("registry: " + m_file.string() + " is damaged; read as far as it is whole and kept aside as "
                 + aside.string());
        DamagedDataNotice::report("settings", aside.filename().string());
    }
    writeFile(m_tree);
    // Taken even when the write failed: the stamp then matches what is on disk, and the tree in
    // memory stays in use instead of being loaded again.
    m_stamp = currentStamp();
}

fs::path RegistryStore::keepAside()
{
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        fs::path aside = withSuffix(m_file, n == 1 ? ".bad" : ".bad" + std::to_string(n));
        if (fs::exists(aside, ec))
            continue;
        fs::rename(m_file, aside, ec);
        // An empty path tells mend that the file is still in its place and must not be written
        // over.
        return ec ? fs::path() : aside;
    }
    return {};
}

void RegistryStore::read(const std::function<void(const RegistryNode&)>& reader)
{
    std::lock_guard<std::recursive_mutex> hold(m_mutex);
    // The reader runs with the mutex held, since even a lookup may build a node's index. It must
    // copy what it needs, as a later refresh replaces the tree.
    refresh(false);
    reader(m_tree);
}

RegistryStatus RegistryStore::update(const std::function<RegistryStatus(RegistryNode&)>& change)
{
    std::lock_guard<std::recursive_mutex> hold(m_mutex);
    // Refused before anything touches the disk, so no folder or lock file is made for the
    // machine's hive.
    if (!m_writable)
        return RegistryStatus::AccessDenied;
    std::error_code ec;
    // The lock file needs this folder. A failure here shows as a lock file that cannot be opened.
    fs::create_directories(m_file.parent_path(), ec);
    FileLock lock(withSuffix(m_file, ".lock"));
    if (!lock.held()) {
        // Saved at once, because building the message may change errno.
        const int error = errno;
        noteWriteError("registry: cannot lock " + m_file.string(), error);
        return RegistryStatus::WriteFailed;
    }
    // Only under the lock is the tree sure to include what other processes using it wrote last.
    refresh(true);
    if (m_damagedInPlace) {
        // A damaged file that could not be kept aside is never written over.
        noteWriteError("registry: " + m_file.string() + " is damaged and could not be kept aside", EIO);
        return RegistryStatus::WriteFailed;
    }
    // The change works on a copy, so a refusal or a failed write leaves the current tree matching
    // the file.
    RegistryNode tree = m_tree;
    RegistryStatus status = change(tree);
    if (status != RegistryStatus::Ok)
        return status;
    if (!writeFile(tree))
        return RegistryStatus::WriteFailed;
    m_tree = std::move(tree);
    m_stamp = currentStamp();
    return RegistryStatus::Ok;
}

bool RegistryStore::writeFile(const RegistryNode& tree)
{
    if (writeFileAtomically(m_file.string(), formatRegistryText(tree)))
        return true;
    debugLog("registry: cannot write " + m_file.string());
    return false;
}

} // namespace platform
