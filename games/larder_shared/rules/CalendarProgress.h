#pragma once
#include "games/larder_shared/rules/RecordCodec.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace larder_shared {

// What the progress records of the two calendar games (Larder, Larder2)
// share: the fields that open both stored forms, their initial values, the
// codec's walk over the game's table of fields and the range check of the
// calendar position. The game's record derives from it and gives, as its
// table:
//
//     static constexpr const char* kGameName;         // for the log
//     static std::span<const Field> storedFields();   // storedForm(its own fields)
//     void setOwnInitialValues();                     // after the shared ones
//     void checkOwnRanges();                          // after the shared ones
//
// A record is a plain block of integers: reset clears it whole.
template <class Record, int Days, int OpenFlags>
class CalendarProgress {
public:
    using Codec = RecordCodec<Record>;
    using Field = typename Codec::Field;

    static constexpr int kShops = 12;
    static constexpr int kDays = Days;
    static constexpr int kItems = 150;
    static constexpr int kRequests = 15;
    static constexpr int kHints = 6;
    static constexpr int kPages = 11;
    static constexpr int kSlots = 7;
    static constexpr size_t kSharedFields = 12;

    // The stored form: the fields both games store first, in their order,
    // then the game's own.
    template <size_t N>
    static constexpr std::array<Field, kSharedFields + N> storedForm(const std::array<Field, N>& own)
    {
        const std::array<Field, kSharedFields> shared = {
            Codec::template field<&Record::storySeen>(),      Codec::template field<&Record::hintsOwned>(),
            Codec::template field<&Record::pageReached>(),    Codec::template field<&Record::slotReached>(),
            Codec::template field<&Record::itemPlannedDay>(), Codec::template field<&Record::itemSoldDay>(),
            Codec::template field<&Record::bestServed>(),     Codec::template field<&Record::plannedNames>(),
            Codec::template field<&Record::hintFound>(),      Codec::template field<&Record::shopOpen>(),
            Codec::template field<&Record::shopFinished>(),   Codec::template field<&Record::hintTutorialSeen>(),
        };
        std::array<Field, kSharedFields + N> all{};
        std::copy(shared.begin(), shared.end(), all.begin());
        std::copy(own.begin(), own.end(), all.begin() + kSharedFields);
        return all;
    }

    Record& reset()
    {
        Record& self = static_cast<Record&>(*this);
        std::memset(static_cast<void*>(&self), 0, sizeof self);
        hintsOwned = 3;
        pageReached = 1;
        std::fill_n(&plannedNames[0][0][0], kShops * kDays * kRequests, int16_t(-1));
        self.setOwnInitialValues();
        return self;
    }

    std::vector<uint8_t> encode() const
    {
        return Codec::encode(static_cast<const Record&>(*this), Record::storedFields());
    }

    // False, with the record untouched, for fewer than 2 bytes. A shorter
    // block fills the fields it holds (the field it cuts takes the bytes
    // that are there); the rest keep their values. Calendar positions
    // stored out of range take their initial values (logged).
    bool decode(const uint8_t* bytes, size_t length)
    {
        if (length < 2)
            return false;
        Record& self = static_cast<Record&>(*this);
        Codec::decode(self, bytes, length, Record::storedFields(), Codec::CutElement::takeLeadingBytes);
        keepInRange(pageReached, 1, kPages, 1, Record::kGameName, "page reached");
        keepInRange(slotReached, 0, kSlots - 1, 0, Record::kGameName, "slot reached");
        self.checkOwnRanges();
        return true;
    }

    // Best customers served on a day of a shop 1-12, 0 outside.
    int32_t best(int32_t shop, int32_t day) const
    {
        if (shop < 1 || shop > kShops || day < 1 || day > kDays)
            return 0;
        return bestServed[shop - 1][day - 1];
    }

    uint8_t storySeen;
    int16_t hintsOwned;
    int16_t pageReached;
    int16_t slotReached;
    int16_t itemPlannedDay[kShops][kItems];
    int16_t itemSoldDay[kShops][kItems];
    int16_t bestServed[kShops][kDays];
    int16_t plannedNames[kShops][kDays][kRequests];
    uint8_t hintFound[kShops][kHints];
    uint8_t shopOpen[OpenFlags];
    uint8_t shopFinished[kShops];
    uint8_t hintTutorialSeen;
};

} // namespace larder_shared
