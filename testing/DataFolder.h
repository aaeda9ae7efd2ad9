#pragma once
#include "testing/TempHome.h"

#include <filesystem>
#include <string>

namespace testing_support {

// A temporary folder that is the process's current folder while it lives:
// the engine reads its data relative to the current folder, as a game does
// from its data folder. The previous current folder comes back afterwards.
class DataFolder {
public:
    DataFolder();
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const std::filesystem::path& path() const { return m_folder.path(); }
    std::filesystem::path write(const std::string& relative, const std::string& bytes) const
    {
        return m_folder.write(relative, bytes);
    }
    // The whole content of a file below the folder; empty when unreadable.
    std::string read(const std::string& relative) const;
    // The previous current folder comes back until enter(): a fuzz target is
    // in its data folder only while it runs an input, so that the fuzzer's
    // own relative paths (a corpus, a crash file) keep their meaning.
    void leave() const;
    void enter() const;

private:
    TempFolder m_folder;
    std::filesystem::path m_previous;
};

} // namespace testing_support
