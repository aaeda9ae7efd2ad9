#pragma once
#include "games/nookery5/dialogs/DialogNookery5.h"

namespace nookery5 {

// Asks a new player for a name. Until it is built it behaves as its base.
class DialogNameInput : public DialogNookery5 {
public:
    class _Factory : public Vantor::NodeFactory<DialogNameInput> {};
};

} // namespace nookery5
