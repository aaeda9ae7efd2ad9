#pragma once
#include "games/nookery5/dialogs/DialogNookery5.h"

namespace nookery5 {

// The how-to-play and credits dialog. Until it is built it behaves as its base.
class DialogHelp : public DialogNookery5 {
public:
    class _Factory : public Vantor::NodeFactory<DialogHelp> {};
};

} // namespace nookery5
