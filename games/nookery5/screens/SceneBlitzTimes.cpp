/*
 * Shows the blitz best times by joining a list and its controls, both shared code, to this game's
 * player, settings and score tables. The scene is the host the list calls back for tables, score
 * entries and the question about sharing. Commands go to the controls first, and their outcome
 * decides whether everything is redrawn. The chosen location lives in the list while the screen is
 * open; selectedLocation only carries it in and mirrors it afterwards.
 */
#include "games/nookery5/screens/SceneBlitzTimes.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/players/HighScoreTable.h"
#include "engine/frame/resources/ResourceManager.h"
#include "games/nookery5/app/Nookery5GameSettings.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/app/Nookery5ScoreEntry.h"
#include "games/nookery5/dialogs/DialogMedium.h"
#include "games/nookery5/dialogs/DialogSettings.h"
#include "games/nookery5/engine/SettingsManager.h"
#include "games/nookery5/rounds/BlitzTable.h"
#include "games/nookery5/screens/SceneBlitzMenu.h"
#include "games/nookery5/screens/ScreenServices.h"
#include "games/nookery_shared/ScreenBackdrop.h"

namespace nookery5 {

SceneBlitzTimes::SceneBlitzTimes()
    : m_list(nookery_shared::kNookery5BestTimes, *this), m_controls(m_list, &isBlitzUnlocked)
{
}

SceneBlitzTimes::~SceneBlitzTimes() = default;

// Hands out a plain pointer without ownership, so the table must be kept alive elsewhere while the
// list uses it.
Vantor::HighScoreTable* SceneBlitzTimes::bestTimesTable(int location) { return getBlitzTable(location).get(); }

std::shared_ptr<Vantor::SharedFactory> SceneBlitzTimes::scoreEntryFactory()
{
    return std::make_shared<Nookery5ScoreEntry::_Factory>();
}

void SceneBlitzTimes::askToShare()
{
    Vantor::SmartPtr<DialogMedium> question =
        DialogMedium::open("DIALOG_MEDIUM_BLITZTIMES", Vantor::UTF8String(), Vantor::UTF8String(), true,
                           "SHARE_BLITZ_ONLINE_CONTINUE", "", "");
    if (question)
        openDialog(question.get());
}

void SceneBlitzTimes::storeShareOnline(bool share)
{
    Nookery5GameSettings* settings = gameSettings();
    if (!settings)
        return;
    settings->setShareOnline(share);
    // Saving needs the concrete settings manager. If the application's settings are of another
    // type, the choice is set but not saved from here.
    if (auto* store = dynamic_cast<Vantor::SettingsManager*>(Vantor::gApplication->gameSettings().get()))
        store->save();
}

void SceneBlitzTimes::onFirstShow()
{
    SceneNookery5::onFirstShow();
    nookery_shared::fillWithBlack(*this);
    const Nookery5GameSettings* settings = gameSettings();
    const bool online = settings && settings->onlineScores();
    // Sharing is passed on as agreed only while online scores are on. The short circuit also keeps
    // a null settings pointer from being read.
    m_controls.build(*this, online, online && settings->isShareOnline());
    makeLocationSwitches();
    m_levelIcon = requiredChildAs<Vantor::Sprite>(*this, "hiscores_window_icon");
    m_levelNameSprite = requiredChildAs<Vantor::Sprite>(*this, "hiscore_window_lvlname");
    m_listLevelName = requiredChildAs<Vantor::Sprite>(*this, "glo_loc_lvl_name");
    m_listTitle = requiredChildAs<Vantor::Sprite>(*this, "global_local_title");
    m_bestTimeLabel = requiredChildAs<Vantor::Label>(*this, "ICON_BEST_TIME_LABEL");
    // Comes after the lookups because the list is given the title sprite found above.
    m_list.build(*this, m_listTitle.get());
}

void SceneBlitzTimes::makeLocationSwitches()
{
    std::shared_ptr<Vantor::ResourceManager> manager = resources();
    for (std::size_t i = 0; i < LEVEL_ORDER.size(); ++i) {
        const int location = LEVEL_ORDER[i];
        Vantor::SmartPtr<Vantor::Switch> choice = new Vantor::Switch();
        choice->setImage(manager ? manager->getImage("blitz", "btn_hiscore_" + std::to_string(location)) : nullptr);
        // Two columns, 161 apart, and rows 51 apart. Index 3 is column 1, row 1, so location 11
        // lands at 224, 262.
        choice->setPosition(static_cast<float>(161 * (i % 2) + 63), static_cast<float>(51 * (i / 2) + 211));
        choice->becomeChildOf(this);
        choice->setObsolete(false);
        m_controls.addLocationSwitch(*this, location, choice);
    }
}

void SceneBlitzTimes::onShow()
{
    SceneNookery5::onShow();
    crossfadeMusic("Music_Menu_Loop", 0.7f);
    // Checked before anything uses it, because refresh takes selectedLocation - 1 as a picture
    // frame and as an index into the player's times.
    if (selectedLocation < 1 || selectedLocation > Nookery5Player::kLocations) {
        Vantor::log("SCENE_BLITZ_TIMES: no location %d; location 1 is shown", selectedLocation);
        selectedLocation = 1;
    }
    // The list must receive the location before refresh, which copies it back from the list.
    // Setting selectedLocation alone and calling refresh would lose the new value.
    m_list.location = selectedLocation;
    m_list.newBestTime = highlightNewTime;
    m_list.newBestLocation = highlightLocation;
    refresh();
}

void SceneBlitzTimes::refresh()
{
    selectedLocation = m_list.location;
    m_controls.refresh();
    // Each picture holds one frame per location, counted from 0, so location 8 shows frame 7. A
    // sprite the template lacks is skipped.
    for (Vantor::Sprite* picture : {m_levelIcon.get(), m_levelNameSprite.get(), m_listLevelName.get()})
        if (picture)
            picture->setFrame(selectedLocation - 1);
    if (m_listTitle)
        m_listTitle->setFrame(m_list.global ? 1 : 0);
    if (m_bestTimeLabel) {
        std::shared_ptr<Nookery5Player> player = currentPlayer();
        m_bestTimeLabel->setText(Vantor::UTF8String(m_list.bestTimeText(
            player ? player->blitzTimes[static_cast<std::size_t>(selectedLocation - 1)] : Nookery5Player::kNoTime)));
    }
    m_list.showFirstPage();
}

void SceneBlitzTimes::handleMessage(const std::string& command, Vantor::GameNode* sender)
{
    if (command == "BUTTON_BACKBLITZ") {
        changeScene({"SCENE_BLITZ"});
        return;
    }
    // Refresh redraws the whole screen, Done needs nothing more, and only NotMine leaves the
    // switch and reaches the base class.
    switch (m_controls.handleCommand(command, sender)) {
    case nookery_shared::BestTimesControls::Outcome::Refresh: refresh(); return;
    case nookery_shared::BestTimesControls::Outcome::Done: return;
    case nookery_shared::BestTimesControls::Outcome::NotMine: break;
    }
    SceneNookery5::handleMessage(command, sender);
}

void SceneBlitzTimes::update(int elapsedMs)
{
    SceneNookery5::update(elapsedMs);
    m_list.update();
}

void SceneBlitzTimes::onHide()
{
    SceneNookery5::onHide();
    // A page still on its way is never read.
    m_list.dropPage();
    // Comes last, after the page is dropped, because the scene and the list inside it may be
    // destroyed by this call.
    leaveSceneManager();
}

} // namespace nookery5
