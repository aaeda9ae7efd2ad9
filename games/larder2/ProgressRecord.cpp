/*
 * Gives the shared record code what is particular to this game: the table of its own stored
 * fields, their starting values and their range checks.
 */
#include "games/larder2/ProgressRecord.h"

#include <algorithm>
#include <array>

namespace larder2 {

namespace {

using R = ProgressRecord;
using Codec = R::Codec;

// The order here is the stored layout, so moving or inserting a field makes records already saved
// decode wrongly; the assert below ties the total to kStoredSize.
constexpr auto kLarder2Fields = R::storedForm(std::array{
    Codec::field<&R::blitzTimes>(),
    Codec::field<&R::blitzDialogSeen>(),
    Codec::field<&R::blitzIntroSeen>(),
    Codec::field<&R::markerPage>(),
    Codec::field<&R::markerSlot>(),
    Codec::field<&R::upgradeChoices>(),
});
static_assert(Codec::storedSize(kLarder2Fields) == ProgressRecord::kStoredSize);

} // namespace

std::span<const ProgressRecord::Field> ProgressRecord::storedFields() { return kLarder2Fields; }

void ProgressRecord::setOwnInitialValues()
{
    shopOpen[10] = 1;
    shopOpen[12] = 1;
    shopFinished[10] = 1;
    std::fill_n(&blitzTimes[0][0], kShops * kBlitzPlaces, -1);
    markerPage = 1;
}

void ProgressRecord::checkOwnRanges()
{
    larder_shared::keepInRange(markerPage, 1, kPages, 1, kGameName, "marker page");
    larder_shared::keepInRange(markerSlot, 0, kSlots - 1, 0, kGameName, "marker slot");
}

} // namespace larder2
