#pragma once
#include "games/nookery6/dialogs/DialogNookery6.h"

namespace nookery6 {

// The dialog that asks a new player's name. Until it is built it behaves as its base.
class DialogNameInput : public DialogNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<DialogNameInput> {};
};

} // namespace nookery6
