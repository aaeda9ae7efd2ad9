// The checklist of a shop's finds and the odometer.
#include "games/larder4/ProgressRecord.h"
#include "games/larder4/RoadMap.h"
#include "oldengine/sprite/NumberSprite.h"

#include <algorithm>

namespace larder4 {

// The order matters: updateChecklist() uses one index for these names, for kChecklistMarks and for
// its list of remaining finds.
const char* const RoadMap::kChecklistNumbers[] = {"numOfSquirrels", "numOfLicenses", "numOfHints", "numOfMagnets",
                                                  "numOfThermometers"};
const char* const RoadMap::kChecklistMarks[] = {"checkmarkSquirrelsDone", "checkmarkLicenseDone", "checkmarkHintsDone",
                                                "checkmarkMagnetsDone", "checkmarkThermometersDone"};

void RoadMap::updateChecklist(int32_t shop)
{
    // carShop is -1 when the car is at no shop. The checklist is then left as it stands.
    if (shop < 1 || shop > ProgressRecord::kLevels)
        return;
    const ProgressRecord& r = record();
    const int32_t i = shop - 1;
    const int32_t squirrels = r.squirrelFound[i][0] + r.squirrelFound[i][1] + r.squirrelFound[i][2];
    int32_t hints = 0;
    for (uint8_t found : r.hintFound[i])
        hints += found != 0;
    const int32_t thermometers = (r.thermometerFound[i][0] != 0) + (r.thermometerFound[i][1] != 0);
    // What is still to be found, out of 3, 1, 5, 1 and 2. With one squirrel and four hints found,
    // the first and third entries are 2 and 1.
    const int32_t left[] = {3 - squirrels, r.licencePlateFound[i] ? 0 : 1, 5 - hints, r.magnetFound[i] ? 0 : 1,
                            std::max(2 - thermometers, 0)};
    for (size_t k = 0; k < 5; ++k) {
        // Each kind shows either its number or its mark: the number while something is left, the
        // mark once nothing is.
        show(kChecklistMarks[k], left[k] <= 0);
        sprite::NumberSprite* n = number(kChecklistNumbers[k]);
        if (!n)
            continue;
        n->setValue(std::max(left[k], 0));
        n->setVisible(left[k] > 0);
    }
}

// Shows plain zeros without marks, unlike a finished shop, whose numbers are hidden behind marks.
void RoadMap::clearChecklist()
{
    for (size_t k = 0; k < 5; ++k) {
        show(kChecklistMarks[k], false);
        if (sprite::NumberSprite* n = number(kChecklistNumbers[k])) {
            n->setValue(0);
            n->setVisible(true);
        }
    }
}

void RoadMap::showMiles()
{
    for (const char* counter : {"odometernumbers", "numtripcomplete"})
        if (sprite::NumberSprite* n = number(counter))
            n->setValue(record().odometerMiles);
}

void RoadMap::updateOdometer()
{
    const int32_t miles = record().odometerMiles;
    sprite::NumberSprite* odometer = number("odometernumbers");
    if (!odometer)
        return;
    // Only a rise is rolled. With 120 on display and 200 in the record the counter runs up, and
    // update() repeats the sound while it does. With 500 on display and 300 in the record it jumps
    // straight to 300, and equal values change nothing.
    const int32_t shown = odometer->getDisplayValue();
    if (miles == 0) {
        odometer->setValue(0);
    } else if (shown < miles) {
        sound(70);
        odometer->countTo(miles);
    } else if (shown > miles) {
        odometer->setValue(miles);
    }
}

} // namespace larder4
