/*
 * Slides two scenes across the screen side by side, with clouds and an airplane over them.
 * onFirstShow collects the template's sprites, and update waits for the loader, swaps the scenes
 * and builds the whole animation once. From then on the holder's x drives everything: draw places
 * both scenes by it, and the clouds ride on it as its children. The end of the holder's slide
 * finishes the transition, so anything still running then is cut short.
 */
#include "games/nookery6/screens/FlyPlaneTransition.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/media/Graphics.h"
#include "engine/scene/ModifierAlpha.h"
#include "engine/scene/ModifierDelay.h"
#include "engine/scene/ModifierGuiMethod.h"
#include "engine/scene/ModifierLocation.h"
#include "engine/scene/ModifierVisible.h"
#include "engine/scene/TaskRender.h"
#include "engine/sound/ModifierSound.h"
#include "games/nookery6/screens/ScreenServices.h"

namespace nookery6 {

namespace {

// Each value is the index of a kind's first cloud: 0-2 are large, 3-6 small, 7-9 large edge and
// 10-12 small edge. The loops in buildAnimation run from one value to the next.
enum CloudRange : int { kLargeFirst = 0, kSmallFirst = 3, kLargeEdgeFirst = 7, kSmallEdgeFirst = 10 };

// Index 8 is large, as it lies from 7 up to 9; index 4 falls in neither range and is small.
bool isLarge(int index) { return index < kSmallFirst || (index >= kLargeEdgeFirst && index < kSmallEdgeFirst); }

// Draws a scene where the slide has it, hidden or not, then puts its flags back.
void drawShifted(Vantor::Graphics& graphics, Vantor::Scene* scene, float x)
{
    if (!scene)
        return;
    const bool obsolete = scene->isObsolete();
    const bool visible = scene->isVisible();
    scene->setObsolete(false);
    scene->setVisible(true);
    // The push and the pop must stay paired, or the shift would carry over to whatever is drawn
    // next.
    graphics.pushTranslation(x, 0.0f);
    Vantor::TaskRender::drawNode(*scene, graphics);
    graphics.popMatrix();
    scene->setObsolete(obsolete);
    scene->setVisible(visible);
}

} // namespace

// The order must match CloudRange, since a cloud's image and its movement are both chosen by its
// index here.
const std::array<std::string, FlyPlaneTransition::kCloudCount>& FlyPlaneTransition::cloudNames()
{
    static const std::array<std::string, kCloudCount> names = {
        "LARGECLOUD1",     "LARGECLOUD2",     "LARGECLOUD3",     "SMALLCLOUD1",    "SMALLCLOUD2",
        "SMALLCLOUD3",     "SMALLCLOUD4",     "LARGEEDGECLOUD1", "LARGEEDGECLOUD2", "LARGEEDGECLOUD3",
        "SMALLEDGECLOUD1", "SMALLEDGECLOUD2", "SMALLEDGECLOUD3",
    };
    return names;
}

// The holder is made and attached here, because draw reads its x and buildAnimation moves the
// clouds into it.
FlyPlaneTransition::FlyPlaneTransition() : m_screenWidth(screenSize().x), m_holder(new Vantor::GameNode())
{
    addComponent(m_holder, true);
}

FlyPlaneTransition::~FlyPlaneTransition() = default;

// Looks up the sprites by name. One the template lacks is logged and stays null, and
// buildAnimation passes over it, so the slide runs without it.
void FlyPlaneTransition::onFirstShow()
{
    m_airplane = dynamic_cast<Vantor::Sprite*>(child("AIRPLANE", true));
    if (!m_airplane)
        Vantor::log("FlyPlaneTransition: the template has no sprite \"AIRPLANE\"; it does not fly");
    std::shared_ptr<Vantor::Image> large, small;
    if (Vantor::gApplication && Vantor::gApplication->resourceManager()) {
        large = Vantor::gApplication->resourceManager()->getImage("largecloud");
        small = Vantor::gApplication->resourceManager()->getImage("smallcloud");
    }
    for (int i = 0; i < kCloudCount; ++i) {
        const std::string& name = cloudNames()[static_cast<std::size_t>(i)];
        auto* sprite = dynamic_cast<Vantor::Sprite*>(child(name, true));
        m_clouds[static_cast<std::size_t>(i)] = sprite;
        if (!sprite) {
            Vantor::log("FlyPlaneTransition: the template has no sprite \"%s\"; that cloud stays out", name.c_str());
            continue;
        }
        sprite->setImage(isLarge(i) ? large : small);
        // Hidden until the start delay is over, when buildAnimation's modifier shows it.
        sprite->setVisible(false);
    }
}

void FlyPlaneTransition::update(int elapsedMs)
{
    SceneTransition::update(elapsedMs);
    // Tested every frame: nothing moves while the loader is busy, and once m_started is set the
    // animation is not built a second time.
    if (m_started || loaderBusy())
        return;
    swapScenes();
    m_started = true;
    buildAnimation();
}

// Hangs nearly everything on one start delay of 80 ms, so that the slide, the sound and the
// sprites set off together. The fade-outs have delays of their own, counted from the same moment
// as the start delay.
void FlyPlaneTransition::buildAnimation()
{
    using namespace Vantor;
    // Each call starts a separate delay; modifiers added to the returned one begin when it has run
    // out.
    auto afterMs = [this](int ms) {
        std::shared_ptr<Modifier> delay = ModifierDelay::create(ms);
        animate(delay);
        return delay;
    };
    auto linearX = [](GameNode* node, float fromX, float toX, int ms) {
        return ModifierLocationLine::create(node, fromX, toX, ms);
    };
    const std::shared_ptr<Modifier> d80 = afterMs(kStartDelayMs);
    auto slide = linearX(m_holder.get(), m_holder->x(), m_screenWidth, kSlideMs);
    d80->addChild(slide);
    // The slide's end calls onSlideDone, which finishes the transition. Without this child it
    // would never end by itself.
    slide->addChild(ModifierGuiMethod::create(this, &FlyPlaneTransition::onSlideDone));
    d80->addChild(ModifierSound::create("scenemap", "SFX_PLANE", ModifierSound::kOnce));

    for (const SmartPtr<Sprite>& cloud : m_clouds) {
        if (!cloud)
            continue;
        // A draw of 70 gives an alpha of 0.7.
        cloud->setAlpha(static_cast<float>(randomInt(50, 90)) * 0.01f);
        d80->addChild(ModifierVisible::create(cloud.get()));
        // This fade runs from 2400 to 2800 ms, while the slide ends at 80 + 2700 = 2780 ms, so the
        // last 20 ms are not needed.
        afterMs(kFadeStartMs)->addChild(ModifierAlpha::create(cloud.get(), 1.0f, 0.0f, 400));
    }
    for (int i = kLargeEdgeFirst; i < kCloudCount; ++i) {
        Sprite* cloud = m_clouds[static_cast<std::size_t>(i)].get();
        if (!cloud)
            continue;
        cloud->becomeChildOf(m_holder.get());
        // Edge clouds drift to an x between -210 and -110 in the holder, in the same time as the
        // slide: a draw of 60 gives -150.
        d80->addChild(linearX(cloud, cloud->x(), static_cast<float>(randomInt(0, 100) - 210), kSlideMs));
    }
    for (int i = kLargeFirst; i < kSmallFirst; ++i) {
        Sprite* cloud = m_clouds[static_cast<std::size_t>(i)].get();
        if (!cloud)
            continue;
        cloud->becomeChildOf(m_holder.get());
        // A large cloud starts one screen width to the left of its template place and moves back
        // to it. The time varies from 2000 to 3000 ms, so the clouds do not move in step.
        d80->addChild(linearX(cloud, cloud->x() - m_screenWidth, cloud->x(), randomInt(0, 1000) + 2000));
    }
    if (m_airplane) {
        // A child of the transition and not of the holder, so the slide does not carry the
        // airplane along.
        m_airplane->becomeChildOf(this);
        d80->addChild(ModifierVisible::create(m_airplane.get()));
        d80->addChild(ModifierAlpha::create(m_airplane.get(), 0.0f, 1.0f, 1));
        // Starts just beyond the left edge: an airplane 200 wide sets off at x -200. It arrives at
        // 80 + 2600 = 2680 ms, before the slide ends.
        d80->addChild(ModifierLocationLine::create(m_airplane.get(), -m_airplane->width(), kAirplaneY,
                                                   kAirplaneEndX, kAirplaneY, 2600, 0));
        afterMs(kFadeStartMs)->addChild(ModifierAlpha::create(m_airplane.get(), 1.0f, 0.0f, 300));
    }
    for (int i = kSmallFirst; i < kLargeEdgeFirst; ++i) {
        Sprite* cloud = m_clouds[static_cast<std::size_t>(i)].get();
        if (!cloud)
            continue;
        cloud->becomeChildOf(m_holder.get());
        d80->addChild(ModifierAlpha::create(cloud, 0.0f, 1.0f, 1));
        // Small clouds take 1500 to 3000 ms for the same path, so some overtake the large ones.
        d80->addChild(linearX(cloud, cloud->x() - m_screenWidth, cloud->x(), randomInt(0, 1500) + 1500));
        afterMs(kFadeStartMs)->addChild(ModifierAlpha::create(cloud, 1.0f, 0.0f, 400));
    }
}

void FlyPlaneTransition::onSlideDone(Vantor::ToStringable* target, Vantor::ToStringable*)
{
    // The target is the transition that buildAnimation passed in; the cast is needed because a
    // static callback has no object of its own.
    if (auto* transition = dynamic_cast<FlyPlaneTransition*>(target))
        transition->finish();
}

void FlyPlaneTransition::draw(Vantor::Graphics& graphics)
{
    Vantor::SmartPtr<Vantor::Scene> left = sceneLeft();
    Vantor::SmartPtr<Vantor::Scene> entered = sceneEntered();
    // With a screen 800 wide, the scenes stand at 0 and -800 at the start, at 400 and -400
    // halfway, and at 800 and 0 at the end. They always touch, so no gap opens between them.
    drawShifted(graphics, left.get(), m_holder->x());
    drawShifted(graphics, entered.get(), m_holder->x() - m_screenWidth);
}

} // namespace nookery6
