#include "games/larder4/TrophyRoom.h"

namespace larder4 {

TrophyRoom::TrophyRoomClass trophyRoomClass;

bool TrophyRoom::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "TrophyRoom") || DialogSprite::isInstanceOf(className);
}

} // namespace larder4
