#pragma once
#include "oldengine/sprite/DialogSprite.h"

namespace larder4 {

// The road map screen. For now a plain screen with its "RoadMapBackButton",
// a button into each shop ("EnterShop" + n + "_1") and one per demo bonus
// level ("BonusLevel" + n), which makes that level the current road
// position and enters it; the trips come later. Its queries answer "not
// done", no shop yet and a first visit.
class RoadMap : public sprite::DialogSprite {
public:
    class RoadMapClass : public lang::ClassOf<RoadMap> {
    public:
        RoadMapClass() : ClassOf("RoadMap") {}
    };

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "RoadMap"; }
    // "BonusLevel" + 17-32.
    int32_t dialogAction(const lang::String& command) override;

    virtual void pause(bool) {}
    virtual void settlePosition() {}
    virtual bool allStopsDone() { return false; }
    // The next stop of the current position, 1-based.
    virtual int32_t nextStop() { return 1; }
    // The shop of stop k of the current position; 0 while unknown.
    virtual int32_t shopForStop(int32_t) { return 0; }
    virtual void setVisitCount(int32_t) {}
    // How often the current trip reached the shop.
    virtual int32_t visitCount(int32_t) { return 1; }
    virtual bool tripComplete() { return false; }
    // The stops of the current position are all won.
    virtual bool positionComplete() { return false; }
    virtual void startTripDisplay() {}
    virtual void playTripComplete() {}
    virtual void clearTripFlags() {}
};

} // namespace larder4
