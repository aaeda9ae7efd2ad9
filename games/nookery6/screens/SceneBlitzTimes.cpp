/*
 * Shows the blitz best times of one chosen location. m_list holds the location and the local or
 * global choice, and m_controls is built on that same object; its outcome for a command tells
 * handleMessage() whether refresh() has to run. The scene is also the list's host and supplies the
 * score table, the entry factory and the sharing choice. The sliding name and arrows run beside
 * this through Lua scripts that receive the sprites, and two script commands to the scene start
 * them again.
 */
#include "games/nookery6/screens/SceneBlitzTimes.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/lua/LuaGlobalCall.h"
#include "engine/frame/players/HighScoreManager.h"
#include "engine/frame/players/HighScoreTable.h"
#include "engine/scenes/SceneManager.h"
#include "games/nookery6/app/Nookery6GameSettings.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/app/Nookery6ScoreEntry.h"
#include "games/nookery6/dialogs/DialogMedium.h"
#include "games/nookery6/screens/LocationNames.h"
#include "games/nookery6/screens/SceneBlitzMenu.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "games/nookery_shared/ScreenBackdrop.h"

namespace nookery6 {

namespace {

constexpr int kArrows = 6;

} // namespace

// m_list must stay declared before m_controls, since members are built in declaration order and
// the controls are handed the list. The lambda selects the one-argument overload, which looks up
// the current player at each call. The list starts at location 6 because that one is open to
// everyone.
SceneBlitzTimes::SceneBlitzTimes()
    : m_list(nookery_shared::kNookery6BestTimes, *this),
      m_controls(m_list, [](int location) { return isBlitzLocationAvailable(location); })
{
    m_list.location = 6;
}

SceneBlitzTimes::~SceneBlitzTimes() = default;

std::shared_ptr<Vantor::SharedFactory> SceneBlitzTimes::scoreEntryFactory()
{
    return Nookery6ScoreEntry::_Factory::makeShared();
}

void SceneBlitzTimes::askToShare()
{
    Vantor::SmartPtr<DialogMedium> dialog =
        DialogMedium::open(Vantor::UTF8String(), Vantor::UTF8String(), true, "SHARE_BLITZ_ONLINE_CONTINUE", "", "",
                           "DIALOG_MEDIUM_BLITZTIMES");
    if (dialog)
        openDialog(dialog.get());
}

void SceneBlitzTimes::storeShareOnline(bool share)
{
    if (std::shared_ptr<Nookery6GameSettings> settings = gameSettings())
        settings->setShareOnline(share);
}

void SceneBlitzTimes::onFirstShow()
{
    SceneNookery6::onFirstShow();
    nookery_shared::fillWithBlack(*this);
    collectScrollingSprites();
    std::shared_ptr<Nookery6GameSettings> settings = gameSettings();
    const bool online = settings && settings->getOnlineScores();
    // A true online implies that settings exist, so the short circuit guards the second access.
    m_controls.build(*this, online, online && settings->isShareOnline());
    for (int n : blitzGridOrder)
        m_controls.addLocationSwitch(*this, n, requiredAs<Vantor::Switch>("LocationBrochure_" + std::to_string(n)));
    m_titleSprite = requiredAs<Vantor::Sprite>("global_local_title");
    m_bestTimeLabel = requiredAs<Vantor::Label>("ICON_BEST_TIME_LABEL");
    m_list.build(*this, m_titleSprite.get());
}

// The index carries meaning: 0 is the location name, 1 to 6 are the arrows. A null result is
// pushed as well, so the other sprites keep their places. They start hidden, which scrollArrows()
// takes as ready to run.
void SceneBlitzTimes::collectScrollingSprites()
{
    m_scrollingSprites.push_back(requiredAs<Vantor::Sprite>("Scrolling_Location_Name"));
    for (int k = 1; k <= kArrows; ++k)
        m_scrollingSprites.push_back(requiredAs<Vantor::Sprite>("Scrolling_Arrow" + std::to_string(k)));
    for (const auto& sprite : m_scrollingSprites)
        if (sprite)
            sprite->setVisible(false);
}

void SceneBlitzTimes::onShow()
{
    SceneNookery6::onShow();
    playMenuMusic();
    refresh();
    Vantor::callLuaGlobal(luaGlobal("delayScrollingInBlitz"), this);
}

void SceneBlitzTimes::refresh()
{
    const bool global = m_list.global;
    m_controls.refresh();
    if (m_titleSprite)
        m_titleSprite->setFrame(global ? 1 : 0);
    if (m_bestTimeLabel) {
        std::shared_ptr<Nookery6Player> player = currentNookery6Player();
        const int location = m_list.location;
        // Locations count from 1 and the stored times from 0, so location 6 reads entry 5. Without
        // a player, or with a location out of range, the label gets the text for kNoTime.
        const bool known = player && location >= 1 && location <= Nookery6Player::kLocations;
        m_bestTimeLabel->setText(Vantor::UTF8String(m_list.bestTimeText(
            known ? player->blitzBestTime[static_cast<std::size_t>(location - 1)] : Nookery6Player::kNoTime)));
    }
    // The mark for a new best time is passed on before showFirstPage(), so that the list has it
    // when the page is shown.
    m_list.newBestTime = newBestTime;
    m_list.newBestLocation = newBestLocation;
    m_list.showFirstPage();
}

void SceneBlitzTimes::handleMessage(const std::string& command, Vantor::GameNode* sender)
{
    if (command == "BUTTON_BACKBLITZ") {
        std::shared_ptr<Vantor::SceneManager> scenes = sceneManager();
        Vantor::SmartPtr<Vantor::Scene> menu = scenes ? scenes->createScene("SCENE_BLITZ", "") : nullptr;
        if (!menu) {
            Vantor::log("SceneBlitzTimes: no scene \"SCENE_BLITZ\"");
            return;
        }
        setInputActive(false);
        scenes->setTransition("TRANSITION_DEFAULT");
        scenes->setNextScene(menu.get());
        return;
    }
    // The controls see a command before the script messages and the base class do. Only NotMine
    // lets it travel on; Done means it was handled and needs no refresh.
    switch (m_controls.handleCommand(command, sender)) {
    case nookery_shared::BestTimesControls::Outcome::Refresh: refresh(); return;
    case nookery_shared::BestTimesControls::Outcome::Done: return;
    case nookery_shared::BestTimesControls::Outcome::NotMine: break;
    }
    if (command == "delayScrollingInBlitz") {
        scrollArrows();
        showLocationName();
    } else if (command == "updateScrollLocaleNameAgain") {
        showLocationName();
    } else {
        SceneNookery6::handleMessage(command, sender);
    }
}

void SceneBlitzTimes::update(int elapsedMs)
{
    SceneNookery6::update(elapsedMs);
    m_list.update();
    if (elapsedMs % 100 == 0)
        scrollArrows();
}

// The sprite is hidden and put back at its start point before the script gets it, so each run
// begins from the same state. Frames count from 0: location 6 shows frame 5.
void SceneBlitzTimes::showLocationName()
{
    Vantor::Sprite* name = m_scrollingSprites.empty() ? nullptr : m_scrollingSprites[0].get();
    if (!name)
        return;
    name->setVisible(false);
    name->setPosition(600.0f, 40.0f);
    name->setFrame(m_list.location - 1);
    if (Vantor::GameNode* backdrop = required("DlgBackLarge"))
        backdrop->moveBehind(name);
    Vantor::callLuaGlobal(luaGlobal("updateScrollingLocaleNameBlitzMode"), this, name);
}

// Begins at index 1, past the location name. A visible arrow counts as still under way and is
// skipped, so repeated calls do not restart it. Arrows 1 and 6 get the right-to-left script, 2 to
// 5 the other.
void SceneBlitzTimes::scrollArrows()
{
    Vantor::GameNode* backdrop = child("DlgBackLarge", true);
    for (std::size_t k = 1; k < m_scrollingSprites.size(); ++k) {
        Vantor::Sprite* arrow = m_scrollingSprites[k].get();
        if (!arrow || arrow->isVisible())
            continue;
        if (backdrop)
            backdrop->moveBehind(arrow);
        const char* script = k == 1 || k == 6 ? "scrollRightToLeftBlitzMode" : "scrollLeftToRightBlitzMode";
        Vantor::callLuaGlobal(luaGlobal(script), this, arrow, static_cast<int>(k));
    }
}

// Leaving the scene manager comes last, after the page is dropped and the members have had their
// last use.
void SceneBlitzTimes::onHide()
{
    SceneNookery6::onHide();
    m_list.dropPage();
    leaveSceneManager();
}

} // namespace nookery6
