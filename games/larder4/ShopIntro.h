#pragma once
#include "oldengine/lang/String.h"

#include <cstdint>

namespace sprite {
class DialogSprite;
}

namespace larder4 {

class Larder4Shop;

// The shop level's intros, one-time tutorials and dialog commands: the
// first shop's how-to-play page, the blitz explanation and the bonus-level
// announcement; the hint, thermometer, magnet and squirrel-and-plate
// tutorials, each once per profile, shown on the canvas's tutorial page with
// its continue button renamed for the tutorial; and the commands of the
// in-level menu, the tutorials and the result dialogs.
class ShopIntro {
public:
    explicit ShopIntro(Larder4Shop& shop) : m_shop(shop) {}

    void openLevelIntro();
    void openBonusIntro();
    void showHelpDialog();
    void showGameHints();
    void showHintTutorial();
    void offerThermometerTutorial();
    void offerMagnetTutorial();
    void offerSquirrelTutorial();
    // A command of the level's dialogs; false when it is none of them.
    bool dialogAction(const lang::String& command);

    // The help key of a bonus level 17-32; empty for any other level.
    static const char* bonusKey(int32_t level);

private:
    // A tutorial on the tutorial page: its flag, continue command and title.
    void offerTutorial(uint8_t& flag, const char* continueCommand, const char* title);
    // Hides the tutorial page and the shade; the continue button gets back
    // its own command; level 2's hint bubble goes too when asked.
    void closeTutorial(bool hideBubble);
    void startAfterIntro(bool enterBonusShop);
    void showMenu();
    sprite::DialogSprite* tutorialPage() const;

    Larder4Shop& m_shop;
};

} // namespace larder4
