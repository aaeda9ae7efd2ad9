#pragma once
#include "engine/media/Vertex.h"

#include <cstdint>
#include <span>

namespace Vantor {

// Whether each triangle of a batch lays its picture on the target one texel
// to a pixel, neither turned, mirrored nor scaled, with every pixel's centre
// on a texel's centre: there filtering between texels gives exactly the
// texel under the centre, and a software device reads one texel instead of
// four when told to take the nearest. The vertices stand where the drawing
// context put them (half a pixel up and left of the pixels they cover), on
// a target drawn one to one; indices address the vertices from firstVertex
// on, three a triangle.
bool onTexelCentres(std::span<const Vertex> vertices, std::uint32_t firstVertex,
                    std::span<const std::uint16_t> indices, int textureWidth, int textureHeight);

} // namespace Vantor
