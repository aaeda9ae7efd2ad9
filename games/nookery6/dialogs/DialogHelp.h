#pragma once
#include "games/nookery6/dialogs/DialogNookery6.h"

namespace nookery6 {

// The help dialog. Until it is built it behaves as its base.
class DialogHelp : public DialogNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<DialogHelp> {};
};

} // namespace nookery6
