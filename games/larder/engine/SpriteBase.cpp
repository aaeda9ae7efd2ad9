#include "games/larder/engine/SpriteBase.h"

namespace larder {

bool SpriteBase::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "SpriteBase") || Object::isInstanceOf(className);
}

} // namespace larder
