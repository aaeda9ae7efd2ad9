/*
 * Lists the fields this game adds to the shared calendar record for storing, and gives them their
 * starting values.
 */
#include "games/larder/ProgressRecord.h"

#include <algorithm>
#include <array>

namespace larder {

namespace {

using R = ProgressRecord;
using Codec = R::Codec;

constexpr auto kLarderFields = R::storedForm(std::array{
    Codec::field<&R::blitzBestTimes>(),
    Codec::field<&R::blitzDialogSeen>(),
    Codec::field<&R::blitzIntroSeen>(),
});
// Stops the build when the fields no longer add up to the stored size, as saved records depend on
// it.
static_assert(Codec::storedSize(kLarderFields) == ProgressRecord::kStoredSize);

} // namespace

std::span<const ProgressRecord::Field> ProgressRecord::storedFields() { return kLarderFields; }

void ProgressRecord::setOwnInitialValues()
{
    shopOpen[0] = 1;
    std::fill_n(blitzBestTimes, kShops, -1);
}

bool ProgressRecord::anyShopFinished() const
{
    return std::any_of(std::begin(shopFinished), std::end(shopFinished), [](uint8_t f) { return f != 0; });
}

} // namespace larder
