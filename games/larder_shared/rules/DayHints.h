#pragma once
#include <cstdint>

namespace larder_shared {

// The hints of a shop day: the stock the player holds (the record's between
// normal days, the day's own in blitz), the scene hints left to collect and
// the day's counts of hints used, idle sparkles given and hints found.
struct DayHints {
    // A new day has used, given and found none.
    void resetHintCounts() { hintsUsed = autoHints = hintsFound = 0; }
    // A day starts: blitz with no hints of its own, a normal day with at
    // least one in the record's stock (owned; null without a record).
    void startHints(bool blitz, int16_t* owned);
    // Adds delta to the stock, never below 0, and keeps it: in blitz the
    // day's own, otherwise the record's (owned; none without a record, and
    // at most what it can hold). Answers the new stock.
    int32_t changeHintStock(int32_t delta, bool blitz, int16_t* owned);
    // A collected scene hint reached the stock: one fewer in the scene (the
    // hints page's button shows while any are left), one more found.
    void hintCollected();

    int32_t hintsUsed = 0;
    int32_t autoHints = 0;
    int32_t hintsFound = 0;
    int32_t blitzHints = 0;
    int32_t hintsInScene = 0;
};

} // namespace larder_shared
