/*
 * Turns mouse events on the options dialog into volume and full-screen changes. A press on a knob
 * starts a drag, moves shift the knob and change what is heard, and the release fixes its place;
 * the drag itself is kept by VolumeSliders. While the dialog is open the knobs' positions are the
 * volume settings: readSettings places them from the store, and commit turns them back into
 * volumes when the close button is pressed. The full-screen choice does not wait for that and is
 * stored at the click.
 */
#include "games/larder_shared/OptionsSprite.h"

#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/DataLoader.h"
#include "oldengine/sprite/User.h"
#include "oldengine/window/AudioClip.h"
#include "oldengine/window/Event.h"
#include "oldengine/window/Frame.h"

#include <algorithm>

namespace larder_shared {

namespace {

// The new clip is referenced before the old one is released, so handing in the clip already held
// cannot destroy it on the way. A null clip just empties the slot.
void keep(window::AudioClip*& slot, window::AudioClip* clip)
{
    if (clip)
        clip->addRef();
    lang::release(slot);
    slot = clip;
}

} // namespace

// The frame is borrowed: setFrame takes no reference, so none is given back here.
OptionsSprite::~OptionsSprite()
{
    lang::release(store);
    lang::release(musicSample);
    lang::release(fxSample);
    lang::release(clickSample);
}

bool OptionsSprite::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "OptionsSprite") || DialogSprite::isInstanceOf(className);
}

void OptionsSprite::setNameTable(sprite::DataLoader* loader)
{
    DialogSprite::setNameTable(loader);
    // Without the slider origins the sprites are not looked up, and the null checks in the other
    // methods then leave the knobs and the mark alone.
    if (!readOrigins(loader->numbers.data(), loader->numbers.length()))
        return;
    fullScreenMark = sprite("bFullScreen");
    fxKnob = sprite("butfxknob");
    musicKnob = sprite("butmuknob");
    closeButton = sprite("bOptionsClose");
}

void OptionsSprite::setStore(sprite::User* newStore)
{
    if (newStore)
        newStore->addRef();
    lang::release(store);
    store = newStore;
}

void OptionsSprite::setFxSample(window::AudioClip* clip) { keep(fxSample, clip); }

void OptionsSprite::setClickSample(window::AudioClip* clip) { keep(clickSample, clip); }

void OptionsSprite::addMusicClip(window::AudioClip* clip)
{
    if (!clip)
        return;
    musicClips.addElement(clip);
    // The clip added last also becomes the music sample, the one whose volume follows a drag; the
    // earlier clips get the new volume at commit.
    keep(musicSample, clip);
}

void OptionsSprite::readSettings()
{
    if (store) {
        // The inverse of what commit does: with a music origin of 100, a stored volume of 128 puts
        // the knob at 228, and commit reads 228 back as 128.
        if (musicKnob)
            musicKnob->setPosition(knobX(Knob::music, store->getInt("VOLUMEMUSIC", kDefaultMusicVolume)), musicY);
        if (fxKnob)
            fxKnob->setPosition(knobX(Knob::fx, store->getInt("VOLUMEFX", kDefaultFxVolume)), fxY);
    }
    // The mark follows the frame's real state, not the stored "FULLSCREEN" value.
    if (frame && fullScreenMark)
        fullScreenMark->setVisible(frame->m_bFullScreen);
}

void OptionsSprite::localPoint(window::Event* e, int32_t& px, int32_t& py)
{
    // Children are hit-tested relative to the dialog: with the dialog's left edge at 200, a
    // pointer at 350 becomes 150.
    px = e->x - left();
    py = e->y - top();
}

void OptionsSprite::commit()
{
    if (fxKnob && store) {
        const int32_t volume = volumeAt(Knob::fx, fxKnob->x());
        store->setInt("VOLUMEFX", volume);
        window::AudioClip::setSfxMasterVolume(volume);
    }
    if (musicKnob && store) {
        const int32_t volume = volumeAt(Knob::music, musicKnob->x());
        store->setInt("VOLUMEMUSIC", volume);
        // Here the volume reaches the whole list of music clips, not just the sample heard during
        // the drag.
        for (int32_t i = 0; i < musicClips.count(); ++i)
            static_cast<window::AudioClip*>(musicClips.elementAt(i))->setVolume(volume);
    }
}

