/*
 * Chooses the page, tutorial or announcement that opens over a level and carries out the commands
 * of the dialog buttons. Opening one pauses the shop, puts the shade behind it and, for the
 * one-time pages, sets a flag in the record; the button's command then comes to dialogAction(),
 * which closes the page and lets the level go on. The tutorials share one page and one continue
 * button, whose name is changed to tell them apart and must be put back on closing.
 */
#include "games/larder4/ShopIntro.h"

#include "games/larder4/Larder4Canvas.h"
#include "games/larder4/Larder4Shop.h"
#include "games/larder4/RoadMap.h"
#include "games/larder_shared/SpriteShowing.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/NewFontSprite.h"

namespace larder4 {

namespace {

// Both the key that finds the button in the tutorial page and the command it sends while no
// tutorial has renamed it.
constexpr const char* kContinue = "HContinue";

using larder_shared::showChild;

// A button's up state, unless it is held down.
void raiseButton(sprite::SpriteBase* s)
{
    // Null and sprites that are not buttons are passed over, so callers can hand in a lookup
    // result directly.
    if (sprite::ButtonMixin* button = s ? sprite::ButtonMixin::of(s) : nullptr)
        if (button->state != sprite::ButtonMixin::down && button->state != sprite::ButtonMixin::downHover)
            button->setState(sprite::ButtonMixin::up);
}

} // namespace

const char* ShopIntro::bonusKey(int32_t level)
{
    static const char* const kKeys[] = {
        "GSHTP_BUILDIT_ENGINE",   "GSHTP_BUILDIT_WAGON",     "GSHTP_BUILDIT_FLOWERS",       "GSHTP_BUILDIT_BIKE",
        "GSHTP_FINDIT_PICNIC",    "GSHTP_FINDIT_PURSE",      "GSHTP_FINDIT_LAUNDRY",        "GSHTP_FINDIT_TRASH",
        "GSHTP_COLLECTIT_PLATES", "GSHTP_COLLECTIT_GASCANS", "GSHTP_COLLECTIT_LIGHTSOURCE", "GSHTP_COLLECTIT_STICKERS",
        "GSHTP_MOVEIT_CAMPFIRE",  "GSHTP_MOVEIT_WINDSTORM",  "GSHTP_MOVEIT_WILDLIFE",       "GSHTP_MOVEIT_SETUPCAMP",
    };
    // The table is in level order from 17: level 21 takes entry 4, GSHTP_FINDIT_PICNIC, and the 16
    // entries end at level 32. Inserting or moving a key shifts the text of other levels.
    return level >= 17 && level <= 32 ? kKeys[level - 17] : "";
}

sprite::DialogSprite* ShopIntro::tutorialPage() const
{
    // Null without a canvas or without the dialog, so callers test the result before using it.
    Larder4Canvas* c = m_shop.canvas();
    return c ? c->hintsDialog : nullptr;
}

void ShopIntro::showHelpDialog()
{
    // The shade belongs to the shop and the page to the canvas, so each is raised through its own
    // owner. The pause is not set here; callers do that first.
    if (sprite::SpriteBase* shade = m_shop.sprite("blackdrop")) {
        m_shop.bringToFront(shade);
        shade->setVisible(true);
    }
    if (sprite::DialogSprite* page = tutorialPage()) {
        m_shop.canvas()->bringToFront(page->name, page, -1);
        page->setVisible(true);
    }
}

void ShopIntro::openLevelIntro()
{
    Larder4Canvas* c = m_shop.canvas();
    if (!c)
        return;
    c->hideLevelTitles();
    // The chain below takes one branch for each call. A tutorial that loses to an earlier branch
    // keeps its flag at 0 and can still be offered later.
    ProgressRecord& r = m_shop.record();
    const int32_t v = m_shop.visit();
    sprite::DialogSprite* howTo = c->howToPlayDialog;
    auto showPage = [&](const char* key) {
        // Null when the page or its text sprite is absent. The sprite is returned so that the
        // caller can adjust it, as the how-to-play branch does with the leading.
        auto* text = dynamic_cast<sprite::NewFontSprite*>(howTo ? howTo->sprite("GSHTPText") : nullptr);
        if (text) {
            text->setPosition(336, 125);
            text->setText(lang::getResourceString(key));
        }
        return text;
    };
    auto pageOnTop = [&] {
        if (!howTo)
            return;
        c->bringToFront(howTo->name, howTo, -1);
        howTo->setVisible(true);
        // Both branches that use this page come through here, so the blitz explanation sets the
        // how-to-play flag as well.
        r.howToPlayShown = 1;
    };
    // Without the page in the data the level starts at once.
    if (howTo && !r.howToPlayShown && r.position == 1 && v != 0 && m_shop.levelNumber == 2) {
        // A page that is already open keeps its pause and shade; doing it again would raise the
        // shade over other sprites once more.
        if (howTo && howTo->isVisible())
            return;
        m_shop.paused = true;
        if (sprite::SpriteBase* shade = m_shop.sprite("blackdrop")) {
            m_shop.bringToFront(shade);
            shade->setVisible(true);
        }
        if (sprite::NewFontSprite* text = showPage("GSHTP_HOWTOPLAY"))
            text->setLeading(-12);
        pageOnTop();
    } else if (!r.squirrelTutorialShown && r.position == 2 && r.stopIndex == 4) {
        offerSquirrelTutorial();
    } else if (!r.magnetTutorialShown && r.position == 3 && v == 1) {
        offerMagnetTutorial();
    } else if (!r.thermometerTutorialShown && r.position == 2 && v == 1) {
        offerThermometerTutorial();
    } else if (howTo && v == 0 && !r.blitzHelpShown) {
        r.blitzHelpShown = 1;
        m_shop.paused = true;
        showChild(howTo, "blitzmodetitle", true);
        showPage("BlitzShopText");
        // The shade is raised only when the page is not open yet, and before pageOnTop(), which
        // makes it visible and would spoil this test.
        if (!(howTo && howTo->isVisible()))
            if (sprite::SpriteBase* shade = m_shop.sprite("blackdrop")) {
                m_shop.bringToFront(shade);
                shade->setVisible(true);
            }
        pageOnTop();
    } else {
        // Nothing to explain: the level starts just as startAfterIntro() starts it after a page
        // has been closed.
        m_shop.setChildShown("blackdrop", false);
        m_shop.setPaused(false, true);
        m_shop.schedule(8, "startStinger");
    }
}

void ShopIntro::openBonusIntro()
{
    Larder4Canvas* c = m_shop.canvas();
    sprite::DialogSprite* announcement = c ? c->bonusRoundDialog : nullptr;
    const int32_t level = m_shop.levelNumber;
    // An announcement that is already visible is left alone, so a repeated call neither restarts
    // its fade nor pauses again. Visit 0 gets none.
    if (!announcement || level < 17 || level > 32 || m_shop.visit() == 0 || announcement->isVisible())
        return;
    m_shop.paused = true;
    if (sprite::SpriteBase* shade = m_shop.sprite("blackdrop")) {
        m_shop.bringToFront(shade);
        shade->setVisible(true);
    }
    // The level test above guarantees that bonusKey() returns one of its table entries here.
    if (auto* text = dynamic_cast<sprite::NewFontSprite*>(announcement->sprite("BonusRoundText")))
        text->setText(lang::getResourceString(bonusKey(level)));
    // Alpha starts at 0 and then rises to 128. This has to be set before the dialog becomes
    // visible, or it could show at its old alpha first.
    announcement->setColorBalance(0, 128, 128, 128);
    announcement->setAlphaDestination(128, 10, false);
    c->bringToFront(announcement->name, announcement, -1);
    announcement->setVisible(true);
}

void ShopIntro::offerTutorial(uint8_t& flag, const char* continueCommand, const char* title)
{
    sprite::DialogSprite* page = tutorialPage();
    // The flag refers straight into the progress record. These early returns leave it untouched,
    // so a tutorial that could not be shown is not used up.
    if (m_shop.visit() == 0 || flag || !page)
        return;
    // Hiding the titles closes the page too; a page that was open stays
    // open for this tutorial, without a second pause.
    const bool open = page->isVisible();
    m_shop.canvas()->hideLevelTitles();
    // Set when the page opens and not when it closes, so leaving the level with the page open does
    // not bring the tutorial back.
    flag = 1;
    // The name is the command that dialogAction() receives; with "MagnetTutorialContinue", for
    // example, closing the page is followed by a twinkle on the magnet.
    if (sprite::SpriteBase* button = page->sprite(kContinue))
        button->name = continueCommand;
    showChild(page, title, true);
    if (open) {
        page->setVisible(true);
        return;
    }
    m_shop.paused = true;
    showHelpDialog();
}

void ShopIntro::offerThermometerTutorial()
{
    offerTutorial(m_shop.record().thermometerTutorialShown, "ThermometerTutorialContinue", "thermometertitle");
}

void ShopIntro::offerMagnetTutorial()
{
    offerTutorial(m_shop.record().magnetTutorialShown, "MagnetTutorialContinue", "magnetstitle");
}

void ShopIntro::offerSquirrelTutorial()
{
    // Not while the page shows another tutorial: it stays due.
    if (sprite::DialogSprite* page = tutorialPage(); page && page->isVisible())
        return;
    offerTutorial(m_shop.record().squirrelTutorialShown, "SquirrelLicenseTutorialContinue",
                  "squirrelsandlicencestitle");
}

void ShopIntro::showGameHints()
{
    if (m_shop.isBlitz())
        return;
    sprite::DialogSprite* page = tutorialPage();
    showChild(page, "thermometertitle", false);
    showChild(page, "squirrelsandlicencestitle", false);
    // The shade goes first in any case; showHelpDialog() brings it back if the page does open.
    m_shop.setChildShown("blackdrop", false);
    const int32_t remaining = m_shop.hints.countVisibleHints();
    // Opens during the hint tutorial if the page is closed, and at other times only while a hint
    // is still visible in the scene.
    if ((page && !page->isVisible() && m_shop.hintTutorialActive) || remaining > 0) {
        m_shop.paused = true;
        showChild(page, "gamehintstitle", true);
        showHelpDialog();
    }
    m_shop.setChildShown("morehints", remaining > 0);
}

void ShopIntro::showHintTutorial()
{
    sprite::SpriteBase* bubble = m_shop.sprite("hint_popup_bubble");
    // A visible bubble means that the tutorial is already running, so it is not started twice.
    if (m_shop.record().hintTutorialShown || !bubble || bubble->isVisible() || m_shop.visit() == 0)
        return;
    m_shop.paused = true;
    // Read by showGameHints() and cleared when the collected hint reaches the counter.
    m_shop.hintTutorialActive = true;
    // The level stands still until the hint in the scene is picked up: the
    // hint button is off meanwhile, as in every pause, so that it does not
    // spend a hint that the standing level cannot show. The hint's arrival
    // turns it on again.
    sprite::setButtonState(m_shop.sprite("buttonhint"), sprite::ButtonMixin::disabled);
    if (m_shop.levelNumber == 2)
        bubble->setPosition(470, 138);
    else
        bubble->setPosition(800, 600);
    // The bubble becomes visible in other levels too, because the test at the top relies on its
    // visibility.
    bubble->setVisible(true);
}

void ShopIntro::closeTutorial(bool hideBubble)
{
    sprite::DialogSprite* page = tutorialPage();
    // The button is looked up by its key while its name may still be a tutorial's command. Without
    // the reset, the next plain page would send that old command.
    if (sprite::SpriteBase* button = page ? page->sprite(kContinue) : nullptr)
        button->name = kContinue;
    m_shop.playSound(55);
    if (hideBubble && m_shop.levelNumber == 2)
        m_shop.setChildShown("hint_popup_bubble", false);
    if (page)
        page->setVisible(false);
    m_shop.setChildShown("blackdrop", false);
    m_shop.paused = false;
}

void ShopIntro::startAfterIntro(bool enterBonusShop)
{
    m_shop.setPaused(false, true);
    m_shop.schedule(8, "startStinger");
    Larder4Canvas* c = m_shop.canvas();
    // Only an unfinished position in a bonus level enters the shop here; after level 2's
    // how-to-play page the level test fails and the level simply runs.
    if (c && m_shop.visit() != 0 && !c->positionWon() && m_shop.levelNumber >= 17) {
        // The how-to-play command has already played this sound itself and passes false, so that
        // it is not heard twice.
        if (enterBonusShop)
            m_shop.playSound(55);
        c->enterCurrentShop();
    }
}

void ShopIntro::showMenu()
{
    Larder4Canvas* c = m_shop.canvas();
    m_shop.playSound(55);
    m_shop.setPaused(true, false);
    sprite::DialogSprite* menu = c ? c->miniMenu : nullptr;
    if (!menu)
        return;
    if (m_shop.isBlitz()) {
        // Blitz has no road map to go back to from here, so its own button takes that place; the
        // other branch swaps them the other way round.
        showChild(menu, "MMRoadmap", false);
        showChild(menu, "MMblitzbtn", true);
        raiseButton(menu->sprite("MMblitzbtn"));
    } else {
        // Only a piece in hand goes home: the name of the last one carried
        // stays after it was placed, and that piece must stay in its place.
        if (m_shop.isBonusLevel() && m_shop.bonus.carriedPiece)
            m_shop.bonus.returnCarriedPiece(m_shop.bonus.carriedName);
        showChild(menu, "MMblitzbtn", false);
        if (!m_shop.isBonusLevel()) {
            showChild(menu, "MMRoadmap", true);
            // The same button may still be disabled from the menu of a bonus level, so it is
            // raised again.
            raiseButton(menu->sprite("MMRoadmap"));
        } else if (!c->positionWon()) {
            // In a bonus level that is not won yet, the road map button is shown but cannot be
            // pressed.
            showChild(menu, "MMRoadmap", true);
            setButtonState(menu->sprite("MMRoadmap"), sprite::ButtonMixin::disabled);
        }
    }
    c->bringToFront(menu->name, menu, -1);
    menu->setVisible(true);
}

bool ShopIntro::dialogAction(const lang::String& command)
{
    Larder4Canvas* c = m_shop.canvas();
    if (!c)
        return false;
    // Commands match without regard to case, except for the "RFReplay" prefix test further down.
    auto is = [&command](const char* name) { return command.equalsIgnoreCase(name); };
    auto hide = [](sprite::DialogSprite* d) {
        if (d)
            d->setVisible(false);
    };
    // After the level is over the press does nothing, yet the command still counts as handled and
    // the result is true.
    if (is("buttonmenu")) {
        if (!m_shop.levelOver)
            showMenu();
    } else if (is("RCContinue")) {
        m_shop.playSound(55);
        // The success and the failure dialog share this command, so both are hidden whichever one
        // was open.
        hide(c->roundCompleteDialog);
        hide(c->roundFailDialog);
        m_shop.setChildShown("blackdrop", false);
        // With all stops done, the level number changes to the position's own shop before
        // finishRound() is called, and the record keeps it as bonusShop.
        if (c->roadMap && c->roadMap->allStopsDone()) {
            const int32_t level = c->positionShop(m_shop.record().position);
            m_shop.levelNumber = level;
            m_shop.record().bonusShop = level;
        }
        c->finishRound(false);
    } else if (is("NewTrophyContinue")) {
        m_shop.trophies.continueAfterTrophy();
    } else if (is("MMContinue")) {
        m_shop.playSound(55);
        m_shop.setPaused(false, false);
        hide(c->miniMenu);
        m_shop.setChildShown("blackdrop", false);
    } else if (is("BonusDialogPlayGame")) {
        startAfterIntro(true);
    } else if (is("GSHTPPlay")) {
        m_shop.playSound(55);
        // The minus and abs() make the step negative whatever its sign was: 8 and -8 both give -8,
        // so the page fades out.
        if (c->howToPlayDialog)
            c->howToPlayDialog->fadeBy(-std::abs(c->howToPlayDialog->fadeStep));
        m_shop.setChildShown("blackdrop", false);
        startAfterIntro(false);
    } else if (is(kContinue)) {
        closeTutorial(true);
    } else if (is("ThermometerTutorialContinue") || is("MagnetTutorialContinue")) {
        closeTutorial(true);
        if (is("MagnetTutorialContinue"))
            m_shop.hints.twinkleOnMagnet();
        else
            m_shop.hints.twinkleOnThermometer();
    } else if (is("SquirrelLicenseTutorialContinue")) {
        // Unlike the other tutorials, this one leaves level 2's hint bubble in place.
        closeTutorial(false);
    } else if (is("RCBlitzMenu")) {
        m_shop.playSound(55);
        hide(c->roundCompleteDialog);
        m_shop.setChildShown("blackdrop", false);
        c->finishRound(false);
    } else if (is("RCBonusRound")) {
        m_shop.playSound(55);
        hide(c->roundCompleteDialog);
        m_shop.setChildShown("blackdrop", false);
        // The round is not finished here: the shop just goes on, without the finishRound() of the
        // other result commands.
        m_shop.setPaused(false, false);
    } else if (command.startsWith("RFReplay") || is("RCReplay")) {
        // The prefix test also accepts commands with something after "RFReplay".
        m_shop.playSound(55);
        hide(c->roundCompleteDialog);
        hide(c->roundFailDialog);
        m_shop.setChildShown("blackdrop", false);
        if (command.startsWith("RFReplay")) {
            // A failed level left these flags set, and they are cleared before it starts again on
            // the same visit.
            m_shop.levelOver = false;
            m_shop.paused = false;
        }
        m_shop.startLevel(m_shop.record().visit);
    } else if (is("buttonhint")) {
        m_shop.hints.useHint();
    } else {
        return false;
    }
    return true;
}

} // namespace larder4
