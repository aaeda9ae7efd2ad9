#pragma once
#include "games/nookery_shared/MaskedSprite.h"

#include <memory>
#include <string>

namespace nookery5 {

// One of the attic's keepsake containers (frame 0 closed, 1 open), or the
// outline drawn over one. The attic hit-tests it through the alpha of its
// own picture: with a threshold of 0 or more only pixels above it count
// (the outlines use 0.01, so only their painted lines hit); below 0 the
// whole picture does. It handles no input itself.
class KeepsakeContainer : public nookery_shared::MaskedSprite {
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
};

} // namespace nookery5
