#pragma once
#include "engine/frame/data/ObjectFactory.h"
#include "games/nookery_shared/YesNoQuestion.h"

namespace nookery_shared {

// The yes/no question on a game's own dialog base, which gives it the
// game's show, sounds and fades: GameDialog is a Vantor::Dialog with
// onShow and fadeIn. Each game names its instance DialogYesNo.
template <class GameDialog>
class DialogYesNo : public GameDialog, public YesNoQuestion {
public:
    class _Factory : public Vantor::NodeFactory<DialogYesNo> {};

    // The game's show, then its fade in.
    void onShow() override
    {
        GameDialog::onShow();
        GameDialog::fadeIn();
    }

protected:
    Vantor::Dialog& questionDialog() override { return *this; }
};

} // namespace nookery_shared
