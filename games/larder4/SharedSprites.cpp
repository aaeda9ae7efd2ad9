// The class records of the sprites Larder4 shares with the other older
// games, so the data manifest can make them by name.
#include "games/larder_shared/FaderSprite.h"
#include "games/larder_shared/RainSprite.h"
#include "games/larder_shared/SparkleSprite.h"

namespace larder4 {

larder_shared::FaderSprite::FaderSpriteClass faderSpriteClass;
larder_shared::RainSprite::RainSpriteClass rainSpriteClass;
larder_shared::SparkleSprite::SparkleSpriteClass sparkleSpriteClass;

} // namespace larder4
