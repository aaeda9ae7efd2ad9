#pragma once
#include "engine/scene/Sprite.h"

namespace nookery5 {

// A trophy of the trophy room. Until it is built it behaves as its base.
class SpriteTrophy : public Vantor::Sprite {
public:
    class _Factory : public Vantor::NodeFactory<SpriteTrophy> {};
};

} // namespace nookery5
