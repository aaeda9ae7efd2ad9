#pragma once
#include "games/nookery5/dialogs/PlayerDialogs.h"
#include "games/nookery_shared/DialogPlayerSelect.h"

namespace nookery5 {

// The shared player list on Nookery5's row.
using DialogPlayerSelect = nookery_shared::DialogPlayerSelect<PlayerDialogs>;

} // namespace nookery5
