#pragma once
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/ModifierMethod.h"
#include "games/nookery_shared/LoadProgress.h"

namespace nookery_shared {

// The loading screen between the splash and the main menu, on a game's own
// scene base (a Vantor::Scene); the game names its instance SceneLoad and
// passes its row of the rules. The menu is requested by a modifier of the
// scene's own group, so it follows at the next animation tick.
template <class GameScene>
class SceneLoad : public GameScene {
public:
    explicit SceneLoad(const LoadRules& rules) : m_load(rules, this) {}

    void onFirstShow() override
    {
        GameScene::onFirstShow();
        m_load.begin(*this);
    }
    void update(int elapsedMs) override
    {
        GameScene::update(elapsedMs);
        if (m_load.advance(elapsedMs) && this->animationGroup())
            this->animationGroup()->addChild(Vantor::createMethodModifier(this, &SceneLoad::goToMainMenu));
    }
    // Leaving before the end gives the wait cursor back.
    void onHide() override
    {
        GameScene::onHide();
        m_load.releaseCursor();
    }
    void goToMainMenu() { LoadProgress::goToMainMenu(*this); }

    const LoadProgress& progress() const { return m_load; }

private:
    LoadProgress m_load;
};

} // namespace nookery_shared
