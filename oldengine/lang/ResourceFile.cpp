#include "oldengine/lang/ResourceFile.h"

#include "oldengine/lang/Exception.h"
#include "oldengine/lang/ObjectLock.h"
#include "platform/system/DebugLog.h"
#include "platform/system/Folders.h"

#include <filesystem>

namespace lang {
namespace {

// Set up on the main thread during start-up and only read afterwards.
ResourceFile* chainHead = nullptr;

[[noreturn]] void throwOpening(const std::string& path)
{
    throw new Exception((String("Error Opening ") + path.c_str()));
}

// Only the program's own folder is searched: an archive found in a system
// folder or along the PATH could be anyone's.
std::string findBesideProgram(const String& name)
{
    std::filesystem::path path = platform::programFolder() / name.c_str();
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) ? path.string() : std::string();
}

} // namespace

bool ResourceItem::isInstanceOf(const char* className) const
{
    return isClassName(className, "ResourceItem") || Object::isInstanceOf(className);
}

bool FileItem::isInstanceOf(const char* className) const
{
    return isClassName(className, "FileItem") || ResourceItem::isInstanceOf(className);
}

ResourceFileHeader::ResourceFileHeader(const std::string& path)
{
    m_source = openResourceArchive(path);
    std::optional<ResourceArchiveIndex> index;
    if (m_source)
        index = readResourceArchiveIndex(*m_source);
    if (!index)
        throwOpening(path);
    m_block = std::move(index->block);
    for (const ResourceArchiveEntry& entry : index->entries) {
        FileItem*& slot = m_items[entry.name];
        lang::release(slot); // a later entry of the same name shadows the earlier
        slot = new FileItem(entry.offset, entry.size);
    }
}

ResourceFileHeader::~ResourceFileHeader()
{
    for (auto& [name, item] : m_items)
        item->release();
}

FileItem* ResourceFileHeader::getItem(const String& name, bool cache)
{
    ObjectLock guard(this, true);
    auto found = m_items.find(std::string(name.c_str(), static_cast<std::size_t>(name.length())));
    if (found == m_items.end())
        return nullptr;
    FileItem* indexed = found->second;
    if (indexed->isLoaded()) {
        indexed->addRef();
        return indexed;
    }
    FileItem* item = cache ? indexed : new FileItem(indexed->m_offset, indexed->m_size);
    if (cache)
        item->addRef();
    // One byte more than asked for, so that an empty item has data too.
    auto bytes = std::make_unique<char[]>(static_cast<std::size_t>(item->m_size) + 1);
    if (!m_source->readAt(item->m_offset, bytes.get(), item->m_size)) {
        platform::debugLog(std::string("resource item unreadable: ") + name.c_str());
        item->release();
        return nullptr;
    }
    item->m_data = std::move(bytes);
    return item;
}

bool ResourceFileHeader::isInstanceOf(const char* className) const
{
    return isClassName(className, "ResourceFileHeader") || Object::isInstanceOf(className);
}

ResourceFile::ResourceFile(const String& name)
{
    std::string path = findBesideProgram(name);
    if (path.empty())
        throwOpening(path);
    m_header = new ResourceFileHeader(path);
}

ResourceFile::~ResourceFile()
{
    lang::release(m_header);
    lang::release(m_next);
}

void ResourceFile::open(const String& name)
{
    auto* container = new ResourceFile(name);
    if (!chainHead) {
        chainHead = container;
        return;
    }
    ResourceFile* last = chainHead;
    while (last->m_next)
        last = last->m_next;
    last->m_next = container;
}

ResourceFile* ResourceFile::getGlobal() { return chainHead; }

void ResourceFile::releaseGlobal() { lang::release(chainHead); }

ResourceItem* ResourceFile::getItem(const String& name, bool cache)
{
    // Every container is an archive, and a miss in an archive ends the
    // lookup: the containers after it are never asked.
    return m_header->getItem(name, cache);
}

bool ResourceFile::isInstanceOf(const char* className) const
{
    return isClassName(className, "ResourceFile") || Object::isInstanceOf(className);
}

} // namespace lang
