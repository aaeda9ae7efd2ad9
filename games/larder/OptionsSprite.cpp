#include "games/larder/OptionsSprite.h"

#include "games/larder/LarderCanvas.h"
#include "games/larder/engine/AudioClip.h"
#include "games/larder/engine/Event.h"
#include "games/larder/engine/Frame.h"
#include "oldengine/sprite/ManifestLoader.h"
#include "oldengine/sprite/User.h"

#include <algorithm>

namespace larder {

OptionsSprite::OptionsSpriteClass optionsSpriteClass;

OptionsSprite::~OptionsSprite()
{
    lang::release(store);
    lang::release(music);
}

bool OptionsSprite::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "OptionsSprite") || DialogSprite::isInstanceOf(className);
}

void OptionsSprite::setNameTable(lang::Object* table)
{
    if (table && table->isInstanceOf("DataLoader")) {
        const lang::IntArray& numbers = static_cast<sprite::ManifestLoader*>(table)->numbers;
        if (numbers.length() >= 3) {
            fxOriginX = numbers[0];
            musicOriginX = numbers[2];
        }
    }
    DialogSprite::setNameTable(table);
}

void OptionsSprite::setStore(sprite::User* newStore)
{
    if (newStore)
        newStore->addRef();
    lang::release(store);
    store = newStore;
}

void OptionsSprite::addMusicClip(AudioClip* clip)
{
    if (clip)
        clip->addRef();
    lang::release(music);
    music = clip;
}

int32_t OptionsSprite::volumeAt(int32_t knobX, int32_t originX) { return std::clamp(knobX - originX, 0, kMaxVolume); }

void OptionsSprite::readSettings()
{
    if (store) {
        musicVolume = std::clamp(store->getInt("VOLUMEMUSIC", kDefaultMusicVolume), 0, kMaxVolume);
        fxVolume = std::clamp(store->getInt("VOLUMEFX", kDefaultFxVolume), 0, kMaxVolume);
        fullScreen = store->getInt("FULLSCREEN", 0) != 0;
    }
    placeKnobs();
}

void OptionsSprite::placeKnobs()
{
    if (Sprite* knob = sprite("butmuknob"))
        knob->setPosition(musicOriginX + musicVolume, knob->getY());
    if (Sprite* knob = sprite("butfxknob"))
        knob->setPosition(fxOriginX + fxVolume, knob->getY());
    if (Sprite* mark = sprite("bFullScreen"))
        mark->setVisible(fullScreen);
}

void OptionsSprite::applyVolumes()
{
    if (music)
        music->setVolume(musicVolume);
    AudioClip::setGlobalSoundValue(fxVolume);
}

int32_t OptionsSprite::mousePressed(Event* e)
{
    const int32_t result = DialogSprite::mousePressed(e);
    if (result != command)
        return result;
    if (commandString.equalsIgnoreCase("butmuknob") || commandString.equalsIgnoreCase("butfxknob")) {
        m_dragged = sprite(commandString);
        return used;
    }
    if (commandString.equalsIgnoreCase("fullscreenhotspot")) {
        fullScreen = !fullScreen;
        placeKnobs();
        LarderCanvas* canvas = LarderCanvas::instance();
        if (Frame* owner = canvas ? canvas->frame() : nullptr)
            owner->setFullScreen(fullScreen, false);
        return used;
    }
    if (commandString.equalsIgnoreCase("bOptionsClose")) {
        if (store) {
            store->setInt("VOLUMEMUSIC", musicVolume);
            store->setInt("VOLUMEFX", fxVolume);
            store->setInt("FULLSCREEN", fullScreen ? 1 : 0);
        }
        setVisible(false);
    }
    return result;
}

bool OptionsSprite::mouseMoved(Event* e)
{
    if (!m_dragged)
        return DialogSprite::mouseMoved(e);
    const bool isMusic = m_dragged == sprite("butmuknob");
    const int32_t volume = volumeAt(e->x - x, isMusic ? musicOriginX : fxOriginX);
    (isMusic ? musicVolume : fxVolume) = volume;
    placeKnobs();
    applyVolumes();
    return true;
}

int32_t OptionsSprite::mouseReleased(Event* e)
{
    if (!m_dragged)
        return DialogSprite::mouseReleased(e);
    const bool wasFx = m_dragged == sprite("butfxknob");
    m_dragged = nullptr;
    LarderCanvas* canvas = LarderCanvas::instance();
    if (wasFx && canvas && previewSound >= 0)
        canvas->playSound(previewSound);
    return used;
}

} // namespace larder
