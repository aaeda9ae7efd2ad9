#pragma once
#include <cstdio>
#include <memory>
#include <string>

// Small file-system functions and the folders where a game keeps what its
// players produce. Everything a player produces lives in the user's own data
// folder, private to that user (folders 0700, files 0600).
namespace Vantor {

// A C file stream that closes itself.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;
// The file opened with the C mode text ("rb", "r+b", ...); none on failure.
// Names are UTF-8, as the file system takes them.
FilePtr openFile(const std::string& mode, const std::string& path);

// True for an existing file, whether or not it may be read; false for a
// folder.
bool fileExists(const std::string& path);
// Creates the folder and every missing parent (mode 0700); false when one
// cannot be made, with the system's reason kept as the last write error
// (platform::lastWriteError), so that a save that fails for it tells why.
bool createDirectories(const std::string& path);
// Deletes the folder with everything in it; true when all of it went. It only
// works below the saved-data root and never follows a symbolic link: a link is
// removed as a link.
bool deleteFolder(const std::string& path);

std::string getCurrentDir();
// The running program file, and its folder.
std::string getModulePath();
std::string getProgramDir();

// The folder that holds one saved-data folder per game, without creating it:
// the user's data folder plus "Quillmarch/Games".
std::string savedDataRoot();
// savedDataRoot(), created.
std::string getCommonDataDir();
// The game's saved-data folder (the id made file-name safe), created.
std::string getSavedDataDir(const std::string& gameId);
// The game's folder for temporary files, "_temp" in its saved-data folder, created.
std::string getTempDir(const std::string& gameId);

} // namespace Vantor
