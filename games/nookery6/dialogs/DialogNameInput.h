#pragma once
#include "games/nookery6/dialogs/PlayerDialogs.h"
#include "games/nookery_shared/DialogNameInput.h"

namespace nookery6 {

// The shared name dialog on Nookery6's row.
using DialogNameInput = nookery_shared::DialogNameInput<PlayerDialogs>;

} // namespace nookery6
