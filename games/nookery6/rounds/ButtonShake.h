#pragma once
#include "engine/gui/Button.h"

namespace nookery6 {

// A button of a round that shakes. Until it is built it behaves as its base.
class ButtonShake : public Vantor::Button {
public:
    class _Factory : public Vantor::NodeFactory<ButtonShake> {};
};

} // namespace nookery6
