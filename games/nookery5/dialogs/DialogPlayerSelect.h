#pragma once
#include "games/nookery5/dialogs/DialogNookery5.h"

namespace nookery5 {

// Chooses, adds and removes players. Until it is built it behaves as its base.
class DialogPlayerSelect : public DialogNookery5 {
public:
    class _Factory : public Vantor::NodeFactory<DialogPlayerSelect> {};
};

} // namespace nookery5
