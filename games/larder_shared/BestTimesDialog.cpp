/*
 * Holds one counted reference to the settings store, which setStore swaps and the destructor gives
 * back.
 */
#include "games/larder_shared/BestTimesDialog.h"

#include "oldengine/sprite/User.h"

namespace larder_shared {

BestTimesDialog::~BestTimesDialog() { lang::release(store); }

bool BestTimesDialog::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "BestTimesDialog") || DialogSprite::isInstanceOf(className);
}

void BestTimesDialog::setStore(sprite::User* newStore)
{
    // Counted before the old store is released, so setting the same store again cannot drop its
    // last reference.
    if (newStore)
        newStore->addRef();
    lang::release(store);
    store = newStore;
}

} // namespace larder_shared
