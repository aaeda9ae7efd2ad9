/*
 * Plays each transition code in two stages, first hiding the card through it, then swapping the
 * whole screen's background through it. startStage sets a stage up, step moves sprites, script and
 * screen transition on by one logic frame, and paint draws the result. The two must alternate:
 * paint takes the screen picture a transition asks for, and step holds that transition back until
 * it has been taken. Once nothing runs, step counts out a pause and starts the next stage.
 * Pictures, sprites and transitions are reference counted, and the destructor drops the references
 * the demo holds.
 */
#include "oldengine/sprite/demo/TransitionDemo.h"

#include "oldengine/sprite/ImageSprite.h"
#include "oldengine/sprite/LuaHost.h"
#include "oldengine/sprite/TransitionFactory.h"
#include "oldengine/sprite/TransitionMask.h"
#include "oldengine/window/Graphics.h"
#include "oldengine/window/ImageWinDX.h"

#include <functional>

namespace transitiondemo {

namespace {

// The caller owns the reference to the returned picture.
window::ImageBase* makePicture(int32_t width, int32_t height, const std::function<uint32_t(int32_t, int32_t)>& colour)
{
    auto* picture = new window::ImageWinDX(width, height, 2, false);
    uint32_t* pixels = picture->getData();
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            pixels[y * width + x] = colour(x, y);
    picture->hasAlpha = true;
    return picture;
}

// Big flat squares, so that every transition's cut and move shows.
window::ImageBase* checkerboard(uint32_t light, uint32_t dark, int32_t square)
{
    // With squares of 100, pixel (120, 30) gives 1 + 0, which is odd and so dark. Squares of 150
    // do not divide the width of 800, so the last column is 50 wide.
    return makePicture(TransitionDemo::screenWidth, TransitionDemo::screenHeight,
                       [=](int32_t x, int32_t y) { return (x / square + y / square) % 2 ? dark : light; });
}

window::ImageBase* disc(int32_t size, uint32_t colour)
{
    return makePicture(size, size, [=](int32_t x, int32_t y) {
        // Twice the distance from the centre, which keeps the sums whole. For size 48, x = 0 gives
        // -47 and y = 23 gives -1: 2209 + 1 is below 2304, so the pixel is inside, while the
        // corner (0, 0) gives 4418 and stays transparent.
        const int32_t dx = 2 * x + 1 - size, dy = 2 * y + 1 - size;
        return dx * dx + dy * dy < size * size ? colour : 0u;
    });
}

// Four coloured quarters in a white frame.
window::ImageBase* cardPicture()
{
    constexpr int32_t w = 300, h = 200;
    return makePicture(w, h, [](int32_t x, int32_t y) {
        if (x < 8 || y < 8 || x >= w - 8 || y >= h - 8)
            return 0xFFFFFFFFu;
        const bool right = x >= w / 2, bottom = y >= h / 2;
        return right ? (bottom ? 0xFF30A040u : 0xFFE0C020u) : (bottom ? 0xFF3050D0u : 0xFFD03030u);
    });
}

// Uses up the caller's reference to picture; the returned sprite is the caller's to release.
sprite::ImageSprite* makeSprite(window::ImageBase* picture, int32_t x, int32_t y, const char* spriteName)
{
    auto* made = new sprite::ImageSprite;
    made->setImage(picture);
    made->name = lang::String(spriteName);
    made->setCenter(x, y);
    picture->release();
    return made;
}

} // namespace

const std::vector<int32_t>& TransitionDemo::codes()
{
    // Built on the first call and then shared. The 26 codes make 52 stages; index 8 is code 200,
    // index 12 is 300 and index 24 is 400.
    static const std::vector<int32_t> all = [] {
        std::vector<int32_t> list;
        for (int32_t code = 100; code <= 107; ++code)
            list.push_back(code);
        for (int32_t code = 200; code <= 203; ++code)
            list.push_back(code);
        for (int32_t code = 300; code <= 311; ++code)
            list.push_back(code);
        list.push_back(400);
        list.push_back(401);
        return list;
    }();
    return all;
}

TransitionDemo::TransitionDemo()
{
    m_backgrounds.push_back(checkerboard(0xFF284878u, 0xFF1C3050u, 100));
    m_backgrounds.push_back(checkerboard(0xFF906030u, 0xFF603818u, 150));
    m_disc = disc(128, 0xFF000000u);
    m_card = makeSprite(cardPicture(), screenWidth / 2, screenHeight / 2, "card");
    m_ball = makeSprite(disc(48, 0xFFF0F0F0u), 120, 120, "ball");
    // Bound last, when the sprites that spriteNamed hands out exist.
    sprite::bindLuaCanvas(this, this);
}

TransitionDemo::~TransitionDemo()
{
    // Unbound first, so that no script call reaches the sprites released below.
    sprite::unbindLuaCanvas(this);
    lang::release(m_screenTransition);
    m_card->release();
    m_ball->release();
    m_disc->release();
    for (window::ImageBase* picture : m_backgrounds)
        picture->release();
}

bool TransitionDemo::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "GameCanvas3") || Object::isInstanceOf(className);
}

