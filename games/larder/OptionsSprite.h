#pragma once
#include "games/larder/engine/DialogSprite.h"
#include "games/larder_shared/rules/VolumeSliders.h"

namespace sprite {
class User;
}

namespace larder {

class AudioClip;
class Frame;

// The options dialog: sliders for the music and effects volumes
// ("VOLUMEMUSIC", "VOLUMEFX"), dragged by their knobs ("butmuknob",
// "butfxknob"), and the full-screen mark ("bFullScreen", switched by a
// click on it or on "fullscreenhotspot", stored as "FULLSCREEN"). While the effects knob is
// held its preview sound loops at the new volume, while the music knob is
// held the music plays; closing ("bOptionsClose") stores the volumes.
//
// Data numbers: effects origin x and knob y, then music origin x and y.
class OptionsSprite : public DialogSprite, public larder_shared::VolumeSliders {
public:
    class OptionsSpriteClass : public lang::ClassOf<OptionsSprite> {
    public:
        OptionsSpriteClass() : ClassOf("OptionsSprite") {}
    };

    ~OptionsSprite() override;
    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "OptionsSprite"; }

    void setNameTable(lang::Object* table) override;
    int32_t mousePressed(Event* e) override;
    bool mouseMoved(Event* e) override;
    int32_t mouseReleased(Event* e) override;
    bool update(int32_t frameNumber, util::RectangleNM& dirtyOut, util::Region& region) override;

    void setStore(sprite::User* newStore);
    void addMusicClip(AudioClip* clip);
    void readSettings();

    sprite::User* store = nullptr;
    AudioClip* music = nullptr;
    // The canvas's sound heard while the effects knob is held.
    int32_t previewSound = -1;

private:
    Sprite* knobSprite(Knob knob);
    AudioClip* sampleOf(Knob knob);
    void commit();
    void toggleFullScreen();
    // Whether the press or move is over the full-screen mark.
    bool pointerOnMark(Event* e);
    static Frame* gameFrame();
};

} // namespace larder
