#pragma once
#include "engine/frame/core/BaseObject.h"
#include "engine/frame/resources/ResourceObject.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Vantor {

class LuaVar;
class PropertyNode;
class ResourceManager;

// A named group of resources loaded together. Resources keep the order in
// which they were added, which is the order the loader takes them in.
class ResourceSection : public BaseObject {
public:
    ResourceSection() = default;
    ~ResourceSection() override = default;

    // "name", "ondemand" (in the Nookery5 form "auto" instead), and every
    // child node as one resource made by the object factory from the node's
    // type; the node's name names it.
    virtual void readProperties(const PropertyNode* node);
    // "name", "ondemand" (or "auto", as above) and "items", whose tables
    // carry "id" and "class".
    virtual void readLua(const LuaVar& table);

    // A resource already under that name is replaced in its place.
    void addResource(const std::string& name, ResourcePtr resource);
    bool hasResource(const std::string& name) const;
    ResourcePtr resource(const std::string& name) const;

    int getTotalSize() const;
    int getLoadedSize() const;
    // Always for an on-demand section; else when every resource has loaded
    // (an empty section has).
    bool isLoaded() const;
    // A resource whose load has not run, null when none. The search starts
    // where the last one was found and goes round: resources load in their
    // order, so a loader pass walks no list of those already loaded (a data
    // file may give a section very many), and one unloaded again is found
    // on the way round.
    ResourcePtr firstUnloaded() const;
    void prepareLoad(ResourceManager* manager);
    // Adds bytes to what the section's resources decoded since it was last
    // unloaded when room (what is left of the manager's budget) holds them;
    // else nothing is added and false comes back, logged once until
    // forgetBytes. A resource loads once between two unloads of its section
    // (the only way back to unloaded), so the sum bounds what the section
    // holds.
    bool takeBytes(std::int64_t bytes, std::int64_t room, std::int64_t budget, const std::string& file);
    // The section's resources were unloaded, or the section left its
    // manager: what they had decoded, now given back.
    std::int64_t forgetBytes();
    const std::vector<std::pair<std::string, ResourcePtr>>& resources() const { return m_resources; }

    const std::string& name() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    bool onDemand() const { return m_onDemand; }
    void setOnDemand(bool value) { m_onDemand = value; }
    // Loaded in the background as soon as its resource file is read, after
    // every section asked for by name.
    bool autoLoad() const { return m_autoLoad; }
    void setAutoLoad(bool value) { m_autoLoad = value; }

private:
    // Keeps a made object when it is a resource; anything else is logged.
    void addMade(const std::string& name, const std::shared_ptr<BaseObject>& made);

    std::vector<std::pair<std::string, ResourcePtr>> m_resources;
    std::unordered_map<std::string, std::size_t> m_index;
    // Where firstUnloaded last found one; a hint only, so either thread may
    // move it.
    mutable std::atomic<std::size_t> m_searchFrom{0};
    std::int64_t m_bytesTaken = 0;
    bool m_bytesRefused = false;
    std::string m_name;
    bool m_onDemand = false;
    bool m_autoLoad = false;
};

using ResourceSectionPtr = std::shared_ptr<ResourceSection>;

} // namespace Vantor
