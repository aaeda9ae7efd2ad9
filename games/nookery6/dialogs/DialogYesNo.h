#pragma once
#include "games/nookery6/dialogs/DialogNookery6.h"

namespace nookery6 {

// A yes/no question. Until it is built it behaves as its base.
class DialogYesNo : public DialogNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<DialogYesNo> {};
};

} // namespace nookery6
