#pragma once
#include "games/larder/engine/Image.h"
#include "games/larder/engine/Sprite.h"

#include <initializer_list>

namespace larder_test {

// A manifest entry's number list.
inline lang::IntArray* numbers(std::initializer_list<int32_t> values)
{
    auto* array = new lang::IntArray(int32_t(values.size()));
    std::copy(values.begin(), values.end(), array->data());
    return array;
}

// Sets a sprite up from an image (or none) and numbers, as the loader does.
inline bool initSprite(larder::Sprite* sprite, larder::Image* image, std::initializer_list<int32_t> values)
{
    larder::ImageArray images(image ? 1 : 0);
    if (image)
        images.set(0, image);
    lang::IntArray* list = numbers(values);
    const bool done = sprite->init(images, *list);
    list->release();
    return done;
}

// One logic frame of a sprite; whether it reported dirt.
inline bool step(larder::Sprite* sprite, int32_t frameNumber = 0)
{
    util::RectangleNM dirty;
    util::Region region;
    return sprite->update(frameNumber, dirty, region);
}

} // namespace larder_test
