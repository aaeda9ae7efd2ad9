#pragma once
#include "games/nookery5/dialogs/DialogNookery5.h"

namespace nookery5 {

// The scrapbook of keepsakes. Until it is built it behaves as its base.
class DialogScrapbook : public DialogNookery5 {
public:
    class _Factory : public Vantor::NodeFactory<DialogScrapbook> {};
};

} // namespace nookery5
