#include "games/larder2/Larder2BlitzProgress.h"

#include "games/larder2/Larder2Canvas.h"
#include "games/larder2/ProgressRecord.h"
#include "games/larder_shared/BlitzClasses.h"
#include "games/larder_shared/rules/ProfileStore.h"

#include <algorithm>

namespace larder2 {

// The class records of the shared blitz screens, made in this game.
larder_shared::BlitzClasses blitzClasses;

namespace {

bool isShop(int32_t shop) { return shop >= 1 && shop <= ProgressRecord::kShops; }

const ProgressRecord* current()
{
    Larder2Canvas* canvas = Larder2Canvas::instance();
    return canvas ? &canvas->record() : nullptr;
}

larder_shared::BlitzProgress::Times timesOf(const ProgressRecord* r, int32_t shop)
{
    larder_shared::BlitzProgress::Times times;
    times.fill(-1);
    if (r && isShop(shop))
        std::copy_n(r->blitzTimes[shop - 1], times.size(), times.begin());
    return times;
}

} // namespace

int32_t Larder2BlitzProgress::bestServed(int32_t shop, int32_t day) const
{
    const ProgressRecord* r = current();
    return r && isShop(shop) && day >= 1 && day <= ProgressRecord::kDays ? r->bestServed[shop - 1][day - 1] : 0;
}

bool Larder2BlitzProgress::reached(int32_t shop) const
{
    const ProgressRecord* r = current();
    return r && isShop(shop) && r->shopOpen[shop - 1] != 0;
}

bool Larder2BlitzProgress::completed(int32_t shop) const
{
    const ProgressRecord* r = current();
    return r && isShop(shop) && r->shopFinished[shop - 1] != 0;
}

bool Larder2BlitzProgress::started() const
{
    const ProgressRecord* r = current();
    return r && r->storySeen != 0;
}

larder_shared::BlitzProgress::Times Larder2BlitzProgress::blitzTimes(int32_t shop) const
{
    return timesOf(current(), shop);
}

void Larder2BlitzProgress::markHelpShown()
{
    if (Larder2Canvas* canvas = Larder2Canvas::instance())
        canvas->record().blitzDialogSeen = 1;
}

bool Larder2BlitzProgress::storedTimes(sprite::User* store, const lang::String& profile, int32_t shop,
                                       Times& times) const
{
    ProgressRecord stored;
    if (!larder_shared::ProfileStore(store).load(profile, stored))
        return false;
    times = timesOf(&stored, shop);
    return true;
}

lang::String Larder2BlitzProgress::playerName() const
{
    const Larder2Canvas* canvas = Larder2Canvas::instance();
    return canvas ? canvas->profileName : lang::String();
}

} // namespace larder2