bool TransitionDemo::runScript()
{
    sprite::LuaHost& host = sprite::LuaHost::instance();
    if (sprite::luaDisabled || luaRef == -2)
        return false;
    if (host.loadScript("Demo.lua") != 0) {
        host.reportError("Demo.lua");
        // Takes the error value off the Lua stack after it has been reported, which keeps the
        // stack level.
        lua_pop(host.state(), 1);
        return false;
    }
    host.protectedCall(0, 0);
    return true;
}

sprite::TransitionBase* TransitionDemo::makeTransition(int32_t code, const util::RectangleNM& bounds)
{
    sprite::TransitionBase* made = sprite::TransitionFactory::createForBounds(code, bounds, 24);
    // Only mask transitions need a shape. For the 800 x 600 screen the whole disc is placed at
    // (200, 150). The caller releases the returned transition.
    if (auto* mask = dynamic_cast<sprite::TransitionMask*>(made)) {
        auto record = std::make_unique<sprite::TransitionImage>();
        record->setImage(m_disc);
        record->srcRect.setBounds(util::RectangleNM(0, 0, m_disc->width, m_disc->height));
        record->srcRectStart.setBounds(record->srcRect);
        record->pos.x = bounds.x + bounds.width / 4;
        record->pos.y = bounds.y + bounds.height / 4;
        mask->masks.push_back(std::move(record));
    }
    return made;
}

void TransitionDemo::startStage(int32_t stage)
{
    m_stage = stage;
    m_pause = 0;
    m_card->setVisible(true);
    startScreenTransition(nullptr);
    // Must come before the lookup: stage 52 would read index 26, one past the last code.
    if (finished())
        return;
    // Stages 4 and 5 both give index 2, code 102: 4 on the card, 5 on the screen.
    const int32_t code = codes()[size_t(stage / 2)];
    if (stage % 2 == 0) {
        sprite::TransitionBase* hiding = makeTransition(code, m_card->getBounds());
        m_card->show(false, hiding);
        hiding->release();
    } else {
        sprite::TransitionBase* screen = makeTransition(code, util::RectangleNM(0, 0, screenWidth, screenHeight));
        startScreenTransition(screen);
        // startScreenTransition has added its own reference, so this drops only the one from
        // makeTransition.
        screen->release();
    }
}

void TransitionDemo::startScreenTransition(sprite::TransitionBase* transition)
{
    // Added before the old one is released, so that passing the current transition again cannot
    // destroy it.
    if (transition)
        transition->addRef();
    lang::release(m_screenTransition);
    m_screenTransition = transition;
    // Null also cancels a background switch still waiting.
    m_switchAfterCapture = transition != nullptr;
}

bool TransitionDemo::stageRunning()
{
    return m_card->showMode != sprite::SpriteBase::notInTransition || m_screenTransition;
}

void TransitionDemo::step()
{
    ++m_frame;
    util::RectangleNM dirtyRect;
    if (m_card->showMode != sprite::SpriteBase::notInTransition)
        m_card->updateTransition(m_frame, dirtyRect, nullptr);
    else
        m_card->update(m_frame, dirtyRect, nullptr);
    m_ball->update(m_frame, dirtyRect, nullptr);
    sprite::runCanvasLuaFrame(this, m_frame);
    // Waits for paint to take the picture. A transition that ends in this step is dropped at once,
    // so the pause can start counting in the same frame.
    if (m_screenTransition && !m_screenTransition->needsCapture()) {
        if (m_screenTransition->isInProgress())
            m_screenTransition->step();
        if (!m_screenTransition->isInProgress())
            startScreenTransition(nullptr);
    }
    if (finished() || stageRunning())
        return;
    // The ninth idle frame starts the next stage. m_pause is reset only by startStage.
    if (++m_pause > pauseFrames)
        startStage(m_stage + 1);
}

void TransitionDemo::paint(window::Graphics* g)
{
    if (m_card->isVisible())
        m_card->drawTransition(g);
    // Fills the whole screen, so it covers whatever drawTransition left there.
    g->drawImage(m_backgrounds[size_t(m_background)], 0, 0);
    m_card->draw(g);
    m_ball->draw(g);
    if (!m_screenTransition)
        return;
    // Taken after the sprites are drawn and before the switch below, so the picture holds the old
    // background.
    if (m_screenTransition->needsCapture()) {
        m_screenTransition->captureScreen(g, 0, 0, screenWidth, screenHeight);
        m_screenTransition->reset();
    }
    // Happens once per transition. This frame has already drawn the old background; the next paint
    // draws the new one beneath the transition.
    if (m_switchAfterCapture) {
        m_switchAfterCapture = false;
        m_background = 1 - m_background;
    }
    if (m_screenTransition->isInProgress())
        m_screenTransition->draw(g);
}

void TransitionDemo::getCanvasSize(int32_t& width, int32_t& height)
{
    width = screenWidth;
    height = screenHeight;
}

// Hands out the demo's own pointer without adding a reference; other names give null.
sprite::SpriteBase* TransitionDemo::spriteNamed(const lang::String& spriteName)
{
    if (spriteName.equals("card"))
        return m_card;
    if (spriteName.equals("ball"))
        return m_ball;
    return nullptr;
}

} // namespace transitiondemo
