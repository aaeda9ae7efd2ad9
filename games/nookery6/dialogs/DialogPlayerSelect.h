#pragma once
#include "games/nookery6/dialogs/DialogNookery6.h"

namespace nookery6 {

// The player selection dialog. Until it is built it behaves as its base.
class DialogPlayerSelect : public DialogNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<DialogPlayerSelect> {};
};

} // namespace nookery6
