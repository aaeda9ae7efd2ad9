#pragma once
#include "games/larder_shared/BlitzMenu.h"
#include "games/larder_shared/BlitzProgress.h"

namespace larder4 {

// The blitz screens' view of the current Larder4 record: the best numbers
// served per visit, the shops' reached and completed flags, the blitz times
// and the blitz explanation's flag.
class Larder4BlitzProgress : public larder_shared::BlitzProgress {
public:
    int32_t bestServed(int32_t shop, int32_t visit) const override;
    bool reached(int32_t shop) const override;
    bool completed(int32_t shop) const override;
    void markReached(int32_t shop) override;
    void markCompleted(int32_t shop) override;
    bool started() const override;
    Times blitzTimes(int32_t shop) const override;
    void markHelpShown() override;
    bool storedTimes(sprite::User* store, const lang::String& profile, int32_t shop, Times& times) const override;
    lang::String playerName() const override;
};

} // namespace larder4
