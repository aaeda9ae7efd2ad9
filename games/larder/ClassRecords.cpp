// The class records of the screens and sprites that are, for now, their
// bases under their own names; the others sit beside their classes.
#include "games/larder/BlitzMenu.h"
#include "games/larder/GameOverMan.h"

namespace larder {

BlitzMenu::BlitzMenuClass blitzMenuClass;
GameOverMan::GameOverManClass gameOverManClass;

} // namespace larder
