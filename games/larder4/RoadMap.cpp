#include "games/larder4/RoadMap.h"

#include "games/larder4/LabelNumber.h"
#include "games/larder4/Larder4Canvas.h"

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
    const int32_t level = labelNumber(command, 10);
    Larder4Canvas* canvas = Larder4Canvas::instance();
    if (!labelNumberInRange(level, 17, ProgressRecord::kLevels, "bonus level") || !canvas)
        return 1;
    ProgressRecord& r = Larder4Canvas::record();
    r.position = level;
    r.bonusShop = level;
    canvas->scheduleAction(1, lang::String("EnterShop") + level + "_1", 0, nullptr, nullptr);
    return 1;
}

} // namespace larder4
