#pragma once
#include "games/nookery5/dialogs/DialogNookery5.h"

namespace nookery5 {

// The in-game menu. Until it is built it behaves as its base.
class DialogMenu : public DialogNookery5 {
public:
    class _Factory : public Vantor::NodeFactory<DialogMenu> {};
};

} // namespace nookery5
