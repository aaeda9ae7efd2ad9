/*
 * Reaches a round through a run-time cast, so a null node or one that is no round gives null.
 */
#include "games/nookery_shared/iItemRound.h"

#include "engine/scenes/Scene.h"
#include "games/nookery_shared/DialogSupport.h"

namespace nookery_shared {

iItemRound* asItemRound(Vantor::GameNode* node) { return dynamic_cast<iItemRound*>(node); }

iItemRound* currentItemRound() { return asItemRound(currentScene()); }

} // namespace nookery_shared
