#pragma once
#include <string>
#include <string_view>

namespace Vantor {

// Writes a zip data archive entry by entry (deflated). A scrambled entry is
// stored under its name plus ".!", its bytes scrambled the way the engine's
// loader descrambles them.
class ArchiveWriter {
public:
    explicit ArchiveWriter(const std::string& path);
    ~ArchiveWriter();
    ArchiveWriter(const ArchiveWriter&) = delete;
    ArchiveWriter& operator=(const ArchiveWriter&) = delete;

    bool isOpen() const { return m_zip != nullptr; }
    bool addEntry(const std::string& name, std::string_view bytes, bool scrambled);
    // Writes the central directory; false when the archive is not complete.
    bool close();

private:
    void* m_zip = nullptr;
    bool m_failed = false;
};

// Packs every regular file below folder (symbolic links are skipped) under
// its path relative to folder, with "/" separators. Reports each problem on
// standard error; true when every file went in.
bool packFolder(const std::string& folder, const std::string& archivePath, bool scrambled);

} // namespace Vantor
