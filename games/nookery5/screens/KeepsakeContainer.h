#pragma once
#include "engine/scene/Sprite.h"

namespace nookery5 {

// A container of keepsakes in the attic. Until it is built it behaves as its base.
class KeepsakeContainer : public Vantor::Sprite {
public:
    class _Factory : public Vantor::NodeFactory<KeepsakeContainer> {};
};

} // namespace nookery5
