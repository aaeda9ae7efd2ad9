#pragma once
#include "engine/frame/core/UTF8String.h"
#include "engine/frame/input/MouseCursorCounter.h"
#include "engine/gui/Label.h"
#include "engine/scenes/SceneTransition.h"

namespace nookery5 {

// The round's title card ("TRANSITION_TITLE"): a black card fades in over
// the screen left in 500 ms; 1000 ms later its content fades in (a picture
// when the starter gave one, the title and story lines, an ornament);
// from 2000 ms after that, once the resource loader is done, it invites a
// click ("CLICK_TO_CONTINUE") with the hand cursor. A click, remembered
// from any moment, closes the card at the first update of the shown card
// in which loading is done: the screens swap and the card fades out over
// the round. Without a loader thread loading counts as done.
class SceneTransitionTitle : public Vantor::SceneTransition {
public:
    class _Factory : public Vantor::NodeFactory<SceneTransitionTitle> {};

    enum Phase { kFadingIn = 0, kShown = 1, kClosing = 2 };

    SceneTransitionTitle();
    ~SceneTransitionTitle() override;

    void onActivated() override;
    void update(int elapsedMs) override;
    bool onLeftDown(const Vantor::MouseMessageData& at) override;

    void onFadeInDone();
    void close();
    // Whether the resource loader is done; without a loader thread it is.
    virtual bool loaderDone() const;

    // Filled by the round's starter after installing the card.
    Vantor::SmartPtr<Vantor::Sprite> picture;
    Vantor::UTF8String titleText;
    Vantor::UTF8String storyText;

    int contentDelayMs = 1000;
    int promptDelayMs = 2000;
    int fadeMs = 500;
    int phase = kFadingIn;
    bool clicked = false;
    bool loadingDone = false;

    Vantor::Sprite* cardContent() const { return m_cardContent.get(); }
    Vantor::Label* promptLabel() const { return m_promptLabel.get(); }
    bool showsHandCursor() const { return m_handCursor.raised; }
    // How often the content faded in (once at most).
    int contentFades() const { return m_contentFades; }

private:
    void buildContent();
    Vantor::SmartPtr<Vantor::Label> makeLabel(float y, const Vantor::UTF8String& text);
    void fadeNode(Vantor::GraphicsSettings* node, float from, float to, int ms);

    Vantor::SmartPtr<Vantor::Sprite> m_cardContent;
    Vantor::SmartPtr<Vantor::Sprite> m_pictureCopy;
    Vantor::SmartPtr<Vantor::Sprite> m_ornament;
    Vantor::SmartPtr<Vantor::Label> m_titleLabel;
    Vantor::SmartPtr<Vantor::Label> m_storyLabel;
    Vantor::SmartPtr<Vantor::Label> m_promptLabel;
    Vantor::MouseCursorCounter m_handCursor;
    int m_contentFades = 0;
};

} // namespace nookery5
