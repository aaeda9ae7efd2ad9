/*
 * Runs a game's application on a program folder and plays it through calls made from a per-frame
 * hook. start() publishes the application as gApplication and runs it; attach() then puts a focus
 * filter in front of the window's handler and adds a task whose updates end in onFrameDone(). That
 * function counts the frame, records the scene, calls the hook, applies the frame limit and sets
 * up the next frame. The input methods build platform window events and hand them to the game
 * window directly. Everything reaches the game through gApplication, so queries and input have an
 * effect only while a run is under way.
 */
#include "testing/PlayDriver.h"

#include "engine/frame/core/TextUtils.h"
#include "engine/frame/input/GameWindowWin32.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/runtime/TaskManager.h"
#include "engine/media/Renderer.h"
#include "engine/scene/GameNode.h"
#include "engine/scenes/Scene.h"
#include "engine/scenes/SceneManager.h"
#include "platform/gl/UnseenFrames.h"
#include "platform/window/WindowEvent.h"
#include "testing/SharedDisplay.h"

#include <thread>

namespace testing_support {

using Vantor::gApplication;

namespace {

// Looked up afresh on each call. The result is null between runs or when the game window is of
// another type, and the input methods then do nothing.
std::shared_ptr<Vantor::GameWindowWin32> window()
{
    return gApplication ? std::dynamic_pointer_cast<Vantor::GameWindowWin32>(gApplication->gameWindow()) : nullptr;
}

} // namespace

// Keeps a plain reference to the driver, so the driver must outlive the task manager that holds
// this task.
class PlayDriver::FrameTask : public Vantor::iTask {
public:
    explicit FrameTask(PlayDriver& driver) : m_driver(driver) {}
    void update(int) override { m_driver.onFrameDone(); }

private:
    PlayDriver& m_driver;
};

// Stands between the window and the game, passing on every event of the
// display but its focus changes.
class PlayDriver::OwnFocus : public platform::WindowHandler {
public:
    explicit OwnFocus(platform::WindowHandler* game) : m_game(game) {}
    void handleEvent(platform::Window& window, const platform::WindowEvent& event) override
    {
        // Dropping both types here does not block setFocus(), which calls the game window's
        // onEvent() and so never passes through this handler.
        if (event.type == platform::WindowEventType::Activated ||
            event.type == platform::WindowEventType::Deactivated)
            return;
        m_game->handleEvent(window, event);
    }

private:
    platform::WindowHandler* m_game;
};

PlayDriver::PlayDriver(std::filesystem::path programFolder) : m_programFolder(std::move(programFolder))
{
    // The loader thread sleeps in real time; only the game's frames move
    // the clock.
    m_clock.keepToThisThread();
    // Keeps the display driver loaded between the runs of a program, so
    // that the leak checker can still tell its leftovers from ours.
    sharedDisplay();
}

// Defined here, where OwnFocus is a complete type, because destroying the unique_ptr to it needs
// the full definition.
PlayDriver::~PlayDriver() = default;

void PlayDriver::start(const std::shared_ptr<Vantor::Application>& app)
{
    m_frames = 0;
    m_scenesShown.clear();
    std::filesystem::path previous = std::filesystem::current_path();
    app->setProgramFolder(m_programFolder);
    // Must be set before run(): attach(), the frame task and the window lookup all find the game
    // through it.
    gApplication = app;
    app->run();
    gApplication.reset();
    std::error_code ignored;
    // Puts back the working directory held before the run. The error_code overload keeps a failed
    // restore from throwing.
    std::filesystem::current_path(previous, ignored);
}

void PlayDriver::attach()
{
    auto target = window();
    platform::Window* shown = target ? target->window() : nullptr;
    if (shown && shown->handler()) {
        // The window's present handler has to be read before it is replaced, since the filter
        // forwards to it.
        m_ownFocus = std::make_unique<OwnFocus>(shown->handler());
        shown->setHandler(m_ownFocus.get());
    }
    if (gApplication && gApplication->taskManager())
        gApplication->taskManager()->addTask(std::make_shared<FrameTask>(*this));
    // No frame is done yet, so this settles how frame 1 is drawn.
    chooseNextFrameShown();
}

void PlayDriver::chooseNextFrameShown()
{
    auto* renderer = gApplication ? dynamic_cast<platform::UnseenFrames*>(gApplication->renderer().get()) : nullptr;
    // m_frames counts finished frames, so the coming one is m_frames + 1. With m_shownEvery at 10,
    // the call after frame 9 gives 10 % 10 == 0 and frame 10 is drawn in full; with 1 the
    // remainder is always 0. A renderer without UnseenFrames is left as it is.
    if (renderer)
        renderer->setFramesUnseen((m_frames + 1) % m_shownEvery != 0);
}

void PlayDriver::onFrameDone()
{
    ++m_frames;
    std::string scene = currentScene();
    // Only the last entry is compared, so frames showing A, A, B, A are listed as A, B, A. A frame
    // without a scene counts as the name "".
    if (m_scenesShown.empty() || m_scenesShown.back() != scene)
        m_scenesShown.push_back(scene);
    if (m_hook)
        m_hook(*this, m_frames);
    // Checked after the hook, so the hook still gets to act on the frame that reaches the limit.
    if (m_frames >= m_frameLimit && gApplication)
        gApplication->setRunning(false);
    chooseNextFrameShown();
    keepPaceWithLoader();
}

void PlayDriver::keepPaceWithLoader()
{
    const std::shared_ptr<Vantor::ResourceManager> loader = gApplication ? gApplication->resourceManager() : nullptr;
    // Without its thread nothing loads, however long the frame waits.
    if (loader && loader->isRunning() && !loader->isLoadingDone()) {
        const Vantor::TaskManager* tasks = gApplication->taskManager().get();
        const auto period = std::chrono::milliseconds(tasks ? tasks->framePeriod() : 16);
        // The wait covers only what is left of the period: with 16 ms and a frame that took 5,
        // about 11 ms. A frame that already took longer does not wait.
        std::this_thread::sleep_until(m_frameEnded + period);
    }
    // Updated on frames that did not wait too, so that the first frame held for the loader is
    // measured from the end of the one just before it.
    m_frameEnded = std::chrono::steady_clock::now();
}

std::string PlayDriver::currentScene() const
{
    if (!gApplication || !gApplication->sceneManager())
        return {};
    Vantor::Scene* scene = gApplication->sceneManager()->currentScene();
    return scene ? scene->name() : std::string();
}

namespace {

// Checks a child before its descendants and those before its next sibling, so the first match in
// that order wins when names repeat. The starting node's own name is not compared.
Vantor::GameNode* findBelow(Vantor::GameNode* node, const std::string& name)
{
    for (Vantor::GameNode* child = node->firstChild(); child; child = child->nextSibling()) {
        if (child->name() == name)
            return child;
        if (Vantor::GameNode* found = findBelow(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

Vantor::GameNode* PlayDriver::findNode(const std::string& name) const
{
    if (!gApplication || !gApplication->sceneManager())
        return nullptr;
    Vantor::Scene* scene = gApplication->sceneManager()->currentScene();
    return scene ? findBelow(scene, name) : nullptr;
}

// True means the node was found, not that the game reacted to the click. A node with empty bounds
// is clicked at its world position instead of a centre.
bool PlayDriver::click(const std::string& name)
{
    Vantor::GameNode* node = findNode(name);
    if (!node)
        return false;
    Vantor::BoundsRect bounds = node->worldBounds(false);
    if (bounds.isEmpty())
        clickAt(node->worldX(), node->worldY());
    else
        clickAt((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
    return true;
}

namespace {

// An event at a point given in game units: the inverse of the window's
// pixel-to-game mapping. A node placed by damaged data may lie at no pixel
// (1e20, nan); the click lands on a pixel a mouse could give, the nearest
// one, or 0 for nan.
platform::WindowEvent eventAt(const Vantor::GameWindowWin32& target, float gameX, float gameY)
{
    platform::WindowEvent event;
    // For example, game x 100 with offset 20 and scale 0.5 gives pixel (100 + 20) / 0.5 = 240.
    event.x = Vantor::saturatedInt((gameX + target.offsetX) / target.scaleX);
    event.y = Vantor::saturatedInt((gameY + target.offsetY) / target.scaleY);
    return event;
}

} // namespace

void PlayDriver::setFocus(bool focused)
{
    auto target = window();
    if (!target)
        return;
    platform::WindowEvent event;
    event.type = focused ? platform::WindowEventType::Activated : platform::WindowEventType::Deactivated;
    target->onEvent(event);
}

void PlayDriver::moveMouse(float gameX, float gameY)
{
    auto target = window();
    if (!target)
        return;
    platform::WindowEvent event = eventAt(*target, gameX, gameY);
    event.type = platform::WindowEventType::MouseMove;
    target->onEvent(event);
}

void PlayDriver::clickAt(float gameX, float gameY)
{
    auto target = window();
    if (!target)
        return;
    // The pointer arrives before the button goes down, as with a real mouse, so the game sees a
    // move to the point first.
    moveMouse(gameX, gameY);
    platform::WindowEvent event = eventAt(*target, gameX, gameY);
    event.type = platform::WindowEventType::MouseDown;
    event.button = platform::MouseButton::Left;
    event.state = platform::InputState::Left;
    target->onEvent(event);
    event.type = platform::WindowEventType::MouseUp;
    // The release keeps the position and button of the press, but the state no longer has the left
    // button held.
    event.state = 0;
    target->onEvent(event);
}

void PlayDriver::pressKey(int virtualKey, unsigned state)
{
    auto target = window();
    if (!target)
        return;
    platform::WindowEvent event;
    event.virtualKey = virtualKey;
    event.state = state;
    event.type = platform::WindowEventType::KeyDown;
    target->onEvent(event);
    event.type = platform::WindowEventType::KeyUp;
    target->onEvent(event);
}

// The whole string travels in one Text event, with no key events around it.
void PlayDriver::typeText(const std::string& text)
{
    if (auto target = window()) {
        platform::WindowEvent event;
        event.type = platform::WindowEventType::Text;
        event.text = text;
        target->onEvent(event);
    }
}

void PlayDriver::drag(float fromX, float fromY, float toX, float toY)
{
    auto target = window();
    if (!target)
        return;
    platform::WindowEvent event = eventAt(*target, fromX, fromY);
    event.type = platform::WindowEventType::MouseMove;
    target->onEvent(event);
    event.type = platform::WindowEventType::MouseDown;
    event.button = platform::MouseButton::Left;
    event.state = platform::InputState::Left;
    target->onEvent(event);
    const platform::WindowEvent to = eventAt(*target, toX, toY);
    event.x = to.x;
    event.y = to.y;
    // The state still holds Left from the press, which marks this move as a drag. It is a single
    // jump to the end point, with no positions in between.
    event.type = platform::WindowEventType::MouseMove;
    target->onEvent(event);
    event.type = platform::WindowEventType::MouseUp;
    event.state = 0;
    target->onEvent(event);
}

// Sends a close request through the window's event path, unlike the frame limit, which stops the
// application directly.
void PlayDriver::closeWindow()
{
    if (auto target = window()) {
        platform::WindowEvent event;
        event.type = platform::WindowEventType::CloseRequested;
        target->onEvent(event);
    }
}

} // namespace testing_support
