/*
 * Builds a scene that puts the engine's sprites, dialog and sounds to work and drives them by five
 * button commands. The constructor creates everything; sprites that later commands or accessors
 * need stay in members with a reference of their own, the others are left to the canvas.
 * startStepping must come before step, which then handles input, advances a frame and presents it
 * on the calling thread, while handleAction changes the members under the same object lock.
 */
#include "games/larder/engine/demo/SceneCanvas.h"

#include "games/larder/engine/ButtonSprite.h"
#include "games/larder/engine/Cursor.h"
#include "games/larder/engine/Event.h"
#include "games/larder/engine/Font.h"
#include "games/larder/engine/Graphics.h"
#include "games/larder/engine/MagnifySprite.h"
#include "games/larder/engine/NewFontSprite.h"
#include "games/larder/engine/ParticleSprite.h"
#include "games/larder/engine/RectSprite.h"
#include "games/larder/engine/TextSprite.h"
#include "oldengine/lang/ObjectLock.h"

#include <algorithm>
#include <initializer_list>

namespace larder {

namespace {

constexpr int32_t kWidth = 800, kHeight = 600;

// Sets a sprite up as a manifest entry would: images by name, then numbers.
template <class T>
T* entry(T* sprite, std::initializer_list<const char*> images, std::initializer_list<int32_t> numbers)
{
    ImageArray pictures(int32_t(images.size()));
    int32_t i = 0;
    for (const char* name : images)
        pictures.set(i++, new Image(lang::String(name)));
    lang::IntArray list(int32_t(numbers.size()));
    std::copy(numbers.begin(), numbers.end(), list.data());
    sprite->init(pictures, list);
    pictures.releaseElements();
    return sprite;
}

NewFontSprite* label(int32_t x, int32_t y, int32_t justification, int32_t wrap, const char* text)
{
    // 0x80404040 is too large for int32_t, and a braced list refuses the narrowing, so the cast
    // passes the same bits as a negative number.
    auto* sprite = entry(new NewFontSprite(), {"+font.png", "+font_metrics.png"},
                         {x, y, justification, int32_t(0x80404040u), 2, wrap});
    sprite->setText(text);
    return sprite;
}

} // namespace

SceneCanvas::SceneCanvas()
{
    GameCanvas2::setSize(kWidth, kHeight);
    // add returns its argument, so the reference from new can be released in the same line once
    // the canvas has the sprite.
    add(entry(new Sprite(), {"+backdrop.jpg"}, {0, 0}))->release();
    add(entry(new Sprite(), {"+shelf.gif"}, {40, 300}))->release();
    add(entry(new Sprite(), {"+jar.png", "+jar_mask.png"}, {320, 380}))->release();
    // No release here: m_zoom keeps the reference from new until the destructor, as the Zoom
    // command uses it.
    m_zoom = entry(new MagnifySprite(), {"+jar.png", "+jar_mask.png"}, {620, 400, 1, 1, 0, 128, 0});
    add(m_zoom);
    add(entry(new RectSprite(), {}, {0, 520, 800, 80, int32_t(0xFF000000u), 1, 1}))->release();
    add(entry(new AnimateSprite(), {"+digits.png"}, {700, 20, 15, 1, 5, 5, 0, 1}))->release();

    // names and strips are read with one index, and the names must equal the strings in
    // handleAction, or a press goes to GameCanvas2 instead.
    const char* names[] = {"Fade", "Sound", "Count", "Burst", "Zoom"};
    const char* strips[] = {"+button_fade.png", "+button_sound.png", "+button_count.png", "+button_burst.png",
                            "+button_zoom.png"};
    for (int i = 0; i < 5; ++i) {
        auto* button = entry(new ButtonSprite(), {strips[i]}, {40 + i * 140, 540, 1, 3, 1, 0, 2, 1});
        button->name = names[i];
        add(button)->release();
    }

    m_counter = entry(new NumberSprite(), {"+digits.png"}, {780, 470, 2, 1234567});
    add(m_counter);
    add(entry(new NumberSprite(NumberSprite::money), {"+digits.png"}, {780, 495, 2, 1234, 2}))->release();
    // The clock as the shop days show it: its colons take half a cell, the
    // half the strip's colon is drawn in.
    auto* clock = entry(new NumberSprite(NumberSprite::time), {"+digits.png"}, {600, 20, 2, 3725, 3});
    clock->colonWidth = 1;
    // init ran with the former colonWidth, so the same value is set again after the change.
    clock->setValue(3725);
    add(clock)->release();

    // Not modal: the buttons below stay usable.
    m_dialog = entry(new DialogSprite(), {}, {240, 150, 320, 200, 0, 1, 1});
    add(m_dialog);
    auto* panel = entry(new Sprite(), {"+panel.png"}, {0, 0});
    m_dialog->addNamedSprite(nullptr, panel);
    panel->release();
    const lang::String titleName("title"), wrappedName("wrapped"), cutName("cut"), systemName("system");
    // Positions here are relative to the dialog: 160 is half its 320 width, and 288, used for
    // wrapping and cutting, is 320 less 16 at either side.
    NewFontSprite* title = label(160, 8, NewFontSprite::centre, 0, "The Larder");
    m_dialog->addNamedSprite(&titleName, title);
    title->release();
    NewFontSprite* wrapped =
        label(16, 44, NewFontSprite::left, 288, "Drag this note by its paper; its words wrap inside the frame.");
    m_dialog->addNamedSprite(&wrappedName, wrapped);
    wrapped->release();
    NewFontSprite* cut = label(16, 130, NewFontSprite::left, 0, "A line far too long to fit inside this little note");
    cut->truncateToWidth(288);
    m_dialog->addNamedSprite(&cutName, cut);
    cut->release();
    auto* font = new Font(0, Font::getDefaultFontName(), 16);
    auto* text = new TextSprite();
    text->setPosition(16, 186);
    // setFont takes its own reference, so the font can be released below and lives as long as the
    // sprite uses it.
    text->setFont(font);
    text->setText("System font, own glyphs");
    font->release();
    m_dialog->addNamedSprite(&systemName, text);
    text->release();

    // The bursts are drawn last, above everything.
    m_particles = new ParticleSprite();
    m_particles->setVisible(false);
    add(m_particles);

    m_click = new AudioClip();
    m_click->setSource("+s44.wav", AudioClip::kSample);
    m_music = new AudioClip();
    m_music->setSource("+Music_menu_02", AudioClip::kStream);
}

SceneCanvas::~SceneCanvas()
{
    // The canvas is stopped before the releases, since its threads work with these same objects.
    stopAll();
    lang::release(m_counter);
    lang::release(m_dialog);
    lang::release(m_particles);
    lang::release(m_zoom);
    lang::release(m_click);
    lang::release(m_music);
}

SpriteBase* SceneCanvas::add(SpriteBase* sprite)
{
    addSprite(sprite);
    return sprite;
}

void SceneCanvas::startStepping()
{
    running = true;
    stopped = false;
    prepareGraphics();
    invalidate(nullptr);
}

void SceneCanvas::step()
{
    processEvents();
    // Events are processed before this lock is taken; it then covers both the frame and its
    // presenting.
    lang::ObjectLock hold(this, true);
    nextFrame();
    present();
}

void SceneCanvas::handleAction(lang::Object* sender, const lang::String& command)
{
    lang::ObjectLock hold(this, true);
    static const char* const mine[] = {"Fade", "Sound", "Count", "Burst", "Zoom"};
    // Other commands go to the base class and are not recorded in m_commands.
    if (std::none_of(std::begin(mine), std::end(mine), [&](const char* c) { return command.equals(c); })) {
        GameCanvas2::handleAction(sender, command);
        return;
    }
    m_commands.emplace_back(command.c_str());
    if (command.equals("Fade")) {
        // A visible dialog that isn't fading fades out; a hidden one, or one in mid-fade, is faded
        // in.
        if (m_dialog->isVisible() && !m_dialog->isFading())
            m_dialog->fadeOut();
        else
            m_dialog->fadeIn();
    } else if (command.equals("Sound")) {
        m_click->play();
        m_music->loop();
    } else if (command.equals("Count")) {
        // From the starting 1234567 the first press counts to 1235567.
        m_counter->countTo(m_counter->getValue() + 1000);
    } else if (command.equals("Burst")) {
        // The three bursts in turn, each from the middle of the shelf.
        static const int32_t types[] = {ParticleSprite::fountain, ParticleSprite::ring, ParticleSprite::smallRing};
        // The counter rises after the read: presses give fountain, ring, smallRing, then fountain
        // again, and only smallRing is yellow.
        const int32_t type = types[m_bursts++ % 3];
        m_particles->burst(type, type == ParticleSprite::smallRing ? ParticleSprite::yellow : ParticleSprite::white);
        m_particles->setVisible(true);
        m_particles->setPosition(160, 340);
    } else if (command.equals("Zoom")) {
        m_zoom->startZoom(100, 10, true, 30, true, 0, 128, 1.0);
    }
}

} // namespace larder
