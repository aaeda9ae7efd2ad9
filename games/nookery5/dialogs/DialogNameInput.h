#pragma once
#include "games/nookery5/dialogs/PlayerDialogs.h"
#include "games/nookery_shared/DialogNameInput.h"

namespace nookery5 {

// The shared name dialog on Nookery5's row.
using DialogNameInput = nookery_shared::DialogNameInput<PlayerDialogs>;

} // namespace nookery5
