#pragma once
#include "games/larder/engine/Graphics.h"

namespace larder {

class Component;

// Draws on a window or on any device context: images are copied without
// their alpha.
class GraphicsW : public Graphics {
public:
    // The window's own device context, clipped to the component's area and
    // translated to its corner.
    explicit GraphicsW(Component* window);
    // An existing device context, with its own saved state.
    explicit GraphicsW(CDC* dc);
    ~GraphicsW() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "GraphicsW"; }

    bool drawImage(Image* image, int32_t x, int32_t y) override;
    Graphics* create() override;
};

} // namespace larder
