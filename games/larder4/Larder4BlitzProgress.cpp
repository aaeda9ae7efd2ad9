/*
 * Answers the shared blitz screens from the canvas's current record and writes their flags back to
 * it. The record is fetched anew on each call, so a change of profile shows at once, but a
 * Larder4Canvas must exist.
 */
#include "games/larder4/Larder4BlitzProgress.h"

#include "games/larder4/Larder4Canvas.h"
#include "games/larder_shared/BlitzClasses.h"

namespace larder4 {

// The class records of the shared blitz screens, made in this game.
larder_shared::BlitzClasses blitzClasses;

const ProgressRecord* Larder4BlitzProgress::current() const { return &Larder4Canvas::record(); }

int32_t Larder4BlitzProgress::bestServed(int32_t shop, int32_t visit) const
{
    // Shops and visits count from 1 and the arrays from 0, so shop 1, visit 1 reads
    // roundScores[0][0]. Numbers outside the range read as 0.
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

void Larder4BlitzProgress::markHelpShown() { Larder4Canvas::record().blitzHelpShown = 1; }

} // namespace larder4
