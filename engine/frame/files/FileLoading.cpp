/*
 * Loads whole data files, choosing the source and the stored name from the archive mode. loadFile
 * checks the path, resolves ModeDefault, adds the ".!" suffix if needed, reads from the archive or
 * from a loose file and finally descrambles in place. The archive and its mode sit in one shared
 * record with a mutex of its own, separate from the archive's lock, which is held for a whole
 * entry.
 */
#include "engine/frame/files/FileLoading.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/files/FilePaths.h"
#include "engine/frame/files/FileSystem.h"
#include "engine/frame/files/Scramble.h"

#include <cstdio>
#include <mutex>

#include <sys/stat.h>

namespace Vantor {
namespace {

struct ApplicationArchive {
    std::mutex mutex;
    std::shared_ptr<FileArchive> archive;
    int mode = 0;
};

ApplicationArchive& installed()
{
    static ApplicationArchive instance;
    return instance;
}

bool readFromArchive(const std::string& name, MemoryBuffer_t& buffer)
{
    // This copy of the pointer keeps the archive alive if another thread installs a different one
    // during the read.
    std::shared_ptr<FileArchive> archive = applicationArchive();
    if (!archive)
        return false;
    std::lock_guard lock(archive->lock());
    if (!archive->locateEntry(name) || !archive->openEntry())
        return false;
    long got = archive->readWholeEntry(buffer);
    // A failed read has already closed the archive, and closeEntry() then returns true, so the
    // byte count has to be judged separately.
    bool whole = got >= 0 && static_cast<uint64_t>(got) == archive->entryInfo().uncompressedSize;
    if (got >= 0 && !whole)
        log("The archive entry '%s' ended after %ld of its %u bytes.\n", archive->entryInfo().name.c_str(), got,
            archive->entryInfo().uncompressedSize);
    bool undamaged = archive->closeEntry();
    return whole && undamaged;
}

bool readLooseFile(const std::string& name, MemoryBuffer_t& buffer)
{
    FilePtr file = openFile("rb", name);
    // A folder opens for reading here and its length reads as the largest
    // offset there is: only a plain file is read, anything else is missing.
    struct stat info {};
    if (!file || ::fstat(::fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    bool ok = std::fseek(file.get(), 0, SEEK_END) == 0;
    long length = ok ? std::ftell(file.get()) : -1;
    // Covers both a failed ftell (-1) and an empty file (0).
    ok = length > 0 && std::fseek(file.get(), 0, SEEK_SET) == 0;
    if (ok) {
        buffer.data.resize(static_cast<std::size_t>(length));
        ok = std::fread(buffer.data.data(), 1, buffer.size(), file.get()) == buffer.size();
    }
    return ok;
}

} // namespace

void setApplicationArchive(std::shared_ptr<FileArchive> archive)
{
    ApplicationArchive& app = installed();
    std::lock_guard lock(app.mutex);
    // Read before the move on the next line, which leaves the pointer null.
    app.mode = archive ? archive->mode() : 0;
    app.archive = std::move(archive);
}

std::shared_ptr<FileArchive> applicationArchive()
{
    ApplicationArchive& app = installed();
    std::lock_guard lock(app.mutex);
    return app.archive;
}

int defaultArchiveMode()
{
    ApplicationArchive& app = installed();
    std::lock_guard lock(app.mutex);
    return app.mode;
}

// ModeDefault overrides the other bits: mode 5 (ModeDefault and ModeScrambled) with a default of 2
// gives 2, so the file is read unscrambled.
int effectiveArchiveMode(int mode) { return (mode & ModeDefault) ? defaultArchiveMode() : mode; }

std::string getStoredFileName(const std::string& name, int mode)
{
    return (effectiveArchiveMode(mode) & ModeScrambled) ? name + ".!" : name;
}

bool loadFile(const std::string& path, MemoryBuffer_t& buffer, int mode)
{
    buffer.release();
    if (!isSafeDataPath(path))
        return false;
    int effective = effectiveArchiveMode(mode);
    // With ModeScrambled, "a\b.png" is looked up as "a/b.png.!".
    std::string name = getStoredFileName(normalizePath(path), effective);
    bool ok = (effective & ModeZip) ? readFromArchive(name, buffer) : readLooseFile(name, buffer);
    if (!ok) {
        // A failed read may have left part of the file in the buffer.
        buffer.release();
        return false;
    }
    // ArchiveWriter scrambles with this same function; applying it again restores the bytes.
    if (effective & ModeScrambled)
        scrambleBytes(buffer.data.data(), buffer.size());
    return true;
}

bool dataFileExists(const std::string& path, int mode)
{
    if (!isSafeDataPath(path))
        return false;
    int effective = effectiveArchiveMode(mode);
    std::string name = getStoredFileName(normalizePath(path), effective);
    if (!(effective & ModeZip))
        return fileExists(name);
    std::shared_ptr<FileArchive> archive = applicationArchive();
    if (!archive)
        return false;
    // locateEntry moves the archive's current entry, so even this check must not run in the middle
    // of another thread's read.
    std::lock_guard lock(archive->lock());
    return archive->locateEntry(name);
}

} // namespace Vantor
