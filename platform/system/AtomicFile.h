#pragma once
#include <chrono>
#include <string>
#include <string_view>

namespace platform {

// Replaces a file so that a crash or a full disk never leaves it truncated:
// the new bytes go to a temporary file beside it (private to the user, 0600,
// named after the file plus "." and six random characters), are flushed to
// the disk, and only then renamed over the old file. Until commit() the old
// file is untouched; an uncommitted temporary file is removed.
class AtomicFile {
public:
    explicit AtomicFile(std::string path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Writes the whole new content to the temporary file and flushes it.
    // Temporary files of this file that a killed program left behind are
    // removed first.
    bool write(std::string_view bytes);
    // Renames the written temporary file into place.
    bool commit();

    const std::string& path() const { return m_path; }
    // The written temporary file; empty unless written and not yet committed.
    const std::string& temporaryPath() const { return m_tempPath; }

private:
    void discard();

    std::string m_path;
    std::string m_tempPath;
    bool m_written = false;
};

// The whole replacement in one call; true when the new content is in place.
bool writeFileAtomically(const std::string& path, std::string_view bytes);

// Why the latest failed write of this thread failed, in the system's words
// ("No space left on device"); empty while none has failed. Saves are made
// through several layers that answer only whether they succeeded: this is
// what the game can tell the player afterwards.
const std::string& lastWriteError();
// Records a write that failed with the system error number, and logs it with
// what was being written.
void noteWriteError(const std::string& what, int error);

// A temporary file of path is left over, not being written, once it is this
// old: a write takes milliseconds, and another program may be writing the
// same file (the registry's file is shared by every game).
constexpr std::chrono::minutes kStaleTemporaryAge{10};

// True for the name a temporary file of the file named file gets: file, ".",
// and six letters or digits (both names without folder).
bool isTemporaryName(std::string_view name, std::string_view file);

// Makes the renames and removals in the folder of path survive a crash.
void syncFolderOf(const std::string& path);

// Removes the temporary files of path older than kStaleTemporaryAge; the
// number removed.
int removeStaleTemporaries(const std::string& path);

} // namespace platform
