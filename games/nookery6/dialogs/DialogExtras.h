#pragma once
#include "games/nookery6/dialogs/DialogPage.h"

namespace nookery6 {

// The extras page of the main menu.
class DialogExtras : public DialogPage {
public:
    class _Factory : public Vantor::NodeFactory<DialogExtras> {};
};

} // namespace nookery6
