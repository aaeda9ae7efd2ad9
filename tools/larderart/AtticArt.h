#pragma once
#include "platform/gdi/Bitmap.h"

#include <cstdint>
#include <string>

namespace larderart {

// The attic's keepsake pictures: the shape (box, oval, wide, tall, round,
// plus) in its colour, fitted into a square of the size, with its label
// across it, on a transparent ground.
platform::gdi::Bitmap keepsakePicture(int size, const std::string& shape, uint32_t colour, const std::string& label);

// A keepsake container of width x height a frame: frame 0 closed (a lid
// over the box, the label on it), frame 1 open (the lid raised, the box
// dark inside), side by side.
platform::gdi::Bitmap containerPicture(int width, int height, uint32_t colour, const std::string& label);
// The outline drawn over a container: a ring 4 pixels wide around the
// container's place, 4 pixels beyond it on every side; transparent inside.
platform::gdi::Bitmap containerOutline(int width, int height, uint32_t colour);

// A key of 64 x 32: a ring, a shaft and a bit, its number on the ring.
platform::gdi::Bitmap keyPicture(uint32_t colour, const std::string& number);

} // namespace larderart
