#pragma once
#include <string>

// Path and file-name helpers. All paths are UTF-8; "/" is the separator
// inside the engine, and "\" from data written on other systems is turned
// into it.
namespace Vantor {

// "\" becomes "/", runs of "/" become one, then every "./" that is a whole
// step goes ("./a" is "a", "a/./b" is "a/b"). Names that end in "." stay, and
// so does "..": a path from data still needs its check (isSafeDataPath).
std::string normalizePath(const std::string& path);
// normalizePath without a leading "/" and in lower case: the form resource
// objects keep their file names in, so that lookups ignore case.
std::string normalizeResourcePath(const std::string& path);
// The normalized path up to its last separator (excluded); empty without one.
std::string getDirectory(const std::string& path);
// The lower-cased text after the last "."; empty without one.
std::string getExtension(const std::string& path);
// A text that is safe as one file name on any system: characters that are
// special in paths, control bytes and device names are written as "#XX".
std::string makeFileNameSafe(const std::string& text);
// Position of the last occurrence of byte in text, -1 when none.
int findLast(const std::string& text, char byte);

// True when some step of the path (split at "/" or "\") is "..".
bool containsParentStep(const std::string& path);

// Whether a path that came from data stays inside the data folder: relative
// and without a ".." step. Absolute paths are accepted only below the saved-data
// root, where the engine keeps what players produce. A refused path is logged.
bool isSafeDataPath(const std::string& path);

} // namespace Vantor
