#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {

// No picture of the games comes near this many pixels; a file that claims
// more is damaged or hostile (a few hundred bytes of JPEG can claim tens of
// millions of pixels and take seconds to decode), so both readers refuse it
// with the header, before anything is decoded or allocated.
constexpr std::uint64_t kMaxPicturePixels = std::uint64_t(1) << 24;

// True when a picture of that size may be decoded; logs the refusal.
bool isDecodableSize(const char* decoder, std::uint64_t width, std::uint64_t height);

// Where a reader writes a picture: rows of 0xAARRGGBB pixels, each stride
// pixels after the one before, large enough for the picture's width. The
// readers decode into them directly, in that layout, without a copy.
struct PixelRows {
    std::uint32_t* top = nullptr;
    std::size_t stride = 0;

    std::uint32_t* row(int y) const { return top + static_cast<std::size_t>(y) * stride; }
};

} // namespace platform
