#pragma once
#include <cstdint>
#include <memory>

namespace Vantor {

class Image;
class ImageFrame;
class Renderer;

// The flat brown in which the attic and the scrapbook show what is not
// earned or not available. Its alpha is 0: a silhouette is only as opaque
// as the picture it copies its alpha from.
inline constexpr std::uint32_t kSilhouetteColour = 0x00695A2Eu;

// A new image of width x height in the silhouette brown that carries the
// source frame's alpha where the two overlap and is transparent elsewhere;
// without a source it is wholly transparent. Null when the renderer makes
// no image.
std::shared_ptr<Image> makeSilhouette(Renderer& renderer, const ImageFrame* source, int width, int height);

} // namespace Vantor
