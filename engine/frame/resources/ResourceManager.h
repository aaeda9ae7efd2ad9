#pragma once
#include "engine/frame/core/Mutex.h"
#include "engine/frame/core/VtThread.h"
#include "engine/frame/resources/Loader.h"
#include "engine/frame/resources/ResourceSection.h"
#include "engine/frame/resources/SectionQueue.h"
#include "engine/frame/runtime/iMessageListener.h"
#include "platform/system/SharedByBytes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Vantor {

class Image;
class LuaState;
class Mask;
class ParticleLibrary;
class SoundStream;

// Knows every resource of the game by section and name, and is its own
// loader thread: sections asked for by name are queued and loaded one
// resource per pass, the oldest first. A lookup of a resource that has not
// loaded yet loads it at once on the calling thread, under the same lock.
class ResourceManager : public VtThread, public iMessageListener, public std::enable_shared_from_this<ResourceManager> {
public:
    static constexpr int kIdlePauseMs = 10;
    // The bytes the sections may decode into pictures and sounds between
    // them, each section's given back when it is unloaded, removed or
    // replaced: 512 M pixels of 32-bit colour, far more than any game's data
    // holds at once, while a short resource file naming one picture or sound
    // many times, in one section or in many, cannot exhaust the memory.
    static constexpr std::int64_t kMaxDecodedBytes = std::int64_t(2) * 1024 * 1024 * 1024;

    // Starts the loader (idle) and, with a Lua state, binds
    // vtx.clearLoadProgress, vtx.startLoading and vtx.waitingFor to this
    // manager.
    explicit ResourceManager(std::shared_ptr<LuaState> lua = nullptr);
    ~ResourceManager() override;

    void onMessage(const Message&) override {}

    // Resource files are read in the order they were added.
    void addResourceFile(const std::string& file);
    // Reads every resource file and adds the sections of its "Sections"; in
    // the Nookery5 form sections marked "auto" are queued for loading in
    // the background.
    virtual void loadResourceFiles();
    // A section of the same name is replaced.
    void addSection(const ResourceSectionPtr& section);
    bool hasSection(const std::string& name) const;
    ResourceSectionPtr section(const std::string& name) const;

    // True while the section is queued or was just queued, false once it is
    // loaded (on-demand sections always are) and for unknown names, so a
    // caller may poll it until it answers false.
    bool startLoading(const std::string& name);
    bool startLoadingLua(const std::string& name) { return startLoading(name); }
    // No queued section left; false while the loader does not run.
    bool isLoadingDone();
    // Polls isLoadingDone, sleeping between the polls, while the loader
    // runs; returns at once when it does not.
    void waitForLoading(int ms);
    // The share of what was queued since the last clear that has loaded;
    // 1 when nothing is queued.
    float getLoadProgress() const;
    // Empties the queue and its totals; nothing is unloaded. Background
    // loading goes on.
    void clearLoadProgress();

    void unloadSection(const std::string& name);
    void removeSection(const std::string& name, bool unload);

    // The shared decoder for the same file when one is alive, else loader.
    std::shared_ptr<Loader> addLoader(const std::shared_ptr<Loader>& loader);
    void pruneLoaders();
    size_t loaderCount() const;

    // The resource when it has loaded without error; a resource that has
    // not loaded yet is loaded now.
    ResourcePtr findResource(const std::string& section, const std::string& name);
    // A name some section holds whole, else "section:name".
    ResourcePtr findResource(const std::string& fullName);
    std::shared_ptr<BaseObject> getResourceObject(const std::string& section, const std::string& name);
    std::shared_ptr<BaseObject> getResourceObject(const std::string& fullName);
    // The loaded object taken as T; empty when it is another class.
    template <class T>
    std::shared_ptr<T> getObjectAs(const std::string& section, const std::string& name)
    {
        return std::dynamic_pointer_cast<T>(getResourceObject(section, name));
    }
    std::shared_ptr<SoundStream> getSoundStream(const std::string& section, const std::string& name);
    // The first image of an image resource (by full name, or by section and
    // name) and a mask resource; empty when unknown, failed or of another
    // type. Images and masks are drawing's: the drawing library (media)
    // defines these three, so only code that links it calls them.
    std::shared_ptr<Image> getImage(const std::string& fullName);
    std::shared_ptr<Image> getImage(const std::string& section, const std::string& name);
    std::shared_ptr<Mask> getMask(const std::string& section, const std::string& name);
    // The particle library of a particle resource; empty when unknown,
    // failed or of another type. Defined by the scene layer, which holds
    // particle effects.
    std::shared_ptr<ParticleLibrary> getParticleLibrary(const std::string& section, const std::string& name);

    // Charges what the resource loading now decodes to its section; false,
    // with one log line per section, past the budget of all sections.
    // Always true outside a section's load.
    bool takeSectionBytes(std::int64_t bytes, const std::string& file);
    void setDecodedByteBudget(std::int64_t bytes);

    // What read makes of the file (one reading per type T), made once while
    // anything holds it: a short resource file may name one large file
    // (sync points, a font description) for thousands of resources, and each
    // would read it again for seconds and hold its own copy. Read under the
    // lock, so a reading may load further resources of the manager.
    template <typename T>
    std::shared_ptr<const T> sharedReading(const std::string& file, int archiveMode, const std::function<T()>& read)
    {
        return std::static_pointer_cast<const T>(
            sharedReading(typeid(T), file, archiveMode, [&read]() -> std::shared_ptr<const void> {
                return std::make_shared<const T>(read());
            }));
    }

    Mutex* lock() const { return m_lock.get(); }

protected:
    int run() override;

private:
    // Drops the names of loaded sections from the front of the queue,
    // counting them loaded; the first section left, or null. A section
    // that loaded behind the front leaves when it reaches it: until then
    // its loaded size counts in the progress all the same. One pass over
    // the whole queue for each resource loaded would make many queued
    // sections load in time that grows with the square of their number.
    ResourceSectionPtr pruneQueue();
    // The first background section that is not loaded yet, dropping the
    // loaded ones; background sections count in no progress.
    ResourceSectionPtr pruneBackground();
    // The first section of the queue that is not loaded, dropping the names
    // before it; each dropped loaded section adds its size to loaded, when
    // given.
    ResourceSectionPtr firstUnloadedSection(SectionQueue& queue, int* loaded);
    void removeFromQueues(const std::string& name);
    void bindLua(bool bind);
    // Loads a resource of the section, which what it decodes is charged to.
    void loadIn(const ResourceSectionPtr& section, ResourceObject& resource);
    // Takes what the section's resources decoded off the sections' sum.
    void giveBack(ResourceSection& section);

    std::unique_ptr<Mutex> m_lock;
    std::map<std::string, ResourceSectionPtr> m_sections;
    std::vector<std::string> m_resourceFiles;
    SectionQueue m_loadQueue;
    SectionQueue m_backgroundQueue;
    std::vector<std::weak_ptr<Loader>> m_loaders;
    std::shared_ptr<const void> sharedReading(std::type_index type, const std::string& file, int archiveMode,
                                              const std::function<std::shared_ptr<const void>()>& read);

    // By type, archive mode and file.
    platform::SharedByBytes<void> m_readings;
    int m_queuedTotal = 0;
    int m_loadedTotal = 0;
    std::weak_ptr<LuaState> m_lua;
    std::int64_t m_decodedByteBudget = kMaxDecodedBytes;
    // What the sections' resources decoded between them, under the lock.
    std::int64_t m_decodedBytes = 0;
    // The section whose resource is loading, under the lock.
    ResourceSection* m_loadingSection = nullptr;
};

} // namespace Vantor
