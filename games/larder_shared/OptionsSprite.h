#pragma once
#include "games/larder_shared/rules/VolumeSliders.h"
#include "oldengine/sprite/DialogSprite.h"
#include "oldengine/util/Vector.h"

namespace sprite {
class User;
}
namespace window {
class AudioClip;
class Frame;
} // namespace window

namespace larder_shared {

// The options dialog of the older games: sliders for the music and effects
// volumes ("VOLUMEMUSIC", "VOLUMEFX", 0-255: the knob's distance from its
// slider's origin) and the full-screen mark ("FULLSCREEN"). A dragged knob
// plays its sample at the new volume. It holds the plain frame, so every
// older game can use it.
//
// Data numbers: effects origin x and knob y, then music origin x and y.
class OptionsSprite : public sprite::DialogSprite, public VolumeSliders {
public:
    class OptionsSpriteClass : public lang::ClassOf<OptionsSprite> {
    public:
        OptionsSpriteClass() : ClassOf("OptionsSprite") {}
    };
    ~OptionsSprite() override;
    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "OptionsSprite"; }

    using DialogSprite::setNameTable;
    void setNameTable(sprite::DataLoader* loader) override;
    int32_t mousePressed(window::Event* e) override;
    bool mouseMoved(window::Event* e) override;
    int32_t mouseReleased(window::Event* e) override;
    bool update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea) override;

    void setStore(sprite::User* store);
    void setFxSample(window::AudioClip* clip);
    // The game's button click, heard when the full-screen mark is clicked.
    void setClickSample(window::AudioClip* clip);
    void setFrame(window::Frame* frame) { this->frame = frame; }
    void readSettings();
    void addMusicClip(window::AudioClip* clip);

    sprite::User* store = nullptr;
    sprite::SpriteBase* fxKnob = nullptr;
    sprite::SpriteBase* musicKnob = nullptr;
    sprite::SpriteBase* closeButton = nullptr;
    sprite::SpriteBase* fullScreenMark = nullptr;
    window::AudioClip* musicSample = nullptr;
    window::AudioClip* fxSample = nullptr;
    window::AudioClip* clickSample = nullptr;
    window::Frame* frame = nullptr;
    util::Vector musicClips{4};

private:
    // The pointer in the dialog's own space.
    void localPoint(window::Event* e, int32_t& px, int32_t& py);
    sprite::SpriteBase* knobSprite(Knob knob) const
    {
        return knob == Knob::music ? musicKnob : knob == Knob::fx ? fxKnob : nullptr;
    }
    void commit();
    void toggleFullScreen();
};

} // namespace larder_shared
