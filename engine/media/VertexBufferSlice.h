#pragma once
#include "engine/media/Color.h"
#include "engine/media/ImageData.h"
#include "engine/media/VertexBuffer.h"

#include <cstdint>
#include <memory>

namespace Vantor {

// One draw batch: a range of the shared vertex and index buffers with the
// texture and blending to draw it with.
struct VertexBufferSlice {
    enum Kind : int { kClear = 0, kTriangles = 1, kLines = 2 };
    enum Primitive : int {
        kTriangleList = 0,
        kTriangleStrip = 1,
        kTriangleFan = 2,
        kLineList = 0,
        kLineStrip = 1,
    };

    int kind = kTriangles;
    int primitive = kTriangleList;
    std::shared_ptr<ImageData> image;
    int blendMode = 0;
    bool blending = true;
    Color colour;
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    // Null when the reservation failed.
    VertexBuffer* vertexBuffer = nullptr;
    IndexBuffer* indexBuffer = nullptr;
};

// The renderer's blend modes (the first six are the "blendmode" words).
enum BlendMode : int {
    kBlendAlpha = 0,
    kBlendAdditive = 1,
    kBlendMultiply = 2,
    kBlendCopy = 3,
    kBlendCopyColor = 4,
    kBlendBuffer = 5,
    kBlendAlphaMax = 6,
    kBlendKeepColour = 7,
};

} // namespace Vantor
