#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace testing_support {

// A private temporary folder that stands in for the user's home while it
// lives: HOME and the XDG data, config, cache and runtime folders point
// inside it.
// Everything is removed and the environment restored afterwards.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& root() const { return m_root; }
    std::filesystem::path dataHome() const { return m_root / "data"; }
    std::filesystem::path configHome() const { return m_root / "config"; }
    std::filesystem::path cacheHome() const { return m_root / "cache"; }
    std::filesystem::path runtimeDir() const { return m_root / "run"; }

    // Nothing can be saved from now on, even by root: where the settings'
    // folder and the folder of the saved data should be there are files.
    void blockSaves(const std::filesystem::path& savedData) const;

private:
    void setVariable(const char* name, const std::filesystem::path& value);

    std::filesystem::path m_root;
    std::map<std::string, std::optional<std::string>> m_saved;
};

// A temporary folder removed with its contents at the end of its scope.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // Writes a file below the folder, creating its parent folders.
    std::filesystem::path write(const std::string& relative, const std::string& bytes) const;

private:
    std::filesystem::path m_path;
};

} // namespace testing_support
