#pragma once
#include "games/larder_shared/BestTimesDialog.h"

namespace larder2 {

class ProgressRecord;

// The best-times dialog inside the blitz menu. For now it takes the
// canvas's calls and shows nothing of its own; the lists and the online
// exchange come later.
class BlitzTimes : public larder_shared::BestTimesDialog {
public:
    class BlitzTimesClass : public lang::ClassOf<BlitzTimes> {
    public:
        BlitzTimesClass() : ClassOf("BlitzTimes") {}
    };

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "BlitzTimes"; }

    void setRecord(ProgressRecord* progress) { record = progress; }
    void selectShop(int32_t shop) { selectedShop = shop; }
    void setHighlightedTime(int32_t time) { highlightedTime = time; }
    void submitLastTime() {}

    ProgressRecord* record = nullptr;
    int32_t selectedShop = 0;
    int32_t highlightedTime = -1;
};

} // namespace larder2
