#pragma once
#include "games/larder4/ProgressRecord.h"
#include "games/larder_shared/BlitzMenu.h"
#include "games/larder_shared/RecordBlitzProgress.h"

namespace larder4 {

// The blitz screens' view of the current Larder4 record: the best numbers
// served per visit, the shops' reached and completed flags, the blitz times
// and the blitz explanation's flag.
class Larder4BlitzProgress : public larder_shared::RecordBlitzProgress<ProgressRecord, ProgressRecord::kLevels> {
public:
    int32_t bestServed(int32_t shop, int32_t visit) const override;
    bool reached(int32_t shop) const override;
    bool completed(int32_t shop) const override;
    void markReached(int32_t shop) override;
    void markCompleted(int32_t shop) override;
    bool started() const override;
    void markHelpShown() override;

protected:
    const ProgressRecord* current() const override;
};

} // namespace larder4
