/*
 * Wires the extras dialog: the close button and, if the texts ask for it, another address for the
 * more-games button are set up while the properties are read, and later messages either open the
 * credits or record the trophy on the current player.
 */
#include "games/nookery6/dialogs/DialogExtras.h"

#include "engine/frame/data/BasicProperties.h"
#include "engine/gui/ButtonURL.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/dialogs/DialogCredits.h"
#include "games/nookery6/screens/ScreenServices.h"

namespace nookery6 {

void DialogExtras::readProperties(const Vantor::PropertyNode* node)
{
    DialogNookery6::readProperties(node);
    if (requiredChild("BUTTON_OK"))
        setChildCallback("BUTTON_OK", &DialogNookery6::onCloseButton);
    const std::string useOverride = Vantor::gameText("USE_OVERRIDE_URL");
    // Three spellings count as yes; any other text, such as "YeS", leaves the template's address
    // in place.
    if (useOverride != "YES" && useOverride != "Yes" && useOverride != "yes")
        return;
    if (auto* moreGames = requiredChildAs<Vantor::ButtonURL>("PLAYMORE_BUTTON"))
        moreGames->setUrl(Vantor::gameText("OVERRIDING_URL"));
}

void DialogExtras::onShow()
{
    DialogNookery6::onShow();
    fadeIn();
}

void DialogExtras::handleMessage(const std::string& message, Vantor::GameNode*)
{
    if (message == "Start credits") {
        DialogCredits::openOnCurrentScene();
    } else if (message == "click_button_more_games") {
        std::shared_ptr<Nookery6Player> player = currentNookery6Player();
        // Without a player there is nothing to record the trophy on.
        if (!player)
            return;
        player->clickedMoreGames = true;
        player->gotTrophy[kMoreGamesTrophy] = true;
        player->gotTrophyWhere[kMoreGamesTrophy] = player->currentContainer;
    }
}

} // namespace nookery6
