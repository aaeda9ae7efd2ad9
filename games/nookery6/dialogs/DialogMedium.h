#pragma once
#include "games/nookery6/dialogs/DialogNookery6.h"

namespace nookery6 {

// The general message dialog. Until it is built it behaves as its base.
class DialogMedium : public DialogNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<DialogMedium> {};
};

} // namespace nookery6
