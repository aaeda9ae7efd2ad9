#pragma once
#include "games/larder_shared/ShopItemSprite.h"

namespace larder4 {

// The scenes' item sprite is the one both games share.
using larder_shared::ShopItemSprite;

} // namespace larder4
