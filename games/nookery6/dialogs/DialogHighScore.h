#pragma once
#include "games/nookery6/dialogs/DialogNookery6.h"

namespace nookery6 {

// The high-score dialog. Until it is built it behaves as its base.
class DialogHighScore : public DialogNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<DialogHighScore> {};
};

} // namespace nookery6
