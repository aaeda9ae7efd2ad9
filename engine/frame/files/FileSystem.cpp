#include "engine/frame/files/FileSystem.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/files/FilePaths.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Folders.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vantor {

FilePtr openFile(const std::string& mode, const std::string& path)
{
    return FilePtr(std::fopen(path.c_str(), mode.c_str()));
}
namespace {

constexpr mode_t kPrivateFolderMode = 0700;

// Deletes the contents of an open folder and then the folder entry itself
// (name inside parentFd). Works on descriptors so that a link swapped in
// during the walk is never followed.
bool deleteFolderAt(int parentFd, const std::string& name)
{
    int fd = ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR* listing = ::fdopendir(fd);
    if (!listing) {
        ::close(fd);
        return false;
    }
    bool ok = true;
    while (dirent* entry = ::readdir(listing)) {
        std::string child = entry->d_name;
        if (child == "." || child == "..")
            continue;
        struct stat info {};
        if (::fstatat(fd, child.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = false;
            continue;
        }
        if (S_ISDIR(info.st_mode))
            ok = deleteFolderAt(fd, child) && ok;
        else if (::unlinkat(fd, child.c_str(), 0) != 0)
            ok = false;
    }
    ::closedir(listing);
    return ::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR) == 0 && ok;
}

} // namespace

// Whether the file may be read is not asked: a saved file that the player
// may not read must be told from a missing one, or the next save would
// replace it.
bool fileExists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool createDirectories(const std::string& path)
{
    if (path.empty() || fileExists(path))
        return true;
    int last = std::max(findLast(path, '/'), findLast(path, '\\'));
    if (last > 0 && !createDirectories(path.substr(0, static_cast<std::size_t>(last))))
        return false;
    if (::mkdir(path.c_str(), kPrivateFolderMode) == 0 || errno == EEXIST)
        return true;
    platform::noteWriteError("Could not make the folder '" + path + "'", errno);
    return false;
}

bool deleteFolder(const std::string& path)
{
    if (path.size() < 2)
        return false;
    std::string folder = normalizePath(path);
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    std::string root = normalizePath(savedDataRoot()) + "/";
    if (containsParentStep(folder) || folder.compare(0, root.size(), root) != 0) {
        log("Refused to delete '%s': it is not inside the saved-data folder.\n", path.c_str());
        return false;
    }
    // Down from the root one folder at a time, none of them a link, so that
    // a link planted anywhere on the way cannot lead the deletion elsewhere.
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string rest = folder.substr(root.size());
    for (std::size_t slash = rest.find('/'); fd >= 0 && slash != std::string::npos; slash = rest.find('/')) {
        int next = ::openat(fd, rest.substr(0, slash).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(fd);
        fd = next;
        rest.erase(0, slash + 1);
    }
    if (fd < 0)
        return false;
    bool ok = deleteFolderAt(fd, rest);
    ::close(fd);
    return ok;
}

std::string getCurrentDir()
{
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

std::string getModulePath()
{
    char buffer[4096];
    ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

std::string getProgramDir()
{
    std::string module = getModulePath();
    int last = std::max(findLast(module, '/'), findLast(module, '\\'));
    return last < 0 ? module : module.substr(0, static_cast<std::size_t>(last));
}

std::string savedDataRoot() { return normalizePath((platform::userDataFolder() / "Quillmarch" / "Games").string()); }

std::string getCommonDataDir()
{
    std::string root = savedDataRoot();
    createDirectories(root);
    return root;
}

std::string getSavedDataDir(const std::string& gameId)
{
    std::string folder = getCommonDataDir() + "/" + makeFileNameSafe(gameId);
    createDirectories(folder);
    return folder;
}

std::string getTempDir(const std::string& gameId)
{
    std::string folder = getSavedDataDir(gameId) + "/_temp";
    createDirectories(folder);
    return folder;
}

} // namespace Vantor
