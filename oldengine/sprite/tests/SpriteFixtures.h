#pragma once
#include "oldengine/lang/Array.h"
#include "oldengine/lang/String.h"
#include "oldengine/sprite/SpriteBase.h"
#include "oldengine/window/Event.h"
#include "oldengine/window/ImageWin32.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace sprite_test {

// The sprite base with a fixed size and nothing to draw.
class FixedSprite : public sprite::SpriteBase {
public:
    FixedSprite(int32_t x, int32_t y, int32_t w, int32_t h) : SpriteBase(x, y), w(w), h(h) { updateBounds(); }
    bool init(window::ImageArray*, lang::IntArray*) override { return true; }
    SpriteBase* clone() override
    {
        auto* copy = new FixedSprite(0, 0, w, h);
        copyStateTo(copy);
        return copy;
    }
    int32_t width() override { return w; }
    int32_t height() override { return h; }

    int32_t w, h;
};

// Records the completion events it receives.
class RecordingReceiver : public lang::Object, public window::Receiver {
public:
    bool receive(window::Event* event) override
    {
        EXPECT_EQ(event->id, 7);
        commands.push_back(event->source ? static_cast<lang::String*>(event->source)->c_str() : "<none>");
        senders.push_back(event->target);
        if (onReceive)
            onReceive(event);
        return true;
    }

    std::vector<std::string> commands;
    std::vector<lang::Object*> senders;
    std::function<void(window::Event*)> onReceive;
};

// One logic frame of a sprite; answers whether it changed.
inline bool step(sprite::SpriteBase& sprite, int32_t frame)
{
    util::RectangleNM dirtyRect;
    return sprite.update(frame, dirtyRect, nullptr);
}

// A new image without a name whose pixel (x, y) is colour(x, y).
inline window::ImageBase* makeImage(int32_t w, int32_t h, const std::function<uint32_t(int32_t, int32_t)>& colour)
{
    auto* image = new window::ImageWin32(w, h, 1, false);
    uint32_t* pixels = image->getData();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            pixels[y * w + x] = colour(x, y);
    image->hasAlpha = true;
    return image;
}

inline window::ImageBase* solidImage(int32_t w, int32_t h, uint32_t colour)
{
    return makeImage(w, h, [colour](int32_t, int32_t) { return colour; });
}

// A number list for init, owned by the caller.
inline lang::IntArray* numbers(std::initializer_list<int32_t> values)
{
    auto* list = new lang::IntArray(int32_t(values.size()));
    int32_t i = 0;
    for (int32_t v : values)
        (*list)[i++] = v;
    return list;
}

inline window::Event* pointerEvent(int32_t id, int32_t x, int32_t y)
{
    auto* event = new window::Event(nullptr, nullptr, id);
    event->x = x;
    event->y = y;
    return event;
}

} // namespace sprite_test
