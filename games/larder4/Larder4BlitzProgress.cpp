#include "games/larder4/Larder4BlitzProgress.h"

#include "games/larder4/Larder4Canvas.h"
#include "games/larder4/ProgressRecord.h"
#include "games/larder_shared/BlitzClasses.h"
#include "games/larder_shared/rules/ProfileStore.h"

#include <algorithm>

namespace larder4 {

// The class records of the shared blitz screens, made in this game.
larder_shared::BlitzClasses blitzClasses;

namespace {

bool isShop(int32_t shop) { return shop >= 1 && shop <= ProgressRecord::kLevels; }

larder_shared::BlitzProgress::Times timesOf(const ProgressRecord& r, int32_t shop)
{
    larder_shared::BlitzProgress::Times times;
    times.fill(-1);
    if (isShop(shop))
        std::copy_n(r.blitzTimes[shop - 1], times.size(), times.begin());
    return times;
}

} // namespace

int32_t Larder4BlitzProgress::bestServed(int32_t shop, int32_t visit) const
{
    if (!isShop(shop) || visit < 1 || visit > ProgressRecord::kVisits)
        return 0;
    return Larder4Canvas::record().roundScores[shop - 1][visit - 1];
}

bool Larder4BlitzProgress::reached(int32_t shop) const
{
    return isShop(shop) && Larder4Canvas::record().shopReached[shop - 1] != 0;
}

bool Larder4BlitzProgress::completed(int32_t shop) const
{
    return isShop(shop) && Larder4Canvas::record().shopCompleted[shop - 1] != 0;
}

void Larder4BlitzProgress::markReached(int32_t shop)
{
    if (isShop(shop))
        Larder4Canvas::record().shopReached[shop - 1] = 1;
}

void Larder4BlitzProgress::markCompleted(int32_t shop)
{
    if (isShop(shop))
        Larder4Canvas::record().shopCompleted[shop - 1] = 1;
}

bool Larder4BlitzProgress::started() const { return Larder4Canvas::record().gameStarted != 0; }

larder_shared::BlitzProgress::Times Larder4BlitzProgress::blitzTimes(int32_t shop) const
{
    return timesOf(Larder4Canvas::record(), shop);
}

void Larder4BlitzProgress::markHelpShown() { Larder4Canvas::record().blitzHelpShown = 1; }

bool Larder4BlitzProgress::storedTimes(sprite::User* store, const lang::String& profile, int32_t shop,
                                       Times& times) const
{
    ProgressRecord stored;
    if (!larder_shared::ProfileStore(store).load(profile, stored))
        return false;
    times = timesOf(stored, shop);
    return true;
}

lang::String Larder4BlitzProgress::playerName() const
{
    const Larder4Canvas* canvas = Larder4Canvas::instance();
    return canvas ? canvas->profileName : lang::String();
}

} // namespace larder4
