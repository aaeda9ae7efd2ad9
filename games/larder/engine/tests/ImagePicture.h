#pragma once
#include "games/larder/engine/Image.h"
#include "testing/GoldenImage.h"

#include <cstddef>
#include <cstdint>

namespace larder_test {

// An image's pixels as an opaque picture, to compare with a golden one.
inline testing_support::Picture opaquePicture(larder::Image* image)
{
    testing_support::Picture picture;
    picture.width = image->width;
    picture.height = image->height;
    picture.pixels.assign(image->pixels(), image->pixels() + size_t(image->width) * size_t(image->height));
    for (uint32_t& p : picture.pixels)
        p |= 0xFF000000u;
    return picture;
}

} // namespace larder_test
