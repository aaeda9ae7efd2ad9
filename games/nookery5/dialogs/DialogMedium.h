#pragma once
#include "games/nookery5/dialogs/DialogNookery5.h"

namespace nookery5 {

// The general message dialog. Until it is built it behaves as its base.
class DialogMedium : public DialogNookery5 {
public:
    class _Factory : public Vantor::NodeFactory<DialogMedium> {};
};

} // namespace nookery5
