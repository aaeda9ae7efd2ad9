#pragma once
#include "games/nookery6/dialogs/DialogNookery6.h"

namespace nookery6 {

// The in-round menu. Until it is built it behaves as its base.
class DialogMenu : public DialogNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<DialogMenu> {};
};

} // namespace nookery6
