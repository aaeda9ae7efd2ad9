#pragma once
#include "oldengine/lang/ResourceArchiveFormat.h"
#include "oldengine/lang/ResourceFile.h"
#include "testing/TempHome.h"

#include <string>
#include <utility>
#include <vector>

namespace lang_test {

// Writes archives into a temporary folder and makes one of them the
// process-wide archive; the chain is released again at the end.
class ArchiveFixture {
public:
    using Items = std::vector<std::pair<std::string, std::string>>;

    ~ArchiveFixture() { lang::ResourceFile::releaseGlobal(); }

    // Writes the bytes as a file and answers its full path.
    std::string write(const std::string& fileName, const std::string& bytes) const
    {
        return m_folder.write(fileName, bytes).string();
    }
    std::string writeArchive(const std::string& fileName, const Items& items) const
    {
        std::string plain = lang::buildResourceArchive(items);
        return write(fileName, lang::isPackedArchiveName(fileName) ? lang::packResourceArchive(plain) : plain);
    }
    // Opens an archive of these items as the chain head.
    void open(const Items& items, const std::string& fileName = "Game.bin") const
    {
        lang::ResourceFile::open(lang::String(writeArchive(fileName, items).c_str()));
    }

private:
    testing_support::TempFolder m_folder;
};

} // namespace lang_test