void OptionsSprite::toggleFullScreen()
{
    // The new state is the opposite of what the mark shows, which update keeps in step with the
    // frame while the dialog is showing.
    const bool on = !(fullScreenMark && fullScreenMark->isVisible());
    if (store)
        store->setInt("FULLSCREEN", on ? 1 : 0);
    if (fullScreenMark)
        fullScreenMark->setVisible(on);
    if (frame && frame->m_bFullScreen != on)
        frame->setFullScreen(on, false);
}

int32_t OptionsSprite::mousePressed(window::Event* e)
{
    // Cleared first, so the tests below see only a command this press has produced and not an old
    // "bOptionsClose".
    command = lang::String();
    const int32_t result = DialogSprite::mousePressed(e);
    int32_t px = 0;
    int32_t py = 0;
    localPoint(e, px, py);
    if (command.equalsIgnoreCase("bOptionsClose")) {
        commit();
        fadeOut();
        // commit has already set this when there is a knob and a store. Otherwise a drag may have
        // left another level, and this returns to the stored volume or the default.
        window::AudioClip::setSfxMasterVolume(store ? store->getInt("VOLUMEFX", kDefaultFxVolume) : kDefaultFxVolume);
        return result;
    }
    if ((fullScreenMark && fullScreenMark->hittest(px, py)) || command.equalsIgnoreCase("fullscreenhotspot")) {
        if (clickSample)
            clickSample->play();
        toggleFullScreen();
        return result;
    }
    // The effects knob is tried first, so it wins where the two overlap.
    for (const Knob knob : {Knob::fx, Knob::music}) {
        sprite::SpriteBase* s = knobSprite(knob);
        if (!s || !s->isShowing() || !s->hittest(px, py))
            continue;
        startDrag(knob, px, s->x());
        if (window::AudioClip* sample = knob == Knob::fx ? fxSample : musicSample)
            sample->play();
        return result;
    }
    return result;
}

bool OptionsSprite::mouseMoved(window::Event* e)
{
    const bool used = DialogSprite::mouseMoved(e);
    int32_t px = 0;
    int32_t py = 0;
    localPoint(e, px, py);
    // With no drag under way knobSprite gives null, and the move goes straight on to the hover
    // test.
    if (sprite::SpriteBase* knob = knobSprite(dragged())) {
        knob->setPosition(dragX(px), knob->y());
        if (dragged() == Knob::fx) {
            window::AudioClip::setSfxMasterVolume(dragVolume(px));
            // The press played the sample once; when that has run out, further moves loop it so
            // the new level stays audible until the release stops it.
            if (fxSample && !fxSample->isPlaying())
                fxSample->loop();
        } else if (musicSample) {
            musicSample->setVolume(dragVolume(px));
        }
    }
    // A pointer over a knob or the mark counts as used even if the base dialog had no interest in
    // the move.
    for (sprite::SpriteBase* s : {fxKnob, musicKnob, fullScreenMark})
        if (s && s->isShowing() && s->hittest(px, py))
            return true;
    return used;
}

int32_t OptionsSprite::mouseReleased(window::Event* e)
{
    if (dragged() != Knob::none) {
        int32_t px = 0;
        int32_t py = 0;
        localPoint(e, px, py);
        // Position and volume are worked out while the drag is still on, because endDrag closes it
        // and hands back which knob it was. Nothing is stored here; that waits for commit.
        const int32_t x = dragX(px);
        const int32_t volume = dragVolume(px);
        const Knob knob = endDrag();
        if (sprite::SpriteBase* s = knobSprite(knob))
            s->setPosition(x, knobY(knob));
        if (knob == Knob::fx) {
            window::AudioClip::setSfxMasterVolume(volume);
            if (fxSample)
                fxSample->stop();
        } else if (musicSample) {
            musicSample->stop();
            musicSample->setVolume(volume);
        }
    }
    return DialogSprite::mouseReleased(e);
}

bool OptionsSprite::update(int32_t frameNumber, util::RectangleNM& dirtyRect, util::Region* screenArea)
{
    // The window can change mode without a click on the mark, so a showing dialog compares the two
    // at each update.
    if (frame && fullScreenMark && isShowing() && fullScreenMark->isVisible() != frame->m_bFullScreen)
        fullScreenMark->setVisible(frame->m_bFullScreen);
    return DialogSprite::update(frameNumber, dirtyRect, screenArea);
}

} // namespace larder_shared
