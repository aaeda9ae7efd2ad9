#pragma once
#include "oldengine/sprite/DialogSprite.h"

namespace sprite {
class User;
}

namespace larder_shared {

// What every older game's best-times dialog (inside its blitz menu) keeps:
// the settings store its lists are read from, counted while held. The
// game's dialog adds the calls its canvas makes.
class BestTimesDialog : public sprite::DialogSprite {
public:
    ~BestTimesDialog() override;
    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "BestTimesDialog"; }

    void setStore(sprite::User* store);

    sprite::User* store = nullptr;
};

} // namespace larder_shared
