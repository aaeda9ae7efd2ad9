#pragma once
#include "games/nookery6/dialogs/PlayerDialogs.h"
#include "games/nookery_shared/DialogPlayerSelect.h"

namespace nookery6 {

// The shared player list on Nookery6's row.
using DialogPlayerSelect = nookery_shared::DialogPlayerSelect<PlayerDialogs>;

} // namespace nookery6
