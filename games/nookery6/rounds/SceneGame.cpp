// The round's construction, its mode and its set-up up to the first
// customers.
#include "games/nookery6/rounds/SceneGame.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/lua/LuaGlobalCall.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/media/Image.h"
#include "engine/media/font/ResourceFont.h"
#include "engine/scene/ModifierDelay.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/ModifierMethod.h"
#include "engine/scene/ParticleEffect.h"
#include "engine/scene/Sprite.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/rounds/FindableItem.h"
#include "games/nookery6/rounds/ItemGroup.h"
#include "games/nookery6/screens/LocationNames.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "games/nookery_shared/PauseSound.h"
#include "games/nookery_shared/RandomInt.h"
#include "games/nookery_shared/RequestBubble.h"
#include "games/nookery_shared/StreamMode.h"

namespace nookery6 {

namespace {

constexpr int kStarCount = 15;
constexpr float kStarX = 179.0f;
constexpr float kStarStep = 19.0f;
constexpr float kStarY = 3.0f;
// Counted from 0, so the stars named 10 to 15 get the golden frame.
constexpr int kFirstGoldenStar = 9;
using nookery_shared::kLoopedStream;
using nookery_shared::kPlayedOnceStream;
constexpr int kRingDelayMin = 10000;
constexpr int kRingDelayMax = 50000;

// The same fadeMs is used for both fades. Without a sound manager or resources the call does
// nothing and the music stays as it is.
void crossfadeMusic(const std::string& name, int fadeMs, int delayMs, int streamMode)
{
    Vantor::SoundManager* sound = nookery_shared::roundSoundManager();
    const auto& resources = Vantor::gApplication ? Vantor::gApplication->resourceManager() : nullptr;
    if (sound && resources)
        sound->crossfadeTo(resources->getSoundStream("music", name), fadeMs, 1.0f, fadeMs, delayMs, streamMode);
}

void showChild(Vantor::GameNode* node, bool shown)
{
    if (node)
        node->setVisible(shown);
}

} // namespace

SceneGame::SceneGame() = default;

SceneGame::~SceneGame() = default;

int SceneGame::location() const
{
    // Callers must test for 0 before they use n - 1 as an index or build a resource name from n.
    const int n = roundLocation();
    if (n >= 1 && n <= Nookery6Player::kLocations)
        return n;
    Vantor::log("SceneGame: the current location %d is none of 1-16; nothing of it is used", n);
    return 0;
}

void SceneGame::setMode(int mode_, int round_)
{
    mode = mode_;
    round = round_;
    if (mode == kStandardMode) {
        clock = kStandardClock;
        quickWindowStart = kStandardClock;
        countsDown = true;
        // A round for which the rules give no quota keeps the itemQuota it had before.
        if (std::optional<nookery_shared::ItemQuota> quota =
                nookery_shared::quotaForRound(nookery_shared::kNookery6Selection, round))
            itemQuota = *quota;
    } else {
        clock = 0;
        countsDown = false;
    }
    if (Vantor::gApplication && Vantor::gApplication->playerManager())
        Vantor::gApplication->playerManager()->save();
}

void SceneGame::onFirstShow()
{
    // The base goes first: its set-up runs setUpItems, which fixes the customer target that
    // buildBlitzCounter shows further down.
    SceneGameBase::onFirstShow();
    hintCountLabel = dynamic_cast<Vantor::Label*>(child("LABEL_NUM_HINTS", true));
    hintButton = dynamic_cast<Vantor::Button*>(child("BUTTON_HINT", true));
    tools.setUpFlash();
    if (Vantor::Sprite* bar = dynamic_cast<Vantor::Sprite*>(child("UIBAR", true)))
        bar->setFrame(0);
    for (const char* name : {"BUTTON_MOREHINTS", "LABEL_NUM_HINTS", "LABEL_TIMER"})
        showChild(child(name, true), true);
    for (const char* name : {"BonusTitle_UI", "RoundsComplete", "BOTTOM_UIBAR"})
        showChild(child(name, true), false);
    // The mode is read here to choose the bar's contents, so setMode has to be called before the
    // first show.
    if (mode == kStandardMode)
        buildStars();
    else
        buildBlitzCounter();
    if (lowTimeBar)
        lowTimeBar->setPosition(width() - lowTimeBar->width() - 1.0f, 1.0f);
    // Follows the label look-up and buildStars, which may have raised the player's hints to 1, so
    // the hint display starts from the final count.
    tools.hints.changeHints(0);
    // The scripts' global "scene" is set before the calls below, so the functions they start can
    // already reach this round through it.
    if (Vantor::gApplication && Vantor::gApplication->luaState())
        Vantor::gApplication->luaState()->getGlobal("scene").set(static_cast<Vantor::GameNode*>(this));
    // The display names count from 0, so location 1 takes entry 0. An invalid location gives 0 and
    // skips the ambient animation.
    if (const int n = location())
        Vantor::callLuaGlobal(luaGlobal("animateAmbient"), locationDisplayNames()[static_cast<std::size_t>(n - 1)]);
    if (!tools.hints.phoneRang)
        Vantor::callLuaGlobal(luaGlobal("ringCellPhoneDelay"), static_cast<Vantor::GameNode*>(this),
                              nookery_shared::randomInt(kRingDelayMin, kRingDelayMax));
}

void SceneGame::buildStars()
{
    Vantor::GameNode* bar = required("UIBAR");
    std::shared_ptr<Vantor::Image> image = gameImage("default", "UIBAR_Stars");
    // Each star goes directly after the bar: the last made ends up first.
    for (int i = 0; i < kStarCount; ++i) {
        // The stars stand 19 units apart, from x 179 for the first to 445 for the fifteenth.
        Vantor::SmartPtr<Vantor::Sprite> star = new Vantor::Sprite(kStarX + kStarStep * i, kStarY, image);
        star->setName("UIBAR_Star_" + std::to_string(i + 1));
        star->setFrame(i >= kFirstGoldenStar ? 1 : 0);
        if (bar && bar->parent())
            star->moveInFrontOf(bar);
        else
            star->becomeChildOf(this);
        // The list keeps the order of creation, although the stars lie in the tree the other way
        // round: the first entry added here is "UIBAR_Star_1".
        stars.push_back(star);
    }
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    // A standard round starts with at least one hint: 0 becomes 1, while 3 stays 3.
    if (player && player->numberHints < 1)
        player->numberHints = 1;
}

void SceneGame::buildBlitzCounter()
{
    blitzCountBox = new Vantor::Sprite(198.0f, 1.0f, gameImage("scenegame", "UIBAR_Blitz_itemcount_box"));
    if (Vantor::GameNode* bar = required("UIBAR"); bar && bar->parent())
        blitzCountBox->moveInFrontOf(bar);
    else
        blitzCountBox->becomeChildOf(this);
    const auto& resources = Vantor::gApplication ? Vantor::gApplication->resourceManager() : nullptr;
    std::shared_ptr<Vantor::Font> font =
        resources ? Vantor::getFont(*resources, "scenegame", "FONT_TiepoloBlackNumeric") : nullptr;
    blitzFoundLabel = new Vantor::Label(237.0f, 1.0f, 0.0f, 0.0f, Vantor::Label::kAutoWidth, font);
    // Anchored at its right edge, the found count keeps that edge at x 237 and grows to the left
    // when it gains a digit.
    blitzFoundLabel->setAnchorPoint(Vantor::AnchorPoint::kTopRight);
    blitzFoundLabel->setAlignH(Vantor::Label::kRight);
    blitzTargetLabel = new Vantor::Label(278.0f, 1.0f, 0.0f, 0.0f, Vantor::Label::kAutoWidth, font);
    blitzTargetLabel->setAlignH(Vantor::Label::kCenter);
    // Each goes directly after the box: the target ends up between the box
    // and the found count.
    blitzFoundLabel->moveInFrontOf(blitzCountBox.get());
    blitzTargetLabel->moveInFrontOf(blitzCountBox.get());
    blitzFoundLabel->setText(Vantor::UTF8String("0"));
    blitzTargetLabel->setText(Vantor::UTF8String(std::to_string(customerTarget)));
}

void SceneGame::onActivated()
{
    inputPaused = false;
    lockoutCursor.withdraw();
    if (timerLabel)
        timerLabel->setVisible(true);
    const int tutorial = nextTutorial();
    // An opened tutorial takes the place of the start, so startRound is not called from here in
    // that case. A negative number means no tutorial is due, and one that fails to open does not
    // hold up play.
    if (tutorial >= 0 && showTutorial(*this, tutorial, true))
        return;
    startRound();
}

void SceneGame::startRound()
{
    endDialogShown = false;
    if (const int n = location())
        crossfadeMusic("Sound_Stinger_" + std::to_string(n), 100, 300, kPlayedOnceStream);
    // The stinger plays once; 6000 ms later this step replaces it with the looped music. Without
    // an animation group the step is not scheduled.
    if (std::shared_ptr<Vantor::ModifierGroup> group = addAnimationGroup(this, "StartRound")) {
        auto delay = Vantor::ModifierDelay::create(kMusicLoopDelay);
        // The method is named through the base, but onStep is virtual, so the call lands in
        // SceneGame::onStep, which handles "StartMusicLoop".
        delay->addChild(Vantor::createMethodModifier<SceneGameBase, const std::string&>(this, &SceneGameBase::onStep,
                                                                                        "StartMusicLoop"));
        group->addChild(delay);
    }
    // Asks for one bubble per customer place, which fills the row for the opening of the round.
    for (int i = 0; i < kPlaces; ++i)
        addRequestBubble();
    hintPicturesOnly = true;
    tools.startRound();
}

void SceneGame::update(int elapsedMs)
{
    SceneGameBase::update(elapsedMs);
    // The tools run after the base, so the flash sees the pause state as the base's update left
    // it.
    tools.update(elapsedMs);
}

void SceneGame::onStep(const std::string& name)
{
    if (name == "StartMusicLoop")
        crossfadeMusic(mode == kStandardMode ? "MUSIC_GAME_LOOP" : "MUSIC_BLITZ_LOOP", 500, 0, kLoopedStream);
    else
        SceneGameBase::onStep(name);
}

} // namespace nookery6
