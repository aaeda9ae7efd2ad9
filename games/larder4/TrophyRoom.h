#pragma once
#include "oldengine/sprite/DialogSprite.h"
#include "oldengine/util/Random.h"

#include <vector>

namespace larder_shared {
class SparkleSprite;
}

namespace larder4 {

// The trophy room: the 16 trophies, earned ones lit and the others dimmed.
// Trophies earned since the room last showed light up one after another
// with a sound, a bubble names the trophy under the pointer, and now and
// then a twinkle runs over an earned trophy, each once before any again.
// Its ways back are "TrophyMainMenu_btn" and "TrophyBack_btn".
class TrophyRoom : public sprite::DialogSprite {
public:
    class TrophyRoomClass : public lang::ClassOf<TrophyRoom> {
    public:
        TrophyRoomClass() : ClassOf("TrophyRoom") {}
    };

    static constexpr int kTrophies = 16;
    // Frames between two trophies lighting up.
    static constexpr int32_t kRevealFrames = 18;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "TrophyRoom"; }

    void handleAction(lang::Object* sender, const lang::String& command) override;
    bool update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea) override;
    void setVisible(bool flag) override;
    void setNameTable(sprite::DataLoader* loader) override;
    int32_t dialogAction(const lang::String& command) override;
    int32_t keyTyped(window::Event*) override { return 0; }
    bool mouseMoved(window::Event* event) override;

    int32_t trophyX[kTrophies] = {};
    int32_t trophyY[kTrophies] = {};
    int32_t bubbleXY[kTrophies][2] = {};
    larder_shared::SparkleSprite* twinkles = nullptr;
    // The earned trophies (1-16) still to twinkle in this round.
    std::vector<int32_t> sparkleBag;
    util::Random random;

private:
    static bool hasReflection(int32_t n) { return n == 1 || n >= 6; }
    void refillBag();
    void scheduleSparkle(int32_t seconds);
};

} // namespace larder4
