#pragma once

namespace sprite {
class SpriteBase;
}
namespace window {
class Receiver;
}

namespace larder2 {

// When the sprite's running tween or animation ends, the listener receives
// the command.
void notifyOnCompletion(sprite::SpriteBase* sprite, window::Receiver* listener, const char* command);

} // namespace larder2
