#include "games/larder2/ProgressRecord.h"

#include "games/larder_shared/rules/RecordCodec.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace larder2 {

namespace {

using R = ProgressRecord;
using Codec = larder_shared::RecordCodec<R>;

constexpr std::array kFields = {
    Codec::field<&R::storySeen>(),   Codec::field<&R::hintsOwned>(),      Codec::field<&R::pageReached>(),
    Codec::field<&R::slotReached>(), Codec::field<&R::itemPlannedDay>(),  Codec::field<&R::itemSoldDay>(),
    Codec::field<&R::bestServed>(),  Codec::field<&R::plannedNames>(),    Codec::field<&R::hintFound>(),
    Codec::field<&R::shopOpen>(),    Codec::field<&R::shopFinished>(),    Codec::field<&R::hintTutorialSeen>(),
    Codec::field<&R::blitzTimes>(),  Codec::field<&R::blitzDialogSeen>(), Codec::field<&R::blitzIntroSeen>(),
    Codec::field<&R::markerPage>(),  Codec::field<&R::markerSlot>(),      Codec::field<&R::upgradeChoices>(),
};
static_assert(Codec::storedSize(kFields) == ProgressRecord::kStoredSize);

} // namespace

ProgressRecord& ProgressRecord::reset()
{
    // Every field is an integer or a table of them: clear them all, then
    // set what does not start at 0.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    hintsOwned = 3;
    pageReached = 1;
    std::fill_n(&plannedNames[0][0][0], kShops * kDays * kRequests, int16_t(-1));
    shopOpen[10] = 1;
    shopOpen[12] = 1;
    shopFinished[10] = 1;
    std::fill_n(&blitzTimes[0][0], kShops * kBlitzPlaces, -1);
    markerPage = 1;
    return *this;
}

std::vector<uint8_t> ProgressRecord::encode() const { return Codec::encode(*this, kFields); }

bool ProgressRecord::decode(const uint8_t* bytes, size_t length)
{
    if (length < 2)
        return false;
    Codec::decode(*this, bytes, length, kFields, Codec::CutElement::takeLeadingBytes);
    checkRanges();
    return true;
}

void ProgressRecord::checkRanges()
{
    larder_shared::keepInRange(pageReached, 1, kPages, 1, "Larder2", "page reached");
    larder_shared::keepInRange(slotReached, 0, kSlots - 1, 0, "Larder2", "slot reached");
    larder_shared::keepInRange(markerPage, 1, kPages, 1, "Larder2", "marker page");
    larder_shared::keepInRange(markerSlot, 0, kSlots - 1, 0, "Larder2", "marker slot");
}

int32_t ProgressRecord::best(int32_t shop, int32_t day) const
{
    if (shop < 1 || shop > kShops || day < 1 || day > kDays)
        return 0;
    return bestServed[shop - 1][day - 1];
}

} // namespace larder2
