#pragma once
#include "engine/frame/core/RefCountable.h"
#include "engine/gui/Button.h"

#include <memory>

namespace Vantor {

// A push button whose picture has a single frame: it never changes the
// frame and shows its states by drawing instead. Over or pressed it glows
// (the frame drawn a second time, additively, in a warm colour); disabled
// it is covered by a brown silhouette of itself in place of its picture.
// Input, sounds, fire keys, hit mask and the click on release are the
// engine button's. Main thread only.
class OneFrameButton : public Button {
public:
    class _Factory : public NodeFactory<OneFrameButton> {};

    static constexpr std::uint32_t kGlowColour = 0x7C5516u;
    static constexpr float kSilhouetteAlpha = 0.8f;

    OneFrameButton() = default;
    OneFrameButton(float x, float y, std::shared_ptr<Image> image);
    ~OneFrameButton() override;

    void updateState() override;
    bool isValidFrameCount(int count) const override { return count == 1; }
    void draw(Graphics& graphics) override;

    // Shows the silhouette (made anew from the current frame) or hides it.
    void setOverlay(bool shown);
    bool isHighlighted() const { return m_highlighted; }
    // The silhouette node; null until the button was first disabled.
    Sprite* overlay() const { return m_overlay.get(); }

private:
    SmartPtr<Sprite> m_overlay;
    bool m_highlighted = false;
};

} // namespace Vantor
