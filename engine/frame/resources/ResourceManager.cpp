/*
 * Keeps the game's sections by name and loads their resources, either on its own thread in run()
 * or at once on the thread that looks one up. startLoading() queues a section, and run() takes one
 * resource per pass, from the load queue first and from the background queue when that has nothing
 * left. Both ways end in loadIn(), which notes the section so that takeSectionBytes() can charge
 * decoded bytes to it. One mutex guards sections, queues and sums; methods holding it call others
 * that lock it again, so it must allow relocking by the same thread.
 */
#include "engine/frame/resources/ResourceManager.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/data/PropertyStore.h"
#include "engine/frame/data/PropertyVector.h"
#include "engine/frame/lua/LuaBinding.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/resources/SoundStream.h"
#include "platform/system/Clock.h"

#include <algorithm>

namespace Vantor {

namespace {

// The Nookery5 form labels the lock with the game id.
std::string resourceLockName()
{
    // The name is built once, while the manager is constructed: without an application at that
    // moment the plain name below is used even in this variant.
    if (engineVariant() == EngineVariant::Nookery5 && gApplication)
        return "Vantor::ResourceManager::m_Mutex" + gApplication->gameId();
    return "Vantor::ResourceManager::m_MemberAccessMutex";
}

} // namespace
namespace {

// How long the destructor lets a load in progress finish before it insists.
constexpr uint64_t kStopWaitMs = 100;

} // namespace

ResourceManager::ResourceManager(std::shared_ptr<LuaState> lua) : m_lock(Mutex::create(resourceLockName())), m_lua(lua)
{
    // Started only in the body, when every member is initialised, because run() takes the lock and
    // reads the queues straight away.
    start();
    bindLua(true);
}

ResourceManager::~ResourceManager()
{
    // Scripts lose the functions first, so that none of them calls into a manager being torn down.
    bindLua(false);
    requestStop();
    yield();
    waitFor(kStopWaitMs);
    // run() uses the members below: it must be over before they go.
    kill();
}

void ResourceManager::bindLua(bool bind)
{
    // Held weakly, so the manager does not keep the Lua state alive; once the state is gone there
    // is nothing left to unbind.
    auto lua = m_lua.lock();
    if (!lua || !lua->interpreter())
        return;
    // Has to list each field bound below: a name left out would stay bound to a destroyed manager.
    static const char* const kFunctions[] = {"clearLoadProgress", "startLoading", "waitingFor"};
    if (!bind) {
        lua->unbindVtxFunctions(kFunctions, this);
        return;
    }
    LuaVar table = lua->vtxTable().get();
    table.field("clearLoadProgress").bindMember(&ResourceManager::clearLoadProgress, this);
    table.field("startLoading").bindMember(&ResourceManager::startLoadingLua, this);
    // Bound to the same function as startLoading, so asking whether a section is still awaited
    // also queues it if it was not queued yet.
    table.field("waitingFor").bindMember(&ResourceManager::startLoadingLua, this);
}

void ResourceManager::addResourceFile(const std::string& file)
{
    MutexLock hold(m_lock.get());
    m_resourceFiles.push_back(file);
}

void ResourceManager::loadResourceFiles()
{
    // The files are parsed under the lock, but the sections are made after it is released, so the
    // loader thread and lookups can run in between.
    std::vector<PropertyStorePtr> roots;
    {
        MutexLock hold(m_lock.get());
        for (const std::string& file : m_resourceFiles) {
            auto store = std::make_shared<PropertyStore>(file);
            // Values keep their spaces and line breaks.
            store->setCondenseWhiteSpace(false);
            // A file that is missing or does not parse has no "Sections".
            store->loadFile(file);
            roots.push_back(store);
        }
    }
    // Without an application there is no factory, and each element of "Sections" then ends in the
    // log line below.
    auto factory = gApplication ? gApplication->objectFactory() : nullptr;
    for (const PropertyStorePtr& root : roots) {
        auto sections = root->getVector("Sections");
        if (!sections)
            continue;
        for (const PropertyPtr& element : sections->elements()) {
            // Only nodes name a section class; values are not offered to the factory.
            bool isNode = element && element->kind() == PropertyKind::Node;
            auto section = std::dynamic_pointer_cast<ResourceSection>(factory && isNode ? factory->createShared(element)
                                                                                        : nullptr);
            if (section)
                addSection(section);
            const bool background = engineVariant() == EngineVariant::Nookery5;
            if (section && background && section->autoLoad() && !section->isLoaded()) {
                // Preparing and queueing happen under one lock, so the loader thread cannot meet
                // the name before the section is prepared.
                MutexLock hold(m_lock.get());
                section->prepareLoad(this);
                m_backgroundQueue.push(section->name());
                yield();
            } else if (!section)
                log("ResourceManager: an element of \"Sections\" in %s is not a section\n", root->fileName().c_str());
        }
    }
}

void ResourceManager::addSection(const ResourceSectionPtr& section)
{
    if (!section)
        return;
    MutexLock hold(m_lock.get());
    // operator[] may create an empty entry, but it is filled before the lock is released, so no
    // other thread sees a null section.
    ResourceSectionPtr& held = m_sections[section->name()];
    // A replaced section gives its decoded bytes back to the budget; adding the same section again
    // must not, as its resources still count. The queues hold names, so a queued name now leads to
    // the new section.
    if (held && held != section)
        giveBack(*held);
    held = section;
}

bool ResourceManager::hasSection(const std::string& name) const
{
    MutexLock hold(m_lock.get());
    return m_sections.count(name) != 0;
}

ResourceSectionPtr ResourceManager::section(const std::string& name) const
{
    MutexLock hold(m_lock.get());
    auto found = m_sections.find(name);
    return found == m_sections.end() ? nullptr : found->second;
}

bool ResourceManager::startLoading(const std::string& name)
{
    MutexLock hold(m_lock.get());
    // find, never operator[]: an unknown name must leave no entry behind
    // for the full-name walk, and answers false so that no caller polls it
    // for ever.
    auto found = m_sections.find(name);
    if (found == m_sections.end() || found->second->isLoaded())
        return false;
    // Repeated polling must not add the size again: a section of size 40 asked for a hundred times
    // raises m_queuedTotal by 40 once. Only the load queue is checked, so a section waiting in the
    // background queue can be moved ahead this way.
    if (m_loadQueue.contains(name))
        return true;
    found->second->prepareLoad(this);
    yield();
    m_loadQueue.push(name);
    // The same getTotalSize() is added to m_loadedTotal when the loaded section leaves the queue,
    // which brings the progress to 1.
    m_queuedTotal += found->second->getTotalSize();
    return true;
}

bool ResourceManager::isLoadingDone()
{
    yield();
    if (!isRunning())
        return false;
    MutexLock hold(m_lock.get());
    // The question itself drops loaded sections from the front of the queue and adds their sizes
    // to m_loadedTotal.
    return !pruneQueue();
}

void ResourceManager::waitForLoading(int ms)
{
    // Without the loader thread (it could not be started, or was stopped)
    // nothing would ever empty the queue, and the game would stand still
    // here: what is queued then loads when it is looked up.
    while (isRunning() && !isLoadingDone())
        platform::sleepMs(static_cast<uint32_t>(ms));
}

float ResourceManager::getLoadProgress() const
{
    MutexLock hold(m_lock.get());
    if (m_queuedTotal <= 0)
        return 1.0f;
    // Sections that left the queue are counted in m_loadedTotal, those still in it by what they
    // have loaded so far. With A (30) finished and dropped and 20 of B's 50 loaded, the result is
    // (30 + 20) / 80 = 0.625.
    int loaded = m_loadedTotal;
    for (const std::string& name : m_loadQueue) {
        auto found = m_sections.find(name);
        if (found != m_sections.end())
            loaded += found->second->getLoadedSize();
    }
    return static_cast<float>(static_cast<double>(loaded) / m_queuedTotal);
}

void ResourceManager::clearLoadProgress()
{
    MutexLock hold(m_lock.get());
    // The totals and the queue are cleared together: a name left in the queue would later add its
    // size to m_loadedTotal without being part of m_queuedTotal.
    m_queuedTotal = 0;
    m_loadedTotal = 0;
    m_loadQueue.clear();
}

ResourceSectionPtr ResourceManager::pruneQueue() { return firstUnloadedSection(m_loadQueue, &m_loadedTotal); }

ResourceSectionPtr ResourceManager::pruneBackground() { return firstUnloadedSection(m_backgroundQueue, nullptr); }

ResourceSectionPtr ResourceManager::firstUnloadedSection(SectionQueue& queue, int* loaded)
{
    MutexLock hold(m_lock.get());
    while (!queue.empty()) {
        // The section returned stays at the front until it has loaded, so each pass finds it
        // again. For a loaded A of size 30, an X that was removed and a half loaded B, A is
        // dropped and adds 30, X is dropped without counting, and B is returned.
        auto found = m_sections.find(queue.front());
        if (found != m_sections.end()) {
            if (!found->second->isLoaded())
                return found->second;
            if (loaded)
                *loaded += found->second->getTotalSize();
        }
        queue.popFront();
    }
    return nullptr;
}

void ResourceManager::removeFromQueues(const std::string& name)
{
    // Takes no lock of its own; the callers hold it.
    m_loadQueue.remove(name);
    m_backgroundQueue.remove(name);
}

void ResourceManager::unloadSection(const std::string& name)
{
    MutexLock hold(m_lock.get());
    // Must come before the unloading, or the loader thread would find the section unloaded in a
    // queue and load it again.
    removeFromQueues(name);
    auto found = m_sections.find(name);
    if (found == m_sections.end())
        return;
    for (const auto& entry : found->second->resources()) {
        if (entry.second->isLoaded())
            entry.second->unload();
    }
    giveBack(*found->second);
}

void ResourceManager::removeSection(const std::string& name, bool unload)
{
    MutexLock hold(m_lock.get());
    removeFromQueues(name);
    auto found = m_sections.find(name);
    if (found == m_sections.end())
        return;
    // unloadSection() erases nothing from m_sections, so found stays valid. It also gives the
    // bytes back, so the call below relies on forgetBytes() having nothing left to report the
    // second time. Without unload the resources stay loaded for whoever holds them, yet no longer
    // count against the budget.
    if (unload)
        unloadSection(name);
    giveBack(*found->second);
    m_sections.erase(found);
}

std::shared_ptr<Loader> ResourceManager::addLoader(const std::shared_ptr<Loader>& loader)
{
    if (!loader)
        return loader;
    MutexLock hold(m_lock.get());
    for (const auto& entry : m_loaders) {
        // The list holds loaders weakly and does not keep them alive. Callers have to go on with
        // the returned loader, which may not be the one they passed in.
        auto live = entry.lock();
        if (live && live->isSameAs(*loader))
            return live;
    }
    m_loaders.push_back(loader);
    return loader;
}

void ResourceManager::pruneLoaders()
{
    MutexLock hold(m_lock.get());
    m_loaders.erase(
        std::remove_if(m_loaders.begin(), m_loaders.end(), [](const auto& entry) { return entry.expired(); }),
        m_loaders.end());
}

size_t ResourceManager::loaderCount() const
{
    MutexLock hold(m_lock.get());
    return m_loaders.size();
}

ResourcePtr ResourceManager::findResource(const std::string& section, const std::string& name)
{
    MutexLock hold(m_lock.get());
    auto found = m_sections.find(section);
    if (found == m_sections.end())
        return nullptr;
    ResourcePtr resource = found->second->resource(name);
    if (!resource)
        return nullptr;
    // The load runs on the calling thread with the lock held, so other lookups and the loader
    // thread wait until it is over.
    if (!resource->isLoaded())
        loadIn(found->second, *resource);
    return resource->state() == ResourceObject::kNone ? resource : nullptr;
}

ResourcePtr ResourceManager::findResource(const std::string& fullName)
{
    std::string candidate;
    {
        MutexLock hold(m_lock.get());
        // The loop does not stop at the first match: if "Game" and "Menu" both hold the name,
        // "Menu" wins, being later in the map's order.
        for (const auto& entry : m_sections) {
            if (entry.second->hasResource(fullName))
                candidate = entry.first;
        }
    }
    // The lock is free again here; a section removed in the meantime simply gives null.
    if (!candidate.empty())
        return findResource(candidate, fullName);
    // Only the first colon splits: "Menu:a:b" asks section "Menu" for "a:b".
    const size_t colon = fullName.find(':');
    if (colon == std::string::npos)
        return nullptr;
    return findResource(fullName.substr(0, colon), fullName.substr(colon + 1));
}

std::shared_ptr<BaseObject> ResourceManager::getResourceObject(const std::string& section, const std::string& name)
{
    ResourcePtr resource = findResource(section, name);
    return resource ? resource->getObject() : nullptr;
}

std::shared_ptr<BaseObject> ResourceManager::getResourceObject(const std::string& fullName)
{
    ResourcePtr resource = findResource(fullName);
    return resource ? resource->getObject() : nullptr;
}

std::shared_ptr<SoundStream> ResourceManager::getSoundStream(const std::string& section, const std::string& name)
{
    return getObjectAs<SoundStream>(section, name);
}

void ResourceManager::loadIn(const ResourceSectionPtr& section, ResourceObject& resource)
{
    MutexLock hold(m_lock.get());
    // Held so that a section removed while its resource loads outlives the
    // load.
    ResourceSectionPtr loading = section;
    // Loads can nest when a resource looks up another one while loading. If one in A loads one in
    // B, B is charged during the inner load, and restoring outer makes A pay again for the rest.
    ResourceSection* outer = m_loadingSection;
    m_loadingSection = loading.get();
    resource.load(this);
    m_loadingSection = outer;
}

void ResourceManager::setDecodedByteBudget(std::int64_t bytes)
{
    MutexLock hold(m_lock.get());
    // Applies to later charges only; lowering it unloads nothing that is already decoded.
    m_decodedByteBudget = bytes;
}

bool ResourceManager::takeSectionBytes(std::int64_t bytes, const std::string& file)
{
    MutexLock hold(m_lock.get());
    if (!m_loadingSection)
        return true;
    // The section gets what is left for all sections together: with a budget of 100 and 70 already
    // charged that is 30. The sum below grows only on success, so giveBack() can later subtract
    // just what was added.
    if (!m_loadingSection->takeBytes(bytes, m_decodedByteBudget - m_decodedBytes, m_decodedByteBudget, file))
        return false;
    m_decodedBytes += bytes;
    return true;
}

// The separators in the key keep mode 1 with file "2.xml" apart from mode 12 with file ".xml";
// joined directly, both would end in "12.xml".
std::shared_ptr<const void> ResourceManager::sharedReading(std::type_index type, const std::string& file,
                                                          int archiveMode,
                                                          const std::function<std::shared_ptr<const void>()>& read)
{
    MutexLock hold(m_lock.get());
    // The type's name holds no NUL, nor does the mode's number: the key
    // splits one way only.
    const std::string key = std::string(type.name()) + '\0' + std::to_string(archiveMode) + '\0' + file;
    return m_readings.get(key, read);
}

// The caller must hold the lock, since m_decodedBytes is changed here without taking it.
void ResourceManager::giveBack(ResourceSection& section) { m_decodedBytes -= section.forgetBytes(); }

int ResourceManager::run()
{
    while (!stopRequested()) {
        {
            MutexLock hold(m_lock.get());
            // Sections asked for by name go first; the background queue gets a turn only when no
            // unloaded one is left among them. Both are asked anew on each pass, so a request made
            // during background loading takes over after the current resource.
            ResourceSectionPtr next = m_loadQueue.empty() ? nullptr : pruneQueue();
            if (!next)
                next = pruneBackground();
            ResourcePtr resource = next ? next->firstUnloaded() : nullptr;
            if (resource) {
                loadIn(next, *resource);
            } else {
                // Expired loaders are swept only on passes that found nothing to load.
                pruneLoaders();
                setValue(kIdlePauseMs);
            }
        }
        // Outside the block that holds the lock, so lookups on other threads do not have to wait
        // out the pause.
        sleepWhilePaused();
    }
    return 0;
}

} // namespace Vantor
