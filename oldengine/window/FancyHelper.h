#pragma once
#include "oldengine/lang/Object.h"
#include "platform/gdi/Geometry.h"

#include <cstdint>

namespace window {

class ImageBase;

// A block of destination pixels (0xAARRGGBB) the software routines draw on.
struct PixelTarget {
    uint32_t* pixels;
    int32_t rowLength; // pixels a row
    int32_t height;
};

// The software pixel routines that draw into images: fills and the blend,
// additive and shadow blits, with the colour balance (per channel, 128 leaves
// a channel unchanged) and a global alpha (128 opaque, 0 draws nothing).
// Every routine is clipped to the rectangle it is given and to the target,
// and writes destination alpha 255 unless it says otherwise.
class FancyHelper : public lang::Object {
public:
    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "FancyHelper"; }

    // The balance from a packed colour's red, green, blue and alpha bytes.
    void setBalance(uint32_t balance);
    // The image the blits read; its pixels are loaded when needed. Without
    // meaningful alpha every source pixel counts as opaque.
    void setSource(ImageBase* image);

    // 0xFF000000 | each channel times its balance / 128, at most 255.
    uint32_t balanceColour(int r, int g, int b) const;

    static void fillPixels(const platform::gdi::Rect& clip, const PixelTarget& dest, uint32_t colour);
    // Lays the colour over the pixels by its own alpha.
    static void blendFill(const platform::gdi::Rect& clip, const PixelTarget& dest, uint32_t colour);
    // The source with its top-left corner at (x, y). With destAlpha the
    // destination's own alpha takes part (an image with alpha drawn into).
    void blendBlit(const platform::gdi::Rect& clip, const PixelTarget& dest, int x, int y, bool destAlpha) const;
    void addBlit(const platform::gdi::Rect& clip, const PixelTarget& dest, int x, int y, bool destAlpha) const;
    // Darkens the destination under the source's shape.
    void shadowBlit(const platform::gdi::Rect& clip, const PixelTarget& dest, int x, int y) const;

    int32_t balanceRed = 128;
    int32_t balanceGreen = 128;
    int32_t balanceBlue = 128;
    int32_t alpha = 128;

    const uint32_t* sourcePixels = nullptr;
    int32_t sourceWidth = 0;
    int32_t sourceHeight = 0;
    int32_t sourceRowLength = 0;
    bool sourceHasAlpha = false;

private:
    // kernel(four source pixels, four destination pixels) gives four
    // results; wideRow(source, destination, count, fill) may do the start of
    // a row on a wider unit first and answers how many pixels it did.
    template <class Kernel, class WideRow>
    void blit(const platform::gdi::Rect& clip, const PixelTarget& dest, int x, int y, Kernel&& kernel,
              WideRow&& wideRow) const;
    bool isNeutral() const { return balanceRed == 128 && balanceGreen == 128 && balanceBlue == 128; }
};

} // namespace window
