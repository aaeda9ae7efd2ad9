#include "games/larder4/RoadMap.h"

namespace larder4 {

RoadMap::RoadMapClass roadMapClass;

bool RoadMap::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "RoadMap") || DialogSprite::isInstanceOf(className);
}

} // namespace larder4
