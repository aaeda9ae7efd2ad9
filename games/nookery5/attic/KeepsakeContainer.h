#pragma once
#include "engine/frame/input/iInputListener.h"
#include "engine/media/image/iHitMask.h"
#include "engine/scene/Sprite.h"

#include <memory>
#include <string>

namespace nookery5 {

// One of the attic's keepsake containers (frame 0 closed, 1 open), or the
// outline drawn over one. The attic hit-tests it through the alpha of its
// own picture: with a threshold of 0 or more only pixels above it count
// (the outlines use 0.01, so only their painted lines hit); below 0 the
// whole picture does. It handles no input itself.
class KeepsakeContainer : public Vantor::Sprite, public Vantor::iInputListener, public Vantor::iHitMask {
public:
    class _Factory : public Vantor::NodeFactory<KeepsakeContainer> {};

    // The attic's pictures.
    static constexpr const char* kSection = "sceneattic";

    KeepsakeContainer() = default;
    KeepsakeContainer(float x, float y, std::shared_ptr<Vantor::Image> image);
    // The attic's form: the picture of that name from its section (a
    // missing one is logged and the container stays empty), hidden, at
    // (x, y).
    KeepsakeContainer(const std::string& imageName, float x, float y);

    void readProperties(const Vantor::PropertyNode* node) override;
    void readLua(const Vantor::LuaVar& table) override;
    void writeLua(Vantor::LuaVar& table) const override;
    void reset() override;
    bool isInside(const Vantor::Point_t<float>& world) const override;
    bool isInputListener() const override { return true; }
    // The mask comes from the first frame of the current picture.
    std::shared_ptr<Vantor::ImageFrame> maskSourceFrame() const override;
};

} // namespace nookery5
