#pragma once
#include "games/nookery5/dialogs/DialogNookery5.h"

namespace nookery5 {

// The pause dialog. Until it is built it behaves as its base.
class DialogPause : public DialogNookery5 {
public:
    class _Factory : public Vantor::NodeFactory<DialogPause> {};
};

} // namespace nookery5
