#pragma once
#include "engine/scene/Sprite.h"

namespace nookery5 {

// An item of a round's play field. Until it is built it behaves as its base.
class FindableItem : public Vantor::Sprite {
public:
    class _Factory : public Vantor::NodeFactory<FindableItem> {};
};

} // namespace nookery5
