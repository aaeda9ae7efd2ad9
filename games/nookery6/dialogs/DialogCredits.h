#pragma once
#include "games/nookery6/dialogs/DialogPage.h"

namespace nookery6 {

// The credits page of the main menu.
class DialogCredits : public DialogPage {
public:
    class _Factory : public Vantor::NodeFactory<DialogCredits> {};
};

} // namespace nookery6
