#pragma once
#include <cstdint>

namespace Vantor {

// The one vertex layout every renderer reads unchanged: 24 bytes.
struct Vertex {
    float x;
    float y;
    float z;
    // 0xAARRGGBB; in memory blue, green, red, alpha.
    std::uint32_t colour;
    float u;
    float v;
};
static_assert(sizeof(Vertex) == 24, "the device reads 24-byte vertices");

} // namespace Vantor
