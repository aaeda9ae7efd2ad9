/*
 * Answers the blitz screens' questions from the canvas's record, fetched anew through current() on
 * each call, so a replaced record is seen at once. With no canvas the reads here give 0 or false
 * and the write does nothing.
 */
#include "games/larder2/Larder2BlitzProgress.h"

#include "games/larder2/Larder2Canvas.h"
#include "games/larder_shared/BlitzClasses.h"

namespace larder2 {

// The class records of the shared blitz screens, made in this game.
larder_shared::BlitzClasses blitzClasses;

const ProgressRecord* Larder2BlitzProgress::current() const
{
    Larder2Canvas* canvas = Larder2Canvas::instance();
    return canvas ? &canvas->record() : nullptr;
}

int32_t Larder2BlitzProgress::bestServed(int32_t shop, int32_t day) const
{
    const ProgressRecord* r = current();
    // Shops and days count from 1 but the arrays from 0: shop 3, day 2 reads bestServed[2][1]. A
    // number out of range gives 0.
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

void Larder2BlitzProgress::markHelpShown()
{
    if (Larder2Canvas* canvas = Larder2Canvas::instance())
        canvas->record().blitzDialogSeen = 1;
}

} // namespace larder2
