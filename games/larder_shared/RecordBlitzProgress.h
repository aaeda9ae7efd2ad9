#pragma once
#include "games/larder_shared/BlitzProgress.h"
#include "games/larder_shared/LarderCanvas.h"
#include "games/larder_shared/SharedGame.h"
#include "games/larder_shared/rules/ProfileStore.h"
#include "oldengine/lang/String.h"

#include <algorithm>

namespace larder_shared {

// The blitz screens' reading of a game's record (Larder2's, Larder4's):
// the times of the current record and of a stored profile, and the
// player's name, where the record holds its times as `blitzTimes`, one row
// of ten per shop 1-Shops. The game gives the current record.
template <class Record, int Shops>
class RecordBlitzProgress : public BlitzProgress {
public:
    Times blitzTimes(int32_t shop) const override { return timesOf(current(), shop); }

    bool storedTimes(sprite::User* store, const lang::String& profile, int32_t shop, Times& times) const override
    {
        Record stored;
        if (!ProfileStore(store).load(profile, stored))
            return false;
        times = timesOf(&stored, shop);
        return true;
    }

    lang::String playerName() const override
    {
        const auto* canvas = dynamic_cast<const LarderCanvas*>(SharedGame::canvas());
        return canvas ? canvas->profileName : lang::String();
    }

protected:
    static bool isShop(int32_t shop) { return shop >= 1 && shop <= Shops; }
    // The current profile's record; null without a canvas.
    virtual const Record* current() const = 0;

private:
    static Times timesOf(const Record* r, int32_t shop)
    {
        Times times;
        times.fill(-1);
        if (r && isShop(shop))
            std::copy_n(r->blitzTimes[shop - 1], times.size(), times.begin());
        return times;
    }
};

} // namespace larder_shared
