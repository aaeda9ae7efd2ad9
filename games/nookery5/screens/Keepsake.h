#pragma once
#include "engine/scene/Sprite.h"

namespace nookery5 {

// A keepsake of the attic. Until it is built it behaves as its base.
class Keepsake : public Vantor::Sprite {
public:
    class _Factory : public Vantor::NodeFactory<Keepsake> {};
};

} // namespace nookery5
