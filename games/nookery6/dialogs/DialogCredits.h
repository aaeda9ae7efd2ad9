#pragma once
#include "games/nookery6/dialogs/DialogNookery6.h"

namespace nookery6 {

// The credits dialog. Until it is built it behaves as its base.
class DialogCredits : public DialogNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<DialogCredits> {};
};

} // namespace nookery6
