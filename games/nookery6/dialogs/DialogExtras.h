#pragma once
#include "games/nookery6/dialogs/DialogNookery6.h"

#include <string>

namespace nookery6 {

// The extras: "BUTTON_OK" closes them, "Start credits" opens the credits
// over them, and the more-games button "PLAYMORE_BUTTON" (a URL button,
// command "click_button_more_games") opens its web page and gives the
// player the more-games trophy. When "USE_OVERRIDE_URL" says yes, the
// button opens "OVERRIDING_URL" instead of its template's address; that
// address is opened only by the button, which takes http and https alone.
class DialogExtras : public DialogNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<DialogExtras> {};

    // The trophy for a visit to the more games (the 18th).
    static constexpr int kMoreGamesTrophy = 17;

    void readProperties(const Vantor::PropertyNode* node) override;
    void onShow() override;
    void handleMessage(const std::string& message, Vantor::GameNode* sender) override;
};

} // namespace nookery6
