/*
 * Moves resource archives between their stored form and memory, in both directions. For reading,
 * openResourceArchive picks a source by file name, readResourceArchiveIndex walks that source once
 * with an IndexCursor, and item bytes are later fetched through readAt with the offsets found
 * there. For writing, buildResourceArchive lays out a plain archive and packResourceArchive wraps
 * it. Damaged input is answered with null or an empty optional, while the two writers throw. Sizes
 * read from an archive are checked against the bytes present before they decide an allocation.
 */
#include "oldengine/lang/ResourceArchiveFormat.h"

#include "oldengine/lang/String.h"

#include <zlib.h>

#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace lang {
namespace {

constexpr std::size_t kPackedHeader = 12;
// Shortest possible index entry: a name length byte, offset and size.
constexpr uint64_t kShortestEntry = 9;
// zlib cannot grow data by more than about 1032 times; a packed file that
// claims more is lying, and its claim must not decide an allocation.
constexpr uint64_t kMostInflation = 1032;

// Built from shifts, so the host's byte order and the alignment of bytes do not matter: 2C 01 00
// 00 gives 300. Each byte is widened to unsigned first, because a high byte shifted by 24 would
// not fit a signed int.
uint32_t littleEndian(const unsigned char* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8
        | static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void putLittleEndian(std::string& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// Reads the index front to back, keeping track of where it is.
class IndexCursor {
public:
    explicit IndexCursor(ResourceArchiveSource& source) : m_source(source) {}

    bool number(uint32_t& value)
    {
        unsigned char bytes[4];
        if (!bytes_(bytes, 4))
            return false;
        value = littleEndian(bytes);
        return true;
    }
    bool byte(unsigned char& value) { return bytes_(&value, 1); }
    // The string is resized before the read, so the caller must bound count first. A block length
    // is compared with left() for that reason; a name length comes from one byte and cannot pass
    // 255.
    bool text(std::string& value, std::size_t count)
    {
        value.resize(count);
        return bytes_(value.data(), count);
    }
    uint64_t left() const { return m_source.size() - m_position; }

private:
    bool bytes_(void* destination, std::size_t count)
    {
        // Comparing count with what is left, instead of adding it to the position, cannot
        // overflow. The position moves only after a full read, so it never passes the end and
        // left() never wraps.
        if (count > left() || !m_source.readAt(m_position, destination, count))
            return false;
        m_position += count;
        return true;
    }

    ResourceArchiveSource& m_source;
    uint64_t m_position = 0;
};

} // namespace

bool MemoryArchiveSource::readAt(uint64_t offset, void* destination, std::size_t count)
{
    // The offset is tested first, or the subtraction would wrap: with 10 bytes held, offset 12
    // would seem to leave a huge remainder. Reading 0 bytes at offset 10 succeeds.
    if (offset > m_bytes.size() || count > m_bytes.size() - offset)
        return false;
    std::memcpy(destination, m_bytes.data() + offset, count);
    return true;
}

std::unique_ptr<FileArchiveSource> FileArchiveSource::open(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return nullptr;
    // Stays -1 when the seek fails, so a failed seek and a failed ftell share the cleanup below.
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        size = std::ftell(file);
    if (size < 0) {
        std::fclose(file);
        return nullptr;
    }
    return std::unique_ptr<FileArchiveSource>(new FileArchiveSource(file, static_cast<uint64_t>(size)));
}

FileArchiveSource::~FileArchiveSource() { std::fclose(m_file); }

// Seek and read share the one position of m_file, so calls on the same source must not overlap.
// ResourceFileHeader::getItem makes its calls under its monitor.
bool FileArchiveSource::readAt(uint64_t offset, void* destination, std::size_t count)
{
    // fseek takes a long, which has 32 bits on Windows; an offset that does not fit is refused
    // instead of turning negative in the cast.
    if (offset > m_size || count > m_size - offset || offset > static_cast<uint64_t>(std::numeric_limits<long>::max()))
        return false;
    return std::fseek(m_file, static_cast<long>(offset), SEEK_SET) == 0
        && std::fread(destination, 1, count, m_file) == count;
}

std::optional<ResourceArchiveIndex> readResourceArchiveIndex(ResourceArchiveSource& source)
{
    IndexCursor cursor(source);
    ResourceArchiveIndex index;
    uint32_t unused = 0;
    uint32_t blockLength = 0;
    uint32_t count = 0;
    // The order of these tests matters: each length is checked before it is used. With 90 bytes
    // left, at most 10 entries are accepted, so a false count cannot make the reserve below huge.
    if (!cursor.number(unused) || !cursor.number(blockLength) || blockLength > cursor.left()
        || !cursor.text(index.block, blockLength) || !cursor.number(count) || count > cursor.left() / kShortestEntry)
        return std::nullopt;
    index.entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        ResourceArchiveEntry entry;
        unsigned char nameLength = 0;
        if (!cursor.byte(nameLength) || !cursor.text(entry.name, nameLength) || !cursor.number(entry.offset)
            || !cursor.number(entry.size))
            return std::nullopt;
        // Added in 64 bits: offset 0xFFFFFFF0 with size 0x20 would wrap to 0x10 in 32 bits and
        // pass.
        if (static_cast<uint64_t>(entry.offset) + entry.size > source.size())
            return std::nullopt;
        // Items are handed out with an int32 size, and any item may be read
        // as a text: a larger one would read as negative, which its readers
        // take as a length to walk, or would not fit a string's buffer.
        if (entry.size > static_cast<uint32_t>(String::kMaxLength))
            return std::nullopt;
        // Duplicate names are kept, in archive order; ResourceFileHeader relies on that order to
        // let the later one win.
        index.entries.push_back(std::move(entry));
    }
    return index;
}

std::optional<std::string> unpackResourceArchive(const std::string& packedFile)
{
    if (packedFile.size() < kPackedHeader)
        return std::nullopt;
    auto bytes = reinterpret_cast<const unsigned char*>(packedFile.data());
    uint64_t unpackedSize = littleEndian(bytes + 4);
    uint64_t packedSize = littleEndian(bytes + 8);
    // The header check above keeps the subtraction from wrapping, and the product of a 32-bit size
    // and 1032 fits in 64 bits. A packed size of 100 allows at most 103200 unpacked bytes. Extra
    // bytes after the stream are tolerated.
    if (packedSize > packedFile.size() - kPackedHeader || unpackedSize > packedSize * kMostInflation)
        return std::nullopt;
    std::string unpacked(unpackedSize, '\0');
    // Goes in as the room available and comes back as the bytes written. A stream that needs more
    // room than the header claims makes uncompress fail; a shorter one is accepted and the text
    // trimmed to it.
    uLongf inflated = static_cast<uLongf>(unpackedSize);
    if (uncompress(reinterpret_cast<Bytef*>(unpacked.data()), &inflated, bytes + kPackedHeader,
                   static_cast<uLong>(packedSize))
        != Z_OK)
        return std::nullopt;
    unpacked.resize(inflated);
    return unpacked;
}

bool isPackedArchiveName(const std::string& name)
{
    // The size test keeps the subtraction from wrapping. The match is case-sensitive, so a name
    // ending in ".ZIN" is opened as a plain archive.
    return name.size() >= 4 && name.compare(name.size() - 4, 4, ".zin") == 0;
}

std::unique_ptr<ResourceArchiveSource> openResourceArchive(const std::string& path)
{
    if (!isPackedArchiveName(path))
        return FileArchiveSource::open(path);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::optional<std::string> plain = unpackResourceArchive(bytes.str());
    if (!plain)
        return nullptr;
    return std::make_unique<MemoryArchiveSource>(std::move(*plain));
}

std::string buildResourceArchive(const std::vector<std::pair<std::string, std::string>>& items)
{
    // Three numbers precede the entries: the unread value, the block length and the item count.
    // Item bytes start where the index ends, so its full size must be known before the first
    // offset is written. Items "a" with 3 bytes and "bc" with 5 give 12 + 10 + 11 = 33, hence
    // offsets 33 and 36.
    uint64_t indexSize = 12;
    for (const auto& [name, bytes] : items) {
        if (name.size() > 255)
            throw std::length_error("item name longer than 255 bytes: " + name);
        indexSize += kShortestEntry + name.size();
    }
    std::string archive;
    putLittleEndian(archive, 0); // the unread first value
    putLittleEndian(archive, 0); // an empty block
    putLittleEndian(archive, static_cast<uint32_t>(items.size()));
    uint64_t offset = indexSize;
    for (const auto& [name, bytes] : items) {
        // Tests the end of the item before its offset and size are narrowed to 32 bits.
        if (offset + bytes.size() > std::numeric_limits<uint32_t>::max())
            throw std::length_error("archive larger than 4 GiB");
        archive += static_cast<char>(name.size());
        archive += name;
        putLittleEndian(archive, static_cast<uint32_t>(offset));
        putLittleEndian(archive, static_cast<uint32_t>(bytes.size()));
        offset += bytes.size();
    }
    // Must follow the same order as the index loop, or the offsets would point at other items'
    // bytes.
    for (const auto& item : items)
        archive += item.second;
    return archive;
}

std::string packResourceArchive(const std::string& plainArchive)
{
    // compressBound gives the worst case, so the output always has room. The stream is written
    // behind the space for the header and need not be moved afterwards.
    uLongf packedSize = compressBound(static_cast<uLong>(plainArchive.size()));
    std::string packed(kPackedHeader + packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data() + kPackedHeader), &packedSize,
                  reinterpret_cast<const Bytef*>(plainArchive.data()), static_cast<uLong>(plainArchive.size()),
                  Z_BEST_COMPRESSION)
        != Z_OK)
        throw std::runtime_error("cannot pack the archive");
    // compress2 has replaced the bound with the real length, which is also what the header must
    // record.
    packed.resize(kPackedHeader + packedSize);
    std::string header;
    putLittleEndian(header, 0);
    putLittleEndian(header, static_cast<uint32_t>(plainArchive.size()));
    putLittleEndian(header, static_cast<uint32_t>(packedSize));
    packed.replace(0, kPackedHeader, header);
    return packed;
}

} // namespace lang
