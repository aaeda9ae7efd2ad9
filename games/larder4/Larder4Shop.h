#pragma once
#include "games/larder4/BonusPlay.h"
#include "games/larder4/Customer.h"
#include "games/larder4/ShopCollectibles.h"
#include "games/larder4/ShopHints.h"
#include "games/larder4/ShopIntro.h"
#include "games/larder4/ShopItemSprite.h"
#include "games/larder4/ShopMagnet.h"
#include "games/larder4/ShopScenery.h"
#include "games/larder4/ShopTrophies.h"
#include "games/larder_shared/ShopScene.h"
#include "games/larder_shared/rules/IdleRule.h"
#include "oldengine/lang/Class.h"

#include <array>
#include <string>
#include <vector>

namespace sprite {
class ExplosionSpritePSX;
class RadialSpritePSX;
} // namespace sprite
namespace larder_shared {
class RainSprite;
}

namespace larder4 {

class AmbientButterfly;
class Larder4Canvas;
class ProgressRecord;
using larder_shared::ShopItem;
using larder_shared::SpriteRec;

// A shop level: the full-screen dialog of one of the game's 32 levels
// ("Shop" + number). In a shop level (1-16) a five-minute clock runs and
// up to fifteen customers, five at a time, ask for items hidden in the
// scene; clicking a wanted item serves it. Blitz mode (visit 0) plays the
// same dialog against a rising clock until every item name was asked for
// once. Levels 17-32 are bonus levels; the record's bonus-level field, not
// the level number, tells which kind is in play.
//
// Its clock, arrivals, level end and results are its own, not the calendar
// games' day steps: levels and bonus kinds, the magnet and the trophies
// change all four. The serving chain and the day's counts are shared.
//
// Timed work arrives as scheduled steps (handleAction) and sprites'
// completion texts (receive).
class Larder4Shop : public larder_shared::ShopScene {
public:
    class Larder4ShopClass : public lang::ClassOf<Larder4Shop> {
    public:
        Larder4ShopClass() : ClassOf("Larder4Shop") {}
    };

    // customerWanting's answer in levels where any item is taken.
    static constexpr int32_t kAnyone = 99999;

    Larder4Shop();
    ~Larder4Shop() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Larder4Shop"; }
    void handleAction(lang::Object* sender, const lang::String& label) override;
    bool update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea) override;
    void setVisible(bool flag) override;
    void setNameTable(sprite::DataLoader* loader) override;
    int32_t dialogAction(const lang::String& pending) override;
    int32_t keyTyped(window::Event* event) override;
    int32_t mousePressed(window::Event* event) override;
    int32_t mouseReleased(window::Event* event) override;
    bool mouseMoved(window::Event* event) override;

    void setLevelNumber(int32_t level) { levelNumber = level; }
    void startLevel(int32_t visit);
    void setPaused(bool on, bool keepSounds);
    void hideCustomers();
    void showLevelResult(bool leaveAtOnce);
    // A customer's hint ended (the aids look whether another still shows).
    void customerHintEnded() override { hints.customerHintDone(); }
    int32_t dayNumber() const override;

    // Level start.
    void buildItemTable();
    void showItemCopies();

    // Customers.
    bool addCustomer(int32_t& slot);
    int32_t customerWanting(sprite::SpriteBase* item) override;
    void serveItem(ShopItemSprite* item);
    void raiseCustomer(int32_t slot);

    // Clock, stars and result.
    void endLevel();

    // The level's aids, collectibles, bonus pieces, scenery and dialogs.
    void changeHints(int32_t delta) { hints.changeHints(delta); }
    void checkTrophies() { trophies.check(); }
    void awardTrophy(int32_t k) { trophies.flash(k); }
    void openLevelIntro() { intro.openLevelIntro(); }
    void openBonusIntro() { intro.openBonusIntro(); }
    void playItemExplosion(int32_t x, int32_t y) { collectibles.playItemExplosion(x, y); }

