#pragma once
#include "engine/scene/Sprite.h"
#include "games/nookery6/screens/SceneNookery6.h"

#include <string>

namespace nookery6 {

// The story screen after a trip's rounds: the picture of the next part of
// the journey ("VIG_BACKGROUND"), text lines the script reveals one after
// another (a click skips ahead), the trip's unique item and a blinking
// answering-machine light. Its close button ("CloseVignette") fades it all
// out and, once the script answers, starts the trip's bonus round. For a
// player who has completed the whole game it is the final screen instead: a
// stamper stamps the final stamp, the end-of-game message fades in, and the
// close button opens the credits. The script does the motion and answers
// with messages; a function the script lacks is logged once and the answer
// it would send is taken at once, so the screen never waits for ever. A
// node the scene data lacks is logged, and the step that needs it skipped.
// Every visit uses a new scene: it leaves the scene manager when hidden.
class SceneVignette : public SceneNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<SceneVignette> {};

    SceneVignette();
    ~SceneVignette() override;

    void onFirstShow() override;
    void onShow() override;
    void onHide() override;
    // Consumed in every case; while the text lines are revealed it skips
    // them ahead.
    bool onLeftDown(const Vantor::MouseMessageData& at) override;
    void handleMessage(const std::string& command, Vantor::GameNode* sender) override;

    // Fades the trip vignette out.
    void closeVignette();
    // The story picture: image name + ":scenevignette", at (0, 0), hidden;
    // it replaces the one before.
    void createVignette(const std::string& imageName);

    // The story shown: the trip just played + 1.
    int story() const { return m_story; }
    bool vignetteSequencing() const { return m_vignetteSequencing; }
    int textLineCount() const { return m_textLineCount; }
    int uniqueItemShowAt() const { return m_uniqueItemShowAt; }
    Vantor::Sprite* vignette() const { return m_vignette.get(); }
    Vantor::Sprite* uniqueItem() const { return m_uniqueItem.get(); }
    Vantor::Sprite* stamper() const { return m_stamper.get(); }
    Vantor::Sprite* finalStamp() const { return m_finalStamp.get(); }
    Vantor::GameNode* closeVignetteButton() const { return m_closeVignetteButton.get(); }
    Vantor::GameNode* answeringMachineLight() const { return m_answeringMachineLight.get(); }

private:
    void buildFinalScreen();
    void buildTripVignette();
    void showEndOfGameMessage();

    // Declared so that the unique item goes first and the stamper last.
    Vantor::SmartPtr<Vantor::Sprite> m_stamper;
    Vantor::SmartPtr<Vantor::Sprite> m_finalStamp;
    bool m_vignetteSequencing = false;
    // Set by the first close: the button stays clickable while it fades, and
    // a second click would start the trip's bonus round twice.
    bool m_closing = false;
    int m_textLineCount = 0;
    int m_uniqueItemShowAt = 0;
    int m_story = 0;
    Vantor::SmartPtr<Vantor::Sprite> m_vignette;
    Vantor::SmartPtr<Vantor::GameNode> m_closeVignetteButton;
    Vantor::SmartPtr<Vantor::GameNode> m_answeringMachineLight;
    Vantor::SmartPtr<Vantor::Sprite> m_uniqueItem;
};

} // namespace nookery6
