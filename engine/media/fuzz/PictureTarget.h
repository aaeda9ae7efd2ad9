#pragma once
// The body both picture targets share: the format's leading bytes, then the
// fuzzer's, go through the whole loading path of an image (header, decode,
// decoding straight into image data, copies of the picture and of a
// corner, mask data of every kind).
#include "engine/media/image/ImageLoader.h"
#include "testing/RecordingRenderer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

inline void loadPicture(std::string_view lead, const std::uint8_t* data, std::size_t size)
{
    auto bytes = std::make_shared<Vantor::MemoryBuffer_t>();
    bytes->data.assign(lead.begin(), lead.end());
    bytes->data.insert(bytes->data.end(), data, data + size);
    Vantor::ImageLoader loader("fuzz", bytes);
    int width = 0, height = 0;
    if (!loader.size(width, height))
        return;
    // Small pictures are also decoded straight into image data with rows
    // wider than they are, the way a picture of one frame is built.
    if (width <= 64 && height <= 64) {
        testing_support::MemoryImageData direct("fuzz", width + 2, height + 2, width + 5, height + 2, {});
        bool hasAlpha = false;
        loader.decodeInto(direct, 1, 1, true, false, 0xFFFFFF, hasAlpha, true);
    }
    if (!loader.decode())
        return;
    const int w = std::min(width, 64), h = std::min(height, 64);
    testing_support::MemoryImageData target("fuzz", w + 2, h + 2, w + 2, h + 2, {});
    bool hasAlpha = false;
    loader.copyRect(0, 0, w, h, target, 1, 1, true, false, 0xFFFFFF, hasAlpha, true);
    loader.copyRect(width - w, height - h, w, h, target, 1, 1, false, true, 0xFFFFFF, hasAlpha, false);
    for (int kind = 0; kind < 3; ++kind)
        loader.maskData(kind);
}
