#pragma once
#include "oldengine/window/GraphicsIWin32.h"

namespace window {

// The software image graphics on an image that backs Direct3D textures. Its
// centred image form puts the source rectangle centred on the point,
// unscaled and unrotated, and leaves the clip area at that rectangle.
class GraphicsIWinDX : public GraphicsIWin32 {
public:
    GraphicsIWinDX(ImageBase* image, FancyHelper* helper) : GraphicsIWin32(image, helper) {}

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "GraphicsIWinDX"; }

    bool drawImage(ImageBase* image, int32_t centreX, int32_t centreY, const util::RectangleNM& source, double sx,
                   double sy, double rotation, int32_t flip) override;
    using GraphicsIWin32::drawImage;
    Graphics* create() override;
};

} // namespace window
