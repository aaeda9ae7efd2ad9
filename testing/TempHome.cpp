/*
 * Gives tests temporary folders of their own and points the home variables of the process into one
 * of them. TempHome remembers each variable's old value as it replaces it, and its destructor puts
 * the values back before removing the folder. The environment belongs to the whole process, so
 * overlapping homes must end in reverse order.
 */
#include "testing/TempHome.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace testing_support {
namespace {

fs::path makeTempFolder()
{
    // mkdtemp replaces the X's in this buffer with a unique name and creates the folder.
    std::string pattern = (fs::temp_directory_path() / "qmtest-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

} // namespace

void TempHome::blockSaves(const std::filesystem::path& savedData) const
{
    // Call this before either blocked folder exists, since opening a file cannot replace a folder.
    std::filesystem::create_directories(configHome());
    std::ofstream(configHome() / "quillmarch") << "not a folder";
    std::filesystem::create_directories(savedData);
    std::ofstream(savedData / "players") << "not a folder";
}

TempHome::TempHome() : m_root(makeTempFolder())
{
    setVariable("HOME", m_root);
    setVariable("XDG_DATA_HOME", dataHome());
    setVariable("XDG_CONFIG_HOME", configHome());
    setVariable("XDG_CACHE_HOME", cacheHome());
    setVariable("XDG_RUNTIME_DIR", runtimeDir());
    setVariable("XDG_CONFIG_DIRS", m_root / "etc");
}

TempHome::~TempHome()
{
    for (const auto& [name, value] : m_saved) {
        // A variable that was unset is removed again, not left empty.
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(m_root, ec);
}

void TempHome::setVariable(const char* name, const fs::path& value)
{
    const char* old = std::getenv(name);
    // The old value is copied before setenv, which may invalidate the pointer. A second call for
    // the same name would overwrite the remembered value.
    m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv(name, value.c_str(), 1);
}

TempFolder::TempFolder() : m_path(makeTempFolder()) {}

TempFolder::~TempFolder()
{
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

fs::path TempFolder::write(const std::string& relative, const std::string& bytes) const
{
    // An absolute path here would replace the folder instead of extending it.
    fs::path file = m_path / relative;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A fixture that silently failed to land would fail the test for a
    // reason it never names.
    if (!out.flush())
        throw std::runtime_error("cannot write " + file.string());
    return file;
}

} // namespace testing_support