    // The level kinds, from the record's bonus-level field.
    bool isBonusLevel() const;
    bool isBuildIt() const { return bonusIn(17, 20); }
    bool isFindIt() const { return bonusIn(21, 24); }
    bool isCollectIt() const { return bonusIn(25, 28); }
    bool isMoveIt() const { return bonusIn(29, 32); }

    // The scene's item sprites, the top-most first (taken under the
    // dialog's monitor; removals wait for the next update).
    std::vector<ShopItemSprite*> itemsTopDown();
    // A visible item that is part of the scene: a served copy on its way to
    // a customer carries a completion text and leaves the dialog when it
    // has landed, so no press or magnet may take it.
    static bool inScene(const ShopItemSprite* item) { return item && item->isVisible() && !item->completionCommand; }

    // The player found something: the idle waits start again.
    void foundSomething();

    int32_t levelNumber = 1;
    // When a shop level's idle player gets a twinkle.
    larder_shared::IdleRule idle;
    // A bonus level's own idle wait: a twinkle shortens it to 15 seconds, a
    // placed piece lengthens it to 30 again and a piece dropped astray
    // shortens it, neither starting the count again.
    int32_t idleSeconds = 0;
    int32_t autoHintInterval = 30;
    int32_t customersRemaining = 0;
    int32_t servedOnOneHint = 0;
    int32_t thermometerServed = 0;
    int32_t magnetUses = 0;
    int32_t nextSceneryEvent = 0;
    int32_t piecesPlaced = 0;

    std::vector<AmbientButterfly*> butterflies;
    larder_shared::RainSprite* confetti = nullptr;

    uint8_t jarOpened = 0;
    bool wrongClickSeen = false;
    bool spotlightLit = false;
    bool magnetActive = false;
    bool paused = false;
    bool levelOver = true;
    bool hintTutorialActive = false;
    bool newRecord = false;
    bool oneHintTrophyShown = false;
    bool thermometerTrophyShown = false;

    sprite::ExplosionSpritePSX* explosion = nullptr;

    ShopTrophies trophies{*this};
    ShopHints hints{*this};
    ShopMagnet magnet{*this};
    ShopCollectibles collectibles{*this};
    BonusPlay bonus{*this};
    ShopScenery scenery{*this};
    ShopIntro intro{*this};

    // What the level's parts share: the canvas and record, sounds, steps
    // scheduled on the shop and named children.
    Larder4Canvas* canvas() const;
    ProgressRecord& record() const;
    int32_t visit() const;
    // The level whose record tables the level uses (the bonus level's in a
    // bonus level).
    int32_t tableLevel() const;
    using ShopScene::needed;
    using ShopScene::playSound;
    using ShopScene::schedule;
    using ShopScene::setChildShown;
    using ShopScene::stopSound;
    int32_t levelMusic() const { return isBlitz() ? 26 : 25; }
    // Per-item record tables, only for indexes 0-199.
    int16_t* tagA(int32_t index);
    int16_t* tagB(int32_t index);

protected:
    int16_t* lastAskedDay(int32_t index) override { return tagA(index); }
    int16_t* foundDay(int32_t index) override { return tagB(index); }
    int16_t* dayRequests() override;

private:
    bool bonusIn(int32_t first, int32_t last) const;

    void resetLevelState(int32_t visit);
    void showCollectibles();
    void loadReplayList();
    void arrivals();
    void clockSecond();
    void customerArrivalSteps();
    bool pressItems(int32_t lx, int32_t ly, int32_t& result);
    void itemArrived(sprite::SpriteBase* clone, int32_t slot) override;
    void receiveGameText(const lang::String& text, sprite::SpriteBase* sender) override;
    void showOnTop(sprite::DialogSprite* dialog);
    void passedResult();
    void failedResult();
    void blitzResult();
    void bonusResult();
};

} // namespace larder4
