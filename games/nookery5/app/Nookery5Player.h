#pragma once
#include "engine/frame/players/AbstractPlayer.h"

namespace nookery5 {

// The progress of one player. Until it is built it behaves as its base.
class Nookery5Player : public Vantor::AbstractPlayer {
public:
    static constexpr const char* kTypeName = "Nookery5Player";
};

} // namespace nookery5
