// The class records of the screens and sprites that are, for now, their
// bases under their own names; the others sit beside their classes.
#include "games/larder/BlitzMenu.h"
#include "games/larder/Customer.h"
#include "games/larder/GameOverMan.h"
#include "games/larder/RainSprite.h"
#include "games/larder/SparkleSprite.h"

namespace larder {

BlitzMenu::BlitzMenuClass blitzMenuClass;
Customer::CustomerClass customerClass;
GameOverMan::GameOverManClass gameOverManClass;
RainSprite::RainSpriteClass rainSpriteClass;
SparkleSprite::SparkleSpriteClass sparkleSpriteClass;

} // namespace larder
