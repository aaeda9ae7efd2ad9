#pragma once
#include "oldengine/lang/String.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace sprite {
class DialogSprite;
class SpriteBase;
} // namespace sprite
namespace window {
class Receiver;
}

namespace larder2 {

// The pictures of one upgrade, prefix + option (0: before any choice,
// 1-3: the options), and the twinkles that greet a newly chosen one. Both
// the upgrades screen and shop 12's upgrade choice show choices this way.
class UpgradeSparkle {
public:
    static constexpr int32_t kTries = 1500;
    static constexpr int32_t kFadeInSteps = 60;
    static constexpr int32_t kFadeOutSteps = 18;

    explicit UpgradeSparkle(sprite::DialogSprite& dialog) : m_dialog(dialog) {}
    ~UpgradeSparkle();
    UpgradeSparkle(const UpgradeSparkle&) = delete;
    UpgradeSparkle& operator=(const UpgradeSparkle&) = delete;

    // Exactly the picture of the choice shows, for a choice 0-3; another
    // value leaves the pictures as they are. From first to 3.
    void showChoice(const lang::String& prefix, int32_t choice, int32_t first);
    // The first visible picture other than the choice's, else option 0's.
    sprite::SpriteBase* oldPicture(const lang::String& prefix, int32_t choice);
    // The row among first..last whose pictures (prefix(row) + 0..3) include
    // the picture; -1 when none does. A fade that ends tells its own row,
    // whichever row the player looks at by then.
    int32_t rowOf(const sprite::SpriteBase* picture, int32_t first, int32_t last,
                  const std::function<lang::String(int32_t)>& prefix);
    // The choice's picture fades in (its completion "sparkleInDone" to the
    // listener) just below the old one, which fades out when asked; copies
    // of the twinkle template sparkle just below the new picture, where it
    // is opaque.
    // Twinkles of earlier choices that have finished leave first. False,
    // logged, when the data has no picture for the choice: nothing fades in
    // and no completion comes.
    bool sparkle(const lang::String& prefix, int32_t choice, bool fadeOld, sprite::SpriteBase* twinkle,
                 window::Receiver* listener);
    // Every twinkle leaves the dialog.
    void clear();

    int32_t twinkleCount() const { return int32_t(m_twinkles.size()); }

private:
    void dropFinished();

    sprite::DialogSprite& m_dialog;
    // Each holds a reference of its own.
    std::vector<sprite::SpriteBase*> m_twinkles;
};

} // namespace larder2
