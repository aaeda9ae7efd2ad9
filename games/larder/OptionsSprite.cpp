/*
 * Runs an options dialog with two volume knobs and a full-screen mark, backed by a settings store.
 * readSettings places the knobs from stored volumes; a press on a knob starts a drag, moves change
 * the sound at once, and the release ends the drag. The volumes are written only by commit, which
 * the close button runs and which reads them back from the knobs' positions. Full screen is stored
 * as soon as it is switched. The dialog holds its own reference to the store and to the music
 * clip.
 */
#include "games/larder/OptionsSprite.h"

#include "games/larder/LarderCanvas.h"
#include "games/larder/engine/AudioClip.h"
#include "games/larder/engine/Event.h"
#include "games/larder/engine/Frame.h"
#include "oldengine/sprite/ManifestLoader.h"
#include "oldengine/sprite/User.h"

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
    // The cast below relies on this class name check; a table of another class skips readOrigins
    // but still reaches the base class.
    if (table && table->isInstanceOf("DataLoader")) {
        const lang::IntArray& numbers = static_cast<sprite::ManifestLoader*>(table)->numbers;
        readOrigins(numbers.data(), numbers.length());
    }
    DialogSprite::setNameTable(table);
}

void OptionsSprite::setStore(sprite::User* newStore)
{
    // The new store gains its reference before the old one is released, so setting the same store
    // again cannot free it. Null just drops the old one.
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

Frame* OptionsSprite::gameFrame()
{
    LarderCanvas* canvas = LarderCanvas::instance();
    return canvas ? canvas->frame() : nullptr;
}

Sprite* OptionsSprite::knobSprite(Knob knob)
{
    // Knob::none gives null, which mouseMoved takes as no drag under way.
    return knob == Knob::music ? sprite("butmuknob") : knob == Knob::fx ? sprite("butfxknob") : nullptr;
}

AudioClip* OptionsSprite::sampleOf(Knob knob)
{
    if (knob == Knob::music)
        return music;
    LarderCanvas* canvas = LarderCanvas::instance();
    // The fx knob has no clip of its own and borrows one of the canvas's sounds. The result can be
    // null, so callers check it.
    return canvas && knob == Knob::fx ? canvas->soundAt(previewSound) : nullptr;
}

void OptionsSprite::readSettings()
{
    // Without a store the knobs stay where they are. The fallback is the volume used for a setting
    // the store lacks.
    if (store)
        for (const auto& [knob, name, fallback] : {std::tuple{Knob::music, "VOLUMEMUSIC", kDefaultMusicVolume},
                                                   std::tuple{Knob::fx, "VOLUMEFX", kDefaultFxVolume}})
            if (Sprite* s = knobSprite(knob))
                s->setPosition(knobX(knob, store->getInt(name, fallback)), knobY(knob));
    // The mark shows the frame's actual state, not the stored FULLSCREEN value; without a frame it
    // is hidden.
    Frame* owner = gameFrame();
    if (Sprite* mark = sprite("bFullScreen"))
        mark->setVisible(owner && owner->isFullScreen());
}

void OptionsSprite::commit()
{
    // The knob's position is the only record of the chosen volume, so a missing knob leaves both
    // its setting and its sound unchanged.
    if (Sprite* knob = knobSprite(Knob::fx)) {
        const int32_t volume = volumeAt(Knob::fx, knob->getX());
        if (store)
            store->setInt("VOLUMEFX", volume);
        AudioClip::setGlobalSoundValue(volume);
    }
    if (Sprite* knob = knobSprite(Knob::music)) {
        const int32_t volume = volumeAt(Knob::music, knob->getX());
        if (store)
            store->setInt("VOLUMEMUSIC", volume);
        if (music)
            music->setVolume(volume);
    }
}

void OptionsSprite::toggleFullScreen()
{
    Sprite* mark = sprite("bFullScreen");
    // The new state is the opposite of what the mark shows: a visible mark gives off, a hidden or
    // missing one gives on.
    const bool on = !(mark && mark->isVisible());
    if (store)
        store->setInt("FULLSCREEN", on ? 1 : 0);
    if (mark)
        mark->setVisible(on);
    Frame* owner = gameFrame();
    // The frame is asked only when its mode differs from the wanted one.
    if (owner && owner->isFullScreen() != on)
        owner->setFullScreen(on, false);
}

bool OptionsSprite::pointerOnMark(Event* e)
{
    Sprite* mark = sprite("bFullScreen");
    if (!mark)
        return false;
    mark->getBounds();
    return mark->hittest(e->x - x, e->y - y);
}

int32_t OptionsSprite::mousePressed(Event* e)
{
    const int32_t result = DialogSprite::mousePressed(e);
    // Leaving here first means that a press the dialog did not take can never switch the mark
    // below.
    if (result == notTaken)
        return result;
    if (result == command && commandString.equalsIgnoreCase("bOptionsClose")) {
        commit();
        setVisible(false);
        return result;
    }
    // The mark itself switches too, as in the other older games: it is no
    // button, so the press comes without a command.
    if ((result == command && commandString.equalsIgnoreCase("fullscreenhotspot")) || pointerOnMark(e)) {
        if (LarderCanvas* canvas = LarderCanvas::instance())
            canvas->playSound(LarderCanvas::kClickSound);
        toggleFullScreen();
        return used;
    }
    if (result != command)
        return result;
    for (const auto& [knob, name] : {std::pair{Knob::fx, "butfxknob"}, std::pair{Knob::music, "butmuknob"}}) {
        Sprite* s = commandString.equalsIgnoreCase(name) ? knobSprite(knob) : nullptr;
        if (!s)
            continue;
        // The drag starts from both the pointer's and the knob's x, with the pointer made relative
        // to the dialog.
        startDrag(knob, e->x - x, s->getX());
        if (AudioClip* sample = sampleOf(knob))
            sample->play();
        return used;
    }
    return result;
}

bool OptionsSprite::mouseMoved(Event* e)
{
    Sprite* knob = knobSprite(dragged());
    if (!knob) {
        // Over the shown mark the pointer is a hand, as over a button.
        const bool overButton = DialogSprite::mouseMoved(e);
        Sprite* mark = sprite("bFullScreen");
        return overButton || (mark && mark->isVisible() && pointerOnMark(e));
    }
    const int32_t px = e->x - x;
    knob->setPosition(dragX(px), knob->getY());
    AudioClip* sample = sampleOf(dragged());
    if (dragged() == Knob::fx) {
        AudioClip::setGlobalSoundValue(dragVolume(px));
        // Looping starts only once the sample has fallen silent; otherwise each pointer move would
        // start it afresh.
        if (sample && !sample->isPlaying())
            sample->loop();
    } else if (sample) {
        // Music changes through its own clip's volume, while the fx knob above sets the global
        // sound value.
        sample->setVolume(dragVolume(px));
    }
    return true;
}

int32_t OptionsSprite::mouseReleased(Event* e)
{
    if (dragged() == Knob::none)
        return DialogSprite::mouseReleased(e);
    const int32_t px = e->x - x;
    // Position and volume are worked out while the drag still stands, because endDrag closes it
    // and returns the knob that was held.
    const int32_t knobAt = dragX(px);
    const int32_t volume = dragVolume(px);
    const Knob knob = endDrag();
    if (Sprite* s = knobSprite(knob))
        s->setPosition(knobAt, knobY(knob));
    if (AudioClip* sample = sampleOf(knob)) {
        // Ends the sample that the press or a later move started, for either knob.
        sample->stop();
        if (knob == Knob::music)
            sample->setVolume(volume);
    }
    // Applied even when no sample was found. The store stays untouched until commit.
    if (knob == Knob::fx)
        AudioClip::setGlobalSoundValue(volume);
    return used;
}

bool OptionsSprite::update(int32_t frameNumber, util::RectangleNM& dirtyOut, util::Region& region)
{
    // The mark follows the frame, also when full screen changed elsewhere.
    Sprite* mark = sprite("bFullScreen");
    Frame* owner = gameFrame();
    // Only a showing dialog is adjusted, and only on a difference; the stored setting is not
    // rewritten here.
    if (owner && mark && isShowing() && mark->isVisible() != owner->isFullScreen())
        mark->setVisible(owner->isFullScreen());
    return DialogSprite::update(frameNumber, dirtyOut, region);
}

} // namespace larder
