#pragma once
#include "games/nookery6/dialogs/DialogPage.h"

namespace nookery6 {

// The help page of the main menu.
class DialogHelp : public DialogPage {
public:
    class _Factory : public Vantor::NodeFactory<DialogHelp> {};
};

} // namespace nookery6
