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

// count pixels of 8-bit channels, red, green, blue, with alpha first when
// channels is 4, as 0xAARRGGBB values (alpha 0xFF without an alpha channel).
void channelsToArgb(const std::uint8_t* in, int channels, std::size_t count, std::uint32_t* out);

} // namespace platform
