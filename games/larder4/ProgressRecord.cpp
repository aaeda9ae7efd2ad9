/*
 * Sets up a player's progress record, writes it as a block of bytes and reads it back. The
 * constructor goes through reset, so a record has its starting values before decode puts stored
 * ones over them. encode and decode both follow kFields, and decode ends by forcing the values
 * used as indexes back into range.
 */
#include "games/larder4/ProgressRecord.h"

#include "games/larder_shared/rules/RecordCodec.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace larder4 {

namespace {

using R = ProgressRecord;
using Codec = larder_shared::RecordCodec<R>;
template <auto Member, size_t Limit = 0, bool Ignored = false>
constexpr Codec::Field field()
{
    return Codec::template field<Member, Limit, Ignored>();
}

// The stored order. Two fields are stored twice; on reading the later copy
// stays. The three bytes after gameCompleted repeat the head of stopDone,
// which is read again from its own place.
constexpr std::array kFields = {
    field<&R::version>(),
    field<&R::odometerMiles>(),
    field<&R::gameCompleted>(),
    field<&R::stopDone, 3, true>(),
    field<&R::reservedTable4>(),
    field<&R::stopDone>(),
    field<&R::gameStarted>(),
    field<&R::reserved1>(),
    field<&R::magnetTutorialShown>(),
    field<&R::howToPlayShown>(),
    field<&R::hintsHeld>(),
    field<&R::currentShop>(),
    field<&R::furthestPosition>(),
    field<&R::position>(),
    field<&R::tripStartPosition>(),
    field<&R::visit>(),
    field<&R::stopIndex>(),
    field<&R::itemTagsA>(),
    field<&R::itemTagsB>(),
    field<&R::roundScores>(),
    field<&R::visitRequests>(),
    field<&R::visitPassed>(),
    field<&R::positionDone>(),
    field<&R::levelSeconds>(),
    field<&R::hintFound>(),
    field<&R::shopReached>(),
    field<&R::shopCompleted>(),
    field<&R::hintTutorialShown>(),
    field<&R::blitzTimes>(),
    field<&R::bonusBestSeconds>(),
    field<&R::blitzHelpShown>(),
    field<&R::reserved2>(),
    field<&R::blitzHelpShown>(),
    field<&R::endCongratsShown>(),
    field<&R::completionShown>(),
    field<&R::reserved3>(),
    field<&R::reserved4>(),
    field<&R::thermometerFound>(),
    field<&R::reservedTable2>(),
    field<&R::licencePlateFound>(),
    field<&R::magnetFound>(),
    field<&R::squirrelFound>(),
    field<&R::fireflyJarFound>(),
    field<&R::trophies>(),
    field<&R::trophiesShown>(),
    field<&R::thermometerTutorialShown>(),
    field<&R::squirrelTutorialShown>(),
    field<&R::reserved5>(),
    field<&R::endCongratsShown>(),
};

// Stops the build when a change to the table or to a field's size alters the stored length. It
// does not notice two fields of equal size changing places, which would misread blocks already
// stored.
static_assert(Codec::storedSize(kFields) == ProgressRecord::kStoredSize);

template <class T, size_t N>
void fill(T (&table)[N], T value)
{
    std::fill_n(&table[0], N, value);
}

template <class T, size_t N, size_t M>
void fill(T (&table)[N][M], T value)
{
    // The table is contiguous, so it is filled as one run of N * M values from its first element.
    std::fill_n(&table[0][0], N * M, value);
}

template <class T, size_t N, size_t M, size_t K>
void fill(T (&table)[N][M][K], T value)
{
    std::fill_n(&table[0][0][0], N * M * K, value);
}

template <class T>
void keepInRange(T& value, T lowest, T highest, T initial)
{
    // Both bounds are allowed values. One outside them is replaced by the initial value, not by
    // the nearer bound: a visit of 7 becomes 1, not 5.
    if (value < lowest || value > highest)
        value = initial;
}

} // namespace

ProgressRecord& ProgressRecord::reset()
{
    // Every field is an integer or a table of integers: clear them all,
    // then set what does not start at 0.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    visit = 1;
    // encode stores this field first, and decode refuses a block that starts with another version.
    version = kVersion;
    hintsHeld = 3;
    furthestPosition = 1;
    // This field is not in kFields, so decode leaves it as it was in memory; the same goes for
    // bonusShop.
    furthestVisit = 1;
    position = 1;
    currentShop = 2;
    // -1 is set explicitly because the clearing above would leave 0, which could be taken for a
    // real value.
    fill(levelSeconds, -1);
    fill(visitRequests, int16_t(-1));
    // Levels 17-32 offer five hints; levels 1-16 four, except 13 and 16. The
    // entries no level offers start found.
    for (int level = 17; level <= kLevels; ++level)
        fill(hintFound[level - 1], uint8_t(1));
    for (int level = 1; level <= 16; ++level)
        if (level != 13 && level != 16)
            hintFound[level - 1][4] = 1;
    shopReached[1] = 1;
    shopReached[16] = 1;
    shopCompleted[1] = 1;
    fill(blitzTimes, -1);
    fill(bonusBestSeconds, 1000);
    reserved3 = 1;
    // Entries 0-16: level 17's jar is open from the start as well.
    std::fill_n(fireflyJarFound, 17, uint8_t(1));
    bonusShop = -1;
    return *this;
}

std::vector<uint8_t> ProgressRecord::encode() const { return Codec::encode(*this, kFields); }

bool ProgressRecord::decode(const uint8_t* bytes, size_t length)
{
    // The length is tested before the version is loaded, so the four bytes are read only when they
    // exist. Nothing has been written to the record at this point.
    if (length <= 1 || length < sizeof(int32_t) || int32_t(Codec::load(bytes, 4)) != kVersion)
        return false;
    Codec::decode(*this, bytes, length, kFields);
    // This must follow the decoding, since it is the stored values that may be out of range.
    checkRanges();
    return true;
}

void ProgressRecord::checkRanges()
{
    keepInRange(visit, 0, 5, 1);
    keepInRange(position, 1, 32, 1);
    keepInRange(tripStartPosition, 0, 32, 0);
    keepInRange(furthestPosition, 1, 16, 1);
    keepInRange(currentShop, 1, 32, 2);
    keepInRange(stopIndex, 0, 7, 0);
    // The three-dimensional table is walked as one run of 32 * 5 * 15 = 2400 entries. Each must be
    // -1, the value reset gives it, or 0 to 199, which matches the kItems entries of a level.
    int16_t* request = &visitRequests[0][0][0];
    for (size_t i = 0; i < sizeof visitRequests / sizeof *request; ++i)
        keepInRange(request[i], int16_t(-1), int16_t(199), int16_t(-1));
}

} // namespace larder4
