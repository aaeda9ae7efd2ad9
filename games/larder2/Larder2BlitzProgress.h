#pragma once
#include "games/larder2/ProgressRecord.h"
#include "games/larder_shared/RecordBlitzProgress.h"

namespace larder2 {

// The blitz screens' view of the current Larder2 record: the best numbers
// served per day, the shops' open and finished flags (read only: the
// calendar sets them), the blitz times, the story seen and the blitz
// explanation's flag.
class Larder2BlitzProgress : public larder_shared::RecordBlitzProgress<ProgressRecord, ProgressRecord::kShops> {
public:
    int32_t bestServed(int32_t shop, int32_t day) const override;
    bool reached(int32_t shop) const override;
    bool completed(int32_t shop) const override;
    void markReached(int32_t) override {}
    void markCompleted(int32_t) override {}
    bool started() const override;
    void markHelpShown() override;

protected:
    const ProgressRecord* current() const override;
};

} // namespace larder2
