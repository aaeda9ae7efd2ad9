// Treats arbitrary bytes as the zip data archive and reads every entry of it
// the way the engine loads files, plain and scrambled.
#include "engine/frame/files/FileArchive.h"
#include "engine/frame/files/FileLoading.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/archive_fuzz_" + std::to_string(::getpid()) + ".dat";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    auto archive = std::make_shared<Vantor::FileArchive>(path, Vantor::ModeZip);
    std::vector<std::string> names;
    for (bool more = archive->firstEntry(); more && names.size() < 64; more = archive->nextEntry())
        names.push_back(archive->entryInfo().name);
    Vantor::setApplicationArchive(archive);
    Vantor::MemoryBuffer_t buffer;
    for (const std::string& name : names) {
        Vantor::loadFile(name, buffer, Vantor::ModeZip);
        Vantor::loadFile(name, buffer, Vantor::ModeZip | Vantor::ModeScrambled);
    }
    Vantor::setApplicationArchive(nullptr);
    return 0;
}
