#pragma once
#include "games/nookery5/dialogs/DialogNookery5.h"
#include "games/nookery_shared/DialogYesNo.h"

namespace nookery5 {

// The yes/no question on the game's dialog base.
using DialogYesNo = nookery_shared::DialogYesNo<DialogNookery5>;

} // namespace nookery5
