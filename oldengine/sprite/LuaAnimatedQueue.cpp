#include "oldengine/sprite/LuaAnimatedQueue.h"

#include "oldengine/sprite/SpriteBase.h"
#include "oldengine/util/Vector.h"

namespace sprite {

namespace {

util::Vector& queue()
{
    static util::Vector* sprites = new util::Vector(10);
    return *sprites;
}

} // namespace

void addLuaAnimated(SpriteBase* sprite) { queue().addElement(sprite); }

void runLuaAnimated(int32_t frame)
{
    util::Vector& sprites = queue();
    // A script may queue sprites again (by updating them): those wait for
    // the next frame.
    const int32_t count = sprites.count();
    for (int32_t i = 0; i < count; ++i)
        static_cast<SpriteBase*>(sprites.elementAt(i))->runLuaNextFrame(frame);
    for (int32_t i = count - 1; i >= 0; --i)
        sprites.removeElementAt(i);
}

} // namespace sprite
