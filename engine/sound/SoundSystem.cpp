/*
 * Keeps one shared kit pointer behind a lock and hands out copies of it, so a kit withdrawn during
 * a call on another thread lives until that call lets go.
 */
#include "engine/sound/SoundSystem.h"

#include "platform/soundkit/SoundKit.h"

#include <mutex>

namespace Vantor {
namespace {

std::mutex& kitLock()
{
    static std::mutex lock;
    return lock;
}

std::shared_ptr<platform::SoundKit>& currentKit()
{
    static std::shared_ptr<platform::SoundKit> kit;
    return kit;
}

} // namespace

std::shared_ptr<platform::SoundKit> soundKit()
{
    std::lock_guard<std::mutex> hold(kitLock());
    return currentKit();
}

void setSoundKit(std::shared_ptr<platform::SoundKit> kit)
{
    std::lock_guard<std::mutex> hold(kitLock());
    currentKit() = std::move(kit);
}

} // namespace Vantor
