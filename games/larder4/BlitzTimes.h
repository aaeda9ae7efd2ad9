#pragma once
#include "games/larder_shared/BestTimesDialog.h"

namespace larder4 {

// The best-times dialog inside the blitz menu. For now it takes the
// canvas's calls and shows nothing of its own; the lists come later.
class BlitzTimes : public larder_shared::BestTimesDialog {
public:
    class BlitzTimesClass : public lang::ClassOf<BlitzTimes> {
    public:
        BlitzTimesClass() : ClassOf("BlitzTimes") {}
    };
    enum Mode : int32_t { local = 0, online = 1 };

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "BlitzTimes"; }

    virtual void selectShop(int32_t, bool) {}
    virtual void setMode(int32_t) {}
    virtual void showResult() {}
    virtual void setNewestTime(int32_t time) { newestTime = time; }

    int32_t newestTime = -1;
};

} // namespace larder4
