#pragma once
#include "games/nookery6/dialogs/DialogNookery6.h"

namespace nookery6 {

// The settings dialog. Until it is built it behaves as its base.
class DialogSettings : public DialogNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<DialogSettings> {};
};

} // namespace nookery6
