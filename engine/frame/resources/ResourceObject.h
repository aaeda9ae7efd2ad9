#pragma once
#include "engine/frame/core/BaseObject.h"
#include "engine/frame/core/ToStringable.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/files/FileArchive.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace Vantor {

class LuaVar;
class PropertyNode;
class ResourceManager;

// The base of every resource of a section: a file, how to read it, whether
// a load has run and how it ended. A resource that failed counts as loaded
// (it is not retried) and lookups of it yield nothing.
class ResourceObject : public BaseObject, public ToStringable {
public:
    // Load outcomes; kNone means no error.
    enum State : int {
        kNone = -1,
        kUnspecified = 0,
        kOutOfMemory = 1,
        kPrerequisites = 2,
        kFileNotFound = 3,
        kFilenameEmpty = 4,
        kInvalidFormat = 5,
        kSubResource = 6,
        kTooBig = 7,
    };

    ResourceObject() = default;
    ~ResourceObject() override = default;
    ResourceObject(const ResourceObject&) = delete;
    ResourceObject& operator=(const ResourceObject&) = delete;

    // "file" and "archive"; nothing without a node.
    virtual void readProperties(const PropertyNode* node);
    virtual void readLua(const LuaVar& table);
    // Called for every resource of a section that is queued; resources with
    // a shared decoder register it with the manager here.
    virtual void addLoaders(ResourceManager* manager);
    // Runs on the loader thread or, for a lookup, on the caller's, always
    // under the manager's lock. Every load ends with markLoaded.
    virtual void load(ResourceManager* manager) = 0;
    // The loaded object that lookups hand out.
    virtual std::shared_ptr<BaseObject> getObject() = 0;
    // Forgets the load so that a new request loads again.
    virtual void unload();
    // Both name the same non-empty file.
    virtual bool isSameFile(const ResourceObject& other) const;
    // The quoted file, " Loaded." when loaded, and the error with its code.
    virtual std::string stateText() const;
    virtual void markLoaded() { m_loaded = true; }
    virtual void setState(int code) { m_error = code; }

    std::string toString() const override;

    static const char* errorText(int code);

    const std::string& file() const { return m_file; }
    // Stored normalised: "/" separators, lower case, no leading "/".
    void setFile(const std::string& file);
    int archiveMode() const { return m_archiveMode; }
    void setArchiveMode(int mode) { m_archiveMode = mode; }
    bool isLoaded() const { return m_loaded; }
    int state() const { return m_error; }
    int size() const { return m_size; }

protected:
    // The manager that loaded or queued this resource, woken by unload.
    void rememberManager(ResourceManager* manager);

private:
    std::string m_file;
    int m_archiveMode = ModeDefault;
    // Written under the manager's lock on either thread; read by anyone.
    std::atomic<bool> m_loaded{false};
    std::atomic<int> m_error{kNone};
    int m_size = 1;
    std::weak_ptr<ResourceManager> m_manager;
};

using ResourcePtr = std::shared_ptr<ResourceObject>;

// The shared factory of a resource class: a new object made by make, then
// filled by its reader.
template <class T>
class ResourceFactory : public SharedFactory {
public:
    explicit ResourceFactory(std::function<std::shared_ptr<T>()> make = [] { return std::make_shared<T>(); })
        : m_make(std::move(make))
    {
    }
    std::shared_ptr<BaseObject> createFromLua(const LuaVar& table) override
    {
        std::shared_ptr<T> object = m_make();
        object->readLua(table);
        return object;
    }
    std::shared_ptr<BaseObject> createFromProperty(const PropertyPtr& property) override
    {
        std::shared_ptr<T> object = m_make();
        object->readProperties(asPropertyNode(property));
        return object;
    }

private:
    std::function<std::shared_ptr<T>()> m_make;
};

} // namespace Vantor
