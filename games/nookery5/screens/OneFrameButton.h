#pragma once
#include "engine/gui/Button.h"

namespace nookery5 {

// A button drawn from one frame of its image. Until it is built it behaves as its base.
class OneFrameButton : public Vantor::Button {
public:
    class _Factory : public Vantor::NodeFactory<OneFrameButton> {};
};

} // namespace nookery5
