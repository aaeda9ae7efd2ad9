#pragma once
#include "games/larder/engine/DialogSprite.h"

namespace sprite {
class User;
}

namespace larder {

class AudioClip;

// The options dialog: sliders for the music and effects volumes
// ("VOLUMEMUSIC", "VOLUMEFX", 0-255: the knob's distance from its slider's
// origin), dragged by their knobs ("butmuknob", "butfxknob"), and the
// full-screen mark ("FULLSCREEN", toggled by "fullscreenhotspot"). A
// dropped effects knob plays the preview sound at the new volume; closing
// ("bOptionsClose") stores the settings.
//
// Data numbers: effects origin x and knob y, then music origin x and y.
class OptionsSprite : public DialogSprite {
public:
    class OptionsSpriteClass : public lang::ClassOf<OptionsSprite> {
    public:
        OptionsSpriteClass() : ClassOf("OptionsSprite") {}
    };
    static constexpr int32_t kDefaultMusicVolume = 128;
    static constexpr int32_t kDefaultFxVolume = 255;
    static constexpr int32_t kMaxVolume = 255;

    ~OptionsSprite() override;
    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "OptionsSprite"; }

    void setNameTable(lang::Object* table) override;
    int32_t mousePressed(Event* e) override;
    bool mouseMoved(Event* e) override;
    int32_t mouseReleased(Event* e) override;

    void setStore(sprite::User* newStore);
    void addMusicClip(AudioClip* clip);
    void readSettings();

    sprite::User* store = nullptr;
    AudioClip* music = nullptr;
    int32_t previewSound = -1;
    int32_t fxOriginX = 0;
    int32_t musicOriginX = 0;
    int32_t musicVolume = kDefaultMusicVolume;
    int32_t fxVolume = kDefaultFxVolume;
    bool fullScreen = false;

private:
    // The volume a knob dragged to x stands for.
    static int32_t volumeAt(int32_t knobX, int32_t originX);
    void placeKnobs();
    void applyVolumes();

    Sprite* m_dragged = nullptr;
};

} // namespace larder
