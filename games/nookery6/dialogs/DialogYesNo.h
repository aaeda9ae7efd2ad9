#pragma once
#include "games/nookery6/dialogs/DialogNookery6.h"
#include "games/nookery_shared/DialogYesNo.h"

namespace nookery6 {

// The yes/no question with the game's sounds and fades.
using DialogYesNo = nookery_shared::DialogYesNo<DialogNookery6>;

} // namespace nookery6
