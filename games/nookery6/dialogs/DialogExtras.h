#pragma once
#include "games/nookery6/dialogs/DialogNookery6.h"

namespace nookery6 {

// The extras dialog. Until it is built it behaves as its base.
class DialogExtras : public DialogNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<DialogExtras> {};
};

} // namespace nookery6
