#pragma once
#include "games/nookery5/dialogs/DialogNookery5.h"

namespace nookery5 {

// The settings dialog. Until it is built it behaves as its base.
class DialogSettings : public DialogNookery5 {
public:
    class _Factory : public Vantor::NodeFactory<DialogSettings> {};
};

} // namespace nookery5
