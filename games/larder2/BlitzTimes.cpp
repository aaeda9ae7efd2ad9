#include "games/larder2/BlitzTimes.h"

#include "oldengine/sprite/User.h"

namespace larder2 {

BlitzTimes::BlitzTimesClass blitzTimesClass;

BlitzTimes::~BlitzTimes() { lang::release(store); }

bool BlitzTimes::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "BlitzTimes") || DialogSprite::isInstanceOf(className);
}

void BlitzTimes::setStore(sprite::User* newStore)
{
    if (newStore)
        newStore->addRef();
    lang::release(store);
    store = newStore;
}

} // namespace larder2
