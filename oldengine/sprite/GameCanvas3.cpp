/*
 * Fills and empties the canvas's data and keeps its sprite list and name table in step. setup
 * stores where to load from, load parses the manifest with a temporary loader, adopt takes
 * references on what that loader made, and loaded marks the canvas ready; a list file's load
 * finishes in loadedFromList instead. Both loads read the manifest name, so setup comes first.
 * Sprites are then found by name or index, and bringToFront changes list and table together under
 * the canvas's monitor.
 */
#include "oldengine/sprite/GameCanvas3.h"

#include "oldengine/lang/ObjectLock.h"
#include "oldengine/sprite/DataLoader.h"
#include "oldengine/sprite/ListFile.h"
#include "oldengine/sprite/SpriteBase.h"
#include "oldengine/sprite/TransitionBase.h"
#include "oldengine/sprite/User.h"
#include "oldengine/util/Hashtable.h"
#include "oldengine/window/Event.h"
#include "platform/system/FrameReport.h"

namespace sprite {

namespace {

// The old strings are released before copyFrom overwrites their pointers; each copied one then
// gets a reference of its own, as both arrays will release it.
void copyStrings(const lang::StringArray& from, lang::StringArray& to)
{
    to.releaseElements();
    to.copyFrom(from);
    for (int32_t i = 0; i < to.length(); ++i)
        if (to[i])
            to[i]->addRef();
}

} // namespace

GameCanvas3::GameCanvas3(Drive drive) : m_drive(drive), m_report(platform::FrameReport::fromEnvironment())
{
    bindLuaCanvas(this, this);
}

GameCanvas3::~GameCanvas3()
{
    // A script that kept the table finds no canvas from here on.
    unbindLuaCanvas(this);
    // Comes before the releases below because stopping still walks the sounds and ends the
    // threads. Inside a destructor the virtual calls reach this class's versions, not a derived
    // game's.
    stopAll();
    releaseSounds();
    strings.releaseElements();
    listStrings1.releaseElements();
    listStrings2.releaseElements();
    lang::release(user);
    lang::release(nameTable);
    lang::release(sprites);
    lang::release(screenTransition);
}

bool GameCanvas3::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "GameCanvas3") || Component::isInstanceOf(className);
}

std::atomic<bool> GameCanvas3::debugPaused{false};

bool GameCanvas3::isDebugPaused() { return debugPaused.load(); }

void GameCanvas3::setDebugPaused(bool paused) { debugPaused = paused; }

// ---- Set-up and loading

void GameCanvas3::setup(const lang::String& dataFolder, User* store, const lang::String& manifest, int32_t)
{
    folder = dataFolder;
    manifestName = manifest;
    // The new reference is taken before the old one is dropped, so passing the store already held
    // cannot destroy it in between.
    if (store)
        store->addRef();
    lang::release(user);
    user = store;
}

bool GameCanvas3::load()
{
    DataLoader loader(folder, this, user);
    itemCount = loader.countItems(manifestName);
    if (!loader.parse(manifestName))
        return false;
    adopt(loader);
    loaded(&loader);
    return true;
}

// The loader goes out of scope when load returns, so the canvas needs its own reference on
// everything it keeps.
void GameCanvas3::adopt(DataLoader& loader)
{
    lang::ObjectLock hold(this, true);
    copyStrings(loader.strings, strings);
    numbers.copyFrom(loader.numbers);
    releaseSounds();
    sounds.copyFrom(loader.sounds);
    for (int32_t i = 0; i < sounds.length(); ++i)
        if (sounds[i])
            sounds[i]->addRef();
    loader.sprites->addRef();
    lang::release(sprites);
    sprites = loader.sprites;
    loader.names->addRef();
    lang::release(nameTable);
    nameTable = loader.names;
}

void GameCanvas3::releaseSounds()
{
    sounds.releaseElements();
    sounds.setLength(0);
}

SpriteBase* GameCanvas3::createSprite(const lang::String&, lang::IntArray*, window::ImageArray*, DataLoader*)
{
    return nullptr;
}

void GameCanvas3::loaded(DataLoader*)
{
    dirty = true;
    loadDone = true;
}

void GameCanvas3::loadListFile(const lang::String& directory)
{
    loadDone = false;
    readListFile(directory, manifestName, {listStrings1, listStrings2, numbers, strings});
}

void GameCanvas3::loadedFromList(int32_t, lang::ObjectArray* clips)
{
    dirty = true;
    releaseSounds();
    if (clips) {
        sounds.copyFrom(*clips);
        for (int32_t i = 0; i < sounds.length(); ++i)
            if (sounds[i])
                sounds[i]->addRef();
    }
    listStrings1.releaseElements();
    listStrings1.setLength(0);
    listStrings2.releaseElements();
    loadDone = true;
}

// ---- Sprites

SpriteBase* GameCanvas3::sprite(const lang::String& spriteName)
{
    return nameTable ? static_cast<SpriteBase*>(nameTable->get(spriteName)) : nullptr;
}

SpriteBase* GameCanvas3::spriteAt(int32_t index)
{
    if (!sprites)
        return nullptr;
    // The bounds check, the lookup and the new reference share one hold of the list's monitor, so
    // a removal on another thread cannot come between them.
    lang::ObjectLock hold(sprites, true);
    if (index < 0 || index >= sprites->count())
        return nullptr;
    auto* found = static_cast<SpriteBase*>(sprites->get(index));
    if (found)
        found->addRef();
    return found;
}

void GameCanvas3::bringToFront(const lang::String& spriteName, SpriteBase* item, int32_t position)
{
    if (!item)
        return;
    lang::ObjectLock hold(this, true);
    if (!sprites)
        sprites = new util::Vector(10);
    if (!nameTable) {
        nameTable = new util::Hashtable;
        nameTable->setStringKeys(true);
    }
    // Leaving the table and the list can cost the item the references they held, so it is kept
    // until it is back in.
    lang::ObjectLock keep(item);
    // A later sprite may have taken the old name since: it keeps it.
    if (!item->name.isEmpty() && nameTable->get(item->name) == item)
        nameTable->remove(item->name);
    {
        lang::ObjectLock list(sprites, true);
        sprites->removeElement(item);
        // The count is taken after the removal. With A, B, C and A sent to position 2, two remain,
        // so A is inserted at the end, giving B, C, A; position 3 would append it.
        if (position < 0 || position > sprites->count())
            sprites->addElement(item);
        else
            sprites->insertElementAt(item, position);
    }
    item->name = spriteName;
    if (!spriteName.isEmpty())
        nameTable->put(spriteName, item);
}

} // namespace sprite
