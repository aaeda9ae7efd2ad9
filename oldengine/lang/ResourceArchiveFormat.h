#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The layout of the older games' resource archive, shared by the engine's
// reader, the packing tool and tests. All numbers are little-endian uint32.
//
// Plain form: a value nobody reads, the length N of a block, the N bytes of
// the block, the item count, then per item its name length (one byte), the
// name, the offset of its bytes from the start of the archive and their
// count. The item bytes may lie anywhere; only the index places them.
//
// Packed form (".zin"): a value nobody reads, the unpacked size, the packed
// size P and P bytes of a zlib stream whose content is a plain archive.
namespace lang {

struct ResourceArchiveEntry {
    std::string name;
    uint32_t offset = 0;
    uint32_t size = 0;
};

struct ResourceArchiveIndex {
    std::string block; // kept as read; the engine never interprets it
    std::vector<ResourceArchiveEntry> entries;
};

// Random access to the bytes of a plain archive.
class ResourceArchiveSource {
public:
    virtual ~ResourceArchiveSource() = default;
    virtual uint64_t size() const = 0;
    // Copies count bytes from offset; false when they are not all there.
    virtual bool readAt(uint64_t offset, void* destination, std::size_t count) = 0;
};

// An archive held in memory (a packed archive once unpacked).
class MemoryArchiveSource final : public ResourceArchiveSource {
public:
    explicit MemoryArchiveSource(std::string bytes) : m_bytes(std::move(bytes)) {}
    uint64_t size() const override { return m_bytes.size(); }
    bool readAt(uint64_t offset, void* destination, std::size_t count) override;

private:
    std::string m_bytes;
};

// An archive file, read where asked; the file stays open while it lives.
class FileArchiveSource final : public ResourceArchiveSource {
public:
    // Null when the file cannot be opened.
    static std::unique_ptr<FileArchiveSource> open(const std::string& path);
    ~FileArchiveSource() override;
    uint64_t size() const override { return m_size; }
    bool readAt(uint64_t offset, void* destination, std::size_t count) override;

private:
    FileArchiveSource(std::FILE* file, uint64_t size) : m_file(file), m_size(size) {}
    std::FILE* m_file;
    uint64_t m_size;
};

// Reads the index and checks it against the archive: every item must lie
// inside it and be short enough to read as a text. Nothing when the archive
// is cut short or an entry points outside it or is longer.
std::optional<ResourceArchiveIndex> readResourceArchiveIndex(ResourceArchiveSource& source);

// The plain archive inside a packed file's bytes; nothing when the sizes
// disagree with the file or the stream does not inflate.
std::optional<std::string> unpackResourceArchive(const std::string& packedFile);

// Whether a file name asks for the packed form.
bool isPackedArchiveName(const std::string& name);

// The archive file at path, in the form its name asks for: a packed file is
// unpacked into memory, a plain one read where asked. Null when the file
// cannot be read or does not unpack.
std::unique_ptr<ResourceArchiveSource> openResourceArchive(const std::string& path);

// A plain archive of these items (name, bytes), in this order: the index
// first, the bytes after it. Throws std::length_error for a name longer than
// 255 bytes or an archive past 4 GiB.
std::string buildResourceArchive(const std::vector<std::pair<std::string, std::string>>& items);

// The packed form of a plain archive.
std::string packResourceArchive(const std::string& plainArchive);

} // namespace lang
