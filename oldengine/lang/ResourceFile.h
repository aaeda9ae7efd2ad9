#pragma once
#include "oldengine/lang/Object.h"
#include "oldengine/lang/ResourceArchiveFormat.h"
#include "oldengine/lang/String.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace lang {

// One item of the resource archive: a block of bytes.
class ResourceItem : public Object {
public:
    virtual const char* getData() const = 0;
    virtual int32_t getSize() const = 0;
    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "ResourceItem"; }
};

// An item of an archive file; its bytes are read on demand.
class FileItem : public ResourceItem {
public:
    FileItem(uint32_t offset, uint32_t size) : m_offset(offset), m_size(size) {}

    const char* getData() const override { return m_data.get(); }
    int32_t getSize() const override { return static_cast<int32_t>(m_size); }
    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "FileItem"; }

private:
    friend class ResourceFileHeader;
    bool isLoaded() const { return m_data != nullptr; }

    std::unique_ptr<char[]> m_data; // null until loaded
    uint32_t m_offset;
    uint32_t m_size;
};

// One open archive: its index in memory, item bytes read when asked for.
// A packed (".zin") archive is inflated into memory once, when opened.
class ResourceFileHeader : public Object {
public:
    // Reads the archive at path; throws "Error Opening " + path when it is
    // missing, unreadable or damaged.
    explicit ResourceFileHeader(const std::string& path);
    ~ResourceFileHeader() override;

    // The item with its bytes, with a reference for the caller, or null.
    // Cached: the indexed item itself keeps the bytes for later lookups;
    // uncached: a new item with its own copy, freed with it.
    FileItem* getItem(const String& name, bool cache);

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "ResourceFileHeader"; }

private:
    std::unique_ptr<ResourceArchiveSource> m_source;
    std::string m_block; // never interpreted, kept while open
    std::unordered_map<std::string, FileItem*> m_items;
};

// One container of the process-wide chain of resource archives. Every name
// written "+name" in code and data names an item found through the chain.
class ResourceFile : public Object {
public:
    // Opens the archive named, taken relative to the program's folder (so a
    // bare name is the file beside the program), and adds it to the chain: the first becomes the chain head, later ones
    // go to its end. Throws "Error Opening " and the path when it fails; then
    // nothing is added.
    static void open(const String& name);
    // The chain head, or null; no reference is passed.
    static ResourceFile* getGlobal();
    // Releases the chain head and with it the whole chain.
    static void releaseGlobal();

    explicit ResourceFile(const String& name);
    ~ResourceFile() override;

    // The item named, looked up from this container along the chain, with a
    // reference for the caller; null when absent.
    ResourceItem* getItem(const String& name, bool cache);

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "ResourceFile"; }

private:
    ResourceFileHeader* m_header = nullptr;
    ResourceFile* m_next = nullptr;
};

} // namespace lang
