/*
 * Shows the story page of the current trip or, once the whole game is completed, the final screen
 * with its stamp. onShow chooses between them and builds the nodes, Lua scripts run the fades, the
 * text and the stamp, and handleMessage takes the scene onward when they or the buttons report
 * back. Where a script that has to report back is absent, the scene sends itself the message, so
 * the player is not left stuck. Closing a trip's page leads to the bonus round, while the final
 * screen's button opens the credits.
 */
#include "games/nookery6/screens/SceneVignette.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/lua/LuaGlobalCall.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/media/AnchorPoint.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundLookup.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/dialogs/DialogCredits.h"
#include "games/nookery6/screens/SceneChanges.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "games/nookery6/screens/VignetteSkip.h"
#include "games/nookery6/screens/VignetteText.h"

namespace nookery6 {

namespace {

constexpr const char* kSection = "scenevignette";

void playOnce(const std::string& section, const std::string& name)
{
    // A name without a sound is passed over silently.
    if (std::shared_ptr<Vantor::Sound> sound = Vantor::getSound(section, name))
        sound->play(1.0f, 0.0f, 1.0f, false);
}

} // namespace

SceneVignette::SceneVignette() = default;
SceneVignette::~SceneVignette() = default;

void SceneVignette::onFirstShow()
{
    SceneNookery6::onFirstShow();
    m_stamper = newSprite("scenegame", "STAMPER");
    m_finalStamp = newSprite(kSection, "FINAL_STAMP");
    // Both stamp sprites wait hidden in the centre; buildFinalScreen attaches them and hands them
    // to the stamp script.
    for (Vantor::Sprite* sprite : {m_stamper.get(), m_finalStamp.get()}) {
        sprite->setPosition(400.0f, 300.0f);
        sprite->setAnchorPoint(Vantor::AnchorPoint::kCenter);
        sprite->setVisible(false);
    }
}

void SceneVignette::onShow()
{
    SceneNookery6::onShow();
    // Only buildTripVignette sets this again, so clicks on the final screen have no text to skip.
    m_vignetteSequencing = false;
    const auto& resources = Vantor::gApplication ? Vantor::gApplication->resourceManager() : nullptr;
    if (std::shared_ptr<Vantor::SoundManager> sounds = gameSoundManager(); sounds && resources)
        sounds->crossfadeTo(resources->getSoundStream("music", "MUSIC_MENU_LOOP"), 1000, 1.0f, 100, 600,
                            Vantor::SoundManager::kStreamLooped);
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    // Trips count from 0 and stories from 1: currentTrip 3 shows story 4, and without a player
    // story 1 is shown. The number selects the text, the item's picture and the lines the scripts
    // work on.
    m_story = (player ? player->currentTrip : 0) + 1;
    if (player && player->completedEntireGame)
        buildFinalScreen();
    else
        buildTripVignette();
}

void SceneVignette::buildFinalScreen()
{
    playOnce("default", "SOUND_GAME_WON");
    m_closeVignetteButton = required("BUTTON_CLOSE_VIGNETTE");
    createVignette("FINAL_BACKGROUND");
    // createVignette leaves the page hidden. No fade-in script is called for the final screen, so
    // it is shown directly.
    m_vignette->setVisible(true);
    // The order of attaching is the drawing order: the page, then the print, then the stamper on
    // top.
    m_vignette->becomeChildOf(this);
    m_finalStamp->becomeChildOf(this);
    m_stamper->becomeChildOf(this);
    GameNode* self = this;
    if (!Vantor::callLuaGlobalIfPresent(luaGlobal("delayStamperSound"), self))
        handleMessage("DelayStamperSound", this);
    // Without the stamp script the closing message comes at once; it also sets up the button to
    // the credits, the way on from this screen.
    if (!Vantor::callLuaGlobalIfPresent(luaGlobal("stampFinalStamper"), m_stamper, m_finalStamp, self))
        handleMessage("showEndOfGameBlitzMessage", this);
}

void SceneVignette::buildTripVignette()
{
    m_closeVignetteButton = required("BUTTON_CLOSE_VIGNETTE");
    const VignetteText text = readVignetteText(m_story);
    m_textLineCount = text.lineCount;
    m_uniqueItemShowAt = text.showAt;
    // Each story has its own picture: story 4 uses UNIQUEITEM_4.
    m_uniqueItem = newSprite(kSection, "UNIQUEITEM_" + std::to_string(m_story));
    m_uniqueItem->setPosition(text.x, text.y);
    m_uniqueItem->setPivotPoint(Vantor::AnchorPoint::kBottomRight);
    m_uniqueItem->setVisible(false);
    createVignette("VIG_BACKGROUND");
    if (auto* button = dynamic_cast<Vantor::Button*>(m_closeVignetteButton.get())) {
        // The button starts transparent and is handed to fadeInVignette together with the page.
        button->setAlpha(0.0f);
        button->setEnabled(true);
    }
    if (m_closeVignetteButton)
        m_closeVignetteButton->setVisible(true);
    // The page is attached first, so that the item and the button are not covered by it.
    m_vignette->becomeChildOf(this);
    m_uniqueItem->becomeChildOf(this);
    if (m_closeVignetteButton)
        m_closeVignetteButton->becomeChildOf(this);
    Vantor::callLuaGlobal(luaGlobal("fadeInVignette"), m_vignette, m_closeVignetteButton);
    // Must be set before the script starts, since the fallback below clears it at once. Set
    // afterwards, it would stay true and every click would go on skipping.
    m_vignetteSequencing = true;
    GameNode* self = this;
    if (!Vantor::callLuaGlobalIfPresent(luaGlobal("startVignetteSequence"), self, m_vignette, m_story,
                                        m_closeVignetteButton))
        handleMessage("turnOffVignetteSequencing", this);
    Vantor::callLuaGlobal(luaGlobal("fadeInUniqueItem"), m_uniqueItem, m_uniqueItemShowAt);
    m_answeringMachineLight = required("ANSWERINGMACHINE_LIGHT2");
    if (m_answeringMachineLight) {
        m_answeringMachineLight->becomeChildOf(this);
        Vantor::callLuaGlobal(luaGlobal("blinkAnsweringMachineLight"), m_answeringMachineLight);
    }
}

void SceneVignette::createVignette(const std::string& imageName)
{
    // Takes the old page out of the tree, so that building again does not leave two pages in the
    // scene.
    if (m_vignette)
        m_vignette->unlink();
    m_vignette = newSprite(kSection, imageName);
    m_vignette->setVisible(false);
}

bool SceneVignette::onLeftDown(const Vantor::MouseMessageData&)
{
    // Once the text has finished a click changes nothing here, but it is still consumed.
    if (m_vignetteSequencing)
        skipVignetteAhead(*this, m_vignette.get(), m_story, m_closeVignetteButton.get());
    return true;
}

void SceneVignette::closeVignette()
{
    if (m_vignette)
        m_vignette->setPivotPoint(Vantor::AnchorPoint::kBottomRight);
    if (auto* button = dynamic_cast<Vantor::Sprite*>(m_closeVignetteButton.get()))
        button->setPivotPoint(Vantor::AnchorPoint::kBottomRight);
    GameNode* self = this;
    Vantor::callLuaGlobal(luaGlobal("fadeVignetteText"), self, m_story);
    // The item and the light are made only for a trip's page, so they are checked before they are
    // faded.
    if (m_uniqueItem)
        Vantor::callLuaGlobal(luaGlobal("fadeOutUniqueItem"), m_uniqueItem);
    Vantor::callLuaGlobal(luaGlobal("fadeOut"), m_vignette);
    if (m_closeVignetteButton)
        Vantor::callLuaGlobal(luaGlobal("fadeOut"), m_closeVignetteButton);
    if (m_answeringMachineLight)
        Vantor::callLuaGlobal(luaGlobal("fadeOut"), m_answeringMachineLight);
}

void SceneVignette::handleMessage(const std::string& command, Vantor::GameNode* sender)
{
    // Starting the bonus round or calling a script may lead to this scene being removed; the extra
    // reference keeps it alive until the method returns.
    Vantor::SmartPtr<SceneVignette> hold(this);
    GameNode* self = this;
    if (command == "CloseVignette") {
        // A second press while the page fades would otherwise run the fades and start the bonus
        // round again.
        if (m_closing)
            return;
        m_closing = true;
        closeVignette();
        // Here the same name is a script function and a message: the script gets the scene and
        // sends the message when it is time, and without it the round starts at once.
        if (!Vantor::callLuaGlobalIfPresent(luaGlobal("startBonusRoundNow"), self))
            handleMessage("startBonusRoundNow", this);
    } else if (command == "DelayStamperSound") {
        playOnce("scenegame", "SFX_STAMPING");
    } else if (command == "reverseFinalStamper") {
        Vantor::callLuaGlobal(luaGlobal("reverseFinalStamper"), m_stamper);
    } else if (command == "stopAnsweringMachineLight") {
        if (m_answeringMachineLight)
            Vantor::callLuaGlobal(luaGlobal("stopAnsweringMachineLight"), m_answeringMachineLight);
    } else if (command == "startBonusRoundNow") {
        startBonusRound();
    } else if (command == "Start credits") {
        DialogCredits::openOnCurrentScene();
    } else if (command == "showEndOfGameBlitzMessage") {
        showEndOfGameMessage();
    } else if (command == "turnOffVignetteSequencing") {
        // From here on clicks no longer skip the text.
        m_vignetteSequencing = false;
    } else if (command == "showUniqueItem") {
        if (m_uniqueItem)
            m_uniqueItem->setVisible(true);
    } else {
        SceneNookery6::handleMessage(command, sender);
    }
}

void SceneVignette::showEndOfGameMessage()
{
    // The label is optional: without it the button below is still prepared, so the credits can be
    // reached.
    if (auto* label = requiredAs<Vantor::Label>("ENDOFGAME_BLITZMSG")) {
        label->setAnchorPoint(Vantor::AnchorPoint::kCenter);
        label->setText(Vantor::UTF8String(Vantor::gameText("ENDOFGAME_BLITZ_MESSAGE")));
        // The label can only be ordered against a page that is in the tree.
        if (m_vignette && m_vignette->parent())
            label->moveInFrontOf(m_vignette.get());
        Vantor::callLuaGlobal(luaGlobal("fadeInEndGameText"), label);
    }
    if (!m_closeVignetteButton)
        m_closeVignetteButton = required("BUTTON_CLOSE_VIGNETTE");
    if (!m_closeVignetteButton)
        return;
    if (auto* button = dynamic_cast<Vantor::Button*>(m_closeVignetteButton.get())) {
        // Replaces the button's command, so that on this screen it opens the credits instead of
        // going to the bonus round.
        button->setCommand("Start credits");
        button->setEnabled(true);
    }
    m_closeVignetteButton->setVisible(true);
    // Attached again after the page and the stamp, so that it lies above them.
    m_closeVignetteButton->becomeChildOf(this);
}

void SceneVignette::onHide()
{
    SceneNookery6::onHide();
    leaveSceneManager();
    if (std::shared_ptr<Vantor::SoundManager> sounds = gameSoundManager()) {
        // The menu music started in onShow and any sound still playing end with the scene.
        sounds->stopStreams();
        if (sounds->isSoundAvailable())
            sounds->stopAllSounds();
        // Clears a mute that may still be set and applies the volumes again, so the next scene
        // does not start silent.
        sounds->setMuted(false);
        sounds->applyVolumes();
    }
}

} // namespace nookery6
