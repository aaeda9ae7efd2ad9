#include "games/larder4/RoadMap.h"

#include "games/larder4/Larder4Canvas.h"

#include <cstdio>
#include <cstdlib>

namespace larder4 {

RoadMap::RoadMapClass roadMapClass;

bool RoadMap::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "RoadMap") || DialogSprite::isInstanceOf(className);
}

int32_t RoadMap::dialogAction(const lang::String& command)
{
    if (!command.startsWith("BonusLevel"))
        return DialogSprite::dialogAction(command);
    const int32_t level = int32_t(std::atol(command.c_str() + 10));
    Larder4Canvas* canvas = Larder4Canvas::instance();
    if (level < 17 || level > ProgressRecord::kLevels || !canvas) {
        std::fprintf(stderr, "Larder4: bad bonus level command %s ignored\n", command.c_str());
        return 1;
    }
    ProgressRecord& r = Larder4Canvas::record();
    r.position = level;
    r.bonusShop = level;
    canvas->scheduleAction(1, lang::String("EnterShop") + level + "_1", 0, nullptr, nullptr);
    return 1;
}

} // namespace larder4
