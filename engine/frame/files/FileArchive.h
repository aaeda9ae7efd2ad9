#pragma once
#include "engine/frame/core/MemoryBuffer.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vantor {

// Archive modes are bit sets.
enum ArchiveMode : int {
    ModeDefault = 1, // use the engine-wide defaultArchiveMode instead of the other bits
    ModeZip = 2, // read files as entries of the application's zip archive
    ModeScrambled = 4, // content scrambled, stored under the name plus ".!"
};

// The directory record of the current zip entry.
struct EntryInfo {
    uint32_t versionMadeBy = 0;
    uint32_t versionNeeded = 0;
    uint32_t flags = 0;
    uint32_t compressionMethod = 0;
    uint32_t dosDate = 0;
    uint32_t crc = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    uint32_t internalAttributes = 0;
    uint32_t externalAttributes = 0;
    std::string name;
};

// Reads entries of the zip data archive ("data.dat"). Opened on the first
// lookup and kept open; a read error closes it and the next lookup opens it
// again. One entry is open at a time: threads sharing an archive hold lock()
// around a whole locate-open-read-close sequence.
class FileArchive {
public:
    // An empty file name picks "data.dat" in the data folder when it exists,
    // and then adds ModeZip to the mode.
    FileArchive(const std::string& fileName, int mode);
    virtual ~FileArchive();
    FileArchive(const FileArchive&) = delete;
    FileArchive& operator=(const FileArchive&) = delete;

    virtual void addName(const std::string& text);
    virtual void setFileName(const std::string& name);
    virtual const std::string& getFileName() const;
    virtual void open();
    virtual void close();
    virtual bool firstEntry();
    virtual bool nextEntry();
    // Finds an entry by name, ignoring ASCII letter case; it becomes current.
    virtual bool locateEntry(const std::string& name);
    virtual bool openEntryByName(const std::string& name);
    virtual bool openEntry();
    virtual bool readEntryInfo();
    // False when the entry was damaged (its checksum did not match); the
    // archive is closed then.
    virtual bool closeEntry();
    virtual const EntryInfo& entryInfo() const;
    // The next byte, or -1 at the end or on an error.
    virtual int readByte();
    // Bytes read, 0 at the end, negative on an error (which closes the archive).
    virtual int read(unsigned char* buffer, std::size_t count);
    // The whole open entry into buffer; the bytes read or a negative error.
    virtual long readWholeEntry(MemoryBuffer_t& buffer);
    virtual bool atEnd() const;
    virtual bool isOpen() const;
    virtual bool isEntryOpen() const;

    int mode() const { return m_mode; }
    std::mutex& lock() { return m_lock; }

private:
    // Where an entry's directory record is, for jumping to it by name.
    struct EntryPosition {
        uint64_t directoryOffset;
        uint64_t index;
    };
    void buildIndex();

    std::vector<std::string> m_names;
    std::string m_fileName;
    int m_mode;
    void* m_zip = nullptr;
    bool m_isOpen = false;
    bool m_isEntryOpen = false;
    EntryInfo m_entryInfo;
    // Entry positions by lower-case name, made once per opening: searching
    // the directory entry by entry on every load grows with the square of
    // the number of files a game reads.
    std::unordered_map<std::string, EntryPosition> m_index;
    bool m_indexed = false;
    std::mutex m_lock;
};

} // namespace Vantor
