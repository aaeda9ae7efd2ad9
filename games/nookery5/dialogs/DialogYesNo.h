#pragma once
#include "games/nookery5/dialogs/DialogNookery5.h"

namespace nookery5 {

// A yes/no question. Until it is built it behaves as its base.
class DialogYesNo : public DialogNookery5 {
public:
    class _Factory : public Vantor::NodeFactory<DialogYesNo> {};
};

} // namespace nookery5
