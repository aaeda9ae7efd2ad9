#pragma once
#include "games/nookery6/dialogs/DialogNookery6.h"

namespace nookery6 {

// The pause dialog. Until it is built it behaves as its base.
class DialogPause : public DialogNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<DialogPause> {};
};

} // namespace nookery6
