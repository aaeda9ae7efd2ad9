#pragma once

namespace util {
class RectangleNM;
}
namespace window {
class ImageBase;
}

namespace sprite {

// Mirrors the image left to right in place: the pixels of every row inside
// the rectangle (the whole image when it is null), cut to the image, in
// reverse order; marks the image changed. False without an image.
bool mirrorImageRows(window::ImageBase* image, const util::RectangleNM* rect);

} // namespace sprite
