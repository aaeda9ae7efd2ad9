#include "games/larder/engine/demo/SceneCanvas.h"

#include "games/larder/engine/Cursor.h"
#include "games/larder/engine/Event.h"
#include "games/larder/engine/Font.h"
#include "games/larder/engine/Graphics.h"
#include "games/larder/engine/NewFontSprite.h"
#include "games/larder/engine/RectSprite.h"
#include "games/larder/engine/TextSprite.h"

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
    auto* sprite = entry(new NewFontSprite(), {"+font.png", "+font_metrics.png"},
                         {x, y, justification, int32_t(0x80404040u), 2, wrap});
    sprite->setText(text);
    return sprite;
}

} // namespace

SceneCanvas::SceneCanvas()
{
    m_backBuffer = new Image(kWidth, kHeight, 2, true);

    add(entry(new Sprite(), {"+backdrop.jpg"}, {0, 0}))->release();
    add(entry(new Sprite(), {"+shelf.gif"}, {40, 300}))->release();
    add(entry(new Sprite(), {"+jar.png", "+jar_mask.png"}, {320, 380}))->release();
    auto* bar = add(entry(new RectSprite(), {}, {0, 520, 800, 80, int32_t(0xFF000000u), 1, 1}));
    bar->release();
    auto* digits = entry(new AnimateSprite(), {"+digits.png"}, {700, 20, 15, 1, 5, 5, 0, 1});
    add(digits)->release();

    const char* names[] = {"Fade", "Sound", "Count"};
    const char* strips[] = {"+button_fade.png", "+button_sound.png", "+button_count.png"};
    for (int i = 0; i < 3; ++i) {
        auto* button = entry(new ButtonSprite(), {strips[i]}, {40 + i * 140, 540, 1, 3, 1, 0, 2, 1});
        button->name = names[i];
        add(button);
        m_buttons.push_back(button);
    }

    m_counter = entry(new NumberSprite(), {"+digits.png"}, {780, 530, 2, 1234567});
    add(m_counter);
    add(entry(new NumberSprite(NumberSprite::money), {"+digits.png"}, {780, 560, 2, 1234, 2}))->release();
    add(entry(new NumberSprite(NumberSprite::time), {"+digits.png"}, {600, 20, 2, 3725, 3}))->release();

    m_dialog = entry(new DialogSprite(), {}, {240, 150, 320, 200, 1, 1, 1});
    add(m_dialog);
    auto* panel = entry(new Sprite(), {"+panel.png"}, {0, 0});
    m_dialog->addNamedSprite(nullptr, panel);
    panel->release();
    const lang::String titleName("title"), wrappedName("wrapped"), cutName("cut"), systemName("system");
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
    text->setFont(font);
    text->setText("System font, own glyphs");
    font->release();
    m_dialog->addNamedSprite(&systemName, text);
    text->release();

    m_click = new AudioClip();
    m_click->setSource("+click.wav", AudioClip::kSample);
    m_music = new AudioClip();
    m_music->setSource("+loop.ogg", AudioClip::kStream);
}

SceneCanvas::~SceneCanvas()
{
    for (ButtonSprite* button : m_buttons)
        button->release();
    lang::release(m_counter);
    lang::release(m_dialog);
    lang::release(m_backBuffer);
    lang::release(m_click);
    lang::release(m_music);
}

Sprite* SceneCanvas::add(Sprite* sprite)
{
    m_sprites.addElement(sprite);
    return sprite;
}

void SceneCanvas::step()
{
    util::Region region;
    for (int32_t i = 0; i < m_sprites.count(); ++i) {
        util::RectangleNM dirty;
        static_cast<Sprite*>(m_sprites.get(i))->update(m_frameNumber, dirty, region);
    }
    ++m_frameNumber;
    if (m_firstFrame) {
        region.clear();
        region.add(0, 0, kWidth, kHeight);
        m_firstFrame = false;
    }
    if (region.isEmpty())
        return;
    Graphics* g = m_backBuffer->getGraphics();
    g->setClip(region);
    for (int32_t i = 0; i < m_sprites.count(); ++i) {
        auto* sprite = static_cast<Sprite*>(m_sprites.get(i));
        if (sprite->isShowing() && region.intersects(sprite->getBounds()))
            sprite->paint(g);
    }
    g->dispose();
    g->release();
    present(region);
}

void SceneCanvas::present(const util::Region& region)
{
    if (!surface())
        return;
    Graphics* g = getGraphics();
    g->setClip(region);
    g->drawImage(m_backBuffer, 0, 0);
    g->dispose();
    g->release();
}

void SceneCanvas::update(Graphics* g) { g->drawImage(m_backBuffer, 0, 0); }

void SceneCanvas::handleCommand(const lang::String& command)
{
    m_commands.emplace_back(command.c_str());
    if (command.equals("Fade")) {
        if (m_dialog->isVisible() && !m_dialog->isFading())
            m_dialog->fadeOut();
        else
            m_dialog->fadeIn();
    } else if (command.equals("Sound")) {
        m_click->play();
        m_music->loop();
    } else if (command.equals("Count")) {
        m_counter->countTo(m_counter->getValue() + 1000);
    }
}

bool SceneCanvas::mouseDown(Event* event, int32_t x, int32_t y)
{
    for (ButtonSprite* button : m_buttons) {
        button->getBounds();
        if (button->hittestEnabled(x, y) && button->takeClick()) {
            handleCommand(button->name);
            return true;
        }
    }
    if (m_dialog->mousePressed(event) == DialogSprite::command)
        handleCommand(m_dialog->commandString);
    return true;
}

bool SceneCanvas::mouseUp(Event* event, int32_t, int32_t)
{
    if (m_dialog->mouseReleased(event) == DialogSprite::command)
        handleCommand(m_dialog->commandString);
    return true;
}

bool SceneCanvas::mouseMove(Event* event, int32_t x, int32_t y)
{
    bool overButton = false;
    for (ButtonSprite* button : m_buttons) {
        button->getBounds();
        overButton = button->mouseOver(x, y) || overButton;
    }
    overButton = m_dialog->mouseMoved(event) || overButton;
    if (Cursor* cursor = overButton ? Cursor::handCursor : Cursor::arrowCursor)
        setCursor(cursor);
    return true;
}

bool SceneCanvas::mouseDrag(Event* event, int32_t, int32_t)
{
    m_dialog->mouseMoved(event);
    return true;
}

} // namespace larder
