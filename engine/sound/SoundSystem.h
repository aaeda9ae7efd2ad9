#pragma once
#include <memory>

namespace platform {
class SoundKit;
} // namespace platform

namespace Vantor {

// The running sound kit, or null while sound is unavailable: the sound
// manager publishes the kit it starts and withdraws it when it goes. While
// there is none, every sound operation does nothing and answers its neutral
// result. Safe from any thread.
std::shared_ptr<platform::SoundKit> soundKit();
void setSoundKit(std::shared_ptr<platform::SoundKit> kit);

} // namespace Vantor
