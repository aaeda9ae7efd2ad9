#pragma once
#include "games/larder_shared/BlitzProgress.h"

namespace larder2 {

// The blitz screens' view of the current Larder2 record: the best numbers
// served per day, the shops' open and finished flags (read only: the
// calendar sets them), the blitz times, the story seen and the blitz
// explanation's flag.
class Larder2BlitzProgress : public larder_shared::BlitzProgress {
public:
    int32_t bestServed(int32_t shop, int32_t day) const override;
    bool reached(int32_t shop) const override;
    bool completed(int32_t shop) const override;
    void markReached(int32_t) override {}
    void markCompleted(int32_t) override {}
    bool started() const override;
    Times blitzTimes(int32_t shop) const override;
    void markHelpShown() override;
    bool storedTimes(sprite::User* store, const lang::String& profile, int32_t shop, Times& times) const override;
    lang::String playerName() const override;
};

} // namespace larder2
